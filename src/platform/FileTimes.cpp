#include "platform/FileTimes.h"

#include <chrono>

#include <sys/stat.h>

#include "platform/FileSystem.h"

namespace vdr::platform {

namespace {
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifferenceSeconds = 11644473600;
} // namespace

int64_t fileLastWriteTime(const std::wstring& path)
{
    struct stat info {};
    if (path.empty() || ::stat(toNativePath(path).c_str(), &info) != 0)
        return 0;
    return (int64_t(info.st_mtim.tv_sec) + kEpochDifferenceSeconds) * 10000000 +
           int64_t(info.st_mtim.tv_nsec) / 100;
}

bool isPlainFile(const std::wstring& path)
{
    struct stat info {};
    if (path.empty() || ::lstat(toNativePath(path).c_str(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

int64_t monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace vdr::platform
