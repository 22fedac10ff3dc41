#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace {

using vdr::platform::fileSystem;

TEST(NativePath, RoundTripsUnicodeAndReplacesInvalid)
{
    const std::wstring path = L"/tmp/Bild \u00e4\u20ac\U0001F600.tif";
    EXPECT_EQ(vdr::platform::fromNativePath(vdr::platform::toNativePath(path)), path);
    EXPECT_EQ(vdr::platform::fromNativePath("a\xff" "b"), L"a\uFFFDb");
    EXPECT_EQ(vdr::platform::fromNativePath("\xc0\x80"), L"\uFFFD\uFFFD"); // overlong
}

TEST(FileSystem, CreateExclusiveRefusesExistingFilesAndLinks)
{
    const std::wstring folder = vdr::platform::userTempFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(vdr::platform::toNativePath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::wstring file = folder + L"fs-test-exclusive";
    const std::wstring link = folder + L"fs-test-link";
    fileSystem().remove(file);
    fileSystem().remove(link);

    const int fd = fileSystem().createExclusive(file);
    ASSERT_GE(fd, 0);
    const char data[] = "korvane";
    EXPECT_TRUE(vdr::platform::writeFully(fd, data, sizeof data));
    EXPECT_TRUE(fileSystem().close(fd));
    EXPECT_LT(fileSystem().createExclusive(file), 0);

    ASSERT_EQ(::symlink(vdr::platform::toNativePath(file).c_str(), vdr::platform::toNativePath(link).c_str()), 0);
    EXPECT_LT(fileSystem().openReadWrite(link), 0);

    const int rd = fileSystem().openReadWrite(file);
    ASSERT_GE(rd, 0);
    char back[sizeof data] = {};
    EXPECT_TRUE(vdr::platform::readFully(rd, back, sizeof back));
    EXPECT_STREQ(back, data);
    EXPECT_FALSE(vdr::platform::readFully(rd, back, 1)); // end of file
    fileSystem().close(rd);

    EXPECT_TRUE(fileSystem().remove(link));
    EXPECT_TRUE(fileSystem().remove(file));
    EXPECT_FALSE(fileSystem().remove(file));
}

TEST(FileSystem, WritableFileErrorNamesWhyAPathCannotBeWritten)
{
    const std::wstring folder = vdr::platform::userTempFolder() + L"fs-test-writable";
    const std::string native = vdr::platform::toNativePath(folder);
    ::mkdir(native.c_str(), 0700);
    std::ofstream(native + "/file") << "x";
    ::mkdir((native + "/locked").c_str(), 0500);
    const struct {
        std::wstring path;
        int error;
    } cases[] = {
        {folder + L"/new.jpg", 0},
        {folder + L"/file", 0}, // replaced
        {folder, EISDIR},
        {folder + L"/", EISDIR},
        {folder + L"/missing/new.jpg", ENOENT},
        {folder + L"/file/new.jpg", ENOTDIR},
        {folder + L"/locked/new.jpg", ::geteuid() == 0 ? 0 : EACCES}, // no folder is closed to root
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::platform::writableFileError(c.path), c.error) << vdr::platform::toNativePath(c.path);
    EXPECT_EQ(::access((native + "/missing").c_str(), F_OK), -1) << "nothing is created";
    ::rmdir((native + "/locked").c_str());
    ::unlink((native + "/file").c_str());
    ::rmdir(native.c_str());
}

} // namespace
