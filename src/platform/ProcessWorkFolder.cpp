#include "platform/ProcessWorkFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/LockedFolder.h"

namespace vdr::platform {

namespace {

constexpr const char* kPrefix = "work-";
// A folder is made under this name and renamed only once its lock is held,
// so that no other start can see it unlocked and take it for abandoned.
constexpr const char* kNewPrefix = ".new-work-";
constexpr const char* kLockName = "lock";

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// The process id in "<prefix><pid>-<number>", or 0 when the name is not of
// that form.
int ownerOf(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0 ? processIdInName(name.substr(prefix.size())) : 0;
}

} // namespace

ProcessWorkFolder::~ProcessWorkFolder() = default;

bool ProcessWorkFolder::open(const std::wstring& parent)
{
    close();
    const std::string base = withSlash(toNativePath(parent));
    if (base.empty())
        return false;
    static std::atomic<unsigned> counter {0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const std::string made = base + kNewPrefix + name;
        const std::string folder = base + kPrefix + name;
        if (::mkdir(made.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int fd = createFolderLock(made + "/" + kLockName);
        // The lock belongs to the open file, so it moves with the folder.
        if (fd < 0 || ::rename(made.c_str(), folder.c_str()) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            removeTree(made);
            if (error == EEXIST || error == ENOTEMPTY)
                continue;
            return false;
        }
        folder_.hold(fromNativePath(folder + "/"), fd);
        return true;
    }
    return false;
}

void ProcessWorkFolder::close()
{
    folder_.remove();
}

int removeAbandonedWorkFolders(const std::wstring& parent)
{
    const std::string base = withSlash(toNativePath(parent));
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // A folder still being made is its maker's until that process is
        // gone; a made one is live while its lock is held.
        const int maker = ownerOf(name, kNewPrefix);
        if ((maker != 0 && processGone(maker)) || (ownerOf(name, kPrefix) != 0 && folderLockFree(base + name + "/" + kLockName)))
            folders.push_back(base + name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& folder : folders) {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        removeTree(folder);
        ++removed;
    }
    return removed;
}

int workFolderLockOwner(const std::string& lockPath)
{
    const size_t slash = lockPath.rfind('/');
    if (slash == std::string::npos || slash == 0 || lockPath.compare(slash + 1, std::string::npos, kLockName) != 0)
        return 0;
    const size_t start = lockPath.rfind('/', slash - 1);
    const std::string folder = lockPath.substr(start == std::string::npos ? 0 : start + 1,
                                               start == std::string::npos ? slash : slash - start - 1);
    const int made = ownerOf(folder, kPrefix);
    return made != 0 ? made : ownerOf(folder, kNewPrefix);
}

} // namespace vdr::platform
