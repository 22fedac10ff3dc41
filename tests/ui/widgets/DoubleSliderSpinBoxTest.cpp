// The slider and spin box pair, in the C locale and in German: steps by
// decimals, clamping, rounding half away from zero, one signal per user
// change, the right-click reset and the signed text.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/widgets/DeltaDoubleSpinBox.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"

namespace {

using vdr::DoubleSliderSpinBox;

struct LocaleCase {
    QLocale locale;
    const char* name;
    QChar point;
};

class DoubleSliderSpinBoxTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    DoubleSliderSpinBox pair;

    void SetUp() override
    {
        pair.spinBox->setLocale(GetParam().locale);
        pair.resize(300, 40);
    }
    // A number with the locale's decimal point.
    QString shown(const char* text) const { return QString::fromLatin1(text).replace('.', GetParam().point); }
};

TEST_P(DoubleSliderSpinBoxTest, StepsFollowTheDecimals)
{
    const struct {
        int decimals;
        double factor;
        int single;
        int page;
    } cases[] = {{0, 1, 1, 10}, {2, 100, 100, 1000}};
    for (const auto& c : cases) {
        pair.setup(-4, 4, 0, QString(), c.decimals, 1);
        EXPECT_EQ(pair.factor, c.factor) << c.decimals;
        EXPECT_EQ(pair.slider->singleStep(), c.single) << c.decimals;
        EXPECT_EQ(pair.slider->pageStep(), c.page) << c.decimals;
        EXPECT_EQ(pair.slider->minimum(), int(-4 * c.factor));
    }
}

TEST_P(DoubleSliderSpinBoxTest, ClampsAndRoundsWithoutEmitting)
{
    QSignalSpy changed(&pair, &DoubleSliderSpinBox::valueChanged);
    pair.setup(-4, 4, 9, QString(), 2, 1);
    EXPECT_EQ(pair.spinBox->text(), shown("+4.00"));
    EXPECT_EQ(pair.slider->value(), 400);
    pair.setValue(-1);
    pair.setValue(5);
    EXPECT_EQ(pair.spinBox->text(), shown("+4.00"));
    EXPECT_EQ(pair.unitValue, 400);

    const struct {
        double value;
        int64_t units;
        const char* text;
    } cases[] = {{0.125, 13, "+0.13"}, {-0.125, -13, "-0.13"}};
    for (const auto& c : cases) {
        pair.setValue(c.value);
        EXPECT_EQ(pair.unitValue, c.units) << c.value;
        EXPECT_EQ(pair.slider->value(), c.units);
        EXPECT_EQ(pair.spinBox->text(), shown(c.text));
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST_P(DoubleSliderSpinBoxTest, TypingMovesTheSliderAndEmitsOnce)
{
    pair.setup(-4, 4, 0, QStringLiteral(" EV"), 2, 1);
    QSignalSpy changed(&pair, &DoubleSliderSpinBox::valueChanged);
    QLineEdit* edit = pair.spinBox->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    // The whole entry at once (typed key by key, "1" would count first).
    edit->setText(shown("1.5 EV"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pair.slider->value(), 150);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toDouble(), 1.5);

    // The slider moved by the keyboard moves the spin box.
    changed.clear();
    pair.slider->setFocus();
    QTest::keyClick(pair.slider, Qt::Key_Right);
    EXPECT_EQ(pair.spinBox->value(), 2.5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toDouble(), 2.5);
}

TEST_P(DoubleSliderSpinBoxTest, ARightClickRestoresTheDefault)
{
    pair.setup(-4, 4, 0.5, QStringLiteral(" EV"), 2, 1);
    pair.show();
    QSignalSpy changed(&pair, &DoubleSliderSpinBox::valueChanged);
    QTest::mouseClick(pair.slider, Qt::RightButton);
    EXPECT_EQ(changed.count(), 0);
    pair.setValue(-1.25);
    QTest::mouseClick(pair.slider, Qt::RightButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toDouble(), 0.5);
    EXPECT_EQ(pair.slider->value(), 50);
    // A double click resets too, silently.
    pair.setValue(3);
    pair.sliderDoubleClicked();
    EXPECT_EQ(pair.unitValue, 50);
    EXPECT_EQ(changed.count(), 1);
}

TEST_P(DoubleSliderSpinBoxTest, PositiveValuesShowAPlusSign)
{
    pair.setup(-4, 4, 0, QStringLiteral(" EV"), 2, 1);
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "+0.50 EV"}, {0, "0.00 EV"}, {-1.25, "-1.25 EV"}};
    for (const auto& c : cases) {
        pair.setValue(c.value);
        EXPECT_EQ(pair.spinBox->text(), shown(c.text)) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, DoubleSliderSpinBoxTest,
                         ::testing::Values(LocaleCase{QLocale::c(), "C", '.'},
                                           LocaleCase{QLocale(QLocale::German, QLocale::Germany), "de_DE", ','}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleClickSlider, ReportsOnlyTheLeftButtonsDoubleClick)
{
    vdr::DoubleClickSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(40);
    slider.resize(200, 20);
    QSignalSpy doubled(&slider, &vdr::DoubleClickSlider::doubleClicked);
    QTest::mouseDClick(&slider, Qt::RightButton);
    EXPECT_EQ(doubled.count(), 0);
    QTest::mouseDClick(&slider, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(doubled.count(), 1);
}

} // namespace
