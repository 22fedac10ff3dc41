// The mask editor's view and brush: the tint of masked pixels, the brush
// footprint, stamps and strokes in every pixel type, Shift strokes, the
// Alt-drag of the brush size, the brush outline, and the mask dialog
// driven with the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include <cstring>

#include "DialogRendererTestSupport.h"
#include "support/TestScreens.h"
#include "view/renderers/MaskBrush.h"

namespace korvane::test {
namespace {

using vdr::MaskBrush;
using vdr::MaskRenderer;

class MaskRendererTest : public DialogRendererTest {
protected:
    void TearDown() override
    {
        dialog.reset();
        DialogRendererTest::TearDown();
    }

    MaskRenderer& open(int32_t w, int32_t h)
    {
        addImage(w, h, true);
        dialog = std::make_unique<MaskTestDialog>(&panorama);
        dialog->resize(w, h + dialog->brushSizeBar->sizeHint().height());
        dialog->show();
        // On X the window's size arrives with its first exposure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*dialog));
        QApplication::processEvents();
        MaskRenderer& r = *dialog->renderer;
        r.image = panorama.images[0]->image.get();
        r.imageIndex = 0;
        r.updateScrollRanges();
        paint();
        return r;
    }

    void paint() { dialog->view->viewport()->repaint(); }
    const QImage& buffer() const { return dialog->view->canvas->buffer; }
    vdr::PanoImage& image() { return *panorama.images[0]->image; }
    uint8_t fourth(int32_t x, int32_t y) { return image().getRow(y)[size_t(x) * 4 + 3]; }

    std::unique_ptr<MaskTestDialog> dialog;
};

TEST_F(MaskRendererTest, MaskedPixelsAreTintedInACheckerboard)
{
    MaskRenderer& r = open(64, 48);
    auto* row = reinterpret_cast<uint32_t*>(image().getRow(2));
    row[3] = 0xFF20C0F0;  // masked, square (0, 0): even
    row[10] = 0xFF20C0F0; // masked, square (1, 0): odd
    row[20] = 0x0020C0F0; // unmasked
    for (const uint32_t colour : {0xFFFF00u, 0xFF00FFu}) {
        r.maskColour = colour;
        paint();
        EXPECT_EQ(pixelAt(buffer(), 3, 2), 0x60FFFFu & colour) << std::hex << colour;
        EXPECT_EQ(pixelAt(buffer(), 10, 2), (0xFF20C0F0u >> 1) & colour & 0x7F7F7Fu) << std::hex << colour;
        EXPECT_EQ(pixelAt(buffer(), 20, 2), 0x20C0F0u);
        if (colour == 0xFF00FFu) {
            EXPECT_EQ((pixelAt(buffer(), 3, 2) >> 8) & 0xFF, 0u);
        }
    }
}

TEST(MaskBrushShape, StrokeSpacingAndTheCornerStamp)
{
    EXPECT_EQ(vdr::maskStrokePositions(0, 0, 100, 0, 20).size(), 51u);
    EXPECT_EQ(vdr::maskStrokePositions(5, 5, 6, 5, 20).size(), 2u); // both ends of a short stroke

    MaskBrush brush;
    brush.setSize(32);
    vdr::PanoImage image(64, 64, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 64; ++y)
        std::memset(image.getRow(y), 0, 64 * 4);
    brush.stamp(&image, 0, 0, true);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const bool underFootprint = x < 16 && y < 16 && brush.footprint[size_t(y + 16) * 32 + size_t(x + 16)] == 255;
            ASSERT_EQ(image.getRow(y)[x * 4 + 3], underFootprint ? 255 : 0) << x << "," << y;
            ASSERT_EQ(image.getRow(y)[x * 4], 0) << x << "," << y;
        }
    }
    EXPECT_EQ(image.getRow(0)[15 * 4 + 3], 255);
    EXPECT_EQ(image.getRow(15)[15 * 4 + 3], 0); // outside the round footprint
    brush.square = 1;
    brush.setSize(-1);
    brush.setSize(4);
    EXPECT_EQ(std::vector<uint8_t>(16, 255), brush.footprint);
}

TEST(MaskBrushShape, MaskingAndUnmaskingWriteTheFourthChannelOfEveryType)
{
    const uint16_t halfOne = 0x3C00;
    const float one = 1.0f;
    const struct {
        uint32_t type;
        size_t offset, width;
        uint64_t masked, unmasked;
    } cases[] = {
        {vdr::kPixelRgba8, 3, 1, 255, 0},
        {vdr::kPixelRgba16, 6, 2, 65535, 0},
        {vdr::kPixelRgbaHalf, 6, 2, 0, halfOne},
        {vdr::kPixelRgbaFloat, 12, 4, 0, 0},
    };
    for (const auto& c : cases) {
        vdr::PanoImage image(8, 8, c.type);
        const size_t bytes = size_t(vdr::pixelTypeBytes(c.type));
        for (int32_t y = 0; y < 8; ++y)
            std::memset(image.getRow(y), 0x11, 8 * bytes);
        MaskBrush brush;
        brush.square = 1;
        brush.setSize(2);
        for (const bool mask : {true, false}) {
            brush.stamp(&image, 4, 4, mask);
            const uint8_t* p = image.getRow(4) + 4 * bytes;
            uint64_t value = 0;
            std::memcpy(&value, p + c.offset, c.width);
            uint64_t expected = mask ? c.masked : c.unmasked;
            if (c.type == vdr::kPixelRgbaFloat && !mask)
                std::memcpy(&expected, &one, 4);
            EXPECT_EQ(value, expected) << c.type << " " << mask;
            EXPECT_EQ(p[0], 0x11) << c.type; // colours untouched
            EXPECT_EQ(image.getRow(6)[6 * bytes + c.offset], 0x11) << c.type; // outside the brush
        }
    }
}

TEST_F(MaskRendererTest, MiddleButtonOnlyHidesTheCursor)
{
    MaskRenderer& r = open(64, 48);
    QRect out;
    r.mousePress(20, 20, out, 0, 0);
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(fourth(20, 20), 0);
    EXPECT_DOUBLE_EQ(r.lastPaintPos.x, -10000.0);
    EXPECT_EQ(dialog->view->viewport()->cursor().shape(), Qt::BlankCursor);
}

TEST_F(MaskRendererTest, AltDragSetsTheBrushSizeWithinTheSlider)
{
    MaskRenderer& r = open(200, 100);
    dialog->brushSizeBar->setValue(50);
    QRect out;
    const uint32_t alt = vdr::MouseAlt | vdr::MouseLeftButton;
    r.mousePress(100, 50, out, vdr::MouseAlt, 1);
    EXPECT_EQ(fourth(100, 50), 0); // no stamp with Alt
    r.mouseMove(150, 50, out, alt);
    EXPECT_EQ(dialog->brushSizeBar->value(), 100); // 50 * 200 / 200
    r.mouseMove(0, 50, out, alt);
    EXPECT_EQ(dialog->brushSizeBar->value(), 1);
    EXPECT_EQ(r.brush->size, 1);
}

TEST_F(MaskRendererTest, ShiftContinuesAStraightStrokeFromTheLastStamp)
{
    MaskRenderer& r = open(200, 100);
    r.brush->setSize(4);
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 50));
    EXPECT_EQ(fourth(100, 50), 0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(180, 50));
    for (int32_t x = 20; x <= 180; x += 10)
        EXPECT_EQ(fourth(x, 50), 255) << x;
    EXPECT_EQ(fourth(100, 40), 0);
}

TEST_F(MaskRendererTest, BrushOutlineFollowsTheMouseInABrushSizedRepaint)
{
    MaskRenderer& r = open(200, 100);
    r.brush->setSize(20);
    QWidget* viewport = dialog->view->viewport();
    QRect out;
    r.mouseMove(60, 50, out, 0);
    EXPECT_EQ(out, QRect(QPoint(48, 38), QPoint(72, 62)));
    r.brushPos = {60, 50};
    viewport->repaint(out);
    r.mouseMove(140, 50, out, 0);
    r.brushPos = {140, 50};
    viewport->repaint(out);
    const QImage grabbed = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto shown = [](int32_t x, int32_t y) { return patternPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(pixelAt(grabbed, 150, 50) & 0xFFFFFF, shown(150, 50) ^ 0xFFFFFF);
    EXPECT_EQ(pixelAt(grabbed, 130, 50) & 0xFFFFFF, shown(130, 50) ^ 0xFFFFFF);
    EXPECT_EQ(pixelAt(grabbed, 70, 50) & 0xFFFFFF, shown(70, 50)); // the old outline is gone
    EXPECT_EQ(pixelAt(grabbed, 140, 50) & 0xFFFFFF, shown(140, 50));
}

TEST_F(MaskRendererTest, ZoomKeepsTheImagePointUnderTheBrush)
{
    MaskRenderer& r = open(200, 150);
    r.brushPos = {50, 40};
    r.setZoom(0.5); // image point (50, 40) is shown at (100, 80) without scrolling
    EXPECT_EQ(dialog->view->horizontalScrollBar()->value(), 50);
    EXPECT_EQ(dialog->view->verticalScrollBar()->value(), 40);
    const vdr::tpoint shown = r.imageToView(50, 40);
    EXPECT_EQ(shown.x, 50);
    EXPECT_EQ(shown.y, 40);
}

// The mask dialog as a user drives it: a stroke with the left button, part
// of it erased with the right one.
TEST_F(MaskRendererTest, MaskDialogScreenshotPaintsAndErasesAStroke)
{
    MaskRenderer& r = open(240, 160);
    dialog->setBrushSizeValue(16);
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(30, 80));
    for (int x = 40; x <= 210; x += 10)
        sendMouse(viewport, QEvent::MouseMove, {x, 80}, Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(210, 80));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(100, 60));
    for (int y = 70; y <= 100; y += 10)
        sendMouse(viewport, QEvent::MouseMove, {100, y}, Qt::NoButton, Qt::RightButton);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    for (int32_t x = 30; x <= 210; x += 5) {
        const bool erased = x >= 92 && x <= 108;
        EXPECT_EQ(fourth(x, 80), erased ? 0 : 255) << x;
    }
    EXPECT_EQ(fourth(30, 95), 0);
    EXPECT_EQ(fourth(150, 87), 255);
    sendMouse(viewport, QEvent::MouseMove, {170, 120}, Qt::NoButton, Qt::NoButton);
    r.twinPos = {60, 40};
    paint();
    saveTestScreen(dialog->grab().toImage(), "renderer-mask.png");
}

} // namespace
} // namespace korvane::test
