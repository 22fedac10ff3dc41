#pragma once

// One document window: a sub-window of the main window's document area
// that shows one project document. It owns the document, the view state,
// the renderer, the current tool's mouse handler, the scroll canvas and,
// while shown, the image manager dock; it turns tool modes into handlers
// and tool-window pages, keeps the zoom and the title, switches the view
// tabs of a multi-row document, asks to save on close and loads dropped
// files.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QList>
#include <QMdiSubWindow>
#include <QUrl>

#include "ui_MDIChildWin.h"

class QHelpEvent;
class QMainWindow;

namespace vdr {

class BaseMouseHandler;
class DocumentModeController;
class ImageManageWidget;
class PanoramaBase;
class PanoScrollCanvas;
class PreviewRenderer;
class ProjectDocument;
class Renderer3D;
class ViewState;

class MDIChildWin : public QMdiSubWindow {
    Q_OBJECT
public:
    // A document of the kind (2 multi-row) named by the title, added to the
    // area; opens maximised and is deleted on close.
    MDIChildWin(QMdiArea* area, std::wstring title, int32_t kind);
    // The views go before the document they read, the canvas last; the
    // last document window to go asks the main window for a new one (which
    // it refuses while it closes or a modal window is open).
    ~MDIChildWin() override;

    QSize sizeHint() const override;

    ProjectDocument* document() const { return document_.get(); }
    PanoramaBase* panorama() const;
    DocumentModeController* modeController() const;
    // The 3D renderer, or null with the flat one.
    Renderer3D* renderer3D() const;

    void createViews();
    void setToolMode(int32_t mode);
    void updateRendererForStage();
    // Multi-row with the 3D renderer: both update levels at most `level`;
    // then the viewport repaints at once.
    void invalidateView(int32_t level);
    void invalidatePreview();
    void setPreviewMode(int32_t variant);
    void set3DView(bool gridView);
    // Inserts a missing page at its place, or removes its tab (only while
    // the tab widget is visible).
    void setTabVisible(QWidget* page, bool show);
    void showViewTabs(bool show);
    void updateTitle();

    // False, with nothing changed, for a step outside -6 .. 15.
    bool zoomBy(int32_t step);
    void zoomToFitWidth();
    void zoomToFitHeight();
    void scrollToImage(int32_t index);
    void scrollToOverlap(int32_t index);
    int32_t imageAtScrollPosition() const;
    // The file path of the image under a tool-tip event as the tool tip.
    void imageAtPoint(QHelpEvent* event);

    void dropFiles(const QList<QUrl>& urls);
    void convertToMultiRow();
    // Replaces the document by a new, empty one of the kind with the same
    // name and number, with the views of that kind (the views go before
    // the document they read); the help box stays as it was offered.
    void replaceDocument(int32_t kind);
    // 1: go on; 0: the user wants another temp folder first.
    int32_t checkDiskSpace();
    // The question of checkDiskSpace for these figures; 0 for Yes, else 1.
    int32_t askDiskSpace(int32_t neededMiB, int32_t freeMiB, char driveLetter);

    void showImageManager();
    void closeImageManager();
    void refreshImageManager();
    void syncImageManagerSelection();
    void selectImageInManager(int32_t index);
    bool setCurrentItem(int32_t index);
    bool setSelectedImages(const std::vector<int32_t>& images);
    bool clearImageSelection();
    bool selectImageWithBracket(int32_t index);
    bool rotateImages(int32_t angle, bool selectedOnly);

    // The view tab of a page widget: 0 input images, 1 3D view, 2 2D view.
    int32_t viewOfPage(QWidget* page) const;
    QWidget* pageOfView(int32_t view) const;

    // Handed to each document the window makes: the live preview's worker
    // calls it with 0 when a new preview is ready, which emits previewReady.
    std::function<void(int32_t)> previewCallback;

    std::unique_ptr<Ui::MDIChildWin> ui;
    // The inner main window the form is applied to.
    QMainWindow* inner = nullptr;
    // Live-preview variant: 1 not blended, 4 linear, 8 multi-band.
    int32_t previewVariant = 8;
    // The variant a tool mode replaced, put back when a tool without that
    // constraint follows; -1 none.
    int32_t savedPreviewVariant = -1;
    int32_t toolMode = 0;
    // Scroll positions per view tab (horizontal, vertical).
    int32_t savedScroll[3][2] = {};
    std::unique_ptr<ViewState> viewState;
    std::unique_ptr<PreviewRenderer> renderer;
    std::unique_ptr<BaseMouseHandler> mouseHandler;
    PanoScrollCanvas* canvas = nullptr;
    ImageManageWidget* imageManager = nullptr;
    uint8_t diskSpaceChecked = 0;
    uint8_t imageTooltips = 0;
    uint8_t acceptDrops = 0;
    uint8_t busy = 0;
    uint8_t firstUnmaximize = 1;
    // The scroll positions the last paint saw.
    int32_t paintedScroll[2] = {};
    // The level of the last invalidateView, and the repaints previewReady
    // caused.
    int32_t lastInvalidateLevel = -1;
    int previewRepaints = 0;

signals:
    void previewReady();

public slots:
    void mainControlChanged(int index);
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void resetMinDockSize();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Tool modes with each renderer (the tables of setToolMode).
    void setFlatToolMode(int32_t mode);
    void set3DToolMode(int32_t mode);
    void replaceHandler(std::unique_ptr<BaseMouseHandler> handler);
    std::unique_ptr<ViewState> newViewState();
    void set3DLayoutMode(bool layout);
    // Makes the page current without the tab signal (callers run
    // mainControlChanged themselves where they need it).
    void setCurrentPage(QWidget* page);
    // 3D modes 5, 7 and 12: the 2D tab fitted to its width, the 3D and
    // input-images tabs removed.
    void switchTo2DView();
    void pressToolWindowButton(bool afterSave);
    // Image i's left edge on the canvas, in panorama pixels.
    int32_t layoutPosition(int32_t index) const;

    std::unique_ptr<ProjectDocument> document_;
    QIcon pageIcons_[3];
    QString pageTexts_[3];
};

} // namespace vdr
