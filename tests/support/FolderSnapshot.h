#pragma once

// What a folder holds, to the byte: every entry below it by its relative
// path (folders end in "/"), files with their contents. Two snapshots are
// equal when nothing in the folder was added, removed or changed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/statvfs.h>

namespace korvane::test {

using FolderSnapshot = std::map<std::string, std::string>;

inline FolderSnapshot snapshotOf(const std::string& folder)
{
    FolderSnapshot snapshot;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        const std::string relative = std::filesystem::relative(it->path(), folder, ignored).string();
        if (it->is_directory(ignored)) {
            snapshot[relative + "/"] = "";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            snapshot[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return snapshot;
}

// The names that were added, removed or changed from `before` to `after`,
// each with a sign; empty when the two are equal.
inline std::string differences(const FolderSnapshot& before, const FolderSnapshot& after)
{
    std::string list;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            list += "-" + name + " ";
        else if (it->second != bytes)
            list += "~" + name + " ";
    }
    for (const auto& entry : after)
        if (!before.count(entry.first))
            list += "+" + entry.first + " ";
    return list;
}

// The entries of a snapshot whose names hold `part` (leftovers of staging).
inline int countNamed(const FolderSnapshot& snapshot, const std::string& part)
{
    int n = 0;
    for (const auto& entry : snapshot)
        n += entry.first.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Free blocks of the file system holding `folder`, for this user.
inline uint64_t freeBlocks(const std::string& folder)
{
    struct statvfs st {};
    return ::statvfs(folder.c_str(), &st) == 0 ? uint64_t(st.f_bavail) : 0;
}

} // namespace korvane::test
