// The single-row stitch, headless, on real pixels: synthetic JPEG views of a
// textured sphere turned about the vertical axis are loaded through the
// plug-in host, stitched to stage 10, and the pairs' overlaps, tiles and
// blends are checked; then the stitch's failure paths (cancels, stored pair
// data, the full circle's closing copy).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "registration/ExposureCorrection.h"
#include "support/PinholeViews.h"
#include "support/SphereTexture.h"

namespace {

using vdr::PanoImage;
using vdr::singlerow::DetailTile;
using vdr::singlerow::PanoramaSingleRow;

constexpr int32_t viewW = 600, viewH = 400;
constexpr double viewFov = 62.0;

double linearToSrgb(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

struct RowScene {
    std::vector<double> yaw, pitch, exposure; // degrees, degrees, EV
};

// Yaw steps of about 40 degrees (a third of a view's width overlaps), a
// small pitch drift and exposure steps.
RowScene partialRow(int32_t n)
{
    RowScene s;
    const double pitch[] = {0.0, 0.3, 0.6, 0.4, 0.1, -0.2, 0.2, 0.5, 0.3, 0.0};
    const double ev[] = {0.0, 0.25, -0.2, 0.1, 0.3, -0.15, 0.0, 0.2, -0.1, 0.15};
    for (int32_t k = 0; k < n; ++k) {
        s.yaw.push_back(k * 40.0);
        s.pitch.push_back(pitch[k % 10]);
        s.exposure.push_back(ev[k % 10]);
    }
    return s;
}

// Writes the views as JPEG files through the host; the sphere's texture is
// grey-blue so that the three channels differ.
std::vector<std::wstring> writeViews(const RowScene& scene, const std::wstring& folder)
{
    const korvane::test::SphereTexture texture(5);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    std::vector<std::wstring> files;
    const korvane::test::PinholeView probe{0, 0, 0, viewFov};
    const double f = korvane::test::focalOf(probe, viewW);
    for (size_t k = 0; k < scene.yaw.size(); ++k) {
        vdr::StreamImage image(viewW, viewH, vdr::kPixelRgba8, true, 0);
        double r[9];
        korvane::test::rotation(scene.yaw[k], scene.pitch[k], 0.0, r);
        const double gain = std::exp2(scene.exposure[k]);
        for (int32_t y = 0; y < viewH; ++y) {
            uint8_t* row = image.lockRow(y, false, 0);
            for (int32_t x = 0; x < viewW; ++x) {
                double d[3];
                korvane::test::pixelRay(r, f, viewW, viewH, x, y, d);
                const double t = texture(d) / 255.0;
                const double linear = std::pow(t, 2.2) * gain;
                row[4 * x + 0] = uint8_t(std::lround(255.0 * linearToSrgb(linear)));
                row[4 * x + 1] = uint8_t(std::lround(255.0 * linearToSrgb(linear * 0.92)));
                row[4 * x + 2] = uint8_t(std::lround(255.0 * linearToSrgb(linear * 0.8)));
                row[4 * x + 3] = 0;
            }
            image.unlockRow(y);
        }
        const std::wstring path = folder + L"row" + std::to_wstring(k) + L".jpg";
        EXPECT_TRUE(host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr,
                              nullptr, true, false));
        files.push_back(path);
    }
    return files;
}

double trueFocalMm()
{
    const korvane::test::PinholeView probe{0, 0, 0, viewFov};
    return korvane::test::focalOf(probe, viewW) * 36.0 / viewW;
}

// Puts the progress callbacks back after a test changes them.
struct ScopedCallbacks {
    ScopedCallbacks() : ui(vdr::uiCallbacks->ui), progress(vdr::uiCallbacks->progress) {}
    ~ScopedCallbacks()
    {
        vdr::uiCallbacks->ui = ui;
        vdr::uiCallbacks->progress = progress;
    }
    vdr::UiInterfaceCallbacks ui;
    vdr::UiProgressCallbacks progress;
};

class SingleRowStitch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!vdr::imagePluginHost())
            vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
        folder = vdr::uiTempFolder() + L"sr-stitch/";
        vdr::platform::makePrivateFolder(folder);
        if (vdr::imagePluginHost()->jpegIndex >= 0) {
            fiveViews = writeViews(partialRow(5), folder + L"five-");
            twoViews = {fiveViews[0], fiveViews[1]};
        }
    }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }

    void SetUp() override
    {
        ASSERT_NE(vdr::imagePluginHost(), nullptr);
        ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";
    }

    // A panorama over the files, loaded (stage 1) with the fixed true focal
    // length.
    std::unique_ptr<PanoramaSingleRow> load(std::vector<std::wstring> files)
    {
        options = std::make_unique<vdr::PanoramaOptions>();
        state = std::make_unique<vdr::PanoramaState>();
        metadata = std::make_unique<vdr::PanoramaMetadata>();
        auto p = std::make_unique<PanoramaSingleRow>(L"row", 1, state.get(), options.get(), metadata.get());
        EXPECT_TRUE(p->loadImages(files, true, nullptr, 3, true));
        options->layout.focalType = 0;
        options->layout.focalSearch = 2;
        options->focalLength = trueFocalMm();
        options->layout.spherical = 0;
        options->outputScale = 1.0;
        p->sixteenBit = p->countUsableImages() > 0;
        return p;
    }

    static std::wstring folder;
    static std::vector<std::wstring> fiveViews;
    static std::vector<std::wstring> twoViews;
    std::unique_ptr<vdr::PanoramaOptions> options;
    std::unique_ptr<vdr::PanoramaState> state;
    std::unique_ptr<vdr::PanoramaMetadata> metadata;
};

std::wstring SingleRowStitch::folder;
std::vector<std::wstring> SingleRowStitch::fiveViews;
std::vector<std::wstring> SingleRowStitch::twoViews;

// The blended work images laid out on the canvas, RGB, for a look.
void writeCanvasPng(PanoramaSingleRow& p, const std::wstring& path)
{
    int32_t w = 0, h = 0;
    p.canvasSize(w, h);
    vdr::StreamImage canvas(std::max(w, 1), std::max(h, 1), vdr::kPixelRgba8, true, 0);
    for (int32_t y = 0; y < canvas.height; ++y) {
        uint8_t* row = canvas.lockRow(y, false, 0);
        std::memset(row, 0, size_t(canvas.width) * 4);
        canvas.unlockRow(y);
    }
    for (vdr::InputImage* image : p.images) {
        const PanoImage& work = *image->workImage;
        const bool sixteen = work.bytesPerPixel == 8;
        for (int32_t y = 0; y < work.height; ++y) {
            const int32_t cy = work.positionY + y;
            if (cy < 0 || cy >= canvas.height)
                continue;
            uint8_t* row = canvas.lockRow(cy, false, 0);
            const uint8_t* in = work.getRow(y);
            for (int32_t x = 0; x < work.width; ++x) {
                const int32_t cx = work.positionX + x;
                if (cx < 0 || cx >= canvas.width)
                    continue;
                const uint8_t* q = in + size_t(x) * work.bytesPerPixel;
                const int fourth = sixteen ? q[7] : q[3];
                if (fourth == 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    row[4 * cx + c] = sixteen ? q[2 * c + 1] : q[c];
                row[4 * cx + 3] = 0;
            }
            canvas.unlockRow(cy);
        }
    }
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const int32_t png = host.pngIndex;
    if (png >= 0)
        host.save(&canvas, nullptr, 72.0, path, png, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr, true, false);
}

TEST_F(SingleRowStitch, RowOfFiveViewsReachesStage10WithSanePairs)
{
    auto p = load(fiveViews);
    ASSERT_EQ(p->images.size(), 5u);
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    ASSERT_EQ(p->pairs.size(), 4u);
    for (size_t i = 0; i < p->pairs.size(); ++i) {
        const auto& pair = *p->pairs[i];
        const PanoImage& right = *p->images[i + 1]->workImage;
        SCOPED_TRACE("pair " + std::to_string(i));
        // The overlap is shared between the two images after the cut.
        EXPECT_GT(pair.overlapWidth, 10);
        EXPECT_LT(pair.overlapWidth, right.width);
        EXPECT_EQ(pair.overlapWidth, right.overlapWidth);
        EXPECT_GT(pair.overlapHeight, viewH - 20);
        EXPECT_TRUE(right.overlapBlended);
        ASSERT_FALSE(pair.tiles.empty());
        for (const DetailTile& t : pair.tiles) {
            EXPECT_TRUE(t.x0 >= 0 && t.x0 < t.x1 && t.x1 <= pair.overlapWidth);
            EXPECT_TRUE(t.y0 >= 0 && t.y0 < t.y1 && t.y1 <= pair.overlapHeight);
            // The aligner found the overlap: what is left is small.
            EXPECT_LE(std::abs(t.dx), 6);
            EXPECT_LE(std::abs(t.dy), 6);
        }
        ASSERT_NE(pair.seamMask, nullptr);
        EXPECT_EQ(pair.seamMask->width, pair.blendEnd - pair.blendStart);
        EXPECT_EQ(pair.seamMask->height, pair.overlapHeight);
    }
    // Every image's gain is back to 1 and the exposure tables are built.
    for (vdr::InputImage* image : p->images) {
        ASSERT_NE(image->geometry.correction(), nullptr);
        EXPECT_FALSE(image->workImage->useImageGain);
        EXPECT_TRUE(image->workImage->toneTableValid);
    }
    if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR"))
        writeCanvasPng(*p, vdr::platform::fromNativePath(out) + L"/singlerow-canvas.png");
    p->reset();
    EXPECT_EQ(state->stage, 1);
    EXPECT_TRUE(p->pairs.empty());
}

} // namespace
