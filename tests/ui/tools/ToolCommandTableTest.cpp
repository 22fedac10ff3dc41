// The tool window's panels and its own buttons fired as a user fires them,
// each checked by the state its command leaves; a command without a row
// fails its table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "render/blend/InsertedGraphics.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "registration/GridAlign.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "io/PanoramaOptions.h"
#include "ui/CommandTable.h"
#include "view/PreviewRenderer.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxBase.h"
#include "ui/tools/ToolboxDetails.h"
#include "ui/tools/ToolboxExposure.h"
#include "ui/tools/ToolboxFocal.h"
#include "ui/tools/ToolboxGraphics.h"
#include "ui/tools/ToolboxGridAlign.h"
#include "ui/tools/ToolboxHorizon.h"
#include "ui/tools/ToolboxRender.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/TCurveEdit.h"

namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::ToolboxRender;

// What the render panel's neighbours were asked, in place of doing it.
std::vector<std::string> neighbourCalls;

class ToolCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        settings_ = vdr::appSettings;
        saved_ = vdr::toolWindow;
        // The commands need no colour-managed screen (the views' paint
        // tests run the monitor's transform).
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
        ToolboxRender::Neighbours& n = ToolboxRender::neighbours;
        n.prepareOutputs = [](vdr::PanoramaBase&, int&, int&, const vdr::RenderOutputSettings&,
                              const vdr::BatchRenderer::FormatCheck&) {
            neighbourCalls.push_back("prepareOutputs");
            return true;
        };
        n.saveOutputs = [](vdr::ProjectDocument&, int, int, const vdr::BatchRenderer::FormatCheck&,
                           const vdr::BatchRenderer::RenderStateReport&, bool, bool) {
            neighbourCalls.push_back("saveOutputs");
            return vdr::tRenderError::noError;
        };
        n.openBatchRenderer = [](QWidget*, const std::wstring&) { neighbourCalls.push_back("openBatchRenderer"); };
        n.fillExportParams = [](vdr::PanoramaBase&, int32_t, int32_t, int32_t, const std::wstring& page) {
            neighbourCalls.push_back("fillExportParams");
            return page;
        };
    }
    void TearDown() override
    {
        drop();
        guiMainWindow().alignmentProbe = nullptr;
        vdr::toolWindow = saved_;
        ToolboxRender::neighbours = ToolboxRender::defaultNeighbours();
        vdr::appSettings = settings_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        guiMainWindow().endBusy(true);
        guiRecorder().clear();
        neighbourCalls.clear();
    }
    void drop() { korvane::test::dropToolAndDocument(tool_, window_); }

    // The tool window over a fresh aligned multi-row document of two
    // spherical views in the render tool. The tool window of the rows
    // before is kept (hiding it leaves its tool, as the program's does).
    ToolboxDialog& renderTool()
    {
        korvane::test::freshDocumentUnderTool(tool_, window_, L"Mehrreihig", vdr::kPanoramaMultiRow);
        neighbourCalls.clear();
        window_->document()->state.stage = 10;
        window_->document()->options.layout.layoutValid = 1;
        window_->document()->options.outputScale = 1.0;
        auto& pano = static_cast<vdr::PanoramaMultiRow&>(*window_->panorama());
        for (vdr::InputImage* image : korvane::test::addTestImages(pano, 2, 100, 16)) {
            image->geometry.kind = vdr::imageKindSpherical;
            image->geometry.fieldOfView = 10.0;
            image->selected = true;
            pano.selectedImages.append(image);
        }
        pano.panoramaRange.kind = vdr::kProjectionSpherical;
        pano.panoramaRange.extent[0] = 0.0;
        pano.panoramaRange.extent[1] = 120.0;
        pano.panoramaRange.extent[2] = -20.0;
        pano.panoramaRange.extent[3] = 20.0;
        showSmall();
        guiMainWindow().setCurrentDocumentWindowForTest(window_);
        QApplication::processEvents();
        window_->modeController()->mode = vdr::ToolMode::Render;
        tool_->showTool(5, ToolboxDialog::KindRender);
        tool_->show();
        QApplication::processEvents();
        return *tool_;
    }
    // The tool window switched to the tool of `mode` over the same
    // document, as the tool's menu entry switches it.
    ToolboxDialog& switchTool(int32_t mode, int kind)
    {
        tool_->hide();
        window_->modeController()->mode = mode;
        tool_->showTool(mode, kind);
        tool_->show();
        QApplication::processEvents();
        return *tool_;
    }
    // The render tool over a fresh document switched to the tool of
    // `mode`, the document arranged first.
    ToolboxDialog& freshTool(int32_t mode, int kind = ToolboxDialog::KindStandard,
                             const std::function<void()>& arrange = {})
    {
        renderTool().hide();
        if (arrange)
            arrange();
        return switchTool(mode, kind);
    }
    // In place of the document: an aligned single-row one of three images
    // whose neighbours overlap by 16 columns, shown and current.
    void singleRowWindow(const std::function<void(vdr::singlerow::PanoramaSingleRow&)>& arrange = {})
    {
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete window_.data();
        window_ = new MDIChildWin(guiMainWindow().mdiArea, L"Reise", vdr::kPanoramaSingleRow);
        auto& single = static_cast<vdr::singlerow::PanoramaSingleRow&>(*window_->panorama());
        korvane::test::addTestImages(single, 3, 32, 16);
        korvane::test::addTestPairs(single, 16);
        window_->document()->state.stage = 10;
        if (arrange)
            arrange(single);
        showSmall();
        guiMainWindow().setCurrentDocumentWindowForTest(window_);
        QApplication::processEvents();
        window_->modeController()->currentIndex = 0;
    }
    // The document window shown, not maximized but small: the commands
    // need no large view, and every preview the tools ask for renders
    // the view's pixels.
    void showSmall()
    {
        window_->show();
        window_->showNormal();
        window_->resize(320, 160);
    }
    Ui::renderWidget& renderForm() { return *tool_->renderPanel->form; }
    bool called(const char* name) const
    {
        return std::find(neighbourCalls.begin(), neighbourCalls.end(), std::string(name)) != neighbourCalls.end();
    }

    QPointer<ToolboxDialog> tool_;
    QPointer<MDIChildWin> window_;
    ToolboxDialog* saved_ = nullptr;
    vdr::AppSettings settings_;
    bool savedDisplay_ = true;
};

// A section heading opens or closes its section.
CommandRow headingRow(const char* name, bool& wasOpen, const std::function<QWidget&()>& root)
{
    const auto heading = [name, root] { return root().findChild<vdr::AccordionButton*>(QLatin1String(name)); };
    return {name, Fire::click, [heading, &wasOpen] { return heading()->open != wasOpen; },
            "its section opens or closes", [heading, &wasOpen] { wasOpen = heading()->open; }};
}

bool modalRan(const char* name)
{
    const auto& runs = guiRecorder().modalRuns;
    return std::find(runs.begin(), runs.end(), QLatin1String(name)) != runs.end();
}

TEST_F(ToolCommands, EveryCommandOfTheRenderPanelReachesIt)
{
    bool wasOpen = false;
    const auto panel = [this]() -> QWidget& { return *tool_->renderPanel->panelWidget(); };
    std::unique_ptr<korvane::test::ModalCloser> closer;
    const std::vector<CommandRow> rows = {
        headingRow("renderOptionsAccordion", wasOpen, panel),
        {"equirectangularButton", Fire::click,
         [this] {
             const auto& range = static_cast<vdr::PanoramaMultiRow&>(*window_->panorama()).panoramaRange;
             return range.extent[0] == 0.0 && range.extent[1] == 360.0 && range.extent[2] == -90.0 &&
                    range.extent[3] == 90.0;
         },
         "the whole sphere"},
        {"resetFOVButton", Fire::click, [this] { return window_->document()->options.cylindricalOutput == 0; },
         "the spherical output back", [this] { window_->document()->options.cylindricalOutput = 1; }},
        {"completionColorButton", Fire::click,
         [&closer] { return closer && closer->seen.contains(QStringLiteral("QColorDialog")); }, "the colour chooser",
         [this, &closer] {
             // The colour fills the gaps.
             renderForm().completionBox->setCurrentIndex(0);
             closer = std::make_unique<korvane::test::ModalCloser>();
         }},
        {"batchRenderButton", Fire::click, [this] { return window_->document()->batchRender; },
         "the hand-over to the batch window"},
        {"renderSaveImgButton", Fire::click, [] { return modalRan("vdr::SaveAsImageDialog"); }, "the save dialog"},
        {"renderSaveHdrImgButton", Fire::click, [] { return modalRan("vdr::SaveAsImageDialog"); },
         "the save dialog"},
        {"renderSaveFlashButton", Fire::click, [this] { return called("fillExportParams"); }, "the web page's export"},
        {"actionHDR", Fire::trigger, [this] { return window_->toolMode == vdr::ToolMode::HdrToneMapping; },
         "the HDR tool"},
    };
    // The size and output headings are static ones, always open (the
    // output section shows for a hand-over to the batch window).
    korvane::test::runCommandTable([this]() -> QWidget& { return *renderTool().renderPanel->panelWidget(); }, rows,
                                   {"renderSizeAccordion", "renderSaveAccordion"});
}

TEST_F(ToolCommands, TheToolWindowsOwnButtonsReachTheirCommands)
{
    // Another tool in the same window: its panel and its buttons.
    const auto toolOf = [this](int32_t mode, int kind) {
        return [this, mode, kind] {
            tool_->hide();
            window_->document()->state.stage = 12;
            window_->modeController()->currentIndex = 0;
            switchTool(mode, kind);
        };
    };
    bool aligned = false;
    const std::vector<CommandRow> rows = {
        // The test images have no files: the render gets as far as loading
        // them and says so (the main road's journey renders real photos).
        {"OkButton", Fire::click,
         [this] {
             return !tool_->isVisible() && !guiRecorder().prompts.empty() &&
                    guiRecorder().prompts[0].text.startsWith(QStringLiteral("Fehler beim Laden"));
         },
         "the render started, the tool closed"},
        {"CancelButton", Fire::click,
         [this] { return !tool_->isVisible() && window_->modeController()->mode == vdr::ToolMode::None; },
         "the tool left"},
        {"ResetButton", Fire::click, [this] { return window_->document()->outputSettings.imagePath.empty(); },
         "the outputs emptied", [this] {
             window_->document()->outputSettings.imagePath = L"/tmp/ausgabe.tif";
         }},
        {"LoadButton", Fire::click, [] { return modalRan("vdr::ToolSettingsDialog"); }, "the presets to load",
         toolOf(vdr::ToolMode::PostProcessing, ToolboxDialog::KindPlain)},
        {"SaveButton", Fire::click, [] { return !guiRecorder().modalRuns.empty(); }, "the preset's name asked for",
         toolOf(vdr::ToolMode::PostProcessing, ToolboxDialog::KindPlain)},
        {"nextButton", Fire::click, [this] { return window_->modeController()->currentIndex == 1; },
         "the next image", toolOf(vdr::ToolMode::Exposure, ToolboxDialog::KindStandard)},
        {"prevButton", Fire::click, [this] { return window_->modeController()->currentIndex == 0; },
         "the previous image", [this, toolOf] {
             toolOf(vdr::ToolMode::Exposure, ToolboxDialog::KindStandard)();
             // On the second of the selected images.
             for (vdr::InputImage* image : window_->panorama()->images)
                 image->selected = true;
             window_->modeController()->currentIndex = 1;
             tool_->updateNavigation();
         }},
        {"ReadyButton", Fire::click, [&aligned] { return aligned; }, "the panorama aligned anew",
         [this, toolOf, &aligned] {
             toolOf(vdr::ToolMode::Exposure, ToolboxDialog::KindStandard)();
             window_->document()->state.stage = 9;
             aligned = false;
             guiMainWindow().alignmentProbe = [&aligned](vdr::PanoramaMultiRow&, bool) { aligned = true; };
         }},
    };
    // The window's own buttons sit in its top and bottom strips; every
    // other command is a panel's and belongs to the panel's table.
    std::vector<QString> panels;
    ToolboxDialog& shown = renderTool();
    for (QObject* command : korvane::test::commandsOf(shown)) {
        auto* widget = qobject_cast<QWidget*>(command);
        if (!widget || (!shown.bottomWidget->isAncestorOf(widget) && !shown.topWidget->isAncestorOf(widget)))
            panels.push_back(korvane::test::commandName(command));
    }
    korvane::test::runCommandTable([this]() -> QWidget& { return renderTool(); }, rows, panels);
}

TEST_F(ToolCommands, EveryCommandOfTheExposurePanelReachesIt)
{
    // The exposure tool of the aligned document, as its menu entry opens it.
    const auto exposureTool = [this]() -> QWidget& {
        return *freshTool(vdr::ToolMode::Exposure).exposurePanel->panelWidget();
    };
    const auto panel = [this]() -> QWidget& { return *tool_->exposurePanel->panelWidget(); };
    bool wasOpen = false;
    int before = 0;
    const auto layout = [this]() -> vdr::LayoutGroup& { return window_->document()->options.layout; };
    const std::vector<CommandRow> rows = {
        headingRow("exposureAccordion", wasOpen, panel),
        headingRow("whiteBalanceAccordion", wasOpen, panel),
        {"expCorrCheck", Fire::click, [layout, &before] { return layout().autoCorrectExposure != before; },
         "the exposure correction switched", [layout, &before] { before = layout().autoCorrectExposure; }},
        {"expMatchCheck", Fire::click, [layout, &before] { return layout().autoMatchExposure != before; },
         "the exposure matching switched", [layout, &before] { before = layout().autoMatchExposure; }},
        {"wbMatchCheck", Fire::click,
         [this, &before] { return window_->document()->options.autoWhiteBalance != before; },
         "the white balance matching switched", [this, &before] {
             // The user opens the white balance's section first.
             auto* heading = tool_->exposurePanel->panelWidget()->findChild<vdr::AccordionButton*>(
                 QStringLiteral("whiteBalanceAccordion"));
             if (!heading->open)
                 heading->click();
             // Its controls wake when the section has opened.
             QWidget* check = tool_->exposurePanel->panelWidget()->findChild<QWidget*>(QStringLiteral("wbMatchCheck"));
             (void)QTest::qWaitFor([check] { return check->isEnabled(); }, 60000);
             before = window_->document()->options.autoWhiteBalance;
         }},
        {"exposureNoBandBox", Fire::click, [&before] { return vdr::hideImageFrames != before; },
         "the image frames shown or hidden", [&before] { before = vdr::hideImageFrames; }},
    };
    const int frames = vdr::hideImageFrames;
    korvane::test::runCommandTable(exposureTool, rows);
    vdr::hideImageFrames = frames;
}

TEST_F(ToolCommands, EveryCommandOfTheHorizonPanelReachesIt)
{
    const auto horizonTool = [this]() -> QWidget& {
        return *freshTool(vdr::ToolMode::Horizon3D).horizonPanel->panelWidget();
    };
    const auto panel = [this]() -> QWidget& { return *tool_->horizonPanel->panelWidget(); };
    // The orientation of every image, as one list.
    const auto poses = [this] {
        std::vector<double> all;
        for (const vdr::InputImage* image : window_->panorama()->images)
            for (double v : {image->geometry.yaw, image->geometry.pitch, image->geometry.roll})
                all.push_back(std::round(v * 1000.0));
        return all;
    };
    std::vector<double> posesBefore;
    const auto remember = [&posesBefore, poses] {
        posesBefore = poses();
    };
    const auto turned = [&posesBefore, poses] { return poses() != posesBefore; };
    bool wasOpen = false;
    int before = 0;
    const int horizontalOnly = vdr::horizonHorizontalOnly;
    vdr::horizonHorizontalOnly = 0;
    const std::vector<CommandRow> rows = {
        headingRow("horizonAccordion", wasOpen, panel),
        {"horRot90Item", Fire::click, turned, "the panorama turned by 90 degrees", remember},
        {"horRot180Item", Fire::click, turned, "the panorama turned by 180 degrees", remember},
        {"horRot270Item", Fire::click, turned, "the panorama turned by 270 degrees", remember},
        {"horRotAutoItem", Fire::click, turned, "the horizon levelled", [this, remember] {
             // A tilted first image, for the levelling to undo.
             window_->panorama()->images[0]->geometry.roll = 20.0;
             remember();
         }},
        {"horMoveHorizontallyBox", Fire::click, [&before] { return vdr::horizonHorizontalOnly != before; },
         "the horizontal-only move switched", [&before] { before = vdr::horizonHorizontalOnly; }},
    };
    // The metadata button shows only for an imported panorama whose photo
    // carries its pose.
    korvane::test::runCommandTable(horizonTool, rows, {"horMetadataItem"});
    vdr::horizonHorizontalOnly = horizontalOnly;
}

TEST_F(ToolCommands, EveryCommandOfTheFocalPanelReachesIt)
{
    // The focal-length tool of the loaded multi-row document, as "Vorgaben"
    // opens it before the first alignment.
    const auto focalTool = [this]() -> QWidget& {
        return *freshTool(vdr::ToolMode::FocalLength, ToolboxDialog::KindStandard, [this] {
                    window_->document()->state.stage = 1;
                    // Photos of a camera the camera list does not know, with
                    // their focal length.
                    vdr::PanoramaMetadata& m = window_->document()->metadata;
                    m.exifMake = "Unbekannt";
                    m.exifModel = "Kamera 1";
                    m.focalLengthMm = 10.0;
                    m.focalLength35mm = 28.0;
                }).focalPanel->panelWidget();
    };
    const auto panel = [this]() -> QWidget& { return *tool_->focalPanel->panelWidget(); };
    bool wasOpen = false;
    int before = 0;
    const auto options = [this]() -> vdr::PanoramaOptions& { return window_->document()->options; };
    // A value before the command, and the row's check that it changed.
    const auto switched = [&before](std::function<int()> value) {
        return std::pair<std::function<void()>, std::function<bool()>>{[&before, value] { before = value(); },
                                                                      [&before, value] { return value() != before; }};
    };
    const auto converter = switched([options] { return int(options().layout.useConverter); });
    const auto badPoints = switched([options] { return int(options().cpOptimize); });
    const auto falloff = switched([options] { return int(options().mrFalloffMode); });
    // The user opens the section of a control first; its controls wake
    // when it has opened.
    const auto inSection = [this](const char* heading, const char* control, std::function<void()> then) {
        return [this, heading, control, then] {
            QWidget& root = *tool_->focalPanel->panelWidget();
            auto* section = root.findChild<vdr::AccordionButton*>(QLatin1String(heading));
            if (!section->open)
                section->click();
            QWidget* target = root.findChild<QWidget*>(QLatin1String(control));
            (void)QTest::qWaitFor([target] { return target->isEnabled(); }, 60000);
            then();
        };
    };
    const auto useExif = switched([options] { return int(options().layout.useExif); });
    const std::vector<CommandRow> rows = {
        headingRow("advancedAccordion", wasOpen, panel),
        // The grid heading works as a push button: the grid assistant.
        {"gridAccordion", Fire::click, [this] { return tool_->currentPanel == tool_->gridAlignPanel; },
         "the grid assistant's panel"},
        {"exifButton", Fire::click, useExif.second, "the Exif focal length taken or left", useExif.first},
        {"defineButton", Fire::click, [] { return modalRan("vdr::CamEditDialog"); }, "the camera dialog"},
        // The converter counts for the Exif focal length: the user takes it first.
        {"converterBox", Fire::click, converter.second, "the converter switched", [this, converter, options] {
             QWidget& root = *tool_->focalPanel->panelWidget();
             if (!options().layout.useExif)
                 root.findChild<QAbstractButton*>(QStringLiteral("exifButton"))->click();
             QWidget* box = root.findChild<QWidget*>(QStringLiteral("converterBox"));
             (void)QTest::qWaitFor([box] { return box->isEnabled(); }, 60000);
             converter.first();
         }},
        {"badCPRemovalBox", Fire::click, badPoints.second, "the bad points' removal switched",
         inSection("advancedAccordion", "badCPRemovalBox", badPoints.first)},
        {"vignettingBox", Fire::click, falloff.second, "the vignetting correction switched", falloff.first},
        {"cropImgButton", Fire::click, [] { return modalRan("vdr::CropDialog"); }, "the crop dialog"},
    };
    // The camera's heading is a static one, always open; the orientation
    // metadata box wakes only for photos that carry their orientation.
    korvane::test::runCommandTable(focalTool, rows, {"cameraAccordion", "metaDataAlignBox"});
}

// The tools whose panels hold section headings and the curve's channel
// buttons: blend, alignment, HDR and post-processing.
TEST_F(ToolCommands, TheHeadingsAndChannelsOfTheBlendAlignHdrAndPostProcessingPanelsReachTheirCommands)
{
    struct Tool {
        const char* name;
        int32_t kind;
        int32_t mode;
        int32_t stage;
        int toolKind;
        vdr::ToolboxBase* ToolboxDialog::*panel;
        std::vector<const char*> headings;
        std::vector<const char*> channels;
        std::vector<QString> without;
    };
    const Tool tools[] = {
        {"blend", vdr::kPanoramaMultiRow, vdr::ToolMode::Blending, 10, ToolboxDialog::KindStandard, nullptr,
         {"blendAccordion"}, {}, {}},
        {"alignment", vdr::kPanoramaMultiRow, vdr::ToolMode::Alignment, 10, ToolboxDialog::KindStandard, nullptr,
         {"alignMrAccordion"}, {}, {}},
        {"HDR", vdr::kPanoramaMultiRow, vdr::ToolMode::HdrToneMapping, 10, ToolboxDialog::KindPlain, nullptr,
         {"hdrTonemappingAccordion", "exposureFusionAccordion", "postProcessingAccordion"}, {}, {}},
        {"post-processing", vdr::kPanoramaMultiRow, vdr::ToolMode::PostProcessing, 12, ToolboxDialog::KindPlain,
         nullptr, {"hdrTonemappingAccordion", "postProcessingAccordion", "curvesAccordion", "colorsAccordion"},
         {"curveChannelRGB", "curveChannelRed", "curveChannelGreen", "curveChannelBlue"}, {}},
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        const auto open = [this, &tool]() -> QWidget& {
            return *freshTool(tool.mode, tool.toolKind, [this, &tool] {
                        window_->document()->state.stage = tool.stage;
                        // An HDR panorama, whose tone mapping the
                        // post-processing offers.
                        window_->document()->options.hdrMode = 2;
                        window_->modeController()->currentIndex = 0;
                    }).currentPanel->panelWidget();
        };
        const auto panel = [this]() -> QWidget& { return *tool_->currentPanel->panelWidget(); };
        bool wasOpen = false;
        std::vector<CommandRow> rows;
        for (const char* heading : tool.headings)
            rows.push_back(headingRow(heading, wasOpen, panel));
        for (size_t i = 0; i < tool.channels.size(); ++i) {
            const int channel = int(i);
            rows.push_back({tool.channels[i], Fire::click,
                            [this, channel] {
                                auto* edit = tool_->currentPanel->panelWidget()->findChild<vdr::TCurveEdit*>();
                                return edit && edit->channel == channel;
                            },
                            "the curve of its channel in the editor", [this, channel] {
                                // Another channel first, and the curves' section open.
                                QWidget& root = *tool_->currentPanel->panelWidget();
                                auto* section = root.findChild<vdr::AccordionButton*>(QStringLiteral("curvesAccordion"));
                                if (!section->open)
                                    section->click();
                                auto* other = root.findChild<QAbstractButton*>(
                                    channel == 0 ? QStringLiteral("curveChannelRed") : QStringLiteral("curveChannelRGB"));
                                (void)QTest::qWaitFor([other] { return other->isEnabled(); }, 60000);
                                other->click();
                            }});
        }
        korvane::test::runCommandTable(open, rows, tool.without);
    }
}

TEST_F(ToolCommands, EveryCommandOfTheDetailsPanelReachesIt)
{
    // The details tool of an aligned single-row document of three images
    // whose first overlap holds a 2 x 2 grid of tiles (stored out of
    // reading order: 0 bottom left, 1 top right, 2 top left, 3 bottom
    // right), the top right one selected.
    const auto detailsTool = [this]() -> QWidget& {
        ToolboxDialog& shown = freshTool(vdr::ToolMode::Details, ToolboxDialog::KindStandard, [this] {
            singleRowWindow([](vdr::singlerow::PanoramaSingleRow& single) {
                vdr::singlerow::PairDetails& pair = *single.pairs[0];
                pair.tiles = {{0, 8, 8, 16, 0, 0}, {8, 0, 16, 8, 0, 0}, {0, 0, 8, 8, 0, 0}, {8, 8, 16, 16, 0, 0}};
                pair.savedTiles = pair.tiles;
                pair.savedTiles[1].dx = 5;
                pair.selectedTiles = {1};
            });
        });
        shown.updateNavigation();
        QApplication::processEvents();
        return *shown.detailsPanel->panelWidget();
    };
    const auto pair = [this]() -> vdr::singlerow::PairDetails& {
        return *static_cast<vdr::singlerow::PanoramaSingleRow&>(*window_->panorama()).pairs[0];
    };
    const auto panel = [this]() -> QWidget& { return *tool_->detailsPanel->panelWidget(); };
    const auto offset = [pair] { return std::pair<int, int>{pair().tiles[1].dx, pair().tiles[1].dy}; };
    std::pair<int, int> before;
    const auto remember = [&before, offset] { before = offset(); };
    const auto moved = [&before, offset](int dx, int dy) {
        return [&before, offset, dx, dy] {
            return offset() == std::pair<int, int>{before.first + dx, before.second + dy};
        };
    };
    const auto shifted = [pair] { pair().tiles[1].dx = 3; };
    bool wasOpen = false;
    bool difference = vdr::detailDifferenceMode;
    const std::vector<CommandRow> rows = {
        headingRow("detailsAccordion", wasOpen, panel),
        {"tileUpButton", Fire::click, moved(0, 1), "the tile a pixel up", remember},
        {"tileDownButton", Fire::click, moved(0, -1), "the tile a pixel down", remember},
        {"tileLeftButton", Fire::click, moved(1, 0), "the tile a pixel left", remember},
        {"tileRightButton", Fire::click, moved(-1, 0), "the tile a pixel right", remember},
        {"tileResetButton", Fire::click, [pair] { return pair().tiles[1].dx == 5; },
         "the selected tile back to the alignment's", shifted},
        {"tilesResetButton", Fire::click, [pair] { return pair().tiles[1].dx == 5; },
         "every tile back to the alignment's", shifted},
        {"tilesNullButton", Fire::click, [pair] { return pair().tiles[1].dx == 0; }, "every tile at no offset",
         shifted},
        {"tileNextButton", Fire::click, [pair] { return pair().selectedTiles == std::vector<int32_t>{0}; },
         "the next tile in reading order"},
        {"tilePrevButton", Fire::click, [pair] { return pair().selectedTiles == std::vector<int32_t>{2}; },
         "the previous tile in reading order"},
        {"tileDiffBox", Fire::click, [&difference] { return vdr::detailDifferenceMode != difference; },
         "the difference view switched", [&difference] { difference = vdr::detailDifferenceMode; }},
    };
    const bool savedDifference = vdr::detailDifferenceMode;
    korvane::test::runCommandTable(detailsTool, rows);
    vdr::detailDifferenceMode = savedDifference;
}

TEST_F(ToolCommands, TheHeadingOfTheSingleRowAlignmentPanelReachesItsCommand)
{
    // The alignment tool of an aligned single-row document of three images.
    const auto alignTool = [this]() -> QWidget& {
        return *freshTool(vdr::ToolMode::Alignment, ToolboxDialog::KindStandard, [this] { singleRowWindow(); })
                    .currentPanel->panelWidget();
    };
    const auto panel = [this]() -> QWidget& { return *tool_->currentPanel->panelWidget(); };
    bool wasOpen = false;
    korvane::test::runCommandTable(alignTool, {headingRow("alignAccordion", wasOpen, panel)});
}

// Whether the graphic chooser was asked; it answers with a cancel.
bool graphicChooserAsked = false;
int32_t cancellingGraphicChooser(std::wstring& path)
{
    graphicChooserAsked = true;
    path.clear();
    return 0;
}

TEST_F(ToolCommands, EveryCommandOfTheGraphicsPanelReachesIt)
{
    const auto savedChooser = vdr::uiCallbacks->ui.chooseGraphicFile;
    vdr::uiCallbacks->ui.chooseGraphicFile = &cancellingGraphicChooser;
    const auto savedLastUsed = vdr::graphicsLastUsed;
    // The graphics tool of the aligned document.
    const auto graphicsTool = [this]() -> QWidget& {
        return *freshTool(vdr::ToolMode::Graphics, ToolboxDialog::KindStandard, [this] {
                    graphicChooserAsked = false;
                    window_->setCurrentItem(-1);
                }).graphicsPanel->panelWidget();
    };
    const auto items = [this]() -> auto& { return window_->panorama()->graphics->items; };
    // One grey graphic placed in the panorama, the current item.
    const auto oneGraphic = [this, items] {
        auto item = std::make_unique<vdr::InsertedGraphic>();
        item->image = new vdr::InputImage(korvane::test::greyImage(20, 10, 200));
        item->image->addReference();
        item->position[0] = 0.25;
        item->position[1] = 0.5;
        item->size[0] = 0.1;
        items().push_back(std::move(item));
        window_->setCurrentItem(0);
        tool_->updateNavigation();
    };
    const auto pitchIs = [items](double pitch) {
        return [items, pitch] { return !items().empty() && items()[0]->image->geometry.pitch == pitch; };
    };
    const auto panel = [this]() -> QWidget& { return *tool_->graphicsPanel->panelWidget(); };
    bool wasOpen = false;
    const std::vector<CommandRow> rows = {
        headingRow("insertGraphicsAccordion", wasOpen, panel),
        {"addLayerButton", Fire::click, [] { return graphicChooserAsked; }, "the graphic's file chooser"},
        {"delLayerButton", Fire::click, [items] { return items().empty(); }, "the current graphic removed",
         oneGraphic},
        {"zenithButton", Fire::click, pitchIs(90.0), "the graphic at the zenith", oneGraphic},
        {"nadirButton", Fire::click, pitchIs(-90.0), "the graphic at the nadir", oneGraphic},
    };
    // The add button's menu of the files used last: each entry inserts its
    // file, and one that is gone is reported and leaves the list.
    std::vector<CommandRow> all = rows;
    for (int k = 1; k <= 4; ++k) {
        const QString missing = QStringLiteral("/nonexistent/grafik-%1.png").arg(k);
        all.push_back({QStringLiteral("lastUsedEntry%1").arg(k), Fire::trigger,
                       [missing] {
                           return !guiRecorder().prompts.empty() &&
                                  guiRecorder().prompts[0].text.startsWith(QStringLiteral("Fehler beim Laden als Bild von")) &&
                                  std::find(vdr::graphicsLastUsed.begin(), vdr::graphicsLastUsed.end(),
                                            missing.toStdWString()) == vdr::graphicsLastUsed.end();
                       },
                       "the file inserted, or reported and dropped", [this, k, missing] {
                           vdr::graphicsLastUsed = {L"", L"", L"", L""};
                           vdr::graphicsLastUsed[size_t(k - 1)] = missing.toStdWString();
                           QMetaObject::invokeMethod(tool_->graphicsPanel->addLayerButton->menu(), "aboutToShow");
                       }});
    }
    // The menu's heading is a disabled title.
    korvane::test::runCommandTable(graphicsTool, all, {"lastUsedHeading"});
    vdr::uiCallbacks->ui.chooseGraphicFile = savedChooser;
    vdr::graphicsLastUsed = savedLastUsed;
}

TEST_F(ToolCommands, EveryCommandOfTheGridAssistantReachesIt)
{
    // The grid assistant, as the focal tool's grid heading opens it.
    const auto gridTool = [this]() -> QWidget& {
        ToolboxDialog& shown = freshTool(vdr::ToolMode::FocalLength, ToolboxDialog::KindStandard, [this] {
            window_->document()->state.stage = 1;
            tool_->focalPanel->gridRequested = true;
        });
        // The user switches the grid on first; its controls wake with it.
        auto* enable = shown.gridAlignPanel->panelWidget()->findChild<QGroupBox*>(QStringLiteral("gridEnableBox"));
        if (enable && !enable->isChecked())
            enable->setChecked(true);
        QApplication::processEvents();
        return *shown.gridAlignPanel->panelWidget();
    };
    const auto grid = [this]() -> vdr::GridAlign& { return window_->panorama()->gridAlign; };
    int before = 0;
    double roll = 0.0;
    const auto rememberRoll = [grid, &roll] { roll = grid().rollAngle; };
    const auto turned = [grid, &roll] { return grid().rollAngle != roll; };
    std::vector<CommandRow> rows = {
        {"presetsAccordion", Fire::click, [this] { return tool_->currentPanel == tool_->focalPanel; },
         "back to the focal-length settings"},
        {"layoutButton", Fire::click,
         [this] {
             auto* menu = tool_->gridAlignPanel->panelWidget()->findChild<QMenu*>(QStringLiteral("layoutMenu"));
             const bool shown = menu && menu->isVisible();
             if (menu)
                 menu->close();
             return shown;
         },
         "the layouts' menu"},
        {"bracketedHDRBox", Fire::click, [grid, &before] { return grid().bracketed != before; },
         "the bracketed cells switched", [grid, &before] { before = grid().bracketed; }},
        {"controlPointsCheck", Fire::click, [grid, &before] { return grid().strictOverlaps != before; },
         "the control points' use switched", [grid, &before] { before = grid().strictOverlaps; }},
        {"rotateLeftButton", Fire::click, turned, "the grid turned left", rememberRoll},
        {"rotateRightButton", Fire::click, turned, "the grid turned right", rememberRoll},
    };
    // Each layout entry sets the order, the serpentine and the start corner.
    for (int i = 0; i < 16; ++i) {
        const int order = (i >> 3) & 1, serpentine = (i >> 2) & 1, corner = i & 3;
        rows.push_back({QStringLiteral("layoutAction%1").arg(i + 1), Fire::trigger,
                        [grid, order, serpentine, corner] {
                            return grid().order == order && grid().serpentine == serpentine &&
                                   grid().startCorner == corner;
                        },
                        "its layout taken", [grid, order, serpentine, corner] {
                            grid().order = 1 - order;
                            grid().serpentine = 1 - serpentine;
                            grid().startCorner = (corner + 1) & 3;
                        }});
    }
    // The assistant's own heading is a fixed one.
    korvane::test::runCommandTable(gridTool, rows, {"gridAccordion"});
}

} // namespace
