#include "platform/Console.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

namespace vdr::platform {

namespace {

// A write into a pipe nobody reads raises SIGPIPE, whose default ends the
// process. The signal is held back for this thread during the write, and
// one it left pending is taken before the mask is restored, so neither the
// process's handler nor its default ever sees it.
bool writeAll(int fd, std::string_view bytes)
{
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);

    bool ok = true;
    bool broken = false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        broken = n < 0 && errno == EPIPE;
        ok = false;
        break;
    }
    if (broken && !alreadyPending) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

} // namespace

bool writeToParentConsole(std::string_view utf8)
{
    return writeAll(STDOUT_FILENO, utf8);
}

bool writeToErrorStream(std::string_view utf8)
{
    return writeAll(STDERR_FILENO, utf8);
}

} // namespace vdr::platform
