// The light and dark designs: the dark palette, the design switch, the
// proxy style's hints, sizes and indicators, the combo box widths of the
// style both designs share, and the palette test.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QToolTip>

#include "ui/widgets/Design.h"
#include "ui/widgets/TextFitStyle.h"
#include "ui/widgets/WinDarkModeProxyStyle.h"

namespace {

// Starts each case in the light design (whatever the cases before it, or
// the start-up, left) and puts the application back into it afterwards.
class Design : public ::testing::Test {
protected:
    void SetUp() override { vdr::applyDesign(setting, nullptr, nullptr); }
    void TearDown() override
    {
        setting = false;
        vdr::applyDesign(setting, nullptr, nullptr);
    }
    void apply(bool dark)
    {
        setting = dark;
        vdr::applyDesign(setting, nullptr, [this] { ++refreshes; });
    }

    bool setting = false;
    int refreshes = 0;
};

TEST_F(Design, TheDarkPaletteHoldsTheTablesColoursWithTheDisabledOverrides)
{
    const QPalette p = vdr::darkPalette();
    const struct {
        QPalette::ColorRole role;
        QRgb all;
        QRgb disabled;
    } cases[] = {
        {QPalette::Window, qRgb(53, 53, 53), qRgb(53, 53, 53)},
        {QPalette::WindowText, qRgb(255, 255, 255), qRgb(104, 104, 104)},
        {QPalette::Light, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {QPalette::Midlight, qRgb(166, 166, 166), qRgb(166, 166, 166)},
        {QPalette::Mid, qRgb(127, 127, 127), qRgb(127, 127, 127)},
        {QPalette::Dark, qRgb(35, 35, 35), qRgb(35, 35, 35)},
        {QPalette::Shadow, qRgb(20, 20, 20), qRgb(20, 20, 20)},
        {QPalette::Base, qRgb(42, 42, 42), qRgb(42, 42, 42)},
        {QPalette::AlternateBase, qRgb(66, 66, 66), qRgb(66, 66, 66)},
        {QPalette::ToolTipBase, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {QPalette::ToolTipText, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {QPalette::Text, qRgb(255, 255, 255), qRgb(112, 112, 112)},
        {QPalette::Button, qRgb(53, 53, 53), qRgb(53, 53, 53)},
        {QPalette::ButtonText, qRgb(255, 255, 255), qRgb(112, 112, 112)},
        {QPalette::BrightText, qRgb(255, 0, 0), qRgb(255, 0, 0)},
        {QPalette::Link, qRgb(42, 130, 218), qRgb(42, 130, 218)},
        {QPalette::Highlight, qRgb(42, 130, 218), qRgb(80, 80, 80)},
        {QPalette::HighlightedText, qRgb(255, 255, 255), qRgb(112, 112, 112)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.role));
        EXPECT_EQ(p.color(QPalette::Active, c.role).rgba(), c.all);
        EXPECT_EQ(p.color(QPalette::Inactive, c.role).rgba(), c.all);
        EXPECT_EQ(p.color(QPalette::Disabled, c.role).rgba(), c.disabled);
    }
}

// A tool tip shows its text in both designs: its ink stands out from its
// ground.
TEST_F(Design, ATooltipShowsItsTextInBothDesigns)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        apply(dark);
        QToolTip::showText(owner.mapToGlobal(QPoint(20, 20)), QStringLiteral("Ausrichten"), &owner);
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = static_cast<QLabel*>(w);
        ASSERT_NE(tip, nullptr);
        const QImage image = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ground = image.pixel(2, image.height() / 2);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 96;
        EXPECT_GT(ink, 20) << "the tip's text stands out from its ground";
        QToolTip::hideText();
    }
}

TEST_F(Design, DarkTwiceKeepsOneProxyStyleAndLightInstallsANewStyleEachTime)
{
    apply(true);
    EXPECT_TRUE(vdr::darkDesignApplied);
    QStyle* dark = QApplication::style();
    EXPECT_NE(qobject_cast<vdr::WinDarkModeProxyStyle*>(dark), nullptr);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(53, 53, 53));
    apply(true);
    EXPECT_EQ(QApplication::style(), dark);
    EXPECT_EQ(refreshes, 1);

    apply(false);
    EXPECT_FALSE(vdr::darkDesignApplied);
    QStyle* light = QApplication::style();
    EXPECT_EQ(qobject_cast<vdr::WinDarkModeProxyStyle*>(light), nullptr);
    // The platform's style, under the style that gives group box titles
    // and combo box items their room.
    const auto* fit = qobject_cast<vdr::TextFitStyle*>(light);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->baseStyle()->objectName(), vdr::savedStyleName);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), vdr::savedPalette.color(QPalette::Window));
    apply(false);
    EXPECT_NE(QApplication::style(), light);
    EXPECT_EQ(refreshes, 3);
}

TEST_F(Design, DisabledTextIsFlatInTheDarkDesignAndTheBaseStylesInTheLight)
{
    bool dark = true;
    vdr::WinDarkModeProxyStyle style(&dark);
    EXPECT_EQ(style.styleHint(QStyle::SH_EtchDisabledText), 0);
    dark = false;
    EXPECT_EQ(style.styleHint(QStyle::SH_EtchDisabledText), style.baseStyle()->styleHint(QStyle::SH_EtchDisabledText));
    // Other hints are always the base style's.
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SubMenuPopupDelay),
              style.baseStyle()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay));
}

// A combo box at the width it asks for, in a style: the pixels its label
// has to spare beside its widest item drawn at its advance (with its icon).
int comboSpare(QStyle& style, const QComboBox::SizeAdjustPolicy policy, const bool withIcon)
{
    QComboBox box;
    box.setStyle(&style);
    // Large, so that the blank beside the ink of the items' end glyphs
    // passes the few pixels the base style adds round the contents.
    QFont font = box.font();
    font.setPixelSize(64);
    box.setFont(font);
    box.setSizeAdjustPolicy(policy);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    for (const char* text : {"1 l 1", "(. . .)"})
        box.addItem(withIcon ? QIcon(icon) : QIcon(), QString::fromLatin1(text));
    box.resize(box.sizeHint());
    QStyleOptionComboBox option;
    option.initFrom(&box);
    const int room = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    int widest = 0;
    for (int item = 0; item < box.count(); ++item)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(item)) +
                                      (withIcon ? box.iconSize().width() + 4 : 0));
    return room - widest;
}

TEST_F(Design, AComboBoxCountingItsItemsGetsRoomForTheirAdvance)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    vdr::TextFitStyle fitted(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QComboBox::SizeAdjustPolicy policy :
         {QComboBox::AdjustToContentsOnFirstShow, QComboBox::AdjustToContents}) {
        for (const bool withIcon : {false, true}) {
            SCOPED_TRACE(testing::Message() << "policy " << policy << (withIcon ? " with icons" : ""));
            // The fault the style mends: the base style's box, sized by the
            // items' ink, cuts the widest item's end.
            EXPECT_LT(comboSpare(*fusion, policy, withIcon), 0);
            EXPECT_GE(comboSpare(fitted, policy, withIcon), 0);
        }
    }
    // A box sized by a count of characters keeps the base style's size.
    EXPECT_EQ(comboSpare(fitted, QComboBox::AdjustToMinimumContentsLengthWithIcon, false),
              comboSpare(*fusion, QComboBox::AdjustToMinimumContentsLengthWithIcon, false));
}

TEST_F(Design, MixedColoursTruncateEachShare)
{
    EXPECT_EQ(vdr::mixColors(QColor(42, 42, 42), Qt::white, 85), QColor(73, 73, 73));
    EXPECT_EQ(vdr::mixColors(QColor(0, 0, 0, 90), QColor(99, 199, 255), 0), QColor(99, 199, 255, 90));
    EXPECT_EQ(vdr::mixColors(QColor(10, 20, 30), QColor(99, 199, 255), 100), QColor(10, 20, 30));
}

int separatorGrowth(const QString& text)
{
    bool dark = true;
    vdr::WinDarkModeProxyStyle style(&dark);
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Separator;
    option.text = text;
    const QSize contents(40, 2);
    return style.sizeFromContents(QStyle::CT_MenuItem, &option, contents, nullptr).height() -
           style.baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, nullptr).height();
}

TEST_F(Design, AMenuSeparatorGrowsByEightPixelsAt96Dpi)
{
    EXPECT_EQ(separatorGrowth(QString()), 8);
    EXPECT_EQ(separatorGrowth(QStringLiteral("Ansicht")), 8);
}

TEST(DesignAt144Dpi, AMenuSeparatorGrowsByTwelvePixels)
{
    EXPECT_EQ(separatorGrowth(QString()), 12);
}

TEST_F(Design, TheStylesDefaultDpiIs96UnderTheForcedAttributeElseTheScreens)
{
    const int screen = int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    EXPECT_EQ(vdr::styleDefaultDpi(), screen);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    EXPECT_EQ(vdr::styleDefaultDpi(), 96);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
}

TEST_F(Design, CheckBoxIndicatorsDifferOnlyInGreysUpToTheCheckColour)
{
    apply(true);
    QCheckBox off;
    QCheckBox on;
    on.setChecked(true);
    for (QCheckBox* box : {&off, &on})
        box->resize(60, 24);
    const QImage a = off.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = on.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            ++differing;
            const QRgb p = b.pixel(x, y);
            EXPECT_TRUE(std::abs(qRed(p) - qGreen(p)) <= 1 && std::abs(qGreen(p) - qBlue(p)) <= 1) << x << "," << y;
            EXPECT_LE(qRed(p), 212 + 2) << x << "," << y;
        }
    EXPECT_GT(differing, 10);
}

TEST_F(Design, APaletteIsDarkBelowAWindowSumOf384)
{
    const QPalette saved = QApplication::palette();
    const struct {
        QColor window;
        bool dark;
    } cases[] = {{QColor(128, 128, 128), false}, {QColor(128, 128, 127), true}, {QColor(53, 53, 53), true},
                 {QColor(255, 129, 0), false}};
    for (const auto& c : cases) {
        QPalette p = saved;
        p.setColor(QPalette::Window, c.window);
        QApplication::setPalette(p);
        EXPECT_EQ(vdr::isDarkPalette(), c.dark) << c.window.name().toStdString();
    }
    QApplication::setPalette(saved);
}

} // namespace
