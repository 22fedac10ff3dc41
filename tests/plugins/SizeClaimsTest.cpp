// Files whose header claims more than their data holds, or whose scan data
// are damaged: the readers refuse them, before any pixel is allocated and
// with the reason, instead of decoding grey rows or filling memory.

#include "PluginDriver.h"

#include "io/ImagePluginHost.h"
#include "io/PluginProtocol.h"
#include "support/CpuTime.h"
#include "support/JpegTestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace sizeclaimstest {

using namespace pluginstest;

namespace {

// A 400 x 300 photograph-like JPEG: gradients with texture, so that its
// scan is long enough to damage in the middle.
std::vector<uint8_t> smallJpeg()
{
    korvane::test::JpegContent content;
    content.width = 400;
    content.height = 300;
    content.pixels.resize(size_t(content.width) * size_t(content.height) * 3);
    for (int y = 0; y < content.height; ++y)
        for (int x = 0; x < content.width; ++x)
            for (int c = 0; c < 3; ++c)
                content.pixels[(size_t(y) * size_t(content.width) + size_t(x)) * 3 + size_t(c)] =
                    uint8_t((x * 4 + y * 3 * c + (x * y * 7 + c * 31) % 23 * 5) & 0xFF);
    return korvane::test::encodeJpeg(content);
}

// The offset of the frame header's height field (its width follows).
size_t frameSizeAt(const std::vector<uint8_t>& jpeg)
{
    for (size_t i = 2; i + 4 < jpeg.size();) {
        const uint8_t marker = jpeg[i + 1];
        const size_t length = size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
            return i + 5;
        i += 2 + length;
    }
    return 0;
}

void putSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height)
{
    const size_t at = frameSizeAt(jpeg);
    jpeg[at] = uint8_t(height >> 8), jpeg[at + 1] = uint8_t(height);
    jpeg[at + 2] = uint8_t(width >> 8), jpeg[at + 3] = uint8_t(width);
}

// The scan's entropy-coded bytes: after the start-of-scan segment, before
// the end-of-image marker.
size_t scanStart(const std::vector<uint8_t>& jpeg)
{
    for (size_t i = 2; i + 4 < jpeg.size();) {
        const size_t length = size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (jpeg[i + 1] == 0xDA)
            return i + 2 + length;
        i += 2 + length;
    }
    return 0;
}

bool writeAll(const std::u16string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(narrow(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

struct JpegCase {
    const char* name;
    std::vector<uint8_t> (*make)();
    bool reads;
    const char* reason; // part of the reader's failure text
};

const JpegCase kJpegCases[] = {
    {"intact", [] { return smallJpeg(); }, true, ""},
    // 60000 x 60000 pixels: above the pixel limit of every reader.
    {"claimsSixtyThousandSquared",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         putSize(j, 60000, 60000);
         return j;
     },
     false, "more than the 1073741824 pixels"},
    // 20000 x 20000 pixels in a few kilobytes: 6.25 million blocks, each of
    // which needs at least one bit.
    {"claimsTwentyThousandSquared",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         putSize(j, 20000, 20000);
         return j;
     },
     false, "more than the file's scan data can hold"},
    // Twice the rows its scan codes, the end-of-image marker in place.
    {"claimsTwiceItsRows",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         putSize(j, 400, 600);
         return j;
     },
     false, "Corrupt JPEG data"},
    {"zeroedScanBytes",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         // 2,000 bytes lost in the middle of the scan, as a damaged card
         // or transfer leaves them.
         const size_t middle = scanStart(j) + (j.size() - 2 - scanStart(j)) / 2;
         std::fill(j.begin() + std::ptrdiff_t(middle) - 1000, j.begin() + std::ptrdiff_t(middle) + 1000, 0);
         return j;
     },
     false, "Corrupt JPEG data"},
    {"cutInTheScan",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         j.resize(scanStart(j) + (j.size() - scanStart(j)) / 2);
         return j;
     },
     false, "Premature end of JPEG file"},
    // Padding after complete data, as some cameras write it, passes.
    {"paddedBeforeItsEnd",
     [] {
         std::vector<uint8_t> j = smallJpeg();
         j.insert(j.end() - 2, {0x00, 0x00, 0x00});
         return j;
     },
     true, ""},
};

class JpegClaims : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegClaims, ReadOrRefusedWithTheReason)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const JpegCase& c = GetParam();
    const std::u16string path = tempPath(std::string(c.name) + ".jpg");
    ASSERT_TRUE(writeAll(path, c.make()));
    const auto start = korvane::test::processCpuTime();
    const ReadResult read = readFile(plugins.common(Jpeg), path, 4);
    EXPECT_EQ(read.ok, c.reads);
    if (!c.reads) {
        const std::string why = plugins.commonReadFailure();
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // A refused claim costs no decode: well under a second of processor
    // time even under the sanitizers.
    EXPECT_LT(korvane::test::processCpuTime() - start, std::chrono::seconds(5));
}

INSTANTIATE_TEST_SUITE_P(Files, JpegClaims, testing::ValuesIn(kJpegCases),
                         [](const testing::TestParamInfo<JpegCase>& info) { return info.param.name; });

// A run-length bitmap may legally jump over rows in a few bytes, so only the
// host's bound stops one that claims more than the memory budget and the swap
// folder can hold: a header-only load is refused with the sizes.
TEST(ImageSizeBound, AHostProbeRefusesAnImageLargerThanMemoryAndSwap)
{
    installPluginHost();
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    ASSERT_NE(host, nullptr);
    std::vector<uint8_t> b(54 + 64, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    b[0] = 'B', b[1] = 'M';
    put32(10, 54 + 64);
    put32(14, 40);
    put32(18, 2000000000u); // 2e9 x 2e9 pixels
    put32(22, 2000000000u);
    b[26] = 1, b[28] = 8;
    put32(30, 1); // RLE8
    put32(46, 16);
    b.insert(b.end(), {0, 1}); // end of bitmap
    const std::u16string path = tempPath("claims.bmp");
    ASSERT_TRUE(writeAll(path, b));
    const std::wstring wide(path.begin(), path.end());
    vdr::ImageLoadInfo info;
    EXPECT_FALSE(host->load(wide, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr,
                            false));
    const std::wstring why = vdr::ImagePluginHost::lastReadFailure();
    EXPECT_NE(why.find(L"2000000000 x 2000000000 pixels"), std::wstring::npos);
    vdr::setImagePluginHost(nullptr);
}

// Bytes this process has read from files so far.
int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// A photograph-like JPEG of 1600 x 1200 pixels with fine texture: a file of
// megabytes, whose header takes a few kilobytes of it.
std::vector<uint8_t> largeJpeg()
{
    korvane::test::JpegContent content;
    content.width = 1600;
    content.height = 1200;
    content.pixels.resize(size_t(content.width) * size_t(content.height) * 3);
    uint32_t state = 12345;
    for (uint8_t& p : content.pixels) {
        state = state * 1664525u + 1013904223u;
        p = uint8_t(state >> 24);
    }
    return korvane::test::encodeJpeg(content);
}

// The header read (size, working memory, metadata) stops a few kilobytes
// behind the first scan's start, and the pixel read takes the file once:
// the walk that bounds damaged files goes with the decoder's own read.
TEST(JpegReads, HeaderStopsBehindItsFirstScanAndPixelsReadTheFileOnce)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const std::vector<uint8_t> jpeg = largeJpeg();
    ASSERT_GT(jpeg.size(), size_t(1) << 20);
    const std::u16string path = tempPath("large.jpg");
    ASSERT_TRUE(writeAll(path, jpeg));
    ASSERT_GE(bytesRead(), 0);

    vdr::PluginParamBlock header = readBlock(path, nullptr, 1);
    const int64_t beforeHeader = bytesRead();
    ASSERT_TRUE(vdr::pluginStatusSucceeded(call(plugins.common(Jpeg), vdr::plugin_command::kRead, &header)));
    const int64_t headerBytes = bytesRead() - beforeHeader;
    EXPECT_EQ(header.width, 1600);
    EXPECT_EQ(header.height, 1200);
    EXPECT_LT(headerBytes, int64_t(128) << 10) << "of a file of " << jpeg.size() << " bytes";

    Image image(header.width, header.height, 4);
    vdr::PluginParamBlock pixels = readBlock(path, &image, 0);
    const int64_t beforePixels = bytesRead();
    ASSERT_TRUE(vdr::pluginStatusSucceeded(call(plugins.common(Jpeg), vdr::plugin_command::kRead, &pixels)));
    const int64_t pixelBytes = bytesRead() - beforePixels;
    EXPECT_GE(pixelBytes, int64_t(jpeg.size()));
    EXPECT_LT(pixelBytes, int64_t(jpeg.size()) + (int64_t(512) << 10));
}

} // namespace

} // namespace sizeclaimstest
