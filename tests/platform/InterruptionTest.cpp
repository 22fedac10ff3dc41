#include "platform/Interruption.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ProcessWorkFolder.h"
#include "platform/ReplacingFile.h"
#include "platform/StagedOutputs.h"

namespace {

namespace fs = std::filesystem;
using vdr::platform::fromNativePath;
using vdr::platform::toNativePath;

class Interruption : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = toNativePath(vdr::platform::userTempFolder()) + "interrupted-" + std::to_string(::getpid()) + "/";
        fs::remove_all(parent);
        fs::create_directories(parent);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(parent, ignored);
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string parent;
};

// The exit code of `work` run in a child process: the removal takes what
// its process holds, and the test process holds a work folder of its own.
int inChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What a run holds when it is interrupted goes: its work folder with the
// swap files in it, an output's temporary, a page staged beside the earlier
// one. What is not its own stays: the earlier outputs, a file of the user's
// it has open, a temporary of another process's.
TEST_F(Interruption, RemovesOnlyWhatThisProcessHoldsUnfinished)
{
    std::ofstream(parent + "p.jpg") << "earlier";
    std::ofstream(parent + "page.html") << "earlier page";
    // Process 1 is alive and never the child.
    const std::string others = parent + ".q.jpg.tmp-1-0";
    std::string workPath, temporary, staging;
    const int removed = inChild([&] {
        vdr::platform::ProcessWorkFolder work;
        vdr::platform::ReplacingFile output;
        vdr::platform::StagedOutputs page;
        if (!work.open(fromNativePath(parent)) || !output.open(fromNativePath(parent + "p.jpg")) ||
            !page.open(fromNativePath(parent), L"page") || ::write(output.fd(), "new", 3) != 3)
            return 100;
        std::ofstream(toNativePath(work.path()) + "swap-1.bmp") << "swap";
        std::ofstream(toNativePath(page.path()) + "page.html") << "new page";
        std::ofstream mine(parent + "notes.txt");
        mine << "the user's" << std::flush;
        std::ofstream other(others);
        other << "another process's" << std::flush;
        // What the removal leaves is looked at once the child is gone.
        std::ofstream(parent + "names.txt") << toNativePath(work.path()) << '\n'
                                            << toNativePath(output.temporaryPath()) << '\n'
                                            << toNativePath(page.path()) << '\n';
        // The child ends here, before its objects would remove what they
        // hold themselves.
        ::_exit(vdr::platform::removeOwnUnfinishedFiles(0));
        return 0;
    });
    EXPECT_EQ(removed, 3);
    std::ifstream names(parent + "names.txt");
    std::getline(names, workPath);
    std::getline(names, temporary);
    std::getline(names, staging);
    ASSERT_FALSE(staging.empty());
    EXPECT_FALSE(fs::exists(workPath));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(read(parent + "p.jpg"), "earlier");
    EXPECT_EQ(read(parent + "page.html"), "earlier page");
    EXPECT_TRUE(fs::exists(parent + "notes.txt"));
    EXPECT_TRUE(fs::exists(others));
}

// A page whose entries have begun to move into place is never removed
// halfway: it gets the time given to finish, and past that it is put in
// place by the removal itself, so that no staging folder is left beside the
// page for a later run to find. A list cut short (its moves never began)
// puts nothing in place.
TEST_F(Interruption, APageMovingIntoPlaceIsPutInPlaceAndLeavesNoStagingFolder)
{
    const struct {
        const char* name;
        std::string list;
        const char* page; // the page in place afterwards
    } cases[] = {
        {"a whole list", std::string("page.html\0\0", 11), "new page"},
        {"a list cut short", "page.html", "earlier page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(parent + "page.html") << "earlier page";
        const int left = inChild([&] {
            vdr::platform::StagedOutputs page;
            if (!page.open(fromNativePath(parent), L"page"))
                return 100;
            std::ofstream(toNativePath(page.path()) + "page.html") << "new page";
            std::ofstream(toNativePath(page.path()) + ".staging-list", std::ios::binary) << c.list;
            const auto start = std::chrono::steady_clock::now();
            const int removed = vdr::platform::removeOwnUnfinishedFiles(100);
            const bool waited = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(100);
            // Ended before the staging folder's own removal, as a killed
            // run ends.
            ::_exit(removed == 1 && waited ? 0 : 1);
            return 1;
        });
        EXPECT_EQ(left, 0);
        for (const auto& entry : fs::directory_iterator(parent))
            EXPECT_EQ(entry.path().filename(), "page.html") << "nothing else left: " << entry.path();
        EXPECT_EQ(read(parent + "page.html"), c.page);
    }
}

// Each signal ends the process with 128 + its number after the process's
// work folder (with the folder of the work folders, once empty), an
// output's temporary and a page caught in its commit are gone, the page put
// in place; a signal the process was started ignoring stays ignored.
TEST_F(Interruption, EachSignalEndsTheProcessWithItsCodeAndNothingLeft)
{
    const struct {
        int signal, exitCode;
        bool ignored;
    } cases[] = {{SIGINT, 130, false}, {SIGTERM, 143, false}, {SIGHUP, 129, false}, {SIGHUP, 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.ignored ? " ignored" : ""));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignored)
                std::signal(c.signal, SIG_IGN);
            if (!vdr::platform::endOnInterruption() && !c.ignored)
                ::_exit(2);
            vdr::platform::ProcessWorkFolder work;
            vdr::platform::ReplacingFile output;
            vdr::platform::StagedOutputs page;
            fs::create_directory(parent + "pano_temp");
            if (!work.open(fromNativePath(parent + "pano_temp/")) ||
                !output.open(fromNativePath(parent + "out.jpg")) || !page.open(fromNativePath(parent), L"page"))
                ::_exit(3);
            std::ofstream(toNativePath(work.path()) + "swap.bmp") << "swap";
            // The page's commit has begun: its list of moves is written.
            std::ofstream(toNativePath(page.path()) + "page.html") << "new page";
            if (!c.ignored)
                std::ofstream(toNativePath(page.path()) + ".staging-list", std::ios::binary)
                    << std::string("page.html\0\0", 11);
            ::raise(c.signal);
            if (!c.ignored) {
                // The removing thread ends the process.
                ::sleep(30);
                ::_exit(4);
            }
            output.discard();
            page.discard();
            work.close();
            ::rmdir((parent + "pano_temp").c_str());
            ::_exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        for (const auto& entry : fs::directory_iterator(parent))
            if (entry.path().filename() != "page.html")
                ADD_FAILURE() << entry.path();
        EXPECT_EQ(fs::exists(parent + "page.html"), !c.ignored);
        fs::remove(parent + "page.html");
    }
}

} // namespace
