// Runs a fuzz target once over every input of the folders (or files) named
// on the command line, without libFuzzer: the regression run of CI. Each
// input is copied into a buffer of exactly its size, so that a read past
// its end is caught the way the fuzzer catches it. A finding aborts the
// process; an empty or missing folder fails, since every target keeps a
// corpus. --report=FILE writes one test case per input in the form of
// gtest's XML report, for the counts of the closing line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool collect(const fs::path& path, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file() && entry.path().filename().native()[0] != '.')
            found.push_back(entry.path());
    if (error || found.empty()) {
        std::fprintf(stderr, "replay: no inputs in %s\n", path.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::string report;
    std::vector<fs::path> inputs;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--report=", 0) == 0)
            report = arg.substr(9);
        else
            ok = collect(arg, inputs) && ok;
    }
    if (!ok || inputs.empty()) {
        std::fprintf(stderr, "usage: %s [--report=FILE] FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }

    const std::string suite = fs::path(argv[0]).filename().string();
    std::string cases;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 2;
        }
        std::printf("replay %s (%zu bytes)\n", input.c_str(), bytes.size());
        std::fflush(stdout);
        // Exactly the input's size, and never a null pointer, as libFuzzer does.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
        std::memcpy(data.get(), bytes.data(), bytes.size());
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
        cases += "    <testcase name=\"" + xmlEscaped(input.filename().string()) +
                 "\" status=\"run\" result=\"completed\" classname=\"" + xmlEscaped(suite) + "\" />\n";
    }
    std::printf("replayed %zu inputs\n", inputs.size());

    if (!report.empty()) {
        std::error_code error;
        fs::create_directories(fs::path(report).parent_path(), error);
        std::ofstream out(report);
        const std::string n = std::to_string(inputs.size());
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<testsuites tests=\"" << n << "\" failures=\"0\" disabled=\"0\" errors=\"0\" name=\""
            << xmlEscaped(suite) << "\">\n"
            << "  <testsuite name=\"" << xmlEscaped(suite) << "\" tests=\"" << n
            << "\" failures=\"0\" disabled=\"0\" errors=\"0\">\n"
            << cases << "  </testsuite>\n</testsuites>\n";
        if (!out) {
            std::fprintf(stderr, "replay: cannot write %s\n", report.c_str());
            return 2;
        }
    }
    return 0;
}
