#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenBytes.h"
#include "support/TestPanorama.h"
#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "io/ProjectThumbnail.h"

namespace {

using korvane::test::hexOf;

TEST(RenderInByteArray, RowsOverTheCallersBuffer)
{
    std::vector<uint8_t> buffer(3 * 2 * 4);
    vdr::RenderInByteArray target(buffer.data(), 3, 2);
    EXPECT_EQ(target.bytesPerPixel(), 4);
    EXPECT_EQ(target.pixelType(), 4);
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 2);
    EXPECT_EQ(target.stride(), 12);
    EXPECT_EQ(target.lockRow(0, false), buffer.data());
    EXPECT_EQ(target.lockRow(1, true), buffer.data() + 12);
    EXPECT_EQ(target.lockMaskRow(0, false), nullptr);
    EXPECT_EQ(target.lockLayerRow(0, 1), nullptr);
    EXPECT_EQ(target.lockLayerMaskRow(0, 2), nullptr);
}

// A panorama whose canvas has the size the test gives, kept as the last
// canvas size as every panorama keeps it.
class CanvasPanorama : public korvane::test::TestPanorama {
public:
    void canvasSize(int32_t& width, int32_t& height) override
    {
        width = lastCanvasSize[0] = canvasWidth;
        height = lastCanvasSize[1] = canvasHeight;
    }
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
};

struct Encoded {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    int frees = 0;
    bool refuse = false;
};
Encoded encoded;

void* fakeEncode(void* pixels, int32_t width, int32_t height, int32_t* size)
{
    encoded.width = width;
    encoded.height = height;
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    encoded.pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * 4);
    if (encoded.refuse)
        return nullptr;
    *size = 5;
    void* out = std::malloc(5);
    std::memcpy(out, "JPEG!", 5);
    return out;
}

int64_t fakeFree(void* bytes)
{
    ++encoded.frees;
    std::free(bytes);
    return 0;
}

class ProjectThumbnail : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPointer = vdr::uiCallbacks;
        vdr::uiCallbacks = &vdr::coreUiCallbacks;
        savedEncode = vdr::coreUiCallbacks.ui.encodeJpeg;
        savedFree = vdr::coreUiCallbacks.ui.freeJpeg;
        vdr::coreUiCallbacks.ui.encodeJpeg = &fakeEncode;
        vdr::coreUiCallbacks.ui.freeJpeg = &fakeFree;
        encoded = {};
    }
    void TearDown() override
    {
        vdr::coreUiCallbacks.ui.encodeJpeg = savedEncode;
        vdr::coreUiCallbacks.ui.freeJpeg = savedFree;
        vdr::uiCallbacks = savedPointer;
    }
    vdr::CoreUiCallbacks* savedPointer = nullptr;
    vdr::EncodeJpegFn savedEncode = nullptr;
    vdr::FreeJpegFn savedFree = nullptr;
};

TEST_F(ProjectThumbnail, RendersAtTheThumbnailSizeAndStoresTheEncodedBytes)
{
    CanvasPanorama panorama;
    panorama.canvasWidth = 1000;
    panorama.canvasHeight = 100;
    panorama.options->completionColor = 0x102030;
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeProjectThumbnail(out, panorama));
    EXPECT_EQ(hexOf(out.str()), "05 00 00 00 4A 50 45 47 21");
    EXPECT_EQ(encoded.width, 280);
    EXPECT_EQ(encoded.height, 28);
    EXPECT_EQ(encoded.frees, 1);
    ASSERT_EQ(encoded.pixels.size(), 280u * 28 * 4);
    // A panorama without images shows the work area's background (blue,
    // green, red, transparency 255), not the completion colour.
    const uint32_t background = (vdr::workAreaColour() & 0xFFFFFFu) | 0xFF000000u;
    for (size_t i = 0; i < encoded.pixels.size(); i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, encoded.pixels.data() + i, 4);
        ASSERT_EQ(pixel, background) << i / 4;
    }
}

TEST_F(ProjectThumbnail, EmptyCanvasOrRefusedEncodingStoresNoPicture)
{
    CanvasPanorama panorama;
    std::ostringstream empty;
    ASSERT_TRUE(vdr::writeProjectThumbnail(empty, panorama));
    EXPECT_EQ(hexOf(empty.str()), "00 00 00 00");
    EXPECT_EQ(encoded.width, 0) << "nothing is encoded";

    panorama.canvasWidth = 200;
    panorama.canvasHeight = 50;
    encoded.refuse = true;
    std::ostringstream refused;
    ASSERT_TRUE(vdr::writeProjectThumbnail(refused, panorama));
    EXPECT_EQ(hexOf(refused.str()), "00 00 00 00");
    EXPECT_EQ(encoded.width, 200);
    EXPECT_EQ(encoded.height, 50);

    vdr::coreUiCallbacks.ui.encodeJpeg = nullptr;
    std::ostringstream none;
    ASSERT_TRUE(vdr::writeProjectThumbnail(none, panorama));
    EXPECT_EQ(hexOf(none.str()), "00 00 00 00");
}

} // namespace
