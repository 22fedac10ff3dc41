// Work folders of processes at once: a killed process's folder goes at the
// next start, a live one's stays and its work finishes; a process that ends
// leaves none.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CoreStartup.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "support/ChildProcess.h"
#include "support/StreamImageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::ChildProcess;

constexpr int32_t kSide = 64;

size_t entriesIn(const std::string& folder)
{
    std::error_code error;
    return size_t(std::distance(fs::directory_iterator(folder, error), fs::directory_iterator()));
}

// The child: an image written out to swap files in its work folder, which
// it reports; once resumed it reads the image back and reports whether every
// row came back.
TEST(WorkFolderChild, DISABLED_SwapsUntilResumed)
{
    korvane::test::ScopedBlockLimit blocks(4 * kSide * 4);
    KvRenderer::StreamImage image(kSide, kSide, vdr::kPixelRgba8, false, 0);
    for (int32_t r = 0; r < kSide; ++r) {
        uint8_t* row = image.lockRow(r, false, 0);
        for (size_t i = 0; i < size_t(kSide) * 4; ++i)
            row[i] = korvane::test::patternByte(r, i, 5);
        image.unlockRow(r);
    }
    korvane::test::evictEverything();
    korvane::test::reportToParent(vdr::platform::toNativePath(vdr::coreWorkFolder()));
    korvane::test::waitForParent();
    bool same = !image.hasIoError();
    for (int32_t r = 0; r < kSide && same; ++r) {
        const uint8_t* row = image.lockRow(r, true, 0);
        for (size_t i = 0; i < size_t(kSide) * 4 && same; ++i)
            same = row[i] == korvane::test::patternByte(r, i, 5);
        image.unlockRow(r);
    }
    korvane::test::reportToParent(same ? "same" : "changed");
}

// The child that only starts and ends.
TEST(WorkFolderChild, DISABLED_StartsAndEnds) {}

TEST(WorkFolders, AStartRemovesAKilledProcesssFolderAndLeavesALiveOnesWorkToFinish)
{
    ChildProcess killed("WorkFolderChild.DISABLED_SwapsUntilResumed", {});
    ChildProcess live("WorkFolderChild.DISABLED_SwapsUntilResumed", {});
    ASSERT_TRUE(killed.started() && live.started());
    const std::string killedFolder = killed.readLine();
    const std::string liveFolder = live.readLine();
    ASSERT_FALSE(killedFolder.empty());
    ASSERT_FALSE(liveFolder.empty());
    EXPECT_NE(killedFolder, liveFolder);
    // The lock file and the swap file.
    EXPECT_EQ(entriesIn(killedFolder), 2u);
    EXPECT_EQ(entriesIn(liveFolder), 2u);

    killed.kill();
    EXPECT_EQ(killed.wait(), 128 + SIGKILL);
    EXPECT_TRUE(fs::exists(killedFolder));

    ChildProcess third("WorkFolderChild.DISABLED_StartsAndEnds", {});
    EXPECT_EQ(third.wait(), 0);
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_EQ(entriesIn(liveFolder), 2u);

    live.resume();
    EXPECT_EQ(live.readLine(), "same");
    EXPECT_EQ(live.wait(), 0);
    EXPECT_FALSE(fs::exists(liveFolder));
}

} // namespace
