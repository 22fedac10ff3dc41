// The horizon tool's panel: the quarter and half turns of single-row and
// multi-row documents, the automatic horizon, levelling an imported
// panorama by its pose metadata, and the switch that keeps dragging
// horizontal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/ViewGeometry.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/PanelToolWindow.h"
#include "ui/tools/ToolboxPanels.h"

namespace {

using vdr::CameraGeometry;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::ToolboxHorizon;

const wchar_t* const kPoseXmp =
    L"<x:xmpmeta><rdf:Description GPano:PoseHeadingDegrees=\"40\" GPano:PosePitchDegrees=\"12.5\" "
    L"GPano:PoseRollDegrees=\"-4\"/></x:xmpmeta>";

class HorizonPanel : public korvane::test::PanelToolWindow {
protected:
    void SetUp() override
    {
        PanelToolWindow::SetUp();
        panel = tool->horizonPanel;
        ASSERT_NE(panel, nullptr);
    }

    void TearDown() override
    {
        PanelToolWindow::TearDown();
        vdr::horizonHorizontalOnly = 0;
    }

    // A shown document of the kind with n images (all selected in a
    // multi-row one), in the horizon tool; the current one.
    MDIChildWin& open(int32_t kind, int n)
    {
        MDIChildWin& window = openDocument(L"Horizont", kind, n, 16, 16, 10, vdr::ToolMode::Horizon3D);
        if (kind == vdr::kPanoramaMultiRow)
            for (vdr::InputImage* image : window.panorama()->images)
                multiRow().selectedImages.append(image);
        return window;
    }

    // A single-row document made from an imported panorama image.
    MDIChildWin& openImported(const wchar_t* xmp)
    {
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1);
        static_cast<vdr::singlerow::PanoramaSingleRow*>(window.panorama())->importedPanorama = true;
        window.panorama()->images[0]->metadata.text = xmp;
        return window;
    }

    vdr::PanoramaMultiRow& multiRow() { return *static_cast<vdr::PanoramaMultiRow*>(window_->panorama()); }
    CameraGeometry& geometry(int k) { return window_->panorama()->images[size_t(k)]->geometry; }

    // The horizon tool opened and shown.
    void showTool()
    {
        tool->showTool(vdr::ToolMode::Horizon3D, ToolboxDialog::KindStandard);
        tool->show();
        ASSERT_EQ(tool->currentPanel, panel);
    }

    ToolboxHorizon* panel = nullptr;
};

TEST_F(HorizonPanel, TurnsTheFirstImageOfASingleRowDocument)
{
    struct Case {
        const char* button;
        double roll;
        double turned;
    };
    const Case cases[] = {{"horRot90Item", 300.0, 30.0}, {"horRot180Item", 300.0, 120.0},
                          {"horRot270Item", 300.0, 210.0}, {"horRot90Item", 10.0, 100.0},
                          {"horRot270Item", 90.0, 0.0}};
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2);
    showTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.roll));
        geometry(0).roll = c.roll;
        geometry(1).roll = 7.0;
        window.lastInvalidateLevel = -1;
        auto* button = panel->panelWidget()->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(geometry(0).roll, c.turned);
        EXPECT_DOUBLE_EQ(geometry(1).roll, 7.0);
        EXPECT_EQ(window.lastInvalidateLevel, 1);
    }
    EXPECT_EQ(panel->horRot90Item->text(), QStringLiteral("90° nach Rechts Drehen"));

    // Without an image the view is still refreshed.
    MDIChildWin& empty = open(vdr::kPanoramaSingleRow, 0);
    empty.lastInvalidateLevel = -1;
    panel->horRot180ItemClicked();
    EXPECT_EQ(empty.lastInvalidateLevel, 1);
}

TEST_F(HorizonPanel, TurnsEveryImageOfAMultiRowDocumentAboutItsViewingAxis)
{
    struct Case {
        const char* button;
        double roll;
    };
    const Case cases[] = {{"horRot90Item", 270.0}, {"horRot180Item", 180.0}, {"horRot270Item", 90.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2);
        geometry(1).yaw = 0.0;
        geometry(1).pitch = 0.0;
        window.lastInvalidateLevel = -1;
        auto* button = panel->panelWidget()->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        for (int k = 0; k < 2; ++k) {
            double yaw = geometry(k).yaw, pitch = geometry(k).pitch, roll = geometry(k).roll;
            vdr::normalizeAnglesDeg(yaw, pitch, roll);
            EXPECT_NEAR(pitch, 0.0, 1e-9) << k;
            EXPECT_NEAR(std::fmod(roll, 360.0), c.roll, 1e-9) << k;
        }
        EXPECT_EQ(window.lastInvalidateLevel, 1);
    }
}

TEST_F(HorizonPanel, TheAutomaticHorizonLevelsATiltedMultiRowRing)
{
    // A ring around the horizon, tipped by 20 degrees about the viewing
    // axis of the first image; shot upright, and with the camera on its
    // side, which only a levelling free to turn the images finds level.
    for (const double roll : {0.0, 90.0}) {
        SCOPED_TRACE(roll);
        open(vdr::kPanoramaMultiRow, 8);
        showTool();
        EXPECT_FALSE(panel->horRotAutoItem->isHidden());
        for (int k = 0; k < 8; ++k) {
            geometry(k).yaw = 45.0 * k;
            geometry(k).roll = roll;
            geometry(k).fieldOfView = 50.0;
        }
        const double origin[3] = {0.0, 0.0, 0.0};
        multiRow().arrangement.applyRotation(vdr::orientationTransform(origin, 0.0, 0.0, 20.0 * M_PI / 180.0));
        double tipped = 0.0;
        for (int k = 0; k < 8; ++k)
            tipped = std::max(tipped, std::abs(geometry(k).pitch));
        ASSERT_GT(tipped, 15.0);

        QTest::mouseClick(panel->horRotAutoItem, Qt::LeftButton);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(geometry(k).pitch, 0.0, 0.5) << k;
        // Still a ring: no two images on the same spot.
        for (int k = 1; k < 8; ++k)
            EXPECT_GT(std::abs(std::remainder(geometry(k).yaw - geometry(0).yaw, 360.0)), 40.0) << k;
        tool->hide();
    }

    // Single-row documents have no automatic horizon: the button is hidden
    // when the panel is shown, and the slot leaves their images alone.
    open(vdr::kPanoramaSingleRow, 2);
    geometry(0).pitch = 5.0;
    showTool();
    EXPECT_TRUE(panel->horRotAutoItem->isHidden());
    panel->horRotAutoItemClicked();
    EXPECT_DOUBLE_EQ(geometry(0).pitch, 5.0);
}

TEST_F(HorizonPanel, TheMetadataButtonLevelsAnImportedPanoramaNotYetApplied)
{
    struct Case {
        const char* name;
        bool imported;
        bool applied;
        const wchar_t* xmp;
        bool shown;
    };
    const Case cases[] = {
        {"imported with pose", true, false, kPoseXmp, true},
        {"applied already", true, true, kPoseXmp, false},
        {"no pose", true, false, L"<x:xmpmeta/>", false},
        {"not imported", false, false, kPoseXmp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDIChildWin& window = openImported(c.xmp);
        static_cast<vdr::singlerow::PanoramaSingleRow*>(window.panorama())->importedPanorama = c.imported;
        window.document()->state.orientationApplied = c.applied;
        geometry(0).yaw = 180.0;
        showTool();
        EXPECT_EQ(!panel->horMetadataItem->isHidden(), c.shown);
        panel->horMetadataItemClicked();
        const bool levelled = c.imported && std::wstring(c.xmp) == kPoseXmp;
        EXPECT_DOUBLE_EQ(geometry(0).pitch, levelled ? 12.5 : 0.0);
        // The heading is not used; the roll comes normalised.
        EXPECT_DOUBLE_EQ(geometry(0).yaw, 180.0);
        EXPECT_DOUBLE_EQ(geometry(0).roll, levelled ? 356.0 : 0.0);
        tool->hide();
    }
}

TEST_F(HorizonPanel, TheHorizontalSwitchDisablesTheTurnsUntilTheWindowIsShownAgain)
{
    open(vdr::kPanoramaMultiRow, 2);
    showTool();
    korvane::test::saveTestScreen(tool->grab().toImage(), "horizon-panel.png");
    ASSERT_TRUE(panel->horRot90Item->isEnabled());
    QTest::mouseClick(panel->horMoveHorizontallyBox, Qt::LeftButton);
    EXPECT_EQ(vdr::horizonHorizontalOnly, 1);
    for (QPushButton* b : {panel->horRot90Item, panel->horRot180Item, panel->horRot270Item, panel->horRotAutoItem,
                           panel->horMetadataItem})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(panel->horMoveHorizontallyBox, Qt::LeftButton);
    EXPECT_EQ(vdr::horizonHorizontalOnly, 0);
    EXPECT_TRUE(panel->horRot90Item->isEnabled());
    EXPECT_TRUE(panel->horRotAutoItem->isEnabled());

    QTest::mouseClick(panel->horMoveHorizontallyBox, Qt::LeftButton);
    ASSERT_EQ(vdr::horizonHorizontalOnly, 1);
    tool->hide();
    showTool();
    EXPECT_EQ(vdr::horizonHorizontalOnly, 0);
    EXPECT_FALSE(panel->horMoveHorizontallyBox->isChecked());
    EXPECT_TRUE(panel->horRot180Item->isEnabled());
}

} // namespace
