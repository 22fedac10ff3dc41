// The extraction dialog's small buttons as the panorama menu's command opens
// it: the reset buttons over the section headings and the round buttons over
// the preview grow with the screen's resolution, icons included, and the
// lock, chain and reset drawings take the design's text colour, so that
// they stand out on the dark headings as on the light ones, while the
// arrows on the round buttons' white ground keep their own colours. The
// result tab's buttons show the program's icons, and the round buttons fade
// in under the pointer and out again.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QAnimationDriver>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {
namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

// The relative luminance of a colour as contrast is reckoned on screens.
double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

std::string text(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

std::string text(const QPoint& p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The pixels an icon draws with full strength at the size its button shows
// it (half-transparent fills and the antialiased rims left out).
struct Strokes {
    int count = 0;
    double luminance = 0.0; // their mean
    QRgb first = 0;
};

Strokes strokesOf(const QAbstractButton& button)
{
    const QImage image = button.icon().pixmap(button.iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    Strokes s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 240)
                continue;
            if (s.count == 0)
                s.first = p;
            ++s.count;
            s.luminance += luminance(p);
        }
    if (s.count > 0)
        s.luminance /= s.count;
    return s;
}

// What the window draws under a button: the dialog's picture with the
// button hidden, at the button's middle.
QRgb groundUnder(RectilinearDialog& dialog, QAbstractButton& button)
{
    const QPoint middle = button.mapTo(&dialog, button.rect().center());
    button.hide();
    const QRgb ground = dialog.grab().toImage().pixel(middle);
    button.show();
    return ground;
}

class ExtractionButtons : public ::testing::Test {
protected:
    void SetUp() override { savedDark = appSettings.form.winDarkMode4; }
    void TearDown() override
    {
        documents.closeAll();
        applyDesignSetting(savedDark);
        guiRecorder().clear();
    }

    static void applyDesignSetting(bool dark)
    {
        appSettings.form.winDarkMode4 = dark;
        applyDesign(appSettings.form.winDarkMode4, &guiMainWindow(), [] {});
    }

    // The dialog the panorama menu's projection command opens over a
    // rendered whole sphere, shown on its rectilinear page while `look`
    // runs, then closed.
    void openDialog(const std::function<void(RectilinearDialog&)>& look)
    {
        KorvaneQT& w = guiMainWindow();
        MDIChildWin& window = documents.open(kPanoramaMultiRow, 1, 12);
        PanoramaBase& pano = *window.panorama();
        pano.result = std::make_unique<KvRenderer::StreamImage>(720, 360, kPixelRgba8, true, 0);
        pano.angleRange.extent[0] = -180.0;
        pano.angleRange.extent[1] = 180.0;
        pano.angleRange.extent[2] = -90.0;
        pano.angleRange.extent[3] = 90.0;
        bool opened = false;
        guiRecorder().modalAnswers.push_back([&](QDialog& shown) {
            auto& dialog = dynamic_cast<RectilinearDialog&>(shown);
            opened = true;
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            dialog.ui->projectionBox->setCurrentIndex(1);
            korvane::test::deliverPostedEvents();
            look(dialog);
            dialog.hide();
            return int(QDialog::Rejected);
        });
        w.ui->actionPerspectiveProjection->trigger();
        ASSERT_TRUE(opened) << "the projection command opens the extraction dialog";
    }

    // Every button's size and icon size, and where the buttons sit, at the
    // factor of the screen.
    static void expectScaled(RectilinearDialog& dialog, double factor)
    {
        const auto scaled = [factor](int size) { return static_cast<int>(size * factor); };
        ASSERT_DOUBLE_EQ(dpiScaleFactor(&dialog), factor);
        Ui::RectilinearDialog& ui = *dialog.ui;
        const int inset = static_cast<int>(std::lround(6.0 * factor));
        const struct {
            AccordionButton* heading;
            QPushButton* reset;
        } sections[] = {{ui.viewAccordion, dialog.viewResetButton},
                        {ui.transformationAccordion, dialog.transformResetButton},
                        {ui.outputAccordion, dialog.outputResetButton}};
        for (const auto& s : sections) {
            SCOPED_TRACE(s.reset->objectName().toStdString());
            EXPECT_EQ(text(s.reset->size()), text(QSize(scaled(20), scaled(20))));
            EXPECT_EQ(text(s.reset->iconSize()), text(QSize(scaled(16), scaled(16))));
            const QRect heading = s.heading->geometry();
            EXPECT_EQ(s.reset->geometry().right(), heading.right() - inset) << "at the heading's end";
            EXPECT_EQ(s.reset->y(), heading.y() + (heading.height() - s.reset->height()) / 2);
            // The heading keeps the button's room and the inset on both of
            // its sides free of text.
            EXPECT_EQ(s.heading->sizeHint().width() - s.heading->QToolButton::sizeHint().width(),
                      s.reset->width() + 2 * inset);
        }
        const int canvasWidth = ui.previewCanvas->width();
        const int margin = static_cast<int>(8.0 * factor + 0.5);
        const struct {
            QToolButton* button;
            int iconSize;
            QPoint place;
        } round[] = {
            {dialog.overviewButton, 32, QPoint(margin, margin)},
            {dialog.previousButton, 40,
             QPoint(canvasWidth - static_cast<int>(60.0 * factor + 0.5) - scaled(44), margin)},
            {dialog.nextButton, 40, QPoint(canvasWidth - margin - scaled(44), margin)},
        };
        for (const auto& r : round) {
            SCOPED_TRACE(r.button->objectName().toStdString());
            EXPECT_EQ(text(r.button->size()), text(QSize(scaled(44), scaled(44))));
            EXPECT_EQ(text(r.button->iconSize()), text(QSize(scaled(r.iconSize), scaled(r.iconSize))));
            EXPECT_EQ(text(r.button->pos()), text(r.place));
        }
    }

    korvane::test::TestDocuments documents;
    bool savedDark = true;
};

TEST_F(ExtractionButtons, KeepTheirSizesAt96Dpi)
{
    openDialog([](RectilinearDialog& dialog) { expectScaled(dialog, 1.0); });
}

// The same at 144 dpi, in a process of its own.
class ExtractionButtonsAt144Dpi : public ExtractionButtons {};

TEST_F(ExtractionButtonsAt144Dpi, GrowByHalfTheirSizesIconsIncluded)
{
    openDialog([](RectilinearDialog& dialog) { expectScaled(dialog, 1.5); });
}

// In either design, before and after a click on each lock, the drawings of
// the lock, chain and reset buttons against what the window draws under
// them, and the arrows' colours.
TEST_F(ExtractionButtons, TheLockChainAndResetIconsStandOutInBothDesignsAndTheArrowsKeepTheirColours)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark design" : "light design");
        applyDesignSetting(dark);
        ASSERT_EQ(isDarkPalette(), dark);
        openDialog([](RectilinearDialog& dialog) {
            Ui::RectilinearDialog& ui = *dialog.ui;
            const auto expectStandsOut = [&dialog](QAbstractButton& button, const std::string& what) {
                const Strokes strokes = strokesOf(button);
                ASSERT_GT(strokes.count, 0) << what;
                const double ground = luminance(groundUnder(dialog, button));
                EXPECT_GE(contrast(strokes.luminance, ground), 4.5)
                    << what << ": strokes of luminance " << strokes.luminance << " on a ground of " << ground;
            };
            for (QPushButton* reset : {dialog.viewResetButton, dialog.transformResetButton, dialog.outputResetButton})
                expectStandsOut(*reset, reset->objectName().toStdString());
            for (QPushButton* lock : {ui.lockPercentageButton, ui.lockAspectRatio, ui.lockSizeButton}) {
                expectStandsOut(*lock, lock->objectName().toStdString() + " open");
                QTest::mouseClick(lock, Qt::LeftButton);
                ASSERT_TRUE(lock->isChecked());
                expectStandsOut(*lock, lock->objectName().toStdString() + " closed");
                QTest::mouseClick(lock, Qt::LeftButton);
            }
            // The arrows in their drawings' blue, the way back in black, on
            // the white ground of their buttons in both designs.
            for (QToolButton* arrow : {dialog.previousButton, dialog.nextButton}) {
                const Strokes strokes = strokesOf(*arrow);
                ASSERT_GT(strokes.count, 0);
                EXPECT_EQ(QColor(strokes.first).name(), QStringLiteral("#2f6fb3"))
                    << arrow->objectName().toStdString();
            }
            const Strokes back = strokesOf(*dialog.overviewButton);
            ASSERT_GT(back.count, 0);
            EXPECT_LT(back.luminance, 0.05) << "the way back drawn dark";
        });
    }
}

// The result tab's buttons show the program's icons: saving, printing,
// the original size and the two zooms, each drawn as its table entry draws
// it at the button's icon size.
TEST_F(ExtractionButtons, TheResultButtonsShowTheProgramsIcons)
{
    openDialog([](RectilinearDialog& dialog) {
        Ui::RectilinearDialog& ui = *dialog.ui;
        const struct {
            QPushButton* button;
            int id;
        } cases[] = {{ui.saveButton, 30},
                     {ui.printButton, 8},
                     {ui.rSizeButton, 22},
                     {ui.zoomInButton, 37},
                     {ui.zoomOutButton, 38}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.button->objectName().toStdString() + ", icon " + std::to_string(c.id));
            ASSERT_FALSE(c.button->icon().isNull());
            const QSize size = c.button->iconSize();
            const QImage shown = c.button->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage entry = svgIconById(c.id).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(entry.isNull());
            EXPECT_TRUE(shown == entry) << "the button's icon is not the table entry's drawing";
        }
    });
}

// While installed, no animation advances by itself: the case moves each
// one, so that a loaded machine cannot finish it before the case looks.
class StillAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return 0; }
};

// The pointer moved over a point of a widget the way the window system
// reports it to the window, which sends the enter, leave and hover events.
void movePointer(QWidget* widget, const QPoint& point)
{
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, point));
}

// The round buttons over the preview lie half see-through; the pointer
// coming over one makes it more opaque in 200 ms and leaving it, also
// half-way, fades it back from where it stands.
TEST_F(ExtractionButtons, TheRoundButtonsFadeInUnderThePointerAndOutAgain)
{
    StillAnimationDriver still;
    still.install();
    openDialog([](RectilinearDialog& dialog) {
        QWidget* canvas = dialog.ui->previewCanvas;
        const QPoint away = canvas->rect().center();
        for (QToolButton* button : {static_cast<QToolButton*>(dialog.overviewButton),
                                    static_cast<QToolButton*>(dialog.previousButton),
                                    static_cast<QToolButton*>(dialog.nextButton)}) {
            SCOPED_TRACE(button->objectName().toStdString());
            movePointer(canvas, away);
            ASSERT_FALSE(button->underMouse());
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
            ASSERT_NE(effect, nullptr);
            EXPECT_DOUBLE_EQ(effect->opacity(), 0.5) << "before the pointer came by";
            auto* fade = button->findChild<QPropertyAnimation*>();
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->targetObject(), effect);
            EXPECT_EQ(fade->propertyName(), QByteArray("opacity"));
            EXPECT_EQ(fade->duration(), 200);
            EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);

            movePointer(button, button->rect().center());
            ASSERT_TRUE(button->underMouse());
            EXPECT_EQ(fade->state(), QAbstractAnimation::Running) << "entered";
            EXPECT_DOUBLE_EQ(fade->endValue().toDouble(), 0.7);
            fade->setCurrentTime(100);
            const double halfWay = effect->opacity();
            EXPECT_GT(halfWay, 0.5);
            EXPECT_LT(halfWay, 0.7);

            movePointer(canvas, away);
            EXPECT_EQ(fade->state(), QAbstractAnimation::Running) << "left half-way";
            EXPECT_DOUBLE_EQ(fade->endValue().toDouble(), 0.4);
            EXPECT_NEAR(effect->opacity(), halfWay, 1e-9) << "fades from where it stood";
            fade->setCurrentTime(fade->duration());
            EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
            EXPECT_DOUBLE_EQ(effect->opacity(), 0.4);

            movePointer(button, button->rect().center());
            fade->setCurrentTime(fade->duration());
            EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
            EXPECT_DOUBLE_EQ(effect->opacity(), 0.7) << "entered again and stayed";
            movePointer(canvas, away);
            fade->setCurrentTime(fade->duration());
        }
    });
    still.uninstall();
}

} // namespace
} // namespace vdr
