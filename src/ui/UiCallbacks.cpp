#include "ui/UiCallbacks.h"

#include <cmath>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStatusBar>

#include "app/CoreUiCallbacks.h"
#include "ui/CoreTexts.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/FileChoosers.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/ScrollBarEntry.h"
#include "ui/dialogs/HdrModeDialog.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {

namespace {

MDIChildWin* currentDocument()
{
    return mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
}

// The core's texts, in the user's language.
QString textOf(const wchar_t* text)
{
    return QString::fromStdWString(coreText(text));
}

} // namespace

int32_t scrollAreaOperation(QAbstractScrollArea* area, ScrollExtents& extents, QWidget* owner,
                            int32_t horizontal, int32_t operation, int32_t value)
{
    if (!area)
        return 0;
    QScrollBar* bar = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    if (!bar)
        return 0;
    const int page = horizontal ? area->viewport()->width() : area->viewport()->height();
    int32_t& extent = horizontal ? extents.horizontal : extents.vertical;
    switch (operation) {
    case 0:
        if (owner)
            owner->update();
        bar->setValue(value);
        if (owner)
            owner->update();
        return 0;
    case 1:
        return bar->value();
    case 2:
        // A value below the page asks for a negative maximum; the bar
        // then keeps the range 0 .. 0.
        bar->setRange(0, value - page);
        bar->setPageStep(page);
        extent = value;
        return 0;
    case 3:
        return extent;
    default:
        return 0;
    }
}

void installUiCallbacks()
{
    installCoreUiCallbacks();
    UiInterfaceCallbacks& ui = coreUiCallbacks.ui;
    ui.refreshDocument = &::uiCurrentDocumentRefresh;
    ui.updateMainWindow = &::uiUpdateMainWindow;
    ui.refreshWorkflowPanel = &::uiRefreshWorkflowPanel;
    ui.refreshThumbnails = &::sendPreviewRefreshEvent;
    ui.refreshTitle = &::uiUpdateTitle;
    ui.repaintImportPreview = &::uiRepaintImportPreview;
    ui.criticalBox = [](const wchar_t* text, const wchar_t* title) { return ::uiCriticalBox(text, title); };
    ui.questionBox = [](const wchar_t* text, const wchar_t* title) { return ::uiQuestionBox(text, title); };
    ui.statusMessage = &::uiStatusMessage;
    ui.updateToolNavigation = &::uiUpdateToolNavigation;
    ui.isToolWindowVisible = &::uiToolPanelVisible;
    ui.refreshImportDialog = &::uiRefreshImportDialog;
    ui.isImportDialogVisible = &::uiImportDialogVisible;
    ui.selectToolItem = &::uiToolSelectItem;
    ui.scrollBar = &::uiScrollBar;
    ui.setViewCursor = &::uiSetCursor;
    ui.chooseHotspotBitmap = [](std::wstring& path) { return int32_t(chooseHotspotBitmap(path)); };
    ui.chooseGraphicFile = [](std::wstring& path) { return int32_t(chooseGraphicFile(path)); };
    ui.relocateMissingImage = [](const std::wstring& path, std::wstring& folder) {
        relocateMissingImage(mainWindow, path, folder);
    };
    ui.zoomIn = &::uiZoomIn;
    ui.zoomOut = &::uiZoomOut;
    ui.askHdrMode = &::askHdrMode;
    UiProgressCallbacks& progress = coreUiCallbacks.progress;
    progress.beginProgress = [](int32_t cancellable) { ::beginProgress(cancellable, nullptr); };
    progress.endProgress = &::endProgress;
    progress.resetProgress = &::uiResetProgress;
    progress.setProgressStatus = [](const wchar_t* text) { ::setProgressStatus(text); };
    progress.setProgressFraction = [](double fraction) { ::uiProgressFraction(fraction); };
    progress.isCancelled = [] { return ::uiIsCancelled(); };
    progress.setProgressVisible = &::uiSetProgressVisible;
    progress.isProgressVisible = &::uiProgressVisible;
    progress.clearCancel = [] { ::uiClearCancel(); };
    progress.errorOverProgress = &::uiErrorOverProgress;
    uiCallbacks = &coreUiCallbacks;
}

} // namespace vdr

using vdr::mainWindow;

void uiCurrentDocumentRefresh()
{
    if (vdr::MDIChildWin* window = vdr::currentDocument())
        window->invalidateView(6);
}

void uiUpdateMainWindow()
{
    if (mainWindow)
        mainWindow->update();
}

void uiRefreshWorkflowPanel()
{
    if (mainWindow)
        mainWindow->updateWorkflowPanel(0);
}

void sendPreviewRefreshEvent()
{
    if (!mainWindow)
        return;
    QEvent event{QEvent::Type(vdr::kThumbnailRenderEvent)};
    QCoreApplication::sendEvent(mainWindow, &event);
}

void uiUpdateTitle()
{
    if (vdr::MDIChildWin* window = vdr::currentDocument())
        window->updateTitle();
}

void uiRepaintImportPreview()
{
    if (mainWindow && mainWindow->panoImportDialog)
        mainWindow->panoImportDialog->horizonEdit->repaint();
}

int uiCriticalBox(const wchar_t* text, const wchar_t* title)
{
    return vdr::criticalBox(mainWindow, vdr::textOf(title), vdr::textOf(text), QMessageBox::Ok);
}

int uiQuestionBox(const wchar_t* text, const wchar_t* title)
{
    return vdr::askYesNo(mainWindow, QMessageBox::Question, vdr::textOf(title), vdr::textOf(text));
}

void uiStatusMessage(const wchar_t* text)
{
    if (mainWindow)
        mainWindow->statusBar()->showMessage(vdr::textOf(text), 0);
}

void uiUpdateToolNavigation()
{
    if (vdr::toolWindow)
        vdr::toolWindow->updateNavigation();
}

bool uiToolPanelVisible()
{
    return vdr::toolWindow && vdr::toolWindow->isVisible();
}

bool uiImportDialogVisible()
{
    return mainWindow && mainWindow->panoImportDialog && mainWindow->panoImportDialog->isVisible();
}

void uiRefreshImportDialog()
{
    if (mainWindow && mainWindow->panoImportDialog)
        mainWindow->panoImportDialog->updateControls();
}

void uiToolSelectItem(int32_t item, int32_t flag, int32_t value)
{
    if (vdr::toolWindow)
        vdr::toolWindow->selectItem(item, flag != 0, value);
}

int32_t uiScrollBar(void* window, int32_t horizontal, int32_t operation, int32_t value)
{
    auto* document = static_cast<vdr::MDIChildWin*>(window);
    if (!document || !document->canvas)
        return 0;
    return vdr::scrollAreaOperation(document->canvas, document->canvas->extents, document, horizontal, operation,
                                    value);
}

void uiSetCursor(void*, int32_t shape)
{
    static constexpr Qt::CursorShape kShapes[22] = {
        Qt::PointingHandCursor, Qt::ArrowCursor,    Qt::ArrowCursor,      Qt::SizeAllCursor,
        Qt::SizeHorCursor,      Qt::SizeVerCursor,  Qt::SizeFDiagCursor,  Qt::SizeBDiagCursor,
        Qt::BitmapCursor,       Qt::BitmapCursor,   Qt::BitmapCursor,     Qt::BitmapCursor,
        Qt::BitmapCursor,       Qt::BitmapCursor,   Qt::BitmapCursor,     Qt::BitmapCursor,
        Qt::BitmapCursor,       Qt::CrossCursor,    Qt::WhatsThisCursor,  Qt::OpenHandCursor,
        Qt::ForbiddenCursor,    Qt::ClosedHandCursor,
    };
    vdr::MDIChildWin* window = vdr::currentDocument();
    if (!window || shape < 0 || shape > 21)
        return;
    // Codes 8 to 16 are the main window's own cursors, in its order.
    if (kShapes[shape] == Qt::BitmapCursor)
        window->setCursor(mainWindow->cursors[size_t(shape - 8)]);
    else
        window->setCursor(kShapes[shape]);
}

void uiZoomIn()
{
    if (mainWindow)
        mainWindow->on_actionZoomIn_triggered();
}

void uiZoomOut()
{
    if (mainWindow)
        mainWindow->on_actionZoomOut_triggered();
}

void uiResetProgress()
{
    if (vdr::ProgressDialog* window = vdr::progressWindow()) {
        window->progressBar->setValue(0);
        window->statusLabel->clear();
    }
}

void uiProgressFraction(double fraction)
{
    // Not a number fails the test and counts as unknown.
    if (fraction >= 0.0)
        setProgress(int(fraction * 1000.0 + 0.5), 1000);
    else
        setProgress(-1, -1);
}

bool uiIsCancelled()
{
    return vdr::progressState().cancelRequested;
}

void uiSetProgressVisible(int32_t visible)
{
    if (vdr::ProgressDialog* window = vdr::progressWindow())
        window->setVisible(visible != 0);
}

bool uiProgressVisible()
{
    const vdr::ProgressDialog* window = vdr::progressWindow();
    return window && window->isVisible();
}

void uiClearCancel()
{
    vdr::progressState().cancelRequested = false;
}

int32_t uiErrorOverProgress(const wchar_t* text, const wchar_t* title)
{
    if (vdr::progressWindow())
        showErrorOverProgress(vdr::coreText(text).c_str(), vdr::coreText(title).c_str());
    else if (vdr::uiCallbacks && vdr::uiCallbacks->ui.criticalBox)
        vdr::uiCallbacks->ui.criticalBox(text, title);
    return 0;
}
