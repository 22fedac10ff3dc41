#include "platform/MimeGlobs.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include <fnmatch.h>
#include <sys/stat.h>

#include "platform/XdgFolders.h"

namespace vdr::platform {

namespace {

// The system's lists hold some hundred kilobytes; a larger file is not one.
constexpr std::streamoff kMaxGlobsBytes = 16 << 20;
constexpr const char* kNoGlobs = "__NOGLOBS__";

std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool readSmallFile(const std::string& path, std::string& text)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxGlobsBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(static_cast<size_t>(st.st_size), '\0');
    in.read(text.data(), st.st_size);
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

struct GlobLine {
    int weight = 0;
    std::string type;
    std::string glob;
    bool caseSensitive = false;
};

// "weight:type:glob[:flags]"; false for a comment or a malformed line.
bool parseLine(const std::string& line, GlobLine& out)
{
    if (line.empty() || line.front() == '#')
        return false;
    const size_t first = line.find(':');
    if (first == std::string::npos || first == 0)
        return false;
    const size_t second = line.find(':', first + 1);
    if (second == std::string::npos || second == first + 1)
        return false;
    const std::string weight = line.substr(0, first);
    if (weight.size() > 3 || weight.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out.weight = std::atoi(weight.c_str());
    out.type = line.substr(first + 1, second - first - 1);
    const size_t third = line.find(':', second + 1);
    out.glob = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    out.caseSensitive = false;
    if (third != std::string::npos)
        for (const std::string& flag : splitList(line.substr(third + 1), ','))
            if (flag == "cs")
                out.caseSensitive = true;
    return !out.glob.empty();
}

bool globMatches(const GlobLine& glob, const std::string& name, const std::string& lowerName)
{
    if (glob.caseSensitive)
        return ::fnmatch(glob.glob.c_str(), name.c_str(), 0) == 0;
    return ::fnmatch(asciiLower(glob.glob).c_str(), lowerName.c_str(), 0) == 0;
}

} // namespace

std::string mimeTypeForFileName(const std::string& name)
{
    if (name.empty())
        return {};
    std::vector<std::string> folders;
    const std::string dataHome = xdgDataHome();
    if (!dataHome.empty())
        folders.push_back(dataHome + "/mime");
    for (const std::string& folder : xdgDataDirs())
        folders.push_back(folder + "/mime");

    const std::string lowerName = asciiLower(name);
    std::set<std::string> withoutLaterGlobs;
    bool found = false;
    GlobLine best;
    for (const std::string& folder : folders) {
        std::string text;
        if (!readSmallFile(folder + "/globs2", text))
            continue;
        std::set<std::string> deletedHere;
        for (std::string line : splitList(text, '\n')) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            GlobLine glob;
            if (!parseLine(line, glob) || withoutLaterGlobs.count(glob.type))
                continue;
            if (glob.glob == kNoGlobs) {
                deletedHere.insert(glob.type);
                continue;
            }
            if (!globMatches(glob, name, lowerName))
                continue;
            if (!found || glob.weight > best.weight ||
                (glob.weight == best.weight && glob.glob.size() > best.glob.size())) {
                best = std::move(glob);
                found = true;
            }
        }
        withoutLaterGlobs.insert(deletedHere.begin(), deletedHere.end());
    }
    return found ? best.type : std::string();
}

} // namespace vdr::platform
