#pragma once

// The processes of the browser checks: children started from PATH and
// waited for by their id, and a loopback HTTP server over a folder. Every
// child is bounded in time (coreutils' timeout) so that none outlives a
// failed test.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::test {

// Whether a program is found on PATH.
inline bool programOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string candidate = list.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The process's environment with the `extra` variables ("NAME=value"), each
// replacing the process's own of that name (the first of two would win).
inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        const std::string_view name = var.substr(0, var.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(), [name](const std::string& x) { return x.starts_with(name); }))
            vars.emplace_back(var);
    }
    vars.insert(vars.end(), extra.begin(), extra.end());
    return vars;
}

// The browser puts its instance socket in a folder of its own in the
// temporary folder, and a socket's path has at most 107 characters: a long
// $TMPDIR (a private one deep below a home folder) ends the browser at once.
// While this lives, the browser's temporaries go into a short private
// folder instead (env() names it; empty when $TMPDIR is short enough).
class BrowserTemp {
public:
    BrowserTemp()
    {
        const char* tmpdir = std::getenv("TMPDIR");
        if (!tmpdir || std::strlen(tmpdir) <= 48)
            return;
        std::string folder = "/tmp/korvane-browser-XXXXXX";
        if (::mkdtemp(folder.data())) {
            folder_ = folder;
            env_.push_back("TMPDIR=" + folder);
        }
    }
    ~BrowserTemp()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    BrowserTemp(const BrowserTemp&) = delete;
    BrowserTemp& operator=(const BrowserTemp&) = delete;

    const std::vector<std::string>& env() const { return env_; }

private:
    std::string folder_;
    std::vector<std::string> env_;
};

// Starts argv[0] from PATH in `folder` (empty: the current one) with
// standard input from /dev/null, standard output into `outFd` (or
// /dev/null when negative) and standard error into /dev/null. The child's
// id, or -1.
inline pid_t spawnChild(const std::vector<std::string>& args, const std::string& folder, int outFd,
                        const std::vector<std::string>& extraEnv = {})
{
    std::vector<std::string> strings = args;
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars = environmentWith(extraEnv);
    std::vector<char*> envp;
    for (std::string& s : vars)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child; its exit status, or -1 when it did not exit normally.
inline int waitChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "python3 -m http.server --bind 127.0.0.1 0" over a folder: it chooses a
// free port and names it in its first line. It ends itself after
// `lifetimeSeconds` and is stopped by its id when the object goes: the
// lifetime must outlast the browsers it serves (runBrowsers' bound), or a
// page still loading its tiles when it ends never gets through.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& folder, int lifetimeSeconds = 150)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid_ = spawnChild({"timeout", "-k", "5", std::to_string(lifetimeSeconds), "python3", "-m", "http.server",
                           "--bind", "127.0.0.1", "0"},
                          folder, out[1], {"PYTHONUNBUFFERED=1"});
        ::close(out[1]);
        // The first line: "Serving HTTP on 127.0.0.1 port N (http://...".
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, size_t(n));
        }
        ::close(out[0]);
        const size_t at = line.find(" port ");
        if (at != std::string::npos)
            port_ = std::atoi(line.c_str() + at + 6);
    }
    ~LoopbackServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitChild(pid_);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace korvane::test
