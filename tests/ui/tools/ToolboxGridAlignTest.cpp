// The grid assistant's panel inside the focal tool: stored values and their
// clamps, the quarter turns, the layout actions, the summary sentence, the
// automatic layout, and the pipeline stage lowered while the panel is
// current and put back by OK and Cancel.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/DocumentFixtures.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/SliderPopupLabel.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::GridAlign;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::ToolboxGridAlign;

class GridPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedSettings_ = vdr::appSettings;
        savedTool_ = vdr::toolWindow;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        grid = tool->gridAlignPanel;
        ASSERT_NE(grid, nullptr);
        vdr::KorvaneQT& main = guiMainWindow();
        main.alignmentProbe = [](vdr::PanoramaMultiRow&, bool) {};
        main.metadataProbe = [](vdr::PanoramaMultiRow&) { return false; };
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        main.alignmentProbe = nullptr;
        main.metadataProbe = nullptr;
        tool->hide();
        main.setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        delete tool;
        vdr::toolWindow = savedTool_;
        main.endBusy(true);
        vdr::appSettings = savedSettings_;
        guiRecorder().clear();
    }

    // A shown multi-row document window with n pixel-less images at the
    // stage; the current one.
    MDIChildWin& open(int n, int32_t stage)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Gitter", vdr::kPanoramaMultiRow);
        windows_.push_back(window);
        korvane::test::addTestImages(*window->panorama(), n, 16, 16);
        window->document()->state.stage = stage;
        window->document()->options.layout.layoutValid = 1;
        window->document()->options.focalLength = 35.0;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        return *window;
    }

    // The focal tool opened, then its grid heading clicked.
    void showGrid(MDIChildWin& window)
    {
        window.modeController()->mode = vdr::ToolMode::FocalLength;
        tool->showTool(vdr::ToolMode::FocalLength, ToolboxDialog::KindStandard);
        tool->show();
        ASSERT_EQ(tool->currentPanel, tool->focalPanel);
        QTest::mouseClick(tool->focalPanel->gridAccordion, Qt::LeftButton);
        ASSERT_EQ(tool->currentPanel, grid);
    }

    static GridAlign& gridOf(MDIChildWin& window) { return window.panorama()->gridAlign; }

    ToolboxDialog* tool = nullptr;
    ToolboxGridAlign* grid = nullptr;
    std::vector<QPointer<MDIChildWin>> windows_;

private:
    vdr::AppSettings savedSettings_;
    ToolboxDialog* savedTool_ = nullptr;
};

TEST_F(GridPanel, StepsAndCentresAreStoredWithinTheirRanges)
{
    MDIChildWin& window = open(4, 1);
    showGrid(window);
    GridAlign& g = gridOf(window);

    grid->horzEdit->setValue(100.0);
    EXPECT_DOUBLE_EQ(g.horizontalOverlap, 99.9);
    EXPECT_DOUBLE_EQ(grid->horzEdit->value(), 99.9);
    grid->vertEdit->setValue(30.0);
    EXPECT_DOUBLE_EQ(g.verticalOverlap, 30.0);

    grid->horzTypeBox->setCurrentIndex(1);
    EXPECT_EQ(g.horizontalMode, 1);
    EXPECT_DOUBLE_EQ(grid->horzEdit->maximum(), 180.0);
    grid->horzEdit->setValue(25.0);
    EXPECT_DOUBLE_EQ(g.horizontalAngle, 25.0);
    EXPECT_DOUBLE_EQ(g.horizontalOverlap, 99.9);

    grid->horzTypeBox->setCurrentIndex(2);
    EXPECT_TRUE(grid->horzEdit->isHidden());
    EXPECT_EQ(grid->horzEditLabel->text(), QStringLiteral("Horizontal"));
    grid->loadFromCurrent(window.document());
    EXPECT_EQ(grid->horzEditLabel->text(), QStringLiteral("Horizontal"));
    grid->horzTypeBox->setCurrentIndex(1);
    EXPECT_TRUE(grid->horzEditLabel->enabledText.contains(QLatin1String("href")));
    EXPECT_FALSE(grid->horzEdit->isHidden());
    EXPECT_DOUBLE_EQ(grid->horzEdit->value(), 25.0);

    grid->startImgEdit->setValue(9);
    EXPECT_EQ(g.firstImage, 3);
    EXPECT_EQ(grid->startImgEdit->value(), 4);

    g.bracketed = 0;
    g.imagesPerCell = 5;
    grid->bracketedHDRBox->setChecked(true);
    EXPECT_FALSE(grid->hdrEdit->isHidden());
    EXPECT_EQ(grid->hdrEdit->value(), 5);
    EXPECT_EQ(g.imagesPerCell, 5);
    EXPECT_EQ(g.bracketed, 1);
}

TEST_F(GridPanel, QuarterTurnsStayWithinAHalfCircleEachWay)
{
    MDIChildWin& window = open(2, 1);
    GridAlign& g = gridOf(window);
    // The buttons sit inside the grid's switch, which disables them while off.
    g.enabled = true;
    showGrid(window);
    struct Case {
        double from;
        bool left;
        double to;
    };
    const Case cases[] = {{-90, true, -180}, {-100, true, 170}, {-180, true, 90},
                          {90, false, -180}, {180, false, -90}, {0, false, 90}};
    for (const Case& c : cases) {
        g.rollAngle = c.from;
        QTest::mouseClick(c.left ? grid->rotateLeftButton : grid->rotateRightButton, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(g.rollAngle, c.to) << c.from << (c.left ? " left" : " right");
        EXPECT_DOUBLE_EQ(grid->rotateEdit->value(), c.to);
    }
}

TEST_F(GridPanel, LayoutAction13ChoosesColumnsAlternatingFromTheBottomLeft)
{
    MDIChildWin& window = open(6, 1);
    GridAlign& g = gridOf(window);
    g.enabled = true;
    g.rows = 2;
    g.columns = 3;
    showGrid(window);
    int writes = 0;
    QObject::connect(grid->orderBox, qOverload<int>(&QComboBox::currentIndexChanged), [&](int) { ++writes; });
    grid->layoutActions[13]->trigger();
    EXPECT_EQ(g.order, 1);
    EXPECT_EQ(g.serpentine, 1);
    EXPECT_EQ(g.startCorner, 1);
    EXPECT_EQ(grid->orderBox->currentIndex(), 1);
    EXPECT_EQ(grid->directionBox->currentIndex(), 1);
    EXPECT_EQ(grid->startBox->currentIndex(), 1);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(grid->loading);
    // A sender outside the menu counts as the first action.
    QMetaObject::invokeMethod(grid, "layoutActionClicked");
    EXPECT_EQ(g.order, 0);
    EXPECT_EQ(g.startCorner, 0);
}

TEST_F(GridPanel, TheSummaryCountsImagesOrBrackets)
{
    struct Case {
        int images;
        int rows;
        int columns;
        int bracket;
        const char* text;
    };
    const Case cases[] = {
        {20, 2, 6, 0, "12 von insgesamt 20 Bildern in"},
        {18, 2, 3, 3, "6 von insgesamt 6 Belichtungsreihen in"},
        {1, 1, 1, 0, "1 Bild in"},
        {5, 4, 4, 0, "5 von insgesamt 5 Bildern in"},
    };
    for (const Case& c : cases) {
        MDIChildWin& window = open(c.images, 1);
        GridAlign& g = gridOf(window);
        g.rows = c.rows;
        g.columns = c.columns;
        g.bracketed = c.bracket > 0;
        g.imagesPerCell = c.bracket;
        grid->layoutSummary(window.panorama());
        EXPECT_EQ(grid->gridSizeLabel->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(GridPanel, EnablingChoosesTheLayoutOnlyFromTheFirstImage)
{
    for (int start : {0, 1}) {
        MDIChildWin& window = open(12, 1);
        GridAlign& g = gridOf(window);
        g.enabled = false;
        g.firstImage = start;
        showGrid(window);
        grid->gridEnableBox->setChecked(true);
        EXPECT_TRUE(g.enabled);
        if (start == 0) {
            EXPECT_GT(g.rows * g.columns, 1);
            EXPECT_EQ(grid->rowsEdit->value(), g.rows);
            EXPECT_EQ(grid->columnsEdit->value(), g.columns);
        } else {
            EXPECT_EQ(g.rows, 1);
            EXPECT_EQ(g.columns, 1);
        }
        tool->hide();
    }
}

TEST_F(GridPanel, TheOptimisedStageReturnsOnOkAndCancelAlsoAfterASecondVisit)
{
    for (bool ok : {true, false})
        for (bool twice : {false, true}) {
            MDIChildWin& window = open(4, 10);
            showGrid(window);
            EXPECT_EQ(window.document()->state.stage, 2);
            if (twice) {
                QTest::mouseClick(grid->presetsAccordion, Qt::LeftButton);
                ASSERT_EQ(tool->currentPanel, tool->focalPanel);
                QTest::mouseClick(tool->focalPanel->gridAccordion, Qt::LeftButton);
                ASSERT_EQ(tool->currentPanel, grid);
                EXPECT_EQ(window.document()->state.stage, 2);
            }
            if (ok) {
                // The focal panel's own OK starts a new alignment from the
                // matching stage; what matters is the stage it is handed.
                vdr::ToolboxFocal* focal = tool->focalPanel;
                tool->focalPanel = nullptr;
                grid->okClicked(&window);
                tool->focalPanel = focal;
            } else
                grid->cancelClicked(&window);
            EXPECT_EQ(window.document()->state.stage, 10) << (ok ? "OK" : "Cancel") << (twice ? " twice" : "");
            tool->hide();
            EXPECT_EQ(grid->savedStage, -1);
        }
}

TEST_F(GridPanel, AFocalLengthChangeMovesTheGridImagesWhileTheGridIsOn)
{
    for (bool on : {true, false}) {
        MDIChildWin& window = open(4, 1);
        GridAlign& g = gridOf(window);
        g.enabled = on;
        g.rows = 1;
        g.columns = 4;
        window.modeController()->mode = vdr::ToolMode::FocalLength;
        tool->showTool(vdr::ToolMode::FocalLength, ToolboxDialog::KindStandard);
        tool->show();
        const auto& images = window.panorama()->images;
        images[3]->geometry.yaw = 1234.0;
        auto spread = [&] { return images[3]->geometry.yaw - images[0]->geometry.yaw; };
        tool->focalPanel->focalLength->setValue(20.0);
        const double wide = spread();
        tool->focalPanel->focalLength->setValue(50.0);
        if (on) {
            EXPECT_LT(wide, 360.0);
            EXPECT_LT(spread(), wide);
        } else {
            EXPECT_EQ(images[3]->geometry.yaw, 1234.0);
        }
        tool->hide();
    }
}

TEST_F(GridPanel, SeenWorkingTheLayoutMenuPlacesTheImagesAndCancelPutsThemBack)
{
    MDIChildWin& window = open(12, 10);
    GridAlign& g = gridOf(window);
    g.enabled = true;
    g.rows = 3;
    g.columns = 4;
    std::vector<std::pair<double, double>> before;
    for (size_t i = 0; i < window.panorama()->images.size(); ++i) {
        window.panorama()->images[i]->geometry.yaw = 7.0 * double(i);
        window.panorama()->images[i]->geometry.pitch = -3.0 * double(i);
        before.emplace_back(7.0 * double(i), -3.0 * double(i));
    }
    showGrid(window);
    EXPECT_EQ(window.document()->state.stage, 2);

    QTest::mouseClick(grid->layoutButton, Qt::LeftButton);
    QMenu* menu = grid->layoutMenu;
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(grid->layoutActions[13]).center());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(g.order, 1);
    EXPECT_EQ(g.serpentine, 1);
    EXPECT_EQ(g.startCorner, 1);

    // Columns from the bottom left, the second column running down again.
    const auto& images = window.panorama()->images;
    auto yaw = [&](int i) { return images[size_t(i)]->geometry.yaw; };
    auto pitch = [&](int i) { return images[size_t(i)]->geometry.pitch; };
    EXPECT_DOUBLE_EQ(yaw(0), yaw(1));
    EXPECT_DOUBLE_EQ(yaw(1), yaw(2));
    EXPECT_LT(pitch(0), pitch(1));
    EXPECT_LT(pitch(1), pitch(2));
    EXPECT_GT(yaw(3), yaw(0));
    EXPECT_DOUBLE_EQ(pitch(3), pitch(2));
    EXPECT_DOUBLE_EQ(pitch(5), pitch(0));
    EXPECT_DOUBLE_EQ(pitch(6), pitch(0));
    EXPECT_EQ(grid->gridSizeLabel->text(), QStringLiteral("12 von insgesamt 12 Bildern in"));
    EXPECT_EQ(window.document()->state.stage, 2);

    QTest::mouseClick(tool->CancelButton, Qt::LeftButton);
    EXPECT_EQ(window.document()->state.stage, 10);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_DOUBLE_EQ(images[i]->geometry.yaw, before[i].first) << i;
        EXPECT_DOUBLE_EQ(images[i]->geometry.pitch, before[i].second) << i;
    }
    EXPECT_EQ(g.order, 0);
}

} // namespace
