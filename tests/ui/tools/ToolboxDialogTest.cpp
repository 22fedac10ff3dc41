// The tool window: widths and button places per panel, the navigation
// buttons, titles and help texts, the show and hide work, the placement,
// the callback entries, and the bottom buttons' handlers (OK with the crop
// step, Ready with the re-projection of an imported panorama and the
// stitch, Cancel of the focal tool with its backups, Reset, previous and
// next, Escape). Some cases put panels that record their calls in the
// tool window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QWindow>

#include "ui/GuiTestSupport.h"
#include "app/CoreUiCallbacks.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/ViewGeometry.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProbeCalls.h"
#include "ui/ProgressDialog.h"
#include "ui/tools/MyIconStyle.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using korvane::test::ProgressCounter;
using vdr::MDIChildWin;
using vdr::ToolboxDialog;

// Every call a recording panel receives, as "panel operation".
std::vector<std::string> panelCalls;

template <class Panel>
class Recording : public Panel {
public:
    Recording(ToolboxDialog* host, const char* name) : Panel(host), name_(name), content_(new QWidget(host))
    {
        content_->setObjectName(QString::fromLatin1(name));
        content_->setFixedSize(200, 120);
        content_->hide();
        host->mainLayout->addWidget(content_);
    }
    ~Recording() override { delete content_.data(); }

    QWidget* panelWidget() override { return content_; }
    void updateStyle(bool) override { log("updateStyle"); }
    void loadFromCurrent(vdr::ProjectDocument*) override { log("loadFromCurrent"); }
    void onShow() override { log("onShow"); }
    void onHide() override { log("onHide"); }
    void onPanelSet() override { log("onPanelSet"); }
    void okClicked(MDIChildWin*) override { log("okClicked"); }
    void readyClicked() override { log("readyClicked"); }
    void resetClicked(MDIChildWin*) override { log("resetClicked"); }
    void cancelClicked(MDIChildWin*) override { log("cancelClicked"); }
    void selectItem(int index, bool) override { log("selectItem " + std::to_string(index)); }

private:
    void log(const std::string& what) { panelCalls.push_back(name_ + " " + what); }
    std::string name_;
    QPointer<QWidget> content_;
};

int32_t stepValue(const std::vector<uint8_t>& step, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, step.data() + offset, 4);
    return v;
}

class ToolWindow : public ::testing::Test {
protected:
    // Single-row stitches the main window ran.
    int stitches = 0;
    void SetUp() override
    {
        korvane::test::probeCalls.clear();
        guiRecorder().clear();
        panelCalls.clear();
        saved_ = vdr::toolWindow;
        savedHeight_ = ToolboxDialog::firstScreenHeight;
        tool = vdr::toolWindow = new ToolboxDialog(&guiMainWindow());
        // The single-row stitch is the panorama's own test; here it only
        // counts and succeeds.
        guiMainWindow().stitchProbe = [this](vdr::singlerow::PanoramaSingleRow&, bool) {
            ++stitches;
            return true;
        };
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        main.stitchProbe = nullptr;
        tool->hide();
        korvane::test::closeDocumentWindows(windows_);
        delete tool;
        vdr::toolWindow = saved_;
        ToolboxDialog::firstScreenHeight = savedHeight_;
        main.endBusy(true);
        korvane::test::probeCalls.clear();
        guiRecorder().clear();
    }

    // A shown document window of the kind with n images of width x 16 at
    // the stage; the one the main window's commands act on.
    MDIChildWin& open(int32_t kind, int n, int32_t stage, int32_t width = 16)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Reise", kind);
        windows_.push_back(window);
        korvane::test::addTestImages(*window->panorama(), n, width, 16);
        window->document()->state.stage = stage;
        window->document()->options.layout.layoutValid = 1;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        korvane::test::probeCalls.clear();
        return *window;
    }

    // A recording panel in place of the window's own one.
    template <class Panel>
    static void replacePanel(Panel*& slot, std::type_identity_t<Panel>* panel)
    {
        delete slot;
        slot = panel;
    }

    // No current document window: the one set for the test is gone.
    void noDocument()
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Weg", 0);
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        delete window;
        deliverPostedEvents();
        ASSERT_EQ(guiMainWindow().currentDocumentWindow(), nullptr);
    }

    // The document's tool mode as the controller holds it (the stages of
    // the fixtures need not allow entering it).
    static void setMode(MDIChildWin& window, int32_t mode, int32_t index = 0)
    {
        window.modeController()->mode = mode;
        window.modeController()->currentIndex = index;
    }

    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        out.swap(panelCalls);
        return out;
    }

    // The dialog buttons in their two columns at the form's places (Reset
    // over Cancel at `left`, Ready over OK at `right`, the lower row at
    // `lowerY`), each `width` wide; a column whose text needs more grows
    // to its left, its right edge kept.
    void expectDialogButtons(QPoint left, QPoint right, int lowerY, int width)
    {
        const int rightGrowth = std::max({width, tool->ReadyButton->sizeHint().width(),
                                          tool->OkButton->sizeHint().width()}) - width;
        const int leftGrowth = std::max({width, tool->ResetButton->sizeHint().width(),
                                         tool->CancelButton->sizeHint().width()}) - width;
        EXPECT_EQ(tool->ReadyButton->pos(), right - QPoint(rightGrowth, 0));
        EXPECT_EQ(tool->OkButton->pos(), QPoint(right.x() - rightGrowth, lowerY));
        EXPECT_EQ(tool->ResetButton->pos(), left - QPoint(rightGrowth + leftGrowth, 0));
        EXPECT_EQ(tool->CancelButton->pos(), QPoint(left.x() - rightGrowth - leftGrowth, lowerY));
        EXPECT_EQ(tool->ReadyButton->width(), width + rightGrowth);
        EXPECT_EQ(tool->ResetButton->width(), width + leftGrowth);
    }

    ToolboxDialog* tool = nullptr;
    std::vector<QPointer<MDIChildWin>> windows_;
    ToolboxDialog* saved_ = nullptr;
    std::function<int()> savedHeight_;
};

using Calls = std::vector<std::string>;

// ---- Widths, places and titles.

TEST_F(ToolWindow, TheNarrowValueSetAtScaleOne)
{
    tool->setPanel(nullptr);
    EXPECT_EQ(tool->maximumWidth(), 306);
    EXPECT_EQ(tool->Desc->minimumWidth(), 297);
    EXPECT_EQ(tool->Desc->maximumWidth(), 297);
    expectDialogButtons(QPoint(118, 10), QPoint(212, 10), 40, 89);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Werkzeuge"));
    EXPECT_EQ(tool->windowFlags() & Qt::WindowCloseButtonHint, Qt::WindowFlags());
}

TEST_F(ToolWindow, TitlesHelpTextsAndPanelsByToolAndPanoramaKind)
{
    struct Case {
        int32_t kind;
        int32_t stage;
        int type;
        int toolKind;
        const char* title;
        const char* helpStart;
        bool okShown;
    };
    const Case cases[] = {
        {0, 1, 2, 1, "Brennweite und Horizont einstellen", "Um Bilder korrekt", true},
        {2, 1, 2, 1, "Vorgaben", "Um Bilder korrekt", true},
        {0, 5, 3, 1, "Bildausrichtung bearbeiten", "Sie können durch einen Mausklick", false},
        {2, 5, 3, 1, "Bildausrichtung bearbeiten", "Sie können mit der Maus ein Bild", false},
        {0, 10, 4, 1, "Belichtung", "Im oberen Teil", false},
        {2, 10, 4, 1, "Belichtung und Weißabgleich", "Im oberen Teil", false},
        {0, 11, 5, 2, "Panorama fertigstellen", "An den Markierungslinien kann die Fläche des Panoramas", true},
        {1, 11, 5, 2, "Fertigstellen", "An den Markierungslinien kann die Fläche des Bildes", true},
        {2, 11, 5, 2, "Panorama fertigstellen", "An den Markierungslinien kann die Fläche des Panoramas", true},
        {0, 4, 5, 3, "Bild beschneiden", "An den Markierungslinien kann die Fläche des Bildes", true},
        {0, 10, 6, 5, "Hotspots bearbeiten", "Hotspots werden in interaktive", true},
        {0, 10, 7, 1, "Horizont begradigen", "Sie können mit der Maus das Panorama", false},
        {0, 10, 8, 1, "Grafiken einfügen", "Sie können hier Bilddateien", false},
        {0, 10, 10, 1, "Detailanpassungen", "Korrigieren Sie Details", false},
        {0, 10, 11, 1, "Überblendungen bearbeiten", "Sie können den Überblendbereich", false},
        {0, 10, 12, 1, "HDR-Einstellungen bearbeiten", "Erstelle hier HDR-Bilder", true},
        {0, 10, 13, 0, "Bild nachbearbeiten", "Verbessere und verfeinere", true},
    };
    replacePanel(tool->alignPanel, new Recording<vdr::ToolboxAlign>(tool, "align"));
    replacePanel(tool->alignMrPanel, new Recording<vdr::ToolboxAlignMr>(tool, "alignMr"));
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    replacePanel(tool->horizonPanel, new Recording<vdr::ToolboxHorizon>(tool, "horizon"));
    replacePanel(tool->graphicsPanel, new Recording<vdr::ToolboxGraphics>(tool, "graphics"));
    replacePanel(tool->detailsPanel, new Recording<vdr::ToolboxDetails>(tool, "details"));
    replacePanel(tool->blendPanel, new Recording<vdr::ToolboxBlend>(tool, "blend"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.type));
        MDIChildWin& window = open(c.kind, 3, c.stage);
        tool->showTool(c.type, c.toolKind);
        EXPECT_EQ(tool->toolType, c.type);
        EXPECT_EQ(tool->toolKind, c.toolKind);
        EXPECT_EQ(tool->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(tool->Desc->text().startsWith(QString::fromUtf8(c.helpStart))) << tool->Desc->text().toStdString();
        EXPECT_EQ(!tool->OkButton->isHidden(), c.okShown);
        EXPECT_EQ(!tool->CancelButton->isHidden(), c.okShown);
        EXPECT_EQ(!tool->ReadyButton->isHidden(), !c.okShown);
        EXPECT_EQ(!tool->prevButton->isHidden(), !c.okShown);
        if (tool->currentPanel) {
            EXPECT_FALSE(tool->currentPanel->panelWidget()->isHidden());
        }
        delete &window;
    }
}

TEST_F(ToolWindow, WithoutADocumentShowToolChangesNothingAndAnUnknownTypeKeepsTheTexts)
{
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    open(0, 3, 10);
    tool->showTool(4, 1);
    ASSERT_EQ(tool->currentPanel, tool->exposurePanel);
    const QString title = tool->windowTitle();
    const QString help = tool->Desc->text();
    noDocument();
    tool->showTool(12, 0);
    EXPECT_EQ(tool->toolType, 4);
    EXPECT_EQ(tool->toolKind, 1);
    EXPECT_EQ(tool->currentPanel, tool->exposurePanel);
    EXPECT_EQ(tool->windowTitle(), title);

    open(0, 3, 10);
    tool->showTool(9, 1);
    EXPECT_EQ(tool->toolType, 9);
    EXPECT_EQ(tool->currentPanel, nullptr);
    EXPECT_TRUE(tool->exposurePanel->panelWidget()->isHidden());
    EXPECT_EQ(tool->windowTitle(), title);
    EXPECT_EQ(tool->Desc->text(), help);
    // The buttons of no panel: OK and Cancel.
    EXPECT_FALSE(tool->OkButton->isHidden());
    EXPECT_FALSE(tool->CancelButton->isHidden());
    EXPECT_TRUE(tool->ReadyButton->isHidden());
    EXPECT_TRUE(tool->ResetButton->isHidden());
}

// ---- Navigation.

TEST_F(ToolWindow, PreviousAndNextFollowTheItemAndTheTool)
{
    struct Case {
        int images;
        int type;
        int index;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {4, 3, 2, true, false}, {4, 3, 1, true, true},   {4, 3, 0, false, true},  {4, 4, 2, true, true},
        {4, 4, 3, true, false}, {4, 3, -1, false, false}, {4, 4, -1, false, false}, {1, 3, 0, false, false},
        {1, 4, 0, false, false}, {1, 10, 0, false, false}, {1, 11, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.images) + " " + std::to_string(c.type) + " " + std::to_string(c.index));
        MDIChildWin& window = open(0, c.images, 10);
        tool->showTool(c.type, 1);
        window.modeController()->currentIndex = c.index;
        tool->updateNavigation();
        EXPECT_EQ(tool->prevButton->isEnabled(), c.previous);
        EXPECT_EQ(tool->nextButton->isEnabled(), c.next);
        delete &window;
    }
}

TEST_F(ToolWindow, PreviousFromTheFirstSelectedImageOfAMultiRowPanoramaSelectsNone)
{
    MDIChildWin& window = open(2, 3, 10);
    auto& multi = static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    for (vdr::InputImage* image : multi.images) {
        image->selected = true;
        multi.selectedImages.append(image);
    }
    setMode(window, vdr::ToolMode::Exposure, 0);
    tool->showTool(4, 1);
    tool->updateNavigation();
    EXPECT_FALSE(tool->prevButton->isEnabled());
    EXPECT_TRUE(tool->nextButton->isEnabled());
    tool->on_prevButton_clicked();
    EXPECT_EQ(window.modeController()->currentIndex, -1);
}

TEST_F(ToolWindow, AMultiRowPanoramaStepsForwardAndBackOverTheImagesItIsMadeOf)
{
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    MDIChildWin& window = open(2, 4, 10);
    auto& multi = static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    // Image 2 was not matched: the panorama is made of the others.
    for (int k : {0, 1, 3})
        multi.selectedImages.append(multi.images[size_t(k)]);
    for (vdr::InputImage* image : multi.images)
        image->selected = true;
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Exposure, 0));
    window.setToolMode(vdr::ToolMode::Exposure);
    ASSERT_TRUE(tool->isVisible());
    // The tool opens on no image; the first step reaches the first one.
    EXPECT_EQ(window.modeController()->currentIndex, -1);
    EXPECT_FALSE(tool->prevButton->isEnabled());
    struct Step {
        QPushButton* button;
        int current;
        bool previous;
        bool next;
    };
    const Step steps[] = {
        {tool->nextButton, 0, false, true}, {tool->nextButton, 1, true, true}, {tool->nextButton, 3, true, false},
        {tool->prevButton, 1, true, true},  {tool->prevButton, 0, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.button == tool->nextButton ? ">>" : "<<") + " to " +
                     std::to_string(step.current));
        ASSERT_TRUE(step.button->isEnabled());
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_EQ(window.modeController()->currentIndex, step.current);
        EXPECT_TRUE(multi.images[size_t(step.current)]->selected);
        EXPECT_EQ(tool->prevButton->isEnabled(), step.previous);
        EXPECT_EQ(tool->nextButton->isEnabled(), step.next);
    }
}

TEST_F(ToolWindow, SeenWorkingTheExposureToolStepsThroughTheImages)
{
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    MDIChildWin& window = open(0, 4, 10);
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Exposure, 0));
    window.setToolMode(vdr::ToolMode::Exposure);
    ASSERT_TRUE(tool->isVisible());
    QTest::mouseClick(tool->nextButton, Qt::LeftButton);
    QTest::mouseClick(tool->nextButton, Qt::LeftButton);
    EXPECT_EQ(window.modeController()->currentIndex, 2);
    EXPECT_TRUE(tool->Desc->text().startsWith(QStringLiteral("Im oberen Teil des Fensters")));
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Belichtung"));
    // Escape leaves the exposure tool open.
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_TRUE(tool->isVisible());
    // Ready of a tool opened as part of the stitch starts the partial stitch
    // and leaves the window open.
    // The stitch goes back to plain scrolling first.
    QTest::mouseClick(tool->ReadyButton, Qt::LeftButton);
    EXPECT_EQ(stitches, 1);
    EXPECT_EQ(window.toolMode, vdr::ToolMode::None);
}

// ---- Show, hide and the panels' hooks.

TEST_F(ToolWindow, TheHdrToolHidesTheBannerOnScreensUpTo800Pixels)
{
    for (const int height : {800, 801}) {
        SCOPED_TRACE(height);
        ToolboxDialog::firstScreenHeight = [height] { return height; };
        MDIChildWin& window = open(0, 2, 10);
        setMode(window, vdr::ToolMode::HdrToneMapping);
        tool->showTool(12, 1);
        tool->show();
        EXPECT_EQ(tool->topWidget->isHidden(), height <= 800);
        tool->hide();
    }
}

TEST_F(ToolWindow, PanelHooksOfTheHdrAndFocalPanels)
{
    delete tool->hdrPanel;
    tool->hdrPanel = new Recording<vdr::ToolboxHDR>(tool, "hdr");
    tool->focalPanel = new Recording<vdr::ToolboxFocal>(tool, "focal");
    replacePanel(tool->detailsPanel, new Recording<vdr::ToolboxDetails>(tool, "details"));
    open(0, 2, 10);
    tool->setPanel(tool->hdrPanel);
    tool->setPanel(tool->hdrPanel);
    EXPECT_EQ(calls(), Calls{});
    tool->setPanel(tool->detailsPanel);
    EXPECT_EQ(calls(), Calls{"hdr onHide"});
    tool->setPanel(tool->focalPanel);
    tool->setPanel(tool->focalPanel);
    EXPECT_EQ(calls(), (Calls{"focal onPanelSet", "focal loadFromCurrent", "focal onPanelSet", "focal loadFromCurrent"}));
    EXPECT_FALSE(tool->focalPanel->panelWidget()->isHidden());
    EXPECT_TRUE(tool->hdrPanel->panelWidget()->isHidden());
}

TEST_F(ToolWindow, ShowAndHideWorkOncePerChangeAndTheGridRequestLastsUntilTheHide)
{
    auto* focal = new Recording<vdr::ToolboxFocal>(tool, "focal");
    tool->focalPanel = focal;
    replacePanel(tool->gridAlignPanel, new Recording<vdr::ToolboxGridAlign>(tool, "grid"));
    MDIChildWin& window = open(0, 2, 1);
    setMode(window, vdr::ToolMode::FocalLength);
    tool->showTool(2, 1);
    calls();
    tool->show();
    tool->show();
    EXPECT_EQ(window.busy, 1);
    Calls shown = calls();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "focal onShow"), 1);
    focal->gridRequested = true;
    tool->showTool(2, 1);
    EXPECT_EQ(tool->currentPanel, tool->gridAlignPanel);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Brennweite und Horizont einstellen"));
    tool->showTool(2, 1);
    EXPECT_TRUE(focal->gridRequested);
    calls();
    tool->hide();
    tool->hide();
    EXPECT_EQ(calls(), Calls{"grid onHide"});
    EXPECT_FALSE(focal->gridRequested);
    EXPECT_EQ(window.busy, 0);
}

TEST_F(ToolWindow, TheFocalToolAsksForAPlaceOverTheRightOfTheMainWindow)
{
    vdr::KorvaneQT& main = guiMainWindow();
    MDIChildWin& window = open(0, 2, 1);
    setMode(window, vdr::ToolMode::FocalLength);
    tool->showTool(2, 1);
    tool->show();
    const int W = main.width();
    const int centre = main.mapToGlobal(main.rect().center()).y();
    EXPECT_EQ(tool->pos().x(), main.x() + 2 * W / 3 + W / 9 - tool->width() / 2);
    EXPECT_EQ(tool->pos().y(), std::max(0, centre - tool->height() / 2));
    tool->hide();
    // Other tools are centred over the main window.
    setMode(window, vdr::ToolMode::Exposure);
    tool->showTool(4, 1);
    tool->show();
    const QPoint middle = main.mapToGlobal(main.rect().center());
    EXPECT_EQ(tool->pos(), QPoint(middle.x() - tool->width() / 2, middle.y() - tool->height() / 2));
}

TEST_F(ToolWindow, TheCallbackEntriesReachTheWindowAndAnswerFalseWithoutIt)
{
    const vdr::UiInterfaceCallbacks& ui = vdr::coreUiCallbacks.ui;
    MDIChildWin& window = open(0, 4, 10);
    setMode(window, vdr::ToolMode::Exposure, 0);
    tool->showTool(4, 1);
    EXPECT_FALSE(ui.isToolWindowVisible());
    tool->show();
    EXPECT_TRUE(ui.isToolWindowVisible());
    ui.selectToolItem(3, 0, 0);
    EXPECT_EQ(window.modeController()->currentIndex, 3);
    EXPECT_FALSE(tool->nextButton->isEnabled());
    window.modeController()->currentIndex = 1;
    ui.updateToolNavigation();
    EXPECT_TRUE(tool->nextButton->isEnabled());

    vdr::toolWindow = nullptr;
    EXPECT_FALSE(ui.isToolWindowVisible());
    ui.updateToolNavigation();
    ui.selectToolItem(2, 0, 0);
    EXPECT_EQ(window.modeController()->currentIndex, 1);
    vdr::toolWindow = tool;
}

// ---- The buttons.

TEST_F(ToolWindow, OkOfTheCropToolRecordsTheCornersInEighthsOfAPixel)
{
    MDIChildWin& window = open(0, 2, 1);
    auto& single = static_cast<vdr::singlerow::PanoramaSingleRow&>(*window.panorama());
    vdr::InputImage* first = single.images[0];
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::ImageCrop, 0));
    const double corners[4][2] = {{-0.3, 0.3}, {10.5, -0.3}, {10.5, 10.5}, {0.3, 10.5}};
    for (int k = 0; k < 4; ++k)
        single.cropQuad[k] = {corners[k][0], corners[k][1]};
    tool->showTool(5, 3);
    tool->show();
    tool->on_OkButton_clicked();
    EXPECT_FALSE(tool->isVisible());
    // Leaving the crop tool puts every image back.
    ASSERT_EQ(single.images.size(), 2u);
    ASSERT_EQ(single.images[0], first);
    const vdr::ImgHistory& history = first->history;
    ASSERT_EQ(history.size(), 1u);
    const std::vector<uint8_t>& step = history.step(0);
    ASSERT_EQ(step.size(), 36u);
    EXPECT_EQ(stepValue(step, 0), 2);
    const int32_t expected[8] = {-76, 76, 2688, -76, 2688, 2688, 76, 2688};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(stepValue(step, 4 + 4 * size_t(k)), expected[k]) << k;
    EXPECT_TRUE(window.document()->state.modified);
    EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::ImageSelection);
}

TEST_F(ToolWindow, OkAndCancelHideAlsoWithoutADocument)
{
    noDocument();
    for (QPushButton* button : {tool->OkButton, tool->CancelButton}) {
        tool->show();
        ASSERT_TRUE(tool->isVisible());
        button->click();
        EXPECT_FALSE(tool->isVisible()) << button->objectName().toStdString();
    }
}

TEST_F(ToolWindow, OkOfTheHotspotToolCommitsTheEditLeavesTheToolAndMarksTheDocument)
{
    replacePanel(tool->hotspotsPanel, new Recording<vdr::ToolboxHotspots>(tool, "hotspots"));
    MDIChildWin& window = open(0, 2, 10);
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Hotspots, 0));
    window.setToolMode(vdr::ToolMode::Hotspots);
    ASSERT_TRUE(tool->isVisible());
    window.document()->state.modified = 0;
    calls();
    tool->on_OkButton_clicked();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::None);
    EXPECT_EQ(window.toolMode, vdr::ToolMode::None);
    EXPECT_TRUE(window.document()->state.modified);
    // Leaving the tool clears the current panel before the window hides:
    // the hotspot panel hears the hide once, as the hotspot tool's panel.
    EXPECT_EQ(calls(), Calls{"hotspots onHide"});
    EXPECT_EQ(window.lastInvalidateLevel, 6);
}

TEST_F(ToolWindow, EscapeRunsCancelOnlyInTheDialogTools)
{
    tool->focalPanel = new Recording<vdr::ToolboxFocal>(tool, "focal");
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    MDIChildWin& window = open(0, 3, 10);
    setMode(window, vdr::ToolMode::Exposure);
    tool->showTool(4, 1);
    tool->show();
    calls();
    tool->reject();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(calls(), Calls{});
    tool->hide();

    setMode(window, vdr::ToolMode::FocalLength);
    tool->showTool(2, 1);
    tool->show();
    calls();
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_FALSE(tool->isVisible());
    const Calls after = calls();
    EXPECT_NE(std::find(after.begin(), after.end(), "focal cancelClicked"), after.end());
}

class ImportedPanorama : public ToolWindow {
protected:
    vdr::singlerow::PanoramaSingleRow& imported(MDIChildWin& window, double yaw)
    {
        auto& single = static_cast<vdr::singlerow::PanoramaSingleRow&>(*window.panorama());
        single.setPanoramaAngle(360.0, 0.5);
        single.angleRange.extent[0] = 0.0;
        single.angleRange.extent[1] = 360.0;
        single.angleRange.extent[2] = -90.0;
        single.angleRange.extent[3] = 90.0;
        single.images[0]->geometry.yaw = yaw;
        single.images[0]->geometry.pitch = 0.0;
        single.images[0]->geometry.roll = 0.0;
        return single;
    }
};

TEST_F(ImportedPanorama, ReadyAtTheNeutralYawOnlyStartsTheStitch)
{
    MDIChildWin& window = open(0, 1, 10);
    vdr::singlerow::PanoramaSingleRow& single = imported(window, 180.0);
    setMode(window, vdr::ToolMode::Horizon3D);
    tool->showTool(7, 1);
    ProgressCounter progress;
    tool->on_ReadyButton_clicked();
    // No reprojection: the two progress windows are the stitch's own (its
    // change to plain scrolling, then the stitch).
    EXPECT_EQ(progress.shows, 2);
    EXPECT_FALSE(window.document()->state.orientationApplied);
    EXPECT_EQ(single.importRotation[0][0], 1.0);
    EXPECT_EQ(stitches, 1);
}

TEST_F(ImportedPanorama, ReadyAfterATurnReprojectsAndComposesTheViewTransform)
{
    MDIChildWin& window = open(0, 1, 10, 64);
    vdr::singlerow::PanoramaSingleRow& single = imported(window, 190.0);
    const double before[4][4] = {{1, 0, 0, 0}, {0, 0.6, -0.8, 0}, {0, 0.8, 0.6, 0}, {0, 0, 0, 1}};
    std::memcpy(single.importRotation, before, sizeof before);
    setMode(window, vdr::ToolMode::Horizon3D);
    tool->showTool(7, 0);
    ProgressCounter progress;
    tool->on_ReadyButton_clicked();
    EXPECT_EQ(progress.shows, 1);
    EXPECT_TRUE(window.document()->state.orientationApplied);
    const vdr::CameraGeometry& g = single.images[0]->geometry;
    EXPECT_EQ(g.yaw, 180.0);
    EXPECT_EQ(g.pitch, 0.0);
    EXPECT_EQ(g.roll, 0.0);
    const double origin[3] = {0, 0, 0};
    const vdr::Mat4 r = vdr::orientationTransform(origin, 10.0 * 0.017453292519943295, 0.0, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += r[size_t(4 * i + k)] * before[k][j];
            EXPECT_DOUBLE_EQ(single.importRotation[i][j], sum) << i << "," << j;
        }
    // Kind 0: no stitch.
    EXPECT_EQ(stitches, 0);
}

TEST_F(ImportedPanorama, KindSixAlsoEntersTheRenderStageOnceStitched)
{
    for (const int32_t stage : {4, 10}) {
        SCOPED_TRACE(stage);
        MDIChildWin& window = open(0, 1, stage);
        imported(window, 180.0);
        setMode(window, vdr::ToolMode::Horizon3D);
        tool->showTool(7, ToolboxDialog::KindImportReady);
        stitches = 0;
        tool->on_ReadyButton_clicked();
        EXPECT_EQ(stitches, 1);
        // Once stitched, the render stage follows.
        EXPECT_EQ(window.toolMode == vdr::ToolMode::Render, stage > 4);
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete &window;
    }
}

class FocalCancel : public ToolWindow {
protected:
    // A multi-row document with three placed images, shown in the focal
    // tool with the grid 2 x 2.
    MDIChildWin& shownInFocalTool()
    {
        MDIChildWin& window = open(2, 3, 1);
        multi = &static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
        for (vdr::InputImage* image : multi->images)
            multi->selectedImages.append(image);
        multi->images[0]->geometry.yaw = 11.0;
        multi->gridAlign.rows = 2;
        multi->gridAlign.columns = 2;
        window.document()->options.focalLength = 24.0;
        window.document()->options.layout.filmWidth = 36.0;
        setMode(window, vdr::ToolMode::FocalLength);
        tool->showTool(2, 1);
        tool->show();
        return window;
    }
    vdr::PanoramaMultiRow* multi = nullptr;
};

TEST_F(FocalCancel, RestoresOptionsGridAndOrderButNotOrientationsAfterImagesWereAdded)
{
    MDIChildWin& window = shownInFocalTool();
    const int32_t quality = window.document()->options.detectionQuality;
    window.document()->options.focalLength = 50.0;
    window.document()->options.layout.filmWidth = 23.6;
    window.document()->options.detectionQuality = quality + 1;
    multi->gridAlign.rows = 5;
    multi->images[0]->geometry.yaw = 42.0;
    std::vector<vdr::InputImage*> added = korvane::test::addTestImages(*multi, 1);
    multi->selectedImages.clear();
    multi->selectedImages.append(added[0]);
    tool->on_CancelButton_clicked();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(window.document()->options.focalLength, 24.0);
    EXPECT_EQ(window.document()->options.layout.filmWidth, 36.0);
    EXPECT_EQ(window.document()->options.detectionQuality, quality);
    EXPECT_EQ(multi->gridAlign.rows, 2);
    ASSERT_EQ(multi->selectedImages.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(multi->selectedImages[i], multi->images[i]);
    EXPECT_EQ(multi->images[0]->geometry.yaw, 42.0);
}

TEST_F(FocalCancel, AfterAnImageWasRemovedKeepsTheArrangedList)
{
    MDIChildWin& window = shownInFocalTool();
    vdr::DocumentModeController& controller = *window.modeController();
    controller.selectOnly(1);
    ASSERT_TRUE(controller.removeSelectedImages());
    // What the removal command does next: the arranged list without it.
    multi->selectedImages.removeAt(1);
    ASSERT_EQ(multi->images.size(), 2u);
    tool->on_CancelButton_clicked();
    ASSERT_EQ(multi->selectedImages.size(), 2u);
    EXPECT_EQ(multi->selectedImages[0], multi->images[0]);
    EXPECT_EQ(multi->selectedImages[1], multi->images[1]);
}

TEST_F(ToolWindow, ResetOfTheGraphicsToolLeavesNoCurrentGraphic)
{
    MDIChildWin& window = open(0, 3, 10);
    setMode(window, vdr::ToolMode::Graphics, 1);
    tool->showTool(8, 1);
    tool->on_ResetButton_clicked();
    EXPECT_EQ(window.modeController()->currentIndex, -1);
    EXPECT_EQ(window.lastInvalidateLevel, 6);
}

TEST_F(ToolWindow, ResetOfTheToneToolsGoesToTheirPanels)
{
    delete tool->hdrPanel;
    tool->hdrPanel = new Recording<vdr::ToolboxHDR>(tool, "hdr");
    delete tool->renderPanel;
    tool->renderPanel = new Recording<vdr::ToolboxRender>(tool, "render");
    MDIChildWin& window = open(0, 3, 11);
    setMode(window, vdr::ToolMode::HdrToneMapping);
    tool->showTool(12, 1);
    calls();
    tool->on_ResetButton_clicked();
    EXPECT_EQ(calls(), (Calls{"hdr resetClicked", "hdr loadFromCurrent"}));
    setMode(window, vdr::ToolMode::Render);
    tool->showTool(5, 2);
    calls();
    tool->on_ResetButton_clicked();
    EXPECT_EQ(calls(), (Calls{"render resetClicked", "render loadFromCurrent"}));
}

TEST_F(ToolWindow, PicturesOfADialogAndANavigationTool)
{
    replacePanel(tool->exposurePanel, new Recording<vdr::ToolboxExposure>(tool, "exposure"));
    MDIChildWin& window = open(0, 3, 10);
    setMode(window, vdr::ToolMode::Exposure, 1);
    tool->showTool(4, 1);
    tool->show();
    korvane::test::saveTestScreen(tool->grab().toImage(), "toolwindow-exposure.png");
    tool->hide();
    setMode(window, vdr::ToolMode::FocalLength);
    tool->showTool(2, 1);
    tool->show();
    const QImage focal = tool->grab().toImage();
    korvane::test::saveTestScreen(focal, "toolwindow-focal.png");
    // The banner's gradient is drawn under the help text.
    const QImage banner = tool->bannerWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(banner.pixel(1, banner.height() - 2), banner.pixel(banner.width() - 2, banner.height() - 2));
    tool->hide();
    // A wide panel: the banner spans the wider window.
    delete tool->renderPanel;
    tool->renderPanel = new Recording<vdr::ToolboxRender>(tool, "render");
    window.document()->state.stage = 11;
    setMode(window, vdr::ToolMode::Render);
    tool->showTool(5, 2);
    tool->show();
    korvane::test::saveTestScreen(tool->grab().toImage(), "toolwindow-render.png");
    EXPECT_EQ(tool->width(), 384);
    EXPECT_EQ(tool->bannerWidget->width(), 384);
}

TEST(MyIconStyle, MenuIconsAre32PixelsScaled)
{
    vdr::MyIconStyle style(1.5);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize), 48);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonMargin), style.baseStyle()->pixelMetric(QStyle::PM_ButtonMargin));
}

TEST(ColourButtonIcon, TheSwatchHasAGreyFrame)
{
    QPushButton button;
    button.setIconSize(QSize(8, 6));
    vdr::setColourButtonIcon(&button, QColor(200, 10, 20));
    const QImage image = button.icon().pixmap(QSize(8, 6)).toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(48, 48, 48));
    EXPECT_EQ(image.pixelColor(7, 5), QColor(48, 48, 48));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(200, 10, 20));
}

} // namespace

// ---- At 144 dpi (a process of its own), and on an X server.

namespace {

using ToolWindowAt144Dpi = ToolWindow;

TEST_F(ToolWindowAt144Dpi, TheWideValueSetAndTheDialogButtons)
{
    ASSERT_EQ(vdr::dpiScaleFactor(tool), 1.5);
    delete tool->renderPanel;
    tool->renderPanel = new Recording<vdr::ToolboxRender>(tool, "render");
    tool->setPanel(tool->renderPanel);
    EXPECT_EQ(tool->maximumWidth(), 576);
    EXPECT_EQ(tool->Desc->minimumWidth(), 562);
    EXPECT_EQ(tool->Desc->maximumWidth(), 562);
    expectDialogButtons(QPoint(294, 15), QPoint(435, 15), 60, 133);
    open(0, 2, 11);
    tool->showTool(5, 2);
    ASSERT_EQ(tool->currentPanel, tool->renderPanel);
    EXPECT_EQ(tool->OkButton->y(), 10);
    EXPECT_EQ(tool->CancelButton->y(), 10);
    EXPECT_EQ(tool->ResetButton->pos(), QPoint(12, 10));
    EXPECT_FALSE(tool->ResetButton->isHidden());
    EXPECT_TRUE(tool->LoadButton->isHidden());
    // The bottom row's height: the OK button's bottom plus the same gap.
    EXPECT_EQ(tool->bottomWidget->height(), tool->OkButton->height() + 10 + 10);
}

using ToolWindowOnX = ToolWindow;

TEST_F(ToolWindowOnX, TheFocalToolOverTheMainWindowGrabbedFromTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    vdr::KorvaneQT& main = guiMainWindow();
    main.showNormal();
    main.resize(1000, 700);
    main.move(40, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    MDIChildWin& window = open(0, 3, 1, 120);
    setMode(window, vdr::ToolMode::FocalLength);
    tool->showTool(2, 1);
    tool->show();
    const QPoint asked = tool->pos();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(300);
    const QPoint reported = tool->pos();
    std::printf("tool window asked for (%d, %d), reported at (%d, %d)\n", asked.x(), asked.y(), reported.x(),
                reported.y());
    const int W = main.width();
    EXPECT_EQ(asked.x(), main.x() + 2 * W / 3 + W / 9 - tool->width() / 2);

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage whole = screen->grabWindow(0).toImage();
    korvane::test::saveTestScreen(whole, "toolwindow-focal-on-x.png");
    const QRect banner(tool->bannerWidget->mapToGlobal(QPoint(0, 0)), tool->bannerWidget->size());
    const QImage strip = whole.copy(banner).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(strip.isNull());
    // The gradient is drawn: the banner's colours differ across it.
    EXPECT_NE(strip.pixel(2, strip.height() / 2), strip.pixel(strip.width() - 3, strip.height() / 2));
    tool->hide();
}

} // namespace
