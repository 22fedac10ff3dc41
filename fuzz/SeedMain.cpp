// Writes the seed inputs of every registered target (or of the targets
// named after the folder) into <folder>/<target>/seed-<label>, replacing
// seeds of the same label and leaving every other input there alone.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/FuzzSupport.h"
#include "support/Seeds.h"

namespace korvane::fuzz {

namespace {
std::map<std::string, std::vector<SeedMaker>>& registry()
{
    static std::map<std::string, std::vector<SeedMaker>> makers;
    return makers;
}
} // namespace

SeedRegistration::SeedRegistration(const char* target, SeedMaker maker) { registry()[target].push_back(maker); }

} // namespace korvane::fuzz

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER [TARGET...]\n", argv[0]);
        return 2;
    }
    korvane::fuzz::startCore();
    const fs::path root = argv[1];
    const std::set<std::string> wanted(argv + 2, argv + argc);
    int written = 0;
    bool ok = true;
    for (const auto& [target, makers] : korvane::fuzz::registry()) {
        if (!wanted.empty() && !wanted.count(target))
            continue;
        const fs::path folder = root / target;
        fs::create_directories(folder);
        const korvane::fuzz::SeedSink sink = [&](const std::string& label, const std::string& bytes) {
            std::ofstream out(folder / ("seed-" + label), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "seeds: cannot write %s/seed-%s\n", folder.c_str(), label.c_str());
                ok = false;
            }
            ++written;
        };
        for (korvane::fuzz::SeedMaker make : makers)
            make(sink);
    }
    std::printf("%d seeds written under %s\n", written, root.c_str());
    return ok ? 0 : 1;
}
