// A dialog built of the custom controls, driven as a user would: two
// exclusive accordion sections (a slider pair and a popup label in the
// first, the curve editor with its two gradient bars in the second) and a
// notification. The X server run (QT_FONT_DPI=144) keeps its pictures in
// test-results/screens/widgets-controls.png.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DeltaDoubleSpinBox.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PopUpNotifcation.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "ui/widgets/TCurveEdit.h"
#include "ui/widgets/TGradientBar.h"
#include "ui/widgets/ToneCurveData.h"

namespace {

using vdr::AccordionButton;

constexpr int kDesignWidth = 440;
constexpr int kDesignHeight = 600;
constexpr int kExposureMinHeight = 90;
constexpr int kCurveMinHeight = 380;

struct ControlsDialog {
    QWidget window;
    AccordionButton* exposureHeading = new AccordionButton(&window);
    QWidget* exposure = new QWidget(&window);
    vdr::DoubleSliderSpinBox* pair = new vdr::DoubleSliderSpinBox(exposure);
    vdr::SliderPopupLabel* label = new vdr::SliderPopupLabel(exposure);
    QDoubleSpinBox* angle = new QDoubleSpinBox(exposure);
    AccordionButton* curveHeading = new AccordionButton(&window);
    QWidget* curves = new QWidget(&window);
    vdr::TGradientBar* sideBar = new vdr::TGradientBar(curves);
    vdr::TCurveEdit* editor = new vdr::TCurveEdit(curves);
    vdr::TGradientBar* bottomBar = new vdr::TGradientBar(curves);
    vdr::PopUpNotifcation* note = new vdr::PopUpNotifcation(&window);
    vdr::ToneCurveData curve;

    ControlsDialog()
    {
        window.setWindowTitle(QStringLiteral("Regler"));
        window.resize(kDesignWidth, kDesignHeight);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(exposureHeading);
        layout->addWidget(exposure);
        layout->addWidget(curveHeading);
        layout->addWidget(curves);
        layout->addStretch();
        for (AccordionButton* heading : {exposureHeading, curveHeading}) {
            heading->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        exposureHeading->setText(QStringLiteral("Belichtung"));
        curveHeading->setText(QStringLiteral("Gradationskurve"));

        auto* grid = new QGridLayout(exposure);
        pair->setup(-4, 4, 0, QStringLiteral(" EV"), 2, 1);
        grid->addWidget(pair, 0, 0, 1, 2);
        label->setText(QStringLiteral("<a style=\"color: #000;\" href=\"#\">Horizontal</a>"));
        angle->setRange(0, 180);
        angle->setDecimals(3);
        angle->setSuffix(QStringLiteral("°"));
        angle->setValue(90);
        label->setup(angle, QStringLiteral("Horizontal"), 0, 180, 90, 100, 1000, QStringLiteral("°"), 3, false);
        grid->addWidget(label, 1, 0);
        grid->addWidget(angle, 1, 1);

        auto* plot = new QGridLayout(curves);
        sideBar->vertical = 1;
        sideBar->setFixedSize(10, 341);
        editor->setFixedSize(341, 341);
        bottomBar->setFixedSize(341, 10);
        plot->addWidget(sideBar, 0, 0);
        plot->addWidget(editor, 0, 1);
        plot->addWidget(bottomBar, 1, 1);
        editor->curve = &curve;
        editor->setCurveType(editor->curveType);
        note->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
        note->setPopupText(QString::fromUtf8("Die DNG-Datei könnte größer als 4 GB werden."));

        vdr::scaleWidgetForDpi(&window, false);
        // The sections scale their open heights themselves.
        exposure->setMinimumHeight(kExposureMinHeight);
        exposure->setMaximumHeight(kExposureMinHeight);
        curves->setMinimumHeight(kCurveMinHeight);
        curves->setMaximumHeight(kCurveMinHeight);
        exposureHeading->group = {curveHeading};
        curveHeading->group = {exposureHeading};
        exposureHeading->setContentWidget(exposure, true, true);
        curveHeading->setContentWidget(curves, true, true);
        exposureHeading->setChecked(true);
        editor->handleScale = vdr::dpiScaleFactor(&window);
    }
    ~ControlsDialog() { label->popup->hide(); }

    // Runs the opening and the closing animation of a switch to their end.
    static void step(AccordionButton* opening, AccordionButton* closing)
    {
        for (int t : {0, 150, 300}) {
            opening->animationGroup.setCurrentTime(t);
            closing->animationGroup.setCurrentTime(300 - t);
        }
        QApplication::processEvents();
    }
};

void send(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The centre of a horizontal slider's handle.
QPoint handleCentre(const QSlider* slider)
{
    const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
    const int x = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->value(),
                                                  slider->width() - length);
    return QPoint(x + length / 2, slider->height() / 2);
}

TEST(WidgetsGallery, AControlsDialogIsDrivenByTheMouse)
{
    ControlsDialog dialog;
    dialog.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.window));
    const double f = vdr::dpiScaleFactor(&dialog.window);
    EXPECT_EQ(f, qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0);
    EXPECT_EQ(dialog.window.size(), QSize(int(kDesignWidth * f), int(kDesignHeight * f)));
    EXPECT_EQ(dialog.editor->size(), QSize(int(341 * f), int(341 * f)));
    ASSERT_TRUE(dialog.exposureHeading->open);
    ASSERT_TRUE(dialog.curveHeading->collapsed);
    EXPECT_EQ(dialog.exposure->minimumHeight(), int(kExposureMinHeight * f));

    // The second section opens and the first closes.
    QTest::mouseClick(dialog.curveHeading, Qt::LeftButton);
    ControlsDialog::step(dialog.curveHeading, dialog.exposureHeading);
    EXPECT_TRUE(dialog.exposureHeading->collapsed);
    EXPECT_FALSE(dialog.curveHeading->collapsed);
    EXPECT_EQ(dialog.curves->minimumHeight(), int(kCurveMinHeight * f));
    EXPECT_EQ(dialog.curves->maximumHeight(), int(kCurveMinHeight * f));
    EXPECT_EQ(dialog.exposure->minimumHeight(), 0);
    EXPECT_EQ(dialog.exposure->maximumHeight(), 0);
    EXPECT_TRUE(dialog.editor->isEnabled());

    // A new point in the middle of the identity, dragged up.
    const int side = dialog.editor->width();
    QSignalSpy curveChanged(dialog.editor, &vdr::TCurveEdit::changed);
    send(dialog.editor, QEvent::MouseButtonPress, QPoint(side / 2, side / 2), Qt::LeftButton);
    send(dialog.editor, QEvent::MouseMove, QPoint(side / 2, side / 4), Qt::LeftButton);
    send(dialog.editor, QEvent::MouseButtonRelease, QPoint(side / 2, side / 4), Qt::NoButton);
    EXPECT_EQ(curveChanged.count(), 2);
    ASSERT_EQ(dialog.curve.points.size(), 3u);
    EXPECT_NEAR(dialog.curve.points[1].x, 0.5f, 0.01f);
    EXPECT_NEAR(dialog.curve.points[1].y, 0.75f, 0.01f);
    EXPECT_NEAR(dialog.curve.table[128], 0.75f, 0.01f);
    const QImage curveShot = dialog.window.grab().toImage();

    // Back to the first section for its popup label and pair.
    QTest::mouseClick(dialog.exposureHeading, Qt::LeftButton);
    ControlsDialog::step(dialog.exposureHeading, dialog.curveHeading);
    ASSERT_TRUE(dialog.label->isEnabled());
    QTest::mouseClick(dialog.label, Qt::LeftButton, {}, QPoint(4, dialog.label->height() / 2));
    ASSERT_TRUE(dialog.label->popup->isVisible());
    QSlider* slider = dialog.label->slider;
    EXPECT_EQ(slider->value(), 90000);
    const QPoint grip = handleCentre(slider);
    send(slider, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(slider, QEvent::MouseMove, grip + QPoint(slider->width() / 4, 0), Qt::LeftButton);
    send(slider, QEvent::MouseButtonRelease, grip + QPoint(slider->width() / 4, 0), Qt::NoButton);
    EXPECT_GT(slider->value(), 90000);
    EXPECT_DOUBLE_EQ(dialog.angle->value(), slider->value() * 0.001);
    dialog.label->popup->adjustSize();
    const QImage popupShot = dialog.label->popup->grab().toImage();
    dialog.label->popup->hide();

    // The pair moved by a key, then reset by a right click.
    QSignalSpy pairChanged(dialog.pair, &vdr::DoubleSliderSpinBox::valueChanged);
    dialog.pair->slider->setFocus();
    QTest::keyClick(dialog.pair->slider, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(dialog.pair->spinBox->value(), 4.0);
    QTest::mouseClick(dialog.pair->slider, Qt::RightButton);
    ASSERT_EQ(pairChanged.count(), 2);
    EXPECT_EQ(pairChanged[1][0].toDouble(), 0.0);
    EXPECT_EQ(dialog.pair->spinBox->text(), dialog.pair->spinBox->locale().toString(0.0, 'f', 2) + " EV");

    dialog.note->show();
    const int gap = int(8 * f);
    EXPECT_EQ(dialog.note->geometry().right() + 1, dialog.window.width() - gap);
    EXPECT_EQ(dialog.note->geometry().bottom() + 1, dialog.window.height() - gap);
    EXPECT_TRUE(dialog.exposureHeading->open);
    EXPECT_TRUE(dialog.curveHeading->collapsed);
    EXPECT_EQ(dialog.curve.points.size(), 3u);

    // Kept from the X server run only, which the offscreen run would race.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QImage finalShot = dialog.window.grab().toImage();
        QImage sheet(curveShot.width() + finalShot.width(), std::max(curveShot.height(), finalShot.height()) +
                                                                 popupShot.height(),
                     QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, curveShot);
        painter.drawImage(curveShot.width(), 0, finalShot);
        painter.drawImage(curveShot.width(), finalShot.height(), popupShot);
        painter.end();
        const QString folder = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(sheet.save(folder + QStringLiteral("/widgets-controls.png")));
    }
}

} // namespace
