// The small picture of a whole panorama: the rendered result by nearest
// neighbour and opaque, the work images each with their own exposure
// correction, the spherical preview of a multi-row panorama with its shared
// buffers, and the destinations and states that draw nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectThumbnail.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "render/PanoramaPreview.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/ImageFileSource.h"
#include "SphericalPreviewScene.h"
#include "support/DocumentFixtures.h"
#include "support/SphereJpegViews.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestPanorama.h"

namespace {

using vdr::StreamImage;

constexpr uint32_t kSentinel = 0x5A123456u;

// An RGBA 8-bit destination over a buffer filled with the sentinel.
struct Destination {
    Destination(int32_t w, int32_t h) : pixels(size_t(w) * h, kSentinel), target(bytes(), w, h), width(w) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    bool untouched() const
    {
        for (uint32_t p : pixels)
            if (p != kSentinel)
                return false;
        return true;
    }
    std::vector<uint32_t> pixels;
    vdr::RenderInByteArray target;
    int32_t width;
};

// The source pixel's word (B, G, R, transparency in memory): blue the low
// byte of x, green that of y, red their high bits; columns below 100 are
// fully transparent.
uint32_t sourceWord(int32_t x, int32_t y)
{
    const uint32_t a = x < 100 ? 255u : 0u;
    return uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t((x >> 8) | ((y >> 8) << 4)) << 16 | a << 24;
}

class PanoramaPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() { korvane::test::ensureImageSystem(); }
};

TEST_F(PanoramaPreview, AResultIsSampledEveryTenthPixelAndDrawnOpaque)
{
    korvane::test::TestPanorama panorama;
    panorama.result = std::make_unique<StreamImage>(2800, 560, vdr::kPixelRgba8, true, 0);
    for (int32_t y = 0; y < 560; ++y) {
        uint8_t* row = StreamImage::lockRowForCurrentWorker(panorama.result.get(), y, false);
        ASSERT_NE(row, nullptr);
        for (int32_t x = 0; x < 2800; ++x) {
            const uint32_t word = sourceWord(x, y);
            std::memcpy(row + 4 * x, &word, 4);
        }
        panorama.result->unlockRow(y);
    }
    panorama.lastCanvasSize[0] = 2800;
    panorama.lastCanvasSize[1] = 560;
    struct Case {
        int32_t destinationWidth, destinationHeight;
        vdr::trect area;
    };
    // The project writer's whole destination, and a picture placed inside a
    // larger one (the thumbnail widget's).
    const Case cases[] = {{280, 56, {0, 0, 280, 56}}, {300, 70, {11, 7, 291, 63}}};
    for (const Case& c : cases) {
        Destination d(c.destinationWidth, c.destinationHeight);
        vdr::renderPanoramaPreview(panorama, d.target, c.area, vdr::kPreviewModeThumbnail);
        for (int32_t y = 0; y < c.destinationHeight; ++y)
            for (int32_t x = 0; x < c.destinationWidth; ++x) {
                const bool inside = x >= c.area.left && x < c.area.right && y >= c.area.top && y < c.area.bottom;
                const uint32_t expected =
                    inside ? sourceWord(10 * (x - c.area.left), 10 * (y - c.area.top)) & 0xFFFFFFu : kSentinel;
                ASSERT_EQ(d.at(x, y), expected) << x << ", " << y << " of " << c.destinationWidth;
            }
    }
}

TEST_F(PanoramaPreview, WorkImagesEachTakeTheirOwnExposureCorrection)
{
    // Two half images side by side with the same pixels: the first without
    // a correction, the second with an exposure factor of 2.
    korvane::test::TestPanorama panorama;
    korvane::test::addHalfImagePair(panorama, 2.0f);
    panorama.lastCanvasSize[0] = 40;
    panorama.lastCanvasSize[1] = 10;
    Destination d(40, 10);
    vdr::renderPanoramaPreview(panorama, d.target, {0, 0, 40, 10}, vdr::kPreviewModeThumbnail);
    const uint32_t first = d.at(5, 5), second = d.at(25, 5);
    EXPECT_EQ(first >> 24, 0u) << "the image without a correction draws";
    EXPECT_EQ(second >> 24, 0u);
    EXPECT_GT(first & 0xFF, 20u);
    EXPECT_GT(second & 0xFF, first & 0xFF) << "the second image's own factor brightens it";
    // The first image's pixels do not change with the second's correction.
    panorama.images[1]->geometry.exposure->inverseExposureGain = 1.0f;
    Destination plain(40, 10);
    vdr::renderPanoramaPreview(panorama, plain.target, {0, 0, 40, 10}, vdr::kPreviewModeThumbnail);
    EXPECT_EQ(plain.at(5, 5), first);
    EXPECT_EQ(plain.at(25, 5), first);
    // Nothing but the background where no image lies.
    panorama.lastCanvasSize[0] = 80;
    Destination wide(80, 10);
    vdr::renderPanoramaPreview(panorama, wide.target, {0, 0, 80, 10}, vdr::kPreviewModeThumbnail);
    EXPECT_EQ(wide.at(60, 5), (vdr::workAreaColour() & 0xFFFFFFu) | 0xFF000000u);
    // An image whose pixel type no longer fits its storage is not drawn
    // (its rows are shorter than the type says).
    panorama.images[0]->workImage->pixelType = vdr::kPixelRgbaFloat;
    Destination mismatched(80, 10);
    vdr::renderPanoramaPreview(panorama, mismatched.target, {0, 0, 80, 10}, vdr::kPreviewModeThumbnail);
    EXPECT_EQ(mismatched.at(5, 5), (vdr::workAreaColour() & 0xFFFFFFu) | 0xFF000000u);
    EXPECT_EQ(mismatched.at(25, 5), first);
}

// One grey view looking at yaw 180 over the whole sphere.
class SphericalPanoramaPreview : public rendertest::SphericalPreviewScene {
protected:
    void SetUp() override
    {
        SphericalPreviewScene::SetUp();
        addImage();
    }
};

TEST_F(SphericalPanoramaPreview, TheSelectedImagesShowOverTheWholeSphereInBuffersOfTheDestinationsSize)
{
    struct Case {
        int32_t width, height;
    };
    const Case cases[] = {{64, 32}, {90, 40}, {64, 32}};
    for (const Case& c : cases) {
        Destination d(c.width, c.height);
        vdr::renderPanoramaPreview(*panorama, d.target, {0, 0, c.width, c.height}, vdr::kPreviewModeThumbnail);
        int32_t w = 0, h = 0;
        vdr::testing::previewBufferSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Yaw 180 is the middle column: the image's grey there, the work
        // area at the left edge.
        EXPECT_EQ(d.at(c.width / 2, c.height / 2) & 0xFFFFFFu, 0x5A5A5Au) << c.width;
        EXPECT_EQ(d.at(0, c.height / 2) & 0xFFFFFFu, vdr::workAreaColour() & 0xFFFFFFu) << c.width;
    }
}

TEST_F(SphericalPanoramaPreview, ABusyPanoramaOrAnotherDestinationTypeDrawsNothing)
{
    panorama->busy = true;
    Destination busy(64, 32);
    vdr::renderPanoramaPreview(*panorama, busy.target, {0, 0, 64, 32}, vdr::kPreviewModeThumbnail);
    EXPECT_TRUE(busy.untouched());
    panorama->busy = false;

    // 8 bytes per pixel: untouched, in both branches.
    vdr::tbaseImageData wide(64, 32, vdr::kPixelRgba16);
    for (int32_t y = 0; y < 32; ++y)
        std::memset(wide.getRow(y), 0x77, 64 * 8);
    vdr::RenderInImgData target(&wide);
    for (int32_t stage : {5, 12}) {
        state.stage = stage;
        panorama->lastCanvasSize[0] = 64;
        panorama->lastCanvasSize[1] = 32;
        vdr::renderPanoramaPreview(*panorama, target, {0, 0, 64, 32}, vdr::kPreviewModeThumbnail);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 64 * 8; ++x)
                ASSERT_EQ(wide.getRow(y)[x], 0x77) << stage;
    }
    // No canvas size yet: nothing.
    state.stage = 12;
    panorama->lastCanvasSize[0] = panorama->lastCanvasSize[1] = 0;
    Destination none(64, 32);
    vdr::renderPanoramaPreview(*panorama, none.target, {0, 0, 64, 32}, vdr::kPreviewModeThumbnail);
    EXPECT_TRUE(none.untouched());
}

// A sample project saved as the program saves it: its stored thumbnail,
// read back from the file through the JPEG plug-in, is the picture of the
// panorama, not a fill of the completion colour. The decoded picture is
// kept in test-results/screens.
class SavedProjectThumbnail : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        korvane::test::ensureImageSystem();
        if (setUpHost(L"preview-project/", folder))
            views = korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}}, 160, 120,
                                                        5, folder);
    }
    static std::wstring folder;
    static std::vector<std::wstring> views;
};

std::wstring SavedProjectThumbnail::folder;
std::vector<std::wstring> SavedProjectThumbnail::views;

TEST_F(SavedProjectThumbnail, ShowsThePanoramasPixelsAndNotTheCompletionColour)
{
    vdr::ProjectDocument doc(L"Vorschau", 1, 0, nullptr);
    doc.options.completionColor = 0x00FF00;
    std::vector<std::wstring> files = views;
    ASSERT_TRUE(doc.panorama->loadImages(files, false, nullptr, -1, true));
    const std::wstring path = folder + L"vorschau.krv";
    ASSERT_TRUE(vdr::saveProject(path, &doc));

    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = bytes.find("\xFF\xD8\xFF");
    ASSERT_NE(start, std::string::npos) << "the project holds a JPEG thumbnail";
    ASSERT_GE(start, 4u);
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + start - 4, sizeof length);
    ASSERT_GT(length, 0);
    ASSERT_LE(start + size_t(length), bytes.size());
    const std::wstring jpeg = folder + L"thumbnail.jpg";
    {
        std::ofstream out(vdr::platform::toNativePath(jpeg), std::ios::binary);
        out.write(bytes.data() + start, length);
    }
    vdr::ImageFileSource source(jpeg, nullptr, false, false, 0);
    ASSERT_TRUE(source.readHeader());
    vdr::PanoImage decoded(source);
    ASSERT_TRUE(decoded.loadFromFile(nullptr, nullptr, nullptr, nullptr, false));
    ASSERT_EQ(decoded.getPixelType(), uint32_t(vdr::kPixelRgba8));

    // The same picture drawn here directly, at the stored size.
    const int32_t w = decoded.width, h = decoded.height;
    ASSERT_GT(w, 0);
    Destination direct(w, h);
    vdr::renderPanoramaPreview(*doc.panorama, direct.target, {0, 0, w, h}, vdr::kPreviewModeThumbnail);
    double difference = 0.0;
    int32_t green = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = decoded.getRow(y) + 4 * x;
            const uint32_t q = direct.at(x, y);
            for (int c = 0; c < 3; ++c)
                difference += std::abs(int(p[c]) - int((q >> (8 * c)) & 0xFF));
            green += p[1] > 200 && p[0] < 60 && p[2] < 60;
        }
    EXPECT_LT(difference / (3.0 * w * h), 6.0) << "the stored thumbnail is the panorama's picture";
    EXPECT_EQ(green, 0) << "no completion colour";

    // Kept as PNG for a look.
    vdr::StreamImage keep(w, h, vdr::kPixelRgba8, true, 0);
    for (int32_t y = 0; y < h; ++y) {
        std::memcpy(keep.lockRow(y, false, 0), decoded.getRow(y), size_t(w) * 4);
        keep.unlockRow(y);
    }
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    if (host.pngIndex >= 0) {
        std::error_code ignored;
        std::filesystem::create_directories(std::string(KORVANE_TEST_RESULTS) + "/screens", ignored);
        const std::wstring png =
            vdr::platform::fromNativePath(std::string(KORVANE_TEST_RESULTS) + "/screens/project-thumbnail.png");
        EXPECT_TRUE(host.save(&keep, nullptr, 72.0, png, host.pngIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                              true, false));
    }
}

} // namespace
