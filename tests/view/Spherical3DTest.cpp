// The 3D view of multi-row documents: what a paint shows before anything
// can be rendered, the direct render's image order and averaging, the
// reuse of the view buffer and of the live preview's picture, the camera,
// the buffer conversions and the low-quality notice.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <QImage>
#include <QPainter>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "io/DocumentModeController.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"
#include "view/ImageSetOverview.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace {

using vdr::Renderer3D;

constexpr QRgb kSentinel = 0xFF123456u;

class Spherical3D : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        reset();
    }
    // A fresh document, view state and renderer.
    void reset()
    {
        renderer_.reset();
        view_.reset();
        doc_ = std::make_unique<vdr::ProjectDocument>(L"Kugel", 1, 2, nullptr);
        view_ = std::make_unique<vdr::ViewState>(doc_.get(), doc_->panorama.get(), false, -1, -1, 0, nullptr);
        doc_->state.viewTab = 1;
        renderer_ = std::make_unique<Renderer3D>(doc_.get(), view_.get(), nullptr, &type_);
        renderer_->workAreaColour = QColor(QRgb(0xFF203040u));
        renderer_->overlay.enabled = false;
    }
    void TearDown() override
    {
        renderer_.reset();
        RecordingScrollBar::TearDown();
    }
    vdr::PanoramaMultiRow& pano() { return static_cast<vdr::PanoramaMultiRow&>(*doc_->panorama); }
    // n grey images all looking at yaw 180 (the camera's start direction).
    void images(int32_t n, bool select = true)
    {
        auto added = korvane::test::addTestImages(pano(), n, 32, 24);
        for (vdr::InputImage* image : added) {
            image->geometry.yaw = 180.0;
            image->geometry.fieldOfView = 60.0;
            if (select)
                pano().selectedImages.append(image);
        }
    }
    QImage paint(int32_t w = 64, int32_t h = 48)
    {
        QImage target(w, h, QImage::Format_RGB32);
        target.fill(kSentinel);
        renderer_->paint(&pano(), view_.get(), target, QRect(0, 0, w, h));
        return target;
    }
    static int grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }
    // A red 10 x 10 graphic: flat in the middle of the layout (yaw 180,
    // pitch 0, 18 degrees wide), or projected by its own angles there.
    vdr::InsertedGraphic& graphic(bool projected)
    {
        if (!pano().graphics)
            pano().graphics = std::make_unique<vdr::InsertedGraphics>();
        auto& item = *pano().graphics->items.emplace_back(std::make_unique<vdr::InsertedGraphic>());
        // Blue, green, red, transparency in memory: opaque red.
        const uint32_t opaqueRed = 0x00FF0000u;
        auto red = std::make_unique<vdr::PanoImage>(10, 10, vdr::kPixelRgba8);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                std::memcpy(red->getRow(y) + 4 * x, &opaqueRed, 4);
        item.image = new vdr::InputImage(std::move(red));
        item.image->addReference();
        item.position[0] = item.position[1] = 0.5;
        item.size[0] = 0.05;
        if (projected) {
            item.flag = 1;
            item.image->geometry.yaw = 180.0;
            item.image->geometry.fieldOfView = 10.0;
        }
        return item;
    }
    void toolMode(int32_t mode) { doc_->modeController->mode = mode; }

    int32_t type_ = 1;
    std::unique_ptr<vdr::ProjectDocument> doc_;
    std::unique_ptr<vdr::ViewState> view_;
    std::unique_ptr<Renderer3D> renderer_;
};

TEST_F(Spherical3D, TheCameraStartsLookingAtYaw180)
{
    const vdr::ViewCamera& c = renderer_->camera;
    EXPECT_EQ(c.yaw, 180.0);
    EXPECT_EQ(c.pitch, 0.0);
    EXPECT_EQ(c.roll, 0.0);
    EXPECT_EQ(c.fov, 115.0);
    EXPECT_EQ(c.fovMin, 2.0);
    EXPECT_EQ(c.fovMax, 165.0);
}

// Nothing to render: the work area colour fills the rectangle, whatever
// tab asked, and only the rectangle.
TEST_F(Spherical3D, WithoutLoadedImagesTheWorkAreaColourFillsTheRectangle)
{
    const struct {
        const char* name;
        int32_t tab;
        int32_t images;
        bool dropWorkImages;
    } cases[] = {
        {"new document", 1, 0, false},
        {"overview before the second images", 0, 2, true},
        {"3D view before the second images", 1, 2, true},
    };
    for (const auto& c : cases) {
        reset();
        doc_->state.viewTab = c.tab;
        images(c.images);
        if (c.dropWorkImages)
            for (vdr::InputImage* image : pano().images)
                image->workImage.reset();
        QImage target(64, 48, QImage::Format_RGB32);
        target.fill(kSentinel);
        renderer_->paint(&pano(), view_.get(), target, QRect(8, 4, 16, 10));
        EXPECT_EQ(target.pixel(8, 4) & 0xFFFFFFu, 0x203040u) << c.name;
        EXPECT_EQ(target.pixel(23, 13) & 0xFFFFFFu, 0x203040u) << c.name;
        EXPECT_EQ(target.pixel(24, 13), kSentinel) << c.name;
        EXPECT_EQ(target.pixel(7, 4), kSentinel) << c.name;
    }
}

TEST_F(Spherical3D, ABusyPanoramaPaintsNothingNotEvenTheHelpBox)
{
    images(2);
    renderer_->overlay.enabled = true;
    pano().busy = true;
    const QImage target = paint();
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            ASSERT_EQ(target.pixel(x, y), kSentinel) << x << "," << y;
    pano().busy = false;
}

// Image 0 is grey 40, image 1 grey 60, both over the view's centre.
TEST_F(Spherical3D, DirectRendersPutTheHoveredImageOnTopOrAverageInTheGrid)
{
    const struct {
        const char* name;
        bool grid;
        int32_t hovered;
        int low, high;
    } cases[] = {
        {"last image on top", false, -1, 58, 62},
        {"hovered image on top", false, 0, 38, 42},
        {"grid arrangement averages", true, -1, 48, 52},
    };
    for (const auto& c : cases) {
        reset();
        images(2);
        renderer_->layoutMode = c.grid;
        view_->hoveredImage = c.hovered;
        const QImage target = paint();
        const int g = grey(target, 32, 24);
        EXPECT_GE(g, c.low) << c.name;
        EXPECT_LE(g, c.high) << c.name;
        // Outside the images the work area shows.
        EXPECT_EQ(target.pixel(1, 24) & 0xFFFFFFu, 0x203040u) << c.name;
    }
}

TEST_F(Spherical3D, AnUnchangedCameraReusesTheBufferAndATurnRendersAgain)
{
    images(2);
    paint();
    ASSERT_TRUE(renderer_->cacheValid);
    EXPECT_FALSE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, true));
    // A smaller rectangle, another size, a turn, the grid flag, the hovered
    // image: each needs a render.
    EXPECT_TRUE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 32, 48}, true));
    EXPECT_TRUE(renderer_->needsRender(65, 48, vdr::trect{0, 0, 65, 48}, true));
    view_->hoveredImage = 1;
    EXPECT_TRUE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, true));
    EXPECT_FALSE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, false));
    view_->hoveredImage = -1;
    renderer_->layoutMode = true;
    EXPECT_TRUE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, true));
    renderer_->layoutMode = false;
    renderer_->camera.yaw = 181.0;
    EXPECT_TRUE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, true));
    renderer_->camera.yaw = 180.0;
    renderer_->invalidate();
    EXPECT_TRUE(renderer_->needsRender(64, 48, vdr::trect{0, 0, 64, 48}, true));
}

TEST_F(Spherical3D, TheLivePreviewIsAskedOnceWhileTheCameraStaysPut)
{
    type_ = 8;
    images(2);
    pano().state->stage = 5;
    const int32_t before = vdr::testing::previewRequestCount();
    paint();
    EXPECT_EQ(vdr::testing::previewRequestCount(), before + 1);
    EXPECT_EQ(renderer_->updateLevel, 6);
    paint();
    paint();
    EXPECT_EQ(vdr::testing::previewRequestCount(), before + 1);
    renderer_->camera.yaw = 200.0;
    paint();
    EXPECT_EQ(vdr::testing::previewRequestCount(), before + 2);
    // Below stage 5 without grid alignment nothing is asked.
    pano().state->stage = 3;
    renderer_->camera.yaw = 210.0;
    paint();
    EXPECT_EQ(vdr::testing::previewRequestCount(), before + 2);
}

TEST_F(Spherical3D, SelectingAnImageTurnsTheCameraOnlyForASelectedIndex)
{
    images(3);
    pano().selectedImages[1]->geometry.yaw = 33.0;
    pano().selectedImages[1]->geometry.pitch = -12.0;
    for (int32_t index : {3, -1, 100}) {
        renderer_->selectImage(view_.get(), index);
        EXPECT_EQ(renderer_->camera.yaw, 180.0) << index;
        EXPECT_EQ(renderer_->camera.pitch, 0.0) << index;
    }
    renderer_->selectImage(view_.get(), 1);
    EXPECT_EQ(renderer_->camera.yaw, 33.0);
    EXPECT_EQ(renderer_->camera.pitch, -12.0);
    EXPECT_EQ(renderer_->camera.fov, 115.0);
}

TEST_F(Spherical3D, ViewDirectionsAreRadiansInAndDegreesOut)
{
    images(1);
    renderer_->setViewDirection(M_PI / 2.0, -M_PI / 4.0, view_.get());
    double yaw = 0, pitch = 0, h = 0, v = 0;
    ASSERT_TRUE(renderer_->currentView(yaw, pitch, h, v, view_.get()));
    EXPECT_NEAR(yaw, 90.0, 1e-12);
    EXPECT_NEAR(pitch, -45.0, 1e-12);
    EXPECT_EQ(h, 115.0);
    // No window: a square viewport.
    EXPECT_NEAR(v, 115.0, 1e-9);
    doc_->state.viewTab = 0;
    EXPECT_FALSE(renderer_->currentView(yaw, pitch, h, v, view_.get()));
    renderer_->setViewDirection(0.0, 0.0, view_.get());
    EXPECT_NEAR(renderer_->camera.yaw, 90.0, 1e-12);
}

TEST_F(Spherical3D, TheVerticalFieldOfViewFollowsTheViewportsAspect)
{
    images(1);
    Renderer3D windowed(doc_.get(), view_.get(), windowWithViewport(400, 100), &type_);
    windowed.camera.fov = 90.0;
    double yaw = 0, pitch = 0, h = 0, v = 0;
    ASSERT_TRUE(windowed.currentView(yaw, pitch, h, v, view_.get()));
    EXPECT_EQ(h, 90.0);
    EXPECT_NEAR(v, 2.0 * std::atan(0.25) * 180.0 / M_PI, 1e-9);
}

TEST_F(Spherical3D, TheNoticeSitsAtTheBottomLeftOfEvery3DPaint)
{
    images(1);
    for (int32_t type : {1, 8}) {
        type_ = type;
        renderer_->invalidate();
        const QImage target = paint(400, 120);
        int white = 0, whiteTop = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                if ((target.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                    (y >= 60 ? white : whiteTop)++;
        EXPECT_GT(white, 20) << type;
        EXPECT_EQ(whiteTop, 0) << type;
    }
}

TEST(ViewBuffers, ConversionsLeaveMismatchedTargetsAlone)
{
    vdr::tbaseImageData source(4, 3, vdr::kPixelRgba8);
    for (int y = 0; y < 3; ++y)
        std::memset(source.getRow(y), 0x40, 16);
    // Not RGBA 8-bit, or another size: untouched.
    vdr::tbaseImageData half(4, 3, vdr::kPixelRgbaHalf);
    for (int y = 0; y < 3; ++y)
        std::memset(half.getRow(y), 0x11, 32);
    Renderer3D::imageToBuffer(source, half, nullptr);
    EXPECT_EQ(half.getRow(2)[31], 0x11);
    vdr::tbaseImageData small(3, 3, vdr::kPixelRgba8);
    std::memset(small.getRow(0), 0x22, 12);
    Renderer3D::imageToBuffer(source, small, nullptr);
    EXPECT_EQ(small.getRow(0)[0], 0x22);
    // Same size and RGBA 8-bit: copied.
    vdr::tbaseImageData same(4, 3, vdr::kPixelRgba8);
    Renderer3D::imageToBuffer(source, same, nullptr);
    EXPECT_EQ(same.getRow(2)[15], 0x40);

    vdr::hdr::PostProcessTonemap tonemap;
    QImage view(5, 3, QImage::Format_RGB32);
    view.fill(kSentinel);
    Renderer3D::bufferToScreen(&source, view, vdr::trect{0, 0, 5, 3}, tonemap);
    Renderer3D::bufferToScreen(nullptr, view, vdr::trect{0, 0, 5, 3}, tonemap);
    EXPECT_EQ(view.pixel(0, 0), kSentinel);
    QImage fits(4, 3, QImage::Format_RGB32);
    fits.fill(kSentinel);
    Renderer3D::bufferToScreen(&source, fits, vdr::trect{1, 1, 3, 2}, tonemap);
    EXPECT_EQ(fits.pixel(1, 1), 0xFF404040u);
    EXPECT_EQ(fits.pixel(2, 1), 0xFF404040u);
    EXPECT_EQ(fits.pixel(3, 1), kSentinel);
    EXPECT_EQ(fits.pixel(1, 0), kSentinel);
}

} // namespace

namespace {

int countColour(const QImage& image, uint32_t colour, int y0 = 0, int y1 = -1)
{
    if (y1 < 0)
        y1 = image.height();
    // The lines are smoothed: a pixel counts when it lies near the colour.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - int((colour >> 16) & 255)) < 48 &&
                 std::abs(qGreen(p) - int((colour >> 8) & 255)) < 48 && std::abs(qBlue(p) - int(colour & 255)) < 48;
        }
    return n;
}

// Pixels that no longer show the work area.
int countChanged(const QImage& image, int y0, int y1, int x0 = 0, int x1 = -1)
{
    if (x1 < 0)
        x1 = image.width();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) != 0x203040u;
    return n;
}

TEST_F(Spherical3D, MarkedImagesBehindTheCameraDrawNoOutlineAndNoNumber)
{
    const bool numbers = vdr::appSettings.form.showImgNumber;
    vdr::appSettings.form.showImgNumber = true;
    images(1);
    vdr::InputImage& image = *pano().selectedImages[0];
    image.selected = true;
    const struct {
        const char* name;
        double yaw;
        bool shows;
    } cases[] = {{"in front", 180.0, true}, {"behind", 0.0, false}, {"crossing the camera plane", 120.0, true}};
    for (const auto& c : cases) {
        image.geometry.yaw = c.yaw;
        renderer_->invalidate();
        const QImage target = paint(200, 150);
        const int marker = countColour(target, vdr::markerColour(), 0, 100);
        if (c.shows)
            EXPECT_GT(marker, 20) << c.name;
        else
            EXPECT_EQ(marker, 0) << c.name;
    }
    // Behind the camera the view shows only the work area (and the notice).
    image.geometry.yaw = 0.0;
    renderer_->invalidate();
    const QImage behind = paint(200, 150);

    EXPECT_EQ(countColour(behind, 0x203040u, 0, 100), 200 * 100);
    vdr::appSettings.form.showImgNumber = numbers;
}

TEST_F(Spherical3D, TheSphereGridHasAWideEquatorAndMeridiansShortOfThePoles)
{
    images(1);
    pano().selectedImages[0]->geometry.yaw = 0.0; // behind: the grid over the plain work area
    view_->showGrid = true;
    QImage level = paint(200, 150);
    // The equator covers rows 74 and 75 all along; other rows only meet
    // the meridians.
    EXPECT_GT(countChanged(level, 74, 76), 380);
    EXPECT_LT(countChanged(level, 72, 73), 80);
    EXPECT_LT(countChanged(level, 77, 78), 80);
    ASSERT_EQ(renderer_->sphereGrid.size(), 30u * 61u);
    for (double pitch : {90.0, -90.0}) {
        renderer_->camera.pitch = pitch;
        renderer_->invalidate();
        const QImage pole = paint(200, 200);
        int nearCentre = 0, ring = 0;
        for (int y = 90; y < 110; ++y)
            for (int x = 90; x < 110; ++x) {
                const bool on = (pole.pixel(x, y) & 0xFFFFFFu) != 0x203040u;
                const int d2 = (x - 100) * (x - 100) + (y - 100) * (y - 100);
                nearCentre += on && d2 <= 9;
                ring += on;
            }
        EXPECT_EQ(nearCentre, 0) << pitch;
        EXPECT_GT(ring, 10) << pitch;
    }
}

TEST_F(Spherical3D, ANumberShowsOnlyWhenItsImagesCentreIsInTheView)
{
    const bool numbers = vdr::appSettings.form.showImgNumber;
    images(1);
    vdr::InputImage& image = *pano().selectedImages[0];
    // The view spans 57.5 degrees either side of yaw 180.
    const struct {
        const char* name;
        double yaw;
        bool numbered;
    } cases[] = {{"centre inside", 150.0, true}, {"centre just outside, the image partly in view", 121.0, false}};
    for (const auto& c : cases) {
        image.geometry.yaw = c.yaw;
        vdr::appSettings.form.showImgNumber = false;
        renderer_->invalidate();
        const QImage plain = paint(200, 150);
        vdr::appSettings.form.showImgNumber = true;
        renderer_->invalidate();
        const QImage numbered = paint(200, 150);
        EXPECT_GT(countChanged(plain, 0, 100), 100) << c.name; // the image shows
        EXPECT_EQ(plain != numbered, c.numbered) << c.name;
    }
    vdr::appSettings.form.showImgNumber = numbers;
}

TEST_F(Spherical3D, TheOverviewsContentFollowsTheViewWidthInColumnsOfThumbnails)
{
    images(6);
    const int32_t cell = renderer_->imageOverview->margin() + renderer_->imageOverview->thumbnailSize();
    const struct {
        const char* name;
        int32_t tab;
        int32_t stage;
        int32_t viewWidth;
        int32_t columns;
    } cases[] = {
        {"narrow", 0, 1, cell * 2, 4},       {"ten cells", 0, 1, cell * 10 + cell - 1, 10},
        {"aligned", 0, 5, cell * 6, 6},      {"3D tab keeps the count", 1, 1, cell * 10, 7},
    };
    for (const auto& c : cases) {
        doc_->state.viewTab = c.tab;
        pano().state->stage = c.stage;
        pano().thumbsPerRow = 7;
        pano().overviewWidth = -1;
        renderer_->viewWidth = c.viewWidth;
        renderer_->contentSize(view_.get());
        EXPECT_EQ(pano().thumbsPerRow, c.columns) << c.name;
        int32_t w = 0, h = 0;
        pano().canvasSize(w, h);
        EXPECT_EQ(renderer_->contentWidth, view_->toScreen(w)) << c.name;
        EXPECT_EQ(renderer_->contentHeight, view_->toScreen(h)) << c.name;
        // Once aligned, the overview has laid the images out.
        if (c.stage >= 5) {
            EXPECT_GE(pano().overviewWidth, 0) << c.name;
        }
        if (c.tab == 1) {
            EXPECT_EQ(renderer_->contentWidth, view_->toScreen(10)) << c.name;
        }
    }
}

TEST_F(Spherical3D, TheGraphicsToolShowsInsertedGraphicsAndTheirOutlines)
{
    for (bool projected : {false, true}) {
        const struct {
            const char* name;
            bool projected;
        } c{projected ? "projected" : "flat", projected};
        reset();
        images(1);
        pano().selectedImages[0]->geometry.yaw = 0.0; // behind: the graphic over the plain work area
        vdr::InsertedGraphic& item = graphic(c.projected);
        // Other tools leave the graphic out.
        QImage target = paint(200, 150);
        EXPECT_EQ(target.pixel(100, 75) & 0xFFFFFFu, 0x203040u) << c.name;
        toolMode(vdr::ToolMode::Graphics);
        target = paint(200, 150);
        // Red only in the middle of the view, where the graphic lies.
        EXPECT_GT(countColour(target.copy(85, 60, 30, 30), 0xFF0000u), 20) << c.name;
        EXPECT_EQ(countColour(target, 0xFF0000u), countColour(target.copy(85, 60, 30, 30), 0xFF0000u)) << c.name;
        EXPECT_EQ(countColour(target, vdr::highlightColour(), 0, 150), 0) << c.name;
        // The current graphic thin in the highlight colour, a marked one
        // wide in the marker colour, both around the middle.
        pano().graphics->currentIndex = 0;
        target = paint(200, 150);
        const int thin = countColour(target, vdr::highlightColour(), 0, 150);
        EXPECT_GT(thin, 10) << c.name;
        EXPECT_EQ(countColour(target, vdr::highlightColour(), 0, 40), 0) << c.name;
        pano().graphics->currentIndex = -1;
        item.image->selected = true;
        target = paint(200, 150);
        EXPECT_GT(countColour(target, vdr::markerColour(), 0, 150), thin) << c.name;
    }
}

} // namespace

namespace {

using korvane::test::scrollRecord;

// The flat view of the 2D tab over a 3600 x 1800 content, 400 x 200 shown.
class FlatMap : public Spherical3D {
protected:
    void SetUp() override
    {
        Spherical3D::SetUp();
        doc_->state.viewTab = 2;
        scrollRecord().extent = {1800, 3600};
        flat().viewWidth = 400;
        flat().viewHeight = 200;
    }
    vdr::FlatPanoramaView& flat() { return renderer_->flatView; }
};

TEST_F(FlatMap, TheDirectionOfThe3DViewScrollsTheMap)
{
    const struct {
        const char* name;
        bool spherical;
        double yaw, pitch;
        int32_t x, y;
    } cases[] = {
        // A quarter of the width and half the height, less half the view.
        {"spherical, yaw 90", true, M_PI / 2.0, 0.0, 900 - 200, 900 - 100},
        // Straight up the cylinder stops at its top row (+80 degrees).
        {"cylindrical, straight up", false, 0.0, M_PI / 2.0, -200, int32_t(-0.5 - 100)},
        {"cylindrical, straight down", false, 0.0, -M_PI / 2.0, -200,
         int32_t(3600 / (2.0 * M_PI) * 2.0 * std::tan(80.0 * M_PI / 180.0) - 0.5 - 100)},
    };
    for (const auto& c : cases) {
        pano().spherical = c.spherical;
        renderer_->setViewDirection(c.yaw, c.pitch, view_.get());
        EXPECT_EQ(scrollRecord().value[1], c.x) << c.name;
        EXPECT_EQ(scrollRecord().value[0], c.y) << c.name;
    }
}

TEST_F(FlatMap, TheCurrentViewIsFiniteBeforeAnyScrollRangeAndAtMost360Wide)
{
    double yaw = 0, pitch = 0, h = 0, v = 0;
    for (bool spherical : {true, false}) {
        pano().spherical = spherical;
        scrollRecord().extent = {0, 0};
        ASSERT_TRUE(renderer_->currentView(yaw, pitch, h, v, view_.get()));
        EXPECT_TRUE(std::isfinite(yaw) && std::isfinite(pitch) && std::isfinite(h) && std::isfinite(v))
            << spherical;
        // 3600 columns of content in a 4000 pixel view: the whole turn.
        scrollRecord().extent = {1800, 3600};
        flat().viewWidth = 4000;
        ASSERT_TRUE(renderer_->currentView(yaw, pitch, h, v, view_.get()));
        EXPECT_EQ(h, 360.0) << spherical;
        flat().viewWidth = 400;
    }
    // Back from where setViewDirection scrolled.
    pano().spherical = true;
    renderer_->setViewDirection(M_PI / 2.0, M_PI / 8.0, view_.get());
    ASSERT_TRUE(renderer_->currentView(yaw, pitch, h, v, view_.get()));
    EXPECT_NEAR(yaw, 90.0, 0.1);
    EXPECT_NEAR(pitch, 22.5, 0.1);
    EXPECT_NEAR(h, 40.0, 0.2);
}

TEST_F(FlatMap, DraggingCropEdgesKeepsTheirLimits)
{
    vdr::tFOVSection& range = pano().panoramaRange;
    // The record is packed: its values are read and written one by one.
    auto c = [&](int i) -> double { return range.extent[i]; };
    auto set = [&](double a, double b, double d, double e) {
        range.extent[0] = a;
        range.extent[1] = b;
        range.extent[2] = d;
        range.extent[3] = e;
    };
    const struct {
        const char* name;
        bool spherical;
        int32_t edge, coordinate;
        int32_t index;
        double expected;
    } cases[] = {
        {"cylindrical pitch-to far up", false, 3, -100000, 3, -65.0},
        {"yaw-from past yaw-to", true, 0, 399, 0, 9.5},
        {"spherical pitch-from past the pole", true, 2, -100000, 2, -90.0},
    };
    for (const auto& k : cases) {
        pano().spherical = k.spherical;
        set(0.0, 10.0, -90.0, 90.0);
        EXPECT_EQ(flat().dragCropEdge(k.coordinate, k.edge, 400, 200), 0);
        EXPECT_NEAR(c(k.index), k.expected, 1e-9) << k.name;
        EXPECT_GE(c(1) - c(0), 0.5) << k.name;
        EXPECT_GE(c(3) - c(2), 0.5) << k.name;
    }
    // A minimised view leaves the stored range alone.
    const double before[4] = {c(0), c(1), c(2), c(3)};
    for (auto [w, h] : {std::pair{0, 200}, std::pair{400, 0}, std::pair{-1, -1}})
        for (int32_t edge = 0; edge < 4; ++edge) {
            EXPECT_EQ(flat().dragCropEdge(10, edge, w, h), 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(c(i), before[i]);
        }
}

TEST_F(FlatMap, TheGraphicsAndCropToolsShowInsertedGraphicsOnlyTheGraphicsToolOutlinesThem)
{
    for (bool projectedGraphic : {false, true}) {
        reset();
        const struct {
            const char* name;
            bool projected;
        } c{projectedGraphic ? "projected" : "flat", projectedGraphic};
        doc_->state.viewTab = 2;
        images(1);
        pano().selectedImages[0]->geometry.yaw = 0.0;
        pano().state->stage = 5;
        // The view's middle shows yaw 180, pitch 0.
        scrollRecord().value[1] = 1600;
        scrollRecord().value[0] = 800;
        vdr::InsertedGraphic& item = graphic(c.projected);
        if (!c.projected) {
            // A flat graphic is placed on the document's canvas: in the
            // view's middle, a tenth of its width wide.
            int32_t cw = 0, ch = 0;
            pano().canvasSize(cw, ch);
            item.position[0] = 1800.0 / cw;
            item.position[1] = 900.0 / ch;
            item.size[0] = 40.0 / cw;
        }
        QImage target = paint(400, 200);
        EXPECT_NE(target.pixel(207, 93) & 0xFFFFFFu, 0xFF0000u) << c.name;
        for (int32_t mode : {vdr::ToolMode::Graphics, vdr::ToolMode::Render}) {
            toolMode(mode);
            target = paint(400, 200);
            // Off the middle, where the crop frame's dashed lines run.
            EXPECT_EQ(target.pixel(207, 93) & 0xFFFFFFu, 0xFF0000u) << c.name << " " << mode;
            EXPECT_NE(target.pixel(20, 100) & 0xFFFFFFu, 0xFF0000u) << c.name << " " << mode;
        }
        item.image->selected = true;
        pano().graphics->currentIndex = 0;
        toolMode(vdr::ToolMode::Render);
        target = paint(400, 200);
        EXPECT_EQ(countColour(target, vdr::highlightColour(), 0, 200), 0) << c.name;
        toolMode(vdr::ToolMode::Graphics);
        target = paint(400, 200);
        EXPECT_GT(countColour(target, vdr::highlightColour(), 0, 200) + countColour(target, vdr::markerColour(), 0, 200),
                  40)
            << c.name;
    }
}

TEST_F(FlatMap, TheCropFrameHasGuideTicksAndDashedMiddleLines)
{
    images(1);
    pano().selectedImages[0]->geometry.yaw = 180.0; // outside the shown yaw 0 ... 40
    pano().state->stage = 5;
    pano().spherical = true;
    vdr::tFOVSection& range = pano().panoramaRange;
    range.extent[0] = 5.0;
    range.extent[1] = 35.0;
    range.extent[2] = -88.0;
    range.extent[3] = -72.0;
    toolMode(vdr::ToolMode::Render);
    const QImage target = paint(400, 200);
    vdr::ViewPoint2 a, b;
    flat().cropEdgeSegment(400, 200, a, b, 0);
    vdr::ViewPoint2 c, d;
    flat().cropEdgeSegment(400, 200, c, d, 2);
    const int left = int(std::lround(std::min(a.x, c.x))), right = int(std::lround(std::max(a.x, c.x)));
    const int top = int(std::lround(std::min(a.y, c.y))), bottom = int(std::lround(std::max(a.y, c.y)));
    ASSERT_GT(right - left, 100);
    ASSERT_GT(bottom - top, 50);
    const QRgb background = target.pixel((left + right) / 4 + 3, (top + bottom) / 2 + 7);
    // The dashed lines through the middle: broken, in both directions.
    int onColumn = 0, onRow = 0;
    const int mx = (left + right) / 2, my = (top + bottom) / 2;
    for (int y = top + 10; y < bottom - 10; ++y)
        for (int x = mx - 1; x <= mx + 1; ++x)
            onColumn += target.pixel(x, y) != background;
    for (int x = left + 10; x < right - 10; ++x)
        for (int y = my - 1; y <= my + 1; ++y)
            onRow += target.pixel(x, y) != background;
    EXPECT_GT(onColumn, (bottom - top - 20) / 3) << "column";
    EXPECT_LT(onColumn, 3 * (bottom - top - 20)) << "column";
    EXPECT_GT(onRow, (right - left - 20) / 3) << "row";
    // The middle ticks stand in from the edges in the full marker colour,
    // where the dashed line alone is faint.
    const auto solid = [&](int x0, int x1, int y0, int y1) {
        return countColour(target.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1), vdr::markerColour());
    };
    EXPECT_GT(solid(mx - 1, mx + 1, top + 3, top + 4), 0);
    EXPECT_GT(solid(mx - 1, mx + 1, bottom - 4, bottom - 3), 0);
    EXPECT_GT(solid(left + 3, left + 4, my - 1, my + 1), 0);
    EXPECT_EQ(solid(mx - 1, mx + 1, my - 20, my - 10), 0);
}

TEST_F(FlatMap, ScrollingMissesTheCacheAndUnloadedImagesSkipTheRender)
{
    images(2);
    pano().state->stage = 5;
    QImage target = paint(400, 200);
    ASSERT_TRUE(flat().cacheValid);
    EXPECT_EQ(flat().cachedSection.kind, 4);
    const double left = flat().cachedSection.extent[0];
    scrollRecord().value[1] = 100;
    target = paint(400, 200);
    EXPECT_NEAR(flat().cachedSection.extent[0], left + 10.0, 1e-9);
    // Without the first image's pixels nothing is rendered or cached.
    pano().selectedImages[0]->workImage.reset();
    pano().selectedImages[1]->workImage.reset();
    pano().gridAlign.enabled = true;
    scrollRecord().value[1] = 200;
    flat().cacheValid = false;
    paint(400, 200);
    EXPECT_FALSE(flat().cacheValid);
    EXPECT_NEAR(flat().cachedSection.extent[0], left + 10.0, 1e-9);
    pano().gridAlign.enabled = false;
}

} // namespace

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "support/TestScreens.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui_MDIChildWin.h"

namespace {

// A multi-row document window at stage 5 with eight images around the
// horizon, switched between its tabs as a person clicks them.
class SphereWindow : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        vdr::uiCallbacks->ui.scrollBar = &korvane::test::fixedContentScroll;
        shown_ = korvane::test::showSphereWindow();
        shown_->viewState->showGrid = true;
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete shown_;
        shown_ = nullptr;
        RecordingScrollBar::TearDown();
    }
    void click(int index)
    {
        QTabBar* bar = shown_->ui->DisplayModeTab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    QImage grab()
    {
        shown_->canvas->viewport()->update();
        return shown_->canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    vdr::MDIChildWin* shown_ = nullptr;
};

TEST_F(SphereWindow, ScreenshotOfThe3DViewAfterATripThroughTheFlatMap)
{
    click(1);
    vdr::Renderer3D* spherical = shown_->renderer3D();
    ASSERT_NE(spherical, nullptr);
    spherical->camera.yaw = 90.0;
    spherical->camera.pitch = 20.0;
    click(2);
    ASSERT_EQ(shown_->document()->state.viewTab, 2);
    double yaw = 0, pitch = 0, h = 0, v = 0;
    ASSERT_TRUE(spherical->currentView(yaw, pitch, h, v, shown_->viewState.get()));
    // Scroll positions are whole pixels and the view's last row is not
    // counted: the direction comes back to within a couple of degrees.
    EXPECT_NEAR(yaw, 90.0, 2.0);
    EXPECT_NEAR(pitch, 20.0, 2.0);
    // A crop edge dragged to the middle of the flat view lands in the
    // panorama's range at the view's centre.
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*shown_->panorama());
    vdr::FlatPanoramaView& flat = spherical->flatView;
    flat.dragCropEdge(flat.viewWidth / 2, 0, flat.viewWidth, flat.viewHeight);
    // The record is packed: its values are copied before the checks bind them.
    const double yawFrom = pano.panoramaRange.extent[0], yawTo = pano.panoramaRange.extent[1];
    EXPECT_NEAR(yawFrom, yaw, 0.5);
    EXPECT_EQ(yawTo, 360.0);
    spherical->camera.yaw = 0.0;
    click(1);
    EXPECT_NEAR(spherical->camera.yaw, yaw, 1e-9);
    EXPECT_NEAR(spherical->camera.pitch, pitch, 1e-9);

    spherical->camera.pitch = 0.0;
    const QImage shot = grab();
    korvane::test::saveTestScreen(shot, "view-3d.png");
    // The notice in the bottom-left corner: white text there, none above.
    int white = 0;
    for (int y = shot.height() - 40; y < shot.height(); ++y)
        for (int x = 0; x < 200; ++x)
            white += (shot.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_GT(white, 20);
    // The equator crosses the middle row, drawn over the images.
    const int mid = shot.height() / 2;
    int changed = 0;
    for (int x = 0; x < shot.width(); ++x)
        changed += shot.pixel(x, mid) != shot.pixel(x, mid - 8);
    EXPECT_GT(changed, shot.width() / 2);
}

} // namespace
