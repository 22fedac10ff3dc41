// The grid assistant's sixteen layout pictures: drawn, each its own, in the
// layout menu and on its button; on a real X server the open menu is
// grabbed for a person to look at.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/SliderPopupLabel.h"

namespace {

using korvane::test::guiMainWindow;
using vdr::ToolboxDialog;

class GridLayoutArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::toolWindow;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        ASSERT_NE(tool->gridAlignPanel, nullptr);
    }

    void TearDown() override
    {
        delete tool;
        vdr::toolWindow = saved_;
        guiMainWindow().endBusy(true);
    }

    ToolboxDialog* tool = nullptr;

private:
    ToolboxDialog* saved_ = nullptr;
};

// How many pixels of the picture are not transparent.
int drawnPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

TEST_F(GridLayoutArt, TheSixteenLayoutPicturesAreDrawnAndDistinct)
{
    const auto& actions = tool->gridAlignPanel->layoutActions;
    std::vector<QImage> pictures;
    for (size_t i = 0; i < actions.size(); ++i) {
        const QImage picture = actions[i]->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(64, 64)) << i;
        EXPECT_GT(drawnPixels(picture), 64 * 64 / 4) << i;
        for (size_t j = 0; j < pictures.size(); ++j)
            EXPECT_NE(picture, pictures[j]) << i << " and " << j;
        pictures.push_back(picture);
    }
    // The button shows the picture of the stored layout (the first one for
    // a fresh grid).
    EXPECT_EQ(tool->gridAlignPanel->layoutButton->icon().pixmap(64, 64).toImage().convertToFormat(
                  QImage::Format_ARGB32),
              pictures[0]);
    QWidget* panel = tool->gridAlignPanel->panelWidget();
    panel->adjustSize();
    korvane::test::saveTestScreen(panel->grab().toImage(), "grid-panel.png");
}

// Only the title of the grid's group box is bold.
TEST_F(GridLayoutArt, TheControlsInsideTheBoldGridBoxKeepTheNormalWeight)
{
    const vdr::ToolboxGridAlign& grid = *tool->gridAlignPanel;
    EXPECT_TRUE(grid.gridEnableBox->font().bold());
    EXPECT_TRUE(grid.gridSizeLabel->font().bold());
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             grid.rowsEdit, grid.rowsLabel, grid.startImgLabel, grid.bracketedHDRBox, grid.controlPointsCheck,
             grid.orderBox, grid.horzTypeBox, grid.horzEdit, grid.rotateLabel})
        EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
}

using GridPanelOnX = GridLayoutArt;

TEST_F(GridPanelOnX, TheOpenLayoutMenuIsGrabbedFromTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    QMenu* menu = tool->gridAlignPanel->layoutMenu;
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100);
    const QImage shot = menu->grab().toImage();
    korvane::test::saveTestScreen(shot, "grid-layout-menu-on-x.png");
    // Sixteen rows of menu icons at 32 pixels scaled for the display.
    EXPECT_GE(shot.height(), 16 * 32);
    menu->hide();
}

} // namespace
