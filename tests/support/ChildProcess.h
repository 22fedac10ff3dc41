#pragma once

// A copy of the running test executable started as a child that runs one
// (disabled) test, for tests that kill a process at a point they control.
// The child finds the test's values in the environment; it reports through
// the file descriptor named by KORVANE_CHILD_OUT and waits for the parent
// on the one named by KORVANE_CHILD_IN.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::test {

// The null-terminated pointer array of an argument or environment list for
// exec, pointing into `strings` (which must outlive it).
inline std::vector<char*> execArray(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

class ChildProcess {
public:
    // Starts the executable with --gtest_filter=`test` (disabled tests
    // included) and the variables `env` added to its environment.
    ChildProcess(const std::string& test, const std::vector<std::pair<std::string, std::string>>& env)
    {
        int toParent[2], toChild[2];
        if (::pipe2(toParent, O_CLOEXEC) != 0 || ::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + test,
                                         "--gtest_also_run_disabled_tests"};
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e)
            vars.emplace_back(*e);
        for (const auto& [name, value] : env)
            vars.push_back(name + "=" + value);
        vars.push_back("KORVANE_CHILD_OUT=3");
        vars.push_back("KORVANE_CHILD_IN=4");
        std::vector<char*> argv = execArray(args);
        std::vector<char*> envp = execArray(vars);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's own test report would only clutter the parent's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, toParent[1], 3);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 4);
        if (::posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toParent[1]);
        ::close(toChild[0]);
        fromChild_ = toParent[0];
        toChild_ = toChild[1];
    }
    ~ChildProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (fromChild_ >= 0)
            ::close(fromChild_);
        if (toChild_ >= 0)
            ::close(toChild_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line the child reported (without its end); empty when the
    // child ended first.
    std::string readLine()
    {
        std::string line;
        char c = 0;
        for (;;) {
            const ssize_t n = ::read(fromChild_, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || c == '\n')
                return line;
            line.push_back(c);
        }
    }
    // Lets a waiting child go on.
    void resume() { (void)!::write(toChild_, "g", 1); }
    void kill() { ::kill(pid_, SIGKILL); }
    // The exit code, or 128 + the signal that ended it; -1 when not started.
    int wait()
    {
        if (pid_ <= 0)
            return status_;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
};

// In the child: reports a line to the parent.
inline void reportToParent(const std::string& line)
{
    const char* fd = std::getenv("KORVANE_CHILD_OUT");
    if (!fd)
        return;
    const std::string text = line + "\n";
    (void)!::write(std::atoi(fd), text.data(), text.size());
}

// In the child: blocks until the parent resumes it (or is gone).
inline void waitForParent()
{
    const char* fd = std::getenv("KORVANE_CHILD_IN");
    if (!fd)
        return;
    char c = 0;
    while (::read(std::atoi(fd), &c, 1) < 0 && errno == EINTR) {
    }
}

// The value a parent gave a child, or empty.
inline std::string childValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace korvane::test
