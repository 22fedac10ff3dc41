// The pool-run parts of the flat renderer's and the overview's paints on
// real pixels: the background fill, the rendered-result and work-image rows
// and the display transform of the flat renderer, the thumbnail drawers
// and the buffer's transfer to the screen of the overview, each a row loop
// that mainPool spreads over its workers. Built on its own under
// ThreadSanitizer as well, where the GUI library does not run; the release
// and AddressSanitizer runs have the same cases in the view tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <lcms2.h>
#include <QImage>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"
#include "view/PreviewRows.h"
#include "view/RenderBuffer.h"
#include "view/ThumbnailDrawing.h"

namespace {

using vdr::trect;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kRowsBackground = 0xFF405060u;

// The source pattern: every pixel differs from its neighbours in both
// directions, so a row or column drawn from the wrong source shows.
uint8_t channel(int32_t x, int32_t y, int32_t c)
{
    return uint8_t(7 * x + 13 * y + 71 * c);
}

// An RGBA 8-bit or half image of the pattern, opaque.
void fillPattern(uint8_t* row, int32_t y, int32_t width, uint32_t type)
{
    for (int32_t x = 0; x < width; ++x) {
        if (type == vdr::kPixelRgbaHalf) {
            auto* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
            for (int32_t c = 0; c < 3; ++c)
                p[c] = vdr::floatToHalfTable(float(channel(x, y, c)) / 255.0f);
            p[3] = vdr::floatToHalfTable(1.0f);
        } else {
            uint8_t* p = row + 4 * x;
            for (int32_t c = 0; c < 3; ++c)
                p[c] = channel(x, y, c);
            p[3] = 0;
        }
    }
}

std::unique_ptr<vdr::PanoImage> patternImage(int32_t width, int32_t height, uint32_t type)
{
    auto image = std::make_unique<vdr::PanoImage>(width, height, type);
    for (int32_t y = 0; y < height; ++y)
        fillPattern(image->getRow(y), y, width, type);
    return image;
}

uint32_t pixel(const QImage& image, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

uint32_t rgb(uint32_t word)
{
    return word & 0xFFFFFFu;
}

uint32_t patternRgb(int32_t x, int32_t y)
{
    return uint32_t(channel(x, y, 0)) | uint32_t(channel(x, y, 1)) << 8 | uint32_t(channel(x, y, 2)) << 16;
}

// A display transform that changes every colour, switched on for the case.
class ScopedDisplayTransform {
public:
    ScopedDisplayTransform() : own_(colours.displayTransform), enabled_(vdr::displayColorManagementEnabled.load())
    {
        if (vdr::builtinProfiles.size() >= 2)
            colours.displayTransform = cmsCreateTransform(vdr::builtinSrgbProfile, TYPE_BGRA_8,
                                                          vdr::builtinProfiles.back(), TYPE_BGRA_8,
                                                          INTENT_PERCEPTUAL, 0);
        else
            colours.displayTransform = nullptr;
        vdr::displayColorManagementEnabled = true;
    }
    ~ScopedDisplayTransform()
    {
        if (colours.displayTransform)
            cmsDeleteTransform(colours.displayTransform);
        colours.displayTransform = own_;
        vdr::displayColorManagementEnabled = enabled_;
    }
    bool usable() const { return colours.displayTransform != nullptr; }

    vdr::ColorManagement colours;

private:
    void* own_;
    bool enabled_;
};

// The same rectangle of the picture once more through the display
// transform on the calling thread alone: what the parallel transform must
// give.
QImage transformedOnOneThread(const QImage& picture, vdr::ColorManagement& colours, const trect& r)
{
    QImage copy = picture.copy();
    colours.applyDisplayTransformLocked(&copy, r.left, r.top, r.right, r.bottom, false);
    return copy;
}

// A panorama's tone mapper with tone mapping on (HDR mode 2), its tables
// built before the rows read them.
struct ToneMapping {
    ToneMapping() : tonemap(&settings, &mode, &vdr::globalCMS()) {}
    vdr::TonemapSettings settings;
    int32_t mode = 2;
    vdr::hdr::PostProcessTonemap tonemap;
};

class PaintRowsThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows below are spread over the pool only when it has workers
        // to spread them over.
        ASSERT_GE(vdr::mainPool.threadCount(), 4);
    }
};

// A rendered result of each type at a unit, an enlarging and a reducing
// step into a dirty rectangle inside the view, then the parallel display
// transform over that rectangle: each pixel shows the source pixel the step
// picks (the background beyond the result), nothing outside the rectangle
// is written, and the transform gives what it gives on one thread.
TEST_F(PaintRowsThreads, RenderedResultRowsAndTheDisplayTransform)
{
    ScopedDisplayTransform display;
    if (!display.usable())
        GTEST_SKIP() << "no second built-in profile";
    ToneMapping mapping;
    struct Case {
        uint32_t type;
        double step;
    };
    const Case cases[] = {{vdr::kPixelRgba8, 1.0},  {vdr::kPixelRgba8, 0.5},  {vdr::kPixelRgba8, 2.0},
                          {vdr::kPixelRgbaHalf, 1.0}, {vdr::kPixelRgbaHalf, 0.5}, {vdr::kPixelRgbaHalf, 2.0}};
    for (const Case& c : cases) {
        const int32_t W = 400, H = 300;
        KvRenderer::StreamImage result(W, H, c.type, false, 0);
        for (int32_t y = 0; y < H; ++y) {
            fillPattern(result.lockRow(y, false, 0), y, W, c.type);
            result.unlockRow(y);
        }
        QImage view(kWidth, kHeight, QImage::Format_RGB32);
        view.fill(0u);
        const trect r{10, 5, 300, 230};
        vdr::PreviewRows::resetBackground(kRowsBackground, view, r);
        vdr::_renderUpdateInfo info;
        info.tonemap = &mapping.tonemap;
        info.background = kRowsBackground;
        info.step = c.step;
        info.top = r.top;
        info.bottom = r.bottom;
        info.left = r.left;
        info.right = r.right;
        info.sourceWidth = W;
        info.sourceHeight = H;
        info.sourceType = c.type;
        info.view = &view;
        info.image = &result;
        vdr::PreviewRows::renderImage(info);

        for (int32_t y = r.top; y < r.bottom; ++y) {
            const int32_t sy = int32_t((y - r.top) * c.step + 0.5);
            for (int32_t x = r.left; x < r.right; x += 17) {
                const int32_t sx = int32_t((x - r.left) * c.step + 0.5);
                const uint32_t shown = rgb(pixel(view, x, y));
                if (sx >= W || sy >= H)
                    ASSERT_EQ(shown, rgb(kRowsBackground)) << c.type << " " << c.step << " at " << x << ", " << y;
                else if (c.type == vdr::kPixelRgba8)
                    ASSERT_EQ(shown, patternRgb(sx, sy)) << c.step << " at " << x << ", " << y;
                else
                    ASSERT_NE(shown, rgb(kRowsBackground)) << c.step << " at " << x << ", " << y;
            }
        }
        EXPECT_EQ(rgb(pixel(view, 5, 100)), 0u) << "outside the dirty rectangle";
        EXPECT_EQ(rgb(pixel(view, 100, 235)), 0u) << "outside the dirty rectangle";

        const QImage before = view.copy();
        const QImage expected = transformedOnOneThread(view, display.colours, r);
        display.colours.applyDisplayTransformLocked(&view, r.left, r.top, r.right, r.bottom, true);
        EXPECT_EQ(view, expected) << c.type << " " << c.step;
        EXPECT_NE(view, before) << "the transform changes the colours";
    }
}

// Three single-row work images overlapping by 40 columns (RGBA 8-bit with
// tone tables, and half without a correction) before stage 9 (averaged)
// and after (the earlier image kept), then the display transform.
TEST_F(PaintRowsThreads, WorkImageRowsAveragedAndKeptThenTheDisplayTransform)
{
    ScopedDisplayTransform display;
    if (!display.usable())
        GTEST_SKIP() << "no second built-in profile";
    ToneMapping mapping;
    const vdr::InternalCMS* cms = &vdr::globalCMS();
    for (const uint32_t type : {vdr::kPixelRgba8, vdr::kPixelRgbaHalf}) {
        for (const bool stageNine : {false, true}) {
            const int32_t w = 120, h = 200, overlap = 40;
            std::vector<std::unique_ptr<vdr::PanoImage>> images;
            for (int32_t i = 0; i < 3; ++i) {
                images.push_back(patternImage(w, h, type));
                for (int32_t v = 0; v < 256; ++v)
                    images.back()->toneTable[v] = uint8_t(255 - v);
                images.back()->toneTableValid = true;
            }
            QImage view(kWidth, kHeight, QImage::Format_RGB32);
            view.fill(0u);
            const trect r{0, 0, kWidth, kHeight};
            vdr::PreviewRows::resetBackground(kRowsBackground, view, r);
            for (int32_t i = 0; i < 3; ++i) {
                vdr::_srUpdateInfo info;
                info.sourceWidth = w;
                info.sourceHeight = h;
                info.left = i * (w - overlap);
                info.right = info.left + w;
                info.top = 10;
                info.bottom = 10 + h;
                info.view = &view;
                info.background = kRowsBackground;
                info.adjustColours = true;
                info.image = images[size_t(i)].get();
                info.next = images[size_t(std::min(i + 1, 2))].get();
                info.blendWithNext = i < 2 && stageNine;
                info.keepDrawn = stageNine;
                vdr::PreviewRows::updateSRImage(info, nullptr, cms, mapping.tonemap);
            }
            // Inside the first image alone, in an overlap, beyond the row.
            const uint32_t alone = rgb(pixel(view, 20, 50));
            const uint32_t shared = rgb(pixel(view, w - 10, 50));
            EXPECT_NE(alone, rgb(kRowsBackground)) << type;
            if (type == vdr::kPixelRgba8) {
                EXPECT_EQ(alone, 0xFFFFFFu - patternRgb(20, 40)) << "the tone table applies";
                // Column w - 10 of the first image under column 30 of the
                // second.
                const uint32_t first = 0xFFFFFFu - patternRgb(w - 10, 40);
                const uint32_t second = 0xFFFFFFu - patternRgb(30, 40);
                uint32_t mean = 0;
                for (int32_t c = 0; c < 3; ++c)
                    mean |= (((first >> (8 * c)) & 0xFF) + ((second >> (8 * c)) & 0xFF)) >> 1 << (8 * c);
                EXPECT_EQ(shared, stageNine ? first : mean) << stageNine;
            }
            EXPECT_NE(shared, rgb(kRowsBackground)) << type;
            EXPECT_EQ(rgb(pixel(view, 20, 5)), rgb(kRowsBackground)) << type;
            EXPECT_EQ(rgb(pixel(view, 2 * (w - overlap) + w + 5, 50)), rgb(kRowsBackground)) << type;
            for (int32_t y = 10; y < 10 + h; ++y)
                ASSERT_NE(rgb(pixel(view, w - overlap + 5, y)), rgb(kRowsBackground)) << type << " row " << y;

            const QImage before = view.copy();
            const QImage expected = transformedOnOneThread(view, display.colours, r);
            display.colours.applyDisplayTransformLocked(&view, r.left, r.top, r.right, r.bottom, true);
            EXPECT_EQ(view, expected) << type << " " << stageNine;
            EXPECT_NE(view, before) << "the transform changes the colours";
        }
    }
}

// The overview's thumbnails of RGBA 8-bit and half images in the four
// rotations, drawn into the off-screen buffer, then moved to the screen
// through the display transform: each thumbnail's corner shows the source
// corner its rotation puts there, and the transfer gives what the
// transform gives on one thread.
TEST_F(PaintRowsThreads, OverviewThumbnailsAndTheTransferToTheScreen)
{
    ScopedDisplayTransform display;
    if (!display.usable())
        GTEST_SKIP() << "no second built-in profile";
    // 120 x 90 sources in 120-pixel cells: the steps are 1 along the
    // width and 3/4 along the height, so the corners land on exact pixels.
    const int32_t T = 120, W = 4 * (T + 4), H = 8 + 2 * T;
    vdr::RenderBuffer buffer(W, H);
    for (int32_t y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(buffer.lockRow(y, false));
        std::fill(row, row + W, rgb(kRowsBackground));
    }
    const auto rgba8 = patternImage(120, 90, vdr::kPixelRgba8);
    const auto half = patternImage(120, 90, vdr::kPixelRgbaHalf);
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
        const trect eight{rotation * (T + 4), 4, rotation * (T + 4) + T, 4 + T};
        const trect halves{rotation * (T + 4), 8 + T, rotation * (T + 4) + T, 8 + 2 * T};
        vdr::drawThumbnailRgba8(*rgba8, buffer, eight, rotation);
        vdr::drawThumbnailHalf(*half, buffer, halves, rotation, vdr::globalCMS());
    }
    auto at = [&](int32_t x, int32_t y) {
        uint32_t p;
        std::memcpy(&p, buffer.lockRow(y, true) + 4 * x, 4);
        return rgb(p);
    };
    // Rotation 0 starts with the source's first pixel, rotation 2 with its
    // last; a quarter turn clockwise puts the last row's first pixel top
    // left, a quarter anticlockwise the first row's last one.
    EXPECT_EQ(at(0, 4), patternRgb(0, 0));
    EXPECT_EQ(at(2 * (T + 4), 4), patternRgb(119, 89));
    EXPECT_EQ(at(T + 4, 4), patternRgb(0, 89));
    EXPECT_EQ(at(3 * (T + 4), 4), patternRgb(119, 0));
    for (int32_t rotation = 0; rotation < 4; ++rotation)
        EXPECT_NE(at(rotation * (T + 4) + 10, 8 + T + 10), rgb(kRowsBackground)) << rotation;

    QImage screen(W, H, QImage::Format_RGB32);
    screen.fill(0u);
    trect plain{0, 0, W, H};
    buffer.transferToScreen(&screen, plain, nullptr);
    const QImage before = screen.copy();
    const QImage expected = transformedOnOneThread(screen, display.colours, plain);
    trect managed{0, 0, W, H};
    buffer.transferToScreen(&screen, managed, &display.colours);
    EXPECT_EQ(screen, expected);
    EXPECT_NE(screen, before) << "the transform changes the colours";
}

} // namespace
