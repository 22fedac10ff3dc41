// Photos that carry their focal length in the Exif record but name no
// camera: the alignment takes it without asking for presets, and the
// presets panel shows it instead of "no Exif information".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/CameraDatabase.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/DocumentFixtures.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;

const QString kQuestion = QStringLiteral("Keine Vorgaben für die Brennweite eingestellt! Jetzt einstellen?");

class ExifFocalPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedSettings_ = vdr::appSettings;
        savedTool_ = vdr::toolWindow;
        tool_ = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        if (vdr::CameraDatabase* global = vdr::globalCameraDatabase())
            savedCameras_ = global->copyUserList();
        vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>());
        guiMainWindow().alignmentProbe = [this](vdr::PanoramaMultiRow&, bool) { ++alignments_; };
        guiMainWindow().metadataProbe = [](vdr::PanoramaMultiRow&) { return false; };
    }
    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        main.alignmentProbe = nullptr;
        main.metadataProbe = nullptr;
        tool_->hide();
        main.setCurrentDocumentWindowForTest(nullptr);
        delete window_.data();
        deliverPostedEvents();
        delete tool_;
        vdr::toolWindow = savedTool_;
        main.endBusy(true);
        vdr::setGlobalCameraDatabase(std::move(savedCameras_));
        vdr::appSettings = savedSettings_;
        guiRecorder().clear();
    }
    // A multi-row document of two photos whose presets were never asked,
    // with the Exif record's focal length of 31 mm (as 35 mm film) and no
    // camera named.
    MDIChildWin& open()
    {
        window_ = new MDIChildWin(guiMainWindow().mdiArea, L"Brennweite", vdr::kPanoramaMultiRow);
        korvane::test::addTestImages(*window_->panorama(), 2, 16, 16);
        vdr::PanoramaMetadata& m = window_->document()->metadata;
        m.focalLengthMm = 31.0;
        m.focalLength35mm = 31.0;
        window_->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window_);
        QApplication::processEvents();
        return *window_;
    }

    ToolboxDialog* tool_ = nullptr;
    QPointer<MDIChildWin> window_;
    int alignments_ = 0;
    vdr::AppSettings savedSettings_;
    ToolboxDialog* savedTool_ = nullptr;
    std::unique_ptr<vdr::CameraDatabase> savedCameras_;
};

TEST_F(ExifFocalPresets, TheAlignmentTakesTheExifFocalLengthWithoutThePresetsQuestion)
{
    vdr::appSettings.useExifFocalLength = true;
    MDIChildWin& window = open();
    guiMainWindow().on_actionStitchPartial_triggered();
    for (const vdr::PromptRequest& p : guiRecorder().prompts)
        EXPECT_NE(p.text, kQuestion);
    EXPECT_EQ(alignments_, 1);
    const vdr::PanoramaOptions& o = window.document()->options;
    EXPECT_TRUE(o.layout.useExif);
    EXPECT_DOUBLE_EQ(o.focalLength, 31.0);
}

TEST_F(ExifFocalPresets, WithoutTheExifSettingTheQuestionStillComes)
{
    vdr::appSettings.useExifFocalLength = false;
    open();
    vdr::PromptAnswer no;
    no.button = QMessageBox::No;
    guiRecorder().promptAnswers.push_back(no);
    guiMainWindow().on_actionStitchPartial_triggered();
    ASSERT_GE(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].text, kQuestion);
}

TEST_F(ExifFocalPresets, ThePanelShowsTheFocalLengthOfPhotosThatNameNoCamera)
{
    MDIChildWin& window = open();
    window.modeController()->mode = vdr::ToolMode::FocalLength;
    tool_->showTool(vdr::ToolMode::FocalLength, ToolboxDialog::KindStandard);
    tool_->show();
    vdr::ToolboxFocal* focal = tool_->focalPanel;
    ASSERT_EQ(tool_->currentPanel, focal);
    EXPECT_EQ(focal->camLabel1->text(), QStringLiteral("Unbekannte Kamera"));
    EXPECT_TRUE(focal->camLabel2->text().contains(QStringLiteral("31.00mm"))) << focal->camLabel2->text().toStdString();
    EXPECT_TRUE(window.document()->options.layout.useExif);
}

} // namespace
