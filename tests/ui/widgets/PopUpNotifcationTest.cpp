// The notification: its width limits, its place in the parent's corner at
// factor 1 and 1.5, following the parent's resizes, repeated show and hide.

#include <gtest/gtest.h>

#include <QTest>

#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PopUpNotifcation.h"

namespace {

using vdr::PopUpNotifcation;

const QString kText = QString::fromUtf8("Die DNG-Datei könnte größer als 4 GB werden. Viele Anwendungen sind nicht "
                                        "in der Lage solch große DNGs zu laden.");

TEST(PopUpNotifcation, IsAtMostTheParentsWidthLessAHundredAndAtLeast160)
{
    const struct {
        int parentWidth;
        int maximumWidth;
    } cases[] = {{600, 500}, {200, 160}};
    for (const auto& c : cases) {
        QWidget parent;
        parent.resize(c.parentWidth, 300);
        PopUpNotifcation note(&parent);
        EXPECT_TRUE(note.isHidden());
        note.setPopupText(kText);
        EXPECT_EQ(note.maximumWidth(), c.maximumWidth) << c.parentWidth;
        EXPECT_LE(note.width(), c.maximumWidth);
    }
}

// At the factor of the process: 1, or 1.5 in the 144-dpi run.
void checkCorner(int gap, int textMargin)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    PopUpNotifcation note(&parent);
    note.setPopupText(kText);
    note.show();
    note.show();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.geometry().right() + 1, 600 - gap);
    EXPECT_EQ(note.geometry().bottom() + 1, 400 - gap);
    EXPECT_EQ(note.textLabel.contentsMargins(), QMargins(textMargin, textMargin, textMargin, textMargin));
    EXPECT_EQ(note.objectName(), QStringLiteral("popupNotification"));

    parent.resize(700, 500);
    EXPECT_EQ(note.geometry().right() + 1, 700 - gap);
    EXPECT_EQ(note.geometry().bottom() + 1, 500 - gap);

    note.hide();
    note.hide();
    EXPECT_TRUE(note.isHidden());
    note.setProperty("popupOpacity", 0.5f);
    EXPECT_FLOAT_EQ(note.popupOpacity, 0.5f);
}

// Under a palette of white text (the dark design's) the message keeps the
// note's dark text colour.
TEST(PopUpNotifcation, TextIsDarkOnThePaleNoteUnderAWhiteTextPalette)
{
    QWidget parent;
    QPalette white = parent.palette();
    white.setColor(QPalette::WindowText, Qt::white);
    parent.setPalette(white);
    parent.resize(600, 400);
    parent.show();
    PopUpNotifcation note(&parent);
    note.setPopupText(kText);
    note.show();
    EXPECT_EQ(note.textLabel.palette().color(QPalette::WindowText), QColor(0x3a, 0x31, 0x09));
}

TEST(PopUpNotifcation, SitsInTheParentsCornerAndFollowsItsResizes)
{
    ASSERT_EQ(vdr::dpiScaleFactor(&*std::make_unique<QWidget>()), 1.0);
    checkCorner(8, 8);
}

TEST(PopUpNotifcationAt144Dpi, KeepsTwelvePixelsFromTheEdges)
{
    checkCorner(12, 12);
}

} // namespace
