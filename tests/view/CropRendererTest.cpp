// The frame of the dialog renderers and the crop renderer: the image
// placed and sampled in the view, the scroll ranges and zoom, the circle's
// hit test and its drags, and the crop dialog driven with the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "DialogRendererTestSupport.h"
#include "support/TestScreens.h"
#include "view/renderers/DialogRenderer.h"

namespace korvane::test {
namespace {

using vdr::CropRenderer;

class CropRendererTest : public DialogRendererTest {
protected:
    // A renderer on a canvas of w x h showing image `index`.
    void open(int w, int h, int32_t index)
    {
        view = canvas(w, h);
        renderer = std::make_unique<CropRenderer>(&panorama, view.get(), &hooks);
        view->renderHost = renderer.get();
        if (index >= 0) {
            renderer->image = panorama.images[size_t(index)]->image.get();
            renderer->imageIndex = index;
        }
        renderer->updateScrollRanges();
        paint();
    }

    void paint()
    {
        view->canvas->ensureBufferSize();
        QRect whole = view->canvas->buffer.rect();
        renderer->render(&view->canvas->buffer, &whole);
    }

    const QImage& buffer() const { return view->canvas->buffer; }
    const vdr::CameraGeometry& circle(int i) const { return panorama.images[size_t(i)]->geometry; }

    void TearDown() override
    {
        if (view)
            view->renderHost = nullptr;
        renderer.reset();
        view.reset();
        DialogRendererTest::TearDown();
    }

    struct Hooks : vdr::CropDialogHooks {
        bool imgCheckBoxChecked() const override { return onlyThis; }
        void updateCropInfo() override { ++updates; }
        bool onlyThis = false;
        int updates = 0;
    } hooks;
    std::unique_ptr<vdr::ScrollCanvasWidget> view;
    std::unique_ptr<CropRenderer> renderer;
};

TEST_F(CropRendererTest, PaintBeforeAnImageIsChosenShowsOnlyTheBackground)
{
    addImage(40, 30, true);
    open(120, 90, -1);
    const uint32_t background = vdr::dialogViewBackground();
    for (int y = 0; y < buffer().height(); y += 7)
        for (int x = 0; x < buffer().width(); x += 5)
            ASSERT_EQ(pixelAt(buffer(), x, y) & 0xFFFFFF, background) << x << "," << y;
}

TEST_F(CropRendererTest, SmallImageIsCentredAndScrollingDoesNotMoveIt)
{
    // Wider than the view, lower than it: centred vertically only.
    addImage(400, 30, true);
    open(200, 150, 0);
    const int oy = 60; // (150 - 30) / 2
    EXPECT_EQ(pixelAt(buffer(), 10, oy + 4), patternPixel(10, 4) | 0xFF000000u);
    EXPECT_EQ(pixelAt(buffer(), 10, oy - 1) & 0xFFFFFF, vdr::dialogViewBackground());
    view->horizontalScrollBar()->setValue(50);
    view->verticalScrollBar()->setValue(20); // empty range: stays 0
    paint();
    EXPECT_EQ(pixelAt(buffer(), 10, oy + 4), patternPixel(60, 4) | 0xFF000000u);
    EXPECT_EQ(pixelAt(buffer(), 10, oy - 1) & 0xFFFFFF, vdr::dialogViewBackground());
}

TEST_F(CropRendererTest, FullyTransparentPixelShowsTheBackground)
{
    vdr::PanoImage* image = addImage(40, 30, true);
    reinterpret_cast<uint32_t*>(image->getRow(3))[5] |= 0xFF000000u;
    reinterpret_cast<uint32_t*>(image->getRow(3))[6] |= 0x80000000u;
    circle(0); // circle stays off the pixels looked at below
    panorama.images[0]->geometry.circleDiameter = 0.1;
    open(40, 30, 0);
    EXPECT_EQ(pixelAt(buffer(), 5, 3) & 0xFFFFFF, vdr::dialogViewBackground());
    EXPECT_EQ(pixelAt(buffer(), 6, 3), patternPixel(6, 3) | 0xFF000000u);
}

TEST_F(CropRendererTest, CircleIsDrawnInRedOnItsLineAfterTheBufferGrew)
{
    addImage(100, 80, true);
    panorama.images[0]->geometry.circleDiameter = 0.5; // radius 20
    // The back buffer grows after the renderer was made.
    open(60, 50, 0);
    view->resize(100, 80);
    QApplication::processEvents();
    paint();
    const uint32_t onLine = pixelAt(buffer(), 70, 40);
    EXPECT_GT((onLine >> 16) & 0xFF, 0xC0u);
    EXPECT_LT((onLine >> 8) & 0xFF, 0x40u);
    EXPECT_EQ(pixelAt(buffer(), 50, 40), patternPixel(50, 40) | 0xFF000000u);
}

TEST_F(CropRendererTest, ZoomKeepsTheTopLeftPointAndSetsTheScrollRanges)
{
    addImage(1000, 800, false);
    open(200, 100, 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 800);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 700);
    EXPECT_EQ(view->horizontalScrollBar()->pageStep(), 200);
    view->horizontalScrollBar()->setValue(300);
    view->verticalScrollBar()->setValue(100);
    renderer->setZoom(2.0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 300); // int(1000 / 2) - 200
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 300);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 150);
    EXPECT_EQ(view->verticalScrollBar()->value(), 50);
}

TEST_F(CropRendererTest, HitTestAnglesAndDragKinds)
{
    addImage(200, 200, false);
    panorama.images[0]->geometry.circleDiameter = 0.5; // radius 50 around (100, 100)
    open(200, 200, 0);
    struct Case {
        int x, y;
        bool nearEdge, inside;
        double angle;
    } cases[] = {
        {150, 100, true, false, 180.0}, // right of the centre, on the line
        {100, 50, true, false, 90.0},   // above
        {53, 100, true, true, 360.0},   // 3 pixels inside the line, left
        {100, 160, false, false, 270.0},
        {110, 100, false, true, 180.0},
    };
    for (const Case& c : cases) {
        bool nearEdge = false, inside = false;
        double angle = -1, distance = 0;
        ASSERT_TRUE(renderer->hitTest(c.x, c.y, nearEdge, inside, angle, distance));
        EXPECT_EQ(nearEdge, c.nearEdge) << c.x << "," << c.y;
        EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.x << "," << c.y;
    }
    renderer->beginPress(53, 100);
    EXPECT_TRUE(renderer->radiusDrag);
    EXPECT_TRUE(renderer->centreDrag);
    EXPECT_NEAR(renderer->pressDistance, 47.0, 1e-9);
}

TEST_F(CropRendererTest, RimDragAtZoomTwoRaisesTheRadiusFraction)
{
    addImage(4000, 3000, false);
    open(400, 300, 0);
    renderer->setZoom(2.0);
    double centre[2], radius;
    ASSERT_TRUE(renderer->circleInView(centre, radius));
    const int x = int(std::lround(centre[0] + radius));
    const int y = int(std::lround(centre[1]));
    renderer->beginPress(x, y);
    ASSERT_TRUE(renderer->radiusDrag);
    QRect out;
    renderer->handleMouse(x + 50, y, out, vdr::MouseLeftButton);
    EXPECT_NEAR(circle(0).circleDiameter - 0.8, 0.0667, 0.0001);
    EXPECT_EQ(out, QRect(0, 0, 400, 300));
    EXPECT_EQ(hooks.updates, 1);
}

TEST_F(CropRendererTest, RimDragThroughTheCentreKeepsOnePixelOfRadius)
{
    addImage(400, 300, false);
    open(400, 300, 0);
    double centre[2], radius;
    ASSERT_TRUE(renderer->circleInView(centre, radius));
    // Pressed 5 pixels outside the line, dragged past the centre.
    const int x = int(std::lround(centre[0] + radius + 5));
    const int y = int(std::lround(centre[1]));
    renderer->beginPress(x, y);
    ASSERT_TRUE(renderer->radiusDrag);
    QRect out;
    for (int step = x; step >= int(centre[0]) - 3; step -= 10)
        renderer->handleMouse(step, y, out, vdr::MouseLeftButton);
    renderer->handleMouse(int(centre[0]) + 1, y, out, vdr::MouseLeftButton);
    EXPECT_GT(circle(0).circleDiameter, 0.0);
    EXPECT_NEAR(circle(0).circleDiameter, 2.0 / 300.0, 1e-12);
}

TEST_F(CropRendererTest, CentreDragReachesTheImagesOfTheSameFullSizeUnlessOnlyThisImage)
{
    addImage(300, 200, false);
    addImage(300, 200, false);
    addImage(200, 300, false);
    addImage(300, 200, false);
    for (const bool onlyThis : {false, true}) {
        for (auto* input : panorama.images)
            input->geometry.circleCentreX = 0.5;
        hooks.onlyThis = onlyThis;
        open(300, 200, 1);
        renderer->beginPress(150, 100);
        ASSERT_TRUE(renderer->centreDrag);
        ASSERT_FALSE(renderer->radiusDrag);
        QRect out;
        renderer->handleMouse(180, 100, out, vdr::MouseLeftButton);
        EXPECT_DOUBLE_EQ(circle(1).circleCentreX, 0.6);
        EXPECT_DOUBLE_EQ(circle(0).circleCentreX, onlyThis ? 0.5 : 0.6) << onlyThis;
        EXPECT_DOUBLE_EQ(circle(3).circleCentreX, onlyThis ? 0.5 : 0.6) << onlyThis;
        EXPECT_DOUBLE_EQ(circle(2).circleCentreX, 0.5) << onlyThis;
        renderer->endPress();
    }
}

TEST_F(CropRendererTest, MovesWithoutTheLeftButtonOrAPressChangeNothing)
{
    addImage(300, 200, false);
    open(300, 200, 0);
    QRect out;
    renderer->handleMouse(180, 100, out, vdr::MouseLeftButton); // no press
    EXPECT_EQ(out, QRect(-1, -1, -1, -1));
    renderer->beginPress(150, 100);
    renderer->handleMouse(180, 100, out, 0);
    EXPECT_EQ(out, QRect(-1, -1, -1, -1));
    EXPECT_DOUBLE_EQ(circle(0).circleCentreX, 0.5);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
}

// The crop dialog as a user drives it: the rim dragged outwards, then the
// centre dragged to the right.
TEST_F(DialogRendererTest, CropDialogScreenshotDragsRimAndCentre)
{
    addImage(320, 240, true);
    addImage(320, 240, true);
    CropTestDialog dialog(&panorama);
    dialog.resize(320, 270);
    dialog.show();
    // On X the window's size arrives with its first exposure.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    dialog.renderer->image = panorama.images[0]->image.get();
    dialog.renderer->imageIndex = 0;
    dialog.renderer->updateScrollRanges();
    QWidget* viewport = dialog.view->viewport();
    viewport->repaint();
    double centre[2], radius;
    ASSERT_TRUE(dialog.renderer->circleInView(centre, radius));
    const QPoint rim(int(std::lround(centre[0] + radius)), int(std::lround(centre[1])));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rim);
    sendMouse(viewport, QEvent::MouseMove, rim + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, rim + QPoint(10, 0));
    const double expectedRadius = 0.8 + 2.0 / 240.0 * 10.0;
    EXPECT_NEAR(panorama.images[0]->geometry.circleDiameter, expectedRadius, 1e-9);

    ASSERT_TRUE(dialog.renderer->circleInView(centre, radius));
    const QPoint middle{int(centre[0]), int(centre[1])};
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, middle);
    sendMouse(viewport, QEvent::MouseMove, middle + QPoint(32, -24), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, middle + QPoint(32, -24));
    const auto& g = panorama.images[0]->geometry;
    EXPECT_NEAR(g.circleCentreX, 0.5 + 32.0 / 320.0, 1e-9);
    EXPECT_NEAR(g.circleCentreY, 0.5 - 24.0 / 240.0, 1e-9);
    EXPECT_NEAR(g.circleDiameter, expectedRadius, 1e-9);
    // "Nur dieses Bild" is off: the other image of the same size follows.
    EXPECT_NEAR(panorama.images[1]->geometry.circleCentreX, g.circleCentreX, 1e-12);
    EXPECT_EQ(dialog.cropInfoUpdates, 2);
    saveTestScreen(dialog.grab().toImage(), "renderer-crop.png");
}

} // namespace
} // namespace korvane::test
