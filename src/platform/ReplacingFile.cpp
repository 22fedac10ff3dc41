#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <dirent.h>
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

namespace {
constexpr const char kTemporaryMark[] = ".tmp-";
} // namespace

void ReplacingFile::removeLeftovers(const std::string& folder) const
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const pid_t self = ::getpid();
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const int owner = temporaryOwner(entry->d_name);
        // This process's own temporaries may belong to a write still going
        // on; another process's only when that process is gone.
        if (owner == 0 || owner == self || !processGone(owner))
            continue;
        // Only a plain file of this user: a link or a folder of that name is
        // nothing a writer left.
        struct stat st {};
        const std::string path = folder + entry->d_name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            stale.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : stale)
        fileSystem().remove(fromNativePath(path));
}

int temporaryOwner(const std::string& name)
{
    // ".<name>.tmp-<pid>-<number>", the name not empty.
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark < 2)
        return 0;
    return processIdInName(name.substr(mark + std::char_traits<char>::length(kTemporaryMark)));
}

int ReplacingFile::probe(const std::wstring& target)
{
    ReplacingFile file;
    const bool opened = file.open(target);
    file.discard();
    return opened ? 0 : (file.error() != 0 ? file.error() : EIO);
}

bool ReplacingFile::open(const std::wstring& file)
{
    discard();
    error_ = 0;
    const auto fail = [this](int error) {
        error_ = error;
        return false;
    };
    std::string target = toNativePath(file);
    if (target.empty())
        return fail(ENOENT);
    struct stat st {};
    uint32_t mode = 0;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(target.c_str(), nullptr);
            if (!real)
                return fail(errno);
            target = real;
            std::free(real);
            if (::stat(target.c_str(), &st) != 0)
                return fail(errno);
        }
        if (!S_ISREG(st.st_mode))
            return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A write-protected file stays protected: replacing it by a rename
        // would go round the protection.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
        mode = static_cast<uint32_t>(st.st_mode & 07777);
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        return fail(errno);
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    removeLeftovers(folder);
    static std::atomic<unsigned> counter {0};
    FileSystem& fs = fileSystem();
    // A name another process holds makes the exclusive create fail; the next
    // number is tried then, never the other file opened.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + "." + base + kTemporaryMark + std::to_string(::getpid()) + "-" +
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
            return fail(errno != 0 ? errno : EIO);
    }
    return fail(EEXIST);
}

bool ReplacingFile::commit()
{
    if (fd_ < 0)
        return false;
    FileSystem& fs = fileSystem();
    error_ = 0;
    const auto step = [this](bool done) {
        if (!done && error_ == 0)
            error_ = errno != 0 ? errno : EIO;
        return done;
    };
    errno = 0;
    bool ok = step(fs.setMode(fd_, mode_)) && step(fs.sync(fd_));
    // The temporary stays held open until it is in place or gone: an
    // interruption between the close and the rename finds it by this
    // descriptor and removes it, instead of leaving it behind.
    const int held = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    // A failed close may mean data that never reached the disk.
    ok = step(fs.close(fd_)) && ok;
    fd_ = -1;
    ok = ok && step(fs.rename(temporary_, target_));
    if (!ok)
        fs.remove(temporary_);
    if (held >= 0)
        ::close(held);
    if (ok) {
        // The file is in place whatever this answers; a folder that cannot
        // be synced only leaves the rename less sure to survive a power cut.
        const size_t slash = target_.rfind(L'/');
        fs.syncFolder(slash == std::wstring::npos ? std::wstring(L".") : target_.substr(0, slash + 1));
    }
    temporary_.clear();
    return ok;
}

void ReplacingFile::discard()
{
    FileSystem& fs = fileSystem();
    // Removed while still open, so that an interruption in between finds
    // it by its descriptor.
    if (!temporary_.empty()) {
        fs.remove(temporary_);
        temporary_.clear();
    }
    if (fd_ >= 0) {
        fs.close(fd_);
        fd_ = -1;
    }
}

} // namespace vdr::platform
