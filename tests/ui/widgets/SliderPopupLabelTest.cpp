// The popup value labels: read-out and spin box from the slider, the
// logarithmic mapping, the signals of an opening, the right-click reset,
// the reopen guard (on a clock the case moves), the forwarding targets,
// the integer label's special text, the captions and webtour's form.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "support/StillClock.h"
#include "ui/DocumentViewLookup.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "ui/widgets/SliderPopupLabelDescription.h"
#include "ui/widgets/SliderPopupLabelInt.h"

namespace {

using korvane::test::StillClock;
using vdr::SliderPopupLabel;

const QString kLink = QStringLiteral("<a style=\"color: #000;\" href=\"#\">Horizontal</a>");

// A form with a caption and its spin box; the popup is closed at the end.
template <class Label, class Box>
struct Form {
    QWidget window;
    Label* label = new Label(&window);
    Box* spinBox = new Box(&window);

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        layout->addWidget(spinBox);
        label->setText(kLink);
        window.show();
    }
    ~Form()
    {
        if (label->popup)
            label->popup->hide();
    }
};

struct DoubleForm : Form<SliderPopupLabel, QDoubleSpinBox> {
    DoubleForm(double minimum, double maximum, double defaultValue, int decimals, bool logarithmic,
               const QString& suffix = QStringLiteral("°"))
    {
        spinBox->setRange(minimum, maximum);
        spinBox->setDecimals(decimals);
        label->setup(spinBox, QStringLiteral("Horizontal"), minimum, maximum, defaultValue, 100, 1000, suffix,
                     decimals, logarithmic);
    }
};

// A click on the caption's link: the press records its time, the link
// fires on the release.
template <class Label>
void clickCaption(Label* label)
{
    const QPoint onTheLink(4, label->height() / 2);
    QTest::mousePress(label, Qt::LeftButton, {}, onTheLink);
    QTest::mouseRelease(label, Qt::LeftButton, {}, onTheLink);
}

// The lookup of the active document view, restored at the end.
// Answers the view given; afterwards the main window's own lookup again.
struct ViewLookup {
    explicit ViewLookup(vdr::DocumentView view)
    {
        vdr::setDocumentViewLookup([view] { return view; });
    }
    ~ViewLookup() { vdr::installDocumentViewLookup(); }
};

TEST(SliderPopupLabel, TheReadOutAndTheSpinBoxFollowTheSliderInTheLocale)
{
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {{QLocale::c(), "45.500°"}, {QLocale(QLocale::German, QLocale::Germany), "45,500°"}};
    const QLocale saved;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        DoubleForm form(0, 180, 0, 3, false);
        QSignalSpy changed(form.label, &SliderPopupLabel::valueChanged);
        form.label->slider->setValue(45500);
        EXPECT_EQ(form.label->valueLabel->text(), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(form.spinBox->value(), 45.5);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_DOUBLE_EQ(changed[0][0].toDouble(), 45.5);
    }
    QLocale::setDefault(saved);
}

TEST(SliderPopupLabel, ALogarithmicSliderCountsThousandthsOfADecade)
{
    DoubleForm form(1, 1000, 10, 1, true, QStringLiteral("%"));
    EXPECT_EQ(form.label->slider->minimum(), 0);
    EXPECT_EQ(form.label->slider->maximum(), 3000);
    EXPECT_EQ(form.label->slider->value(), 1000);
    EXPECT_DOUBLE_EQ(form.label->valueOfUnits(2000), 100.0);
    EXPECT_EQ(form.label->sliderUnits(0.5), -301);
    form.label->setValue(0.5);
    EXPECT_EQ(form.label->slider->value(), 0);
}

TEST(SliderPopupLabel, OpeningEmitsOnceOrTwiceAndARightClickResetsWithoutTheSlider)
{
    StillClock clock;
    DoubleForm form(0, 180, 10, 3, false);
    QSignalSpy changed(form.label, &SliderPopupLabel::valueChanged);
    form.spinBox->setValue(10);
    clickCaption(form.label);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(form.label->popup->isVisible());
    form.label->popup->hide();

    changed.clear();
    form.spinBox->setValue(20);
    clock.advanceMs(150);
    clickCaption(form.label);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(form.label->slider->value(), 20000);
    form.label->popup->hide();

    changed.clear();
    QTest::mouseClick(form.label, Qt::RightButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed[0][0].toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(form.spinBox->value(), 10.0);
    EXPECT_EQ(form.label->slider->value(), 20000);
}

TEST(SliderPopupLabel, AClickThatClosesThePopupDoesNotReopenIt)
{
    StillClock clock;
    DoubleForm form(0, 180, 0, 3, false);
    clickCaption(form.label);
    ASSERT_TRUE(form.label->popup->isVisible());
    // The click outside closes the popup, then lands on the caption.
    form.label->popup->hide();
    clickCaption(form.label);
    EXPECT_FALSE(form.label->popup->isVisible());

    // 99 ms after the close a click still belongs to the closing one; 249 ms
    // after it opens the popup again.
    clock.advanceMs(99);
    clickCaption(form.label);
    EXPECT_FALSE(form.label->popup->isVisible());
    clock.advanceMs(150);
    clickCaption(form.label);
    EXPECT_TRUE(form.label->popup->isVisible());
}

TEST(SliderPopupLabel, TheForwardingTargetsComeFromTheActiveDocumentView)
{
    {
        const ViewLookup none({nullptr, nullptr});
        DoubleForm form(0, 180, 0, 3, false);
        clickCaption(form.label);
        EXPECT_TRUE(form.label->popup->isVisible());
        EXPECT_EQ(form.label->popup->forwardTarget, nullptr);
        EXPECT_EQ(form.label->popup->forwardViewport, nullptr);
    }
    QAbstractScrollArea view;
    ViewLookup lookup({&view, view.viewport()});
    DoubleForm form(0, 180, 0, 3, false);
    clickCaption(form.label);
    EXPECT_TRUE(form.label->popup->isVisible());
    EXPECT_EQ(form.label->popup->forwardTarget, &view);
    EXPECT_EQ(form.label->popup->forwardViewport, view.viewport());
}

TEST(SliderPopupLabel, DisablingShowsThePlainCaption)
{
    DoubleForm form(0, 180, 0, 3, false);
    EXPECT_EQ(form.label->text(), kLink);
    form.label->setEnabled(false);
    EXPECT_EQ(form.label->text(), QStringLiteral("Horizontal"));
    form.label->setEnabled(true);
    EXPECT_EQ(form.label->text(), kLink);
    form.label->setTexts(QStringLiteral("<a href=\"#\">V</a>"), QStringLiteral("V"));
    EXPECT_EQ(form.label->text(), QStringLiteral("<a href=\"#\">V</a>"));
}

TEST(SliderPopupLabel, WebtoursFormDividesByAThousandAndForwardsNothing)
{
    QAbstractScrollArea view;
    ViewLookup lookup({&view, view.viewport()});
    Form<SliderPopupLabel, QDoubleSpinBox> form;
    form.spinBox->setRange(1, 120);
    form.spinBox->setDecimals(1);
    form.label->setup(form.spinBox, QStringLiteral("Anzeige-Dauer:"), 1, 120, 5, QStringLiteral(" sek"));
    EXPECT_EQ(form.label->decimals, 1);
    EXPECT_FALSE(form.label->logarithmic);
    EXPECT_EQ(form.label->slider->singleStep(), 100);
    EXPECT_EQ(form.label->slider->pageStep(), 1000);
    EXPECT_EQ(form.label->slider->value(), 5000);
    for (int units : {1, 7, 12345, 119999})
        EXPECT_EQ(form.label->valueOfUnits(units), units / 1000.0) << units;
    form.spinBox->setValue(5);
    clickCaption(form.label);
    EXPECT_TRUE(form.label->popup->isVisible());
    EXPECT_EQ(form.label->popup->forwardTarget, nullptr);
    EXPECT_EQ(form.label->valueLabel->text(), QStringLiteral("5.0 sek"));
}

TEST(SliderPopupLabelInt, ShowsTheMinimumTextOrTheNumber)
{
    const struct {
        const char* minimumText;
        const char* shown;
    } cases[] = {{"∞", "∞"}, {"", "0 x"}};
    for (const auto& c : cases) {
        Form<vdr::SliderPopupLabelInt, QSpinBox> form;
        form.spinBox->setRange(0, 256);
        form.label->setup(form.spinBox, QStringLiteral("Wiederholungen"), 256, 3, QStringLiteral(" x"));
        form.label->minimumText = QString::fromUtf8(c.minimumText);
        QSignalSpy changed(form.label, &vdr::SliderPopupLabelInt::valueChanged);
        form.label->slider->setValue(0);
        EXPECT_EQ(form.label->valueLabel->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(form.spinBox->value(), 0);
        form.label->slider->setValue(12);
        EXPECT_EQ(form.label->valueLabel->text(), QStringLiteral("12 x"));
        ASSERT_EQ(changed.count(), 2);
        EXPECT_EQ(changed[1][0].toDouble(), 12.0);
        QTest::mouseClick(form.label, Qt::RightButton);
        EXPECT_EQ(form.spinBox->value(), 3);
        EXPECT_EQ(form.label->slider->value(), 12);
        form.label->setEnabled(false);
        EXPECT_EQ(form.label->text(), QStringLiteral("Wiederholungen"));
    }
}

TEST(SliderPopupLabelDescription, HasAFixedRangeAndThreeDescriptions)
{
    Form<vdr::SliderPopupLabelDescription, QDoubleSpinBox> form;
    form.spinBox->setRange(0, 2);
    form.label->setup(form.spinBox, QStringLiteral("Kompression"), QString());
    EXPECT_EQ(form.label->slider->minimum(), 0);
    EXPECT_EQ(form.label->slider->maximum(), 2000);
    EXPECT_EQ(form.label->slider->value(), 1000);
    EXPECT_EQ(form.label->slider->singleStep(), 0);
    EXPECT_EQ(form.label->decimals, 2);
    EXPECT_EQ(form.label->defaultValue, 1.0);
    ASSERT_TRUE(form.label->descriptionLeft && form.label->descriptionCentre && form.label->descriptionRight);
    EXPECT_TRUE(form.label->descriptionCentre->font().bold());
    form.label->slider->setValue(1500);
    EXPECT_EQ(form.label->valueLabel->text(), QStringLiteral("1.50"));
}

} // namespace
