#include "platform/Interruption.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LockedFolder.h"
#include "platform/ProcessWorkFolder.h"
#include "platform/ReplacingFile.h"
#include "platform/StagedOutputs.h"

namespace vdr::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long a page already moving into place may take to get there.
constexpr int kCommitWaitMilliseconds = 3000;

// Lock-free, so that the handler may touch it.
std::atomic<int> caughtSignal {0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakeWriteFd = -1;

// Only what is safe in a signal handler: an atomic exchange, write and
// _exit.
extern "C" void onInterruption(int signal)
{
    const int saved = errno;
    if (caughtSignal.exchange(signal) != 0)
        ::_exit(128 + signal);
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteFd, &byte, 1);
    errno = saved;
}

struct OwnEntries {
    std::vector<std::string> workFolders, stagingFolders, temporaries;
};

void addOnce(std::vector<std::string>& list, const std::string& path)
{
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(path);
}

// What this process holds open of its own unfinished work, by the names of
// the files its descriptors lead to now.
OwnEntries ownEntries()
{
    OwnEntries own;
    const int self = int(::getpid());
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return own;
    while (const dirent* entry = ::readdir(dir)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        // Only files that still have a name ("/..."), not pipes or sockets.
        if (n <= 0 || target[0] != '/')
            continue;
        const std::string path(target, size_t(n));
        const size_t slash = path.rfind('/');
        const std::string folder = path.substr(0, slash);
        if (workFolderLockOwner(path) == self)
            addOnce(own.workFolders, folder);
        else if (stagingLockOwner(path) == self)
            addOnce(own.stagingFolders, folder);
        else if (temporaryOwner(path.substr(slash + 1)) == self)
            addOnce(own.temporaries, path);
    }
    ::closedir(dir);
    return own;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void watchForInterruption(int wakeReadFd)
{
    char byte = 0;
    while (::read(wakeReadFd, &byte, 1) < 0 && errno == EINTR) {
    }
    const int signal = caughtSignal.load();
    // The pipe ends only with a signal; anything else leaves the run alone.
    if (signal == 0)
        return;
    removeOwnUnfinishedFiles(kCommitWaitMilliseconds);
    ::_exit(128 + signal);
}

bool install()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The handler never waits: a second byte into a full pipe is not needed.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    wakeWriteFd = fds[1];
    try {
        std::thread(watchForInterruption, fds[0]).detach();
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        wakeWriteFd = -1;
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onInterruption;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    bool all = true;
    for (int signal : kSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0) {
            all = false;
            continue;
        }
        if (previous.sa_handler == SIG_IGN)
            continue;
        all = ::sigaction(signal, &action, nullptr) == 0 && all;
    }
    return all;
}

} // namespace

bool endOnInterruption()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] { installed = install(); });
    return installed;
}

int removeOwnUnfinishedFiles(int waitMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    OwnEntries own = ownEntries();
    const auto moving = [&own] {
        return std::any_of(own.stagingFolders.begin(), own.stagingFolders.end(),
                           [](const std::string& folder) { return stagingCommitBegun(folder + "/"); });
    };
    while (moving() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        own = ownEntries();
    }
    int removed = 0;
    for (const std::string& temporary : own.temporaries)
        if (::unlink(temporary.c_str()) == 0)
            ++removed;
    // A page still moving into place past the wait is put in place here:
    // its moves are a few renames, and no later run may be left to find it.
    // The thread that was committing may still be at it, so a folder that
    // stands again once removed (its list written meanwhile) is taken again.
    for (const std::string& folder : own.stagingFolders) {
        for (int attempt = 0; attempt < 20 && exists(folder); ++attempt) {
            if (stagingCommitBegun(folder + "/"))
                finishStagedCommit(folder + "/");
            else
                removeTree(folder);
        }
        ++removed;
    }
    // Other threads may still be writing swap files into the work folder;
    // a file made while it is removed leaves it standing, so it is removed
    // again. The folder that holds the work folders goes too once no other
    // run's is left in it.
    for (const std::string& folder : own.workFolders) {
        for (int attempt = 0; attempt < 20 && exists(folder); ++attempt)
            removeTree(folder);
        const size_t slash = folder.rfind('/');
        if (slash != std::string::npos && slash > 0)
            ::rmdir(folder.substr(0, slash).c_str());
        ++removed;
    }
    return removed;
}

} // namespace vdr::platform
