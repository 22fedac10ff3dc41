#include "platform/InstanceLock.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace vdr::platform {

namespace {
constexpr const char* kLockName = "Korvane-5f0c3d7e-2b9a-4c61-8e3f-a17d94b6c2e8.lock";
}

InstanceLock::InstanceLock(const std::wstring& settingsFolder)
{
    // Never the settings folder while another place serves: the file stays
    // after the run (its lock does not), and a folder the user keeps and
    // copies is no place for it.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? std::string(runtime) : toNativePath(userTempFolder());
    if (folder.empty())
        folder = toNativePath(settingsFolder);
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    path_ = fromNativePath(folder + kLockName);
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceLock::tryAcquire()
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(toNativePath(path_).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

uint32_t effectiveUserId() { return static_cast<uint32_t>(::geteuid()); }

} // namespace vdr::platform
