// The built exefinder run as its callers run it, over XDG folders and a
// PATH of a temporary tree: which program it names, and that a failure
// writes nothing.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// Named from the test program's folder, where CTest runs it.
const char* const kExefinder = KORVANE_EXEFINDER;

// How the child runs besides its arguments.
struct RunOptions {
    // $PATH when not bin/ of the tree (a relative folder is taken from the
    // tree's root, where the child runs).
    std::string searchPath;
    // Files may grow to this many bytes (RLIMIT_FSIZE); 0: no limit.
    rlim_t fileSizeLimit = 0;
    // As an unprivileged user (root passes every permission check).
    bool unprivileged = false;
};

// The user root's cases run as: "nobody".
std::pair<uid_t, gid_t> unprivilegedUser()
{
    const passwd* nobody = ::getpwnam("nobody");
    return {nobody ? nobody->pw_uid : 65534, nobody ? nobody->pw_gid : 65534};
}

// config/ ($XDG_CONFIG_HOME), etc/ ($XDG_CONFIG_DIRS), data/ ($XDG_DATA_HOME),
// share/ ($XDG_DATA_DIRS), bin/ ($PATH), home/ ($HOME), out/ for the output.
class Exefinder : public ::testing::Test {
protected:
    Exefinder() : root_(makeRoot())
    {
        fs::create_directories(root_ / "out");
        fs::create_directories(root_ / "home");
    }
    ~Exefinder() override
    {
        std::error_code ignored;
        fs::permissions(root_ / "out", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    static fs::path makeRoot(const fs::path& base = fs::temp_directory_path())
    {
        std::string pattern = (base / "korvane-exefinder-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }

    // Whether the unprivileged user may enter the folder: every folder
    // above it lets that user pass (as the kernel decides, ACLs included).
    static bool enterableByOthers(const fs::path& folder)
    {
        const auto [uid, gid] = unprivilegedUser();
        const std::string name = folder.string();
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            const bool dropped =
                ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0;
            ::_exit(dropped && ::access(name.c_str(), X_OK) == 0 ? 0 : 1);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR)
                return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Moves the tree to a temporary folder the unprivileged user may enter:
    // the user's own temporary folder when others may pass it, else the
    // system's shared ones (a private $TMPDIR, as a login may set it, is
    // closed to every other user). False when the system offers none.
    bool useRootOthersMayEnter()
    {
        for (const fs::path base : {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp")}) {
            std::error_code ignored;
            if (!fs::is_directory(base, ignored) || !enterableByOthers(base))
                continue;
            fs::remove_all(root_, ignored);
            root_ = makeRoot(base);
            fs::create_directories(root_ / "out");
            fs::create_directories(root_ / "home");
            return true;
        }
        return false;
    }

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    void write(const std::string& relative, const std::string& text)
    {
        const fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::optional<std::string> contents(const std::string& absolute) const
    {
        std::ifstream in(absolute, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t entries(const std::string& relative) const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(root_ / relative), {}));
    }

    // An executable script at the absolute or root-relative path; returns
    // its absolute path.
    std::string program(const std::string& where)
    {
        const fs::path file = where.front() == '/' ? fs::path(where) : root_ / where;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "#!/bin/sh\n";
        fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        return file.string();
    }
    void desktopEntry(const std::string& relative, const std::string& exec, const std::string& more = {})
    {
        write(relative, "[Desktop Entry]\nType=Application\nName=Korvane\nExec=" + exec + "\n" + more);
    }
    // The project type in the system's glob list and korvane.desktop as the
    // user's default for it.
    void registerProjectType(const std::string& exec)
    {
        write("share/mime/globs2", "# glob2 file\n50:application/x-korvane-project:*.krv\n");
        write("config/mimeapps.list", "[Default Applications]\napplication/x-korvane-project=korvane.desktop\n");
        desktopEntry("share/applications/korvane.desktop", exec);
    }

    // exefinder's exit code, 128 + the signal that ended it, or -1 when it
    // could not be started. The environment is the tree's alone, plus the
    // sanitizers' options.
    int run(const std::vector<std::string>& arguments, const RunOptions& options = {})
    {
        // The child runs in another folder. The unprivileged user runs a
        // copy inside the tree: the build folder may lie below folders only
        // its owner can enter (a home folder, a private temporary folder).
        std::vector<std::string> args = {options.unprivileged ? reachableCopy() : fs::absolute(kExefinder).string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> vars = {
            "HOME=" + path("home"),           "XDG_CONFIG_HOME=" + path("config"), "XDG_CONFIG_DIRS=" + path("etc"),
            "XDG_DATA_HOME=" + path("data"),  "XDG_DATA_DIRS=" + path("share"),
            "PATH=" + (options.searchPath.empty() ? path("bin") : options.searchPath),
        };
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                vars.push_back(std::string(name) + "=" + value);
        std::vector<char*> argv = korvane::test::execArray(args);
        std::vector<char*> envp = korvane::test::execArray(vars);
        const std::string folder = root_.string();

        const auto [uid, gid] = unprivilegedUser();
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            // Only calls that are safe between fork and exec.
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            if (options.fileSizeLimit) {
                const rlimit limit {options.fileSizeLimit, options.fileSizeLimit};
                // A write past the limit fails with EFBIG instead of ending
                // the process.
                ::signal(SIGXFSZ, SIG_IGN);
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    ::_exit(126);
            }
            if (options.unprivileged && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                                         ::setresuid(uid, uid, uid) != 0))
                ::_exit(126);
            if (options.unprivileged && ::access(argv[0], X_OK) != 0)
                ::_exit(kUnreachable);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR)
                return -1;
        }
        if (options.unprivileged && WIFEXITED(status) && WEXITSTATUS(status) == kUnreachable) {
            ADD_FAILURE() << "the unprivileged user cannot run " << args[0]
                          << ": a folder above it is closed to other users; set TMPDIR to a folder "
                             "every user may enter (such as /tmp)";
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The child's exit code when the unprivileged user may not execute the
    // program (exefinder itself ends with 0 or 1).
    static constexpr int kUnreachable = 125;

    // A copy of the built exefinder in exe/ of the tree, readable and
    // executable by every user; made on first use.
    std::string reachableCopy()
    {
        const fs::path copy = root_ / "exe" / "exefinder";
        if (!fs::exists(copy)) {
            fs::create_directories(copy.parent_path());
            fs::copy_file(fs::absolute(kExefinder), copy);
            const fs::perms readAndRun = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec;
            fs::permissions(copy.parent_path(), readAndRun);
            fs::permissions(copy, readAndRun);
        }
        return copy.string();
    }

    fs::path root_;
};

TEST_F(Exefinder, WithoutAnArgumentOrARegisteredProgramNothingIsWritten)
{
    program("bin/korvane");
    write("out/kept.txt", "an older answer");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::string> arguments;
    };
    const std::string kept = path("out/kept.txt");
    const std::string fresh = path("out/new.txt");
    const std::vector<Case> cases = {
        {"no argument", {{"share/mime/globs2", "50:application/x-korvane-project:*.krv\n"},
                         {"config/mimeapps.list", "[Default Applications]\napplication/x-korvane-project=k.desktop\n"},
                         {"share/applications/k.desktop", "[Desktop Entry]\nExec=korvane %F\n"}},
         {}},
        {"no glob for project files", {{"share/mime/globs2", "50:image/png:*.png\n50:text/x-krv:*.krv.txt\n"}},
         {kept}},
        {"a glob list that matches case only with the flag it has",
         {{"share/mime/globs2", "50:application/x-korvane-project:*.krv:cs\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-korvane-project=k.desktop;\n"},
          {"share/applications/k.desktop", "[Desktop Entry]\nExec=korvane %F\n"}},
         {kept}},
        {"a glob but no application", {{"share/mime/globs2", "50:application/x-korvane-project:*.krv\n"}}, {fresh}},
        {"an application whose program is missing",
         {{"share/mime/globs2", "50:application/x-korvane-project:*.krv\n"},
          {"config/mimeapps.list", "[Default Applications]\napplication/x-korvane-project=k.desktop\n"},
          {"share/applications/k.desktop", "[Desktop Entry]\nExec=korvane-gone %F\n"}},
         {fresh}},
        {"a hidden entry",
         {{"share/mime/globs2", "50:application/x-korvane-project:*.krv\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-korvane-project=k.desktop;\n"},
          {"data/applications/k.desktop", "[Desktop Entry]\nExec=korvane %F\nHidden=true\n"},
          {"share/applications/k.desktop", "[Desktop Entry]\nExec=korvane %F\n"}},
         {kept}},
        {"a removed association",
         {{"share/mime/globs2", "50:application/x-korvane-project:*.krv\n"},
          {"config/mimeapps.list", "[Removed Associations]\napplication/x-korvane-project=k.desktop;\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-korvane-project=k.desktop;\n"},
          {"share/applications/k.desktop", "[Desktop Entry]\nExec=korvane %F\n"}},
         {kept}},
    };
    for (const Case& c : cases) {
        for (const char* folder : {"config", "etc", "data", "share"})
            fs::remove_all(root_ / folder);
        for (const auto& [file, text] : c.files)
            write(file, text);
        EXPECT_EQ(run(c.arguments), 1) << c.name;
        EXPECT_EQ(contents(kept), "an older answer") << c.name;
        EXPECT_FALSE(fs::exists(fresh)) << c.name;
        EXPECT_EQ(entries("out"), 1u) << c.name;
    }
}

TEST_F(Exefinder, WritesTheProgramOfTheDefaultEntryAndNothingElse)
{
    const std::string inPath = program("bin/korvane");
    struct Case {
        const char* name;
        std::string exec;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a quoted absolute path with a space", "\"" + path("opt/Kor vane/bin/korvane") + "\" %F",
         program("opt/Kor vane/bin/korvane")},
        {"a name found through PATH", "korvane %f", inPath},
        {"\"%%\" for \"%\"", path("opt/100%%/korvane") + " %f", program("opt/100%/korvane")},
        {"escapes inside quotes", "\"" + path("opt/say \\\\\"hi\\\\\"/korvane") + "\" --open %F",
         program("opt/say \"hi\"/korvane")},
        {"a name beyond ASCII, as UTF-8", "\"" + path("opt/Panoramen \xC3\xA4/korvane") + "\"",
         program("opt/Panoramen \xC3\xA4/korvane")},
    };
    for (const Case& c : cases) {
        registerProjectType(c.exec);
        write("out/answer.txt", "an older, longer answer than any path written here could be ... \n\n");
        EXPECT_EQ(run({path("out/answer.txt")}), 0) << c.name;
        EXPECT_EQ(contents(path("out/answer.txt")), c.expected) << c.name;
        EXPECT_EQ(entries("out"), 1u) << c.name;
    }

    // Only the first argument counts, and a new file is made.
    registerProjectType("korvane %F");
    EXPECT_EQ(run({path("out/fresh.txt"), path("out/other.txt"), "--help"}), 0);
    EXPECT_EQ(contents(path("out/fresh.txt")), inPath);
    EXPECT_FALSE(fs::exists(path("out/other.txt")));
    EXPECT_EQ(fs::status(path("out/fresh.txt")).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    // A relative output name is taken from the current folder, and a
    // program found through a relative PATH folder is named in full.
    RunOptions relative;
    relative.searchPath = "bin";
    EXPECT_EQ(run({"out/relative.txt"}, relative), 0);
    EXPECT_EQ(contents(path("out/relative.txt")), inPath);
}

TEST_F(Exefinder, TheFoldersAndEntriesWinInTheirOrder)
{
    const std::string a = program("bin/korvane-a");
    const std::string b = program("bin/korvane-b");
    desktopEntry("share/applications/a.desktop", "korvane-a %F");
    desktopEntry("share/applications/b.desktop", "korvane-b %F");
    const std::string type = "application/x-korvane-project";
    const std::string defaultA = "[Default Applications]\n" + type + "=a.desktop\n";
    const std::string defaultB = "[Default Applications]\n" + type + "=b.desktop\n";
    const std::string glob = "50:" + type + ":*.krv\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the user's configuration before the system's",
         {{"share/mime/globs2", glob}, {"config/mimeapps.list", defaultA}, {"etc/mimeapps.list", defaultB}}, a},
        {"the configuration before the data folders",
         {{"share/mime/globs2", glob}, {"etc/mimeapps.list", defaultB}, {"data/applications/mimeapps.list", defaultA}},
         b},
        {"the user's data before the system's",
         {{"share/mime/globs2", glob},
          {"data/applications/mimeapps.list", defaultA},
          {"share/applications/mimeapps.list", defaultB}},
         a},
        {"an added association before the cache",
         {{"share/mime/globs2", glob},
          {"etc/mimeapps.list", "[Added Associations]\n" + type + "=b.desktop;\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\n" + type + "=a.desktop;\n"}},
         b},
        {"a removed association gives way to the next",
         {{"share/mime/globs2", glob},
          {"config/mimeapps.list", "[Removed Associations]\n" + type + "=a.desktop;\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\n" + type + "=a.desktop;b.desktop;\n"}},
         b},
        {"a hidden entry of the user hides the system's, the next one wins",
         {{"share/mime/globs2", glob},
          {"config/mimeapps.list", "[Default Applications]\n" + type + "=a.desktop;b.desktop;\n"},
          {"data/applications/a.desktop", "[Desktop Entry]\nExec=korvane-a\nHidden=true\n"}},
         b},
        {"the heavier glob of another type loses nothing to a lighter one",
         {{"data/mime/globs2", "40:text/x-other:*.krv\n"},
          {"share/mime/globs2", glob},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-other=b.desktop;\n" + type + "=a.desktop;\n"}},
         a},
        {"the user's glob list first at equal weight",
         {{"data/mime/globs2", "50:text/x-other:*.krv\n"},
          {"share/mime/globs2", glob},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-other=b.desktop;\n" + type + "=a.desktop;\n"}},
         b},
    };
    for (const Case& c : cases) {
        for (const char* folder : {"config", "etc", "data"})
            fs::remove_all(root_ / folder);
        fs::remove_all(root_ / "share/mime");
        fs::remove(root_ / "share/applications/mimeapps.list");
        fs::remove(root_ / "share/applications/mimeinfo.cache");
        for (const auto& [file, text] : c.files)
            write(file, text);
        EXPECT_EQ(run({path("out/answer.txt")}), 0) << c.name;
        EXPECT_EQ(contents(path("out/answer.txt")), c.expected) << c.name;
    }
}

// The path must fit the caller's buffer of 1024 characters with its end.
TEST_F(Exefinder, APathOf1024CharactersIsNoAnswer)
{
    for (const size_t length : {size_t(1023), size_t(1024)}) {
        std::string file = path("long" + std::to_string(length));
        while (file.size() + 9 < length)
            file += "/" + std::string(std::min<size_t>(200, length - file.size() - 10), 'd');
        file += "/" + std::string(length - file.size() - 1, 'k');
        ASSERT_EQ(file.size(), length);
        program(file);
        registerProjectType("\"" + file + "\" %F");
        fs::remove(path("out/answer.txt"));
        const int code = run({path("out/answer.txt")});
        if (length < 1024) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(contents(path("out/answer.txt")), file);
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_FALSE(fs::exists(path("out/answer.txt")));
        }
    }
}

TEST_F(Exefinder, AnOutputThatCannotBeWrittenEndsWithOneAndKeepsTheOldFile)
{
    // Root runs the folder's refusal as another user, who must reach the
    // tree.
    const bool reachable = ::geteuid() != 0 || useRootOthersMayEnter();
    program("bin/korvane");
    registerProjectType("korvane %F");
    write("out/answer.txt", "old");

    EXPECT_EQ(run({"/dev/full"}), 1);
    EXPECT_EQ(run({path("out")}), 1) << "a folder";
    EXPECT_EQ(run({path("missing/answer.txt")}), 1) << "a missing folder";
    EXPECT_EQ(run({""}), 1) << "an empty name";

    // A write that fails half way (the file size limit) leaves the old
    // answer and no temporary file.
    RunOptions limited;
    limited.fileSizeLimit = 4;
    EXPECT_EQ(run({path("out/answer.txt")}, limited), 1);
    EXPECT_EQ(contents(path("out/answer.txt")), "old");
    EXPECT_EQ(entries("out"), 1u);

    // A folder the user may not write to: the file in it stays.
    RunOptions unwritable;
    unwritable.unprivileged = ::geteuid() == 0;
    if (unwritable.unprivileged) {
        if (!reachable)
            GTEST_SKIP() << "no temporary folder (" << fs::temp_directory_path()
                         << ", /tmp, /var/tmp) lets another user in, and root passes every permission check";
        fs::permissions(root_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
    fs::permissions(root_ / "out", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    EXPECT_EQ(run({path("out/answer.txt")}, unwritable), 1);
    EXPECT_EQ(contents(path("out/answer.txt")), "old");
    EXPECT_EQ(entries("out"), 1u);
    // The same user may write elsewhere: the refusal was the folder's.
    if (unwritable.unprivileged) {
        ASSERT_EQ(::chown(path("home").c_str(), unprivilegedUser().first, unprivilegedUser().second), 0);
    }
    EXPECT_EQ(run({path("home/answer.txt")}, unwritable), 0);
}

} // namespace
