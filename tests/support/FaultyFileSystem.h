#pragma once

// A file layer that fails one step the way a real file system does, with
// the system's error number set: the exclusive create (a read-only folder),
// a write once `limit` bytes went through (a full disk: the part below the
// limit reaches the file), the sync, or the rename. Every other call goes
// to the operating system.

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace korvane::test {

class FaultyFileSystem : public vdr::platform::FileSystem {
public:
    enum class Step { None, Create, Write, Sync, Rename };
    FaultyFileSystem(Step step, int error, int64_t limit = 0) : step_(step), error_(error), limit_(limit) {}

    int createExclusive(const std::wstring& path) override
    {
        if (step_ == Step::Create)
            return fail(-1);
        return FileSystem::createExclusive(path);
    }
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        if (step_ != Step::Write)
            return FileSystem::write(fd, buffer, size);
        const int64_t room = limit_ - written_.load();
        if (room <= 0)
            return fail(-1);
        const int64_t n = FileSystem::write(fd, buffer, size < size_t(room) ? size : size_t(room));
        if (n > 0)
            written_ += n;
        return n;
    }
    bool sync(int fd) override { return step_ == Step::Sync ? fail(false) : FileSystem::sync(fd); }
    bool rename(const std::wstring& from, const std::wstring& to) override
    {
        return step_ == Step::Rename ? fail(false) : FileSystem::rename(from, to);
    }

private:
    template <class T>
    T fail(T answer)
    {
        errno = error_;
        return answer;
    }

    Step step_;
    int error_;
    int64_t limit_;
    std::atomic<int64_t> written_ {0};
};

// The faults every file the program writes must survive, by name.
struct FileFault {
    const char* name;
    FaultyFileSystem::Step step;
    int error;
    int64_t limit;
};
inline constexpr FileFault kFileFaults[] = {
    {"read-only folder", FaultyFileSystem::Step::Create, EROFS, 0},
    {"no space at the first byte", FaultyFileSystem::Step::Write, ENOSPC, 0},
    {"no space after 5 bytes", FaultyFileSystem::Step::Write, ENOSPC, 5},
    {"no space at the sync", FaultyFileSystem::Step::Sync, ENOSPC, 0},
    {"rename refused", FaultyFileSystem::Step::Rename, EACCES, 0},
};

} // namespace korvane::test

#include <csignal>

#include <sys/resource.h>

namespace korvane::test {

// Writers that open their files themselves (the image plug-ins) bypass the
// file layer; for them the kernel fails every write past `bytes` of a file
// (EFBIG) while this lives, as a disk fills up midway. The signal such a
// write raises is ignored meanwhile.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_ {};
    void (*previous_)(int) = nullptr;
};

} // namespace korvane::test
