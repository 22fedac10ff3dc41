#pragma once

// A file layer for the exports' whole-or-nothing tests: after `allowed`
// files were begun it refuses every further one as a full disk does, or,
// after `allowed` files were put in place (renamed over their names), ends
// the process at once as a kill does. Only files whose name holds `suffix`
// count (every file and folder when it is empty).

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>

#include <unistd.h>

#include "platform/FileSystem.h"

namespace korvane::test {

class ExportFaults : public vdr::platform::FileSystem {
public:
    enum class Fault { None, DiskFull, Kill };

    ExportFaults(Fault fault, int allowed, std::wstring suffix = L".jpg")
        : fault_(fault), allowed_(allowed), suffix_(std::move(suffix))
    {
    }

    int createExclusive(const std::wstring& path) override
    {
        if (fault_ == Fault::DiskFull && counts(path) && begun.fetch_add(1) >= allowed_) {
            ++refused;
            errno = ENOSPC;
            return -1;
        }
        return FileSystem::createExclusive(path);
    }
    bool rename(const std::wstring& from, const std::wstring& to) override
    {
        if (!counts(to) && !counts(from))
            return FileSystem::rename(from, to);
        if (fault_ == Fault::Kill && placed.load() >= allowed_)
            ::kill(::getpid(), SIGKILL);
        const bool done = FileSystem::rename(from, to);
        if (done)
            ++placed;
        return done;
    }

    std::atomic<int> begun{0};
    std::atomic<int> placed{0};
    std::atomic<int> refused{0};

private:
    // A temporary's name holds the file's name; the suffix counts anywhere
    // in the last part.
    bool counts(const std::wstring& path) const
    {
        if (suffix_.empty())
            return true;
        const size_t slash = path.rfind(L'/');
        return path.find(suffix_, slash == std::wstring::npos ? 0 : slash) != std::wstring::npos;
    }

    Fault fault_;
    int allowed_;
    std::wstring suffix_;
};

} // namespace korvane::test
