#include "platform/LockedFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace vdr::platform {

int createFolderLock(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool folderLockFree(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void removeTree(const std::string& nativePath)
{
    std::error_code ignored;
    std::filesystem::remove_all(nativePath, ignored);
}

LockedFolder::~LockedFolder()
{
    remove();
}

void LockedFolder::hold(std::wstring path, int lockFd)
{
    remove();
    path_ = std::move(path);
    lockFd_ = lockFd;
}

void LockedFolder::remove()
{
    if (!path_.empty())
        removeTree(toNativePath(path_));
    release();
}

void LockedFolder::release()
{
    path_.clear();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

} // namespace vdr::platform
