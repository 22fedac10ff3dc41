// The render panel on documents of chosen full sizes: the output display
// and the batch toggle, the size and field-of-view controls, the aspect
// ratios, OK with its three roads (in memory, straight to disk, the batch
// hand-over), the save dialog's set-up and the callbacks. The batch
// renderer's functions, the web export's parameters and the automatic
// crop are recorders here.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "interpolation/AutoCrop.h"
#include "interpolation/InterpolationKernelTable.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "support/InstalledPluginHost.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProgressDialog.h"
#include "ui/ProbeCalls.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;
using vdr::ToolboxRender;
using vdr::tRenderError;
using vdr::tSaveDialogInitState;

// What the recorders saw.
struct Recorded {
    std::vector<std::string> calls;
    tRenderError saveAnswer = tRenderError::noError;
    bool prepareAnswer = true;
    std::wstring exportAnswer;
    vdr::PanoramaBounds crop;
};
Recorded recorded;

class RenderPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::test::probeCalls.clear();
        guiRecorder().clear();
        recorded = Recorded();
        settings_ = vdr::appSettings;
        saved_ = vdr::toolWindow;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        panel = tool->renderPanel;
        ASSERT_NE(panel, nullptr);
        ToolboxRender::Neighbours& n = ToolboxRender::neighbours;
        n.prepareOutputs = [](vdr::PanoramaBase&, int& w, int& h, const vdr::RenderOutputSettings& outputs,
                              const vdr::BatchRenderer::FormatCheck&) {
            recorded.calls.push_back("prepareOutputs " + std::to_string(w) + "x" + std::to_string(h) + " " +
                                     QString::fromStdWString(outputs.imagePath).toStdString());
            return recorded.prepareAnswer;
        };
        n.saveOutputs = [](vdr::ProjectDocument&, int w, int h, const vdr::BatchRenderer::FormatCheck&,
                           const vdr::BatchRenderer::RenderStateReport&, bool quiet, bool skip) {
            recorded.calls.push_back("saveOutputs " + std::to_string(w) + "x" + std::to_string(h) +
                                     (quiet || skip ? " flags" : ""));
            return recorded.saveAnswer;
        };
        n.openBatchRenderer = [](QWidget*, const std::wstring& path) {
            recorded.calls.push_back("openBatchRenderer " + QString::fromStdWString(path).toStdString());
        };
        n.fillExportParams = [](vdr::PanoramaBase&, int32_t w, int32_t h, int32_t mode, const std::wstring& page) {
            recorded.calls.push_back("fillExportParams " + std::to_string(w) + "x" + std::to_string(h) + " " +
                                     std::to_string(mode) + " " + QString::fromStdWString(page).toStdString());
            return recorded.exportAnswer;
        };
        n.autoCrop = [](const vdr::InputImages&, vdr::PanoramaBounds& bounds, int32_t, vdr::ColorManagement*) {
            bounds = recorded.crop;
            return true;
        };
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        tool->hide();
        main.setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        delete tool;
        vdr::toolWindow = saved_;
        main.endBusy(true);
        ToolboxRender::neighbours = ToolboxRender::defaultNeighbours();
        vdr::appSettings = settings_;
        korvane::test::probeCalls.clear();
        guiRecorder().clear();
    }

    MDIChildWin& window(int32_t kind, int32_t stage)
    {
        auto* w = new MDIChildWin(guiMainWindow().mdiArea, kind == 2 ? L"Mehrreihig" : L"Reise", kind);
        windows_.push_back(w);
        w->document()->state.stage = stage;
        w->document()->options.layout.layoutValid = 1;
        w->document()->options.outputScale = 1.0;
        w->show();
        guiMainWindow().setCurrentDocumentWindowForTest(w);
        QApplication::processEvents();
        return *w;
    }

    // A multi-row panorama whose full output is panSpan x tiltSpan degrees
    // at perDegree pixels: spherical views of 100 pixels' width whose field
    // of view gives that resolution exactly.
    MDIChildWin& multiRow(double panSpan, double tiltSpan, double perDegree, int32_t stage = 10)
    {
        MDIChildWin& w = window(vdr::kPanoramaMultiRow, stage);
        auto& pano = static_cast<vdr::PanoramaMultiRow&>(*w.panorama());
        for (vdr::InputImage* image : korvane::test::addTestImages(pano, 2, 100, 16)) {
            // A project names its images by their files.
            const std::wstring file = L"/tmp/ansicht" + std::to_wstring(pano.selectedImages.size()) + L".jpg";
            image->image->sourceInfo.source.path = file;
            image->workImage->sourceInfo.source.path = file;
            image->geometry.kind = vdr::imageKindSpherical;
            image->geometry.fieldOfView = 100.0 / perDegree;
            image->selected = true;
            pano.selectedImages.append(image);
        }
        pano.panoramaRange.kind = vdr::kProjectionSpherical;
        pano.panoramaRange.extent[0] = 0.0;
        pano.panoramaRange.extent[1] = panSpan;
        pano.panoramaRange.extent[2] = -tiltSpan / 2.0;
        pano.panoramaRange.extent[3] = tiltSpan / 2.0;
        return w;
    }

    // A single-row (or document-mode) panorama whose crop is width x height.
    MDIChildWin& singleRow(int width, int height, int32_t kind = vdr::kPanoramaSingleRow, int32_t stage = 10)
    {
        MDIChildWin& w = window(kind, stage);
        auto& pano = static_cast<vdr::singlerow::PanoramaSingleRow&>(*w.panorama());
        korvane::test::addTestImages(pano, 2, 16, 16);
        w.document()->options.workScale = 1.0;
        pano.cropQuad[0] = {0.0, 0.0};
        pano.cropQuad[1] = {double(width), 0.0};
        pano.cropQuad[2] = {double(width), double(height)};
        pano.cropQuad[3] = {0.0, double(height)};
        return w;
    }

    // An imported panorama whose first image holds half-float pixels.
    MDIChildWin& importedHdr(int width, int height)
    {
        MDIChildWin& w = singleRow(width, height);
        auto& pano = static_cast<vdr::singlerow::PanoramaSingleRow&>(*w.panorama());
        pano.importedPanorama = true;
        pano.images[0]->image = std::make_unique<vdr::PanoImage>(16, 16, vdr::kPixelRgbaHalf);
        return w;
    }

    // The render stage as the document window opens it.
    void show(MDIChildWin& w)
    {
        w.modeController()->mode = vdr::ToolMode::Render;
        tool->showTool(5, ToolboxDialog::KindRender);
        tool->show();
        QApplication::processEvents();
    }

    // All three outputs, named from one stem.
    static void setOutputs(MDIChildWin& w, const std::wstring& stem)
    {
        vdr::RenderOutputSettings& outputs = w.document()->outputSettings;
        outputs.imagePath = stem + L".tif";
        outputs.hdrImagePath = stem + L".exr";
        outputs.html5Path = stem + L".html";
    }

    Ui::renderWidget& form() { return *panel->form; }
    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        out.swap(recorded.calls);
        return out;
    }
    static vdr::PanoramaOptions& options(MDIChildWin& w) { return w.document()->options; }

    ToolboxDialog* tool = nullptr;
    ToolboxRender* panel = nullptr;
    std::vector<QPointer<MDIChildWin>> windows_;
    ToolboxDialog* saved_ = nullptr;
    vdr::AppSettings settings_;
};

using Calls = std::vector<std::string>;

// The save dialog as a user leaves it with the image section open (its
// own refresh needs the plug-ins, which these tests do without).
void openImageSection(vdr::SaveAsImageDialog& dialog)
{
    const QSignalBlocker quiet(dialog.ldrAccordion);
    dialog.ldrAccordion->collapse(true);
    dialog.ldrAccordion->expand(true);
}

// ---- The panel's controls and the output display.

TEST_F(RenderPanel, TheInterpolationBoxMapsModesBothWays)
{
    struct Case {
        int mode;
        int index;
    };
    const Case shown[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 1}, {6, 4}, {12, 10}, {99, 1}};
    MDIChildWin& w = singleRow(400, 200);
    for (const Case& c : shown) {
        options(w).layout.interpolationMode = uint8_t(c.mode);
        panel->updateControls(false, false);
        EXPECT_EQ(form().interpolationBox->currentIndex(), c.index) << "mode " << c.mode;
    }
    EXPECT_EQ(vdr::interpolationModeOfBoxIndex(11), vdr::CubicNormal);
    EXPECT_EQ(vdr::interpolationModeOfBoxIndex(10), vdr::Nearest);
    form().interpolationBox->setCurrentIndex(10);
    panel->okClicked(&w);
    EXPECT_EQ(options(w).layout.interpolationMode, 12);
    EXPECT_EQ(vdr::appSettings.stitch.interpolation, 12);
}

TEST_F(RenderPanel, TheInMemoryLimitDecidesWhetherTheOutputSectionShows)
{
    struct Case {
        int setting;
        int height; // x 1000 pixels wide
        bool toDisk;
    };
    // 1000 x 1000000.5 pixels round down to the limit; one megapixel more
    // passes it; a setting below 1000 counts as 1000.
    const Case cases[] = {{1000, 1000000, false}, {1000, 1000999, false}, {1000, 1001000, true},
                          {500, 1000999, false},  {500, 1001000, true},   {2000, 1001000, false}};
    for (const Case& c : cases) {
        vdr::appSettings.images.maxInternalRenderSize = c.setting;
        MDIChildWin& w = singleRow(1000, c.height);
        show(w);
        EXPECT_EQ(!form().renderSaveWidget->isHidden(), c.toDisk) << c.setting << " " << c.height;
        EXPECT_EQ(!form().sizeInfoLabel->isHidden(), c.toDisk) << c.setting << " " << c.height;
        EXPECT_EQ(tool->OkButton->isEnabled(), !c.toDisk);
        if (c.toDisk) {
            EXPECT_EQ(form().renderSaveAccordion->fullText, QStringLiteral(" Ausgabe - auf Datenträger"));
            EXPECT_TRUE(form().sizeInfoLabel->text().contains(QString::number(std::max(1000, c.setting))));
        }
        tool->hide();
    }
}

TEST_F(RenderPanel, TheBatchButtonTurnsOkIntoAHandOver)
{
    MDIChildWin& w = singleRow(400, 200);
    show(w);
    EXPECT_TRUE(form().renderSaveWidget->isHidden());
    form().batchRenderButton->click();
    EXPECT_TRUE(w.document()->batchRender);
    EXPECT_EQ(form().renderSaveAccordion->fullText, QStringLiteral(" Ausgabe - in Batch-Renderer"));
    EXPECT_FALSE(form().renderSaveWidget->isHidden());
    EXPECT_EQ(tool->OkButton->text(), QStringLiteral("Hinzufügen"));
    EXPECT_EQ(tool->OkButton->statusTip(), tool->OkButton->toolTip());
    EXPECT_FALSE(tool->OkButton->isEnabled());
    w.document()->outputSettings.html5Path = L"/tmp/seite.html";
    panel->updateOutputInfo();
    EXPECT_TRUE(tool->OkButton->isEnabled());
    form().batchRenderButton->click();
    EXPECT_FALSE(w.document()->batchRender);
    EXPECT_EQ(tool->OkButton->text(), QStringLiteral("Berechnen"));
    EXPECT_TRUE(form().renderSaveWidget->isHidden());
    tool->hide();
    EXPECT_EQ(tool->OkButton->text(), QStringLiteral("Ok"));
}

TEST_F(RenderPanel, TheHeadingAndTheRatioOfTheOutputSize)
{
    // 240 x 120 degrees at 25 pixels per degree: 6000 x 3000.
    MDIChildWin& w = multiRow(240.0, 120.0, 25.0);
    show(w);
    // The numbers as the widgets' locale writes them (a decimal comma in
    // German under the ui_german_numbers run's LC_ALL, and in French).
    const auto shown = [](const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    };
    EXPECT_EQ(form().renderSizeAccordion->fullText, shown(" Ausgabegröße: 18.00 Megapixel"));
    EXPECT_EQ(form().aspectRatioBox->itemText(0), shown("2.0:1.0"));
    EXPECT_EQ(form().aspectRatioBox->currentIndex(), 0);
    EXPECT_EQ(form().cropFovInfo->text(), shown("Sichtfeld: 240.0° x 120.0°"));
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        panel->updateOutputInfo();
        EXPECT_EQ(form().renderSizeAccordion->fullText, QStringLiteral(" Ausgabegröße: 18,00 Megapixel"));
        EXPECT_EQ(form().cropFovInfo->text(), QStringLiteral("Sichtfeld: 240,0° x 120,0°"));
        QLocale::setDefault(saved);
        panel->updateOutputInfo();
    }
    EXPECT_EQ(form().pixelXEdit->value(), 6000);
    EXPECT_EQ(form().pixelYEdit->value(), 3000);
    // A zero side: no ratio.
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*w.panorama());
    pano.panoramaRange.extent[2] = pano.panoramaRange.extent[3] = 0.0;
    panel->updateOutputInfo();
    EXPECT_EQ(form().aspectRatioBox->itemText(0), QString());
}

TEST_F(RenderPanel, AToolWindowThatWouldPassTheMainWindowsBottomMovesUp)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const QRect before = main.geometry();
    main.setGeometry(0, 0, 800, 600);
    tool->setFixedSize(300, 400);
    struct Case {
        int y;
        int expected;
    };
    // The main window's bottom edge is at 600: a tool bottom up to 569
    // stays; beyond, the window rises, but never above 0.
    const Case cases[] = {{169, 169}, {170, 169}, {300, 169}, {-20, -20}};
    for (const Case& c : cases) {
        tool->move(50, c.y);
        panel->keepOnScreen();
        EXPECT_EQ(tool->geometry().y(), c.expected) << c.y;
        EXPECT_EQ(tool->geometry().x(), 50);
    }
    tool->setFixedSize(300, 700);
    tool->move(50, 100);
    panel->keepOnScreen();
    EXPECT_EQ(tool->geometry().y(), 0);
    main.setGeometry(before);
}

TEST_F(RenderPanel, CancelRestoresTheOutputsAndTheToneMapping)
{
    vdr::appSettings.hdr.tonemapperOnImportedHDR = true;
    MDIChildWin& w = importedHdr(400, 200);
    options(w).hdrMode = 0;
    w.document()->outputSettings.imagePath = L"/tmp/vorher.tif";
    show(w);
    EXPECT_FALSE(form().tonemappingContainer->isHidden());
    EXPECT_FALSE(form().saveHdrImgContainer->isHidden());
    EXPECT_EQ(options(w).hdrMode, 2) << "the box follows the setting at once";
    form().enableTonemappingBox->setChecked(false);
    EXPECT_EQ(options(w).hdrMode, 0);
    form().enableTonemappingBox->setChecked(true);
    w.document()->outputSettings.imagePath = L"/tmp/nachher.tif";
    tool->on_CancelButton_clicked();
    EXPECT_EQ(options(w).hdrMode, 0);
    EXPECT_EQ(w.document()->outputSettings.imagePath, L"/tmp/vorher.tif");
    EXPECT_FALSE(tool->isVisible());
}

TEST_F(RenderPanel, ASingleRowPanoramaHidesTheMultiRowAndHdrRows)
{
    MDIChildWin& w = singleRow(400, 200);
    show(w);
    for (QWidget* row : {form().projectionContainer, form().blendContainer, form().aspectRatioContainer,
                         form().tonemappingContainer, form().saveHdrImgContainer,
                         static_cast<QWidget*>(form().equirectangularButton)})
        EXPECT_TRUE(row->isHidden()) << row->objectName().toStdString();
    EXPECT_FALSE(form().cropFovInfo->isHidden());
    tool->hide();
    MDIChildWin& document = singleRow(400, 200, vdr::kPanoramaPlanar);
    show(document);
    EXPECT_TRUE(form().cropFovInfo->isHidden());
}

TEST_F(RenderPanel, ResetEmptiesTheOutputsAndEndsBatchMode)
{
    MDIChildWin& w = singleRow(400, 200);
    setOutputs(w, L"/tmp/a");
    const vdr::RenderOutputSettings& outputs = w.document()->outputSettings;
    w.document()->batchRender = true;
    show(w);
    EXPECT_TRUE(form().batchRenderButton->isChecked());
    EXPECT_EQ(form().imgFileName->text(), QStringLiteral("/tmp/a.tif"));
    tool->on_ResetButton_clicked();
    EXPECT_FALSE(form().batchRenderButton->isChecked());
    EXPECT_FALSE(w.document()->batchRender);
    EXPECT_TRUE(outputs.imagePath.empty() && outputs.hdrImagePath.empty() && outputs.html5Path.empty());
    EXPECT_EQ(form().imgFileName->text(), QString());
    EXPECT_EQ(options(w).completionColor, int32_t(vdr::workAreaColour() & 0xFFFFFF));
}

TEST_F(RenderPanel, SwitchingDocumentsKeepsEachDocumentsBatchFlag)
{
    MDIChildWin& a = singleRow(400, 200);
    a.document()->batchRender = true;
    MDIChildWin& b = singleRow(400, 200);
    show(b);
    EXPECT_FALSE(form().batchRenderButton->isChecked());
    for (MDIChildWin* w : {&a, &b, &a}) {
        guiMainWindow().setCurrentDocumentWindowForTest(w);
        tool->updateNavigation();
        EXPECT_EQ(form().batchRenderButton->isChecked(), w == &a);
    }
    EXPECT_TRUE(a.document()->batchRender);
    EXPECT_FALSE(b.document()->batchRender);
}

// ---- Output size and field of view.

TEST_F(RenderPanel, AFirstVisitProposesTheConfiguredSize)
{
    // 250 x 100 degrees at 200 pixels per degree: 50000 x 20000, 1000 MP.
    MDIChildWin& w = multiRow(250.0, 100.0, 200.0);
    show(w);
    panel->updateControls(true, true);
    EXPECT_DOUBLE_EQ(options(w).outputScale, 0.5);
    EXPECT_EQ(form().cropSizeEdit->value(), 50);
    EXPECT_EQ(form().cropSizeBar->value(), 50);
    EXPECT_EQ(form().pixelXEdit->value(), 25000);

    options(w).outputScale = 0.4472;
    tool->updateNavigation();
    EXPECT_EQ(form().cropSizeEdit->value(), 44);
    EXPECT_DOUBLE_EQ(options(w).outputScale, 0.4472);
    EXPECT_EQ(form().pixelXEdit->value(), int(50000 * 0.4472));

    // A typed width beyond the full width is the full size.
    form().pixelXEdit->setFocus();
    form().pixelXEdit->selectAll();
    QTest::keyClicks(form().pixelXEdit, "60000");
    QTest::keyClick(form().pixelXEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(options(w).outputScale, 1.0);
    EXPECT_EQ(form().pixelXEdit->value(), 50000);
    EXPECT_EQ(form().pixelYEdit->value(), 20000);
    EXPECT_EQ(form().cropSizeEdit->value(), 100);
}

TEST_F(RenderPanel, TheAspectRatiosNarrowTheAutomaticCrop)
{
    recorded.crop = {0.0, 360.0, -90.0, 90.0};
    MDIChildWin& w = multiRow(360.0, 180.0, 4.0);
    show(w);
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*w.panorama());
    struct Case {
        const char* item;
        double range[4];
    };
    const Case cases[] = {{"1:1", {90.0, 270.0, -90.0, 90.0}}, {"10:1", {0.0, 360.0, -18.0, 18.0}}};
    for (const Case& c : cases) {
        const int index = form().aspectRatioBox->findText(QLatin1String(c.item));
        ASSERT_GT(index, 1);
        form().aspectRatioBox->setCurrentIndex(index);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(double(pano.panoramaRange.extent[k]), c.range[k], 1e-9) << c.item << " " << k;
        EXPECT_EQ(form().aspectRatioBox->currentIndex(), 0) << "the refresh selects the current ratio again";
    }
    const vdr::tFOVSection before = pano.panoramaRange;
    form().aspectRatioBox->setCurrentIndex(0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(double(pano.panoramaRange.extent[k]), double(before.extent[k]));
}

TEST_F(RenderPanel, SingleRowAndDocumentPanoramasIgnoreTheCropChoices)
{
    for (int32_t kind : {vdr::kPanoramaSingleRow, vdr::kPanoramaPlanar}) {
        MDIChildWin& w = singleRow(400, 200, kind);
        show(w);
        const vdr::tFOVSection before = w.panorama()->angleRange;
        const int invalidated = w.lastInvalidateLevel;
        form().aspectRatioBox->setCurrentIndex(form().aspectRatioBox->findText(QStringLiteral("1:1")));
        panel->equirectangularButtonClicked();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(double(w.panorama()->angleRange.extent[k]), double(before.extent[k])) << kind;
        EXPECT_EQ(w.lastInvalidateLevel, invalidated) << kind;
        tool->hide();
    }
}

TEST_F(RenderPanel, TheLastRenderIsRestoredWhileItIsCurrent)
{
    MDIChildWin& w = multiRow(240.0, 120.0, 25.0);
    vdr::PanoramaState& state = w.document()->state;
    state.orientationApplied = true;
    state.renderedExtentValid = 1;
    state.lastRender.scale = 0.25;
    state.lastRender.projection = 1;
    const double range[4] = {10.0, 110.0, -20.0, 30.0};
    std::copy(range, range + 4, state.lastRender.range);
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*w.panorama());
    panel->updateRenderGeometry(false, true);
    EXPECT_DOUBLE_EQ(options(w).outputScale, 0.25);
    EXPECT_EQ(options(w).cylindricalOutput, 1);
    EXPECT_FALSE(pano.spherical);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(double(pano.panoramaRange.extent[k]), range[k]);

    state.renderStale = 1;
    options(w).outputScale = 1.0;
    panel->updateRenderGeometry(false, true);
    EXPECT_EQ(options(w).cylindricalOutput, 0);
    EXPECT_TRUE(pano.spherical);
    EXPECT_DOUBLE_EQ(options(w).outputScale, 1.0) << "110 x 50 degrees are far below the proposed size";
}

TEST_F(RenderPanel, SmallMultiRowPanoramasStartWithAdaptiveBlending)
{
    struct Case {
        double tiltSpan; // 250 degrees wide at 200 pixels per degree
        int index;
    };
    // 50000 x 10000 is 500 megapixels; 50000 x 10020 is 501.
    const Case cases[] = {{50.0, 1}, {50.1, 0}};
    for (const Case& c : cases) {
        MDIChildWin& w = multiRow(250.0, c.tiltSpan, 200.0);
        options(w).adaptiveBlending = 0;
        panel->updateControls(false, false);
        EXPECT_EQ(form().blendMethodBox->currentIndex(), c.index) << c.tiltSpan;
        // With the orientation applied the options decide.
        w.document()->state.orientationApplied = true;
        options(w).adaptiveBlending = 1;
        panel->updateControls(false, false);
        EXPECT_EQ(form().blendMethodBox->currentIndex(), 1) << c.tiltSpan;
    }
}

// ---- OK and the output files.

TEST_F(RenderPanel, OkWritesThePixelTypeBlendingAndGapFilling)
{
    struct Case {
        const char* name;
        int32_t pixelType;
        bool adaptive;
    };
    vdr::appSettings.stitch.completionColor = 0x123456;
    for (int c = 0; c < 3; ++c) {
        MDIChildWin& w = c == 0 ? singleRow(40, 20) : c == 1 ? multiRow(20.0, 10.0, 1.0) : importedHdr(40, 20);
        show(w);
        form().blendMethodBox->setCurrentIndex(1);
        form().completionBox->setCurrentIndex(1);
        options(w).completionColor = 0x00ff00;
        panel->completionColor = 0xff0000;
        // A batch job without outputs stops after the options were written.
        w.document()->batchRender = true;
        panel->okClicked(&w);
        EXPECT_TRUE(calls().empty());
        const Case expected[] = {{"single-row", vdr::kPixelRgba16, true},
                                 {"multi-row", vdr::kPixelRgbaHalf, true},
                                 {"imported", vdr::kPixelRgbaHalf, false}};
        EXPECT_EQ(options(w).pixelType, expected[c].pixelType) << expected[c].name;
        EXPECT_EQ(options(w).adaptiveBlending != 0, expected[c].adaptive) << expected[c].name;
        EXPECT_EQ(options(w).fillGaps, 2);
        EXPECT_EQ(options(w).completionColor, 0x00ff00) << expected[c].name;
        EXPECT_EQ(vdr::appSettings.stitch.completionColor, 0x123456);
        tool->hide();
    }
}

TEST_F(RenderPanel, TheSaveDialogWarnsAboutSizesSomeFormatsCannotHold)
{
    ASSERT_NE(vdr::saveAsImageDialog, nullptr);
    struct Case {
        int width, height;
        bool asks;
    };
    const Case cases[] = {{30001, 10000, true}, {30000, 10000, false}, {1000000, 1000000, true}};
    for (const Case& c : cases) {
        vdr::appSettings.stitch.formatsMessage = 1;
        MDIChildWin& w = singleRow(c.width, c.height);
        guiRecorder().clear();
        panel->saveRenderedImage(tSaveDialogInitState::imageFormatUnfit);
        bool asked = false;
        for (const vdr::PromptRequest& request : guiRecorder().prompts)
            asked = asked || request.text.startsWith(QStringLiteral("Das Panoramabild überschreitet"));
        EXPECT_EQ(asked, c.asks) << c.width << " x " << c.height;
        EXPECT_EQ(guiRecorder().modalRuns.size(), 1u);
        (void)w;
    }
}

TEST_F(RenderPanel, TheDialogModeFollowsTheSetPathsAndTheButton)
{
    struct Case {
        bool image, hdr;
        int state;
        int mode;
    };
    const Case cases[] = {{false, false, 0, 0}, {false, false, 1, 1}, {true, false, 0, 0}, {true, false, 1, 2},
                          {false, true, 0, 2},  {false, true, 1, 1},  {true, true, 0, 2},  {true, true, 1, 2}};
    MDIChildWin& w = multiRow(20.0, 10.0, 1.0);
    const QString folder = QDir::currentPath();
    for (const Case& c : cases) {
        w.document()->outputSettings.imagePath = c.image ? L"/tmp/bild.tif" : L"";
        w.document()->outputSettings.hdrImagePath = c.hdr ? L"/tmp/bild.exr" : L"";
        EXPECT_FALSE(panel->saveRenderedImage(tSaveDialogInitState(c.state)));
        EXPECT_EQ(vdr::saveAsImageDialog->rangeMode, c.mode) << c.image << c.hdr << c.state;
        EXPECT_EQ(vdr::saveAsImageDialog->sourceWidth, 20);
        EXPECT_EQ(QDir::currentPath(), folder);
    }
}

TEST_F(RenderPanel, AnAcceptedSaveDialogSetsTheOutputsAndTheFolderStays)
{
    vdr::appSettings.recentFiles.saveImgDir = L"/tmp/";
    MDIChildWin& w = singleRow(40, 20);
    const QString folder = QDir::currentPath();
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& save = static_cast<vdr::SaveAsImageDialog&>(dialog);
        openImageSection(save);
        save.ldrImgFileName->setText(QStringLiteral("/tmp/ergebnis.tif"));
        return int(QDialog::Accepted);
    });
    show(w);
    form().renderSaveImgButton->click();
    EXPECT_EQ(w.document()->outputSettings.imagePath, L"/tmp/ergebnis.tif");
    EXPECT_EQ(form().imgFileName->text(), QStringLiteral("/tmp/ergebnis.tif"));
    EXPECT_EQ(QDir::currentPath(), folder);
    // A right click opens nothing; a left click the dialog (answered No).
    guiRecorder().modalRuns.clear();
    QTest::mouseClick(form().imgFileName, Qt::RightButton);
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
    QTest::mouseClick(form().imgFileName, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().modalRuns.size(), 1u);
    EXPECT_EQ(w.document()->outputSettings.imagePath, L"/tmp/ergebnis.tif") << "a cancelled dialog changes nothing";
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(RenderPanel, TheWebPageButtonTakesTheExportsPage)
{
    MDIChildWin& w = singleRow(40, 20);
    w.document()->outputSettings.html5Path = L"/tmp/alt.html";
    recorded.exportAnswer = L"/tmp/neu.html";
    show(w);
    QTest::mouseClick(form().flashFileName, Qt::LeftButton);
    EXPECT_EQ(calls(), (Calls{"fillExportParams 40x20 0 /tmp/alt.html"}));
    EXPECT_EQ(w.document()->outputSettings.html5Path, L"/tmp/neu.html");
    EXPECT_EQ(form().flashFileName->text(), QStringLiteral("/tmp/neu.html"));
}

TEST_F(RenderPanel, AFailingProjectWriteQueuesNothing)
{
    MDIChildWin& w = singleRow(40, 20);
    w.document()->outputSettings.imagePath = L"/tmp/bild.tif";
    w.document()->batchRender = true;
    w.document()->state.hasProjectFile = 1;
    w.panorama()->name = L"/nonexistent-folder/projekt.krv";
    show(w);
    tool->on_OkButton_clicked();
    EXPECT_EQ(calls(), (Calls{"prepareOutputs 40x20 /tmp/bild.tif"}));
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler!"));
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Fehler beim Senden des Projekts an Batch-Renderer.\nSchreiben von "
                             "/nonexistent-folder/projekt.krv nicht möglich!"));
    EXPECT_TRUE(tool->isVisible());
}

TEST_F(RenderPanel, ACancelledProjectSaveQueuesNothingAndKeepsTheWindow)
{
    MDIChildWin& w = singleRow(40, 20);
    w.document()->outputSettings.imagePath = L"/tmp/bild.tif";
    w.document()->batchRender = true;
    recorded.prepareAnswer = false;
    show(w);
    tool->on_OkButton_clicked();
    EXPECT_EQ(calls(), (Calls{"prepareOutputs 40x20 /tmp/bild.tif"})) << "a format the check refused still queues";
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(w.document()->state.stage, 11);
}

TEST_F(RenderPanel, ADirectRenderIsRenderedOnlyWhenItsOutputsWereWritten)
{
    struct Case {
        tRenderError answer;
        int32_t stage;
        int boxes;
    };
    const Case cases[] = {{tRenderError::noError, 11, 0},
                          {tRenderError::unspecifiedError, 10, 1},
                          {tRenderError::saveError, 10, 0},
                          {tRenderError::userAbort, 10, 0},
                          {tRenderError::noValidOutput, 10, 0}};
    for (const Case& c : cases) {
        // 1001 megapixels.
        MDIChildWin& w = singleRow(1000, 1001000);
        w.document()->outputSettings.imagePath = L"/tmp/gross.tif";
        recorded.saveAnswer = c.answer;
        show(w);
        guiRecorder().prompts.clear();
        tool->on_OkButton_clicked();
        EXPECT_EQ(calls(), (Calls{"saveOutputs 1000x1001000"})) << int(c.answer);
        EXPECT_EQ(w.document()->state.stage, c.stage) << int(c.answer);
        ASSERT_EQ(int(guiRecorder().prompts.size()), c.boxes) << int(c.answer);
        if (c.boxes) {
            EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler"));
            EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("unbestimmter Fehler!"));
        }
        EXPECT_FALSE(tool->isVisible());
    }
}

TEST_F(RenderPanel, TheSaveCallbackRunsTheDialogAndTheStateCallbackNothing)
{
    MDIChildWin& w = multiRow(20.0, 10.0, 1.0);
    const vdr::BatchRenderer::FormatCheck check = panel->saveCallback();
    EXPECT_FALSE(check(tSaveDialogInitState::bothFormatsUnfit));
    EXPECT_EQ(vdr::saveAsImageDialog->rangeMode, 2);
    EXPECT_EQ(guiRecorder().modalRuns.size(), 1u);
    ToolboxRender::renderStateCallback()(vdr::tRenderState::rendered);
    (void)w;
}

// ---- Seen working: the render stage entered, sized, queued and rendered.

TEST_F(RenderPanel, SeenWorkingAMultiRowPanoramaQueuedForTheBatchRenderer)
{
    // 200 x 100 degrees at 40 pixels per degree: 8000 x 4000.
    MDIChildWin& w = multiRow(200.0, 100.0, 40.0);
    w.document()->state.hasProjectFile = 1;
    const std::wstring project = vdr::uiTempFolder() + L"render-panel.krv";
    w.panorama()->name = project;
    w.setToolMode(vdr::ToolMode::Render);
    w.modeController()->mode = vdr::ToolMode::Render;
    tool->showTool(5, ToolboxDialog::KindRender);
    tool->show();
    QApplication::processEvents();
    ASSERT_TRUE(tool->isVisible());
    ASSERT_EQ(tool->currentPanel, panel);

    form().pixelXEdit->setFocus();
    form().pixelXEdit->selectAll();
    QTest::keyClicks(form().pixelXEdit, "2000");
    QTest::keyClick(form().pixelXEdit, Qt::Key_Return);
    ASSERT_TRUE(tool->isVisible()) << "Enter in a size field does not press OK";
    EXPECT_EQ(form().pixelYEdit->value(), 1000);
    EXPECT_EQ(form().cropSizeEdit->value(), 25);
    EXPECT_EQ(form().renderSizeAccordion->fullText, QStringLiteral(" Ausgabegröße: 2.00 Megapixel"));

    QTest::mouseClick(form().batchRenderButton, Qt::LeftButton);
    EXPECT_TRUE(form().batchRenderButton->isChecked());
    EXPECT_FALSE(tool->OkButton->isEnabled());
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& save = static_cast<vdr::SaveAsImageDialog&>(dialog);
        openImageSection(save);
        save.ldrImgFileName->setText(QStringLiteral("/tmp/batch.tif"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form().renderSaveImgButton, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().modalRuns.size(), 1u);
    EXPECT_EQ(w.document()->outputSettings.imagePath, L"/tmp/batch.tif");
    EXPECT_EQ(form().imgFileName->text(), QStringLiteral("/tmp/batch.tif"));
    ASSERT_TRUE(tool->OkButton->isEnabled());
    korvane::test::saveTestScreen(tool->grab().toImage(), "render-panel-batch.png");

    QTest::mouseClick(tool->OkButton, Qt::LeftButton);
    EXPECT_EQ(calls(), (Calls{"prepareOutputs 2000x1000 /tmp/batch.tif",
                              "openBatchRenderer " + QString::fromStdWString(project).toStdString()}));
    EXPECT_EQ(w.document()->state.stage, 11);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(w.modeController()->mode, vdr::ToolMode::None);
    QFile::remove(QString::fromStdWString(project));
}

TEST_F(RenderPanel, SeenWorkingAMultiRowPanoramaRenderedInMemory)
{
    std::unique_ptr<korvane::test::InstalledPluginHost> host;
    if (!vdr::imagePluginHost())
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0);
    const std::wstring folder = vdr::uiTempFolder() + L"render-panel/";
    std::filesystem::create_directories(vdr::platform::toNativePath(folder));
    const std::vector<korvane::test::PinholeView> views = {{10.0, 0.0, 0.0, 60.0}, {50.0, 2.0, 0.0, 60.0}};
    std::vector<std::wstring> files = korvane::test::writeSphereJpegViews(views, 160, 120, 5, folder);

    MDIChildWin& w = window(vdr::kPanoramaMultiRow, 1);
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*w.panorama());
    vdr::PanoramaOptions& o = options(w);
    ASSERT_TRUE(pano.loadImages(files, false, nullptr, -1, true));
    for (size_t i = 0; i < pano.images.size(); ++i) {
        vdr::InputImage* image = pano.images[i];
        image->geometry.yaw = views[i].yaw;
        image->geometry.pitch = views[i].pitch;
        image->geometry.roll = views[i].roll;
        image->geometry.fieldOfView = views[i].fov;
        image->geometry.correction()->updateLUTs();
        image->selected = true;
        pano.selectedImages.append(image);
    }
    o.layout.layoutValid = 1;
    o.layout.focalSearch = 2;
    o.outputScale = 1.0;
    o.fillGaps = 0;
    pano.panoramaRange.kind = vdr::kProjectionSpherical;
    pano.panoramaRange.extent[0] = -15.0;
    pano.panoramaRange.extent[1] = 75.0;
    pano.panoramaRange.extent[2] = -25.0;
    pano.panoramaRange.extent[3] = 25.0;
    w.document()->state.stage = 10;
    show(w);
    ASSERT_FALSE(form().batchRenderButton->isChecked());
    EXPECT_EQ(tool->OkButton->text(), QStringLiteral("Berechnen"));
    const int width = form().pixelXEdit->value();
    const int height = form().pixelYEdit->value();
    ASSERT_GT(width, 100);
    QTest::mouseClick(tool->OkButton, Qt::LeftButton);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(w.document()->state.stage, 12);
    ASSERT_NE(pano.result, nullptr);
    // The render rounds the size it was shown to the nearest pixel where
    // the size query truncates: one pixel apart at most.
    EXPECT_NEAR(pano.result->getWidth(), width, 1);
    EXPECT_NEAR(pano.result->getHeight(), height, 1);
    EXPECT_EQ(o.pixelType, int32_t(vdr::kPixelRgbaHalf));
    EXPECT_TRUE(calls().empty());
    w.close();
    deliverPostedEvents();
    std::error_code ignored;
    std::filesystem::remove_all(vdr::platform::toNativePath(folder), ignored);
}

// ---- On an X server: the panel as the screen shows it.

using RenderPanelOnX = RenderPanel;

TEST_F(RenderPanelOnX, ThePanelInBatchModeGrabbedFromTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    MDIChildWin& w = multiRow(200.0, 100.0, 40.0);
    setOutputs(w, L"/tmp/berg");
    w.document()->batchRender = true;
    show(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(50);
    EXPECT_EQ(form().renderSaveAccordion->fullText, QStringLiteral(" Ausgabe - in Batch-Renderer"));
    EXPECT_EQ(form().hdrImgFileName->text(), QStringLiteral("/tmp/berg.exr"));
    EXPECT_TRUE(tool->OkButton->isEnabled());
    EXPECT_GE(tool->geometry().top(), 0);
    // The whole window (at 144 dpi it is taller than this screen).
    korvane::test::saveTestScreen(tool->grab().toImage(), "render-panel-on-x.png");
    tool->hide();
}

} // namespace
