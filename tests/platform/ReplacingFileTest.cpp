#include "platform/ReplacingFile.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileStreamBuffer.h"
#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"

namespace {

namespace fs = std::filesystem;

class ReplacingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "replacing-" +
                 std::to_string(::getpid()) + "/";
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::wstring path(const std::string& name) const { return vdr::platform::fromNativePath(folder + name); }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }

    std::string folder;
};

TEST_F(ReplacingFiles, WhatIsNoRegularFileIsNotReplaced)
{
    fs::create_directories(folder + "sub");
    ASSERT_EQ(::symlink("nowhere", (folder + "dangling").c_str()), 0);
    for (const char* name : {"sub", "dangling", "missing/file"}) {
        vdr::platform::ReplacingFile file;
        EXPECT_FALSE(file.open(path(name))) << name;
        EXPECT_EQ(file.fd(), -1) << name;
    }
    EXPECT_EQ(entries(), 2u);
}

// Root passes every permission check, so as root the open is tried by a child
// that has dropped to an unprivileged user first and reports through its exit
// code.
TEST_F(ReplacingFiles, AWriteProtectedFileIsNotReplaced)
{
    {
        std::ofstream(folder + "ro") << "kept";
    }
    ASSERT_EQ(::chmod((folder + "ro").c_str(), 0444), 0);
    const auto refused = [](const std::wstring& file) {
        vdr::platform::ReplacingFile replacing;
        return !replacing.open(file) && replacing.fd() == -1 && replacing.error() == EACCES;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused(path("ro")));
    } else {
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        // The folder is the child's own, so only the file's protection can
        // refuse the open; the child enters it before it loses the right to
        // pass the private temporary folder above.
        ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool dropped = ::chdir(folder.c_str()) == 0 && ::setgroups(0, nullptr) == 0 &&
                                 ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0 &&
                                 ::geteuid() == uid;
            ::_exit(!dropped ? 2 : refused(L"ro") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not become an unprivileged user";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the write-protected file was opened for replacing";
    }
    EXPECT_EQ(contents("ro"), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFiles, CommitReplacesAndDiscardLeavesTheOldFile)
{
    {
        std::ofstream(folder + "f") << "old";
    }
    {
        vdr::platform::ReplacingFile file;
        ASSERT_TRUE(file.open(path("f")));
        EXPECT_NE(file.temporaryPath(), path("f"));
        ASSERT_TRUE(vdr::platform::writeFully(file.fd(), "new", 3));
        // Not committed: gone with the object.
    }
    EXPECT_EQ(contents("f"), "old");
    EXPECT_EQ(entries(), 1u);

    vdr::platform::ReplacingFile file;
    ASSERT_TRUE(file.open(path("f")));
    {
        vdr::platform::FileOutputBuffer buffer(file.fd(), 4);
        std::ostream out(&buffer);
        out << "replaced by a stream longer than its buffer";
        out.flush();
        EXPECT_TRUE(out.good());
        EXPECT_TRUE(buffer.good());
    }
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(contents("f"), "replaced by a stream longer than its buffer");
    EXPECT_EQ(entries(), 1u);
    EXPECT_FALSE(file.commit()); // nothing open any more
}

// Whether this process holds a descriptor open on the file at `path`.
bool heldOpen(const std::wstring& path)
{
    const std::string native = vdr::platform::toNativePath(path);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error).string() == native)
            return true;
    }
    return false;
}

// The file layer of the process, noting whether the temporary was still
// open when it was renamed into place or removed.
class WatchingFileSystem : public vdr::platform::FileSystem {
public:
    bool rename(const std::wstring& from, const std::wstring& to) override
    {
        openAtRename = heldOpen(from);
        return FileSystem::rename(from, to);
    }
    bool remove(const std::wstring& path) override
    {
        openAtRemove = heldOpen(path);
        return FileSystem::remove(path);
    }
    bool openAtRename = false, openAtRemove = false;
};

// The process that is interrupted finds its unfinished temporaries by the
// descriptors it holds: the temporary stays open until it is in place or
// gone, never a moment on disk without one.
TEST_F(ReplacingFiles, TheTemporaryIsHeldOpenUntilItIsInPlaceOrGone)
{
    WatchingFileSystem layer;
    vdr::platform::testing::setFileSystem(&layer);
    {
        vdr::platform::ReplacingFile file;
        ASSERT_TRUE(file.open(path("f")));
        EXPECT_TRUE(file.commit());
        EXPECT_TRUE(layer.openAtRename);
    }
    {
        vdr::platform::ReplacingFile file;
        ASSERT_TRUE(file.open(path("f")));
        file.discard();
        EXPECT_TRUE(layer.openAtRemove);
    }
    vdr::platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(entries(), 1u);
}

// Each fault leaves the old file, no temporary, and the system's reason.
TEST_F(ReplacingFiles, AFaultKeepsTheOldFileRemovesTheTemporaryAndKeepsTheReason)
{
    for (const korvane::test::FileFault& fault : korvane::test::kFileFaults) {
        {
            std::ofstream(folder + "f") << "old";
        }
        korvane::test::FaultyFileSystem layer(fault.step, fault.error, fault.limit);
        vdr::platform::testing::setFileSystem(&layer);
        vdr::platform::ReplacingFile file;
        int error = 0;
        if (!file.open(path("f"))) {
            error = file.error();
        } else if (!vdr::platform::writeFully(file.fd(), "new contents", 12)) {
            error = errno;
            file.discard();
        } else if (!file.commit()) {
            error = file.error();
        }
        vdr::platform::testing::setFileSystem(nullptr);
        EXPECT_EQ(error, fault.error) << fault.name;
        EXPECT_EQ(contents("f"), "old") << fault.name;
        EXPECT_EQ(entries(), 1u) << fault.name;
    }
}

// A temporary a killed process left in the folder goes with the next open,
// whatever file it was for; only names of exactly that form, of processes
// that are gone, and only plain files: a live process's, this process's own,
// look-alikes, links and folders stay.
TEST_F(ReplacingFiles, OpenRemovesTheTemporariesOfProcessesThatAreGone)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string self = std::to_string(::getpid());
    const std::string dead = std::to_string(gone);
    const std::vector<std::string> stale = {".f.tmp-" + dead + "-3", ".g.tmp-" + dead + "-1",
                                            ".other photo.jpg.tmp-" + dead + "-12", "..a.tmp-" + dead + "-0"};
    const std::vector<std::string> kept = {".f.tmp-1-0",
                                           ".f.tmp-" + self + "-900",
                                           ".f.tmp-x-1",
                                           "g.tmp-" + dead + "-1",
                                           ".tmp-" + dead + "-1",
                                           ".g.tmp-" + dead + "-1x",
                                           ".g.tmp-" + dead + "-",
                                           ".g.tmp-" + dead,
                                           ".g.tmp-" + dead + "-1.jpg"};
    for (const std::string& name : kept)
        std::ofstream(folder + name) << "x";
    for (const std::string& name : stale)
        std::ofstream(folder + name) << "partial";
    // A link and a folder of a leftover's name are nothing a writer left.
    const std::string link = ".l.tmp-" + dead + "-2", subfolder = ".d.tmp-" + dead + "-4";
    fs::create_symlink(folder + kept[0], folder + link);
    fs::create_directory(folder + subfolder);

    vdr::platform::ReplacingFile file;
    ASSERT_TRUE(file.open(path("f")));
    ASSERT_TRUE(vdr::platform::writeFully(file.fd(), "whole", 5));
    ASSERT_TRUE(file.commit());
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(folder + name)) << name;
    EXPECT_TRUE(fs::is_symlink(folder + link));
    EXPECT_TRUE(fs::is_directory(folder + subfolder));
    EXPECT_EQ(contents("f"), "whole");
}

// The probe answers what open would, and leaves the folder as it was.
TEST_F(ReplacingFiles, TheProbeSaysWhyAFileCouldNotBeWrittenAndLeavesNothing)
{
    std::ofstream(folder + "plain") << "x";
    fs::create_directory(folder + "sub");
    const struct {
        std::wstring target;
        int error;
    } cases[] = {
        {path("new"), 0},
        {path("plain"), 0},
        {path("sub"), EISDIR},
        {path("none/new"), ENOENT},
        {path("plain/new"), ENOTDIR},
        {L"/proc/new", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target.begin(), c.target.end()));
        EXPECT_EQ(vdr::platform::ReplacingFile::probe(c.target), c.error);
    }
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(contents("plain"), "x");
}

} // namespace
