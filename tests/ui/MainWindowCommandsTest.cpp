// The main window's stitch, alignment, view, render, preferences and free
// rotation commands over small documents, with the alignment, the stitch
// and every dialog and question answered by the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/ImgHistory.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "matching/ImageMatch.h"
#include "panorama/BitMask.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/ModalGuard.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/dialogs/PanoInfoDialog.h"
#include "ui/dialogs/PicInfoDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/dialogs/SizeDialog.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "io/PanoramaMetadata.h"
#include "ui/dialogs/RotateDialog.h"
#include "view/ViewState.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;

class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        guiRecorder().clear();
        saved_ = vdr::appSettings;
        w.alignmentProbe = [this](vdr::PanoramaMultiRow& pano, bool) {
            ++alignments;
            qualities.push_back(pano.options->detectionQuality);
            if (alignmentOutcome)
                alignmentOutcome(pano);
        };
        w.metadataProbe = [](vdr::PanoramaMultiRow&) { return false; };
        w.stitchProbe = [this](vdr::singlerow::PanoramaSingleRow&, bool full360) {
            stitches.push_back(full360);
            return true;
        };
    }
    void TearDown() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        w.alignmentProbe = nullptr;
        w.metadataProbe = nullptr;
        w.stitchProbe = nullptr;
        documents_.closeAll();
        w.endBusy(true);
        vdr::appSettings = saved_;
        guiRecorder().clear();
    }

    // A shown window of the kind with n images at the stage, current for
    // the main window.
    MDIChildWin& open(int32_t kind, int n, int32_t stage) { return documents_.open(kind, n, stage); }

    static vdr::PanoramaMultiRow& multiRow(MDIChildWin& window)
    {
        return static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    }

    // The alignment's outcome: the first `matched` images are matched, and
    // the largest group has the residual error (none below 0).
    void matchOutcome(int matched, double error = -1.0)
    {
        alignmentOutcome = [matched, error](vdr::PanoramaMultiRow& pano) {
            pano.selectedImages.clear();
            for (int i = 0; i < matched; ++i)
                pano.selectedImages.append(pano.images[size_t(i)]);
            pano.imageMatch.groups.clear();
            if (error >= 0.0) {
                auto group = std::make_unique<vdr::KvMatching::PairGroup>();
                group->rmsError = error;
                pano.imageMatch.groups.push_back(std::move(group));
            }
        };
    }

    static vdr::PromptAnswer custom(int index)
    {
        vdr::PromptAnswer answer;
        answer.customButton = index;
        return answer;
    }
    static vdr::PromptAnswer button(QMessageBox::StandardButton b)
    {
        vdr::PromptAnswer answer;
        answer.button = b;
        return answer;
    }
    static QStringList buttonTexts(const vdr::PromptRequest& request)
    {
        QStringList texts;
        for (const vdr::PromptButton& b : request.customButtons)
            texts << b.text;
        return texts;
    }

    int alignments = 0;
    std::vector<int32_t> qualities;
    std::function<void(vdr::PanoramaMultiRow&)> alignmentOutcome;
    std::vector<bool> stitches;
    korvane::test::TestDocuments documents_;
    vdr::AppSettings saved_;
};

// ---- Stitch and align ----------------------------------------------------------------

TEST_F(MainWindowCommands, ThePresetsQuestionComesOnceAndItsYesDoesNotAlign)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 1);
    window.document()->options.focalLength = 14.0;
    window.document()->options.mrBarrelMode = 1;
    w.on_actionStitchPartial_triggered(); // the recorder answers the default, Yes
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(alignments, 0);
    EXPECT_EQ(window.toolMode, vdr::ToolMode::FocalLength);
    EXPECT_TRUE(window.document()->options.layout.layoutValid);
    // Cancel of the focal panel resumes the stitch that asked.
    w.finishToolWindow(false);
    EXPECT_EQ(alignments, 1);

    guiRecorder().clear();
    w.on_actionStitchPartial_triggered();
    for (const vdr::PromptRequest& p : guiRecorder().prompts)
        EXPECT_FALSE(p.text.contains(QStringLiteral("Vorgaben"))) << p.text.toStdString();
    EXPECT_EQ(alignments, 2);
    // The answer Yes left the lens to the focal panel, which chose the
    // full-frame fisheye for 14 mm when it opened; the alignment added no
    // choice of its own.
    EXPECT_EQ(window.document()->options.mrBarrelMode, 3);
}

TEST_F(MainWindowCommands, ShortLensesGetTheStrongDistortionModelOnTheFirstAlignmentOnly)
{
    struct Case {
        double focal;
        int images;
        int32_t expected;
    };
    const Case cases[] = {{14.0, 2, 3}, {12.0, 2, 4}, {16.0, 2, 1}, {14.0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focal << " mm, " << c.images << " images");
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, c.images, 1);
        vdr::PanoramaOptions& options = window.document()->options;
        options.focalLength = c.focal;
        options.mrBarrelMode = 1;
        // No to the presets (two images) or Yes to stitching one image.
        guiRecorder().promptAnswers.push_back(button(c.images == 1 ? QMessageBox::Yes : QMessageBox::No));
        guiMainWindow().on_actionStitchPartial_triggered();
        EXPECT_EQ(alignments, 1);
        EXPECT_EQ(options.mrBarrelMode, c.expected);
        options.mrBarrelMode = 1;
        guiRecorder().promptAnswers.push_back(button(QMessageBox::Yes));
        guiMainWindow().on_actionStitchPartial_triggered();
        EXPECT_EQ(options.mrBarrelMode, 1) << "a later alignment keeps the user's model";
        alignments = 0;
    }
}

TEST_F(MainWindowCommands, UnmatchedImagesOfferRetriesUpToTheHighestQuality)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 10, 1);
    window.document()->options.layout.layoutValid = 1;
    window.document()->options.detectionQuality = 1;
    matchOutcome(7);
    guiRecorder().promptAnswers = {custom(0), custom(0), custom(1)}; // Wiederholen twice, then Fortfahren
    guiMainWindow().on_actionStitchPartial_triggered();
    EXPECT_EQ(qualities, (std::vector<int32_t>{1, 2, 3}));
    const auto& prompts = guiRecorder().prompts;
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_TRUE(prompts[0].text.contains(QStringLiteral("Für 3 von 10 Bildern wurde keine Zuordnung gefunden!")));
    EXPECT_EQ(prompts[0].title, QStringLiteral("Achtung"));
    EXPECT_EQ(buttonTexts(prompts[0]), (QStringList{"Wiederholen", "Bearbeiten", "Fortfahren"}));
    EXPECT_EQ(prompts[0].customButtons[0].role, QMessageBox::YesRole);
    EXPECT_EQ(prompts[0].customButtons[2].role, QMessageBox::ApplyRole);
    EXPECT_EQ(buttonTexts(prompts[2]), (QStringList{"Bearbeiten", "Fortfahren"}));
    EXPECT_TRUE(prompts[2].text.endsWith(QStringLiteral("  b) Fortfahren")));
    EXPECT_EQ(window.document()->state.stage, 2) << "each retry detects again";
}

// The window names the images the alignment left out, wherever they stand
// in the list: by their files' names, by their place where a file has none.
TEST_F(MainWindowCommands, UnmatchedImagesAreNamed)
{
    struct Case {
        const char* name;
        std::vector<int> left; // places in the list the alignment leaves out
        QString named;
    };
    const Case cases[] = {
        {"first", {0}, QStringLiteral("Ohne Zuordnung: view1.jpg\n")},
        {"middle", {2}, QStringLiteral("Ohne Zuordnung: view3.jpg\n")},
        {"last", {4}, QStringLiteral("Ohne Zuordnung: Bild 5\n")},
        {"two", {1, 4}, QStringLiteral("Ohne Zuordnung: view2.jpg, Bild 5\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 5, 1);
        window.document()->options.layout.layoutValid = 1;
        window.document()->options.detectionQuality = 3;
        vdr::PanoramaMultiRow& pano = multiRow(window);
        // Every image but the last comes from a file.
        for (int i = 0; i + 1 < 5; ++i)
            pano.images[size_t(i)]->workImage->sourceInfo.source.path =
                L"/photos/trip/view" + std::to_wstring(i + 1) + L".jpg";
        const std::vector<int> left = c.left;
        alignmentOutcome = [left](vdr::PanoramaMultiRow& p) {
            p.selectedImages.clear();
            for (int i = 0; i < int(p.images.size()); ++i)
                if (std::find(left.begin(), left.end(), i) == left.end())
                    p.selectedImages.append(p.images[size_t(i)]);
            p.imageMatch.groups.clear();
        };
        guiRecorder().promptAnswers = {custom(1)}; // Fortfahren
        guiMainWindow().on_actionStitchPartial_triggered();
        const auto& prompts = guiRecorder().prompts;
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_TRUE(prompts[0].text.contains(c.named)) << prompts[0].text.toStdString();
        EXPECT_TRUE(prompts[0].text.contains(QStringLiteral("Für %1 von 5 Bildern").arg(c.left.size())))
            << prompts[0].text.toStdString();
        documents_.closeAll();
        guiRecorder().clear();
    }
}

TEST_F(MainWindowCommands, AtMostFiveRunsFromTheLowestQuality)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 4, 1);
    window.document()->options.layout.layoutValid = 1;
    window.document()->options.detectionQuality = -1;
    matchOutcome(2);
    for (int i = 0; i < 10; ++i)
        guiRecorder().promptAnswers.push_back(custom(0)); // Wiederholen, then Bearbeiten at the top
    guiMainWindow().alignPanorama(false, false, true, false, 0, 1, false, 1);
    EXPECT_EQ(qualities, (std::vector<int32_t>{-1, 0, 1, 2, 3}));
}

TEST_F(MainWindowCommands, APoorFitWarnsAndShowsTheImagesUnlessQuiet)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 5);
        window.document()->options.layout.layoutValid = 1;
        window.ui->DisplayModeTab->setCurrentWidget(window.ui->View3DTab);
        ASSERT_EQ(window.ui->DisplayModeTab->currentWidget(), window.ui->View3DTab);
        matchOutcome(3, 3.5);
        guiRecorder().clear();
        guiMainWindow().alignPanorama(quiet, false, true, false, 0, 1, false, 1);
        if (quiet) {
            EXPECT_TRUE(guiRecorder().prompts.empty());
            EXPECT_NE(window.ui->DisplayModeTab->currentWidget(), window.ui->InputImagesTab);
        } else {
            ASSERT_EQ(guiRecorder().prompts.size(), 1u);
            EXPECT_TRUE(guiRecorder().prompts[0].text.startsWith(
                QStringLiteral("Die Bilder im Panorama stimmen nur schlecht überein.")));
            EXPECT_EQ(window.ui->DisplayModeTab->currentWidget(), window.ui->InputImagesTab);
        }
    }
}

TEST_F(MainWindowCommands, AnAlignmentStartedInAToolAsksNothing)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 4, 1);
    window.document()->options.layout.layoutValid = 1;
    multiRow(window).gridAlign.enabled = true;
    multiRow(window).gridAlign.rows = 2;
    multiRow(window).gridAlign.columns = 2;
    window.modeController()->enterMode(vdr::ToolMode::FocalLength, 0);
    window.setToolMode(vdr::ToolMode::FocalLength);
    matchOutcome(1);
    guiRecorder().clear();
    guiMainWindow().alignPanorama(false, false, true, false, 0, 1, false, 1);
    EXPECT_EQ(alignments, 1);
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_EQ(window.toolMode, vdr::ToolMode::None);
}

TEST_F(MainWindowCommands, AnUnlinkedGridAsksForItsSettings)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 4, 1);
    window.document()->options.layout.layoutValid = 1;
    vdr::MetadataOrGridAlign& grid = multiRow(window).gridAlign;
    grid.enabled = true;
    grid.rows = 2;
    grid.columns = 2;
    matchOutcome(0);
    guiRecorder().promptAnswers.push_back(custom(0)); // Einstellungen ändern
    guiMainWindow().alignPanorama(false, false, true, false, 0, 1, false, 1);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.startsWith(
        QStringLiteral("Für die Bilder im Gitter konnte kein Zusammenhang hergestellt werden.")));
    EXPECT_EQ(buttonTexts(guiRecorder().prompts[0]), (QStringList{"Einstellungen ändern", "Fortfahren"}));
    // The posted grid event opens the focal-length tool with the grid.
    deliverPostedEvents();
    EXPECT_EQ(window.toolMode, vdr::ToolMode::FocalLength);
    guiMainWindow().finishToolWindow(false);
}

TEST_F(MainWindowCommands, TheStitchCommandsKeepToTheirKinds)
{
    vdr::KorvaneQT& w = guiMainWindow();
    for (const int32_t kind : {vdr::kPanoramaMultiRow, vdr::kPanoramaPlanar}) {
        open(kind, 2, 1).document()->options.layout.layoutValid = 1;
        w.on_actionStitch360_triggered();
    }
    EXPECT_TRUE(stitches.empty());
    EXPECT_EQ(alignments, 0);

    MDIChildWin& single = open(vdr::kPanoramaSingleRow, 2, 1);
    single.document()->options.layout.layoutValid = 1;
    single.diskSpaceChecked = 1;
    w.stitchTBAction_triggered();
    EXPECT_TRUE(stitches.empty()) << "the tool-bar action leaves single-row panoramas to its menu";
    w.on_actionStitch360_triggered();
    EXPECT_EQ(stitches, std::vector<bool>{true});

    MDIChildWin& document = open(vdr::kPanoramaPlanar, 2, 1);
    document.diskSpaceChecked = 1;
    w.stitchTBAction_triggered();
    EXPECT_EQ(stitches, (std::vector<bool>{true, false}));
    EXPECT_TRUE(guiRecorder().prompts.empty()) << "documents need no presets";
}

TEST_F(MainWindowCommands, DecliningTheDiscardKeepsTheToolMode)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 12);
    const int32_t before = window.toolMode;
    guiRecorder().promptAnswers = {button(QMessageBox::No), button(QMessageBox::No)};
    w.on_actionRender_triggered();
    w.on_actionHDRTonemapping_triggered();
    EXPECT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_EQ(window.toolMode, before);

    window.document()->state.stage = 10;
    w.on_actionRender_triggered();
    EXPECT_EQ(window.toolMode, vdr::ToolMode::Render);
    w.on_actionHDRTonemapping_triggered();
    EXPECT_EQ(window.toolMode, vdr::ToolMode::HdrToneMapping);
    w.finishToolWindow(false);
}

// F5 over a rendered single-row panorama with a hotspot, the note answered
// Yes, then Escape and the render panel's Cancel: the render, its hotspot
// and its stage come back each time.
TEST_F(MainWindowCommands, CancelInTheRenderPanelGivesBackTheRenderWithItsHotspots)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    pano.result = std::make_unique<KvRenderer::StreamImage>(64, 32, vdr::kPixelRgba8, false, 0);
    const KvRenderer::StreamImage* rendered = pano.result.get();
    ASSERT_NE(pano.hotspots, nullptr);
    pano.hotspots->add(std::make_unique<vdr::HotspotEntry>());
    ASSERT_NE(vdr::toolWindow, nullptr);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        guiRecorder().prompts.clear();
        guiRecorder().promptAnswers = {button(QMessageBox::Yes)};
        // The menus' rules have seen the rendered document.
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToShow");
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToHide");
        ASSERT_TRUE(w.ui->actionRender->isEnabled());
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_F5);
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        ASSERT_EQ(window.toolMode, vdr::ToolMode::Render);
        ASSERT_TRUE(vdr::toolWindow->isVisible());
        EXPECT_EQ(pano.result, nullptr) << "the tool works without the render";
        if (escape)
            QTest::keyClick(vdr::toolWindow, Qt::Key_Escape);
        else
            QTest::mouseClick(vdr::toolWindow->CancelButton, Qt::LeftButton);
        deliverPostedEvents();
        EXPECT_FALSE(vdr::toolWindow->isVisible());
        EXPECT_EQ(pano.result.get(), rendered);
        EXPECT_EQ(window.document()->state.stage, 12);
        ASSERT_NE(pano.hotspots, nullptr);
        EXPECT_EQ(pano.hotspots->items.size(), 1u);
    }
}

// ---- View and preferences -------------------------------------------------------------

TEST_F(MainWindowCommands, TheZoomBoxSetsTheZoomLevel)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 1);
    w.viewBoxIndexChanged(3);
    EXPECT_EQ(window.viewState->zoomStep, 15);
    EXPECT_EQ(w.viewBox->currentIndex(), 3);
    w.viewBoxIndexChanged(18);
    EXPECT_EQ(window.viewState->zoomStep, 0);
    w.viewBoxIndexChanged(10);
    EXPECT_EQ(window.viewState->zoomStep, 8);
    w.viewBoxIndexChanged(0);
    EXPECT_EQ(window.viewState->zoomStep, 0);
}

TEST_F(MainWindowCommands, TheSizeSliderStoresTheThumbnailSizeUnlessTheWindowMovesIt)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(vdr::kPanoramaMultiRow, 2, 1);
    w.viewSliderValueChanged(144);
    EXPECT_EQ(vdr::appSettings.form.thumbnailSize, 144);
    w.ignoreSliderValue = true;
    w.viewSliderValueChanged(80);
    w.ignoreSliderValue = false;
    EXPECT_EQ(vdr::appSettings.form.thumbnailSize, 144);
}

TEST_F(MainWindowCommands, AcceptedPreferencesRenewTheSettingsOfUnstitchedDocuments)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& fresh = open(vdr::kPanoramaMultiRow, 2, 1);
    MDIChildWin& aligned = open(vdr::kPanoramaMultiRow, 2, 5);
    vdr::appSettings.stitch.adaptive = 1;
    fresh.document()->options.adaptiveBlending = 0;
    aligned.document()->options.adaptiveBlending = 0;
    multiRow(fresh).presetChanged = false;
    fresh.document()->options.detectionQuality = 3;
    fresh.document()->options.registrationConfig.applyQualityPreset(0);
    bool tempPage = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& prefs = static_cast<vdr::PrefsDialog&>(dialog);
        tempPage = prefs.tabWidget->currentWidget() == prefs.tempSheet;
        return int(QDialog::Accepted);
    });
    w.showPreferences(1);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::PrefsDialog")});
    EXPECT_TRUE(tempPage);
    EXPECT_EQ(fresh.document()->options.adaptiveBlending, 1);
    EXPECT_TRUE(multiRow(fresh).presetChanged) << "the quality preset is applied again";
    EXPECT_EQ(aligned.document()->options.adaptiveBlending, 0);

    // Cancelled: nothing changes.
    fresh.document()->options.adaptiveBlending = 0;
    w.showPreferences(0);
    EXPECT_EQ(fresh.document()->options.adaptiveBlending, 0);
}

// ---- Input images and the working area ---------------------------------------------------

TEST_F(MainWindowCommands, TheWorkingAreaActionsAreExclusiveAndSetTheCompletionColour)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(vdr::kPanoramaSingleRow, 1, 1);
    const struct {
        QAction* action;
        int32_t colour;
    } cases[] = {{w.ui->actionWABlack, 0x000000}, {w.ui->actionWAWhite, 0xFFFFFF}, {w.ui->actionWADarkGray, 0x444444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        c.action->trigger();
        EXPECT_EQ(vdr::appSettings.stitch.completionColor, c.colour);
        for (QAction* other : {w.ui->actionWABlack, w.ui->actionWAWhite, w.ui->actionWADarkGray})
            EXPECT_EQ(other->isChecked(), other == c.action);
    }
}

TEST_F(MainWindowCommands, QuarterTurnsOfAMultiRowDocumentTurnItsGridDisplay)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 1);
    vdr::MetadataOrGridAlign& grid = multiRow(window).gridAlign;
    grid.rollAngle = 180.0;
    w.on_actionRotate90_triggered();
    EXPECT_EQ(grid.rollAngle, -90.0);
    grid.rollAngle = -180.0;
    w.on_actionRotate270_triggered();
    EXPECT_EQ(grid.rollAngle, 90.0);
}

TEST_F(MainWindowCommands, ReversingNeedsNoneOrSeveralSelectedImages)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 1);
    std::vector<vdr::InputImage*> order(window.panorama()->images.begin(), window.panorama()->images.end());
    auto current = [&window] {
        return std::vector<vdr::InputImage*>(window.panorama()->images.begin(), window.panorama()->images.end());
    };
    order[1]->selected = true;
    w.on_actionReverseOrder_triggered();
    EXPECT_EQ(current(), order) << "one selected image has no order";
    order[1]->selected = false;
    w.on_actionReverseOrder_triggered();
    EXPECT_EQ(current(), (std::vector<vdr::InputImage*>{order[2], order[1], order[0]}));
}

TEST_F(MainWindowCommands, MovingTheLastImageRightKeepsItLast)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 1);
    vdr::InputImage* last = window.panorama()->images[2];
    last->selected = true;
    w.on_actionMoveRight_triggered();
    EXPECT_EQ(window.panorama()->images[2], last);
    vdr::InputImage* first = window.panorama()->images[0];
    last->selected = false;
    first->selected = true;
    w.on_actionMoveRight_triggered();
    EXPECT_EQ(window.panorama()->images[1], first);
}

TEST_F(MainWindowCommands, TheControlPointEditorReopensWhileAskedAndSetsTheStage)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(vdr::kPanoramaMultiRow, 1, 10);
    w.on_actionEditKeyPoints_triggered();
    EXPECT_TRUE(guiRecorder().modalRuns.empty()) << "one image has no pairs to edit";

    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 10);
    window.document()->options.layout.layoutValid = 1;
    std::vector<int32_t> stages;
    alignmentOutcome = [&](vdr::PanoramaMultiRow& pano) {
        stages.push_back(pano.state->stage);
        pano.selectedImages.clear();
        for (vdr::InputImage* image : pano.images)
            pano.selectedImages.append(image);
    };
    auto editor = [](bool accept, bool changed, bool reopen) {
        return [=](QDialog& dialog) {
            auto& e = static_cast<vdr::KeypointEditorDialog&>(dialog);
            e.changed = changed;
            e.reopen = reopen;
            e.imageA = 2;
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };
    };
    guiRecorder().modalAnswers.push_back(editor(true, true, true));
    guiRecorder().modalAnswers.push_back(editor(false, true, false));
    w.on_actionEditKeyPoints_triggered();
    // Accepted changes redo the registration; a rejected run goes on from
    // the exposure fit. The editor opened again once, as it asked.
    EXPECT_EQ(guiRecorder().modalRuns.size(), 2u);
    EXPECT_EQ(stages, (std::vector<int32_t>{3, 10}));
}

// ---- Panorama commands ----------------------------------------------------------------

TEST_F(MainWindowCommands, TheScaleCommandScalesTheResultAndKeepsTheResolution)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    pano.result = std::make_unique<KvRenderer::StreamImage>(40, 20, vdr::kPixelRgba8, true, 0);
    pano.images[0]->metadata.resolution = 240.0;
    int offeredWidth = 0;
    double offeredDpi = 0.0;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& size = static_cast<vdr::SizeDialog&>(dialog);
        offeredWidth = int(size.originalWidth);
        offeredDpi = size.dpiEdit->value();
        size.newWidth = 20;
        size.newHeight = 10;
        size.dpiEdit->setValue(150);
        return int(QDialog::Accepted);
    });
    w.on_actionScalePano_triggered();
    EXPECT_EQ(offeredWidth, 40);
    EXPECT_EQ(offeredDpi, 240.0) << "the first image's resolution is offered";
    ASSERT_TRUE(pano.result);
    EXPECT_EQ(pano.result->width, 20);
    EXPECT_EQ(pano.result->height, 10);
    EXPECT_EQ(vdr::appSettings.stitch.defaultDPI, 150);
    EXPECT_EQ(pano.metadata->resolutionValue, 150.0);
}

TEST_F(MainWindowCommands, ThePrintCommandOffersTheResultAsAPosterOfTwoColumns)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    // Without a result there is nothing to print and no dialog opens.
    pano.result.reset();
    w.on_actionPrintPanorama_triggered();
    EXPECT_TRUE(guiRecorder().modalRuns.empty());

    pano.result = std::make_unique<KvRenderer::StreamImage>(60, 20, vdr::kPixelRgba8, true, 0);
    const KvRenderer::StreamImage* offered = nullptr;
    const vdr::hdr::PostProcessTonemap* toneMapper = nullptr;
    int32_t columns = 0;
    int32_t width = 0;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& poster = dynamic_cast<vdr::PrintPosterDialog&>(dialog);
        offered = poster.placement.image;
        toneMapper = poster.toneMapper;
        columns = poster.initialColumns;
        width = poster.placement.imageWidth;
        return int(QDialog::Rejected);
    });
    w.on_actionPrintPanorama_triggered();
    ASSERT_EQ(guiRecorder().modalRuns.size(), 1u);
    EXPECT_EQ(offered, pano.result.get());
    EXPECT_EQ(toneMapper, &pano.tonemap);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(width, 60);
}

// The further projections get the rendered panorama with its extent; a
// multi-row panorama wraps when it spans 360 degrees and is spherical
// unless its output is cylindrical, a single-row one as its layout says.
TEST_F(MainWindowCommands, TheProjectionsCommandHandsTheResultWithItsExtent)
{
    vdr::KorvaneQT& w = guiMainWindow();
    struct Case {
        int32_t kind;
        int32_t stage;
        double yawMin, yawMax;
        int cylindricalOutput;
        uint8_t spherical, fullCircle;
        bool opens;
        int projection;
        bool wraps;
    };
    const Case cases[] = {
        {vdr::kPanoramaMultiRow, 12, -180.0, 180.0, 0, 0, 0, true, 4, true},
        {vdr::kPanoramaMultiRow, 12, 10.0, 130.0, 1, 1, 1, true, 2, false},
        {vdr::kPanoramaSingleRow, 12, 0.0, 200.0, 1, 1, 0, true, 4, false},
        {vdr::kPanoramaSingleRow, 12, 0.0, 360.0, 0, 0, 1, true, 2, true},
        {vdr::kPanoramaSingleRow, 11, 0.0, 360.0, 0, 0, 1, false, 0, false}, // not rendered yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stage " << c.stage << " yaw " << c.yawMax);
        MDIChildWin& window = open(c.kind, 1, c.stage);
        vdr::PanoramaBase& pano = *window.panorama();
        pano.result = std::make_unique<KvRenderer::StreamImage>(60, 20, vdr::kPixelRgba8, true, 0);
        pano.angleRange.extent[0] = c.yawMin;
        pano.angleRange.extent[1] = c.yawMax;
        pano.angleRange.extent[2] = -30.0;
        pano.angleRange.extent[3] = 45.0;
        vdr::PanoramaOptions& options = window.document()->options;
        options.cylindricalOutput = c.cylindricalOutput;
        options.layout.spherical = c.spherical;
        options.layout.fullCircle = c.fullCircle;
        vdr::RectilinearDialog* shown = nullptr;
        vdr::RectilinearDialog seen(nullptr);
        guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
            shown = &dynamic_cast<vdr::RectilinearDialog&>(dialog);
            seen.setSourcePanorama(shown->sourcePanorama, shown->yawMax, shown->pitchMin, shown->pitchMax,
                                   shown->sourceProjection == 4, shown->sourceWraps, shown->colourManagement,
                                   shown->panoramaDocument, shown->projectDocument, shown->toneMapper);
            return int(QDialog::Rejected);
        });
        w.on_actionPerspectiveProjection_triggered();
        if (!c.opens) {
            EXPECT_EQ(shown, nullptr);
            guiRecorder().modalAnswers.clear();
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(seen.sourcePanorama, pano.result.get());
        EXPECT_DOUBLE_EQ(seen.yawMin, 0.0);
        EXPECT_DOUBLE_EQ(seen.yawMax, c.yawMax - c.yawMin);
        EXPECT_DOUBLE_EQ(seen.pitchMin, -30.0);
        EXPECT_DOUBLE_EQ(seen.pitchMax, 45.0);
        EXPECT_EQ(seen.sourceProjection, c.projection);
        EXPECT_EQ(seen.sourceWraps, c.wraps);
        EXPECT_EQ(seen.panoramaDocument, &pano);
        EXPECT_EQ(seen.projectDocument, window.document());
        EXPECT_EQ(seen.toneMapper, nullptr);
    }
}

TEST_F(MainWindowCommands, TheMaskCommandWritesTheMasksAndRealignsWhenItRolledBack)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 5);
    window.document()->options.layout.layoutValid = 1;
    window.diskSpaceChecked = 1;
    vdr::PanoramaBase& pano = *window.panorama();
    vdr::PanoImage& first = *pano.images[0]->workImage;
    vdr::PanoImage& second = *pano.images[1]->workImage;
    // The second image had a mask the editor takes away; the first gets one.
    second.getRow(0)[3] = 200;
    pano.images[1]->mask.setBits(vdr::bitMask(second.width, second.height));
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        pano.images[1]->mask.bits.reset();
        auto mask = vdr::bitMask(first.width, first.height);
        mask->set(0, 0, true);
        pano.images[0]->mask.setBits(std::move(mask));
        return int(QDialog::Accepted);
    });
    w.on_actionInputImageMask_triggered();
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::MaskDialog")});
    EXPECT_EQ(first.getRow(0)[3], 255) << "a set mask bit empties the pixel";
    EXPECT_EQ(first.getRow(0)[7], 0);
    EXPECT_EQ(second.getRow(0)[3], 0) << "the image without its mask is opaque again";
    EXPECT_EQ(stitches, std::vector<bool>{false}) << "the rolled-back panorama is stitched again";
}

TEST_F(MainWindowCommands, ToneMappingWithoutAnHdrPanoramaOpensTheBasics)
{
    vdr::KorvaneQT& w = guiMainWindow();
    ASSERT_NE(vdr::toolWindow, nullptr);
    vdr::ToolboxPostProcessing* saved = vdr::toolWindow->postProcessingPanel;
    vdr::ToolboxPostProcessing panel(vdr::toolWindow);
    vdr::toolWindow->postProcessingPanel = &panel;
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1, 12);
    window.document()->options.hdrMode = 0;
    w.on_actionPostProcessingTonemap_triggered();
    EXPECT_EQ(panel.checkedAccordion, QStringLiteral("postProcessingAccordion"));
    EXPECT_EQ(window.toolMode, vdr::ToolMode::PostProcessing);
    window.document()->options.hdrMode = 2;
    w.on_actionPostProcessingTonemap_triggered();
    EXPECT_EQ(panel.checkedAccordion, QStringLiteral("hdrTonemappingAccordion"));
    w.on_actionPostProcessingCurves_triggered();
    EXPECT_EQ(panel.checkedAccordion, QStringLiteral("curvesAccordion"));
    w.finishToolWindow(false);
    // The panel on the stack must not stay the tool window's current one.
    vdr::toolWindow->setPanel(nullptr);
    vdr::toolWindow->postProcessingPanel = saved;
}

TEST_F(MainWindowCommands, TheInformationEntryDescribesTheImageBeforeAlignmentAndThePanoramaAfter)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    window.modeController()->currentIndex = 1;
    int image = -2;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        image = window.panorama()->images.indexOf(static_cast<vdr::PicInfoDialog&>(dialog).image);
        return int(QDialog::Rejected);
    });
    w.on_actionImgPanoInfo_triggered();
    EXPECT_EQ(image, 1);
    window.document()->state.stage = 10;
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        image = -1; // the panorama as a whole
        return int(QDialog::Rejected);
    });
    w.on_actionImgPanoInfo_triggered();
    EXPECT_EQ(image, -1);
    EXPECT_EQ(guiRecorder().modalRuns,
              (std::vector<QString>{QStringLiteral("vdr::PicInfoDialog"), QStringLiteral("vdr::PanoInfoDialog")}));
}

// ---- Effects ------------------------------------------------------------------------

// Answers the effect's own settings dialog once it runs its loop.
void answerEffectDialog(bool accept, int attempts = 2000)
{
    QTimer::singleShot(0, [accept, attempts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QLatin1String("effectDialog")) {
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        } else if (attempts > 0) {
            answerEffectDialog(accept, attempts - 1);
        }
    });
}

TEST_F(MainWindowCommands, AnEffectChangesTheResultOnlyWhenItsSettingsAreApplied)
{
    vdr::KorvaneQT& w = guiMainWindow();
    ASSERT_TRUE(w.effects);
    ASSERT_FALSE(w.effects->entries.empty()) << "the effects plug-in is staged beside the tests";
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    pano.result = std::make_unique<KvRenderer::StreamImage>(48, 40, vdr::kPixelRgba8, false, 0);
    KvRenderer::StreamImage& result = *pano.result;
    for (int32_t y = 0; y < result.height; ++y) {
        uint8_t* row = result.lockRow(y, false, 0);
        for (int32_t x = 0; x < result.width * 4; ++x)
            row[x] = uint8_t((x % 4) == 3 ? 0 : (x * 5 + y * 3) & 0xFF);
        result.unlockRow(y);
    }
    auto pixels = [&result] {
        std::vector<uint8_t> bytes;
        for (int32_t y = 0; y < result.height; ++y) {
            const uint8_t* row = result.lockRow(y, true, 0);
            bytes.insert(bytes.end(), row, row + result.width * 4);
            result.unlockRow(y);
        }
        return bytes;
    };
    const std::vector<uint8_t> before = pixels();
    QAction action;
    action.setData(vdr::kFirstEffectAction + w.effects->entries.begin()->first);

    window.document()->state.modified = 0;
    // The effect's dialog runs in the plug-in's own loop, answered from a
    // timer.
    const korvane::test::ExpectRealModals effectDialog;
    answerEffectDialog(false);
    w.effectTriggered(&action);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(window.document()->state.modified, 0);
    EXPECT_TRUE(pano.resultHistory.empty());

    answerEffectDialog(true);
    w.effectTriggered(&action);
    EXPECT_EQ(window.document()->state.modified, 1);
    ASSERT_EQ(pano.resultHistory.size(), 1u);
    int32_t type = -1;
    std::memcpy(&type, pano.resultHistory.step(0).data(), 4);
    EXPECT_EQ(type, vdr::EditEffect);
    // The settings preview and the run gave back every row they locked.
    for (uint32_t b = 0; b < result.getBlockCount(); ++b)
        EXPECT_EQ(result.blockReferenceCount(b), 0) << "block " << b;
}

// ---- Free rotation ---------------------------------------------------------------------

TEST_F(MainWindowCommands, TheFreeRotationTurnsTheCurrentImageAndRecordsTheTurn)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    window.modeController()->currentIndex = 1;
    vdr::InputImage& image = *window.panorama()->images[1];
    const int32_t width = image.workImage->width;
    const int32_t height = image.workImage->height;
    image.mask.setBits(vdr::bitMask(width, height));
    window.document()->state.modified = 0;

    struct Case {
        const char* name;
        int answer;
        double degrees;
        bool enabled, checked;
        size_t steps;
    };
    const Case cases[] = {
        {"cancelled", QDialog::Rejected, 90, true, true, 0},
        {"a quarter turn, crop box disabled", QDialog::Accepted, 90, false, true, 1},
        {"no angle still records its step", QDialog::Accepted, 0, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guiRecorder().modalAnswers.push_back([&c](QDialog& dialog) {
            auto& rotate = static_cast<vdr::RotateDialog&>(dialog);
            rotate.angleDegrees = c.degrees;
            rotate.cropBox->setEnabled(c.enabled);
            rotate.cropBox->setChecked(c.checked);
            return c.answer;
        });
        w.on_actionRotateArb_triggered();
        EXPECT_EQ(image.history.size(), c.steps);
    }
    EXPECT_EQ(guiRecorder().modalRuns.back(), QStringLiteral("vdr::RotateDialog"));
    EXPECT_EQ(image.workImage->width, height);
    EXPECT_EQ(image.workImage->height, width);
    EXPECT_EQ(image.mask.bits, nullptr) << "the mask no longer fits";
    EXPECT_EQ(window.document()->state.modified, 1);
    // Type 1, then the angle in radians and the crop flag (only with an
    // enabled box).
    const std::vector<uint8_t>& turn = image.history.step(0);
    int32_t type = -1, crop = -1;
    double angle = 0.0;
    std::memcpy(&type, turn.data(), 4);
    std::memcpy(&angle, turn.data() + 8, 8);
    std::memcpy(&crop, turn.data() + 16, 4);
    EXPECT_EQ(type, vdr::EditRotation);
    EXPECT_DOUBLE_EQ(angle, 90 * 0.017453292519943295);
    EXPECT_EQ(crop, 0);
    std::memcpy(&angle, image.history.step(1).data() + 8, 8);
    std::memcpy(&crop, image.history.step(1).data() + 16, 4);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(crop, 1);

    // Without a valid current image nothing opens.
    window.modeController()->currentIndex = 5;
    guiRecorder().clear();
    w.on_actionRotateArb_triggered();
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
}

} // namespace
