#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace vdr::platform {

uint32_t newFileMode()
{
    // The umask is read from /proc: reading it with umask() would change it
    // for every thread for a moment.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::open(const std::wstring& file)
{
    discard();
    std::string target = toNativePath(file);
    if (target.empty())
        return false;
    struct stat st {};
    uint32_t mode = 0;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(target.c_str(), nullptr);
            if (!real)
                return false;
            target = real;
            std::free(real);
            if (::stat(target.c_str(), &st) != 0)
                return false;
        }
        // A write-protected file stays protected: replacing it by a rename
        // would go round the protection.
        if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        mode = static_cast<uint32_t>(st.st_mode & 07777);
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        return false;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    static std::atomic<unsigned> counter {0};
    FileSystem& fs = fileSystem();
    // A name another process holds makes the exclusive create fail; the next
    // number is tried then, never the other file opened.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1));
        const std::wstring wide = fromNativePath(temp);
        errno = 0;
        const int fd = fs.createExclusive(wide);
        if (fd >= 0) {
            fd_ = fd;
            mode_ = mode;
            target_ = fromNativePath(target);
            temporary_ = wide;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReplacingFile::commit()
{
    if (fd_ < 0)
        return false;
    FileSystem& fs = fileSystem();
    bool ok = fs.setMode(fd_, mode_) && fs.sync(fd_);
    ok = fs.close(fd_) && ok;
    fd_ = -1;
    ok = ok && fs.rename(temporary_, target_);
    if (!ok)
        fs.remove(temporary_);
    temporary_.clear();
    return ok;
}

void ReplacingFile::discard()
{
    FileSystem& fs = fileSystem();
    if (fd_ >= 0) {
        fs.close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        fs.remove(temporary_);
        temporary_.clear();
    }
}

} // namespace vdr::platform
