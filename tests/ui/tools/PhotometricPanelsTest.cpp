// The exposure, blending and details panels on small documents in the tool
// window: the exposure texts, value mappings and write-backs, the partner
// image of a closed circle and the white-balance fit; the blend band's
// mappings, the restart timer and its flushes, the method question; the
// tile moves, resets, stepping, the difference view and the dark icons.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/ExposureCorrection.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToolboxBlend.h"
#include "ui/tools/ToolboxDetails.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxExposure.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/Design.h"
#include "view/PreviewRenderer.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::singlerow::DetailTile;
using vdr::singlerow::PairDetails;
using vdr::singlerow::PanoramaSingleRow;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        saved_ = vdr::toolWindow;
        savedSettings_ = vdr::appSettings;
        savedRestore_ = vdr::ToolboxBlend::restoreStrip;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        guiMainWindow().stitchProbe = [](PanoramaSingleRow&, bool) { return true; };
    }

    void TearDown() override
    {
        vdr::ToolboxBlend::restoreStrip = savedRestore_;
        vdr::hideImageFrames = 0;
        vdr::detailDifferenceMode = false;
        guiMainWindow().stitchProbe = nullptr;
        // The hidden window leaves the main window's busy state.
        tool->hide();
        korvane::test::closeDocumentWindows(windows_);
        delete tool;
        vdr::toolWindow = saved_;
        vdr::appSettings = savedSettings_;
        guiMainWindow().endBusy(true);
        guiRecorder().clear();
    }

    // A shown document window of the kind with n images of w x h at the
    // stage, the current index at `index` in tool mode `mode`; the window
    // the panels act on. Multi-row documents select every image.
    MDIChildWin& open(int32_t kind, int n, int32_t stage, int32_t mode, int32_t index, int32_t w = 16,
                      int32_t h = 16)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Reise", kind);
        windows_.push_back(window);
        const std::vector<vdr::InputImage*> added = korvane::test::addTestImages(*window->panorama(), n, w, h);
        if (kind == vdr::kPanoramaMultiRow)
            for (vdr::InputImage* image : added)
                static_cast<vdr::PanoramaMultiRow*>(window->panorama())->selectedImages.append(image);
        vdr::ProjectDocument& document = *window->document();
        document.state.stage = stage;
        document.options.layout.layoutValid = 1;
        vdr::PanoramaOptions& options = document.options;
        options.layout.layoutValueA = 0.0;
        options.layout.layoutValueB = 100.0;
        options.layout.layoutValueC = 1.0;
        options.layout.autoCorrectExposure = 0;
        options.layout.autoMatchExposure = 0;
        options.exposureValue = 1.0;
        for (double& factor : options.colourFactors)
            factor = 1.0;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        window->modeController()->mode = mode;
        window->modeController()->currentIndex = index;
        return *window;
    }

    static vdr::KvRegistration::ExposureCorrection& correction(MDIChildWin& window, size_t image)
    {
        return *window.panorama()->images[image]->geometry.correction();
    }

    static PanoramaSingleRow& single(MDIChildWin& window)
    {
        return static_cast<PanoramaSingleRow&>(*window.panorama());
    }

    ToolboxDialog* tool = nullptr;
    std::vector<QPointer<MDIChildWin>> windows_;

private:
    ToolboxDialog* saved_ = nullptr;
    vdr::AppSettings savedSettings_;
    std::function<bool(PairDetails&)> savedRestore_;
};

// ---- Exposure.

using ExposurePanel = PanelTest;

TEST_F(ExposurePanel, TheCurrentImageTextsCarryTheirSign)
{
    struct Case {
        double ev;
        const char* text;
    };
    const Case cases[] = {{0.5, "Bild 3: +0.50 EV"}, {0.0, "Bild 3: 0.00 EV"}, {-0.25, "Bild 3: -0.25 EV"}};
    MDIChildWin& window = open(0, 3, 10, vdr::ToolMode::Exposure, 2);
    tool->showTool(4, 1);
    vdr::ToolboxExposure& panel = *tool->exposurePanel;
    ASSERT_EQ(tool->currentPanel, &panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        correction(window, 2).exposureScale = float(std::exp2(-c.ev));
        tool->updateNavigation();
        EXPECT_EQ(panel.expImageLabel->text(), QLatin1String(c.text));
        EXPECT_DOUBLE_EQ(panel.expMatchBrightBox->value(), c.ev);
        EXPECT_EQ(panel.expMatchBrightBox->prefix(), c.ev > 0 ? QStringLiteral("+") : QString());
    }
    // Single-row documents have no white balance.
    EXPECT_TRUE(panel.wbImageLabel->text().isEmpty());
    EXPECT_TRUE(panel.whiteBalanceAccordion->isHidden());
}

TEST_F(ExposurePanel, TheWhiteBalanceTextOfAMultiRowImage)
{
    MDIChildWin& window = open(2, 3, 10, vdr::ToolMode::Exposure, 1);
    vdr::KvRegistration::ExposureCorrection& c = correction(window, 1);
    c.whiteBalanceReference[0] = std::exp2(0.1f);
    c.whiteBalanceReference[2] = std::exp2(-0.05f);
    tool->showTool(4, 1);
    tool->updateNavigation();
    vdr::ToolboxExposure& panel = *tool->exposurePanel;
    EXPECT_EQ(panel.wbImageLabel->text(), QStringLiteral("Bild 2: R/B +0.10/ -0.05 EV"));
    EXPECT_FALSE(panel.whiteBalanceAccordion->isHidden());
    EXPECT_EQ(panel.wbImgRedBar->value(), 8);
    EXPECT_EQ(panel.wbImgRedBox->prefix(), QStringLiteral("+"));
    EXPECT_EQ(panel.wbImgBlueBar->value(), -4);
    EXPECT_EQ(panel.wbImgBlueBox->prefix(), QString());
}

TEST_F(ExposurePanel, ControlsStoreAndShowTheMappedValues)
{
    MDIChildWin& window = open(0, 3, 10, vdr::ToolMode::Exposure, 0);
    vdr::PanoramaOptions& options = window.document()->options;
    tool->showTool(4, 1);
    tool->updateNavigation();
    vdr::ToolboxExposure& panel = *tool->exposurePanel;

    panel.manualOverallEVBox->setValue(1.0);
    EXPECT_EQ(options.layout.layoutValueA, 80.0);
    EXPECT_EQ(panel.manualOverallEVBar->value(), 80);
    EXPECT_EQ(panel.manualOverallEVBox->prefix(), QStringLiteral("+"));
    panel.manualOverallEVBar->setValue(-200);
    EXPECT_EQ(panel.manualOverallEVBox->text(), QStringLiteral("-2.50 EV"));
    EXPECT_EQ(options.layout.layoutValueA, -200.0);

    // Fills: the amount rounds to the nearest percent, the strength is cut.
    struct Fill {
        double amount;
        double strength;
        int amountShown;
        int strengthShown;
    };
    for (const Fill& f : {Fill{0.256, 99.9, 26, 99}, Fill{0.254, 100.0, 25, 100}}) {
        SCOPED_TRACE(f.amount);
        options.exposureValue = f.amount;
        options.layout.layoutValueB = f.strength;
        tool->updateNavigation();
        EXPECT_EQ(panel.expMatchAmBar->value(), f.amountShown);
        EXPECT_EQ(panel.expMatchAmBox->value(), f.amountShown);
        EXPECT_EQ(panel.expCorrAmBar->value(), f.strengthShown);
        EXPECT_EQ(panel.expCorrAmBox->value(), f.strengthShown);
    }

    // The image's box sets its prefix above 0 only.
    panel.expMatchBrightBox->setValue(0.01);
    EXPECT_EQ(panel.expMatchBrightBox->text(), QStringLiteral("+0.01 EV"));
    EXPECT_FLOAT_EQ(correction(window, 0).exposureScale, std::exp2(-0.01f));
    panel.expMatchBrightBox->setValue(0.0);
    EXPECT_EQ(panel.expMatchBrightBox->prefix(), QString());

    // A bar value survives the refills that follow it.
    panel.expMatchBrightBar->setValue(-19);
    for (int k = 0; k < 3; ++k)
        tool->updateNavigation();
    EXPECT_EQ(panel.expMatchBrightBar->value(), -19);
    EXPECT_FLOAT_EQ(correction(window, 0).exposureScale, std::exp2(0.24f));

    // The check boxes and their enabled partners.
    panel.expMatchCheck->click();
    EXPECT_EQ(options.layout.autoMatchExposure, 1);
    EXPECT_TRUE(panel.expMatchAmBar->isEnabled());
    EXPECT_FALSE(panel.expCorrAmBar->isEnabled());
}

TEST_F(ExposurePanel, BarPositionsSaturateAndNaNIsNeutral)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(vdr::exposureBarPosition(nan, -200, 200, 0), 0);
    EXPECT_EQ(vdr::exposureBarPosition(nan, 0, 100, 100), 100);
    EXPECT_EQ(vdr::exposureBarPosition(1e300, -200, 200, 0), 200);
    EXPECT_EQ(vdr::exposureBarPosition(-1e300, -200, 200, 0), -200);
    EXPECT_EQ(vdr::exposureBarPosition(-7.9, -200, 200, 0), -7);
    EXPECT_EQ(vdr::exposureBarPosition(-18.99999, -200, 200, 0), -19);
    EXPECT_EQ(vdr::exposureBarPosition(99.9, 0, 100, 100), 99);

    // A zero factor has no logarithm: the fill shows the ends, not garbage.
    MDIChildWin& window = open(0, 2, 10, vdr::ToolMode::Exposure, 0);
    correction(window, 0).exposureScale = 0.0f;
    window.document()->options.colourFactors[0] = nan;
    tool->showTool(4, 1);
    tool->updateNavigation();
    EXPECT_EQ(tool->exposurePanel->expMatchBrightBar->value(), 400);
}

TEST_F(ExposurePanel, TheClosedCirclesPartnerTakesTheBrightnessInSingleRowOnly)
{
    struct Case {
        int32_t kind;
        int32_t index;
        size_t partner;
        bool follows;
    };
    const Case cases[] = {{0, 0, 2, true}, {0, 2, 0, true}, {0, 1, 0, false}, {2, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        MDIChildWin& window = open(c.kind, 3, 10, vdr::ToolMode::Exposure, c.index);
        window.document()->options.layout.fullCircle = 1;
        tool->showTool(4, 1);
        tool->updateNavigation();
        tool->exposurePanel->expMatchBrightBar->setValue(40);
        EXPECT_FLOAT_EQ(correction(window, size_t(c.index)).exposureScale, std::exp2(-0.5f));
        EXPECT_FLOAT_EQ(correction(window, c.partner).exposureScale, c.follows ? std::exp2(-0.5f) : 1.0f);
    }
}

TEST_F(ExposurePanel, SwitchingWhiteBalanceMatchingOnFitsOnceUnderTheProgressWindow)
{
    MDIChildWin& window = open(2, 2, 10, vdr::ToolMode::Exposure, 0);
    vdr::PanoramaOptions& options = window.document()->options;
    options.autoWhiteBalance = 0;
    options.whiteBalanceFlag = 0;
    tool->showTool(4, 1);
    tool->updateNavigation();
    vdr::ToolboxExposure& panel = *tool->exposurePanel;
    korvane::test::ProgressCounter progress;
    panel.wbMatchCheck->setChecked(true);
    panel.wbMatchCheckClicked();
    EXPECT_EQ(options.autoWhiteBalance, 1);
    EXPECT_EQ(window.document()->state.stage, 10);
    EXPECT_EQ(options.whiteBalanceFlag, 1);
    const int shows = progress.shows;
    EXPECT_GT(shows, 0);
    // Off, and on again once fitted: a refresh only.
    options.whiteBalanceFlag = 1;
    panel.wbMatchCheck->setChecked(false);
    panel.wbMatchCheckClicked();
    panel.wbMatchCheck->setChecked(true);
    panel.wbMatchCheckClicked();
    EXPECT_EQ(progress.shows, shows);
}

TEST_F(ExposurePanel, TheNoFramesBoxSetsTheFlagWithoutADocument)
{
    tool->exposurePanel->exposureNoBandBox->setChecked(true);
    tool->exposurePanel->exposureNoBandBoxClicked();
    EXPECT_EQ(vdr::hideImageFrames, 1);
    tool->exposurePanel->exposureNoBandBox->setChecked(false);
    tool->exposurePanel->exposureNoBandBoxClicked();
    EXPECT_EQ(vdr::hideImageFrames, 0);
}

// ---- Blending.

class BlendPanel : public PanelTest {
protected:
    // A single-row document of three images 256 x 8 whose pairs overlap by
    // `overlap` pixels, the blend tool on pair 0; restoreStrip recorded.
    PairDetails& openPairs(int32_t overlap)
    {
        MDIChildWin& window = open(0, 3, 10, vdr::ToolMode::Blending, 0, 256, 8);
        korvane::test::addTestPairs(single(window), overlap);
        vdr::ToolboxBlend::restoreStrip = [this](PairDetails&) {
            ++restores;
            return true;
        };
        tool->showTool(11, 0);
        return *single(window).pairs[0];
    }

    void setBars(int width, int position)
    {
        vdr::ToolboxBlend& panel = *tool->blendPanel;
        const QSignalBlocker a(panel.blendWidthBar);
        const QSignalBlocker b(panel.blendPosBar);
        panel.blendWidthBar->setValue(width);
        panel.blendPosBar->setValue(position);
    }

    // The pending re-blend runs when the panel's timer fires, however late
    // a loaded machine lets the event loop see it: false when none is
    // pending or the timer stays silent for a minute.
    static bool reblendTimerFires(vdr::ToolboxBlend& panel)
    {
        if (!panel.blendTimer->isActive())
            return false;
        QSignalSpy fired(panel.blendTimer, &QTimer::timeout);
        return fired.wait(60000);
    }

    int restores = 0;
};

TEST_F(BlendPanel, TheBandMappings)
{
    struct Case {
        int32_t w;
        int width;
        int position;
        int32_t start;
        int32_t end;
        bool positionEnabled;
    };
    const Case cases[] = {
        {200, 50, 0, 0, 100, true},  {200, 50, 50, 50, 150, true}, {200, 50, 100, 100, 200, true},
        {200, 20, 50, 80, 120, true}, {200, 100, 30, 0, 200, false}, {3, 1, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " at " << c.width << "/" << c.position);
        EXPECT_EQ(vdr::blendBandWidth(c.w, c.width), c.end - c.start);
        EXPECT_EQ(vdr::blendBandStart(c.w, c.end - c.start, c.position), c.start);
    }
    EXPECT_EQ(vdr::blendWidthPercent(200, 0, 100), 50);
    EXPECT_EQ(vdr::blendPositionPercent(200, 50, 150), 50);
    EXPECT_EQ(vdr::blendWidthPercent(200, 0, 300), 100);
    EXPECT_EQ(vdr::blendPositionPercent(200, 0, 300), 0);
    EXPECT_EQ(vdr::blendWidthPercent(0, 0, 0), 100);
    EXPECT_EQ(vdr::blendPositionPercent(0, 0, 0), 0);

    PairDetails& pair = openPairs(200);
    vdr::ToolboxBlend& panel = *tool->blendPanel;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " at " << c.width << "/" << c.position);
        pair.overlapWidth = c.w;
        setBars(c.width, c.position);
        panel.blendWidthBarValueChanged(c.width);
        EXPECT_EQ(pair.blendStart, c.start);
        EXPECT_EQ(pair.blendEnd, c.end);
        EXPECT_EQ(panel.blendPosBar->isEnabled(), c.positionEnabled);
    }
    // The position slot keeps the band's width.
    pair.overlapWidth = 200;
    pair.blendStart = 0;
    pair.blendEnd = 40;
    setBars(20, 50);
    panel.blendPosBarValueChanged(50);
    EXPECT_EQ(pair.blendStart, 80);
    EXPECT_EQ(pair.blendEnd, 120);
    EXPECT_EQ(panel.blendPosLabel->text(), QStringLiteral("50"));
    panel.blendTimer->stop();

    // The fill of a band that fills the overlap.
    pair.blendStart = 0;
    pair.blendEnd = 200;
    tool->updateNavigation();
    EXPECT_EQ(panel.blendWidthBar->value(), 100);
    EXPECT_EQ(panel.blendPosBar->value(), 0);
    EXPECT_FALSE(panel.blendPosBar->isEnabled());
    EXPECT_EQ(panel.blendStatus->text(), QStringLiteral("Bild 1 und 2:"));
}

TEST_F(BlendPanel, OverlapsWithoutWidthAndBandsWiderThanTheOverlapFillSafely)
{
    PairDetails& pair = openPairs(200);
    vdr::ToolboxBlend& panel = *tool->blendPanel;
    struct Case {
        int32_t w;
        int32_t start;
        int32_t end;
        bool widthEnabled;
    };
    for (const Case& c : {Case{0, 0, 0, false}, Case{200, 0, 300, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << " [" << c.start << ", " << c.end << ")");
        pair.overlapWidth = c.w;
        pair.blendStart = c.start;
        pair.blendEnd = c.end;
        setBars(50, 50);
        tool->updateNavigation();
        EXPECT_EQ(panel.blendPosBar->value(), 0);
        EXPECT_FALSE(panel.blendPosBar->isEnabled());
        EXPECT_EQ(panel.blendWidthBar->isEnabled(), c.widthEnabled);
    }
    // With no width the bars store nothing and start no re-blend.
    pair.overlapWidth = 0;
    tool->updateNavigation();
    EXPECT_EQ(panel.blendWidthBar->value(), 100);
    panel.blendWidthBar->setValue(30);
    panel.blendPosBar->setValue(40);
    EXPECT_EQ(pair.blendStart, 0);
    EXPECT_EQ(pair.blendEnd, 300);
    EXPECT_FALSE(panel.blendTimer->isActive());
}

TEST_F(BlendPanel, MovesWithinTheIntervalReblendOnceAndLeavingFlushes)
{
    PairDetails& pair = openPairs(200);
    vdr::ToolboxBlend& panel = *tool->blendPanel;
    tool->updateNavigation();
    for (int width : {80, 60, 40})
        panel.blendWidthBar->setValue(width);
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(pair.blendEnd - pair.blendStart, 80);
    ASSERT_TRUE(reblendTimerFires(panel));
    EXPECT_EQ(restores, 1);
    // Stopped once it fired: no second re-blend follows.
    EXPECT_FALSE(panel.blendTimer->isActive());

    // Hiding the window, Ready and a change of overlap run a pending
    // re-blend at once; with none pending they do nothing.
    const std::vector<std::function<void()>> flushes = {
        [&] {
            tool->show();
            tool->hide();
        },
        [&] { tool->on_ReadyButton_clicked(); },
        [&] { tool->selectItem(1, false, 0); },
    };
    for (size_t k = 0; k < flushes.size(); ++k) {
        SCOPED_TRACE(k);
        windows_.back()->modeController()->currentIndex = 0;
        tool->setPanel(tool->blendPanel);
        const int before = restores;
        flushes[k]();
        EXPECT_EQ(restores, before);
        windows_.back()->modeController()->currentIndex = 0;
        tool->setPanel(tool->blendPanel);
        tool->updateNavigation();
        panel.blendWidthBar->setValue(panel.blendWidthBar->value() == 50 ? 51 : 50);
        ASSERT_TRUE(panel.blendTimer->isActive());
        flushes[k]();
        EXPECT_EQ(restores, before + 1);
        EXPECT_FALSE(panel.blendTimer->isActive());
    }
}

TEST_F(BlendPanel, TheMethodQuestion)
{
    openPairs(200);
    vdr::ToolboxBlend& panel = *tool->blendPanel;
    vdr::PanoramaOptions& options = windows_.back()->document()->options;
    options.adaptiveBlending = 1;
    tool->updateNavigation();
    EXPECT_EQ(panel.blendMultibandBox->currentIndex(), 1);
    EXPECT_TRUE(guiRecorder().prompts.empty());

    guiRecorder().promptAnswers.push_back({QMessageBox::No});
    panel.blendMultibandBox->setCurrentIndex(0);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(guiRecorder().prompts[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(panel.blendMultibandBox->currentIndex(), 1);
    EXPECT_EQ(options.adaptiveBlending, 1);

    korvane::test::ProgressCounter progress;
    guiRecorder().promptAnswers.push_back({QMessageBox::Yes});
    panel.blendMultibandBox->setCurrentIndex(0);
    EXPECT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_EQ(options.adaptiveBlending, 0);
    EXPECT_EQ(progress.shows, 1);
}

// ---- Details.

class DetailsPanel : public PanelTest {
protected:
    // A 2 x 2 grid of tiles over a 16-pixel overlap, stored out of reading
    // order: 0 bottom left, 1 top right, 2 top left, 3 bottom right.
    PairDetails& openTiles(std::vector<int32_t> selected)
    {
        MDIChildWin& window = open(0, 3, 10, vdr::ToolMode::Details, 0, 32, 16);
        korvane::test::addTestPairs(single(window), 16);
        PairDetails& pair = *single(window).pairs[0];
        pair.tiles = {{0, 8, 8, 16, 0, 0}, {8, 0, 16, 8, 0, 0}, {0, 0, 8, 8, 0, 0}, {8, 8, 16, 16, 0, 0}};
        pair.savedTiles = pair.tiles;
        pair.savedTiles[1].dx = 5;
        pair.selectedTiles = std::move(selected);
        tool->showTool(10, 1);
        tool->updateNavigation();
        return pair;
    }
};

TEST_F(DetailsPanel, NoSelectionDisablesTheTileControls)
{
    openTiles({});
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    for (QWidget* control :
         std::initializer_list<QWidget*>{panel.tileUpButton, panel.tileDownButton, panel.tileLeftButton,
                                         panel.tileRightButton, panel.tileResetButton, panel.tilePrevButton,
                                         panel.tileNextButton, panel.tileLabel})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(panel.tileLabel2->text(), QStringLiteral("Bild 1 und 2, Kachel 1"));
    EXPECT_EQ(panel.tileLabel->text(), QStringLiteral("Offset X: 0  Y: 0 Pixel"));
}

TEST_F(DetailsPanel, MovesChangeEverySelectedTileByOnePixel)
{
    PairDetails& pair = openTiles({1});
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    EXPECT_EQ(panel.tileLabel2->text(), QStringLiteral("Bild 1 und 2, Kachel 2"));
    for (QPushButton* button : {panel.tileUpButton, panel.tileUpButton, panel.tileUpButton, panel.tileDownButton,
                                panel.tileLeftButton})
        button->click();
    EXPECT_EQ(pair.tiles[1].dy, 2);
    EXPECT_EQ(pair.tiles[1].dx, 1);
    EXPECT_EQ(panel.tileLabel->text(), QStringLiteral("Offset X: 1  Y: 2 Pixel"));

    pair.selectedTiles = {0, 3, 17};
    tool->updateNavigation();
    EXPECT_EQ(panel.tileLabel2->text(), QStringLiteral("Bild 1 und 2"));
    panel.tileRightButton->click();
    EXPECT_EQ(pair.tiles[0].dx, -1);
    EXPECT_EQ(pair.tiles[3].dx, -1);
    EXPECT_EQ(pair.tiles[1].dx, 1);
    EXPECT_EQ(panel.tileLabel->text(), QStringLiteral("Offset X: -  Y: - Pixel"));

    // The selected tiles back to the alignment's, then all to zero.
    panel.tileResetButton->click();
    EXPECT_EQ(pair.tiles[0].dx, 0);
    EXPECT_EQ(pair.tiles[1].dx, 1);
    panel.tilesResetButton->click();
    EXPECT_EQ(pair.tiles[1].dx, 5);
    panel.tilesNullButton->click();
    for (const DetailTile& tile : pair.tiles)
        EXPECT_EQ(tile.dx, 0);
}

TEST_F(DetailsPanel, SteppingFollowsReadingOrderWhileTheButtonsFollowStoredOrder)
{
    PairDetails& pair = openTiles({2});
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    // Stored tile 2 is the first in reading order, yet previous is enabled.
    EXPECT_TRUE(panel.tilePrevButton->isEnabled());
    const std::vector<int32_t> forward = {1, 0, 3};
    for (int32_t expected : forward) {
        panel.tileNextButtonClicked();
        EXPECT_EQ(pair.selectedTiles, std::vector<int32_t>{expected});
    }
    // The last stored tile disables next; at the last tile next does nothing.
    EXPECT_FALSE(panel.tileNextButton->isEnabled());
    panel.tileNextButtonClicked();
    EXPECT_EQ(pair.selectedTiles, std::vector<int32_t>{3});
    for (int32_t expected : {0, 1, 2}) {
        panel.tilePrevButtonClicked();
        EXPECT_EQ(pair.selectedTiles, std::vector<int32_t>{expected});
    }
    EXPECT_EQ(panel.tileLabel2->text(), QStringLiteral("Bild 1 und 2, Kachel 1"));
    EXPECT_EQ(vdr::nextDetailTile(pair.tiles, 9), -1);
    EXPECT_EQ(vdr::previousDetailTile(pair.tiles, -1), -1);
}

TEST_F(DetailsPanel, ResetsWithoutTheAlignmentsTilesChangeNothing)
{
    PairDetails& pair = openTiles({0, 3});
    pair.tiles[0].dx = 4;
    // The edit has ended: the alignment's tiles are gone.
    pair.savedTiles.clear();
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    panel.tileResetButtonClicked();
    panel.tilesResetButtonClicked();
    ASSERT_EQ(pair.tiles.size(), 4u);
    EXPECT_EQ(pair.tiles[0].dx, 4);
    EXPECT_EQ(pair.selectedTiles, (std::vector<int32_t>{0, 3}));
}

TEST_F(DetailsPanel, TheDifferenceViewIsProgramWide)
{
    openTiles({0});
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    panel.tileDiffBox->click();
    EXPECT_TRUE(vdr::detailDifferenceMode);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Another document shows the box ticked too.
    openTiles({0});
    panel.tileDiffBox->setChecked(false);
    tool->updateNavigation();
    EXPECT_TRUE(panel.tileDiffBox->isChecked());
}

TEST_F(DetailsPanel, TheDarkDesignInvertsTheIconsOnce)
{
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    const auto pixel = [&] {
        return panel.tileUpButton->icon().pixmap(24, 24).toImage().pixelColor(12, 12);
    };
    vdr::appSettings.form.winDarkMode4 = false;
    panel.updateStyle(false);
    const QColor light = pixel();
    vdr::appSettings.form.winDarkMode4 = true;
    panel.updateStyle(false);
    panel.updateStyle(false);
    EXPECT_TRUE(panel.tileUpButton->property("dark").toBool());
    EXPECT_EQ(pixel().red(), 255 - light.red());
    vdr::appSettings.form.winDarkMode4 = false;
    panel.updateStyle(true);
    EXPECT_FALSE(panel.tileUpButton->property("dark").toBool());
    EXPECT_EQ(pixel(), light);
}

// ---- Seen working.

using PanelsSeenWorking = BlendPanel;

TEST_F(PanelsSeenWorking, TheBlendToolReblendsAfterTheKeysAndTheDetailsToolMovesByKey)
{
    MDIChildWin& window = open(0, 3, 10, vdr::ToolMode::None, 0, 64, 8);
    PanoramaSingleRow& panorama = single(window);
    korvane::test::addTestPairs(panorama, 20);
    vdr::ToolboxBlend::restoreStrip = [this](PairDetails& pair) {
        ++restores;
        return pair.restoreStrip();
    };
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Blending, 0));
    window.setToolMode(vdr::ToolMode::Blending);
    ASSERT_TRUE(tool->isVisible());
    vdr::ToolboxBlend& panel = *tool->blendPanel;
    ASSERT_EQ(panel.blendWidthBar->value(), 100);
    panel.blendWidthBar->setFocus();
    for (int k = 0; k < 7; ++k)
        QTest::keyClick(panel.blendWidthBar, Qt::Key_PageDown);
    EXPECT_EQ(panel.blendWidthBar->value(), 30);
    ASSERT_TRUE(reblendTimerFires(panel));
    EXPECT_EQ(restores, 1);
    const PairDetails& pair = *panorama.pairs[0];
    EXPECT_EQ(pair.blendStart, 0);
    EXPECT_EQ(pair.blendEnd, 6);

    tool->hide();
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Details, 0));
    window.setToolMode(vdr::ToolMode::Details);
    PairDetails& details = *panorama.pairs[0];
    ASSERT_FALSE(details.selectedTiles.empty());
    const int32_t s = details.selectedTiles[0];
    const int32_t dy = details.tiles[size_t(s)].dy;
    QTest::keyClick(window.canvas, Qt::Key_Up);
    EXPECT_EQ(details.tiles[size_t(s)].dy, dy + 1);
    EXPECT_EQ(tool->detailsPanel->tileLabel->text(),
              QStringLiteral("Offset X: %1  Y: %2 Pixel").arg(details.tiles[size_t(s)].dx).arg(dy + 1));
}

TEST_F(PanelsSeenWorking, PicturesOfTheExposureAndBlendPanels)
{
    MDIChildWin& window = open(2, 3, 10, vdr::ToolMode::Exposure, 1);
    correction(window, 1).exposureScale = std::exp2(-0.5f);
    tool->showTool(4, 1);
    tool->show();
    tool->updateNavigation();
    korvane::test::saveTestScreen(tool->grab().toImage(), "exposure-panel.png");
    EXPECT_EQ(tool->exposurePanel->expMatchBrightBox->text(), QStringLiteral("+0.50 EV"));
    tool->hide();

    PairDetails& pair = openPairs(200);
    pair.blendStart = 50;
    pair.blendEnd = 150;
    tool->show();
    tool->updateNavigation();
    korvane::test::saveTestScreen(tool->grab().toImage(), "blend-panel.png");
    EXPECT_EQ(tool->blendPanel->blendWidthLabel->text(), QStringLiteral("50"));
    EXPECT_EQ(tool->blendPanel->blendPosLabel->text(), QStringLiteral("50"));
}

// The details panel in the dark design on a real X server, kept as a
// picture: the four arrows drawn light on dark.
using DetailsPanelOnX = DetailsPanel;

TEST_F(DetailsPanelOnX, TheDarkDesignsArrowsGrabbed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    // The design's style reads the setting it was applied from.
    bool& dark = vdr::appSettings.form.winDarkMode4;
    dark = true;
    vdr::applyDesign(dark, &guiMainWindow(), {});
    const auto light = qScopeGuard([&dark] {
        dark = false;
        vdr::applyDesign(dark, &guiMainWindow(), {});
    });
    openTiles({1});
    tool->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(300);
    vdr::ToolboxDetails& panel = *tool->detailsPanel;
    EXPECT_TRUE(panel.tileUpButton->property("dark").toBool());
    const QImage shot = tool->grab().toImage();
    korvane::test::saveTestScreen(shot, "details-panel-dark.png");
    const QImage arrow = panel.tileUpButton->icon().pixmap(24, 24).toImage();
    EXPECT_GT(arrow.pixelColor(12, 12).lightness(), 160);
}

} // namespace
