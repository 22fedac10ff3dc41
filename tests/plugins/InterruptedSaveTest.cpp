// A save killed midway through the real JPEG writer: the file of the same
// name keeps its earlier bytes, and the next save to that name replaces it
// and removes what the killed one left.

#include "PluginDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "support/ChildProcess.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using KvRenderer::StreamImage;
using korvane::test::ChildProcess;

constexpr int32_t kSide = 256;

// A file layer that stops the process at the n-th read, after telling the
// parent: the pause point of the save, which reads its rows back from swap.
class PausingFileSystem : public vdr::platform::FileSystem {
public:
    explicit PausingFileSystem(int pauseAt) : pauseAt_(pauseAt) {}
    int64_t read(int fd, void* buffer, size_t size) override
    {
        if (++reads_ == pauseAt_) {
            korvane::test::reportToParent("writing");
            korvane::test::waitForParent();
        }
        return FileSystem::read(fd, buffer, size);
    }

private:
    int pauseAt_;
    int reads_ = 0;
};

class InterruptedSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pluginstest::installPluginHost(); }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }

    // A noisy image in small blocks, all of them written out to swap, so
    // that the save reads every block back while it writes.
    static std::unique_ptr<StreamImage> swappedImage(uint32_t seed)
    {
        auto image = std::make_unique<StreamImage>(kSide, kSide, vdr::kPixelRgba8, false, 0);
        for (int32_t r = 0; r < kSide; ++r) {
            uint8_t* row = image->lockRow(r, false, 0);
            for (size_t i = 0; i < size_t(kSide) * 4; ++i)
                row[i] = korvane::test::patternByte(r, i, seed);
            image->unlockRow(r);
        }
        korvane::test::evictEverything();
        return image;
    }

    static bool save(StreamImage& image, const std::wstring& path)
    {
        vdr::ImagePluginHost& host = *vdr::imagePluginHost();
        return host.save(&image, nullptr, -1, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                         true, false);
    }
};

// The child: saves to KORVANE_SAVE_PATH and stops halfway, until killed.
TEST_F(InterruptedSave, DISABLED_SavesUntilKilled)
{
    korvane::test::ScopedBlockLimit blocks(16 * kSide * 4);
    auto image = swappedImage(7);
    // Two reads per block: halfway down the image.
    PausingFileSystem layer(kSide / 16);
    korvane::test::ScopedFileSystem files(&layer);
    const bool saved = save(*image, vdr::platform::fromNativePath(korvane::test::childValue("KORVANE_SAVE_PATH")));
    korvane::test::reportToParent(saved ? "saved" : "failed");
}

TEST_F(InterruptedSave, AKilledSaveKeepsTheEarlierFileAndTheNextSaveRemovesItsTemporary)
{
    const fs::path folder = vdr::platform::toNativePath(korvane::test::testTempFolder()) + "interrupted";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::wstring path = (folder / "pano.jpg").wstring();
    korvane::test::ScopedBlockLimit blocks(16 * kSide * 4);
    {
        auto earlier = swappedImage(1);
        ASSERT_TRUE(save(*earlier, path));
    }
    const std::string earlierBytes = korvane::test::fileBytes(path);
    ASSERT_GT(earlierBytes.size(), 1000u);

    ChildProcess child("InterruptedSave.DISABLED_SavesUntilKilled", {{"KORVANE_SAVE_PATH", folder / "pano.jpg"}});
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.readLine(), "writing");
    // Killed with part of the new file written under its temporary name.
    std::vector<fs::path> temporaries;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "pano.jpg")
            temporaries.push_back(entry.path());
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_EQ(temporaries[0].filename().string().rfind(".pano.jpg.tmp-" + std::to_string(child.pid()) + "-", 0), 0u);
    EXPECT_GT(fs::file_size(temporaries[0]), 0u);
    child.kill();
    EXPECT_EQ(child.wait(), 128 + SIGKILL);
    EXPECT_EQ(korvane::test::fileBytes(path), earlierBytes);

    auto next = swappedImage(2);
    ASSERT_TRUE(save(*next, path));
    const std::string nextBytes = korvane::test::fileBytes(path);
    ASSERT_GT(nextBytes.size(), 4u);
    EXPECT_NE(nextBytes, earlierBytes);
    EXPECT_EQ(nextBytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(nextBytes.substr(nextBytes.size() - 2), "\xFF\xD9");
    EXPECT_FALSE(fs::exists(temporaries[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

} // namespace
