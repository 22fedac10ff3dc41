// The document window driven as a user would: keys on the canvas, clicks on
// the tab bar, drops of files, closing; each case checks the state the
// window and its recording neighbours are left in.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QLayout>
#include <QToolBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "support/InstalledPluginHost.h"
#include "threading/ThreadPool.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/ProbeCalls.h"
#include "ui/ProgramLanguage.h"
#include "ui/UiCallbacks.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using korvane::test::probeCalls;

std::vector<QString> calls(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* text : texts)
        out.push_back(QString::fromUtf8(text));
    return out;
}

std::vector<QString> recorded()
{
    return korvane::test::callsWithout(probeCalls, "updateWorkflowPanel");
}

QStringList tabTexts(MDIChildWin& window)
{
    QStringList texts;
    for (int i = 0; i < window.ui->DisplayModeTab->count(); ++i)
        texts.append(window.ui->DisplayModeTab->tabText(i));
    return texts;
}

// Counts the custom events of one type the main window is sent.
class EventCounter : public QObject {
public:
    explicit EventCounter(int type) : type_(type) { guiMainWindow().installEventFilter(this); }
    ~EventCounter() override { guiMainWindow().removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (int(event->type()) == type_)
            ++count;
        return false;
    }
    int count = 0;

private:
    int type_;
};

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        probeCalls.clear();
        guiRecorder().clear();
        savedToolWindow_ = vdr::toolWindow;
        vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
        saved_ = vdr::appSettings;
        // The scroll cases assume a document area smaller than their views:
        // without the tool bars, which set the window's least width.
        savedSize_ = guiMainWindow().size();
        for (QToolBar* bar : topToolBars())
            bar->hide();
        guiMainWindow().layout()->activate();
        guiMainWindow().resize(480, 360);
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        // A shown tool window keeps the main window busy until it hides.
        vdr::toolWindow->hide();
        main.setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        delete vdr::toolWindow;
        vdr::toolWindow = savedToolWindow_;
        for (QToolBar* bar : topToolBars())
            bar->show();
        guiMainWindow().resize(savedSize_);
        vdr::appSettings = saved_;
        probeCalls.clear();
        guiRecorder().clear();
    }

    // A shown window of the kind with `images` images of width x 16 placed
    // side by side (`step` apart), at stage 1 when it has images; the
    // window the main window's commands act on.
    MDIChildWin& open(int32_t kind, int images = 0, int32_t width = 100, int32_t step = 100)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Reise", kind);
        windows_.push_back(window);
        vdr::PanoramaBase* pano = window->panorama();
        korvane::test::addTestImages(*pano, images, width, 16);
        for (int i = 0; i < images; ++i)
            pano->images[size_t(i)]->workImage->positionX = i * step;
        if (images > 0)
            window->document()->state.stage = 1;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        probeCalls.clear();
        return *window;
    }

    std::vector<QPointer<MDIChildWin>> windows_;
    vdr::AppSettings saved_;
    static std::vector<QToolBar*> topToolBars()
    {
        const Ui::KorvaneQTClass& form = *guiMainWindow().ui;
        return {form.mainToolBar, form.groupToolBar, form.thumbnailToolBar, form.taskToolBar};
    }

    vdr::ToolboxDialog* savedToolWindow_ = nullptr;
    QSize savedSize_;
};

// ---- Closing.

TEST_F(DocumentWindow, ClosingTheOnlyWindowOpensTheNextNumberAndOneOfTwoNothing)
{
    vdr::KorvaneQT& main = guiMainWindow();
    // Only our windows remain (their going opens nothing while closing).
    main.closing = true;
    for (QMdiSubWindow* window : main.mdiArea->subWindowList())
        delete window;
    main.closing = false;
    MDIChildWin& only = open(0);
    const QString next = main.nextDocumentTitle();
    main.setCurrentDocumentWindowForTest(nullptr);
    EXPECT_TRUE(only.close());
    deliverPostedEvents();
    ASSERT_EQ(main.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main.mdiArea->subWindowList().front()->windowTitle(), next);

    MDIChildWin& second = open(0);
    EXPECT_TRUE(second.close());
    deliverPostedEvents();
    EXPECT_EQ(main.mdiArea->subWindowList().size(), 1);
}

TEST_F(DocumentWindow, OpensMaximisedAndOnlyTheFirstUnmaximiseGivesTheDefaultSize)
{
    MDIChildWin& window = open(0);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    window.showNormal();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.firstUnmaximize, 0);
    window.resize(500, 300);
    window.showMaximized();
    window.showNormal();
    EXPECT_EQ(window.size(), QSize(500, 300));
}

TEST_F(DocumentWindow, TheSaveQuestionAndItsAnswers)
{
    struct Case {
        bool modified;
        QMessageBox::StandardButton answer;
        bool toolWindowOpen;
        bool readyVisible;
        bool closes;
        std::vector<QString> calls;
    };
    const Case cases[] = {
        {false, QMessageBox::NoButton, false, false, true, {}},
        {true, QMessageBox::No, false, false, true, {}},
        {true, QMessageBox::Cancel, false, false, false, {}},
        {true, QMessageBox::Yes, false, false, false, calls({"saveProject (Reise)"})},
        {true, QMessageBox::Yes, true, false, false, calls({"ToolboxDialog::OkButton", "saveProject (Reise)"})},
        {true, QMessageBox::Yes, true, true, false, calls({"ToolboxDialog::ReadyButton", "saveProject (Reise)"})},
        {true, QMessageBox::No, true, false, true, calls({"ToolboxDialog::CancelButton"})},
    };
    // Which of the tool window's buttons the close pressed.
    for (QPushButton* button :
         {vdr::toolWindow->OkButton, vdr::toolWindow->ReadyButton, vdr::toolWindow->CancelButton}) {
        const QString name = button->objectName();
        QObject::connect(button, &QPushButton::clicked, vdr::toolWindow,
                         [name] { korvane::test::recordProbeCall(QStringLiteral("ToolboxDialog::") + name); });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        MDIChildWin& window = open(0);
        QPointer<MDIChildWin> watched = &window;
        window.document()->state.modified = c.modified;
        vdr::toolWindow->setVisible(c.toolWindowOpen);
        vdr::toolWindow->ReadyButton->setVisible(c.readyVisible);
        guiRecorder().clear();
        if (c.answer != QMessageBox::NoButton)
            guiRecorder().promptAnswers.push_back({c.answer});
        EXPECT_EQ(window.close(), c.closes);
        deliverPostedEvents();
        EXPECT_EQ(watched.isNull(), c.closes);
        EXPECT_EQ(recorded(), c.calls);
        if (!c.modified) {
            EXPECT_TRUE(guiRecorder().prompts.empty());
        } else {
            ASSERT_EQ(guiRecorder().prompts.size(), 1u);
            const vdr::PromptRequest& request = guiRecorder().prompts.front();
            EXPECT_EQ(request.text, QStringLiteral("Änderungen am Projekt Reise speichern ?"));
            EXPECT_EQ(request.title, QStringLiteral("Warnung"));
            EXPECT_EQ(request.parent, &guiMainWindow());
            EXPECT_EQ(request.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            EXPECT_EQ(request.defaultButton, QMessageBox::Yes);
        }
        probeCalls.clear();
        if (watched)
            watched->document()->state.modified = 0;
    }
}

// ---- Titles.

TEST_F(DocumentWindow, TitlesByStageKindTabAndZoom)
{
    struct Case {
        int32_t kind;
        int32_t stage;
        int32_t viewTab;
        int32_t zoom;
        const char* title;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "Reise"},
        {0, 1, 0, 2, "Reise - 3 Einzelbilder <1:3>"},
        {0, 1, 0, -2, "Reise - 3 Einzelbilder <3:1>"},
        {1, 1, 0, 0, "Reise - 3 Einzelbilder <1:1>"},
        {2, 1, 0, 2, "Reise - 3 Einzelbilder"},
        {2, 5, 2, 2, "Reise <1:3>"},
        {2, 5, 1, 2, "Reise"},
        {2, 0, 0, 0, "Reise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        MDIChildWin& window = open(c.kind, 3);
        window.document()->state.stage = c.stage;
        window.document()->state.viewTab = c.viewTab;
        window.viewState->zoomStep = c.zoom;
        window.updateTitle();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
    }
}

// The count of photographs in the title takes the plural form of the
// language of the run: one photograph is no "images".
TEST_F(DocumentWindow, TheTitleCountsItsPhotographsInEachLanguage)
{
    struct Case {
        const char* language;
        int images;
        const char* title;
    };
    const Case cases[] = {
        {"de", 1, "Reise - 1 Einzelbild"},      {"de", 2, "Reise - 2 Einzelbilder"},
        {"en", 1, "Reise - 1 source image"},    {"en", 2, "Reise - 2 source images"},
        {"fr", 1, "Reise - 1 image source"},    {"fr", 2, "Reise - 2 images sources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.images));
        korvane::test::ProgramLanguage language;
        language.install(c.language);
        MDIChildWin& window = open(2, c.images);
        window.updateTitle();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        language.restore();
    }
}

TEST_F(DocumentWindow, RenderedAndPreviewTitlesShowTheOutputSize)
{
    MDIChildWin& single = open(0, 3);
    auto& pano = dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(*single.panorama());
    single.document()->options.outputScale = 1.0;
    single.document()->options.workScale = 0.25;
    single.document()->state.stage = 5;
    single.viewState->zoomStep = 1;
    // Right after the stitch no crop is chosen yet: the preview is the
    // canvas of the three 100 x 16 work images side by side.
    single.updateTitle();
    EXPECT_EQ(single.windowTitle(), QStringLiteral("Reise [1200x64 Pixel] (Vorschau) <1:2>"));
    // A crop of 400 x 100 work pixels at work scale 0.25: 1600 x 400 at full
    // scale.
    pano.cropQuad[0] = {0.0, 0.0};
    pano.cropQuad[1] = {400.0, 0.0};
    pano.cropQuad[2] = {400.0, 100.0};
    pano.cropQuad[3] = {0.0, 100.0};
    single.updateTitle();
    EXPECT_EQ(single.windowTitle(), QStringLiteral("Reise [1600x400 Pixel] (Vorschau) <1:2>"));
    single.document()->state.stage = 12;
    single.updateTitle();
    EXPECT_EQ(single.windowTitle(), QStringLiteral("Reise [1600x400 Pixel] <1:2>"));
}

// ---- Tool modes.

TEST_F(DocumentWindow, FlatToolModesInstallTheirHandlerAndToolWindowPage)
{
    struct Case {
        int32_t mode;
        const std::type_info& handler;
        int tool;    // -1: hidden, -2: unchanged
        int context;
        bool overlayEnabled;
    };
    const Case cases[] = {
        {0, typeid(vdr::ScrollMouseHandler), -1, 0, true},
        {1, typeid(vdr::ImgSelectMouseHandler), -2, 0, true},
        {2, typeid(vdr::HorizonMouseHandler), 2, 1, false},
        {3, typeid(vdr::AlignMouseHandler), 3, 1, false},
        {4, typeid(vdr::BrightMouseHandler), 4, 1, false},
        {5, typeid(vdr::CropMouseHandler), 5, 2, false},
        {6, typeid(vdr::HotspotsMouseHandler), 6, 5, false},
        {8, typeid(vdr::GraphicsMouseHandler), 8, 1, false},
        {9, typeid(vdr::CropMouseHandler), 5, 3, false},
        {10, typeid(vdr::DetailsMouseHandler), 10, 1, false},
        {11, typeid(vdr::BlendMouseHandler), 11, 1, false},
        {12, typeid(vdr::ScrollMouseHandler), 12, 1, true},
        {13, typeid(vdr::ScrollMouseHandler), 13, 0, false},
    };
    MDIChildWin& window = open(0, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        vdr::toolWindow->hide();
        vdr::toolWindow->toolType = -2;
        window.renderer->overlay.enabled = true;
        window.setToolMode(c.mode);
        ASSERT_NE(window.mouseHandler, nullptr);
        const vdr::BaseMouseHandler& handler = *window.mouseHandler;
        EXPECT_EQ(typeid(handler), c.handler);
        EXPECT_EQ(window.toolMode, c.mode);
        if (c.tool >= 0) {
            EXPECT_TRUE(vdr::toolWindow->isVisible());
            EXPECT_EQ(vdr::toolWindow->toolType, c.tool);
            EXPECT_EQ(vdr::toolWindow->toolKind, c.context);
        } else {
            EXPECT_FALSE(vdr::toolWindow->isVisible());
            EXPECT_EQ(vdr::toolWindow->toolType, -2);
        }
        EXPECT_EQ(window.renderer->overlay.enabled, c.overlayEnabled);
        EXPECT_EQ(window.imageTooltips, c.mode == 1);
        EXPECT_EQ(window.acceptDrops, c.mode == 1);
        // Only the built panels become current.
        const vdr::ToolboxBase* panel = nullptr;
        if (c.mode == 2)
            panel = vdr::toolWindow->focalPanel;
        else if (c.mode == 3)
            panel = vdr::toolWindow->alignPanel;
        else if (c.mode == 5)
            panel = vdr::toolWindow->renderPanel;
        else if (c.mode == 4)
            panel = vdr::toolWindow->exposurePanel;
        else if (c.mode == 6)
            panel = vdr::toolWindow->hotspotsPanel;
        else if (c.mode == 8)
            panel = vdr::toolWindow->graphicsPanel;
        else if (c.mode == 10)
            panel = vdr::toolWindow->detailsPanel;
        else if (c.mode == 11)
            panel = vdr::toolWindow->blendPanel;
        else if (c.mode == 12)
            panel = vdr::toolWindow->hdrPanel;
        else if (c.mode == 13)
            panel = vdr::toolWindow->postProcessingPanel;
        EXPECT_EQ(vdr::toolWindow->currentPanel, panel);
    }
    // The exposure tool shows the exposure panel's flat-view widget.
    vdr::toolWindow->exposurePanel->flatViewWidget->hide();
    window.setToolMode(4);
    EXPECT_FALSE(vdr::toolWindow->exposurePanel->flatViewWidget->isHidden());
    // Mode 7 without a fixed angle keeps the handler.
    const vdr::BaseMouseHandler* before = window.mouseHandler.get();
    window.setToolMode(7);
    EXPECT_EQ(window.mouseHandler.get(), before);
}

TEST_F(DocumentWindow, LeavingTheAlignmentInvalidatesAtLevelOneAnyOtherChangeAtTwo)
{
    MDIChildWin& window = open(0, 3);
    const std::pair<int32_t, int32_t> changes[][2] = {
        {{3, 0}, {0, 1}}, {{0, 3}, {3, 2}}, {{3, 3}, {3, 2}}, {{1, 4}, {4, 2}}, {{3, 5}, {5, 1}},
    };
    for (const auto& change : changes) {
        window.setToolMode(change[0].first);
        window.setToolMode(change[0].second);
        EXPECT_EQ(window.lastInvalidateLevel, change[1].second) << change[0].first << " to " << change[0].second;
    }
}

TEST_F(DocumentWindow, The3DToolModesTellTheHandlerAndSetTheTabs)
{
    struct Case {
        int32_t mode;
        int32_t handlerMode;
        int tool;
        int context;
        bool newHandler;
        bool layout;
        const char* tabs;
        int32_t viewTab;
    };
    const Case cases[] = {
        {2, 0, 2, 1, false, false, "Einzelbilder", 0},
        {3, 3, 3, 1, false, true, "3D-Ansicht|2D-Ansicht", 1},
        {0, 0, -1, 0, false, false, "Einzelbilder", 0},
        {4, 4, 4, 1, false, false, "3D-Ansicht|2D-Ansicht", 2},
        {1, 0, -1, 0, false, false, "Einzelbilder", 0},
        {8, 8, 8, 1, false, false, "3D-Ansicht|2D-Ansicht", 2},
        {5, 5, 5, 2, false, false, "2D-Ansicht", 2},
        {7, 7, 7, 1, true, false, "2D-Ansicht", 2},
        {12, 12, 12, 1, true, false, "3D-Ansicht|2D-Ansicht", 2},
        {13, 0, -1, 0, false, false, "Einzelbilder", 0},
    };
    MDIChildWin& window = open(2, 3, 2000, 2000);
    ASSERT_NE(window.renderer3D(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        vdr::toolWindow->hide();
        vdr::toolWindow->toolType = -2;
        const vdr::BaseMouseHandler* before = window.mouseHandler.get();
        window.setToolMode(c.mode);
        const vdr::BaseMouseHandler& handler = *window.mouseHandler;
        EXPECT_EQ(typeid(handler), typeid(vdr::Mouse3DHandler));
        EXPECT_EQ(window.mouseHandler.get() != before, c.newHandler);
        EXPECT_EQ(dynamic_cast<const vdr::Mouse3DHandler&>(*window.mouseHandler).toolMode, c.handlerMode);
        if (c.tool >= 0) {
            EXPECT_EQ(vdr::toolWindow->toolType, c.tool);
            EXPECT_EQ(vdr::toolWindow->toolKind, c.context);
        } else {
            EXPECT_FALSE(vdr::toolWindow->isVisible());
        }
        EXPECT_EQ(window.renderer3D()->layoutMode, c.layout);
        EXPECT_EQ(window.renderer3D()->flatView.layoutMode, c.layout);
        EXPECT_EQ(tabTexts(window).join(QLatin1Char('|')), QString::fromUtf8(c.tabs));
        EXPECT_EQ(window.document()->state.viewTab, c.viewTab);
        EXPECT_EQ(window.viewOfPage(window.ui->DisplayModeTab->currentWidget()), c.viewTab);
        // Before alignment the focal-length tool stays on the input images too.
        EXPECT_EQ(window.acceptDrops, c.viewTab == 0 && (c.tool < 0 || c.mode == 2));
    }
}

TEST_F(DocumentWindow, TheRenderToolFitsThe2DTabToItsWidth)
{
    MDIChildWin& window = open(2, 3, 2000, 2000);
    window.setToolMode(5);
    EXPECT_EQ(tabTexts(window), QStringList{QStringLiteral("2D-Ansicht")});
    EXPECT_EQ(window.ui->DisplayModeTab->currentWidget(), window.ui->View2DTab);
    const int room = window.canvas->viewport()->width();
    ASSERT_GT(room, 0);
    int32_t width = 0, height = 0;
    window.panorama()->canvasSize(width, height);
    int expected = 0;
    while (expected < 15 && width / (expected + 1) > room)
        ++expected;
    EXPECT_EQ(window.viewState->zoomStep, expected);
}

TEST_F(DocumentWindow, AFixedAngleUsesThe3DTableWithTheFlatRenderer)
{
    MDIChildWin& window = open(0, 3);
    auto* pano = dynamic_cast<vdr::singlerow::PanoramaSingleRow*>(window.panorama());
    ASSERT_NE(pano, nullptr);
    pano->setPanoramaAngle(360.0, 0.5);
    ASSERT_TRUE(pano->isPanoramaAngleSet());
    window.setToolMode(7);
    const vdr::BaseMouseHandler& handler = *window.mouseHandler;
    EXPECT_EQ(typeid(handler), typeid(vdr::Mouse3DHandler));
    EXPECT_EQ(dynamic_cast<const vdr::Mouse3DHandler&>(*window.mouseHandler).toolMode, 7);
    EXPECT_EQ(vdr::toolWindow->toolType, 7);
}

// ---- Tab changes.

TEST_F(DocumentWindow, ClickingTheTabsSetsDropsKeepsScrollAndHandsTheDirectionOn)
{
    MDIChildWin& window = open(2, 3, 2000, 2000);
    QTabBar* bar = window.ui->DisplayModeTab->tabBar();
    ASSERT_EQ(tabTexts(window).size(), 3);
    auto click = [&](int index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); };

    // Drops: the input-images tab before alignment only.
    click(1);
    EXPECT_EQ(window.document()->state.viewTab, 1);
    EXPECT_EQ(window.acceptDrops, 0);
    click(0);
    EXPECT_EQ(window.document()->state.viewTab, 0);
    EXPECT_EQ(window.acceptDrops, 1);
    window.document()->state.stage = 2;
    click(2);
    click(0);
    EXPECT_EQ(window.acceptDrops, 0);
    window.document()->state.stage = 1;

    // Each tab keeps its own scroll position.
    uiScrollBar(&window, 1, 2, 100000);
    uiScrollBar(&window, 1, 0, 50);
    click(2);
    EXPECT_EQ(window.savedScroll[0][0], 50);
    uiScrollBar(&window, 1, 2, 100000);
    uiScrollBar(&window, 1, 0, 70);
    click(0);
    EXPECT_EQ(window.savedScroll[2][0], 70);
    EXPECT_EQ(uiScrollBar(&window, 1, 1, 0), 50);

    // Leaving the 3D view hands its direction to the 2D view.
    click(1);
    vdr::Renderer3D& spherical = *window.renderer3D();
    spherical.camera.yaw = 30.0;
    spherical.camera.pitch = 10.0;
    spherical.camera.fov = 90.0;
    spherical.cacheValid = true;
    uiScrollBar(&window, 1, 2, 36000);
    uiScrollBar(&window, 0, 2, 18000);
    click(2);
    // The flat view scrolls to the direction; its centre reads it back.
    double yaw = 0.0, pitch = 0.0, horizontal = 0.0, vertical = 0.0;
    ASSERT_TRUE(spherical.currentView(yaw, pitch, horizontal, vertical, window.viewState.get()));
    EXPECT_NEAR(yaw, 30.0, 0.1);
    EXPECT_NEAR(pitch, 10.0, 0.1);
    EXPECT_FALSE(spherical.cacheValid);
}

TEST_F(DocumentWindow, HiddenPagesComeBackAtTheirPositions)
{
    MDIChildWin& window = open(2, 3);
    QWidget* input = window.ui->InputImagesTab;
    QWidget* sphere = window.ui->View3DTab;
    QWidget* flat = window.ui->View2DTab;
    for (QWidget* page : {input, sphere, flat})
        window.setTabVisible(page, false);
    EXPECT_TRUE(tabTexts(window).isEmpty());
    window.setTabVisible(flat, true);
    window.setTabVisible(sphere, true);
    EXPECT_EQ(tabTexts(window).join(QLatin1Char('|')), QStringLiteral("3D-Ansicht|2D-Ansicht"));
    window.setTabVisible(input, true);
    window.setTabVisible(input, true);
    EXPECT_EQ(tabTexts(window).join(QLatin1Char('|')), QStringLiteral("Einzelbilder|3D-Ansicht|2D-Ansicht"));
    window.setTabVisible(sphere, false);
    window.setTabVisible(sphere, true);
    EXPECT_EQ(tabTexts(window).join(QLatin1Char('|')), QStringLiteral("Einzelbilder|3D-Ansicht|2D-Ansicht"));
    EXPECT_FALSE(window.ui->DisplayModeTab->tabIcon(1).isNull());
    // The tabs' height: 39 at 96 DPI, 0 while hidden.
    EXPECT_EQ(window.ui->DisplayModeTab->height(), 39);
    window.showViewTabs(false);
    EXPECT_EQ(window.ui->DisplayModeTab->maximumHeight(), 0);
}

// ---- Zoom and scrolling.

TEST_F(DocumentWindow, ZoomStepsOutsideTheRangeAreRefusedAndAStepSendsOneThumbnailEvent)
{
    MDIChildWin& window = open(0, 3);
    EventCounter thumbnails(vdr::kThumbnailViewEvent);
    EXPECT_FALSE(window.zoomBy(16));
    EXPECT_FALSE(window.zoomBy(-7));
    EXPECT_EQ(thumbnails.count, 0);
    EXPECT_EQ(window.viewState->zoomStep, 0);
    EXPECT_TRUE(window.zoomBy(2));
    EXPECT_EQ(thumbnails.count, 1);
    EXPECT_EQ(window.viewState->zoomStep, 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Reise - 3 Einzelbilder <1:3>"));
    EXPECT_EQ(window.lastInvalidateLevel, 2);
}

TEST_F(DocumentWindow, ScrollingToAnImageAndTheImageAtTheScrollPosition)
{
    MDIChildWin& window = open(0, 3, 2000, 1800);
    const int room = window.canvas->viewport()->width();
    // The panorama lays its images out itself.
    const vdr::InputImages& images = window.panorama()->images;
    const int32_t second = images[1]->workImage->positionX;
    const int32_t third = images[2]->workImage->positionX;
    ASSERT_GT(second, 0);
    ASSERT_GT(third, second);
    for (int32_t zoom : {-2, 0, 2}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(window.zoomBy(zoom));
        auto screen = [&](int32_t x) { return zoom > 0 ? x / (zoom + 1) : x * (1 - zoom); };
        window.scrollToImage(1);
        EXPECT_EQ(uiScrollBar(&window, 1, 1, 0), screen(second) - room / 10);
        window.scrollToOverlap(1);
        EXPECT_EQ(uiScrollBar(&window, 1, 1, 0), screen(third) - room / 10);
        const std::pair<int32_t, int32_t> positions[] = {
            {0, 0}, {second - 6, 0}, {second + 6, 1}, {third - 6, 1}, {third + 6, 0}};
        for (const auto& [pano, image] : positions) {
            uiScrollBar(&window, 1, 0, screen(pano));
            EXPECT_EQ(window.imageAtScrollPosition(), image) << pano;
        }
    }
}

// ---- Keys.

TEST_F(DocumentWindow, KeysOfTheHotspotAndDetailsTools)
{
    // Delete removes the current hotspot in the hotspot tool only.
    MDIChildWin& window = open(0, 3);
    vdr::HotspotSet& hotspots = *window.panorama()->hotspots;
    for (int i = 0; i < 2; ++i) {
        auto flare = std::make_unique<vdr::HotspotEntry>();
        flare->kind = 7;
        hotspots.add(std::move(flare));
    }
    window.setToolMode(1);
    hotspots.current = hotspots.items[0].get();
    QTest::keyClick(window.canvas, Qt::Key_Delete);
    EXPECT_EQ(hotspots.items.size(), 2u);
    window.setToolMode(6);
    hotspots.current = hotspots.items[0].get();
    QTest::keyClick(window.canvas, Qt::Key_Delete);
    QTest::keyClick(window.canvas, Qt::Key_Left);
    EXPECT_EQ(hotspots.items.size(), 1u);
    EXPECT_EQ(hotspots.current, nullptr);

    // The details keys move, step and reset the tiles of the current overlap.
    auto& single = static_cast<vdr::singlerow::PanoramaSingleRow&>(*window.panorama());
    korvane::test::addTestPairs(single, 8);
    vdr::singlerow::PairDetails& pair = *single.pairs[0];
    pair.tiles = {{0, 0, 4, 16, 0, 0}, {4, 0, 8, 16, 0, 0}};
    pair.savedTiles = pair.tiles;
    pair.selectedTiles = {0};
    window.modeController()->currentIndex = 0;
    window.setToolMode(10);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Right,
                        Qt::Key_PageDown, Qt::Key_Delete})
        QTest::keyClick(window.canvas, key);
    EXPECT_EQ(pair.tiles[0].dx, 1);
    EXPECT_EQ(pair.tiles[0].dy, 1);
    EXPECT_EQ(pair.tiles[1].dx, -1);
    EXPECT_EQ(pair.selectedTiles, std::vector<int32_t>{0});
    QTest::keyClick(window.canvas, Qt::Key_0);
    EXPECT_EQ(pair.tiles[0].dx, 0);
    EXPECT_EQ(pair.tiles[0].dy, 0);
}

// ---- Drops and events.

class DroppedFiles : public DocumentWindow {
protected:
    static void SetUpTestSuite()
    {
        host_ = korvane::test::InstalledPluginHost::unlessInstalled();
    }
    static void TearDownTestSuite() { host_.reset(); }

    void SetUp() override
    {
        DocumentWindow::SetUp();
        folder_ = std::filesystem::temp_directory_path() / "drops";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const char* name : {"b.bmp", "c.bmp", "d.bmp"}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor(120, 90, 60));
            ASSERT_TRUE(image.save(QString::fromStdString((folder_ / name).string()), "BMP"));
        }
        for (const char* name : {"a.krv", "z.krv"}) {
            std::ofstream out(folder_ / name, std::ios::binary);
            const char header[16] = {'K', 'R', 'V', 'F', 0};
            out.write(header, sizeof header);
        }
    }
    void TearDown() override
    {
        DocumentWindow::TearDown();
        std::filesystem::remove_all(folder_);
    }

    QUrl url(const char* name) const { return QUrl::fromLocalFile(QString::fromStdString((folder_ / name).string())); }
    std::wstring path(const char* name) const { return (folder_ / name).wstring(); }

    // As a drag would: the drop goes to the widget that accepted the drag.
    void drop(MDIChildWin& window, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.canvas->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.canvas->viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    std::filesystem::path folder_;
    static std::unique_ptr<korvane::test::InstalledPluginHost> host_;
};

std::unique_ptr<korvane::test::InstalledPluginHost> DroppedFiles::host_;

TEST_F(DroppedFiles, AProjectSortedFirstIsOpenedAndImagesLoadIntoTheSelectionTool)
{
    MDIChildWin& window = open(0);
    drop(window, {url("c.bmp"), url("a.krv"), url("b.bmp")});
    EXPECT_EQ(recorded(), std::vector<QString>{QStringLiteral("loadProject (%1, 0, false)")
                                                   .arg(QString::fromStdWString(path("a.krv")))});
    EXPECT_TRUE(window.panorama()->images.empty());

    probeCalls.clear();
    drop(window, {url("d.bmp"), url("b.bmp"), QUrl(QStringLiteral("https://example.org/e.jpg"))});
    ASSERT_EQ(window.panorama()->images.size(), 2u);
    EXPECT_EQ(vdr::sourcePath(*window.panorama()->images[0]), path("b.bmp"));
    EXPECT_EQ(vdr::sourcePath(*window.panorama()->images[1]), path("d.bmp"));
    EXPECT_EQ(window.toolMode, 1);
    EXPECT_EQ(window.modeController()->mode, 1);
    EXPECT_EQ(window.acceptDrops, 1);
    EXPECT_EQ(vdr::appSettings.recentFiles.importDir, vdr::directoryOfPath(path("b.bmp")));
    EXPECT_EQ(window.windowTitle().left(22), QStringLiteral("Reise - 2 Einzelbilder"));
}

TEST_F(DroppedFiles, AProjectSortedAfterImagesGoesToTheLoaderWithThem)
{
    MDIChildWin& window = open(0);
    vdr::appSettings.recentFiles.importDir = L"/alt/";
    drop(window, {url("z.krv"), url("b.bmp")});
    EXPECT_TRUE(recorded().empty());
    // The loader stops at the project file and names it.
    EXPECT_EQ(window.panorama()->images.size(), 1u);
    EXPECT_EQ(vdr::appSettings.recentFiles.importDir, L"/alt/");
    EXPECT_EQ(window.toolMode, 1);
}

TEST_F(DocumentWindow, TheEditToolsEventsOpenTheirEditors)
{
    MDIChildWin& window = open(2, 3);
    vdr::KorvaneQT& main = guiMainWindow();
    window.document()->options.layout.layoutValid = 1;
    int alignments = 0;
    main.alignmentProbe = [&](vdr::PanoramaMultiRow&, bool) { ++alignments; };
    int shownA = -1, shownB = -1;
    guiRecorder().clear();
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& editor = static_cast<vdr::KeypointEditorDialog&>(dialog);
        shownA = editor.imageA;
        shownB = editor.imageB;
        return int(QDialog::Rejected);
    });
    vdr::KeypointEditorEvent keypoints(1, 2);
    QCoreApplication::sendEvent(&window, &keypoints);
    main.alignmentProbe = nullptr;
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::KeypointEditorDialog")});
    EXPECT_EQ(shownA, 1);
    EXPECT_EQ(shownB, 2);
    // Nothing changed in the editor: the panorama goes on from the exposure
    // fit, after one quiet alignment.
    EXPECT_EQ(alignments, 1);
    EXPECT_EQ(window.document()->state.stage, 10);

    // The image alignment tool needs an aligned panorama.
    window.document()->state.stage = 1;
    const int32_t before = window.toolMode;
    vdr::OpenImgAlignEvent align(2);
    QCoreApplication::sendEvent(&window, &align);
    EXPECT_EQ(window.toolMode, before);
    EXPECT_TRUE(recorded().empty());
}

// ---- The image manager dock.

TEST_F(DocumentWindow, TheImageManagerDockTakesItsSizeFromTheSettings)
{
    for (int32_t area : {1, 2, 4, 8}) {
        SCOPED_TRACE(area);
        MDIChildWin& window = open(0, 3);
        // Room for the panel beside or below the view.
        window.resize(1000, 900);
        vdr::appSettings.imageManager.dockArea = area;
        // Both above the panel's least size.
        vdr::appSettings.imageManager.width = 420;
        vdr::appSettings.imageManager.height = 380;
        window.showImageManager();
        ASSERT_NE(window.imageManager, nullptr);
        vdr::ImageManageWidget* dock = window.imageManager;
        EXPECT_EQ(window.inner->dockWidgetArea(dock), Qt::DockWidgetArea(area));
        if (area <= 2)
            EXPECT_EQ(dock->width(), 420);
        else
            EXPECT_EQ(dock->height(), 380);
        window.showImageManager();
        EXPECT_EQ(window.imageManager, dock);
        // Closing stores the size the user left it at: a side dock's width,
        // the content height of a dock above or below.
        if (area <= 2)
            dock->resize(437, dock->height());
        else
            dock->resize(dock->width(), 433);
        const int content = dock->widget()->height();
        window.closeImageManager();
        EXPECT_EQ(window.imageManager, nullptr);
        EXPECT_EQ(area <= 2 ? vdr::appSettings.imageManager.width : vdr::appSettings.imageManager.height,
                  area <= 2 ? 437 : content);
    }
    MDIChildWin& fixed = open(0, 3);
    dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(*fixed.panorama()).setPanoramaAngle(180.0, 0.5);
    fixed.showImageManager();
    EXPECT_EQ(fixed.imageManager, nullptr);
}

TEST_F(DocumentWindow, ABracketedImageSelectsItsWholeStack)
{
    MDIChildWin& window = open(2, 6);
    auto& pano = dynamic_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    for (int i = 0; i < 6; ++i)
        pano.images[size_t(i)]->stackIndex = i / 3;
    pano.hdrProperties.bracketSetCount = 2;
    auto selected = [&] {
        std::vector<int32_t> out;
        for (size_t i = 0; i < pano.images.size(); ++i)
            if (pano.images[i]->selected)
                out.push_back(int32_t(i));
        return out;
    };
    window.document()->options.hdrMode = 1;
    EXPECT_TRUE(window.selectImageWithBracket(4));
    EXPECT_EQ(selected(), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_FALSE(window.selectImageWithBracket(4));
    window.document()->options.hdrMode = 0;
    EXPECT_TRUE(window.selectImageWithBracket(1));
    EXPECT_EQ(selected(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(window.selectImageWithBracket(9));
    EXPECT_TRUE(selected().empty());
    MDIChildWin& single = open(0, 3);
    EXPECT_FALSE(single.selectImageWithBracket(0));
}

// ---- Conversion to multi-row.

TEST_F(DroppedFiles, ConvertingToMultiRowKeepsPathsGeometryAndMapsTheLensModes)
{
    const std::pair<int32_t, int32_t> barrels[] = {{128, 1}, {2, 2}, {0, 0}};
    for (const auto& [single, multi] : barrels) {
        SCOPED_TRACE(single);
        MDIChildWin& window = open(0);
        drop(window, {url("b.bmp"), url("c.bmp")});
        ASSERT_EQ(window.panorama()->images.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            vdr::CameraGeometry& geometry = window.panorama()->images[size_t(i)]->geometry;
            geometry.circleCentreX = 0.4 + i * 0.1;
            geometry.circleCentreY = 0.45;
            geometry.circleDiameter = 0.9;
        }
        vdr::PanoramaOptions& options = window.document()->options;
        options.srBarrelMode = single;
        options.srFalloffMode = 3;
        options.layout.layoutFocalLength = 8.5;
        options.colourFactors[2] = 1.25;
        window.showImageManager();
        window.convertToMultiRow();
        ASSERT_EQ(window.panorama()->kind, vdr::kPanoramaMultiRow);
        ASSERT_NE(window.renderer3D(), nullptr);
        const vdr::PanoramaOptions& now = window.document()->options;
        EXPECT_EQ(now.mrBarrelMode, multi);
        EXPECT_EQ(now.mrFalloffMode, 3);
        EXPECT_EQ(now.layout.layoutFocalLength, 8.5);
        EXPECT_EQ(now.colourFactors[2], 1.25);
        ASSERT_EQ(window.panorama()->images.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const vdr::InputImage& image = *window.panorama()->images[size_t(i)];
            EXPECT_EQ(vdr::sourcePath(image), path(i == 0 ? "b.bmp" : "c.bmp"));
            EXPECT_DOUBLE_EQ(image.geometry.circleCentreX, 0.4 + i * 0.1);
            EXPECT_DOUBLE_EQ(image.geometry.circleCentreY, 0.45);
            EXPECT_DOUBLE_EQ(image.geometry.circleDiameter, 0.9);
        }
        EXPECT_NE(window.imageManager, nullptr);
        EXPECT_EQ(window.toolMode, 1);
        EXPECT_EQ(window.ui->DisplayModeTab->height(), 39);
    }
}

// ---- The disk-space question.

TEST_F(DocumentWindow, TheDiskSpaceQuestionNamesTheDriveAndBothFigures)
{
    MDIChildWin& window = open(0);
    for (auto [answer, result] : {std::pair{QMessageBox::Yes, 0}, std::pair{QMessageBox::No, 1}}) {
        guiRecorder().clear();
        guiRecorder().promptAnswers.push_back({answer});
        EXPECT_EQ(window.askDiskSpace(5000, 3000, 'C'), result);
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        const vdr::PromptRequest& request = guiRecorder().prompts.front();
        EXPECT_EQ(request.title, QStringLiteral("Unzureichender Speicherplatz"));
        EXPECT_TRUE(request.text.startsWith(QStringLiteral("Auf Laufwerk C: ist möglicherweise")));
        EXPECT_TRUE(request.text.contains(QStringLiteral("Es werden ungefähr 5000 MB benötigt, 3000 MB stehen zur "
                                                         "Verfügung.")));
        EXPECT_EQ(request.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(request.defaultButton, QMessageBox::Yes);
    }
    // An empty document needs no space.
    guiRecorder().clear();
    EXPECT_EQ(window.checkDiskSpace(), 1);
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

// ---- The live preview's signal.

TEST_F(DocumentWindow, APreviewFromAPoolWorkerRepaintsOnTheGuiThread)
{
    MDIChildWin& window = open(2, 3);
    ASSERT_TRUE(vdr::mainPool.isRunning());
    vdr::mainPool.enqueue([&window] { window.previewCallback(1); });
    vdr::mainPool.waitAll();
    deliverPostedEvents();
    EXPECT_EQ(window.previewRepaints, 0);
    vdr::mainPool.enqueue([&window] { window.previewCallback(0); });
    vdr::mainPool.waitAll();
    EXPECT_EQ(window.previewRepaints, 0);
    deliverPostedEvents();
    EXPECT_EQ(window.previewRepaints, 1);
}

// ---- Document numbers.

TEST_F(DocumentWindow, TwoWindowsNumberedZeroKeepTheirWorkFilesApart)
{
    MDIChildWin& first = open(0, 3);
    MDIChildWin& second = open(0, 3);
    ASSERT_EQ(first.document()->state.documentNumber, 0);
    ASSERT_EQ(second.document()->state.documentNumber, 0);
    ASSERT_TRUE(first.panorama()->backupWorkImages());
    ASSERT_TRUE(second.panorama()->backupWorkImages());
    auto files = [](MDIChildWin& window) {
        std::set<std::wstring> out;
        for (vdr::InputImage* image : window.panorama()->images)
            out.insert(image->workImage->sourceInfo.workFile.path);
        return out;
    };
    const std::set<std::wstring> a = files(first), b = files(second);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_TRUE(first.close());
    deliverPostedEvents();
    for (const std::wstring& file : a)
        EXPECT_FALSE(std::filesystem::exists(file));
    for (const std::wstring& file : b)
        EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace

namespace {

TEST_F(DocumentWindow, AFullRenderSwitchesAMultiRowWindowToTheFlatRendererAndBack)
{
    MDIChildWin& window = open(2, 3);
    ASSERT_NE(window.renderer3D(), nullptr);
    window.renderer->overlay.enabled = true;
    EventCounter thumbnails(vdr::kThumbnailRenderEvent);
    window.document()->state.stage = 12;
    window.setToolMode(0);
    EXPECT_EQ(window.renderer3D(), nullptr);
    ASSERT_NE(window.renderer, nullptr);
    EXPECT_TRUE(window.renderer->overlay.enabled);
    EXPECT_EQ(window.ui->DisplayModeTab->maximumHeight(), 0);
    EXPECT_GE(thumbnails.count, 1);
    window.document()->state.stage = 10;
    window.setToolMode(1);
    ASSERT_NE(window.renderer3D(), nullptr);
    EXPECT_TRUE(window.renderer->overlay.enabled);
    EXPECT_EQ(window.ui->DisplayModeTab->height(), 39);
    const vdr::BaseMouseHandler& handler = *window.mouseHandler;
    EXPECT_EQ(typeid(handler), typeid(vdr::Mouse3DHandler));
}

TEST_F(DocumentWindow, AChangedPreviewVariantResetsThe3DRenderAndTheGridViewShowsOnly2D)
{
    MDIChildWin& window = open(2, 3);
    vdr::Renderer3D& spherical = *window.renderer3D();
    EXPECT_EQ(window.previewVariant, 8);
    spherical.cacheValid = true;
    window.setPreviewMode(8);
    EXPECT_TRUE(spherical.cacheValid);
    spherical.updateLevel = 9;
    window.setPreviewMode(4);
    EXPECT_EQ(window.previewVariant, 4);
    EXPECT_FALSE(spherical.cacheValid);
    EXPECT_EQ(spherical.updateLevel, 0);
    spherical.updateLevel = spherical.flatView.updateLevel = 9;
    window.invalidatePreview();
    EXPECT_EQ(spherical.updateLevel, 1);
    EXPECT_EQ(spherical.flatView.updateLevel, 1);

    window.set3DView(true);
    EXPECT_TRUE(spherical.layoutMode);
    EXPECT_FALSE(spherical.overlay.enabled);
    EXPECT_EQ(tabTexts(window).join(QLatin1Char('|')), QStringLiteral("Einzelbilder|2D-Ansicht"));
    EXPECT_EQ(window.document()->state.viewTab, 2);
    window.set3DView(false);
    EXPECT_FALSE(spherical.layoutMode);
    EXPECT_EQ(tabTexts(window), QStringList{QStringLiteral("Einzelbilder")});
    EXPECT_EQ(window.document()->state.viewTab, 0);
}

} // namespace
