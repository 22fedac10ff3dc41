// A gallery of the widgets the dark design draws itself, laid out for 96 dpi
// and scaled to the screen: check boxes off, on and partly on, a radio
// button, a menu with a titled separator and a tool bar of ten table icons.
// The X server run (QT_FONT_DPI=144) keeps its grab in
// test-results/screens/widgets-gallery.png.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace {

constexpr int kGalleryWidth = 420;
constexpr int kGalleryHeight = 300;

struct Gallery {
    QWidget window;
    QToolBar* bar = new QToolBar(&window);
    QMenu* menu = new QMenu(&window);
    std::vector<QAction*> actions;

    Gallery()
    {
        window.setWindowTitle(QStringLiteral("Widgets"));
        window.resize(kGalleryWidth, kGalleryHeight);
        auto* layout = new QVBoxLayout(&window);
        bar->setIconSize(QSize(16, 16));
        for (int id = 0; id < 10; ++id)
            actions.push_back(bar->addAction(vdr::svgIconById(id), QStringLiteral("Symbol %1").arg(id)));
        layout->addWidget(bar);
        auto* off = new QCheckBox(QStringLiteral("Aus"), &window);
        auto* on = new QCheckBox(QStringLiteral("Ein"), &window);
        on->setChecked(true);
        auto* partly = new QCheckBox(QStringLiteral("Teilweise"), &window);
        partly->setTristate(true);
        partly->setCheckState(Qt::PartiallyChecked);
        auto* radio = new QRadioButton(QStringLiteral("Auswahl"), &window);
        radio->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{off, on, partly, radio})
            layout->addWidget(w);
        // The menu shown in place, as a part of the window.
        menu->setWindowFlags(Qt::Widget);
        menu->addAction(vdr::svgIconById(3), QStringLiteral("Projekt öffnen..."));
        menu->addSection(QStringLiteral("Ansicht"));
        menu->addAction(vdr::svgIconById(37), QStringLiteral("Vergrößern"));
        menu->addAction(vdr::svgIconById(38), QStringLiteral("Verkleinern"));
        layout->addWidget(menu);
        layout->addStretch();
    }

    QToolButton* button(int index) const
    {
        return qobject_cast<QToolButton*>(bar->widgetForAction(actions[size_t(index)]));
    }
};

// How far a grab strays from the window colour: the ink of an icon.
long long inkOf(const QImage& image, QRgb background)
{
    long long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ink += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                   std::abs(qBlue(p) - qBlue(background));
        }
    return ink;
}

TEST(WidgetsGallery, TheDarkDesignDrawsTheGalleryWithADimmerDisabledIcon)
{
    bool dark = true;
    Gallery gallery;
    vdr::applyDesign(dark, &gallery.window, nullptr);
    gallery.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery.window));
    vdr::scaleWidgetForDpi(&gallery.window, false);

    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    const double f = vdr::dpiScaleFactor(&gallery.window);
    EXPECT_EQ(f, dpi / 96.0);
    EXPECT_EQ(gallery.window.size(), QSize(int(kGalleryWidth * f), int(kGalleryHeight * f)));
    EXPECT_EQ(gallery.bar->iconSize(), QSize(int(16 * f), int(16 * f)));

    // The design toggled twice ends where it started.
    for (bool setting : {false, true}) {
        dark = setting;
        vdr::applyDesign(dark, &gallery.window, nullptr);
    }
    EXPECT_TRUE(vdr::darkDesignApplied);
    QTest::mouseMove(gallery.button(2));
    QApplication::processEvents();

    const QRgb window = qRgb(53, 53, 53);
    const QImage enabled = gallery.button(5)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    gallery.actions[5]->setEnabled(false);
    QApplication::processEvents();
    const QImage disabled = gallery.button(5)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(inkOf(disabled, window), inkOf(enabled, window));
    EXPECT_GT(inkOf(disabled, window), 0);

    const QImage shot = gallery.window.grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3), window);
    // Kept from the X server run only, which the offscreen run would race.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QString folder = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/widgets-gallery.png")));
    }

    dark = false;
    vdr::applyDesign(dark, nullptr, nullptr);
}

} // namespace
