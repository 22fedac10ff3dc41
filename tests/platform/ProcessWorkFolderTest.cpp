#include "platform/ProcessWorkFolder.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

class WorkFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "workfolders-" +
                 std::to_string(::getpid()) + "/";
        fs::remove_all(parent);
        fs::create_directories(parent);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(parent, ignored);
    }
    std::wstring wide() const { return vdr::platform::fromNativePath(parent); }

    std::string parent;
};

// A process id nobody has any more.
pid_t goneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(WorkFolders, AnOpenFolderIsPrivateLockedAndGoneWithEverythingInItOnClose)
{
    vdr::platform::ProcessWorkFolder folder;
    ASSERT_TRUE(folder.open(wide()));
    const std::string path = vdr::platform::toNativePath(folder.path());
    EXPECT_EQ(path.rfind(parent + "work-" + std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_EQ(path.back(), '/');
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(path + "sub");
    std::ofstream(path + "sub/swap") << "data";

    // Held: another open file of the lock cannot take it, so no start
    // removes the folder.
    EXPECT_EQ(vdr::platform::removeAbandonedWorkFolders(wide()), 0);
    EXPECT_TRUE(fs::exists(path + "sub/swap"));

    folder.close();
    EXPECT_TRUE(folder.path().empty());
    EXPECT_TRUE(fs::is_empty(parent));
}

TEST_F(WorkFolders, OnlyFoldersOfProcessesThatAreGoneAreRemoved)
{
    const std::string gone = std::to_string(goneProcess());
    // A folder whose lock nobody holds, one a process was killed in before it
    // took its lock, one still being made by a live process, and what is not
    // a work folder.
    fs::create_directories(parent + "work-" + gone + "-0/sub");
    std::ofstream(parent + "work-" + gone + "-0/lock");
    std::ofstream(parent + "work-" + gone + "-0/sub/swap") << "x";
    fs::create_directories(parent + ".new-work-" + gone + "-1");
    fs::create_directories(parent + ".new-work-1-0");
    fs::create_directories(parent + "other");
    std::ofstream(parent + "work-file") << "x";
    vdr::platform::ProcessWorkFolder live;
    ASSERT_TRUE(live.open(wide()));

    EXPECT_EQ(vdr::platform::removeAbandonedWorkFolders(wide()), 2);
    EXPECT_FALSE(fs::exists(parent + "work-" + gone + "-0"));
    EXPECT_FALSE(fs::exists(parent + ".new-work-" + gone + "-1"));
    for (const std::string name : {".new-work-1-0", "other", "work-file"})
        EXPECT_TRUE(fs::exists(parent + name)) << name;
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(live.path()) + "lock"));
}

TEST_F(WorkFolders, AFolderThatCannotBeMadeLeavesNothing)
{
    vdr::platform::ProcessWorkFolder folder;
    EXPECT_FALSE(folder.open(vdr::platform::fromNativePath(parent + "missing/")));
    EXPECT_TRUE(folder.path().empty());
    EXPECT_TRUE(fs::is_empty(parent));
}

} // namespace
