// Accordion sections: construction, the open heights and their animation
// (stepped, never slept), exclusive groups, the show-time synchronisation,
// disabled and locked headings, the style sheets; and the clickable label.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/Design.h"

namespace {

using vdr::AccordionButton;

// A window with a section over a content of the given height limits.
struct Section {
    QWidget window;
    AccordionButton* heading = new AccordionButton(&window);
    QWidget* content = new QWidget(&window);

    explicit Section(int minHeight, int maxHeight = 16777215)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(heading);
        layout->addWidget(content);
        content->setMinimumHeight(minHeight);
        content->setMaximumHeight(maxHeight);
    }
};

TEST(AccordionButton, StartsAsADisabledUncheckableHeadingWithTheDoubleChevron)
{
    QWidget parent;
    AccordionButton heading(&parent);
    EXPECT_DOUBLE_EQ(heading.font().pointSizeF(), heading.headingFont.pointSizeF() * double(1.17f));
    EXPECT_TRUE(heading.font().bold());
    const int cap = int(QFontMetrics(heading.font()).capHeight());
    EXPECT_EQ(heading.blankIcon.availableSizes().value(0), QSize(cap * 3 / 2, cap));
    EXPECT_EQ(heading.iconSize(), QSize(cap * 3 / 2, cap));
    EXPECT_FALSE(heading.isEnabled());
    EXPECT_FALSE(heading.isCheckable());
    EXPECT_EQ(heading.icon().cacheKey(), heading.stateIcons[4 - 2].cacheKey());
    EXPECT_EQ(heading.disabledStateIcon, 4);
    EXPECT_EQ(heading.openStateIcon, 3);
    EXPECT_EQ(heading.closedStateIcon, 2);
    EXPECT_EQ(heading.openMaxHeight, 16777215);
    EXPECT_EQ(heading.arrowType(), Qt::NoArrow);
    EXPECT_EQ(heading.scaleReference, &parent);

    // The drawings are 36 x 24 documents with a black root fill.
    for (int number = 2; number <= 8; ++number) {
        const QByteArray svg = QByteArray::fromBase64(vdr::accordionStateDrawing(number).toLatin1());
        EXPECT_TRUE(svg.contains("viewBox=\"0 0 36 24\" fill=\"black\"")) << number;
    }
    EXPECT_TRUE(vdr::accordionStateDrawing(9).isEmpty());
}

TEST(AccordionButton, OnlyALimitedMaximumHeightIsAnimated)
{
    const struct {
        int maxHeight;
        bool animated;
        int openMax;
    } cases[] = {{16777215, false, 16777215}, {200, true, 200}};
    for (const auto& c : cases) {
        Section section(50, c.maxHeight);
        section.heading->setContentWidget(section.content, true, true);
        EXPECT_EQ(section.heading->maxHeightAnimation != nullptr, c.animated) << c.maxHeight;
        EXPECT_EQ(section.heading->openMaxHeight, c.openMax);
        EXPECT_EQ(section.heading->openMinHeight, 50);
        EXPECT_EQ(section.heading->animationGroup.animationCount(), c.animated ? 3 : 2);
        EXPECT_TRUE(section.heading->isCheckable());
    }
}

TEST(AccordionButtonAt144Dpi, ScaledHeightsOpenToOneAndAHalfTimesTheMinimum)
{
    Section section(120, 200);
    section.heading->setContentWidget(section.content, true, true);
    EXPECT_EQ(section.heading->openMinHeight, 180);
    EXPECT_EQ(section.heading->openMaxHeight, 300);
    Section unscaled(120);
    unscaled.heading->setContentWidget(unscaled.content, true, false);
    EXPECT_EQ(unscaled.heading->openMinHeight, 120);
}

TEST(AccordionButton, OpeningOneOfTwoExclusiveSectionsClosesTheOtherWithAnimation)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    AccordionButton* headings[2];
    QWidget* contents[2];
    for (int i = 0; i < 2; ++i) {
        headings[i] = new AccordionButton(&window);
        contents[i] = new QWidget(&window);
        contents[i]->setMinimumHeight(60);
        contents[i]->setMaximumHeight(80);
        layout->addWidget(headings[i]);
        layout->addWidget(contents[i]);
    }
    headings[0]->group = {headings[1]};
    headings[1]->group = {headings[0]};
    for (int i = 0; i < 2; ++i)
        headings[i]->setContentWidget(contents[i], true, false);
    headings[0]->setChecked(true);
    window.show();
    ASSERT_TRUE(headings[0]->open);
    ASSERT_TRUE(headings[1]->collapsed);

    QTest::mouseClick(headings[1], Qt::LeftButton);
    EXPECT_TRUE(headings[1]->isChecked());
    EXPECT_TRUE(headings[1]->open);
    EXPECT_FALSE(headings[0]->isChecked());
    EXPECT_FALSE(headings[0]->open);
    EXPECT_EQ(headings[0]->animationGroup.state(), QAbstractAnimation::Running);
    EXPECT_EQ(headings[0]->animationGroup.direction(), QAbstractAnimation::Backward);
    EXPECT_EQ(headings[1]->animationGroup.direction(), QAbstractAnimation::Forward);
    // The content is disabled while it opens and enabled while it closes.
    EXPECT_FALSE(contents[1]->isEnabled());
    EXPECT_TRUE(contents[0]->isEnabled());

    headings[1]->animationGroup.setCurrentTime(150);
    EXPECT_GT(contents[1]->minimumHeight(), 0);
    EXPECT_LT(contents[1]->minimumHeight(), 60);
    headings[1]->animationGroup.setCurrentTime(300);
    headings[0]->animationGroup.setCurrentTime(0);
    EXPECT_FALSE(headings[1]->collapsed);
    EXPECT_TRUE(headings[0]->collapsed);
    EXPECT_EQ(contents[1]->minimumHeight(), 60);
    EXPECT_EQ(contents[1]->maximumHeight(), 80);
    EXPECT_EQ(contents[0]->maximumHeight(), 0);
    EXPECT_TRUE(contents[1]->isEnabled());
    EXPECT_FALSE(contents[0]->isEnabled());
    EXPECT_EQ(headings[1]->icon().cacheKey(), headings[1]->stateIcons[3 - 2].cacheKey());
    EXPECT_EQ(headings[0]->icon().cacheKey(), headings[0]->stateIcons[2 - 2].cacheKey());
}

TEST(AccordionButton, TheHeightCallbackRunsFromZeroToTheOpenMinimum)
{
    Section section(90);
    std::vector<int> heights;
    section.heading->setContentWidget(section.content, true, false, [&](int h) { heights.push_back(h); });
    section.window.show();
    ASSERT_TRUE(section.heading->collapsed);
    section.heading->setChecked(true);
    section.heading->animationGroup.setCurrentTime(0);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.front(), 0);
    section.heading->animationGroup.setCurrentTime(150);
    section.heading->animationGroup.setCurrentTime(300);
    EXPECT_EQ(heights.back(), 90);
    EXPECT_FALSE(section.heading->collapsed);

    heights.clear();
    section.heading->setChecked(false);
    section.heading->animationGroup.setCurrentTime(300);
    section.heading->animationGroup.setCurrentTime(0);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back(), 0);
    EXPECT_TRUE(section.heading->collapsed);
}

TEST(AccordionButton, ShowingDisablingAndRenaming)
{
    // Unchecked when first shown: closed at once, nothing animates.
    Section closed(40, 70);
    closed.heading->setContentWidget(closed.content, true, false);
    closed.window.show();
    EXPECT_TRUE(closed.heading->collapsed);
    EXPECT_EQ(closed.heading->animationGroup.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(closed.content->maximumHeight(), 0);
    EXPECT_FALSE(closed.content->isEnabled());

    // A disabled heading is open and still reports press and click.
    Section disabled(40);
    disabled.heading->setContentWidget(disabled.content, false, false);
    disabled.window.show();
    EXPECT_FALSE(disabled.heading->isEnabled());
    EXPECT_FALSE(disabled.heading->collapsed);
    EXPECT_EQ(disabled.content->minimumHeight(), 40);
    QSignalSpy pressed(disabled.heading, &QAbstractButton::pressed);
    QSignalSpy clicked(disabled.heading, &QAbstractButton::clicked);
    QTest::mouseClick(disabled.heading, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    disabled.heading->setText(QStringLiteral("T"));
    EXPECT_EQ(disabled.heading->text(), QStringLiteral(" T"));
}

// A control laid over the heading's right end: in a column that cannot
// grow the text breaks before the control's room; a layout that can gives
// the heading that room beside its whole text.
TEST(AccordionButton, TheTrailingRoomStaysFreeOfTheText)
{
    QWidget fixed;
    auto* narrow = new AccordionButton(&fixed);
    narrow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    narrow->setText(QStringLiteral("Zwei Wörter"));
    const int oneLine = narrow->sizeHint().width();
    narrow->setGeometry(0, 0, oneLine, 27);
    fixed.show();
    ASSERT_EQ(narrow->text(), QStringLiteral(" Zwei Wörter"));
    narrow->setTrailingRoom(30);
    EXPECT_EQ(narrow->text(), QStringLiteral(" Zwei\nWörter"));
    narrow->setTrailingRoom(0);
    EXPECT_EQ(narrow->text(), QStringLiteral(" Zwei Wörter"));

    Section laidOut(40);
    laidOut.heading->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    laidOut.heading->setText(QStringLiteral("Zwei Wörter"));
    laidOut.heading->setTrailingRoom(30);
    laidOut.window.show();
    laidOut.window.adjustSize();
    EXPECT_EQ(laidOut.heading->text(), QStringLiteral(" Zwei Wörter"));
    EXPECT_GE(laidOut.heading->width(), oneLine + 30);
}

TEST(AccordionButton, StyleSheetsFollowThePaletteAndThePlainStyle)
{
    const QPalette saved = QApplication::palette();
    const QString light = QStringLiteral(
        "AccordionButton{ background:none; color:#000000;} AccordionButton:disabled{ color:#000000;}");
    const QString dark = QStringLiteral(
        "AccordionButton{ background:none; color:#ffffff;} AccordionButton:disabled{ color:#ffffff;}");
    // The light palette, whatever design the main window's first show
    // applied.
    QApplication::setPalette(vdr::savedPalette);
    QWidget parent;
    AccordionButton heading(&parent);
    ASSERT_FALSE(vdr::isDarkPalette());
    EXPECT_EQ(heading.styleKey, 0);
    EXPECT_EQ(heading.styleSheet(), light);
    QApplication::setPalette(vdr::darkPalette());
    heading.updateStyle();
    EXPECT_EQ(heading.styleKey, 1);
    EXPECT_EQ(heading.styleSheet(), dark);
    EXPECT_TRUE(heading.iconsDark);
    heading.resetState(true);
    EXPECT_EQ(heading.styleKey, 3);
    EXPECT_TRUE(heading.styleSheet().isEmpty());
    QApplication::setPalette(saved);
}

TEST(AccordionButton, StateNumbersAndLocking)
{
    Section section(30);
    section.heading->setContentWidget(section.content, true, false);
    section.heading->setChecked(true);
    section.window.show();
    ASSERT_FALSE(section.heading->collapsed);

    const qint64 before = section.heading->icon().cacheKey();
    for (int number : {1, 8, -1})
        section.heading->setStateIcon(number);
    EXPECT_EQ(section.heading->icon().cacheKey(), before);
    section.heading->setStateIcon(6);
    EXPECT_EQ(section.heading->icon().cacheKey(), section.heading->stateIcons[6 - 2].cacheKey());

    section.heading->setLocked(true);
    EXPECT_FALSE(section.heading->isChecked());
    EXPECT_FALSE(section.heading->open);
    EXPECT_FALSE(section.heading->isCheckable());
    EXPECT_EQ(section.heading->disabledStateIcon, 0);
    // It closes with the animation; the content is disabled at its end.
    section.heading->animationGroup.setCurrentTime(0);
    EXPECT_TRUE(section.heading->collapsed);
    EXPECT_FALSE(section.content->isEnabled());
    section.heading->setLocked(false);
    EXPECT_TRUE(section.heading->isCheckable());
    EXPECT_TRUE(section.heading->isEnabled());
}

TEST(ClickableLabel, AnyButtonPressIsAClick)
{
    vdr::ClickableLabel label;
    QSignalSpy clicked(&label, &vdr::ClickableLabel::clicked);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mousePress(&label, button);
    EXPECT_EQ(clicked.count(), 3);
}

} // namespace
