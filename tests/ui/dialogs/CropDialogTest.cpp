// The editor thumbnails and the fisheye crop dialog, offscreen: placement
// and pixels of a thumbnail, the circles the dialog shows, edits, spreads
// and restores, and a drag of the circle's rim on the canvas.

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTableWidget>
#include <QTest>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "support/TestPanorama.h"
#include "support/TestScreens.h"
#include "ui/dialogs/CropDialog.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace {

using vdr::MaskDialog;
using vdr::PanoImage;

uint32_t pixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

// Exact colours: no display transform.
class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override { saved_ = vdr::displayColorManagementEnabled.exchange(false); }
    void TearDown() override { vdr::displayColorManagementEnabled.store(saved_); }
    bool saved_ = true;
};

TEST_F(Thumbnails, PlacementCentresTheSourceRightOfTheIndent)
{
    const vdr::ThumbPlacement p = vdr::thumbPlacement(80, 76, 3000, 2000, 4);
    EXPECT_NEAR(p.scale, 0.025333, 1e-6);
    EXPECT_EQ(p.width, 76);
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(p.x0, 4);
    EXPECT_EQ(p.y0, 13);
    ASSERT_TRUE(p.hasRect);
    EXPECT_EQ(p.left, 4);
    EXPECT_EQ(p.top, 13);
    EXPECT_EQ(p.right, 79);
    EXPECT_EQ(p.bottom, 62);
}

TEST_F(Thumbnails, SourceWithoutPixelsShowsTheBackgroundRightOfATransparentStrip)
{
    PanoImage empty(1, 1, vdr::kPixelRgba8);
    empty.resetGeometry(3000, 2000);
    ASSERT_FALSE(empty.hasStorage());
    QImage target(80, 76, QImage::Format_ARGB32);
    MaskDialog::createThumbImage(nullptr, &empty, target, 0xFF303030u, 4);
    for (int y : {0, 40, 75})
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(pixel(target, x, y), x < 4 ? 0x00303030u : 0xFF303030u) << x << ", " << y;
}

TEST_F(Thumbnails, PixelsOfEveryTypeAreDrawnOneToOne)
{
    auto cm = std::make_unique<vdr::ColorManagement>();
    struct Case {
        uint32_t type;
        bool withColour;
    };
    for (const Case c : {Case{vdr::kPixelRgba8, false}, Case{vdr::kPixelRgba16, false},
                         Case{vdr::kPixelRgbaHalf, true}, Case{vdr::kPixelRgbaFloat, true}}) {
        SCOPED_TRACE(c.type);
        // Without a colour management no display transform runs, even
        // while display colour management is on.
        vdr::displayColorManagementEnabled.store(!c.withColour);
        // 76 x 76 into 80 x 76 with indent 4: scale 1, drawn from column 4.
        PanoImage source(76, 76, c.type);
        const size_t bytes = size_t(vdr::pixelTypeBytes(c.type));
        for (int y = 0; y < 76; ++y) {
            uint8_t* row = source.getRow(y);
            for (int x = 0; x < 76; ++x) {
                uint8_t* p = row + size_t(x) * bytes;
                const bool masked = x == 10 && y == 20;
                if (c.type == vdr::kPixelRgba8) {
                    const uint8_t v[4] = {uint8_t(x * 3), uint8_t(y * 3), uint8_t(x + y), uint8_t(masked ? 255 : 0)};
                    std::memcpy(p, v, 4);
                } else if (c.type == vdr::kPixelRgba16) {
                    const uint16_t v[4] = {uint16_t(x * 800 + 0x35), uint16_t(y * 700 + 0x7F), uint16_t(0x1234),
                                           uint16_t(masked ? 0xFFFF : 0)};
                    std::memcpy(p, v, 8);
                } else if (c.type == vdr::kPixelRgbaHalf) {
                    // The fourth channel of half and float pixels is an
                    // opacity: 0 is empty.
                    const uint16_t v[4] = {uint16_t(0x2000 + x * 100), uint16_t(0x2000 + y * 100), uint16_t(0x3000),
                                           uint16_t(masked ? 0 : 0x3C00)};
                    std::memcpy(p, v, 8);
                } else {
                    const float v[4] = {x / 80.0f, y / 80.0f, 0.25f, masked ? 0.0f : 1.0f};
                    std::memcpy(p, v, 16);
                }
            }
        }
        QImage target(80, 76, QImage::Format_ARGB32);
        vdr::ColorManagement* colour = c.withColour ? cm.get() : nullptr;
        MaskDialog::createThumbImage(colour, &source, target, 0xFF102030u, 4);
        for (int y = 0; y < 76; y += 5) {
            for (int x = 0; x < 76; x += 3) {
                const uint8_t* p = source.getRow(y) + size_t(x) * bytes;
                uint8_t out[4];
                if (c.type == vdr::kPixelRgba8) {
                    std::memcpy(out, p, 4);
                } else if (c.type == vdr::kPixelRgba16) {
                    for (int k = 0; k < 4; ++k)
                        out[k] = p[2 * k + 1];
                } else if (c.type == vdr::kPixelRgbaHalf) {
                    vdr::InternalCMS::pixelHalfToRgba8(&cm->cms, p, out);
                } else {
                    vdr::InternalCMS::pixelFloatToRgba8(&cm->cms, p, out);
                }
                uint32_t expected = 0xFF000000u | out[0] | (uint32_t(out[1]) << 8) | (uint32_t(out[2]) << 16);
                ASSERT_NE(out[3], 255) << "an opaque source pixel";
                ASSERT_EQ(pixel(target, x + 4, y), expected) << x << ", " << y;
            }
        }
        EXPECT_EQ(pixel(target, 14, 20), 0xFF102030u) << "the masked pixel";
    }
}

TEST_F(Thumbnails, ItemCarriesNumberMarkerAndTooltip)
{
    QTableWidget table(1, 1);
    table.setIconSize(QSize(80, 76));
    PanoImage source(3000 / 50, 2000 / 50, vdr::kPixelRgba8);
    std::memset(source.getRow(0), 0, size_t(source.getWidth()) * 4);
    for (int y = 0; y < source.getHeight(); ++y)
        std::memset(source.getRow(y), 0x40, size_t(source.getWidth()) * 4 - 1);
    std::unique_ptr<QTableWidgetItem> plain(
        MaskDialog::createThumbItem(nullptr, &source, QStringLiteral("#3 (a.jpg)"), &table, 3, false));
    std::unique_ptr<QTableWidgetItem> marked(
        MaskDialog::createThumbItem(nullptr, &source, QStringLiteral("#3 (a.jpg)"), &table, 3, true));
    EXPECT_EQ(plain->text(), QString());
    EXPECT_EQ(plain->toolTip(), QStringLiteral("#3 (a.jpg)"));
    const QImage a = plain->icon().pixmap(80, 76).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = marked->icon().pixmap(80, 76).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(a.size(), QSize(80, 76));
    // The number at the top left draws white; the marker only changes the top right.
    bool white = false;
    for (int y = 0; y < 20 && !white; ++y)
        for (int x = 4; x < 30 && !white; ++x)
            white = pixel(a, x, y) == 0xFFFFFFFFu;
    EXPECT_TRUE(white);
    int changedRight = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < 76; ++y)
        for (int x = 0; x < 80; ++x)
            if (pixel(a, x, y) != pixel(b, x, y))
                ++(x >= 60 && y < 25 ? changedRight : changedElsewhere);
    EXPECT_GT(changedRight, 0);
    EXPECT_EQ(changedElsewhere, 0);
}

// A fisheye input: a full-size image of w x h without pixels (its file is
// not read here) and a second image of sw x sh with a bright disc.
vdr::InputImage* fisheye(int32_t w, int32_t h, int32_t sw, int32_t sh, double diameter)
{
    auto full = std::make_unique<PanoImage>(1, 1, vdr::kPixelRgba8);
    full->resetGeometry(w, h);
    auto* input = new vdr::InputImage(std::move(full));
    input->workImage = std::make_unique<PanoImage>(sw, sh, vdr::kPixelRgba8);
    const double r = 0.45 * std::min(sw, sh);
    for (int y = 0; y < sh; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(input->workImage->getRow(y));
        for (int x = 0; x < sw; ++x) {
            const double dx = x - sw / 2.0;
            const double dy = y - sh / 2.0;
            row[x] = dx * dx + dy * dy < r * r ? 0x00C0B0A0u : 0x00050505u;
        }
    }
    input->geometry.circleCentreX = 0.5;
    input->geometry.circleCentreY = 0.5;
    input->geometry.circleDiameter = diameter;
    return input;
}

class CropDialogs : public Thumbnails {
protected:
    void add(int32_t w, int32_t h, int32_t sw, int32_t sh, double diameter)
    {
        panorama.images.append(fisheye(w, h, sw, sh, diameter));
    }
    vdr::CameraGeometry& circle(size_t i) { return panorama.images[i]->geometry; }
    std::unique_ptr<vdr::CropDialog> shown()
    {
        auto dialog = std::make_unique<vdr::CropDialog>(nullptr, &panorama);
        dialog->resize(869, 480);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    korvane::test::TestPanorama panorama;
};

TEST_F(CropDialogs, CirclesPresentAreKeptAndCancelRestoresThem)
{
    add(6000, 4000, 150, 100, 0.9);
    add(6000, 4000, 150, 100, 0.8);
    auto dialog = shown();
    EXPECT_DOUBLE_EQ(circle(0).circleDiameter, 0.9);
    EXPECT_DOUBLE_EQ(circle(1).circleDiameter, 0.8);
    EXPECT_EQ(dialog->imgRow->columnCount(), 2);
    EXPECT_EQ(dialog->imgRow->item(0, 1)->toolTip().left(3), QStringLiteral("#2 "));
    EXPECT_TRUE(dialog->fitButton->isChecked());
    dialog->cxEdit->setValue(1000.0);
    EXPECT_NEAR(circle(0).circleCentreX, 1000.0 / 6000.0, 1e-12);
    EXPECT_NEAR(circle(1).circleCentreX, 1000.0 / 6000.0, 1e-12) << "spread to the same size";
    dialog->cancelButton->click();
    dialog->restoreSavedCircles();
    EXPECT_DOUBLE_EQ(circle(0).circleCentreX, 0.5);
    EXPECT_DOUBLE_EQ(circle(0).circleDiameter, 0.9);
    EXPECT_DOUBLE_EQ(circle(1).circleDiameter, 0.8);
}

TEST_F(CropDialogs, RestoringTheWindowKeepsTheCirclesOfTheFirstShow)
{
    add(6000, 4000, 150, 100, 0.9);
    auto dialog = shown();
    dialog->radiusEdit->setValue(1000.0);
    // The system shows a window again when it is restored from the task bar.
    QShowEvent again;
    QSpontaneKeyEvent::setSpontaneous(&again);
    // Delivered directly: sendEvent would clear the spontaneous flag.
    static_cast<QObject*>(dialog.get())->event(&again);
    dialog->restoreSavedCircles();
    EXPECT_DOUBLE_EQ(circle(0).circleDiameter, 0.9);
}

TEST_F(CropDialogs, DetectedCirclesStayAfterCancel)
{
    add(6000, 4000, 150, 100, -1.0);
    auto dialog = shown();
    const vdr::CameraGeometry detected = circle(0);
    EXPECT_GT(detected.circleDiameter, 0.0);
    dialog->cancelButton->click();
    dialog->restoreSavedCircles();
    EXPECT_DOUBLE_EQ(circle(0).circleDiameter, detected.circleDiameter);
    EXPECT_DOUBLE_EQ(circle(0).circleCentreX, detected.circleCentreX);
}

TEST_F(CropDialogs, RemoveGivesTheFullFrameCircleInPixels)
{
    add(6000, 4000, 150, 100, 0.9);
    add(3000, 2000, 150, 100, 0.9);
    auto dialog = shown();
    dialog->removeButton->click();
    EXPECT_NEAR(circle(0).circleDiameter, 1.8028, 1e-4);
    EXPECT_NEAR(dialog->radiusEdit->value(), 3605.55, 0.006);
    EXPECT_DOUBLE_EQ(dialog->cxEdit->value(), 3000.0);
    EXPECT_DOUBLE_EQ(dialog->cyEdit->value(), 2000.0);
    EXPECT_EQ(dialog->sizeLabel->text(), QStringLiteral("6000 x 4000 Pixel"));

    dialog->selectImage(1);
    dialog->imgCheckBox->setChecked(true);
    dialog->cxEdit->setValue(1500.0);
    EXPECT_DOUBLE_EQ(circle(1).circleCentreX, 0.5);
}

TEST_F(CropDialogs, EditsSpreadToImagesWhoseSecondImageHasTheSameSize)
{
    add(6000, 4000, 150, 100, 0.9);
    add(6000, 4000, 150, 100, 0.9);
    add(6000, 4000, 120, 100, 0.9);
    auto dialog = shown();
    dialog->radiusEdit->setValue(1000.0);
    EXPECT_NEAR(circle(0).circleDiameter, 0.5, 1e-12);
    EXPECT_NEAR(circle(1).circleDiameter, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(circle(2).circleDiameter, 0.9);

    dialog->imgCheckBox->setChecked(true);
    dialog->radiusEdit->setValue(1200.0);
    EXPECT_NEAR(circle(0).circleDiameter, 0.6, 1e-12);
    EXPECT_NEAR(circle(1).circleDiameter, 0.5, 1e-12);
}

TEST_F(CropDialogs, WithoutAnImageTheTabIsDisabled)
{
    add(6000, 4000, 150, 100, 0.9);
    auto dialog = shown();
    dialog->selectImage(-1);
    EXPECT_FALSE(dialog->tabWidget->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->cxEdit->value(), 0.0);
    EXPECT_DOUBLE_EQ(dialog->cyEdit->value(), 0.0);
    EXPECT_DOUBLE_EQ(dialog->radiusEdit->value(), 1.0);
    EXPECT_EQ(dialog->sizeLabel->text(), QStringLiteral("- x - Pixel"));
}

TEST_F(CropDialogs, ZoomLevelsAndTheWheel)
{
    add(6000, 4000, 150, 100, 0.9);
    auto dialog = shown();
    dialog->rSizeButton->click();
    EXPECT_DOUBLE_EQ(dialog->renderer->zoom, 1.0);
    EXPECT_EQ(dialog->zoomLabel->text(), QStringLiteral("Ansicht: 100%"));
    dialog->zoomInButton->click();
    EXPECT_DOUBLE_EQ(dialog->renderer->zoom, 0.5);
    QWidget* viewport = dialog->imgPanel->viewport();
    const QPointF at(20, 20);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -40), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        EXPECT_DOUBLE_EQ(dialog->renderer->zoom, notch < 2 ? 0.5 : 1.0) << notch;
    }
    EXPECT_FALSE(dialog->fitButton->isChecked());
}

// Presses on the circle's rim right of the centre and drags 10 view
// pixels outwards, the left button held.
void dragRim(vdr::CropDialog& dialog)
{
    QWidget* viewport = dialog.imgPanel->viewport();
    QApplication::processEvents();
    dialog.imgPanel->repaint();
    double centre[2];
    double radius;
    ASSERT_TRUE(dialog.renderer->circleInView(centre, radius));
    QPoint rim(int(std::lround(centre[0] + radius)), int(std::lround(centre[1])));
    int step = 10;
    if (rim.x() + 10 >= viewport->width()) {
        rim = QPoint(int(std::lround(centre[0] - radius)), rim.y());
        step = -10;
    }
    ASSERT_GE(rim.x() - 10, 0);
    ASSERT_LT(rim.x() + 10, viewport->width());
    ASSERT_GE(rim.y(), 0);
    ASSERT_LT(rim.y(), viewport->height());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, rim);
    ASSERT_TRUE(dialog.renderer->radiusDrag);
    // QTest's moves carry no buttons: the held button is sent with the event.
    const QPoint to = rim + QPoint(step, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

TEST_F(CropDialogs, RimDragAtZoomFactorTwoAddsTwentyImagePixels)
{
    add(4000, 3000, 160, 120, 0.5);
    auto dialog = shown();
    dialog->rSizeButton->click();
    dialog->zoomOutButton->click();
    ASSERT_DOUBLE_EQ(dialog->renderer->zoom, 2.0);
    // The circle's centre at the view's left edge: its right rim is in view.
    dialog->imgPanel->horizontalScrollBar()->setValue(1000);
    dialog->imgPanel->verticalScrollBar()->setValue(750 - dialog->imgPanel->viewport()->height() / 2);
    dragRim(*dialog);
    EXPECT_NEAR(circle(0).circleDiameter, 0.5 + 10.0 * 2.0 * 2.0 / 3000.0, 1e-9);
}

TEST_F(CropDialogs, RimDragOnTheFisheyePairIsSpreadAndKeptAfterOk)
{
    add(6000, 4000, 150, 100, 0.9);
    add(6000, 4000, 150, 100, 0.9);
    auto dialog = shown();
    const double zoom = dialog->renderer->zoom;
    dragRim(*dialog);
    const double expected = 0.9 + 10.0 * zoom * 2.0 / 4000.0;
    EXPECT_NEAR(dialog->radiusEdit->value(), expected * 2000.0, 0.006);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_NEAR(circle(0).circleDiameter, expected, 1e-9);
    EXPECT_NEAR(circle(1).circleDiameter, expected, 1e-9);
    EXPECT_DOUBLE_EQ(circle(1).circleCentreX, 0.5);
}

// The dialog over a fisheye pair whose full-size images hold their
// pixels, kept in test-results/screens for a person to look at.
TEST_F(CropDialogs, SeenWorkingOverAFisheyePair)
{
    for (int i = 0; i < 2; ++i) {
        vdr::InputImage* input = fisheye(600, 400, 150, 100, -1.0);
        auto full = std::make_unique<PanoImage>(600, 400, vdr::kPixelRgba8);
        for (int y = 0; y < 400; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(full->getRow(y));
            for (int x = 0; x < 600; ++x) {
                const double dx = x - 300.0 - i * 6;
                const double dy = y - 200.0;
                const bool disc = dx * dx + dy * dy < 180.0 * 180.0;
                row[x] = disc ? (uint32_t((x / 3) & 0xFF) | (uint32_t((y / 2) & 0xFF) << 8) | 0x600000u) : 0x050505u;
            }
        }
        input->image = std::move(full);
        panorama.images.append(input);
    }
    auto dialog = shown();
    ASSERT_GT(circle(0).circleDiameter, 0.0);
    dialog->imgPanel->repaint();
    korvane::test::saveTestScreen(dialog->grab().toImage(), "crop-dialog.png");
    // The detected circle lies near the disc's rim: 180 of 200 pixels.
    EXPECT_NEAR(circle(0).circleDiameter, 0.9, 0.06);
}

} // namespace
