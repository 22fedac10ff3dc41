#include "ui/MDIChildWin.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolTip>
#include <QTreeWidget>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/CommandScopes.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/CLayout.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PaintCanvas.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
constexpr int kTabWidth = 152;
constexpr int kTabHeight = 39;

void sendToMainWindow(CustomEventType type)
{
    if (!mainWindow)
        return;
    QEvent event(eventType(type));
    QCoreApplication::sendEvent(mainWindow, &event);
}

void updateWorkflow()
{
    if (mainWindow)
        mainWindow->updateWorkflowPanel(0);
}

QString toQtText(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// The work image carries the pipeline's layout; before it exists the
// source image does.
const PanoImage* layoutImage(const InputImage* image)
{
    return image->workImage ? image->workImage.get() : image->image.get();
}

// The options from the layout group through the colour factors, member by
// member (the viewer blocks before them own memory).
void copyLayoutThroughColour(const PanoramaOptions& from, PanoramaOptions& to)
{
    to.layout = from.layout;
    to.fillGaps = from.fillGaps;
    to.completionColor = from.completionColor;
    to.workMegapixels = from.workMegapixels;
    std::copy(std::begin(from.carriedValuesA), std::end(from.carriedValuesA), std::begin(to.carriedValuesA));
    to.extraFlagA = from.extraFlagA;
    to.focalNoticeShown = from.focalNoticeShown;
    to.extraFlagB = from.extraFlagB;
    to.documentArrangement = from.documentArrangement;
    std::copy(std::begin(from.carriedValuesB), std::end(from.carriedValuesB), std::begin(to.carriedValuesB));
    to.extraValueA = from.extraValueA;
    to.focalLength = from.focalLength;
    to.focalMode = from.focalMode;
    to.extraValueB = from.extraValueB;
    to.extraValueC = from.extraValueC;
    to.extraValueD = from.extraValueD;
    to.extraValueE = from.extraValueE;
    to.extraValueF = from.extraValueF;
    to.extraFlagC = from.extraFlagC;
    to.adaptiveBlending = from.adaptiveBlending;
    to.outputScale = from.outputScale;
    to.detectionQuality = from.detectionQuality;
    to.registrationConfig = from.registrationConfig;
    to.pixelType = from.pixelType;
    to.cylindricalOutput = from.cylindricalOutput;
    to.cpOptimize = from.cpOptimize;
    to.optimizeModeR = from.optimizeModeR;
    to.optimizeModeF = from.optimizeModeF;
    to.srFalloffMode = from.srFalloffMode;
    to.correctionValue1 = from.correctionValue1;
    to.correctionValue2 = from.correctionValue2;
    to.mrFalloffMode = from.mrFalloffMode;
    to.srBarrelMode = from.srBarrelMode;
    to.barrelDistortion = from.barrelDistortion;
    to.mrBarrelMode = from.mrBarrelMode;
    to.extraFlagD = from.extraFlagD;
    to.fixedLensGeometry = from.fixedLensGeometry;
    to.fixedVignetting = from.fixedVignetting;
    std::copy(std::begin(from.colourFactors), std::end(from.colourFactors), std::begin(to.colourFactors));
}

} // namespace

MDIChildWin::MDIChildWin(QMdiArea* area, std::wstring title, int32_t kind)
    : QMdiSubWindow(area), ui(std::make_unique<Ui::MDIChildWin>())
{
    // 1. The inner main window carries the form.
    // QMainWindow makes itself a window; cleared flags make it a child.
    inner = new QMainWindow(this);
    inner->setWindowFlags(Qt::WindowFlags());
    ui->setupUi(inner);
    setWidget(inner);
    for (int view = 0; view < 3; ++view) {
        pageIcons_[view] = ui->DisplayModeTab->tabIcon(view);
        pageTexts_[view] = ui->DisplayModeTab->tabText(view);
    }

    // 2.
    connect(ui->DisplayModeTab, &QTabWidget::currentChanged, this, &MDIChildWin::mainControlChanged);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &MDIChildWin::windowStateChanged);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's close key (Ctrl+W on this desktop) is the main
    // window's quarter turn: with both, the key would reach neither.
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(QStringLiteral("Ctrl+W"))))
                action->setShortcuts(keys);
        }

    // 3. The canvas.
    canvas = new PanoScrollCanvas(ui->centralwidget, this);
    canvas->setAttribute(Qt::WA_NoSystemBackground);
    canvas->setAttribute(Qt::WA_OpaquePaintEvent);
    canvas->setAttribute(Qt::WA_MouseTracking);
    canvas->viewport()->setAttribute(Qt::WA_MouseTracking);
    // The viewport receives the drag events the canvas handles.
    canvas->setAcceptDrops(true);
    canvas->viewport()->setAcceptDrops(true);
    canvas->installEventFilter(this);

    // 4. A page name longer in the user's language than the German one
    // widens the tabs, so that it is not cut.
    const double dpi = dpiScaleFactor(this);
    QFont bold = ui->DisplayModeTab->tabBar()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int tabWidth = int(kTabWidth * dpi);
    for (const QString& text : pageTexts_)
        tabWidth = std::max(tabWidth,
                            metrics.horizontalAdvance(text) + ui->DisplayModeTab->iconSize().width() + int(40 * dpi));
    ui->DisplayModeTab->setStyleSheet(
        QStringLiteral("QTabBar::tab:selected { font-weight:bold; } QTabBar::tab { width:%1px; }").arg(tabWidth));

    // 5.
    auto* layout = new CLayout(ui->centralwidget);
    layout->addWidget(canvas, CLayout::Center);
    layout->addWidget(ui->DisplayModeTab, CLayout::South);

    // 6.
    previewCallback = [this](int32_t code) {
        if (code == 0)
            emit previewReady();
    };
    document_ = std::make_unique<ProjectDocument>(std::move(title), 0, kind, previewCallback);

    // 7.
    ui->DisplayModeTab->setFixedHeight(0);

    // 8. A new window opens maximised.
    if (area)
        area->addSubWindow(this);
    setWindowState(windowState() ^ Qt::WindowMaximized);
    firstUnmaximize = 1;

    // 9.
    scaleWidgetForDpi(this, false);
    ui->centralwidget->adjustSize();

    // 10.
    connect(
        this, &MDIChildWin::previewReady, this,
        [this] {
            const PanoramaBase* pano = panorama();
            if (pano && pano->kind == kPanoramaMultiRow && canvas) {
                ++previewRepaints;
                canvas->repaintViewport();
            }
        },
        Qt::QueuedConnection);
    canvas->paintSuspended = false;
    updateTitle();
}

MDIChildWin::~MDIChildWin()
{
    // The base and the tab widget still signal while they go, when this
    // part of the window is gone already.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, &MDIChildWin::windowStateChanged);
    disconnect(ui->DisplayModeTab, nullptr, this, nullptr);
    canvas->removeEventFilter(this);
    // The views may still read the document while they go.
    mouseHandler.reset();
    renderer.reset();
    viewState.reset();
    document_.reset();
    delete canvas;
    canvas = nullptr;
    if (!mainWindow || !mdiArea())
        return;
    for (QMdiSubWindow* other : mdiArea()->subWindowList())
        if (other != this && qobject_cast<MDIChildWin*>(other))
            return;
    mainWindow->onNewProject();
}

QSize MDIChildWin::sizeHint() const
{
    return {640, 480};
}

PanoramaBase* MDIChildWin::panorama() const
{
    return document_ ? document_->panorama.get() : nullptr;
}

DocumentModeController* MDIChildWin::modeController() const
{
    return document_ ? document_->modeController.get() : nullptr;
}

Renderer3D* MDIChildWin::renderer3D() const
{
    return dynamic_cast<Renderer3D*>(renderer.get());
}

int32_t MDIChildWin::viewOfPage(QWidget* page) const
{
    if (page == ui->View3DTab)
        return 1;
    if (page == ui->View2DTab)
        return 2;
    return 0;
}

QWidget* MDIChildWin::pageOfView(int32_t view) const
{
    return view == 1 ? ui->View3DTab : view == 2 ? ui->View2DTab : ui->InputImagesTab;
}

std::unique_ptr<ViewState> MDIChildWin::newViewState()
{
    return std::make_unique<ViewState>(document_.get(), panorama(), appSettings.form.editorGrid, -1, -1, 0, this);
}

void MDIChildWin::replaceHandler(std::unique_ptr<BaseMouseHandler> handler)
{
    mouseHandler.reset();
    mouseHandler = std::move(handler);
}

void MDIChildWin::windowStateChanged(Qt::WindowStates, Qt::WindowStates newState)
{
    if ((newState & Qt::WindowMaximized) || !firstUnmaximize)
        return;
    resize(sizeHint());
    adjustSize();
    firstUnmaximize = 0;
}

void MDIChildWin::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    createViews();
    updateWorkflow();
}

void MDIChildWin::createViews()
{
    if (viewState || !document_)
        return;
    viewState = newViewState();
    const bool multiRow = panorama() && panorama()->kind == kPanoramaMultiRow;
    if (multiRow)
        renderer = std::make_unique<Renderer3D>(document_.get(), viewState.get(), this, &previewVariant);
    else
        renderer = std::make_unique<PreviewRenderer>(document_.get(), this);
    renderer->overlay.collapsed = !appSettings.form.overlayTooltip;
    if (multiRow)
        mouseHandler = std::make_unique<Mouse3DHandler>(this, document_.get(), viewState.get(), renderer.get());
    else
        mouseHandler = std::make_unique<ImgSelectMouseHandler>(this, document_.get(), viewState.get(),
                                                               renderer.get());
    showViewTabs(multiRow);
    renderer->overlay.enabled = true;
    updateTitle();
    setWindowState(windowState() | Qt::WindowActive);
}

void MDIChildWin::setToolMode(int32_t mode)
{
    const int32_t oldMode = toolMode;
    toolMode = mode;
    if (toolWindow)
        toolWindow->setPanel(nullptr);
    imageTooltips = 0;
    acceptDrops = 0;
    PanoramaBase* pano = panorama();
    if (pano && pano->kind == kPanoramaMultiRow)
        updateRendererForStage();
    if (viewState && renderer) {
        if (renderer3D() || (mode == ToolMode::Horizon3D && pano && pano->isPanoramaAngleSet()))
            set3DToolMode(mode);
        else
            setFlatToolMode(mode);
    }
    if (viewState)
        viewState->updateScrollRange();
    invalidateView(oldMode == ToolMode::Alignment && mode != oldMode ? 1 : 2);
    if (imageManager)
        imageManager->setDocumentMode(mode, 0);
}

void MDIChildWin::setFlatToolMode(int32_t mode)
{
    ProjectDocument* doc = document_.get();
    ViewState* view = viewState.get();
    PreviewRenderer* paint = renderer.get();
    PreviewOverlay& overlay = renderer->overlay;
    const int32_t current = modeController() ? modeController()->currentIndex : 0;
    // The tool window is put on the tool first, then shown.
    auto show = [](int tool, int context) {
        if (toolWindow) {
            toolWindow->showTool(tool, context);
            toolWindow->show();
        }
    };
    switch (mode) {
    case ToolMode::None:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        if (toolWindow)
            toolWindow->hide();
        overlay.enabled = true;
        overlay.upToDate = false;
        return;
    case ToolMode::ImageSelection:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        imageTooltips = 1;
        acceptDrops = 1;
        return;
    case ToolMode::FocalLength:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(2, 1);
        break;
    case ToolMode::Alignment:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(3, 1);
        scrollToOverlap(current);
        break;
    case ToolMode::Exposure:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(4, 1);
        scrollToImage(current);
        if (toolWindow && toolWindow->exposurePanel)
            toolWindow->exposurePanel->flatViewWidget->show();
        break;
    case ToolMode::Render:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(5, 2);
        break;
    case ToolMode::Hotspots:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(6, 5);
        break;
    case ToolMode::Graphics:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(8, 1);
        scrollToOverlap(current);
        break;
    case ToolMode::ImageCrop:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(5, 3);
        break;
    case ToolMode::Details:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(10, 1);
        scrollToOverlap(current);
        break;
    case ToolMode::Blending:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(11, 1);
        scrollToOverlap(current);
        break;
    case ToolMode::HdrToneMapping:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(12, 1);
        overlay.upToDate = false;
        return;
    case ToolMode::PostProcessing:
        replaceHandler(makeViewTool(mode, this, doc, view, paint));
        show(13, 0);
        break;
    default:
        // Mode 7 without a fixed angle, and unknown modes: the common steps only.
        return;
    }
    overlay.enabled = false;
}

void MDIChildWin::set3DLayoutMode(bool layout)
{
    Renderer3D* spherical = renderer3D();
    if (!spherical)
        return;
    spherical->layoutMode = layout;
    if (spherical->flatView.layoutMode != layout) {
        spherical->flatView.layoutMode = layout;
        spherical->flatView.cacheValid = false;
    }
}

void MDIChildWin::setCurrentPage(QWidget* page)
{
    const QSignalBlocker blocker(ui->DisplayModeTab);
    ui->DisplayModeTab->setCurrentWidget(page);
}

void MDIChildWin::switchTo2DView()
{
    setTabVisible(ui->View2DTab, true);
    if (ui->DisplayModeTab->currentWidget() != ui->View2DTab) {
        setCurrentPage(ui->View2DTab);
        mainControlChanged(ui->DisplayModeTab->currentIndex());
    }
    zoomToFitWidth();
    {
        const QSignalBlocker blocker(ui->DisplayModeTab);
        setTabVisible(ui->View3DTab, false);
        setTabVisible(ui->InputImagesTab, false);
    }
}

void MDIChildWin::set3DToolMode(int32_t mode)
{
    PanoramaBase* pano = panorama();
    PreviewOverlay& overlay = renderer->overlay;
    const int32_t stage = document_->state.stage;
    const bool later = stage > 4;
    const bool grid = pano && pano->gridAlign.enabled;
    // The tool window is put on the tool first, then shown.
    auto show = [](int tool, int context) {
        if (toolWindow) {
            toolWindow->showTool(tool, context);
            toolWindow->show();
        }
    };
    // Modes 3, 4 and 8 end alike, towards their target tab.
    auto commonEnding = [this, &overlay](QWidget* target) {
        {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->View3DTab, true);
            setTabVisible(ui->View2DTab, true);
        }
        if (ui->DisplayModeTab->currentWidget() == ui->InputImagesTab) {
            setCurrentPage(target);
            mainControlChanged(ui->DisplayModeTab->currentIndex());
        }
        {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->InputImagesTab, false);
        }
        overlay.upToDate = false;
    };
    auto newHandler = [this] {
        replaceHandler(std::make_unique<Mouse3DHandler>(this, document_.get(), viewState.get(), renderer.get()));
    };
    switch (mode) {
    case ToolMode::FocalLength:
        mouseHandler->setMode(0);
        show(2, 1);
        set3DLayoutMode(grid);
        if (!later && !grid) {
            setCurrentPage(ui->InputImagesTab);
            mainControlChanged(ui->DisplayModeTab->currentIndex());
        }
        {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->InputImagesTab, true);
            setTabVisible(ui->View3DTab, later);
            setTabVisible(ui->View2DTab, later || grid);
        }
        overlay.enabled = false;
        break;
    case ToolMode::Alignment:
        mouseHandler->setMode(3);
        show(3, 1);
        set3DLayoutMode(true);
        commonEnding(ui->View3DTab);
        break;
    case ToolMode::Exposure:
        mouseHandler->setMode(4);
        show(4, 1);
        if (toolWindow && toolWindow->exposurePanel)
            toolWindow->exposurePanel->flatViewWidget->hide();
        set3DLayoutMode(false);
        commonEnding(ui->View2DTab);
        break;
    case ToolMode::Render:
        mouseHandler->setMode(5);
        show(5, 2);
        switchTo2DView();
        overlay.enabled = false;
        break;
    case ToolMode::Horizon3D:
        newHandler();
        mouseHandler->setMode(7);
        show(7, 1);
        set3DLayoutMode(false);
        switchTo2DView();
        overlay.upToDate = false;
        break;
    case ToolMode::Graphics:
        mouseHandler->setMode(8);
        show(8, 1);
        set3DLayoutMode(false);
        commonEnding(ui->View2DTab);
        break;
    case ToolMode::HdrToneMapping:
        newHandler();
        mouseHandler->setMode(12);
        show(12, 1);
        set3DLayoutMode(false);
        switchTo2DView();
        {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->View3DTab, true);
        }
        overlay.upToDate = false;
        break;
    default:
        mouseHandler->setMode(0);
        if (toolWindow)
            toolWindow->hide();
        set3DLayoutMode(false);
        if (!later) {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->InputImagesTab, true);
            setCurrentPage(ui->InputImagesTab);
        }
        {
            const QSignalBlocker blocker(ui->DisplayModeTab);
            setTabVisible(ui->View2DTab, later);
            setTabVisible(ui->View3DTab, later);
            setTabVisible(ui->InputImagesTab, true);
        }
        if (!later && document_->state.viewTab != 0)
            mainControlChanged(ui->DisplayModeTab->currentIndex());
        if (ui->DisplayModeTab->currentWidget() == ui->InputImagesTab && stage < 2)
            acceptDrops = 1;
        overlay.upToDate = false;
        overlay.enabled = true;
        break;
    }
}

void MDIChildWin::updateRendererForStage()
{
    PanoramaBase* pano = panorama();
    if (!pano || pano->kind != kPanoramaMultiRow || !renderer)
        return;
    const int32_t stage = document_->state.stage;
    const bool enabled = renderer->overlay.enabled;
    if (stage < 12 && !renderer3D()) {
        ::uiScrollBar(this, 1, 2, 10);
        ::uiScrollBar(this, 0, 2, 10);
        mouseHandler.reset();
        renderer.reset();
        viewState = newViewState();
        renderer = std::make_unique<Renderer3D>(document_.get(), viewState.get(), this, &previewVariant);
        renderer->overlay.enabled = enabled;
        mouseHandler = std::make_unique<Mouse3DHandler>(this, document_.get(), viewState.get(), renderer.get());
        showViewTabs(true);
        sendToMainWindow(kThumbnailRenderEvent);
        updateWorkflow();
    } else if (stage >= 12 && renderer3D()) {
        mouseHandler.reset();
        renderer.reset();
        viewState = newViewState();
        renderer = std::make_unique<PreviewRenderer>(document_.get(), this);
        renderer->overlay.enabled = enabled;
        mouseHandler = std::make_unique<ImgSelectMouseHandler>(this, document_.get(), viewState.get(),
                                                               renderer.get());
        showViewTabs(false);
        sendToMainWindow(kThumbnailRenderEvent);
        updateWorkflow();
        zoomBy(0);
    }
}

void MDIChildWin::mainControlChanged(int)
{
    PanoramaBase* pano = panorama();
    if (!pano || pano->kind != kPanoramaMultiRow || !renderer)
        return;
    PanoramaState& state = document_->state;
    // 1.
    const int32_t view = viewOfPage(ui->DisplayModeTab->currentWidget());
    acceptDrops = view == 0 && state.stage <= 1;
    // 2. The direction the old view looked in.
    const int32_t old = state.viewTab;
    Renderer3D* spherical = renderer3D();
    double yaw = 0.0, pitch = 0.0, horizontalFov = 0.0, verticalFov = 0.0;
    if (old != 0 && spherical) {
        if (old == 2) {
            spherical->flatView.currentView(yaw, pitch, horizontalFov, verticalFov);
        } else {
            spherical->currentView(yaw, pitch, horizontalFov, verticalFov, viewState.get());
        }
    }
    // 3.
    if (old >= 0 && old < 3) {
        savedScroll[old][0] = ::uiScrollBar(this, 1, 1, 0);
        savedScroll[old][1] = ::uiScrollBar(this, 0, 1, 0);
    }
    state.viewTab = view;
    // 4.
    if (view == 0) {
        renderer->contentSize(viewState.get());
        viewState->updateScrollRange();
        ::uiScrollBar(this, 1, 0, savedScroll[0][0]);
        ::uiScrollBar(this, 0, 0, savedScroll[0][1]);
    } else if (spherical) {
        // 5.
        if (old != 0) {
            spherical->setViewDirection(yaw / kDegrees, pitch / kDegrees, viewState.get(), horizontalFov,
                                        verticalFov);
        } else if (view == 2) {
            state.viewTab = 1;
            spherical->currentView(yaw, pitch, horizontalFov, verticalFov, viewState.get());
            state.viewTab = 2;
            spherical->setViewDirection(yaw / kDegrees, pitch / kDegrees, viewState.get());
        }
    }
    // 6.
    renderer->overview();
    renderer->overlay.upToDate = false;
    updateWorkflow();
    updateTitle();
    sendToMainWindow(kThumbnailRenderEvent);
    invalidateView(0);
}

void MDIChildWin::invalidateView(int32_t level)
{
    lastInvalidateLevel = level;
    if (Renderer3D* spherical = renderer3D()) {
        spherical->updateLevel = std::min(spherical->updateLevel, level);
        spherical->flatView.updateLevel = std::min(spherical->flatView.updateLevel, level);
    }
    if (canvas)
        canvas->repaintViewport();
}

void MDIChildWin::invalidatePreview()
{
    if (Renderer3D* spherical = renderer3D()) {
        spherical->updateLevel = std::min(spherical->updateLevel, 1);
        spherical->flatView.updateLevel = std::min(spherical->flatView.updateLevel, 1);
    }
}

void MDIChildWin::setPreviewMode(int32_t variant)
{
    const bool changed = variant != previewVariant;
    previewVariant = variant;
    if (!changed || !renderer)
        return;
    renderer->overview();
    invalidateView(0);
}

void MDIChildWin::set3DView(bool gridView)
{
    if (!renderer)
        return;
    renderer->overlay.enabled = false;
    if (mouseHandler)
        mouseHandler->setMode(0);
    set3DLayoutMode(gridView);
    {
        const QSignalBlocker blocker(ui->DisplayModeTab);
        if (!gridView)
            setTabVisible(ui->InputImagesTab, true), ui->DisplayModeTab->setCurrentWidget(ui->InputImagesTab);
        setTabVisible(ui->View2DTab, gridView);
        setTabVisible(ui->View3DTab, false);
        setTabVisible(ui->InputImagesTab, true);
        ui->DisplayModeTab->setCurrentWidget(gridView ? ui->View2DTab : ui->InputImagesTab);
    }
    mainControlChanged(ui->DisplayModeTab->currentIndex());
    if (gridView)
        zoomToFitWidth();
}

void MDIChildWin::setTabVisible(QWidget* page, bool show)
{
    QTabWidget* tabs = ui->DisplayModeTab;
    const int view = viewOfPage(page);
    if (show) {
        if (tabs->indexOf(page) >= 0)
            return;
        int position = tabs->count();
        if (view == 0)
            position = 0;
        else if (view == 1)
            position = tabs->indexOf(ui->InputImagesTab) >= 0 ? 1 : 0;
        tabs->insertTab(position, page, pageIcons_[view],
                        QCoreApplication::translate("MDIChildWin", pageTexts_[view].toUtf8().constData()));
        return;
    }
    const int index = tabs->indexOf(page);
    if (index >= 0 && tabs->isVisible())
        tabs->removeTab(index);
}

void MDIChildWin::showViewTabs(bool show)
{
    if (!show) {
        ui->DisplayModeTab->setFixedHeight(0);
        return;
    }
    ui->DisplayModeTab->setFixedHeight(int(kTabHeight * dpiScaleFactor(this) + 0.5));
    if (viewState)
        viewState->updateScrollRange();
}

void MDIChildWin::updateTitle()
{
    PanoramaBase* pano = panorama();
    if (!pano)
        return;
    const char* context = "MDIChildWin";
    constexpr size_t kCapacity = 1024;
    const int32_t step = viewState ? viewState->zoomStep : 0;
    const std::wstring zoom = step >= 0 ? trFormat(context, "1:%d", 64, int(step + 1))
                                        : trFormat(context, "%d:1", 64, int(1 - step));
    // Without a project file the name is only a proposal (a saved image
    // gives it that image's folder and name with ".krv"): the title shows
    // no file that does not exist, only the name.
    std::wstring shownName = pano->name;
    if (!document_->state.hasProjectFile) {
        const size_t slash = shownName.find_last_of(L"/\\");
        if (slash != std::wstring::npos)
            shownName.erase(0, slash + 1);
        constexpr std::wstring_view project = L".krv";
        if (shownName.size() > project.size() &&
            QString::fromStdWString(shownName.substr(shownName.size() - project.size()))
                    .compare(QString::fromWCharArray(project.data(), int(project.size())), Qt::CaseInsensitive) == 0)
            shownName.resize(shownName.size() - project.size());
    }
    const wchar_t* name = shownName.c_str();
    const int32_t stage = document_->state.stage;
    const int count = int(pano->images.size());
    const bool multiRow = pano->kind == kPanoramaMultiRow;
    const bool singleRow = pano->kind == kPanoramaSingleRow || pano->kind == kPanoramaPlanar;
    std::wstring title;
    int width = 0, height = 0;
    if (stage == 0) {
        title = trFormat(context, "%ls", kCapacity, name);
    } else if (stage == 1) {
        // German, the source language, has no translator to choose its
        // plural, so the source picks its form; a translation picks its own
        // by the count (French takes the singular for none as well).
        const std::wstring images =
            (count == 1 ? QCoreApplication::translate("MDIChildWin", "%n Einzelbild", nullptr, count)
                        : QCoreApplication::translate("MDIChildWin", "%n Einzelbilder", nullptr, count))
                .toStdWString();
        title = multiRow ? trFormat(context, "%ls - %ls", kCapacity, name, images.c_str())
                         : trFormat(context, "%ls - %ls <%ls>", kCapacity, name, images.c_str(), zoom.c_str());
    } else if (multiRow && stage < 12) {
        title = document_->state.viewTab == 2 ? trFormat(context, "%ls <%ls>", kCapacity, name, zoom.c_str())
                                              : trFormat(context, "%ls", kCapacity, name);
    } else if ((multiRow || singleRow) && stage >= 12) {
        pano->outputSize(width, height);
        title = trFormat(context, QT_TRANSLATE_NOOP("MDIChildWin", "%ls [%dx%d Pixel] <%ls>"), kCapacity, name, width,
                         height, zoom.c_str());
    } else if (singleRow) {
        // The preview is the work-size panorama; the single-row output size
        // is already that size divided by the work scale, rounded. Before a
        // crop is chosen, right after the stitch, the preview is the whole
        // canvas.
        pano->outputSize(width, height);
        if (width == 0 && height == 0) {
            pano->canvasSize(width, height);
            const double k = document_->options.workScale;
            if (k > 0.0 && k < 1.0) {
                width = finiteInt32(std::floor(width / k + 0.5));
                height = finiteInt32(std::floor(height / k + 0.5));
            }
        }
        title = trFormat(context, QT_TRANSLATE_NOOP("MDIChildWin", "%ls [%dx%d Pixel] (Vorschau) <%ls>"), kCapacity,
                         name, width, height, zoom.c_str());
    }
    setWindowTitle(toQtText(title));
}

bool MDIChildWin::zoomBy(int32_t step)
{
    if (!viewState || !viewState->setZoomStep(step))
        return false;
    if (mainWindow && mainWindow->viewBox)
        mainWindow->viewBox->setCurrentIndex(18 - step);
    sendToMainWindow(kThumbnailViewEvent);
    updateTitle();
    invalidateView(2);
    return true;
}

void MDIChildWin::zoomToFitWidth()
{
    if (!viewState)
        return;
    const PanoramaBase* pano = panorama();
    if (pano && !pano->images.empty() && viewState->zoomToFit()) {
        updateTitle();
        invalidateView(2);
        sendToMainWindow(kThumbnailViewEvent);
    }
    if (mainWindow && mainWindow->viewBox)
        mainWindow->viewBox->setCurrentIndex(18 - viewState->zoomStep);
}

void MDIChildWin::zoomToFitHeight()
{
    if (!viewState)
        return;
    const PanoramaBase* pano = panorama();
    if (pano && !pano->images.empty() && viewState->fitHeight(canvas->viewport()->height())) {
        updateTitle();
        invalidateView(2);
        sendToMainWindow(kThumbnailViewEvent);
    }
    if (mainWindow && mainWindow->viewBox)
        mainWindow->viewBox->setCurrentIndex(18 - viewState->zoomStep);
}

int32_t MDIChildWin::layoutPosition(int32_t index) const
{
    const InputImage* image = panorama()->images[size_t(index)];
    const PanoImage* placed = layoutImage(image);
    return placed ? placed->positionX : 0;
}

void MDIChildWin::scrollToImage(int32_t index)
{
    const PanoramaBase* pano = panorama();
    if (!pano || !viewState || index < 0 || index >= int32_t(pano->images.size()))
        return;
    const int32_t x = viewState->toScreen(layoutPosition(index));
    ::uiScrollBar(this, 1, 0, x - canvas->viewport()->width() / 10);
}

void MDIChildWin::scrollToOverlap(int32_t index)
{
    const PanoramaBase* pano = panorama();
    if (!pano || !viewState || index < 0 || index >= int32_t(pano->images.size()) - 1)
        return;
    ::uiScrollBar(this, 0, 0, 0);
    scrollToImage(index + 1);
}

int32_t MDIChildWin::imageAtScrollPosition() const
{
    const PanoramaBase* pano = panorama();
    if (!pano || !viewState)
        return 0;
    if (pano->kind == kPanoramaMultiRow)
        return modeController()->currentIndex;
    const int32_t position = viewState->toPanorama(::uiScrollBar(const_cast<MDIChildWin*>(this), 1, 1, 0));
    const int32_t count = int32_t(pano->images.size());
    for (int32_t i = 0; i + 1 < count; ++i)
        if (layoutPosition(i + 1) > position)
            return i;
    return 0;
}

void MDIChildWin::imageAtPoint(QHelpEvent* event)
{
    const PanoramaBase* pano = panorama();
    if (pano && viewState) {
        const int32_t x = viewState->screenToPanoX(event->pos().x());
        const int32_t y = viewState->screenToPanoY(event->pos().y());
        for (const InputImage* image : pano->images) {
            const PanoImage* placed = layoutImage(image);
            if (placed && x >= placed->positionX && x < placed->positionX + placed->width &&
                y >= placed->positionY && y < placed->positionY + placed->height) {
                QToolTip::showText(event->globalPos(), toQtText(sourcePath(*image)));
                return;
            }
        }
    }
    QToolTip::hideText();
    event->ignore();
}

void MDIChildWin::closeEvent(QCloseEvent* event)
{
    if (renderer)
        appSettings.form.overlayTooltip = !renderer->overlay.collapsed;
    PanoramaBase* pano = panorama();
    event->accept();
    if (pano && document_->state.modified) {
        PromptRequest request;
        request.parent = mainWindow;
        request.icon = QMessageBox::Question;
        request.title = tr("Warnung");
        request.text = toQtText(trFormat(
            "MDIChildWin", QT_TRANSLATE_NOOP("MDIChildWin", "Änderungen am Projekt %ls speichern ?"), 512,
            pano->name.c_str()));
        request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Yes;
        const QMessageBox::StandardButton answer = prompt(request).button;
        if (answer == QMessageBox::Yes) {
            pressToolWindowButton(false);
            if (!(mainWindow && mainWindow->saveProject(this))) {
                event->ignore();
                return;
            }
        } else if (answer != QMessageBox::No) {
            event->ignore();
            return;
        }
    }
    pressToolWindowButton(true);
}

void MDIChildWin::pressToolWindowButton(bool closing)
{
    const bool current = mainWindow && mainWindow->mdiArea &&
                         (mainWindow->currentDocumentWindow() == this);
    if (!current || !toolWindow || !toolWindow->isVisible())
        return;
    if (toolWindow->ReadyButton && toolWindow->ReadyButton->isVisible())
        toolWindow->ReadyButton->click();
    else if (closing)
        toolWindow->CancelButton->click();
    else
        toolWindow->OkButton->click();
}

bool MDIChildWin::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !panorama())
        return QMdiSubWindow::eventFilter(object, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (toolMode == ToolMode::Details && toolWindow && toolWindow->detailsPanel) {
        ToolboxDetails* details = toolWindow->detailsPanel;
        switch (key) {
        case Qt::Key_0:
            details->tileResetButtonClicked();
            return true;
        case Qt::Key_Left:
            details->moveTile(2);
            return true;
        case Qt::Key_Up:
            details->moveTile(0);
            return true;
        case Qt::Key_Right:
            details->moveTile(3);
            return true;
        case Qt::Key_Down:
            details->moveTile(1);
            return true;
        case Qt::Key_PageUp:
            details->tileNextButtonClicked();
            return true;
        case Qt::Key_PageDown:
            details->tilePrevButtonClicked();
            return true;
        default:
            return false;
        }
    }
    if (toolMode == ToolMode::Hotspots && key == Qt::Key_Delete && toolWindow && toolWindow->hotspotsPanel) {
        toolWindow->hotspotsPanel->delHSButtonClicked();
        return true;
    }
    return false;
}

void MDIChildWin::customEvent(QEvent* event)
{
    if (!mainWindow)
        return;
    if (int(event->type()) == kKeypointEditorEvent) {
        auto* keypoints = static_cast<KeypointEditorEvent*>(event);
        mainWindow->editControlPoints(this, keypoints->a, keypoints->b);
    } else if (int(event->type()) == kOpenImgAlignEvent) {
        mainWindow->editImageAlignment(this, static_cast<OpenImgAlignEvent*>(event)->index, 0);
    }
}

void MDIChildWin::dropFiles(const QList<QUrl>& urls)
{
    // One image load at a time: a drop while another window loads (its
    // progress window processes events) loads nothing.
    if (imageLoadRunning)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    beginProgress(0, nullptr);
    // Local paths keep their "/" and sort in plain character order.
    std::vector<std::wstring> paths;
    for (const QUrl& url : urls) {
        const QString local = url.toLocalFile();
        if (!local.isEmpty())
            paths.push_back(local.toStdWString());
    }
    std::sort(paths.begin(), paths.end());
    if (!paths.empty() && isProjectFile(paths.front())) {
        QApplication::restoreOverrideCursor();
        endProgress();
        if (mainWindow)
            mainWindow->loadProject(paths.front(), false, false);
        return;
    }
    PanoramaBase* pano = panorama();
    {
        const ImageLoadScope loadScope;
        if (pano && !paths.empty() &&
            pano->loadImages(paths, appSettings.exifAutoRotate, nullptr, appSettings.images.mpsr, false))
            appSettings.recentFiles.importDir = directoryOfPath(paths.front());
    }
    endProgress();
    if (MDIChildWin* current = mainWindow ? mainWindow->currentDocumentWindow() : this) {
        if (mainWindow && mainWindow->autoFitMode == 1)
            current->zoomToFitWidth();
        else
            current->zoomToFitHeight();
    }
    if (DocumentModeController* controller = modeController())
        controller->enterMode(ToolMode::ImageSelection, -1);
    setToolMode(ToolMode::ImageSelection);
    if (viewState)
        viewState->updateScrollRange();
    updateTitle();
    updateWorkflow();
    invalidateView(0);
    if (imageManager && imageManager->isVisible()) {
        imageManager->updateGroups();
        syncImageManagerSelection();
    }
    QApplication::restoreOverrideCursor();
}

void MDIChildWin::replaceDocument(int32_t kind)
{
    if (!document_)
        return;
    std::wstring name = panorama() ? panorama()->name : std::wstring();
    const int32_t number = document_->state.documentNumber;
    const bool helpBox = renderer && renderer->overlay.enabled;
    mouseHandler.reset();
    renderer.reset();
    viewState.reset();
    document_.reset();
    document_ = std::make_unique<ProjectDocument>(std::move(name), number, kind, previewCallback);
    viewState = newViewState();
    if (kind == kPanoramaMultiRow) {
        renderer = std::make_unique<Renderer3D>(document_.get(), viewState.get(), this, &previewVariant);
        mouseHandler = std::make_unique<Mouse3DHandler>(this, document_.get(), viewState.get(), renderer.get());
        ui->DisplayModeTab->setFixedHeight(int(kTabHeight * dpiScaleFactor(this) + 0.5));
    } else {
        renderer = std::make_unique<PreviewRenderer>(document_.get(), this);
        mouseHandler = std::make_unique<ImgSelectMouseHandler>(this, document_.get(), viewState.get(), renderer.get());
        ui->DisplayModeTab->setFixedHeight(0);
    }
    renderer->overlay.enabled = helpBox;
    viewState->updateScrollRange();
    if (document_->state.stage <= 2)
        panorama()->kind = kind;
}

void MDIChildWin::convertToMultiRow()
{
    PanoramaBase* old = panorama();
    if (!old || old->kind == kPanoramaMultiRow)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    beginProgress(0, nullptr);
    const bool hadDock = imageManager != nullptr;
    closeImageManager();

    // 2. What the new document keeps.
    std::wstring name = old->name;
    const int32_t number = document_->state.documentNumber;
    // The kept focal settings stay the user's own choice.
    const bool focalChanged = document_->state.focalChanged;
    PanoramaOptions kept;
    copyLayoutThroughColour(document_->options, kept);
    struct KeptImage {
        std::wstring path;
        double circleCentreX, circleCentreY, circleDiameter;
    };
    std::vector<KeptImage> images;
    for (const InputImage* image : old->images)
        images.push_back({sourcePath(*image), image->geometry.circleCentreX,
                          image->geometry.circleCentreY, image->geometry.circleDiameter});
    const bool enabled = renderer && renderer->overlay.enabled;

    // 3. The views go before the document they read.
    mouseHandler.reset();
    renderer.reset();
    viewState.reset();
    document_.reset();
    document_ = std::make_unique<ProjectDocument>(std::move(name), number, kPanoramaMultiRow, previewCallback);

    // 4.
    viewState = newViewState();
    renderer = std::make_unique<Renderer3D>(document_.get(), viewState.get(), this, &previewVariant);
    renderer->overlay.enabled = enabled;
    mouseHandler = std::make_unique<Mouse3DHandler>(this, document_.get(), viewState.get(), renderer.get());
    ui->DisplayModeTab->setFixedHeight(int(kTabHeight * dpiScaleFactor(this) + 0.5));
    viewState->updateScrollRange();

    // 5.
    PanoramaBase* pano = panorama();
    document_->state.focalChanged = focalChanged;
    if (document_->state.stage <= 2)
        pano->kind = kPanoramaMultiRow;
    PanoramaOptions& options = document_->options;
    copyLayoutThroughColour(kept, options);
    options.mrFalloffMode = kept.srFalloffMode;
    options.mrBarrelMode = kept.srBarrelMode == 128 ? 1 : kept.srBarrelMode;

    // 6.
    std::vector<std::wstring> paths;
    for (const KeptImage& image : images)
        paths.push_back(image.path);
    if (!paths.empty())
        pano->loadImages(paths, appSettings.exifAutoRotate, nullptr, appSettings.images.mpsr, false);
    for (size_t i = 0; i < pano->images.size() && i < images.size(); ++i) {
        CameraGeometry& geometry = pano->images[i]->geometry;
        geometry.circleCentreX = images[i].circleCentreX;
        geometry.circleCentreY = images[i].circleCentreY;
        geometry.circleDiameter = images[i].circleDiameter;
    }

    // 7.
    endProgress();
    QApplication::restoreOverrideCursor();
    if (hadDock)
        showImageManager();
    modeController()->enterMode(ToolMode::ImageSelection, -1);
    setToolMode(ToolMode::ImageSelection);
}

int32_t MDIChildWin::checkDiskSpace()
{
    PanoramaBase* pano = panorama();
    if (!pano)
        return 1;
    int32_t neededMiB = 0, freeMiB = 0;
    int8_t letter = 0;
    if (pano->estimateTempDiskSpace(neededMiB, freeMiB, letter))
        return 1;
    return askDiskSpace(neededMiB, freeMiB, char(letter));
}

int32_t MDIChildWin::askDiskSpace(int32_t neededMiB, int32_t freeMiB, char driveLetter)
{
    const wchar_t letter[2] = {wchar_t(static_cast<unsigned char>(driveLetter)), 0};
    PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.title = tr("Unzureichender Speicherplatz");
    request.text = toQtText(trFormat(
        "MDIChildWin",
        QT_TRANSLATE_NOOP(
            "MDIChildWin",
            "Auf Laufwerk %ls: ist möglicherweise nicht ausreichend Speicherplatz zum Zwischenspeichern von "
            "Panoramadaten verfügbar.\nEs werden ungefähr %d MB benötigt, %d MB stehen zur Verfügung.\nMöchten Sie "
            "ein temporäres Verzeichnis auf einem anderen Laufwerk zum Zwischenspeichern von Daten einstellen ?"),
        1024, letter, int(neededMiB), int(freeMiB)));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return prompt(request).button == QMessageBox::Yes ? 0 : 1;
}

void MDIChildWin::showImageManager()
{
    PanoramaBase* pano = panorama();
    if (imageManager || !pano || pano->isPanoramaAngleSet())
        return;
    imageManager = new ImageManageWidget(this, pano);
    const int32_t area = appSettings.imageManager.dockArea;
    const auto dockArea = area == 1 || area == 2 || area == 4 || area == 8 ? Qt::DockWidgetArea(area)
                                                                             : Qt::RightDockWidgetArea;
    inner->addDockWidget(dockArea, imageManager);
    QWidget* content = imageManager->widget();
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
        const int width = appSettings.imageManager.width;
        imageManager->resize(width, imageManager->height());
        content->resize(width, content->height());
        inner->resizeDocks({imageManager}, {width}, Qt::Horizontal);
    } else {
        const int height = appSettings.imageManager.height;
        imageManager->resize(imageManager->width(), height);
        content->resize(content->width(), height);
        inner->resizeDocks({imageManager}, {height}, Qt::Vertical);
    }
    imageManager->imageTree->setFocus();
    imageManager->setDocumentMode(toolMode, 0);
}

void MDIChildWin::closeImageManager()
{
    if (!imageManager)
        return;
    imageManager->storeDockSize();
    inner->removeDockWidget(imageManager);
    delete imageManager;
    imageManager = nullptr;
}

void MDIChildWin::resetMinDockSize()
{
    if (!imageManager)
        return;
    imageManager->setMinimumSize(156, 171);
    if (QWidget* content = imageManager->widget())
        content->setMinimumSize(156, 171);
}

void MDIChildWin::refreshImageManager()
{
    if (!imageManager || !imageManager->isVisible())
        return;
    imageManager->updateGroups();
    syncImageManagerSelection();
}

void MDIChildWin::syncImageManagerSelection()
{
    const PanoramaBase* pano = panorama();
    if (!imageManager || !imageManager->isVisible() || !pano)
        return;
    std::vector<int32_t> selected;
    for (size_t i = 0; i < pano->images.size(); ++i)
        if (pano->images[i]->selected)
            selected.push_back(int32_t(i));
    imageManager->selectImages(selected);
    imageManager->setCurrentImage(modeController()->currentIndex);
}

void MDIChildWin::selectImageInManager(int32_t index)
{
    const PanoramaBase* pano = panorama();
    if (!imageManager || !imageManager->isVisible() || !pano)
        return;
    if (index < 0 || index >= int32_t(pano->images.size())) {
        imageManager->updateImageItem(-1, -1);
        return;
    }
    const int32_t group = pano->images[size_t(index)]->lensGroup;
    int32_t before = 0;
    for (int32_t i = 0; i < index; ++i)
        if (pano->images[size_t(i)]->lensGroup == group)
            ++before;
    imageManager->updateImageItem(group, before);
}

bool MDIChildWin::setCurrentItem(int32_t index)
{
    if (!panorama())
        return false;
    if (imageManager && imageManager->isVisible())
        imageManager->setCurrentImage(index);
    modeController()->currentIndex = index;
    return true;
}

bool MDIChildWin::setSelectedImages(const std::vector<int32_t>& images)
{
    PanoramaBase* pano = panorama();
    if (!pano)
        return false;
    bool changed = imageManager && imageManager->selectImages(images);
    for (size_t i = 0; i < pano->images.size(); ++i) {
        const bool selected = std::find(images.begin(), images.end(), int32_t(i)) != images.end();
        changed |= pano->images[i]->selected != selected;
        pano->images[i]->selected = selected;
    }
    return changed;
}

bool MDIChildWin::clearImageSelection()
{
    if (!panorama())
        return false;
    if (imageManager) {
        imageManager->imageTree->clearSelection();
        imageManager->setCurrentImage(-1);
    }
    modeController()->clearSelection();
    return true;
}

bool MDIChildWin::selectImageWithBracket(int32_t index)
{
    auto* pano = dynamic_cast<PanoramaMultiRow*>(panorama());
    if (!pano)
        return false;
    std::vector<int32_t> images;
    const int32_t count = int32_t(pano->images.size());
    if (index >= 0 && index < count) {
        int32_t brackets = 0;
        {
            std::lock_guard lock(pano->hdrProperties.mutex);
            brackets = pano->hdrProperties.bracketSetCount;
        }
        const int32_t stack = pano->images[size_t(index)]->stackIndex;
        if (brackets > 0 && document_->options.hdrMode != 0 && stack >= 0) {
            for (int32_t i = 0; i < count; ++i)
                if (pano->images[size_t(i)]->stackIndex == stack)
                    images.push_back(i);
        } else {
            images.push_back(index);
        }
    }
    return setSelectedImages(images);
}

bool MDIChildWin::rotateImages(int32_t angle, bool selectedOnly)
{
    PanoramaBase* pano = panorama();
    if (!pano)
        return false;
    pano->rotateImages(uint32_t(angle), selectedOnly);
    if (imageManager && imageManager->isVisible())
        imageManager->refreshItems(selectedOnly);
    return true;
}

} // namespace vdr
