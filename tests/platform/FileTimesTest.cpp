#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/TestEnvironment.h"

namespace {

TEST(FileTimes, LastWriteTimeCountsTicksSince1601)
{
    const std::wstring path = korvane::test::testTempFolder() + L"file-times.txt";
    const std::wstring link = korvane::test::testTempFolder() + L"file-times-link";
    std::ofstream(vdr::platform::toNativePath(path)) << "x";
    const timespec times[2] = {{0, 0}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, vdr::platform::toNativePath(path).c_str(), times, 0), 0);
    EXPECT_EQ(vdr::platform::fileLastWriteTime(path), (1700000000 + 11644473600) * 10000000 + 1234567);
    const timespec epoch[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, vdr::platform::toNativePath(path).c_str(), epoch, 0), 0);
    EXPECT_EQ(vdr::platform::fileLastWriteTime(path), 11644473600 * 10000000);
    EXPECT_EQ(vdr::platform::fileLastWriteTime(path + L".missing"), 0);
    EXPECT_EQ(vdr::platform::fileLastWriteTime(L""), 0);

    std::filesystem::remove(vdr::platform::toNativePath(link));
    std::filesystem::create_symlink(vdr::platform::toNativePath(path), vdr::platform::toNativePath(link));
    EXPECT_TRUE(vdr::platform::isPlainFile(path));
    EXPECT_FALSE(vdr::platform::isPlainFile(link));
    EXPECT_FALSE(vdr::platform::isPlainFile(korvane::test::testTempFolder()));
    EXPECT_FALSE(vdr::platform::isPlainFile(path + L".missing"));
    std::filesystem::remove(vdr::platform::toNativePath(link));
    std::filesystem::remove(vdr::platform::toNativePath(path));

    const int64_t a = vdr::platform::monotonicNanoseconds();
    EXPECT_GE(vdr::platform::monotonicNanoseconds(), a);
}

} // namespace
