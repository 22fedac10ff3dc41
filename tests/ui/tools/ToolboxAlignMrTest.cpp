// The alignment tool's multi-row panel: the current selected image's
// angles and viewpoint correction, the delayed angle writes (the timers are
// counted and fired by the test, never waited for), the values that only
// show wrapped or clamped, and the viewpoint section's heights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/PanelToolWindow.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/SliderPopupLabel.h"

namespace {

using vdr::CameraGeometry;
using vdr::MDIChildWin;
using vdr::ToolboxAlignMr;
using vdr::ToolboxDialog;

class MultiRowAlignPanel : public korvane::test::PanelToolWindow {
protected:
    void SetUp() override
    {
        PanelToolWindow::SetUp();
        panel = tool->alignMrPanel;
        ASSERT_NE(panel, nullptr);
        panel->startUpdateTimer = [this] { ++timers; };
    }

    // A shown multi-row document of n images, each named "bild<k>.jpg" and
    // all selected in their own order; the current one at index 0.
    MDIChildWin& open(int n)
    {
        MDIChildWin& window =
            openDocument(L"Reihen", vdr::kPanoramaMultiRow, n, 16, 16, 10, vdr::ToolMode::Alignment);
        vdr::PanoramaMultiRow& multi = panorama();
        for (int k = 0; k < n; ++k) {
            vdr::InputImage* image = multi.images[size_t(k)];
            image->workImage->sourceInfo.source.path = L"/fotos/bild" + std::to_wstring(k + 1) + L".jpg";
            image->selected = true;
            multi.selectedImages.append(image);
        }
        window.modeController()->currentIndex = 0;
        return window;
    }

    vdr::PanoramaMultiRow& panorama() { return *static_cast<vdr::PanoramaMultiRow*>(window_->panorama()); }
    CameraGeometry& geometry(int k) { return panorama().images[size_t(k)]->geometry; }

    void select(int index)
    {
        window_->modeController()->currentIndex = index;
        panel->loadFromCurrent(window_->document());
    }

    // Fires the timers started so far, oldest first.
    void fireTimers()
    {
        for (; timers > 0; --timers)
            panel->intTimerUpdate();
    }

    ToolboxAlignMr* panel = nullptr;
    int timers = 0;
};

TEST_F(MultiRowAlignPanel, ShowsTheSelectedImageByItsPlaceInTheImageList)
{
    open(3);
    vdr::InputImages& selected = panorama().selectedImages;
    selected.clear();
    selected.append(panorama().images[2]);
    selected.append(panorama().images[0]);
    CameraGeometry& g = geometry(2);
    g.yaw = 10.0;
    g.pitch = 20.0;
    g.roll = 30.0;
    g.tiltY = 1.5;
    g.tiltX = -2.0;
    g.shiftX = 0.25;
    g.shiftY = -0.5;
    g.logScale = 0.125;
    select(0);
    EXPECT_EQ(panel->alignMRLabel->text(), QStringLiteral("Bild 3:   bild3.jpg"));
    EXPECT_FALSE(panel->alignMRLabel->isHidden());
    const std::vector<std::pair<QDoubleSpinBox*, double>> shown = {
        {panel->mrYawEdit, 10.0}, {panel->mrPitchEdit, 20.0}, {panel->mrRollEdit, 30.0}, {panel->vpYawEdit, 1.5},
        {panel->vpPitchEdit, -2.0}, {panel->vpXEdit, 0.25}, {panel->vpYEdit, -0.5},   {panel->vpZEdit, 0.125}};
    for (const auto& [edit, value] : shown) {
        EXPECT_DOUBLE_EQ(edit->value(), value) << edit->objectName().toStdString();
        EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
    }
    EXPECT_DOUBLE_EQ(panel->mrRollLabel->defaultValue, 30.0);
    EXPECT_DOUBLE_EQ(panel->vpZLabel->defaultValue, 0.125);
    EXPECT_TRUE(panel->mrYawLabel->isEnabled());
    EXPECT_TRUE(panel->mrYawLabel->text().contains(QLatin1String("href=\"#yaw\"")));

    // No image at the index, before or beyond the list: everything at 0 and
    // disabled, the image line hidden.
    for (int index : {-1, 2}) {
        select(index);
        EXPECT_TRUE(panel->alignMRLabel->isHidden()) << index;
        for (const auto& [edit, value] : shown) {
            EXPECT_DOUBLE_EQ(edit->value(), 0.0) << edit->objectName().toStdString();
            EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        }
        EXPECT_EQ(panel->mrYawLabel->text(), QStringLiteral("Yaw:"));
        EXPECT_EQ(panel->vpXLabel->text(), QStringLiteral("VP-X:"));
        // A change there has no image to go to.
        panel->mrYawEdit->setValue(5.0);
        fireTimers();
    }
    EXPECT_DOUBLE_EQ(g.yaw, 10.0);
    EXPECT_FALSE(panel->loading);
}

TEST_F(MultiRowAlignPanel, EachAngleChangeStartsItsOwnTimerThatWritesWhatChanged)
{
    MDIChildWin& window = open(2);
    geometry(0).yaw = 40.0;
    geometry(0).pitch = 5.0;
    select(0);
    EXPECT_EQ(timers, 0) << "loading starts no timer";

    panel->mrYawEdit->setValue(42.5);
    panel->mrPitchEdit->setValue(-7.25);
    EXPECT_EQ(timers, 2);
    EXPECT_DOUBLE_EQ(geometry(0).yaw, 40.0) << "nothing before the timer fires";
    window.lastInvalidateLevel = -1;
    panel->intTimerUpdate();
    --timers;
    EXPECT_DOUBLE_EQ(geometry(0).yaw, 42.5);
    EXPECT_DOUBLE_EQ(geometry(0).pitch, -7.25);
    EXPECT_EQ(window.lastInvalidateLevel, 1);
    // The second timer finds nothing left to write.
    window.lastInvalidateLevel = -1;
    fireTimers();
    EXPECT_EQ(window.lastInvalidateLevel, -1);
    EXPECT_DOUBLE_EQ(geometry(1).yaw, 0.0);

    // The next image is current before the timer fires: neither image
    // takes the value.
    panel->mrRollEdit->setValue(12.0);
    select(1);
    fireTimers();
    EXPECT_DOUBLE_EQ(geometry(0).roll, 0.0);
    EXPECT_DOUBLE_EQ(geometry(1).roll, 0.0);
    EXPECT_DOUBLE_EQ(panel->mrRollEdit->value(), 0.0);
}

TEST_F(MultiRowAlignPanel, AnglesShownWrappedOrClampedKeepTheirStoredValueUnlessEdited)
{
    open(1);
    struct Case {
        double yaw, pitch, roll;
        double shownYaw, shownPitch, shownRoll;
        int edited; // 0 yaw, 1 pitch, 2 roll
    };
    const Case cases[] = {
        {20.0, 0.0, -5.0, 20.0, 0.0, 355.0, 1},
        {-10.0, 3.0, 0.0, 350.0, 3.0, 0.0, 1},
        {725.0, 100.0, 360.0, 5.0, 90.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        CameraGeometry& g = geometry(0);
        g.yaw = c.yaw;
        g.pitch = c.pitch;
        g.roll = c.roll;
        select(0);
        EXPECT_DOUBLE_EQ(panel->mrYawEdit->value(), c.shownYaw);
        EXPECT_DOUBLE_EQ(panel->mrPitchEdit->value(), c.shownPitch);
        EXPECT_DOUBLE_EQ(panel->mrRollEdit->value(), c.shownRoll);
        EXPECT_DOUBLE_EQ(panel->mrYawLabel->defaultValue, c.shownYaw);
        QDoubleSpinBox* edited = c.edited == 0 ? panel->mrYawEdit : panel->mrPitchEdit;
        edited->setValue(edited->value() + 1.0);
        fireTimers();
        const double expectYaw = c.edited == 0 ? c.shownYaw + 1.0 : c.yaw;
        const double expectPitch = c.edited == 1 ? c.shownPitch + 1.0 : c.pitch;
        EXPECT_DOUBLE_EQ(g.yaw, expectYaw);
        EXPECT_DOUBLE_EQ(g.pitch, expectPitch);
        EXPECT_DOUBLE_EQ(g.roll, c.roll);
    }
}

TEST_F(MultiRowAlignPanel, AViewpointEditWritesAtOnceAndOnlyItsOwnValue)
{
    MDIChildWin& window = open(2);
    CameraGeometry& g = geometry(0);
    g.tiltY = 12.34567;
    g.shiftX = 0.25;
    g.logScale = 3.0;
    select(0);
    EXPECT_DOUBLE_EQ(panel->vpYawEdit->value(), 12.346);
    EXPECT_DOUBLE_EQ(panel->vpZEdit->value(), 2.0);

    window.lastInvalidateLevel = -1;
    panel->vpXEdit->setValue(-0.75);
    EXPECT_DOUBLE_EQ(g.shiftX, -0.75);
    EXPECT_EQ(window.lastInvalidateLevel, 1);
    EXPECT_EQ(timers, 0);
    // The values the edits show rounded or clamped stay as they were.
    EXPECT_DOUBLE_EQ(g.tiltY, 12.34567);
    EXPECT_DOUBLE_EQ(g.logScale, 3.0);
    EXPECT_DOUBLE_EQ(geometry(1).shiftX, 0.0);

    // A value the image already holds writes nothing and leaves the view.
    window.lastInvalidateLevel = -1;
    emit panel->vpXEdit->valueChanged(-0.75);
    EXPECT_EQ(window.lastInvalidateLevel, -1);

    panel->vpPitchEdit->setValue(4.5);
    panel->vpYEdit->setValue(1.5);
    EXPECT_DOUBLE_EQ(g.tiltX, 4.5);
    EXPECT_DOUBLE_EQ(g.shiftY, 1.5);
    EXPECT_DOUBLE_EQ(g.tiltY, 12.34567);
    EXPECT_FALSE(panel->loading);
}

TEST_F(MultiRowAlignPanel, TheViewpointSectionOpensToItsHeightsAndTheFocusFieldsOpenIt)
{
    open(2);
    // Closed as built.
    EXPECT_FALSE(panel->displacementBox->isChecked());
    EXPECT_EQ(panel->displacementBox->minimumHeight(), 16);
    EXPECT_EQ(panel->displacementBox->maximumHeight(), 16);
    EXPECT_EQ(panel->alignMrContentWidget->minimumHeight(), 187);
    EXPECT_EQ(panel->alignMrContentWidget->maximumHeight(), 187);
    EXPECT_EQ(panel->alignMrAccordion->openMinHeight, 187);

    panel->displacementBox->setChecked(true);
    EXPECT_EQ(panel->displacementBox->minimumHeight(), 167);
    EXPECT_EQ(panel->displacementBox->maximumHeight(), 167);
    EXPECT_EQ(panel->displacementBox->height(), 167);
    EXPECT_EQ(panel->alignMrContentWidget->maximumHeight(), 338);
    EXPECT_EQ(panel->alignMrAccordion->openMaxHeight, 338);
    panel->displacementBox->setChecked(false);
    EXPECT_EQ(panel->displacementBox->height(), 16);
    EXPECT_EQ(panel->alignMrContentWidget->height(), 187);

    // The tool window's field focus: a viewpoint field opens the section,
    // an angle field closes it.
    tool->showTool(vdr::ToolMode::Alignment, ToolboxDialog::KindStandard);
    ASSERT_EQ(tool->currentPanel, panel);
    tool->selectItem(1, false, 6);
    EXPECT_TRUE(panel->displacementBox->isChecked());
    EXPECT_TRUE(panel->vpXEdit->isEnabled());
    tool->selectItem(1, false, 2);
    EXPECT_FALSE(panel->displacementBox->isChecked());
}

TEST_F(MultiRowAlignPanel, TheLinkColoursFollowTheDesign)
{
    open(1);
    select(0);
    vdr::appSettings.form.winDarkMode4 = true;
    panel->updateStyle(true);
    EXPECT_TRUE(panel->mrPitchLabel->text().contains(QLatin1String("#d0d0d0")));
    EXPECT_TRUE(panel->vpZLabel->enabledText.contains(QLatin1String("#d0d0d0")));
    vdr::appSettings.form.winDarkMode4 = false;
    panel->updateStyle(false);
    EXPECT_TRUE(panel->mrPitchLabel->text().contains(QLatin1String("#303030")));
    EXPECT_FALSE(panel->vpZLabel->enabledText.contains(QLatin1String("#d0d0d0")));
    // Disabled labels keep their plain texts through a restyle.
    select(-1);
    panel->updateStyle(false);
    EXPECT_EQ(panel->mrPitchLabel->text(), QStringLiteral("Pitch:"));
    EXPECT_EQ(panel->vpZLabel->text(), QStringLiteral("VP-Z:"));
}

// The tool window on a multi-row document: the alignment tool shows the
// panel, a key press in the pitch edit is written when its timer fires,
// and the next button moves the panel on.
TEST_F(MultiRowAlignPanel, SeenWorkingInTheToolWindow)
{
    open(3);
    geometry(0).pitch = 20.0;
    geometry(1).yaw = 60.0;
    tool->showTool(vdr::ToolMode::Alignment, ToolboxDialog::KindStandard);
    tool->show();
    ASSERT_EQ(tool->currentPanel, panel);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Bildausrichtung bearbeiten"));
    EXPECT_EQ(panel->alignMRLabel->text(), QStringLiteral("Bild 1:   bild1.jpg"));
    korvane::test::saveTestScreen(tool->grab().toImage(), "alignmr-panel.png");

    QTest::keyClick(panel->mrPitchEdit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(panel->mrPitchEdit->value(), 20.1);
    EXPECT_EQ(timers, 1);
    fireTimers();
    EXPECT_DOUBLE_EQ(geometry(0).pitch, 20.1);

    QTest::mouseClick(tool->nextButton, Qt::LeftButton);
    EXPECT_EQ(window_->modeController()->currentIndex, 1);
    EXPECT_EQ(panel->alignMRLabel->text(), QStringLiteral("Bild 2:   bild2.jpg"));
    EXPECT_DOUBLE_EQ(panel->mrYawEdit->value(), 60.0);

    panel->displacementBox->setChecked(true);
    QApplication::processEvents();
    korvane::test::saveTestScreen(tool->grab().toImage(), "alignmr-panel-viewpoint.png");
    EXPECT_GE(tool->height(), panel->alignMrContentWidget->height());
}

} // namespace
