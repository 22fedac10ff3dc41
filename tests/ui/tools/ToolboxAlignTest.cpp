// The alignment tool's single-row panel: the pair status, the overlap and
// offset ranges of the current pair, the stored values shown clamped and
// written back only by the edit that changed.

#include <gtest/gtest.h>

#include <vector>

#include <QLabel>
#include <QSpinBox>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/tools/PanelToolWindow.h"
#include "ui/tools/ToolboxPanels.h"

namespace {

using vdr::MDIChildWin;
using vdr::ToolboxAlign;

TEST(OverlapPanelRanges, FollowTheSearchRulesOfTheStitchSettings)
{
    const vdr::AppSettings saved = vdr::appSettings;
    vdr::appSettings.stitch.minOverlap = 10;
    vdr::appSettings.stitch.maxOverlap = 85;
    vdr::appSettings.stitch.maxVertOffset = 10;
    struct Case {
        int heightA;
        int heightB;
        int minOffset;
        int maxOffset;
    };
    const Case cases[] = {{800, 700, -70, 170}, {700, 800, -70, -30}, {800, 800, -80, 80}};
    for (const Case& c : cases) {
        const ToolboxAlign::Ranges r = ToolboxAlign::pairRanges(1000, c.heightA, 1000, c.heightB);
        EXPECT_EQ(r.minOverlap, 17);
        EXPECT_EQ(r.maxOverlap, 850);
        EXPECT_EQ(r.minOffset, c.minOffset) << c.heightA << "/" << c.heightB;
        EXPECT_EQ(r.maxOffset, c.maxOffset) << c.heightA << "/" << c.heightB;
    }
    // A narrow pair: the percentage below the cap, the maximum never below
    // the minimum.
    vdr::appSettings.stitch.maxOverlap = 5;
    const ToolboxAlign::Ranges narrow = ToolboxAlign::pairRanges(50, 10, 60, 10);
    EXPECT_EQ(narrow.minOverlap, 6);
    EXPECT_EQ(narrow.maxOverlap, 6);
    vdr::appSettings = saved;
}

class OverlapPanel : public korvane::test::PanelToolWindow {
protected:
    void SetUp() override
    {
        PanelToolWindow::SetUp();
        align = tool->alignPanel;
        ASSERT_NE(align, nullptr);
    }

    MDIChildWin& open(int n, int w, int h) { return openDocument(L"Paar", vdr::kPanoramaSingleRow, n, w, h); }

    static vdr::PanoImage& work(MDIChildWin& window, int i)
    {
        return *window.panorama()->images[size_t(i)]->workImage;
    }

    ToolboxAlign* align = nullptr;
};

TEST_F(OverlapPanel, ShowsTheCurrentPairClampedAndWritesOnlyTheEditedValue)
{
    MDIChildWin& window = open(3, 200, 100);
    window.modeController()->currentIndex = 1;
    work(window, 2).overlapWidth = 500;
    work(window, 2).offsetY = 4;
    align->loadFromCurrent(window.document());
    EXPECT_EQ(align->ovStatus->text(), QStringLiteral("Bild 2 und 3:"));
    EXPECT_EQ(align->ovXEdit->minimum(), 17);
    EXPECT_EQ(align->ovXEdit->maximum(), 170);
    EXPECT_EQ(align->ovXEdit->value(), 170);
    EXPECT_EQ(align->ovYEdit->value(), 4);
    EXPECT_EQ(work(window, 2).overlapWidth, 500);

    align->ovYEdit->setValue(-6);
    EXPECT_EQ(work(window, 2).offsetY, -6);
    EXPECT_EQ(work(window, 2).overlapWidth, 500);
    align->ovXEdit->setValue(40);
    EXPECT_EQ(work(window, 2).overlapWidth, 40);
    EXPECT_EQ(work(window, 1).overlapWidth, 0);
}

TEST_F(OverlapPanel, APairBeyondTheLastImageChangesNothing)
{
    MDIChildWin& window = open(2, 200, 100);
    window.modeController()->currentIndex = 0;
    align->loadFromCurrent(window.document());
    EXPECT_EQ(align->ovStatus->text(), QStringLiteral("Bild 1 und 2:"));
    window.modeController()->currentIndex = 1;
    align->loadFromCurrent(window.document());
    EXPECT_EQ(align->ovStatus->text(), QStringLiteral("Bild 1 und 2:"));
    align->ovXEdit->setValue(30);
    EXPECT_EQ(work(window, 1).overlapWidth, 0);
    EXPECT_FALSE(align->loading);
}

} // namespace
