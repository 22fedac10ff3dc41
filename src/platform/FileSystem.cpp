#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vdr::platform {

std::string toNativePath(const std::wstring& path)
{
    std::string out;
    out.reserve(path.size());
    for (wchar_t wc : path) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring fromNativePath(const std::string& path)
{
    std::wstring out;
    out.reserve(path.size());
    const auto* s = reinterpret_cast<const unsigned char*>(path.data());
    const size_t n = path.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        uint32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > n) {
                len = 1;
            } else {
                uint32_t v = b & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    if ((s[i + k] & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (s[i + k] & 0x3F);
                }
                static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
                if (ok && v >= minimum[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                    c = v;
                else
                    len = 1;
            }
        }
        out.push_back(static_cast<wchar_t>(c));
        i += len;
    }
    return out;
}

int FileSystem::createExclusive(const std::wstring& path)
{
    return ::open(toNativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int FileSystem::openReadWrite(const std::wstring& path)
{
    return ::open(toNativePath(path).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

int FileSystem::openRead(const std::wstring& path)
{
    return ::open(toNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

int FileSystem::createTruncate(const std::wstring& path)
{
    return ::open(toNativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int64_t FileSystem::seek(int fd, int64_t offset)
{
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
}

int64_t FileSystem::read(int fd, void* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int64_t FileSystem::write(int fd, const void* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::write(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool FileSystem::close(int fd)
{
    return ::close(fd) == 0;
}

bool FileSystem::remove(const std::wstring& path)
{
    return ::unlink(toNativePath(path).c_str()) == 0;
}

bool FileSystem::setMode(int fd, uint32_t mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool FileSystem::sync(int fd)
{
    for (;;) {
        if (::fsync(fd) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool FileSystem::rename(const std::wstring& from, const std::wstring& to)
{
    return ::rename(toNativePath(from).c_str(), toNativePath(to).c_str()) == 0;
}

bool FileSystem::syncFolder(const std::wstring& folder)
{
    const int fd = ::open(toNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = sync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

std::string errorText(int error)
{
    const int saved = errno;
    char buffer[256] = {};
    // The GNU form returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    std::string out = text ? text : "";
    errno = saved;
    return out;
}

int writableFileError(const std::wstring& path)
{
    const std::string native = toNativePath(path);
    if (native.empty() || native.back() == '/')
        return EISDIR;
    struct stat info;
    if (::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                         : native.substr(0, slash);
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    // A writer makes a temporary beside the file and moves it over.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

int folderError(const std::wstring& folder)
{
    struct stat info;
    if (::stat(toNativePath(folder).c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool noSpaceLeft(const std::wstring& folder)
{
    struct statvfs st {};
    return ::statvfs(toNativePath(folder).c_str(), &st) == 0 && st.f_bavail == 0;
}

int processIdInName(const std::string& rest)
{
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 >= rest.size() || dash > 9)
        return 0;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9'))
            return 0;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    return pid > 0 ? static_cast<int>(pid) : 0;
}

bool processGone(int pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

namespace {
FileSystem defaultLayer;
std::atomic<FileSystem*> currentLayer {&defaultLayer};
} // namespace

FileSystem& fileSystem()
{
    return *currentLayer.load(std::memory_order_acquire);
}

bool readFully(int fd, void* buffer, size_t size)
{
    auto* p = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const int64_t n = fileSystem().read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFully(int fd, const void* buffer, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(buffer);
    while (size > 0) {
        const int64_t n = fileSystem().write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeNewFile(const std::string& nativePath, const void* data, size_t size, unsigned mode)
{
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = writeFully(fd, data, size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(nativePath.c_str());
    return ok;
}

bool makePrivateFolder(const std::wstring& path)
{
    std::string native = toNativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    // Parents are made with the usual mode; only the last folder is private.
    for (size_t pos = native.find('/', 1); pos != std::string::npos; pos = native.find('/', pos + 1)) {
        const std::string parent = native.substr(0, pos);
        if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.c_str(), 0700) != 0)
        return false;
    return true;
}

std::wstring userTempFolder()
{
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    if (!base || !*base)
        base = std::getenv("TMPDIR");
    if (!base || !*base)
        base = "/tmp";
    std::string folder = base;
    if (folder.back() != '/')
        folder.push_back('/');
    folder += "korvane-" + std::to_string(::geteuid());
    const std::wstring wide = fromNativePath(folder);
    if (!makePrivateFolder(wide))
        return {};
    return wide + L"/";
}

namespace testing {
void setFileSystem(FileSystem* layer)
{
    currentLayer.store(layer ? layer : &defaultLayer, std::memory_order_release);
}
} // namespace testing

} // namespace vdr::platform
