// The projection extraction dialog's section headings keep their text clear
// of the reset buttons that sit over their right ends: on every page the
// projection box leads to, with the view and then the transformation
// section open, in German, English and French, at 96 and 144 dpi, on the
// offscreen platform and on an X server (whose hinted fonts draw wider),
// where the rectilinear and Pannini pages are kept as pictures. The render
// button under them shows its whole bold text there too.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/ProgramLanguage.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {
namespace {

std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The part of a widget its parents up to `to` leave to be seen (a folded
// section holds its controls at no height), in the coordinates of `to`.
QRect insideParents(const QWidget& widget, const QWidget* to)
{
    QRect part(widget.mapTo(to, QPoint(0, 0)), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent && parent != to; parent = parent->parentWidget())
        part &= QRect(parent->mapTo(to, QPoint(0, 0)), parent->size());
    return part;
}

// Where a heading draws its text, in the coordinates of `to`: inside the
// style's button rect less its frame, left-aligned after the icon (the
// style's label beside an icon keeps 4 pixels after it), shifted while the
// heading is down or checked, as wide as its widest shown line in its own
// font and never past the label's end (the style cuts a longer text there).
QRect drawnHeadingText(const AccordionButton& heading, const QWidget* to)
{
    QStyleOptionToolButton option;
    option.initFrom(&heading);
    option.subControls = QStyle::SC_ToolButton;
    option.toolButtonStyle = heading.toolButtonStyle();
    option.arrowType = heading.arrowType();
    option.icon = heading.icon();
    option.iconSize = heading.iconSize();
    option.text = heading.text();
    option.font = heading.font();
    if (heading.isChecked())
        option.state |= QStyle::State_On;
    const QStyle* style = heading.style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &heading);
    const QRect label = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, &heading)
                            .adjusted(frame, frame, -frame, -frame);
    int left = label.left();
    if (option.toolButtonStyle == Qt::ToolButtonTextBesideIcon && !option.icon.isNull())
        left += option.iconSize.width() + 4;
    if (heading.isDown() || heading.isChecked())
        left += style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, &heading);
    const QFontMetrics metrics(heading.font());
    int widest = 0;
    for (const QString& line : heading.text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int right = std::min(left + widest, label.right() + 1);
    return QRect(heading.mapTo(to, QPoint(left, label.top())), QSize(std::max(right - left, 0), label.height()));
}

class ExtractionHeadings : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        language.install(GetParam());
        if (HasFatalFailure())
            return;
        dialog = std::make_unique<RectilinearDialog>(nullptr);
        dialog->setSourcePanorama(&panorama, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        korvane::test::deliverPostedEvents();
    }
    void TearDown() override
    {
        if (dialog)
            dialog->hide();
        dialog.reset();
        korvane::test::deliverPostedEvents();
        language.restore();
    }

    // Every shown heading's text against every shown button of the
    // settings column, and each reset button at its heading's right end.
    void expectHeadingsClear(const std::string& where)
    {
        Ui::RectilinearDialog& ui = *dialog->ui;
        QWidget* column = ui.accordionContainer;
        const int inset = static_cast<int>(std::lround(6.0 * dpiScaleFactor(dialog.get())));
        const struct {
            AccordionButton* heading;
            QPushButton* reset;
        } sections[] = {{ui.viewAccordion, dialog->viewResetButton},
                        {ui.transformationAccordion, dialog->transformResetButton},
                        {ui.outputAccordion, dialog->outputResetButton}};
        for (const auto& s : sections) {
            const std::string name = where + ", heading \"" + s.heading->text().trimmed().toStdString() + "\"";
            ASSERT_TRUE(s.heading->isVisible()) << name;
            const QRect text = drawnHeadingText(*s.heading, column);
            EXPECT_GT(text.width(), 0) << name;
            for (const QAbstractButton* button : column->findChildren<QAbstractButton*>()) {
                const QRect drawn = insideParents(*button, column);
                if (button == s.heading || !button->isVisible() || drawn.isEmpty())
                    continue;
                EXPECT_FALSE(text.intersects(drawn))
                    << name << ": its text at " << rectText(text) << " lies under the button "
                    << button->objectName().toStdString() << " at " << rectText(drawn);
            }
            ASSERT_TRUE(s.reset->isVisible()) << name;
            const QRect heading = s.heading->geometry();
            const QRect reset = s.reset->geometry();
            EXPECT_EQ(heading.right() - reset.right(), inset) << name << ": the reset button at the heading's end";
            EXPECT_GE(reset.left(), heading.left()) << name;
        }
    }

    // The render button under the settings is at least as wide as its bold
    // text asks, in the language and at the resolution of the case.
    void expectRenderButtonWhole()
    {
        const QPushButton* button = dialog->ui->renderButton;
        ASSERT_TRUE(button->isVisible()) << caseName();
        EXPECT_GE(button->width(), button->sizeHint().width())
            << caseName() << ": \"" << button->text().toStdString() << "\" is cut";
        EXPECT_GE(button->height(), button->sizeHint().height()) << caseName();
    }

    // Every projection the box offers, chosen with the keyboard from the
    // overview, as a user steps through it.
    void walkProjections()
    {
        QComboBox* box = dialog->ui->projectionBox;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        ASSERT_EQ(box->currentIndex(), 0);
        for (int index = 1; index < box->count(); ++index) {
            QTest::keyClick(box, Qt::Key_Down);
            ASSERT_EQ(box->currentIndex(), index);
            korvane::test::deliverPostedEvents();
            expectHeadingsClear(caseName() + ", page \"" + box->currentText().toStdString() + "\"");
            if (index == 1)
                expectRenderButtonWhole();
            // The rectilinear and Pannini pages as an X server draws them,
            // kept for a person to look at.
            if (index <= 2 && QGuiApplication::platformName() == QLatin1String("xcb"))
                korvane::test::saveTestScreen(dialog->grab().toImage(),
                                              ("extraction-headings-" +
                                               std::string(index == 1 ? "rectilinear" : "pannini") + "-" + GetParam() +
                                               "-" + std::to_string(dpi()) + "dpi-on-x.png")
                                                  .c_str());
        }
    }

    // The transformation section opened and closed again with clicks on
    // the headings, on the rectilinear page, each looked at once its
    // sections have folded (half way, a closing section's controls still
    // reach below the heading that follows it).
    void toggleSections()
    {
        QComboBox* box = dialog->ui->projectionBox;
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Down);
        korvane::test::deliverPostedEvents();
        Ui::RectilinearDialog& ui = *dialog->ui;
        QTest::mouseClick(ui.transformationAccordion, Qt::LeftButton);
        ASSERT_TRUE(ui.transformationAccordion->isChecked());
        ASSERT_FALSE(ui.viewAccordion->isChecked());
        korvane::test::finishFolding(*dialog);
        korvane::test::deliverPostedEvents();
        expectHeadingsClear(caseName() + ", transformation open");
        QTest::mouseClick(ui.viewAccordion, Qt::LeftButton);
        ASSERT_TRUE(ui.viewAccordion->isChecked());
        korvane::test::finishFolding(*dialog);
        korvane::test::deliverPostedEvents();
        expectHeadingsClear(caseName() + ", view open again");
    }

    int dpi() const { return static_cast<int>(std::lround(96 * dpiScaleFactor(dialog.get()))); }
    std::string caseName() const { return std::string(GetParam()) + " at " + std::to_string(dpi()) + " dpi"; }

    korvane::test::ProgramLanguage language;
    KvRenderer::StreamImage panorama{720, 360, kPixelRgba8, true, 0};
    std::unique_ptr<RectilinearDialog> dialog;
};

TEST_P(ExtractionHeadings, KeepTheirTextClearOfTheResetButtons)
{
    ASSERT_DOUBLE_EQ(dpiScaleFactor(dialog.get()), 1.0);
    walkProjections();
    toggleSections();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExtractionHeadings, ::testing::Values("de", "en", "fr"));

// The same at 144 dpi, in a process of its own.
class ExtractionHeadingsAt144Dpi : public ExtractionHeadings {};

TEST_P(ExtractionHeadingsAt144Dpi, KeepTheirTextClearOfTheResetButtons)
{
    ASSERT_DOUBLE_EQ(dpiScaleFactor(dialog.get()), 1.5);
    walkProjections();
    toggleSections();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExtractionHeadingsAt144Dpi, ::testing::Values("de", "en", "fr"));

// On an X server (the ui_xvfb case, at 144 dpi; at any other resolution
// when run by hand).
class ExtractionHeadingsOnX : public ExtractionHeadings {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
        ExtractionHeadings::SetUp();
    }
};

TEST_P(ExtractionHeadingsOnX, KeepTheirTextClearOfTheResetButtons)
{
    walkProjections();
    toggleSections();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExtractionHeadingsOnX, ::testing::Values("de", "en", "fr"));

} // namespace
} // namespace vdr
