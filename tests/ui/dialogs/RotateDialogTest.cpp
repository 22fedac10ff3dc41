// The rotate dialog: the coupling of its degree box and dial, the preview's
// geometry and rows computed directly on small images, the crop events, and
// the dialog over a document with its preview thread running.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/AppSettings.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/RotateDialog.h"
#include "support/TestScreens.h"
#include "view/CallbackPreview.h"

namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 400, kHeight = 360;

// Receives the crop events the row function posts.
class RotateEventSink : public QObject {
public:
    void customEvent(QEvent* e) override { types.push_back(int(e->type())); }
    std::vector<int> types;
};

// A preview state of its own over an image of the given size and type,
// every pixel `fill` (B, G, R, transparency in 8-bit terms).
class RotatePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.face = 0x102030;
        state.shadow = 0x404040;
        state.highlight = 0xe0e0e0;
        state.background = 0x7f7f7f;
    }
    void useImage(int32_t w, int32_t h, uint32_t type = vdr::kPixelRgba8, bool pixels = true)
    {
        image = std::make_unique<vdr::PanoImage>(w, h, type);
        if (!pixels)
            image->freeStorage();
        state.image = image.get();
    }
    void fill(const uint8_t (&rgba8)[4])
    {
        const vdr::InternalCMS& cms = vdr::globalCMS();
        for (int32_t y = 0; y < int32_t(image->getHeight()); ++y) {
            uint8_t* row = image->getRow(y);
            for (int32_t x = 0; x < int32_t(image->getWidth()); ++x) {
                switch (image->getPixelType()) {
                case vdr::kPixelRgba8:
                    std::memcpy(row + x * 4, rgba8, 4);
                    break;
                case vdr::kPixelRgba16: {
                    auto* p = reinterpret_cast<uint16_t*>(row + x * 8);
                    for (int c = 0; c < 4; ++c)
                        p[c] = uint16_t(rgba8[c] << 8 | 0x5a);
                    break;
                }
                case vdr::kPixelRgbaHalf:
                    vdr::InternalCMS::pixelRgba8ToHalf(&cms, rgba8, row + x * 8);
                    break;
                case vdr::kPixelRgbaFloat:
                    vdr::InternalCMS::pixelRgba8ToFloat(&cms, rgba8, row + x * 16);
                    break;
                }
            }
        }
    }
    std::vector<uint8_t> row(int32_t y)
    {
        std::vector<uint8_t> pixels(kWidth * 4, 0xcc);
        vdr::fillPreviewRow(state, y, pixels.data(), kWidth);
        return pixels;
    }
    static uint32_t at(const std::vector<uint8_t>& pixels, int32_t x)
    {
        return uint32_t(pixels[x * 4]) | uint32_t(pixels[x * 4 + 1]) << 8 | uint32_t(pixels[x * 4 + 2]) << 16 |
               uint32_t(pixels[x * 4 + 3]) << 24;
    }
    bool geometry(double degrees)
    {
        state.angle = degrees * kPi / 180.0;
        return vdr::computePreviewGeometry(state, kWidth, kHeight);
    }

    vdr::RotatePreviewState state;
    std::unique_ptr<vdr::PanoImage> image;
};

TEST_F(RotatePreview, AnImageLargerThanThePreviewFitsInsideTheFrame)
{
    useImage(4000, 3000, vdr::kPixelRgba8, false);
    EXPECT_TRUE(geometry(0));
    const vdr::RotatePreviewGeometry& g = state.geometry;
    EXPECT_EQ(g.x0, 1);
    EXPECT_EQ(g.x1, 399) << "image columns 1 to 398";
    EXPECT_EQ(g.y0, 30);
    EXPECT_EQ(g.y1, 329) << "image rows 30 to 328";
    const auto shadowRow = row(29);
    EXPECT_EQ(at(shadowRow, 0), 0x404040u);
    EXPECT_EQ(at(shadowRow, 398), 0x404040u);
    EXPECT_EQ(at(shadowRow, 399), 0x102030u);
    const auto highlightRow = row(329);
    EXPECT_EQ(at(highlightRow, 0), 0x102030u);
    EXPECT_EQ(at(highlightRow, 1), 0xe0e0e0u);
    EXPECT_EQ(at(highlightRow, 399), 0xe0e0e0u);
    EXPECT_EQ(at(row(28), 200), 0x102030u);
    EXPECT_EQ(at(row(330), 200), 0x102030u);
}

TEST_F(RotatePreview, ASmallImageIsCentredAtItsOwnSize)
{
    useImage(200, 100);
    fill({10, 20, 30, 0});
    EXPECT_TRUE(geometry(0));
    const vdr::RotatePreviewGeometry& g = state.geometry;
    EXPECT_EQ(g.x0, 100);
    EXPECT_EQ(g.x1, 300);
    EXPECT_EQ(g.y0, 130);
    EXPECT_EQ(g.y1, 230);
    const auto inside = row(180);
    EXPECT_EQ(at(inside, 98), 0x102030u);
    EXPECT_EQ(at(inside, 99), 0x404040u);
    EXPECT_EQ(at(inside, 150), 0x1e140au) << "the image, its fourth byte cleared";
    EXPECT_EQ(at(inside, 299), 0x1e140au);
    EXPECT_EQ(at(inside, 300), 0xe0e0e0u);
    EXPECT_EQ(at(inside, 301), 0x102030u);
}

TEST_F(RotatePreview, AutoCropIsOfferedOnlyWhileItKeepsEnoughOfTheOutline)
{
    useImage(1000, 1000, vdr::kPixelRgba8, false);
    EXPECT_TRUE(geometry(0));
    const vdr::RotatePreviewGeometry& g = state.geometry;
    EXPECT_EQ(g.X[1], g.X[0]) << "at 0 degrees the crop is the whole image";
    EXPECT_TRUE(geometry(10));
    EXPECT_FALSE(geometry(45));
    EXPECT_FALSE(geometry(225));

    // The row function posts the answer after row 0 of each pass.
    RotateEventSink sink;
    vdr::RotatePreviewState& shared = vdr::rotatePreviewState;
    ASSERT_EQ(shared.target, nullptr) << "no dialog open";
    shared.image = image.get();
    shared.previewHeight = kHeight;
    shared.target = &sink;
    std::vector<uint8_t> pixels(kWidth * 4);
    for (double degrees : {0.0, 45.0}) {
        shared.angle = degrees * kPi / 180.0;
        vdr::previewRow(0, pixels.data(), kWidth);
        vdr::previewRow(1, pixels.data(), kWidth);
    }
    shared.image = nullptr;
    shared.target = nullptr;
    shared.angle = 0.0;
    QCoreApplication::sendPostedEvents(&sink);
    EXPECT_EQ(sink.types, (std::vector<int>{vdr::kRotateCropPossibleEvent, vdr::kRotateCropImpossibleEvent}));
}

TEST_F(RotatePreview, GridLinesEvery32PixelsDottedOnEveryOtherPixel)
{
    useImage(300, 300);
    fill({0x10, 0x20, 0x30, 0});
    state.grid = true;
    geometry(0);
    ASSERT_EQ(state.geometry.x0, 50);
    ASSERT_EQ(state.geometry.y0, 30);
    const uint32_t plain = 0x302010, inverted = 0xcfdfef;
    const auto line = row(64);
    EXPECT_EQ(at(line, 65), inverted);
    EXPECT_EQ(at(line, 66), plain);
    EXPECT_EQ(at(line, 127), inverted);
    const auto odd = row(65);
    EXPECT_EQ(at(odd, 64), inverted);
    EXPECT_EQ(at(odd, 96), inverted);
    EXPECT_EQ(at(odd, 80), plain);
    const auto even = row(66);
    EXPECT_EQ(at(even, 64), plain) << "dotted: columns only on odd rows";
    state.grid = false;
    geometry(0);
    EXPECT_EQ(at(row(64), 65), plain);
}

TEST_F(RotatePreview, CropMarksFollowTheInnerRectangleWhileTheBoxIsEnabled)
{
    useImage(300, 300);
    fill({0x10, 0x20, 0x30, 0});
    state.autoCrop = true;
    EXPECT_TRUE(geometry(10));
    const vdr::RotatePreviewGeometry& g = state.geometry;
    ASSERT_NE(g.Y[1], g.Y[0]);
    const uint32_t plain = 0x302010, inverted = 0xcfdfef;
    // Along the top edge of the crop rectangle every pixel with x & 4 is
    // inverted: x = 196 is, x = 200 is not.
    const auto top = row(g.Y[1]);
    EXPECT_EQ(at(top, 196), inverted);
    EXPECT_EQ(at(top, 200), plain);
    state.cropBoxEnabled = false;
    geometry(10);
    EXPECT_EQ(at(row(g.Y[1]), 196), plain) << "no marks while the box is disabled";
}

TEST_F(RotatePreview, PixelTypesShowAsEightBitAndTransparentPixelsShowTheBackground)
{
    struct Case {
        const char* name;
        uint32_t type;
    };
    const Case cases[] = {{"RGBA 8", vdr::kPixelRgba8},
                          {"RGBA 16", vdr::kPixelRgba16},
                          {"half", vdr::kPixelRgbaHalf},
                          {"float", vdr::kPixelRgbaFloat}};
    const uint8_t colour[4] = {0x24, 0x68, 0xac, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useImage(64, 64, c.type);
        fill(colour);
        uint8_t expected[4] = {colour[0], colour[1], colour[2], 0};
        if (c.type == vdr::kPixelRgbaHalf)
            vdr::pixelHalfToRgba8Global(image->getRow(0), expected);
        if (c.type == vdr::kPixelRgbaFloat)
            vdr::pixelFloatToRgba8Global(image->getRow(0), expected);
        geometry(0);
        const auto pixels = row(180);
        EXPECT_EQ(at(pixels, 200), uint32_t(expected[0]) | uint32_t(expected[1]) << 8 | uint32_t(expected[2]) << 16);
        fill({0x24, 0x68, 0xac, 255});
        EXPECT_EQ(at(row(180), 200), 0x7f7f7fu) << "fully transparent";
    }
}

// ---- The dialog ----------------------------------------------------------------------

class RotateDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        saved = vdr::appSettings;
    }
    void TearDown() override
    {
        documents.closeAll();
        vdr::appSettings = saved;
        guiRecorder().clear();
    }
    korvane::test::TestDocuments documents;
    vdr::AppSettings saved;
};

TEST_F(RotateDialogs, TheDegreeBoxAndTheDialFollowEachOtherAndWrap)
{
    vdr::RotateDialog d(nullptr);
    d.show();
    d.degEdit->setValue(12.34);
    EXPECT_EQ(d.degControl->value(), 1234);
    EXPECT_DOUBLE_EQ(d.angleDegrees, 12.34);
    d.degControl->setValue(35999);
    EXPECT_DOUBLE_EQ(d.degEdit->value(), 359.99);
    EXPECT_DOUBLE_EQ(vdr::rotatePreviewState.angle.load(), 359.99 * kPi / 180.0);
    EXPECT_TRUE(d.degControl->wrapping());
    d.degEdit->setValue(360.0);
    EXPECT_EQ(d.degControl->value(), 36000);
    d.degEdit->stepBy(1);
    EXPECT_DOUBLE_EQ(d.degEdit->value(), 0.0) << "wraps at 360";
    EXPECT_EQ(d.degControl->value(), 0);
    d.degEdit->stepBy(-1);
    EXPECT_DOUBLE_EQ(d.degEdit->value(), 360.0);
    d.degControl->setValue(0);
    d.degControl->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(d.degControl->value(), 35999) << "the dial wraps at 36000";
    EXPECT_DOUBLE_EQ(d.degEdit->value(), 359.99);
    d.hide();
}

TEST_F(RotateDialogs, AcceptingStoresTheBoxesAndReopeningStartsAtZero)
{
    vdr::appSettings.form.rotCrop = false;
    vdr::appSettings.form.rotShowRaster = false;
    {
        vdr::RotateDialog d(nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bild drehen"));
        d.show();
        d.degEdit->setValue(30.0);
        d.cropBox->setChecked(true);
        d.rasterBox->setChecked(true);
        QCoreApplication::postEvent(&d, new QEvent(QEvent::Type(vdr::kRotateCropImpossibleEvent)));
        QCoreApplication::sendPostedEvents(&d);
        EXPECT_FALSE(d.cropBox->isEnabled());
        EXPECT_FALSE(vdr::rotatePreviewState.cropBoxEnabled.load());
        d.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.autoCropChosen()) << "checked but disabled: no crop";
        EXPECT_TRUE(vdr::appSettings.form.rotCrop);
        EXPECT_TRUE(vdr::appSettings.form.rotShowRaster);
        EXPECT_FALSE(d.preview->started);
        QCoreApplication::postEvent(&d, new QEvent(QEvent::Type(vdr::kRotateCropPossibleEvent)));
        QCoreApplication::sendPostedEvents(&d);
        EXPECT_TRUE(d.cropBox->isEnabled());
        d.show();
        EXPECT_EQ(d.angleDegrees, 0.0);
        EXPECT_EQ(d.degEdit->value(), 0.0);
        EXPECT_EQ(d.degControl->value(), 0);
        d.hide();
    }
    vdr::RotateDialog again(nullptr);
    EXPECT_TRUE(again.cropBox->isChecked());
    EXPECT_TRUE(again.rasterBox->isChecked());
    EXPECT_EQ(vdr::rotatePreviewState.target, &again);
}

TEST_F(RotateDialogs, ShowsTheWorkImageOrWhenReleasedTheSecondImage)
{
    vdr::MDIChildWin& window = documents.open(vdr::kPanoramaSingleRow, 2, 1);
    window.modeController()->currentIndex = 1;
    vdr::InputImage& image = *window.panorama()->images[1];
    ASSERT_TRUE(image.workImage);
    vdr::RotateDialog d(nullptr);
    d.show();
    EXPECT_EQ(vdr::rotatePreviewState.image, image.workImage.get());
    EXPECT_TRUE(d.preview->started);
    d.hide();
    image.workImage->freeStorage();
    d.show();
    EXPECT_EQ(vdr::rotatePreviewState.image, image.image.get());
    d.hide();
    window.modeController()->currentIndex = 5;
    d.show();
    EXPECT_EQ(vdr::rotatePreviewState.image, nullptr) << "no current image: frame and background only";
    d.hide();
}

TEST_F(RotateDialogs, TurningTheDialWhileThePreviewDrawsIsSafe)
{
    vdr::MDIChildWin& window = documents.open(vdr::kPanoramaSingleRow, 1, 1);
    window.modeController()->currentIndex = 0;
    vdr::RotateDialog d(nullptr);
    d.show();
    d.cropBox->setChecked(true);
    d.rasterBox->setChecked(true);
    for (int i = 0; i < 1000; ++i) {
        d.degControl->setValue((i * 37) % 36000);
        if (i % 100 == 0)
            QCoreApplication::sendPostedEvents(&d);
    }
    d.hide();
    QCoreApplication::sendPostedEvents(&d);
    EXPECT_FALSE(d.preview->thread->isRunning());
}

TEST_F(RotateDialogs, TheRotateCommandTurnsByTheTypedAngle)
{
    vdr::KorvaneQT& w = guiMainWindow();
    vdr::MDIChildWin& window = documents.open(vdr::kPanoramaSingleRow, 1, 1);
    window.modeController()->currentIndex = 0;
    vdr::InputImage& image = *window.panorama()->images[0];
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& rotate = static_cast<vdr::RotateDialog&>(dialog);
        rotate.show();
        rotate.degEdit->selectAll();
        QTest::keyClicks(rotate.degEdit, QStringLiteral("12.34"));
        QTest::mouseClick(rotate.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return rotate.result();
    });
    w.on_actionRotateArb_triggered();
    ASSERT_EQ(image.history.size(), 1u);
    const std::vector<uint8_t>& turn = image.history.step(0);
    int32_t type = -1;
    double angle = 0.0;
    std::memcpy(&type, turn.data(), 4);
    std::memcpy(&angle, turn.data() + 8, 8);
    EXPECT_EQ(type, vdr::EditRotation);
    EXPECT_DOUBLE_EQ(angle, 12.34 * kPi / 180.0);
}

// On an X server: the dialog at 12.34 degrees with the grid and the crop
// marks over a patterned 4:3 work image, grabbed once the preview thread
// has drawn the turned picture.
class RotateDialogsOnX : public RotateDialogs {};

TEST_F(RotateDialogsOnX, TheTurnedPreviewWithGridAndCropMarksIsGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    vdr::MDIChildWin& window = documents.open(vdr::kPanoramaSingleRow, 1, 1);
    window.modeController()->currentIndex = 0;
    vdr::InputImage& input = *window.panorama()->images[0];
    // Bands of colour with a darker square every 100 pixels, so the turn shows.
    input.workImage = std::make_unique<vdr::PanoImage>(800, 600, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 600; ++y) {
        uint8_t* row = input.workImage->getRow(y);
        for (int32_t x = 0; x < 800; ++x) {
            const bool dark = ((x / 100) + (y / 100)) % 2 == 0;
            row[4 * x + 0] = uint8_t(dark ? 60 : 200);
            row[4 * x + 1] = uint8_t(dark ? 90 : 120 + y / 5);
            row[4 * x + 2] = uint8_t(dark ? 40 : 80 + x / 5);
            row[4 * x + 3] = 0;
        }
    }
    vdr::appSettings.form.rotCrop = true;
    vdr::appSettings.form.rotShowRaster = true;
    vdr::RotateDialog d(nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QSignalSpy passes(d.preview, &vdr::CallbackPreview::rendered);
    d.degEdit->setFocus();
    d.degEdit->selectAll();
    QTest::keyClicks(d.degEdit, QStringLiteral("12.34"));
    EXPECT_EQ(d.degControl->value(), 1234);
    // Each keystroke's pass may be cut short by the next one, and the last
    // keystroke's may not have begun yet. So the thread stops, what its
    // passes posted (crop events, their signals) is delivered, and one whole
    // pass at the typed angle is awaited; the state is read once the thread
    // has stopped again.
    d.preview->stopPreview();
    QCoreApplication::sendPostedEvents();
    passes.clear();
    d.preview->startPreview();
    ASSERT_TRUE(QTest::qWaitFor([&passes] { return passes.count() > 0; }, 60000));
    d.preview->stopPreview();
    EXPECT_DOUBLE_EQ(vdr::rotatePreviewState.passAngle, 12.34 * kPi / 180.0);
    EXPECT_TRUE(d.cropBox->isEnabled()) << "12.34 degrees keeps enough of a 4:3 picture";
    EXPECT_TRUE(d.cropBox->isChecked());
    EXPECT_TRUE(d.rasterBox->isChecked());
    korvane::test::saveTestScreen(d.grab().toImage(), "rotate-dialog-x.png");
    d.hide();
}

} // namespace
