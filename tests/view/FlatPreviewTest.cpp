// The flat preview of single-row and document panoramas: what a paint
// writes into the back buffer for rendered results, work images and the
// image row, and the outlines and markers each tool draws over them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "view/ImageRowLayout.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::blockColour;
using korvane::test::blockPanorama;
using korvane::test::scrollRecord;
using vdr::PanoImage;
using vdr::PreviewRenderer;
using vdr::ProjectDocument;
using vdr::ViewState;

constexpr uint32_t kSentinel = 0x00123456u;

uint32_t rgb(uint32_t word)
{
    return word & 0xFFFFFFu;
}

class FlatPreview : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        reset();
    }
    // A fresh empty document with its view and renderer.
    void reset()
    {
        renderer_.reset();
        view_.reset();
        doc_ = std::make_unique<ProjectDocument>(L"Vorschau", 1, 0, nullptr);
        view_ = std::make_unique<ViewState>(doc_.get(), doc_->panorama.get(), false, -1, -1, 0, nullptr);
        renderer_ = std::make_unique<PreviewRenderer>(doc_.get(), nullptr);
        image_ = QImage(640, 480, QImage::Format_RGB32);
        image_.fill(kSentinel);
        background_ = rgb(vdr::workAreaColour());
    }
    void TearDown() override
    {
        vdr::testing::setPreviewContentHook(nullptr);
        vdr::hideImageFrames = 0;
        RecordingScrollBar::TearDown();
    }

    vdr::PanoramaBase* pano() { return doc_->panorama.get(); }
    vdr::singlerow::PanoramaSingleRow& single()
    {
        return static_cast<vdr::singlerow::PanoramaSingleRow&>(*doc_->panorama);
    }
    void setMode(int32_t mode, int32_t current = 0)
    {
        doc_->modeController->mode = mode;
        doc_->modeController->currentIndex = current;
    }
    void paint(const QRect& rect = QRect(0, 0, 640, 480))
    {
        renderer_->paint(pano(), view_.get(), image_, rect);
    }
    QImage painted()
    {
        image_.fill(kSentinel);
        paint();
        return image_.copy();
    }
    uint32_t at(int x, int y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x]; }
    uint32_t colourAt(int x, int y) const { return rgb(at(x, y)); }

    // n work images of w x h in a row, each overlapping the previous one by
    // `overlap` columns, their top edges at y.
    std::vector<vdr::InputImage*> row(int32_t n, int32_t w, int32_t h, int32_t overlap, int32_t y = 0)
    {
        auto images = korvane::test::addTestImages(*pano(), n, w, h);
        for (int32_t i = 0; i < n; ++i) {
            PanoImage& work = *images[size_t(i)]->workImage;
            work.positionX = i * (w - overlap);
            work.positionY = y;
            work.overlapWidth = i ? overlap : 0;
        }
        return images;
    }

    // The panorama's only inserted graphic: 10 x 10 opaque red.
    vdr::InsertedGraphic& redGraphic()
    {
        pano()->graphics = std::make_unique<vdr::InsertedGraphics>();
        auto& entry = *pano()->graphics->items.emplace_back(std::make_unique<vdr::InsertedGraphic>());
        auto red = std::make_unique<PanoImage>(10, 10, vdr::kPixelRgba8);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                uint8_t* p = red->getRow(y) + 4 * x;
                p[0] = p[1] = 0;
                p[2] = 255;
                p[3] = 0;
            }
        entry.image = new vdr::InputImage(std::move(red));
        entry.image->addReference();
        return entry;
    }

    // A work image whose column c has blue 10 (c + 1), opaque.
    static std::unique_ptr<PanoImage> columnImage(int32_t w, int32_t h)
    {
        auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = image->getRow(y) + 4 * x;
                p[0] = uint8_t(10 * (x + 1));
                p[1] = 1;
                p[2] = 2;
                p[3] = 0;
            }
        return image;
    }

    std::unique_ptr<ProjectDocument> doc_;
    std::unique_ptr<ViewState> view_;
    std::unique_ptr<PreviewRenderer> renderer_;
    QImage image_;
    uint32_t background_ = 0;
};

TEST_F(FlatPreview, TheDirtyRectangleIsMadeExclusiveAndCutToTheView)
{
    paint(QRect(QPoint(-5, -5), QPoint(99, 99)));
    EXPECT_EQ(at(0, 0), background_ | 0xFF000000u);
    EXPECT_EQ(at(99, 99), background_ | 0xFF000000u);
    EXPECT_EQ(at(100, 50), kSentinel | 0xFF000000u);
    EXPECT_EQ(at(50, 100), kSentinel | 0xFF000000u);
    EXPECT_EQ(renderer_->viewWidth, 640);
    EXPECT_EQ(renderer_->viewHeight, 480);
}

// Each result type of a 4 x 2 result whose column c is a distinct grey.
void fillResult(KvRenderer::StreamImage& image, uint32_t type)
{
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = KvRenderer::StreamImage::lockRowForCurrentWorker(&image, y, false);
        for (int32_t x = 0; x < image.width; ++x) {
            const float v = 0.2f * float(x + 1);
            switch (type) {
            case vdr::kPixelRgba8: {
                uint8_t* p = row + 4 * x;
                p[0] = uint8_t(10 * (x + 1));
                p[1] = p[2] = 7;
                p[3] = 0;
                break;
            }
            case vdr::kPixelRgba16: {
                auto* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
                p[0] = uint16_t(10 * (x + 1) * 256 + 255);
                p[1] = p[2] = 7 * 256;
                p[3] = 0;
                break;
            }
            case vdr::kPixelRgbaHalf: {
                auto* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
                p[0] = p[1] = p[2] = vdr::floatToHalfTable(v);
                p[3] = vdr::floatToHalfTable(1.0f);
                break;
            }
            default: {
                auto* p = reinterpret_cast<float*>(row) + 4 * x;
                p[0] = p[1] = p[2] = v;
                p[3] = 1.0f;
                break;
            }
            }
        }
        image.unlockRow(y);
    }
}

TEST_F(FlatPreview, EveryRenderedResultTypeDrawsAtItsZoomStep)
{
    for (uint32_t type : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
        pano()->result = std::make_unique<KvRenderer::StreamImage>(4, 2, type, false, 0);
        fillResult(*pano()->result, type);
        // 300 %: columns 0 and 1 show source column 0, 2 to 4 column 1
        // (rounded by + 0.5), and the result ends at column 12.
        view_->zoomStep = -2;
        painted();
        const uint32_t first = colourAt(0, 0);
        EXPECT_NE(first, background_) << type;
        EXPECT_EQ(colourAt(1, 0), first) << type;
        EXPECT_NE(colourAt(2, 0), first) << type;
        EXPECT_EQ(colourAt(3, 0), colourAt(2, 0)) << type;
        EXPECT_EQ(colourAt(4, 0), colourAt(2, 0)) << type;
        EXPECT_EQ(colourAt(12, 0), background_) << type;
        EXPECT_EQ(colourAt(0, 6), background_) << type;
        if (type == vdr::kPixelRgba8 || type == vdr::kPixelRgba16) {
            EXPECT_EQ(first, 0x07070Au) << type;
            EXPECT_EQ(colourAt(2, 0), 0x070714u) << type;
        }
    }
}

TEST_F(FlatPreview, AWorkImageAtAnEnlargingStepTruncatesItsFixedPointStep)
{
    auto images = row(1, 4, 2, 0);
    images[0]->workImage = columnImage(4, 2);
    // 4096 / 3 = 1365 per screen pixel: 3 x 1365 = 4095 still shows column 0.
    view_->zoomStep = -2;
    painted();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(colourAt(x, 0) & 0xFF, 10u) << x;
    for (int x = 4; x < 7; ++x)
        EXPECT_EQ(colourAt(x, 0) & 0xFF, 20u) << x;
}

TEST_F(FlatPreview, AnEmptyWorkPixelShowsTheWorkArea)
{
    auto images = row(1, 4, 2, 0);
    images[0]->workImage->getRow(0)[4 * 1 + 3] = 255;
    painted();
    EXPECT_EQ(colourAt(1, 0), background_);
    EXPECT_NE(colourAt(0, 0), background_);
}

// A half work image without a photometric model draws (as the identity).
TEST_F(FlatPreview, AHalfWorkImageWithoutACorrectionDraws)
{
    auto images = row(1, 4, 2, 0);
    auto half = std::make_unique<PanoImage>(4, 2, vdr::kPixelRgbaHalf);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            auto* p = reinterpret_cast<uint16_t*>(half->getRow(y)) + 4 * x;
            p[0] = p[1] = p[2] = vdr::floatToHalfTable(0.5f);
            p[3] = vdr::floatToHalfTable(1.0f);
        }
    images[0]->workImage = std::move(half);
    images[0]->geometry.exposure.reset();
    painted();
    const uint32_t c = colourAt(2, 1);
    EXPECT_NE(c, background_);
    EXPECT_GT(c & 0xFF, 100u);
}

TEST_F(FlatPreview, OverlapsAverageBeforeTheStitchAndKeepTheEarlierImageAfter)
{
    // Grey 40 and grey 60 (the fixture's greys), overlapping in columns 6 to 9.
    row(2, 10, 4, 4);
    const struct {
        int32_t stage;
        uint32_t overlap;
    } cases[] = {{8, 0x323232u}, {9, 0x282828u}};
    for (const auto& c : cases) {
        pano()->state->stage = c.stage;
        painted();
        EXPECT_EQ(colourAt(2, 1), 0x282828u) << c.stage;
        EXPECT_EQ(colourAt(7, 1), c.overlap) << c.stage;
        EXPECT_EQ(colourAt(12, 1), 0x3C3C3Cu) << c.stage;
    }
}

TEST_F(FlatPreview, TheImageRowOfAnEmptyPanoramaIsItsMargin)
{
    vdr::trect total{9, 9, 9, 9};
    vdr::layoutImageRow(total, nullptr, pano(), *view_);
    EXPECT_EQ(total.left, 0);
    EXPECT_EQ(total.top, 0);
    EXPECT_EQ(total.right, 0);
    EXPECT_EQ(total.bottom, 4);
}

TEST_F(FlatPreview, TheImageRowPlacesImagesSideBySideAtTheStep)
{
    korvane::test::addTestImages(*pano(), 2, 100, 50);
    view_->zoomStep = 1;
    scrollRecord().value[1] = 10;
    vdr::trect rects[2];
    vdr::trect total;
    vdr::layoutImageRow(total, rects, pano(), *view_);
    EXPECT_EQ(rects[0].left, 4 - 10);
    EXPECT_EQ(rects[0].right, 54 - 10);
    EXPECT_EQ(rects[1].left, 70 - 10);
    EXPECT_EQ(rects[1].bottom, 29);
    EXPECT_EQ(total.right, 124);
    EXPECT_EQ(total.bottom, 33);
}

TEST_F(FlatPreview, AnImportedPanoramaOfTwoImagesDrawsOnlyTheBackground)
{
    row(2, 10, 4, 2);
    setMode(vdr::ToolMode::Horizon3D);
    painted();
    for (int y = 0; y < image_.height(); y += 7)
        for (int x = 0; x < image_.width(); x += 5)
            ASSERT_EQ(colourAt(x, y), background_) << x << "," << y;
}

bool near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

struct ImportedCase {
    const char* name;
    bool spherical;
    double panDegrees;
    int32_t width, height;
    double horizon;
    // Degrees the horizon tool turned the image about the vertical.
    double turn;
    int32_t scrollX, scrollY;
};

// Tool mode 7 draws the imported panorama through its projection into the
// part of its angular range the view shows. Unturned, the angular canvas
// and the image coincide: screen point (x, y) shows image pixel (x + scroll
// x, y + scroll y); a turn about the vertical moves the picture by the
// turn's share of the canvas width. The yaw/pitch grid lies over it.
TEST_F(FlatPreview, ToolModeSevenDrawsTheImportedPanoramaWhereItsAnglesPutIt)
{
    const ImportedCase cases[] = {
        {"spherical-360", true, 360.0, 720, 360, 0.5, 0.0, 0, 0},
        {"spherical-360-scrolled", true, 360.0, 720, 360, 0.5, 0.0, 300, 120},
        {"spherical-360-turned", true, 360.0, 720, 360, 0.5, 30.0, 0, 60},
        {"spherical-180-low-horizon", true, 180.0, 360, 300, 0.4, 0.0, 100, 40},
        {"cylindrical-360", false, 360.0, 720, 320, 0.5, 0.0, 0, 0},
        {"cylindrical-360-scrolled", false, 360.0, 720, 320, 0.5, 0.0, 420, 100},
        {"cylindrical-360-turned", false, 360.0, 720, 320, 0.5, -45.0, 60, 80},
    };
    for (const ImportedCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        auto* input = korvane::test::addTestImages(*pano(), 1, c.width, c.height)[0];
        input->workImage = blockPanorama(c.width, c.height);
        pano()->options->layout.spherical = c.spherical ? 1 : 0;
        single().setPanoramaAngle(c.panDegrees, c.horizon);
        single().updateAngleRange(0);
        input->geometry.yaw = c.panDegrees / 2.0 + c.turn;
        scrollRecord().extent = {c.height, c.width};
        scrollRecord().value = {c.scrollY, c.scrollX};
        image_ = QImage(200, 150, QImage::Format_RGB32);
        setMode(vdr::ToolMode::Horizon3D);
        const QImage shown = painted();
        korvane::test::saveTestScreen(shown, (std::string("flat-imported-") + c.name + ".png").c_str());

        const double pixelsPerDegree = c.width / c.panDegrees;
        const int32_t shift = int32_t(std::lround(c.turn * pixelsPerDegree));
        int probes = 0;
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t b = 0; b < 8; ++b) {
                // The middle of block (b, r) and, for a full circle, its
                // copy one turn on.
                for (const int32_t turn : {0, c.panDegrees >= 360.0 ? c.width : 0}) {
                    const int32_t x = (2 * b + 1) * c.width / 16 - c.scrollX + shift + turn;
                    const int32_t y = (2 * r + 1) * c.height / 8 - c.scrollY;
                    if (x < 4 || y < 4 || x >= 196 || y >= 146)
                        continue;
                    ++probes;
                    EXPECT_TRUE(near(colourAt(x, y), blockColour(b, r), 3))
                        << std::hex << colourAt(x, y) << " for " << blockColour(b, r) << std::dec << " at " << x
                        << "," << y;
                    if (turn)
                        break;
                }
            }
        EXPECT_GE(probes, 2);
        // The equator of the grid crosses the view wherever pitch 0 shows.
        const int32_t equator = int32_t(std::lround(c.horizon * c.height)) - c.scrollY;
        if (equator > 2 && equator < 148) {
            // The wide line covers the row above the equator's pixel row or
            // the row itself; a row six below shows the plain blocks.
            int marked = 0;
            const int32_t plain = equator + 6 < 150 ? equator + 6 : equator - 7;
            for (int32_t x = 0; x < 200; ++x)
                marked += colourAt(x, equator) != colourAt(x, plain) || colourAt(x, equator - 1) != colourAt(x, plain);
            EXPECT_GT(marked, 120) << equator;
        }
    }
}

// What tool mode 7 shows of a turned panorama is what the panorama holds
// once the turn is applied to its pixels (as leaving the horizon tool does):
// the view and the applied turn read the image's rotation alike.
TEST_F(FlatPreview, ToolModeSevenShowsATurnAsApplyingItWouldLeaveThePanorama)
{
    for (const bool spherical : {true, false}) {
        SCOPED_TRACE(spherical);
        reset();
        auto* input = korvane::test::addTestImages(*pano(), 1, 720, 320)[0];
        input->workImage = blockPanorama(720, 320);
        pano()->options->layout.spherical = spherical ? 1 : 0;
        single().setPanoramaAngle(360.0, 0.5);
        single().updateAngleRange(0);
        input->geometry.yaw = 180.0 + 25.0;
        input->geometry.pitch = 8.0;
        input->geometry.roll = 3.0;
        scrollRecord().extent = {320, 720};
        scrollRecord().value = {40, 200};
        image_ = QImage(320, 240, QImage::Format_RGB32);
        setMode(vdr::ToolMode::Horizon3D);
        const QImage turned = painted();
        ASSERT_TRUE(single().applyImportOrientation(false));
        ASSERT_EQ(input->geometry.yaw, 180.0);
        const QImage applied = painted();
        const std::string kind = spherical ? "" : "-cyl";
        korvane::test::saveTestScreen(turned, ("flat-imported-turn-shown" + kind + ".png").c_str());
        korvane::test::saveTestScreen(applied, ("flat-imported-turn-applied" + kind + ".png").c_str());
        // The applied pixels were resampled: block edges may move by a
        // pixel, the blocks themselves agree.
        int differing = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                differing += !near(turned.pixel(x, y), applied.pixel(x, y), 6);
        EXPECT_LT(differing, 320 * 240 / 50);
    }
}

// Beyond the end of a panorama short of the full circle the view shows the
// work area; nothing is wrapped in.
TEST_F(FlatPreview, AnImportedPartialPanoramaLeavesTheWorkAreaBeyondItsEnd)
{
    auto* input = korvane::test::addTestImages(*pano(), 1, 360, 300)[0];
    input->workImage = blockPanorama(360, 300);
    pano()->options->layout.spherical = 1;
    single().setPanoramaAngle(180.0, 0.5);
    single().updateAngleRange(0);
    input->geometry.yaw = 90.0;
    scrollRecord().extent = {300, 360};
    scrollRecord().value = {40, 250};
    image_ = QImage(200, 150, QImage::Format_RGB32);
    setMode(vdr::ToolMode::Horizon3D);
    painted();
    EXPECT_TRUE(near(colourAt(55, 55), blockColour(6, 1), 3)) << std::hex << colourAt(55, 55);
    // Between the grid's meridians, which run on at every 12 pixels.
    for (int32_t x = 116; x < 200; x += 12)
        EXPECT_EQ(colourAt(x, 53), background_) << x;
}

TEST_F(FlatPreview, AFailingContentSourceLeavesTheOutlinesDrawn)
{
    row(1, 40, 30, 0, 20);
    setMode(vdr::ToolMode::Exposure, 0);
    vdr::testing::setPreviewContentHook([] { throw std::runtime_error("Lesefehler"); });
    painted();
    // The background, no image, and the current image's frame over it.
    EXPECT_EQ(colourAt(10, 30), background_);
    EXPECT_NE(colourAt(10, 20), background_);
}

// The display transform runs over the dirty rectangle only: a partial
// paint leaves the rest of the back buffer as the last paint left it.
TEST_F(FlatPreview, TheDisplayTransformTouchesOnlyTheDirtyRectangle)
{
    if (vdr::builtinProfiles.size() < 2)
        GTEST_SKIP() << "no second built-in profile";
    row(1, 300, 200, 0);
    auto& colours = pano()->colorManagement;
    colours = std::make_unique<vdr::ColorManagement>();
    // A new colour management's display transform is the one every new
    // panorama shares; the one handed in instead becomes its own.
    colours->displayTransform = cmsCreateTransform(vdr::builtinSrgbProfile, TYPE_BGRA_8, vdr::builtinProfiles.back(),
                                                   TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(colours->displayTransform, nullptr);
    const bool enabled = vdr::displayColorManagementEnabled.load();
    vdr::displayColorManagementEnabled = true;
    image_.fill(kSentinel);
    paint(QRect(0, 0, 100, 100));
    const uint32_t transformed = colourAt(50, 50);
    EXPECT_EQ(at(100, 50), kSentinel | 0xFF000000u);
    EXPECT_EQ(at(50, 100), kSentinel | 0xFF000000u);
    EXPECT_EQ(at(200, 150), kSentinel | 0xFF000000u);
    vdr::displayColorManagementEnabled = false;
    paint(QRect(0, 0, 100, 100));
    EXPECT_NE(colourAt(50, 50), transformed);
    vdr::displayColorManagementEnabled = enabled;
}

// Counts, along row y from x0 to x1 (exclusive), the pixels that show the
// work area and those that do not.
std::pair<int, int> edgeCoverage(const QImage& image, int y, int x0, int x1, uint32_t background)
{
    int clear = 0, drawn = 0;
    for (int x = x0; x < x1; ++x) {
        const uint32_t c = reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x] & 0xFFFFFFu;
        (c == background ? clear : drawn)++;
    }
    return {clear, drawn};
}

TEST_F(FlatPreview, WithoutACurrentImageTheAlignToolDashesEveryOverlap)
{
    // Overlaps from x 30 to 60 and 60 to 90, top edge at y 20; row 19 lies
    // above the images, where a line shows against the work area.
    row(3, 60, 40, 30, 20);
    setMode(vdr::ToolMode::Alignment, -1);
    QImage none = painted();
    for (int first : {32, 62}) {
        const auto [clear, drawn] = edgeCoverage(none, 19, first, first + 26, background_);
        EXPECT_GT(clear, 0) << first;
        EXPECT_GT(drawn, 0) << first;
    }
    setMode(vdr::ToolMode::Alignment, 0);
    QImage current = painted();
    EXPECT_EQ(edgeCoverage(current, 19, 32, 58, background_).first, 0);
}

TEST_F(FlatPreview, TheNoFramesBoxHidesTheExposureToolsRectangles)
{
    row(2, 60, 40, 20, 20);
    const QImage plain = painted();
    setMode(vdr::ToolMode::Exposure, 0);
    EXPECT_NE(painted(), plain);
    vdr::hideImageFrames = 1;
    EXPECT_EQ(painted(), plain);
}

TEST_F(FlatPreview, TheDetailsToolDrawsNothingForAPairWithoutTilesOrWidth)
{
    row(3, 60, 40, 20, 20);
    korvane::test::addTestPairs(single(), 20);
    const QImage plain = painted();
    setMode(vdr::ToolMode::Details, 0);
    EXPECT_NE(painted(), plain);
    single().pairs[0]->tiles.clear();
    EXPECT_EQ(painted(), plain);
    single().pairs[0]->tiles = {{0, 0, 20, 40, 2, 1}};
    single().pairs[0]->overlapWidth = 0;
    EXPECT_EQ(painted(), plain);
}

TEST_F(FlatPreview, TheInsertionMarkerBeforeTheFirstImageSitsAtTheLeftEdge)
{
    row(2, 60, 40, 0);
    setMode(vdr::ToolMode::ImageSelection, -1);
    view_->insertIndex = 0;
    const QImage still = painted();
    doc_->modeController->dragging = 1;
    const QImage dragging = painted();
    const uint32_t connector = rgb(vdr::connectorColour());
    auto pixel = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x] & 0xFFFFFFu;
    };
    EXPECT_NE(pixel(still, 0, 20), connector);
    EXPECT_EQ(pixel(dragging, 0, 20), connector);
    // The first image's thumbnail begins at x 4, untouched by the marker.
    EXPECT_EQ(pixel(dragging, 6, 20), pixel(still, 6, 20));
}

TEST_F(FlatPreview, TheCropToolFramesTheCropWithGuidesAndCornerSquares)
{
    const QImage plain = painted();
    single().cropQuad[0] = {10, 10};
    single().cropQuad[1] = {110, 10};
    single().cropQuad[2] = {110, 60};
    single().cropQuad[3] = {10, 60};
    auto changedAlong = [&](const QImage& image, int x0, int y0, int x1, int y1) {
        int changed = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                changed += image.pixel(x, y) != plain.pixel(x, y);
        return changed;
    };
    setMode(vdr::ToolMode::Render);
    const QImage frame = painted();
    korvane::test::saveTestScreen(frame.copy(0, 0, 130, 80).scaled(520, 320), "flat-preview-crop.png");
    // The corner square reaches 3 pixels up and left of the corner.
    EXPECT_GT(changedAlong(frame, 7, 7, 8, 8), 0);
    // The faint middle guide runs down the crop at x 60.
    EXPECT_GT(changedAlong(frame, 59, 20, 61, 50), 0);
    // A full circle has no corner squares.
    pano()->options->layout.fullCircle = 1;
    single().outputShift = 20;
    const QImage circle = painted();
    EXPECT_EQ(changedAlong(circle, 7, 7, 8, 8), 0);
    // Without a crop (corner 2 at the origin) nothing is drawn.
    single().cropQuad[2] = {0, 0};
    EXPECT_EQ(painted(), plain);
}

TEST_F(FlatPreview, TheGraphicsToolPastesAFlatGraphicWhereItsPlacementPutsIt)
{
    row(1, 100, 50, 0);
    vdr::InsertedGraphic& entry = redGraphic();
    entry.position[0] = entry.position[1] = 0.5;
    entry.size[0] = 0.2;
    const QImage plain = painted();
    setMode(vdr::ToolMode::Graphics);
    painted();
    // The canvas centre (50, 25) shows the graphic, the image's corner not.
    EXPECT_EQ(colourAt(50, 25), 0xFF0000u);
    EXPECT_EQ(colourAt(5, 5), rgb(plain.pixel(5, 5)));
    // The current graphic gets a thin outline in the highlight colour along
    // its 20 x 20 extent around (50, 25).
    pano()->graphics->currentIndex = 0;
    painted();
    int outlined = 0;
    for (int y = 13; y <= 17; ++y)
        outlined += colourAt(50, y) == rgb(vdr::highlightColour());
    EXPECT_GT(outlined, 0);
}

// A graphic placed by its camera angles goes through the panorama's
// projection into the part the view shows: yaw 30 of a 0 to 60 degree range
// is column 30 of the 60 x 40 canvas, less the scroll.
TEST_F(FlatPreview, TheGraphicsToolRendersAProjectedGraphicWhereItsAnglesPutIt)
{
    for (const int32_t scrollX : {0, 10}) {
        reset();
        row(1, 60, 40, 0);
        pano()->options->layout.spherical = 1;
        const double range[4] = {0.0, 60.0, -20.0, 20.0};
        for (int k = 0; k < 4; ++k)
            pano()->angleRange.extent[k] = range[k];
        scrollRecord().extent = {40, 60};
        scrollRecord().value = {0, scrollX};
        vdr::InsertedGraphic& entry = redGraphic();
        entry.flag = 1;
        entry.image->geometry.yaw = 30.0;
        entry.image->geometry.pitch = 0.0;
        entry.image->geometry.fieldOfView = 6.0;
        setMode(vdr::ToolMode::Graphics);
        const QImage shown = painted();
        korvane::test::saveTestScreen(shown.copy(0, 0, 80, 50).scaled(320, 200),
                                      ("flat-graphic-projected-" + std::to_string(scrollX) + ".png").c_str());
        const int cx = 30 - scrollX;
        // Cubic sampling may leave the red a step below full.
        auto isRed = [this](int x, int y) {
            const uint32_t c = colourAt(x, y);
            return (c >> 16) > 0xF0u && (c & 0xFFFFu) < 0x1010u;
        };
        int covered = 0;
        for (int x = cx - 6; x < cx + 6; ++x)
            covered += isRed(x, 20);
        EXPECT_NEAR(covered, 6, 1) << scrollX;
        EXPECT_TRUE(isRed(cx, 20)) << scrollX;
        EXPECT_FALSE(isRed(cx, 12)) << scrollX;
        EXPECT_FALSE(isRed(cx - 8, 20)) << scrollX;
        // The current graphic's outline follows the mapped border of its
        // image, in the highlight colour.
        pano()->graphics->currentIndex = 0;
        const QImage outlined = painted();
        korvane::test::saveTestScreen(outlined.copy(0, 0, 80, 50).scaled(320, 200),
                                      ("flat-graphic-projected-outline-" + std::to_string(scrollX) + ".png").c_str());
        int near = 0, far = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60 - scrollX; ++x) {
                const bool changed = outlined.pixel(x, y) != shown.pixel(x, y);
                const bool close = std::abs(x - cx) <= 6 && std::abs(y - 20) <= 6;
                (close ? near : far) += changed;
            }
        EXPECT_GT(near, 16) << scrollX;
        EXPECT_EQ(far, 0) << scrollX;
    }
}

TEST(HorizonLabels, RepeatEveryThreeHundredScaledPixelsFromFourIn)
{
    using V = std::vector<int32_t>;
    EXPECT_EQ(vdr::horizonLabelPositions(1000, 1.0, 0, 40, 640), (V{4, 304, 604}));
    EXPECT_EQ(vdr::horizonLabelPositions(1000, 1.0, 100, 40, 640), (V{204, 504}));
    EXPECT_EQ(vdr::horizonLabelPositions(1000, 1.5, 0, 40, 640), (V{4, 454}));
    EXPECT_EQ(vdr::horizonLabelPositions(0, 1.0, 0, 40, 640), V{});
}

TEST_F(FlatPreview, AtOneAndAHalfTheHorizonGetsALineBelow)
{
    row(1, 200, 41, 0);
    setMode(vdr::ToolMode::FocalLength);
    // Not set: the middle row (41 - 1) / 2 = 20.
    const struct {
        double scale;
        bool below;
    } cases[] = {{1.0, false}, {1.5, true}};
    for (const auto& c : cases) {
        renderer_->uiScale = c.scale;
        renderer_->updateColours();
        painted();
        EXPECT_NE(colourAt(150, 19), 0x3C3C3Cu - 0x141414u) << c.scale;
        const uint32_t below = colourAt(150, 21);
        EXPECT_EQ(below != 0x282828u, c.below) << c.scale;
    }
}

class FlatHotspots : public FlatPreview {
protected:
    // A 4 x 4 bitmap of grey 200 with transparency a at canvas fraction
    // (0.5, 0.5) of a 60 x 40 image of grey 40.
    vdr::HotspotEntry& hotspot(uint8_t a, int32_t transparency)
    {
        row(1, 60, 40, 0);
        pano()->hotspots = std::make_unique<vdr::HotspotSet>();
        auto* entry = new vdr::HotspotEntry;
        auto bitmap = korvane::test::greyImage(4, 4, 200);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                bitmap->getRow(y)[4 * x + 3] = a;
        entry->bitmap = new vdr::InputImage(std::move(bitmap));
        entry->bitmap->addReference();
        entry->x = entry->y = 0.5;
        entry->transparency = transparency;
        pano()->hotspots->add(entry);
        setMode(vdr::ToolMode::Hotspots);
        return *entry;
    }
};

TEST_F(FlatHotspots, TransparencyFadesAPastedBitmap)
{
    const struct {
        uint8_t a;
        int32_t transparency;
        uint32_t expected;
    } cases[] = {{0, 0, 0xC8C8C8u}, {128, 0, 0x787878u}, {0, 100, 0x282828u}, {0, 50, 0x787878u}};
    for (const auto& c : cases) {
        reset();
        hotspot(c.a, c.transparency);
        painted();
        // Centred on (30, 20): columns 28 to 31.
        EXPECT_EQ(colourAt(29, 19), c.expected) << int(c.a) << " " << c.transparency;
        EXPECT_EQ(colourAt(27, 19), 0x282828u);
        EXPECT_EQ(colourAt(32, 19), 0x282828u);
    }
}

TEST_F(FlatHotspots, AnAnchorWithANegativeCoordinateIsTheBitmapCentre)
{
    vdr::HotspotEntry& entry = hotspot(0, 0);
    entry.anchorX = 0;
    entry.anchorY = -1;
    painted();
    EXPECT_EQ(colourAt(28, 18), 0xC8C8C8u);
    EXPECT_EQ(colourAt(27, 18), 0x282828u);
    entry.anchorY = 0;
    painted();
    // Anchored at its top-left pixel.
    EXPECT_EQ(colourAt(30, 20), 0xC8C8C8u);
    EXPECT_EQ(colourAt(29, 20), 0x282828u);
}

// A bitmap laid on the panorama goes through the panorama's projection:
// 0.1 of the 60-degree pan range wide, so six pixels of the 60 x 40 view,
// centred on its position and still drawn after a scroll moves it.
TEST_F(FlatHotspots, ABitmapLaidOnThePanoramaIsRenderedThroughItsProjection)
{
    const struct {
        bool spherical;
        int32_t scrollX;
    } cases[] = {{true, 0}, {false, 0}, {true, 10}};
    for (const auto& c : cases) {
        reset();
        vdr::HotspotEntry& entry = hotspot(0, 0);
        entry.kind = 6;
        entry.embedded = 1;
        entry.embeddedWidth = 0.1f;
        pano()->options->layout.spherical = c.spherical;
        const double range[4] = {0.0, 60.0, -20.0, 20.0};
        for (int k = 0; k < 4; ++k)
            pano()->angleRange.extent[k] = range[k];
        scrollRecord().extent = {40, 60};
        scrollRecord().value = {0, c.scrollX};
        const QImage shown = painted();
        const std::string name = std::string("flat-hotspot-placed-") + (c.spherical ? "spherical" : "cylindrical") +
                                 "-" + std::to_string(c.scrollX) + ".png";
        korvane::test::saveTestScreen(shown.copy(0, 0, 80, 50).scaled(320, 200), name.c_str());
        // The bitmap spans columns 27 to 32 around x 30, less the scroll.
        const int cx = 30 - c.scrollX;
        int drawn = 0;
        for (int x = cx - 5; x < cx + 5; ++x)
            drawn += colourAt(x, 20) != 0x282828u;
        EXPECT_NEAR(drawn, 6, 1) << c.spherical << " " << c.scrollX;
        EXPECT_EQ(colourAt(cx, 20), 0xC8C8C8u) << c.spherical << " " << c.scrollX;
        EXPECT_EQ(colourAt(cx, 12), 0x282828u) << c.spherical << " " << c.scrollX;
        EXPECT_EQ(colourAt(cx, 28), 0x282828u) << c.spherical << " " << c.scrollX;
        // As the current hotspot its mapped border is outlined around it,
        // and nothing far from it changes.
        pano()->hotspots->current = &entry;
        const QImage outlined = painted();
        korvane::test::saveTestScreen(outlined.copy(0, 0, 80, 50).scaled(320, 200),
                                      (std::string("flat-hotspot-placed-outline-") + std::to_string(c.scrollX) +
                                       ".png").c_str());
        int near = 0, far = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60 - c.scrollX; ++x) {
                const bool changed = outlined.pixel(x, y) != shown.pixel(x, y);
                const bool close = std::abs(x - cx) <= 6 && std::abs(y - 20) <= 6;
                (close ? near : far) += changed;
            }
        EXPECT_GT(near, 16) << c.spherical << " " << c.scrollX;
        EXPECT_EQ(far, 0) << c.spherical << " " << c.scrollX;
    }
}

// Without an angle range there is no surface to lay the bitmap on: nothing
// is drawn, and the plain bitmaps still are.
TEST_F(FlatHotspots, ABitmapLaidOnAPanoramaWithoutAnAngleRangeDrawsNothing)
{
    vdr::HotspotEntry& entry = hotspot(0, 0);
    entry.kind = 6;
    entry.embedded = 1;
    entry.embeddedWidth = 0.1f;
    scrollRecord().extent = {40, 60};
    painted();
    for (int x = 20; x < 40; ++x)
        EXPECT_EQ(colourAt(x, 20), 0x282828u) << x;
}

TEST_F(FlatHotspots, RectanglesHaveHandlesAndAnimationsOnlyTheirFrame)
{
    row(1, 100, 100, 0);
    // The top edge: y 20 of the relative rectangle, or the bitmap's extent
    // from its anchor, which starts half a pixel up (y 19).
    const struct {
        int32_t kind;
        bool handles;
        int edge;
    } cases[] = {{1, true, 20}, {5, true, 20}, {7, false, 19}, {13, false, 19}};
    for (const auto& c : cases) {
        vdr::HotspotEntry entry;
        entry.kind = c.kind;
        entry.x = entry.y = 0.2;
        entry.width = entry.height = 0.5;
        if (c.kind >= 6) {
            entry.bitmap = new vdr::InputImage(korvane::test::greyImage(50, 50, 9));
            entry.anchorX = entry.anchorY = 0;
        }
        QImage target(200, 200, QImage::Format_RGB32);
        target.fill(0);
        QPainter painter(&target);
        vdr::drawHotspotOutline(entry, pano(), view_.get(), painter, 200, 200, QPen(Qt::white, 1));
        painter.end();
        // The top edge's midpoint (45, edge) has a 3 x 3 handle from
        // (43, edge - 2).
        EXPECT_EQ(target.pixel(43, c.edge - 2) != qRgb(0, 0, 0), c.handles) << c.kind;
        EXPECT_NE(target.pixel(45, c.edge), qRgb(0, 0, 0)) << c.kind;
        delete entry.bitmap;
        entry.bitmap = nullptr;
    }
}

} // namespace

// ---- The preview as a person sees it: a document window over three
// procedural work images, switched through tools and scrolled.

namespace {

std::unique_ptr<PanoImage> gradientImage(int32_t w, int32_t h, int32_t seed)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image->getRow(y) + 4 * x;
            p[0] = uint8_t(60 + (x * 120) / w);
            p[1] = uint8_t(80 + ((y + 7 * seed) * 100) / h % 120);
            p[2] = uint8_t(90 + 50 * seed + ((x / 16 + y / 16) % 2) * 30);
            p[3] = 0;
        }
    return image;
}

// The scroll positions come from the recording entry, so that the case
// reads the scroll it sets whatever the process installed before.
class FlatPreviewScreenshot : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        shown_ = new vdr::MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Vorschau", 0);
        vdr::PanoramaBase* pano = shown_->panorama();
        for (int32_t i = 0; i < 3; ++i) {
            auto* input = new vdr::InputImage(gradientImage(160, 120, i));
            input->workImage = std::make_unique<PanoImage>(*input->image);
            input->workImage->overlapWidth = i ? 40 : 0;
            input->workImage->offsetY = i ? 6 : 0;
            pano->images.append(input);
        }
        korvane::test::addTestPairs(static_cast<vdr::singlerow::PanoramaSingleRow&>(*pano), 40);
        auto& pair = *static_cast<vdr::singlerow::PanoramaSingleRow&>(*pano).pairs[1];
        pair.tiles = {{0, 0, 20, 50, 3, -2}, {20, 0, 40, 50, -2, 4}, {0, 50, 40, 104, 1, 1}};
        pair.selectedTiles = {1};
        shown_->document()->state.stage = 8;
        shown_->resize(640, 400);
        shown_->show();
        shown_->createViews();
        shown_->canvas->viewport()->resize(520, 200);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete shown_;
        shown_ = nullptr;
        RecordingScrollBar::TearDown();
    }

    QImage grab(int32_t mode, int32_t current)
    {
        shown_->setToolMode(mode);
        shown_->modeController()->mode = mode;
        shown_->modeController()->currentIndex = current;
        shown_->canvas->viewport()->update();
        return shown_->canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    vdr::MDIChildWin* shown_ = nullptr;
};

uint32_t pixelOf(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

TEST_F(FlatPreviewScreenshot, ToolModesDrawTheirOutlinesOnTheCanvas)
{
    const uint32_t background = rgb(vdr::workAreaColour());
    const QImage align = grab(vdr::ToolMode::Alignment, 0);
    // Pair (0, 1) overlaps from x 120 to 160, y 6 to 120: its top edge in
    // the marker colour, solid.
    const QColor marker = QColor::fromRgb(rgb(vdr::markerColour()));
    int redOnEdge = 0;
    for (int x = 122; x < 158; ++x) {
        const QColor c = align.pixelColor(x, 6);
        redOnEdge += c.red() > c.green() + 40 && c.red() > c.blue() + 40;
    }
    EXPECT_EQ(redOnEdge, 36) << marker.name().toStdString();
    // The second pair (x 240 to 280, from y 12) dashed: some of its edge
    // is untouched.
    const QImage none = grab(vdr::ToolMode::None, 0);
    int untouched = 0;
    for (int x = 242; x < 278; ++x)
        untouched += align.pixel(x, 12) == none.pixel(x, 12);
    EXPECT_GT(untouched, 0);
    EXPECT_LT(untouched, 36);

    const QImage horizon = grab(vdr::ToolMode::FocalLength, 0);
    // The middle row of the 400 x 132 canvas, dashed while the horizon is
    // not set.
    int32_t cw = 0, ch = 0;
    shown_->panorama()->canvasSize(cw, ch);
    const int y = (ch - 1) / 2;
    int changed = 0;
    for (int x = 300; x < 390; ++x)
        changed += horizon.pixel(x, y) != none.pixel(x, y);
    EXPECT_GT(changed, 20);

    const QImage details = grab(vdr::ToolMode::Details, 1);
    EXPECT_NE(details, none);
    korvane::test::saveTestScreen(details, "flat-preview.png");
    korvane::test::saveTestScreen(align, "flat-preview-align.png");
    korvane::test::saveTestScreen(horizon, "flat-preview-horizon.png");

    const QImage selection = grab(vdr::ToolMode::ImageSelection, 1);
    // The row starts 4 pixels in: the work area left of it.
    EXPECT_EQ(pixelOf(selection, 1, 60), background);
    EXPECT_NE(pixelOf(selection, 10, 60), background);
    korvane::test::saveTestScreen(selection, "flat-preview-selection.png");

    // At 300 % and scrolled: the first overlap (x 360 to 480, from y 18)
    // moves left by the scroll.
    shown_->viewState->zoomStep = -2;
    shown_->viewState->updateScrollRange();
    shown_->setToolMode(vdr::ToolMode::Alignment);
    shown_->modeController()->mode = vdr::ToolMode::Alignment;
    shown_->modeController()->currentIndex = 0;
    const int scroll = 100;
    scrollRecord().value[1] = scroll;
    const QImage scrolled = shown_->canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor moved = scrolled.pixelColor(420 - scroll, 18);
    EXPECT_GT(moved.red(), moved.green() + 40);
    korvane::test::saveTestScreen(scrolled, "flat-preview-scrolled.png");
}

} // namespace
