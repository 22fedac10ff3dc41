// Files of a few kilobytes, or honest files of billions of pixels, that
// claim more than any source of a panorama holds: every reader refuses them
// at the header, within a second and without allocating their pixels, and
// says why (the size and the limit, or the claim its bytes do not back).
// Each read runs in a child process whose address space may grow by no more
// than 200 MB, as a machine that had to hold the image would not let it.

#include "PluginDriver.h"

#include "io/ImagePixelLimit.h"
#include "support/ReaderBombFiles.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace readerbombstest {

using namespace pluginstest;
using namespace korvane::test;

namespace {

// ---- The table ------------------------------------------------------------------

struct Bomb {
    const char* name;
    const char* extension;
    int entry;
    Bytes (*make)();
    uint64_t tail; // zero bytes after the file's end, as a sparse extension
    const char* reason; // part of the reader's failure text
};

void PrintTo(const Bomb& bomb, std::ostream* out) { *out << bomb.name; }

const char kLimit[] = "more than the 1073741824 pixels";

const Bomb kBombs[] = {
    {"RunLengthBitmap60000", "bmp", Bmp, [] { return runLengthBitmap(60000, 60000); }, 0, kLimit},
    {"OneBitPng60000", "png", Png, [] { return blankPng(60000, 60000, false); }, 0, kLimit},
    {"OneBitAdam7Png60000", "png", Png, [] { return blankPng(60000, 60000, true); }, 0, kLimit},
    {"SharedTileTiff60000", "tif", Tiff, [] { return sharedTileTiff(60000, 60000); }, 0, kLimit},
    {"BaselineJpeg65500", "jpg", Jpeg, [] { return flatJpeg(65500, 65500, false); }, 0, kLimit},
    {"ProgressiveJpeg60000", "jpg", Jpeg, [] { return flatJpeg(60000, 60000, true); }, 0, kLimit},
    {"TailedJpeg60000", "jpg", Jpeg, [] { return claimingJpeg(false, 60000, 60000); }, 500u << 20, kLimit},
    {"ArithmeticJpeg60000", "jpg", Jpeg, [] { return claimingJpeg(true, 60000, 60000); }, 0, kLimit},
    // Below the limit, the claims rules: bytes must back what they claim.
    {"RunLengthBitmap20000", "bmp", Bmp, [] { return runLengthBitmap(20000, 20000); }, 0,
     "bytes of run-length data code"},
    {"SharedTileTiff20000", "tif", Tiff, [] { return sharedTileTiff(20000, 20000); }, 0,
     "point at the data of another"},
    {"TailedJpeg20000", "jpg", Jpeg, [] { return claimingJpeg(false, 20000, 20000); }, 500u << 20,
     "more than the file's scan data can hold"},
    {"ShortPng20000", "png", Png,
     [] {
         Bytes png = blankPng(20000, 20000, false, 8); // the data of 1 bit claimed at 8
         return png;
     },
     0, "bytes of image data can hold"},
};

constexpr int64_t kMostGrowthKilobytes = 200 * 1024;

// In the child: the read, bounded; exit code 0 for a refusal with the
// reason within a second and 200 MB.
[[noreturn]] void readBounded(const Bomb& bomb, const std::u16string& path)
{
    alarm(30); // a decode that runs on ends the child
    // The sanitizers reserve terabytes of address space up front: there the
    // resident peak is the measure.
    if (!korvane::test::kSanitized) {
        const rlim_t now = rlim_t(statusKilobytes("VmSize")) * 1024;
        const rlimit limit{now + rlim_t(kMostGrowthKilobytes) * 1024, now + rlim_t(kMostGrowthKilobytes) * 1024};
        setrlimit(RLIMIT_AS, &limit);
    }
    const int64_t residentBefore = statusKilobytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    bool read = false;
    try {
        read = readFile(Plugins::instance().common(bomb.entry), path, 4).ok;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "the test's target of the claimed size could not be allocated\n");
        std::_Exit(2);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64_t growth = statusKilobytes("VmHWM") - residentBefore;
    const std::string why = Plugins::instance().commonReadFailure();
    std::fprintf(stderr, "read %d after %.3f s, %lld kB more, reason: %s\n", int(read), seconds,
                 static_cast<long long>(growth), why.c_str());
    const bool refused = !read && why.find(bomb.reason) != std::string::npos;
    std::_Exit(refused && seconds < 1.0 && growth < kMostGrowthKilobytes ? 0 : 1);
}

class ReaderBombs : public testing::TestWithParam<Bomb> {};

TEST_P(ReaderBombs, RefusedAtTheHeaderWithTheReason)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    const Bomb& bomb = GetParam();
    const std::u16string path = tempPath(std::string(bomb.name) + "." + bomb.extension);
    {
        const Bytes bytes = bomb.make();
        std::ofstream out(narrow(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out);
    }
    if (bomb.tail > 0)
        std::filesystem::resize_file(narrow(path), std::filesystem::file_size(narrow(path)) + bomb.tail);
    // The child runs this test again up to here, in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readBounded(bomb, path), testing::ExitedWithCode(0), "");
    if (!std::getenv("KORVANE_KEEP_BOMBS"))
        std::filesystem::remove(narrow(path));
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderBombs, testing::ValuesIn(kBombs),
                         [](const testing::TestParamInfo<Bomb>& info) { return info.param.name; });

// Size claims of bitmaps and OpenEXR files that their bytes cannot hold are
// refused with their reason (a plain read, no child needed: these cost no
// memory even unbounded).
TEST(ReaderBombs, SizeClaimsNameTheirReason)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const struct {
        const char* name;
        int entry;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"short.bmp", Bmp, shortBitmap(1000, 1000), "claims 1000 x 1000 pixels of 24 bits, more than the file's 154 bytes hold"},
        {"claims.exr", Exr, claimingExr(20000, 20000), "claims 20000 x 20000 pixels, more than the file's"},
        {"limit.exr", Exr, claimingExr(60000, 60000), kLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = tempPath(c.name);
        std::ofstream(narrow(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        EXPECT_FALSE(readFile(plugins.common(c.entry), path, 4).ok);
        const std::string why = plugins.commonReadFailure();
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Honest files near the claims rules still read: the blank 1-bit PNG at
// deflate's highest ratio and a JPEG with a tail after its end marker.
TEST(ReaderBombs, HonestFilesAtTheRulesStillRead)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    Plugins& plugins = Plugins::instance();
    const std::u16string png = tempPath("blank.png");
    {
        const Bytes bytes = blankPng(3000, 2000, false);
        std::ofstream(narrow(png), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           std::streamsize(bytes.size()));
    }
    const ReadResult readPng = readFile(plugins.common(Png), png, 4);
    EXPECT_TRUE(readPng.ok) << plugins.commonReadFailure();
    EXPECT_EQ(readPng.image.width, 3000);
    const std::u16string jpeg = tempPath("tailed.jpg");
    {
        Bytes bytes = photoJpeg(false);
        bytes.resize(bytes.size() + 4096, 0);
        std::ofstream(narrow(jpeg), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
    }
    const ReadResult readJpeg = readFile(plugins.common(Jpeg), jpeg, 4);
    EXPECT_TRUE(readJpeg.ok) << plugins.commonReadFailure();
    const std::u16string arithmetic = tempPath("arithmetic.jpg");
    {
        const Bytes bytes = photoJpeg(true);
        std::ofstream(narrow(arithmetic), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    EXPECT_TRUE(readFile(plugins.common(Jpeg), arithmetic, 4).ok) << plugins.commonReadFailure();
    const std::u16string tiles = tempPath("sharedSmall.tif");
    {
        // Sharing within 16 megapixels: a small file of repeated tiles reads.
        const Bytes bytes = sharedTileTiff(1024, 1024);
        std::ofstream(narrow(tiles), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    }
    EXPECT_TRUE(readFile(plugins.common(Tiff), tiles, 4).ok) << plugins.commonReadFailure();
}

} // namespace

} // namespace readerbombstest
