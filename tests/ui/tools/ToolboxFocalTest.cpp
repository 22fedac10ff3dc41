// The focal-length panel inside the tool window: layout by lens kind and
// panorama kind, lens switches, horizon, the OK and Cancel roads with the
// fisheye conversion, the grid button, the Exif focal length with its
// ranges, converter and question, the automatic fisheye choice, the field
// of view, camera types and texts, and the camera list written to the
// settings folder only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ExifData.h"
#include "io/ProjectDocument.h"
#include "panorama/CameraDatabase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "support/SphereJpegViews.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::ToolboxFocal;

const char kProgramCameras[] = "Alpha\tA1\tAlpha\tA1\t18.00\t55.00\t27.00\t82.50\t1.50\t1\t\t\r\n"
                               "Beta\tB2\tBeta\tB2\t10.00\t20.00\t15.00\t30.00\t1.50\t1\t\t\r\n"
                               "Gamma\tG3\tGamma\tG3\t24.00\t24.00\t24.00\t24.00\t1.00\t0\t\t\r\n";

class FocalPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedSettings_ = vdr::appSettings;
        savedTool_ = vdr::toolWindow;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        focal = tool->focalPanel;
        ASSERT_NE(focal, nullptr);
        if (vdr::CameraDatabase* global = vdr::globalCameraDatabase())
            savedCameras_ = global->copyUserList();
        vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>());
        vdr::KorvaneQT& main = guiMainWindow();
        main.stitchProbe = [this](vdr::singlerow::PanoramaSingleRow&, bool full360) {
            stitches.push_back(full360 ? "360" : "partial");
            return true;
        };
        main.alignmentProbe = [this](vdr::PanoramaMultiRow& panorama, bool) {
            stitches.push_back("align at stage " + std::to_string(panorama.state->stage));
        };
        main.metadataProbe = [](vdr::PanoramaMultiRow&) { return false; };
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        main.stitchProbe = nullptr;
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
        vdr::setGlobalCameraDatabase(std::move(savedCameras_));
        vdr::appSettings = savedSettings_;
        guiRecorder().clear();
    }

    // A shown document window of the kind with n images of w x h at the
    // stage, whose presets were already asked for; the current one.
    MDIChildWin& open(int32_t kind, int n, int32_t stage, int32_t w = 16, int32_t h = 16)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Brennweite", kind);
        windows_.push_back(window);
        korvane::test::addTestImages(*window->panorama(), n, w, h);
        window->document()->state.stage = stage;
        window->document()->options.layout.layoutValid = 1;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        return *window;
    }

    // The same with two small photographs loaded from files, for the roads
    // that rebuild the document from its images.
    MDIChildWin& openPhotographs(int32_t stage)
    {
        if (!photographs_) {
            photographs_ = std::make_unique<QTemporaryDir>();
            const std::wstring base = photographs_->path().toStdWString() + L"/";
            views_ = korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}}, 48, 32, 4,
                                                         base);
        }
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 0, stage);
        std::vector<std::wstring> files = views_;
        EXPECT_TRUE(window.panorama()->loadImages(files, false, nullptr, -1, true));
        window.document()->state.stage = stage;
        return window;
    }

    // The focal tool opened by the tool kind, as the document window does.
    void showFocal(MDIChildWin& window, int kind = ToolboxDialog::KindStandard)
    {
        window.modeController()->mode = vdr::ToolMode::FocalLength;
        tool->showTool(vdr::ToolMode::FocalLength, kind);
        tool->show();
        ASSERT_EQ(tool->currentPanel, focal);
        stitches.clear();
    }

    static vdr::PanoramaOptions& options(MDIChildWin& window) { return window.document()->options; }

    ToolboxDialog* tool = nullptr;
    ToolboxFocal* focal = nullptr;
    std::vector<std::string> stitches;
    std::vector<QPointer<MDIChildWin>> windows_;

private:
    std::unique_ptr<QTemporaryDir> photographs_;
    std::vector<std::wstring> views_;
    vdr::AppSettings savedSettings_;
    ToolboxDialog* savedTool_ = nullptr;
    std::unique_ptr<vdr::CameraDatabase> savedCameras_;
};

// ---- Layout and lens kinds.

TEST_F(FocalPanel, TheLayoutFollowsLensKindAndPanoramaKind)
{
    struct Case {
        int32_t kind;
        int32_t lens;
        int row;
        bool regularSingleRow;
    };
    const Case cases[] = {
        {vdr::kPanoramaSingleRow, 1, 1, true},
        {vdr::kPanoramaSingleRow, 128, 1, false},
        {vdr::kPanoramaSingleRow, 3, 3, false},
        {vdr::kPanoramaMultiRow, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panorama kind " << c.kind << ", lens " << c.lens);
        MDIChildWin& window = open(c.kind, 2, 1);
        options(window).srBarrelMode = c.lens;
        options(window).mrBarrelMode = c.lens;
        options(window).focalLength = 35.0;
        showFocal(window);
        EXPECT_EQ(focal->lensCombo->currentIndex(), c.row);
        EXPECT_EQ(!focal->horBox->isHidden(), c.regularSingleRow);
        EXPECT_EQ(!focal->projectionBox->isHidden(), c.regularSingleRow);
        EXPECT_EQ(!focal->advancedAccordion->isHidden(), !c.regularSingleRow);
        EXPECT_EQ(!focal->gridAccordion->isHidden(), c.kind == vdr::kPanoramaMultiRow);
        // The form's height, or more where the texts take more rows.
        const int height = std::max(int((c.regularSingleRow ? 425 : 340) * vdr::dpiScaleFactor(tool)),
                                    focal->cameraWidget->layout()->minimumSize().height());
        EXPECT_EQ(focal->cameraWidget->minimumHeight(), height);
        EXPECT_EQ(focal->cameraWidget->maximumHeight(), height);
        EXPECT_TRUE(options(window).layout.layoutValid);
        tool->hide();
    }
}

TEST_F(FocalPanel, LensSwitchesResetTheConverterOnlyOnTheWayToAFisheye)
{
    struct Case {
        int32_t from;
        int to;
        int16_t converter;
        bool byHand;
    };
    const Case cases[] = {
        {1, 2, 1500, false}, {0, 1, 1500, false}, {1, 3, 1000, true},
        {2, 4, 1000, true},  {3, 4, 1000, true},  {4, 1, 1500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
        options(window).srBarrelMode = c.from;
        options(window).focalLength = 35.0;
        showFocal(window);
        options(window).layout.converterFactor = 1500;
        focal->lensCombo->setCurrentIndex(c.to);
        EXPECT_EQ(options(window).srBarrelMode, c.to);
        EXPECT_EQ(options(window).layout.converterFactor, c.converter);
        EXPECT_EQ(window.document()->state.focalChanged, c.byHand);
        // A fisheye hides the converter and, for the circular kind, shows
        // the crop button.
        EXPECT_EQ(focal->converterBox->isHidden(), c.to >= 3);
        EXPECT_EQ(!focal->cropImgButton->isHidden(), c.to == 4);
        tool->hide();
    }
}

TEST_F(FocalPanel, TheHorizonIsShownInPercentFromTheBottom)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    vdr::LayoutGroup& layout = options(window).layout;
    options(window).focalLength = 35.0;
    layout.layoutFlagA = 1;
    layout.angleParameter = 0.704;
    showFocal(window);
    EXPECT_EQ(focal->horizonEdit->value(), 30);
    EXPECT_TRUE(focal->horizonEdit->isEnabled());
    focal->horizonEdit->setValue(29);
    focal->horizonEdit->setValue(30);
    EXPECT_DOUBLE_EQ(layout.angleParameter, 0.70);

    layout.layoutFlagA = 0;
    focal->updateHostNavigation();
    EXPECT_EQ(focal->horizonEdit->value(), 50);
    EXPECT_FALSE(focal->horizonEdit->isEnabled());
    // A stored position that is no number shows the middle.
    layout.layoutFlagA = 1;
    layout.angleParameter = std::nan("");
    focal->updateHostNavigation();
    EXPECT_EQ(focal->horizonEdit->value(), 50);
}

// ---- OK and Cancel.

TEST_F(FocalPanel, OkAndCancelBelowStageTwoResumeThePendingStitchByToolKind)
{
    struct Case {
        bool ok;
        int kind;
        bool pending;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, ToolboxDialog::KindStandard, true, {"partial"}},
        {true, ToolboxDialog::KindStitch360, true, {"360"}},
        {false, ToolboxDialog::KindStandard, true, {"partial"}},
        {false, ToolboxDialog::KindStitch360, true, {"360"}},
        {true, ToolboxDialog::KindStandard, false, {}},
        {false, ToolboxDialog::KindStandard, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ok ? "OK" : "Cancel") << ", kind " << c.kind
                                        << (c.pending ? ", pending" : ""));
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
        options(window).srBarrelMode = 1;
        options(window).focalLength = 35.0;
        showFocal(window, c.kind);
        focal->stitchPending = c.pending;
        if (c.ok)
            tool->on_OkButton_clicked();
        else
            tool->on_CancelButton_clicked();
        EXPECT_EQ(stitches, c.expected);
        EXPECT_FALSE(focal->stitchPending);
        EXPECT_FALSE(tool->isVisible());
        if (!c.pending) {
            EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::ImageSelection);
        }
    }
}

TEST_F(FocalPanel, FromStageTwoOnOkRunsThePartialStitchAndCancelLeavesAnAlignedPanorama)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 6);
        options(window).mrBarrelMode = 1;
        options(window).focalLength = 35.0;
        options(window).detectionQuality = 0;
        options(window).cpOptimize = 0;
        showFocal(window);
        focal->detectionBox->setCurrentIndex(3);
        focal->badCPRemovalBox->setChecked(true);
        if (ok)
            tool->on_OkButton_clicked();
        else
            tool->on_CancelButton_clicked();
        // OK starts the alignment again from the matching stage; Cancel
        // leaves the aligned panorama as it was.
        EXPECT_EQ(stitches, ok ? std::vector<std::string>{"align at stage 2"} : std::vector<std::string>{});
        EXPECT_EQ(window.document()->state.stage, ok ? 2 : 6);
        EXPECT_EQ(options(window).detectionQuality, ok ? 3 : 0);
        EXPECT_EQ(options(window).cpOptimize, ok ? 1 : 0);
    }
}

TEST_F(FocalPanel, ACircularFisheyeTurnsASingleRowPanoramaIntoAMultiRowOneAfterTheHint)
{
    vdr::appSettings.stitch.fisheyeModeMessage = true;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        MDIChildWin& window = openPhotographs(1);
        options(window).srBarrelMode = 4;
        options(window).focalLength = 10.0;
        showFocal(window);
        guiRecorder().clear();
        vdr::PromptAnswer ticked;
        ticked.button = QMessageBox::Ok;
        ticked.hintTicked = true;
        guiRecorder().promptAnswers.push_back(ticked);
        tool->on_OkButton_clicked();
        EXPECT_EQ(window.panorama()->kind, vdr::kPanoramaMultiRow);
        EXPECT_EQ(window.panorama()->images.size(), 2u);
        EXPECT_EQ(options(window).mrBarrelMode, 4);
        EXPECT_TRUE(window.document()->state.modified);
        // The ticked hint never comes back.
        ASSERT_EQ(guiRecorder().prompts.size(), run == 0 ? 1u : 0u);
        if (run == 0) {
            EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis"));
            EXPECT_EQ(guiRecorder().prompts[0].text,
                      QStringLiteral("Für Fischaugenbilder wird in den kontrollpunkt-gestützten Modus umgeschaltet!"));
        }
        EXPECT_FALSE(vdr::appSettings.stitch.fisheyeModeMessage);
        guiRecorder().promptAnswers.clear();
    }
}

TEST_F(FocalPanel, TheGridHeadingShowsTheGridPanelWithTheStoredTypeAndKind)
{
    tool->gridAlignPanel = new vdr::ToolboxGridAlign(tool);
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 1);
    options(window).focalLength = 35.0;
    showFocal(window, ToolboxDialog::KindStitch360);
    ASSERT_FALSE(focal->gridAccordion->isHidden());
    QTest::mouseClick(focal->gridAccordion, Qt::LeftButton);
    EXPECT_TRUE(focal->gridRequested);
    EXPECT_EQ(tool->toolType, vdr::ToolMode::FocalLength);
    EXPECT_EQ(tool->toolKind, ToolboxDialog::KindStitch360);
    EXPECT_EQ(tool->currentPanel, tool->gridAlignPanel);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("An Gitter ausrichten"));
    tool->hide();
    EXPECT_FALSE(focal->gridRequested);
}

// ---- Focal length and camera.

TEST_F(FocalPanel, TheExifFocalLengthSetsModeFocalLengthAndRange)
{
    struct Case {
        double focal35;
        bool multiRow;
        int32_t range;
    };
    const Case cases[] = {{12, true, 50}, {15, true, 30}, {24, true, 15},
                          {12, false, 20}, {15, false, 15}, {24, false, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focal35 << " mm, " << (c.multiRow ? "multi-row" : "single-row"));
        MDIChildWin& window = open(c.multiRow ? vdr::kPanoramaMultiRow : vdr::kPanoramaSingleRow, 2, 1);
        window.document()->metadata.focalLength35mm = c.focal35;
        window.document()->state.focalChanged = true;
        showFocal(window);
        ASSERT_FALSE(focal->exifButton->isHidden());
        focal->exifButton->setChecked(false);
        QTest::mouseClick(focal->exifButton, Qt::LeftButton);
        const vdr::PanoramaOptions& o = options(window);
        EXPECT_TRUE(o.layout.useExif);
        EXPECT_EQ(o.layout.focalSearch, 1);
        EXPECT_EQ(o.focalMode, 1);
        EXPECT_EQ(focal->focalLengthMode->currentIndex(), 1);
        EXPECT_DOUBLE_EQ(o.focalLength, c.focal35);
        EXPECT_DOUBLE_EQ(o.layout.layoutFocalLength, c.focal35);
        EXPECT_EQ(o.layout.focalRange, c.range);
        // The Exif value fixes the focal length: its field is disabled.
        EXPECT_FALSE(focal->focalLength->isEnabled());
        tool->hide();
    }
}

TEST_F(FocalPanel, AStitchCommandsExifRequestSetsTheEstimatedModeWhileThePanelIsClosed)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 1);
    window.document()->metadata.focalLength35mm = 24.0;
    // The mode box still shows another document's exact mode.
    focal->focalLengthMode->setCurrentIndex(2);
    focal->exifButton->setChecked(true);
    focal->exifButtonClicked();
    EXPECT_EQ(options(window).layout.focalSearch, 1);
    EXPECT_EQ(options(window).focalMode, 1);
    EXPECT_DOUBLE_EQ(options(window).focalLength, 24.0);
}

TEST_F(FocalPanel, TheConverterScalesTheExifFocalLengthAndKeepsItsUse)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    window.document()->metadata.focalLength35mm = 50.0;
    vdr::PanoramaOptions& o = options(window);
    o.layout.useConverter = 1;
    o.layout.converterFactor = 1500;
    o.layout.useExif = 1;
    showFocal(window);
    focal->exifButton->setChecked(true);
    focal->exifButtonClicked();
    EXPECT_DOUBLE_EQ(o.focalLength, 75.0);
    EXPECT_DOUBLE_EQ(o.layout.layoutFocalLength, 75.0);
    EXPECT_TRUE(focal->converterEdit->isEnabled());
    EXPECT_DOUBLE_EQ(focal->converterEdit->value(), 1.5);

    focal->converterEdit->setValue(1.25);
    EXPECT_EQ(o.layout.converterFactor, 1250);
    EXPECT_DOUBLE_EQ(o.focalLength, 62.5);
    EXPECT_TRUE(o.layout.useExif);
    // A typed focal length overrides the Exif one.
    focal->focalLength->setValue(70.0);
    EXPECT_FALSE(o.layout.useExif);

    for (const auto& [value, stored] : {std::pair{1.25, 1250}, {0.1, 100}, {4.999, 4999}}) {
        focal->converterEditValueChanged(value);
        EXPECT_EQ(o.layout.converterFactor, stored) << value;
    }
}

TEST_F(FocalPanel, ShortFocalLengthsChooseAFisheyeUnlessChosenByHand)
{
    struct Case {
        double typed;
        bool byHand;
        int32_t start;
        int32_t expected;
    };
    const Case cases[] = {
        {15.99, false, 1, 3}, {13.5, false, 1, 4}, {14.0, false, 4, 3}, {16.0, true, 3, 1},
        {16.0, false, 2, 1},  {12.0, true, 1, 1},  {15.99, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " mm" << (c.byHand ? ", chosen by hand" : ""));
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
        options(window).srBarrelMode = c.start;
        options(window).focalLength = 50.0;
        options(window).focalMode = 2;
        window.document()->state.focalChanged = c.byHand;
        showFocal(window);
        focal->focalLength->setValue(c.typed);
        EXPECT_EQ(options(window).srBarrelMode, c.expected);
        EXPECT_DOUBLE_EQ(options(window).focalLength, c.typed);
        tool->hide();
    }
    // Off, nothing changes.
    vdr::appSettings.stitch.autoStrongDistortion = false;
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    options(window).srBarrelMode = 1;
    options(window).focalLength = 50.0;
    showFocal(window);
    focal->focalLength->setValue(10.0);
    EXPECT_EQ(options(window).srBarrelMode, 1);
}

TEST_F(FocalPanel, TheFieldOfViewLabelFollowsFilmFocalLengthAndLensKind)
{
    struct Case {
        int32_t lens;
        const char* text;
    };
    // The first image's proportions of 6000 x 4000 decide.
    const Case cases[] = {{1, "( HFoV: 54.43° )"}, {128, "( HFoV: 54.43° )"}, {3, "( HFoV: 58.93° )"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lens);
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1, 1, 60, 40);
        vdr::PanoramaOptions& o = options(window);
        o.layout.focalType = 0;
        o.layout.filmWidth = 36.0;
        o.layout.filmHeight = 24.0;
        o.focalLength = 35.0;
        o.srBarrelMode = c.lens;
        showFocal(window);
        EXPECT_EQ(focal->hfovLabel1->text(), QString::fromUtf8(c.text));
        tool->hide();
    }
    MDIChildWin& empty = open(vdr::kPanoramaSingleRow, 0, 1);
    options(empty).focalLength = 35.0;
    showFocal(empty);
    EXPECT_EQ(focal->hfovLabel1->text(), QStringLiteral("( HFOV: - )"));
}

TEST_F(FocalPanel, CameraTypesWriteTheirFilmSizes)
{
    struct Case {
        int type;
        double width;
        double height;
        bool editable;
    };
    const Case cases[] = {{1, 36.0, 24.0, false}, {2, 30.2, 10.0, false}, {3, 30.2, 16.7, false},
                          {4, 25.2, 16.7, false}, {5, 36.0, 24.0, true},  {0, 36.0, 24.0, false}};
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    options(window).focalLength = 35.0;
    options(window).layout.focalType = 5;
    options(window).layout.filmWidth = 50.0;
    showFocal(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        focal->camTypeBox->setCurrentIndex(c.type);
        EXPECT_EQ(options(window).layout.focalType, c.type);
        EXPECT_DOUBLE_EQ(options(window).layout.filmWidth, c.width);
        EXPECT_DOUBLE_EQ(options(window).layout.filmHeight, c.height);
        EXPECT_EQ(focal->filmWidth->isEnabled(), c.editable);
        EXPECT_EQ(focal->filmWidth->isHidden(), c.type == 0);
        EXPECT_EQ(focal->focalBox->title(), c.type == 0 ? QStringLiteral("Brennweite (35mm-Kleinbild-Äquivalent)")
                                                        : QStringLiteral("Brennweite"));
    }
}

TEST_F(FocalPanel, TheCameraTextsNameKnownAndUnknownCameras)
{
    struct Case {
        const char* dbMaker;
        const char* dbModel;
        const char* make;
        const char* model;
        double focal;
        double focal35;
        const char* first;
        const char* second;
        bool useExif;
    };
    const Case cases[] = {
        {"Kvx", "K1", "KVX Corp", "K1", 33.3, 50.0, "Kamera: Kvx K1", "Brennweite: 33.30mm ( = 50.00mm im KB-Format)",
         true},
        {"", "", "Lumo", "L7", 20.0, 30.0, "Unbekannte Kamera: Lumo; L7",
         "Brennweite: 20.00mm ( = 30.00mm im 35mm-Format)", true},
        {"", "", "Lumo", "L7", 20.0, 0.0, "Unbekannte Kamera: Lumo; L7", "Brennweite: 20.00mm ( = ?? im 35mm-Format)",
         false},
        {"", "", "Lumo", "", 0.0, 0.0, "Unbekannte Kamera: Lumo; ", "", false},
        {"", "", "", "", 0.0, 0.0, "Keine EXIF-Information", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
        vdr::PanoramaMetadata& m = window.document()->metadata;
        m.cameraDbMaker = c.dbMaker;
        m.cameraDbModel = c.dbModel;
        m.exifMake = c.make;
        m.exifModel = c.model;
        m.focalLengthMm = c.focal;
        m.focalLength35mm = c.focal35;
        options(window).focalLength = 35.0;
        options(window).layout.focalType = 1;
        // A known camera leaves the Exif use as it was.
        options(window).layout.useExif = 1;
        showFocal(window);
        EXPECT_EQ(focal->camLabel1->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(focal->camLabel2->text(), QString::fromUtf8(c.second));
        EXPECT_EQ(options(window).layout.useExif != 0, c.useExif);
        // A camera in the Exif data makes the analog type a digital one.
        EXPECT_EQ(options(window).layout.focalType, *c.make ? 0 : 1);
        EXPECT_EQ(focal->camTypeBox->currentText(),
                  *c.make ? QStringLiteral("Digitalkamera") : QStringLiteral("Analog 35mm-Film"));
        EXPECT_EQ(focal->exifButton->isChecked(), c.useExif);
        tool->hide();
    }
}

TEST_F(FocalPanel, UnknownCameraNamesWiderThanTheLabelRoomEndInTwoDots)
{
    const QFontMetrics metrics(focal->camLabel1->font());
    const QString wide = QStringLiteral("Hyperwidecam Imaging Corporation International");
    const QString cut = ToolboxFocal::shortenedToFit(wide, metrics, ToolboxFocal::kCameraNameWidth);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".."))) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut), ToolboxFocal::kCameraNameWidth);
    EXPECT_EQ(ToolboxFocal::shortenedToFit(QStringLiteral("Lumo"), metrics, 1), QStringLiteral("Lumo"));

    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    window.document()->metadata.exifMake = wide.toStdString();
    window.document()->metadata.exifModel = "L7";
    options(window).focalLength = 35.0;
    showFocal(window);
    EXPECT_EQ(focal->camLabel1->text(), QStringLiteral("Unbekannte Kamera: ") + cut + QStringLiteral("; L7"));
}

TEST_F(FocalPanel, TheDefaultQuestionComesOnceAndNoNeverBringsItBack)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        vdr::appSettings.useExifFocalLength = false;
        vdr::appSettings.askForExifFL = false;
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 1);
        window.document()->metadata.focalLength35mm = 24.0;
        options(window).focalLength = 35.0;
        showFocal(window);
        guiRecorder().clear();
        vdr::PromptAnswer answer;
        answer.button = yes ? QMessageBox::Yes : QMessageBox::No;
        guiRecorder().promptAnswers.push_back(answer);
        for (int click = 0; click < 3; ++click) {
            focal->exifButton->setChecked(false);
            QTest::mouseClick(focal->exifButton, Qt::LeftButton);
        }
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Frage"));
        EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("Soll diese Auswahl künftig immer voreingestellt sein?"));
        EXPECT_TRUE(vdr::appSettings.askForExifFL);
        EXPECT_EQ(vdr::appSettings.useExifFocalLength, yes);
        tool->hide();
    }
}

// A program folder of three cameras and an empty settings folder: the
// panel's new camera goes into the settings folder's file only, and every
// later start lists each camera once.
TEST_F(FocalPanel, ANewCameraLandsInTheSettingsFolderOnlyAndEachStartListsItOnce)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString programFolder = root.filePath(QStringLiteral("program"));
    const QString settingsFolder = root.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    const QString programFile = programFolder + QStringLiteral("/camdb.dat");
    {
        QFile file(programFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProgramCameras);
    }
    QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(programFile, QFileDevice::ReadOwner);
    const std::wstring programPath = programFile.toStdWString();
    const std::wstring userPath = (settingsFolder + QStringLiteral("/camdb.dat")).toStdWString();
    vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>(programPath, userPath));
    ASSERT_EQ(vdr::globalCameraDatabase()->entries.size(), 3u);

    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    auto exif = std::make_unique<vdr::ExifData>();
    exif->setTag(vdr::ExifData::tagMake, "Make", "Kvx");
    exif->setTag(vdr::ExifData::tagModel, "Model", "K1");
    exif->setTag(vdr::ExifData::tagFocalLength, "FocalLength", "20", {20, 1});
    window.panorama()->images[0]->metadata.exif = std::move(exif);
    window.document()->metadata.readCamera(window.panorama()->images[0]->metadata.exif.get());
    options(window).focalLength = 35.0;
    showFocal(window);
    EXPECT_EQ(focal->camLabel1->text(), QStringLiteral("Unbekannte Kamera: Kvx; K1"));
    ASSERT_FALSE(focal->defineButton->isHidden());

    std::string shownMake;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& edit = static_cast<vdr::CamEditDialog&>(dialog);
        shownMake = edit.entry.exifMake;
        edit.entry.maker = "Kvx";
        edit.entry.model = "K1";
        edit.entry.minFocal = 20.0;
        edit.entry.maxFocal = 20.0;
        edit.entry.minFocal35 = 30.0;
        edit.entry.maxFocal35 = 30.0;
        edit.entry.cropFactor = 1.5;
        edit.entry.inputType = 1;
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(focal->defineButton, Qt::LeftButton);
    EXPECT_EQ(shownMake, "Kvx");
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::CamEditDialog")});
    // The database now knows the camera: the known-camera texts.
    EXPECT_EQ(focal->camLabel1->text(), QStringLiteral("Kamera: Kvx K1"));
    EXPECT_EQ(focal->camLabel2->text(), QStringLiteral("Brennweite: 20.00mm ( = 30.00mm im KB-Format)"));
    EXPECT_TRUE(focal->defineButton->isHidden());

    // The program folder was never written: its file as it was, no
    // temporary file beside it.
    {
        QFile file(programFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(kProgramCameras));
    }
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files), QStringList{QStringLiteral("camdb.dat")});

    const auto lines = [&] {
        QFile file(QString::fromStdWString(userPath));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return int(file.readAll().count('\n'));
    };
    EXPECT_EQ(lines(), 4);
    // Two restarts, each saving the list again as the next camera would.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>(programPath, userPath));
        vdr::CameraDatabase& restarted = *vdr::globalCameraDatabase();
        EXPECT_EQ(restarted.entries.size(), 4u);
        EXPECT_GE(restarted.indexOf("Kvx", "K1"), 0);
        ASSERT_TRUE(restarted.save(userPath));
        EXPECT_EQ(lines(), 4);
    }
    QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FocalPanel, ARejectedCameraDialogChangesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::wstring userPath = root.filePath(QStringLiteral("camdb.dat")).toStdWString();
    vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>(std::wstring(), userPath));
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1);
    vdr::PanoramaMetadata& m = window.document()->metadata;
    m.exifMake = "Kvx";
    m.exifModel = "K1";
    m.focalLengthMm = 20.0;
    options(window).focalLength = 35.0;
    showFocal(window);
    QTest::mouseClick(focal->defineButton, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::CamEditDialog")});
    EXPECT_TRUE(vdr::globalCameraDatabase()->entries.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(userPath)));
}

// Seen working: a single-row document opens the focal tool, the user picks
// the full-frame fisheye with the keyboard, types 12 mm and clicks OK.
TEST_F(FocalPanel, SeenWorkingAFisheyeTypedAndConfirmedWithTheKeyboard)
{
    MDIChildWin& window = openPhotographs(1);
    vdr::PanoramaOptions& before = options(window);
    before.srBarrelMode = 1;
    before.focalLength = 35.0;
    before.focalMode = 1;
    vdr::appSettings.stitch.fisheyeModeMessage = false;
    focal->stitchPending = true;
    window.modeController()->mode = vdr::ToolMode::FocalLength;
    window.setToolMode(vdr::ToolMode::FocalLength);
    ASSERT_TRUE(tool->isVisible());
    ASSERT_EQ(tool->toolKind, ToolboxDialog::KindStandard);
    stitches.clear();

    focal->lensCombo->setFocus();
    while (focal->lensCombo->currentIndex() < 3)
        QTest::keyClick(focal->lensCombo, Qt::Key_Down);
    EXPECT_EQ(focal->lensCombo->currentText(), QStringLiteral("Vollbild-Fischauge  (fullframe)"));
    ASSERT_TRUE(focal->focalLength->isEnabled());
    focal->focalLength->setFocus();
    focal->focalLength->selectAll();
    QTest::keyClicks(focal->focalLength, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(before.focalLength, 12.0);
    QTest::mouseClick(tool->OkButton, Qt::LeftButton);

    const vdr::PanoramaOptions& after = options(window);
    EXPECT_EQ(after.srBarrelMode, 3);
    EXPECT_EQ(after.mrBarrelMode, 3);
    EXPECT_DOUBLE_EQ(after.focalLength, 12.0);
    EXPECT_TRUE(window.document()->state.focalChanged);
    EXPECT_EQ(window.panorama()->kind, vdr::kPanoramaMultiRow);
    EXPECT_FALSE(tool->isVisible());
    // The partial stitch the presets question had asked for, now of the
    // multi-row panorama.
    EXPECT_EQ(stitches, std::vector<std::string>{"align at stage 1"});
}

// Grabbed on a real X server, in both designs, with the camera half open.
using FocalPanelOnX = FocalPanel;

TEST_F(FocalPanelOnX, TheCameraHalfIsGrabbedInBothDesigns)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    const bool before = vdr::appSettings.form.winDarkMode4;
    for (bool dark : {false, true}) {
        vdr::appSettings.form.winDarkMode4 = dark;
        vdr::applyDesign(vdr::appSettings.form.winDarkMode4, nullptr, nullptr);
        MDIChildWin& window = open(vdr::kPanoramaSingleRow, 2, 1, 60, 40);
        vdr::PanoramaMetadata& m = window.document()->metadata;
        m.exifMake = "Kvx";
        m.exifModel = "K1";
        m.focalLengthMm = 20.0;
        m.focalLength35mm = 30.0;
        options(window).focalLength = 30.0;
        options(window).srBarrelMode = 1;
        showFocal(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
        QTest::qWait(200);
        EXPECT_TRUE(focal->exifButton->isChecked());
        EXPECT_FALSE(focal->exifButton->icon().isNull());
        EXPECT_TRUE(focal->hfovLabel1->text().startsWith(QStringLiteral("( HFoV: ")));
        const QImage shot = tool->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        korvane::test::saveTestScreen(shot, dark ? "focal-panel-dark-on-x.png" : "focal-panel-light-on-x.png");
        // The button's icon before and after unchecking: green, then red.
        const QSize size = focal->exifButton->iconSize();
        const QImage on = focal->exifOnIcon.pixmap(size).toImage();
        const QImage off = focal->exifOffIcon.pixmap(size).toImage();
        const QColor green = on.pixelColor(on.width() * 20 / 36, on.height() / 2);
        const QColor red = off.pixelColor(off.width() * 20 / 36, off.height() / 2);
        EXPECT_GT(green.green(), green.red());
        EXPECT_GT(red.red(), red.green());
        tool->hide();

        // A circular fisheye of a multi-row panorama: the shorter camera
        // section with the crop button, the advanced section and the grid.
        MDIChildWin& multi = open(vdr::kPanoramaMultiRow, 2, 1, 60, 40);
        options(multi).focalLength = 10.0;
        options(multi).mrBarrelMode = 4;
        showFocal(multi);
        focal->advancedAccordion->expand(true);
        focal->updateHostNavigation();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
        QTest::qWait(200);
        EXPECT_FALSE(focal->cropImgButton->isHidden());
        korvane::test::saveTestScreen(tool->grab().toImage(),
                                      dark ? "focal-panel-fisheye-dark-on-x.png" : "focal-panel-fisheye-light-on-x.png");
        tool->hide();
    }
    vdr::appSettings.form.winDarkMode4 = before;
    vdr::applyDesign(vdr::appSettings.form.winDarkMode4, nullptr, nullptr);
}

} // namespace
