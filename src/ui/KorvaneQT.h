#pragma once

// The program's one main window: the document area with its document
// windows, the custom events that dialogs, the core and start-up send it,
// the settings read in its constructor and written when it closes, and the
// single-instance marker it owns until it is destroyed.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCursor>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include "io/DialogState.h"
#include "ui_KorvaneQT.h"

class QActionGroup;
class QComboBox;
class QDialog;
class QLabel;
class QMdiSubWindow;
class QSignalMapper;
class QSlider;
class QToolButton;
class QWidgetAction;

namespace vdr {

namespace platform {
class InstanceLock;
}

class InteractiveExport;
class MDIChildWin;
class MyMDIArea;
class PanoImportDialog;
class PanoPreviewThumb;
class PanoramaBase;
class PanoramaMultiRow;
namespace singlerow {
class PanoramaSingleRow;
}
class PFilters;

class KorvaneQT : public QMainWindow {
    Q_OBJECT
public:
    // Reads the settings, sets up the temp folder (a failure asks the event
    // loop to end as soon as it runs and names the folder on stderr), claims
    // the single-instance marker and starts the image system.
    explicit KorvaneQT(Qt::WindowFlags flags = {});
    ~KorvaneQT() override;

    // The document window commands act on: the document area's current
    // sub-window, or none.
    MDIChildWin* currentDocumentWindow() const;
    // Opens, shows and returns a new empty multi-row document window.
    QWidget* newDocument(const std::wstring& title);
    // The project-type dialog run, when [Form] ShowProjectDialog is set.
    void runProjectTypeDialog();
    // The title of the next new empty document: "Neues Panorama " and the
    // document counter + 1.
    QString nextDocumentTitle() const;

    // Set until the start-up continuation ran (or the command-line mode or
    // a shell request took over); while set, a new document does not offer
    // the project type.
    bool startPending = true;
    // Documents created so far in the run.
    int documentCounter = 0;
    // Set while the window closes.
    bool closing = false;
    // 1 fits new content to the width, 2 to the height.
    int autoFitMode = 2;
    MyMDIArea* mdiArea = nullptr;
    // Rotate, left, right, up, down, left-up, right-up, left-down,
    // right-down.
    std::array<QCursor, 9> cursors;
    // The panorama-import dialog, null until the import command first
    // opens it.
    PanoImportDialog* panoImportDialog = nullptr;
    QSignalMapper* windowMapper = nullptr;
    // The task chooser of the task tool bar and the zoom controls of the
    // view tool bar (the zoom box shows entry 18 - step).
    QComboBox* modeBox = nullptr;
    QLabel* taskLabel = nullptr;
    QComboBox* viewBox = nullptr;
    QSlider* viewSlider = nullptr;
    QLabel* viewLabel = nullptr;
    QAction* viewBoxAction = nullptr;
    QAction* viewSliderAction = nullptr;
    QAction* viewLabelAction = nullptr;
    // The document window the workflow panel saw last, and the modeless
    // editing dialog it closes when the current document changes.
    QPointer<MDIChildWin> lastDocumentWindow;
    QPointer<QWidget> openToolDialog;
    // The document window and pipeline stage the status bar's text belongs
    // to: a step done clears the tip of the button that started it.
    QPointer<MDIChildWin> statusStepWindow;
    int statusStep = -1;

    // The form and what the constructor adds to its menus and tool bars.
    std::unique_ptr<Ui::KorvaneQTClass> ui;
    QActionGroup* previewGroup = nullptr;
    QAction* previewSeparator = nullptr;
    QWidgetAction* previewWidgetAction = nullptr;
    QToolButton* previewButton = nullptr;
    QAction* previewButtonAction = nullptr;
    QAction* imagesTBAction = nullptr;
    QAction* stitchTBAction = nullptr;
    QMenu* stitchPopup = nullptr;
    QAction* exportTBAction = nullptr;
    QMenu* savePopup = nullptr;
    QToolButton* editMenuButton = nullptr;
    QMainWindow* groupWindow = nullptr;
    PanoPreviewThumb* thumbnailWidget = nullptr;
    // The plain and the active HDR icon of the HDR action, and the HDR mode
    // it shows (-1: none shown yet).
    QIcon hdrIcon;
    QIcon hdrActiveIcon;
    int shownHdrMode = -1;
    // Set while the window itself moves the size slider.
    bool ignoreSliderValue = false;

    // What the first show makes for the rest of the program, in this order.
    std::unique_ptr<ImportDialogState> importState;
    std::unique_ptr<SaveImageDialogState> saveImageState;
    std::unique_ptr<ProjectDialogState> projectState;
    std::unique_ptr<SaveImageDialogState> saveImageStateLayers;
    SaveFormatLists saveFormats;
    std::unique_ptr<InteractiveExport> interactiveExport;
    std::unique_ptr<PFilters> effects;
    // The names of the objects the first show made, oldest first.
    std::vector<QString> firstShowObjects;
    // Calls of checkTempFolderAccess so far.
    int tempFolderChecks = 0;

    // The generated form around this window (the texts in the form's own
    // translation context).
    void setupUi();
    void retranslateUi();

    // Brings every workflow control into line with the current document;
    // a call made while it runs, or while the window closes, returns at
    // once.
    void updateWorkflowPanel(int level);
    // The view tool bar in its thumbnail-size or its zoom state.
    void updateViewToolBar(bool thumbnailMode, MDIChildWin* window);
    // Marks the current document window busy and locks the menus and tool
    // bars; endBusy unlocks them when any window was busy, or always with
    // force (the busy window itself is gone).
    void beginBusy();
    void endBusy(bool force = false);
    // Asks before a rendered panorama is discarded: true when the user
    // declines and the command must stop.
    bool confirmDiscardRenderedPanorama(QWidget* parent, PanoramaBase* panorama);
    // Fits the current document window by the auto-fit mode.
    void applyAutoFit();
    // The notice about images of different focal lengths: false when the
    // user cancels.
    bool warnMixedFocalLengths(QWidget* parent, MDIChildWin* window);
    // Presses the tool window's ready (or OK) button for accept, its cancel
    // button otherwise, when it is visible; false.
    bool finishToolWindow(bool accept);
    // The text display of the workflow buttons by the stage.
    void updateToolButtonLabels(bool iconsOnly, int stage, int mode);
    void updateHdrIcon();
    void updatePreviewButton();
    // The design action's icon and the image-manager button's "dark"
    // property after the design.
    void updateThemeIcons();
    // Moves a widget's centre onto this window's (after fitting its size to
    // its contents unless keepSize).
    void centerOnMainWindow(QWidget* widget, bool keepSize);

    // Installs the light or the dark design the setting asks for; the proxy
    // style of the dark design keeps the setting's address.
    void applyDesign(bool* darkDesign);
    // Disables the manual's and the viewer documentation's entries when no
    // program is registered for the manual's file type (run once).
    void updateManualAction();
    // Asks the update server for a newer version, at most once per
    // intervalDays (0: always); the window is disabled meanwhile. Failures
    // are told only with reportErrors, "up to date" only with
    // reportUpToDate.
    void checkForUpdates(bool reportUpToDate, int timeoutSeconds, int intervalDays, bool reportErrors);
    // Loads the project into a new document window (an open one is only
    // activated); the reader gets readerFlag as it is.
    void loadProject(std::wstring path, bool fromProjectDialog, bool readerFlag);
    void showPreferences(int page);
    // Saves the window's project under its path, or asks for one; true
    // when it was written.
    bool saveProject(MDIChildWin* window);
    // Asks for a project path and saves there; a failed write goes to
    // onFailure (parent, path) when given, else to the error box. False
    // at once for a document without images.
    bool saveProjectFile(QWidget* parent, MDIChildWin* window, QString caption,
                         std::function<void(QWidget*, const std::wstring&)> onFailure);
    // Finishes the image-crop tool of the window, which holds the other
    // images aside, so a save writes them all.
    void leaveImageCrop(MDIChildWin& window);
    void editControlPoints(MDIChildWin* window, int imageA, int imageB);
    void editImageAlignment(MDIChildWin* window, int image, int flag);
    // The exposure tool on an image the image manager or the document
    // window names, with the tool window's argument.
    void onImageLinkActivated(MDIChildWin* window, int image, int argument);
    // The location dialog for the current document's geotag, over parent.
    void editGeotag(QWidget* parent);
    // The effect command for the effect behind the action (its data is the
    // effect's action id).
    void effectTriggered(QAction* action);
    // The screen-saver export, which this platform does not offer: only the
    // modal test. No action of the form names it.
    void saveAsScreensaver();
    // Aligns the current multi-row document and settles unmatched images
    // with the user (quiet: no poor-match warning; keepTab: back to the
    // page shown before; optimiseOnly: only the optimisation of the given
    // type runs).
    void alignPanorama(bool quiet, bool keepTab, bool alignFlag, bool cpOptimize, int modeR, int modeF,
                       bool optimiseOnly, int optimiseType);
    // Replaces the alignment alignPanorama runs (tests set its outcome);
    // empty: the panorama's own.
    std::function<void(PanoramaMultiRow& panorama, bool optimiseOnly)> alignmentProbe;
    // Replaces the orientation-metadata check of alignPanorama; empty: the
    // real check of the images.
    std::function<bool(PanoramaMultiRow& panorama)> metadataProbe;
    // Replaces the single-row stitch (tests set its result); empty: the
    // panorama's own.
    std::function<bool(singlerow::PanoramaSingleRow& panorama, bool full360)> stitchProbe;
    // Renders the aligned document in memory unless it holds its render
    // already, then shows it as the render panel's "Berechnen" leaves it:
    // no tool, fitted, the rendered panorama's commands enabled. False when
    // the document is not aligned or the render left no result.
    bool showRenderedPanorama(MDIChildWin& window);
    // The window after a render: no tool, fitted to its kind, its title,
    // view and the workflow panel refreshed.
    void showRenderedState(MDIChildWin& window);
    // Realigns the current multi-row document after mask or image-manager
    // changes, with optimisation type 0, 1 or 2.
    void realignPanorama(int optimiseType);
    // Enters tool mode `mode` for `image` inside the progress window, then
    // refreshes the view (the title only with updateTitleToo) at `level`,
    // the workflow panel, and activates the tool window.
    void enterToolMode(MDIChildWin& window, int32_t mode, int32_t image, bool updateTitleToo, int level);

    // Test-only: points currentDocumentWindow at a window (null: back to the
    // document area's); runs at the start of the destructor.
    void setCurrentDocumentWindowForTest(MDIChildWin* window);
    std::function<void()> destructorProbe;
    // Test-only: runs first in updateWorkflowPanel with its argument; true
    // skips the update (tests of other members leave the panel aside).
    std::function<bool(int)> workflowPanelProbe;
    // Test-only: runs first in loadProject and saveProject with the call as
    // "name (argument, ...)"; true skips the member (saveProject: false).
    std::function<bool(const QString&)> projectCommandProbe;
    // Test-only: runs first in checkForUpdates with its arguments; true
    // skips the check.
    std::function<bool(bool, int, int, bool)> updateCheckProbe;

public slots:
    void onNewProject();
    // The read-write check of the work folder; a failure names it and, with
    // openPreferences, offers the preferences' temp-folder page.
    void checkTempFolderAccess(bool openPreferences);
    // Takes the first-instance marker; true for the first instance.
    bool claimSingleInstance();

    // From the menu: not started by the project-type dialog. (The by-name
    // connection would hand the action's checked state to a bool slot.)
    void on_actionOpenProject_triggered() { on_actionOpenProject_triggered(false); }
    void on_actionImportPanoImage_triggered() { on_actionImportPanoImage_triggered(false); }
    void on_actionPrintPanorama_triggered();
    void on_actionSaveProject_triggered();
    void on_actionSaveProjectAs_triggered();
    void on_actionSaveAsImage_triggered();
    void on_action_exportPSDLayers_triggered();
    void on_actionExportTIFFSeries_triggered();
    void on_actionExportMultipageTIFF_triggered();
    void on_actionImportImages_triggered();
    void on_actionImportImages2_triggered() { on_actionImportImages_triggered(); }
    void on_actionReplaceImages_triggered();
    void on_actionEditFocal_triggered();
    void on_actionZoomIn_triggered();
    void on_actionZoomOut_triggered();
    void on_actionDesignMode_triggered();
    // The project tool bar's properties button: the current image's, or
    // from stage 9 the panorama's.
    void on_actionImgPanoInfo_triggered();
    void on_actionRotateArb_triggered();
    void on_actionZoomOriginal_triggered();
    void on_actionOverview_triggered();
    void on_actionShowImgNumbers_triggered();
    void on_actionShowHotspots_triggered();
    void on_actionShowGrid_triggered();
    void on_actionWAWhite_triggered();
    void on_actionWADarkGray_triggered();
    void on_actionWABlack_triggered();
    void on_actionDesignLight_triggered();
    void on_actionDesignDark_triggered();
    void on_actionImgSelectAll_triggered();
    void on_actionSelectedAllBracketed_triggered();
    void on_actionDeselectAll_triggered();
    void on_actionReverseOrder_triggered();
    void on_actionRotate90_triggered();
    void on_actionRotate180_triggered();
    void on_actionRotate270_triggered();
    void on_actionImageCrop_triggered();
    void on_actionImageProperties_triggered();
    void on_actionOpenContainingFolder_triggered();
    void on_actionRestoreOriginals_triggered();
    void on_actionRemoveSelectedImages_triggered();
    void on_actionMoveRight_triggered();
    void on_actionMoveLeft_triggered();
    void on_actionImgManage_triggered();
    void on_actionImgManage2_triggered();
    void on_actionEditDetails_triggered();
    void on_actionEditBlendings_triggered();
    void on_actionEditExposure_triggered();
    void on_actionEditMRHorizon_triggered();
    void on_actionInsertGraphics_triggered();
    void on_actionHotspots_triggered();
    void on_previewNonBlendedImages_triggered();
    void on_previewBlendedImagesMB_triggered();
    void on_previewBlendedImageLinear_triggered();
    void on_actionPerspectiveProjection_triggered();
    void on_actionResetPano_triggered();
    void on_actionQuit_triggered();
    void on_actionCloseProject_triggered();
    void on_windowCascadeAction_triggered();
    void on_windowTileAction_triggered();
    void on_windowMinimizeAction_triggered();
    void on_actionScalePano_triggered();
    void on_actionPanoProps_triggered();
    void on_actionGeotag_triggered();
    void on_actionBatchRenderer_triggered();
    // The current document's panorama as an interactive web page.
    void on_actionSaveAsFlash_triggered();
    void on_actionEditMask_triggered();
    void on_actionInputImageMask_triggered();
    void on_actionPostProcessingBasics_triggered();
    void on_actionPostProcessingCurves_triggered();
    void on_actionPostProcessingColors_triggered();
    void on_actionPostProcessingTonemap_triggered();
    // The working-area colour profile: 0 white, 1 dark grey, 2 black.
    void setWorkingAreaColor(int profile);
    void on_actionStitch360_triggered();
    // The partial stitch of the current document (Panorama menu, F3, the
    // align button), and the render stage (F5, the render button); the
    // tool window's Ready starts them too.
    void on_actionStitchPartial_triggered();
    void on_actionRender_triggered();
    void on_actionPresets_triggered();
    void on_actionEditKeyPoints_triggered();
    void on_actionEditImgAlignment_triggered();
    void on_actionHDRTonemapping_triggered();
    void on_actionPreferences_triggered();
    void stitchTBAction_triggered();
    void effect_triggered();
    void childWinActivated(QMdiSubWindow* window);
    void setActiveSubWindow(QWidget* window);
    void viewBoxIndexChanged(int index);
    void viewSliderValueChanged(int value);
    void modeIndexChanged(int index);

    // The Help menu.
    void on_actionOpenManual_triggered();
    void on_actionOpenViewerDocu_triggered();
    void on_actionCheckForUpdates_triggered();
    void on_actionAbout_triggered();

    // The menu rules, run when a menu is about to show or has hidden.
    void on_menuFile_aboutToShow();
    void on_menuFile_aboutToHide();
    void on_menuView_aboutToShow();
    void on_menuInputImages_aboutToShow();
    void on_menuPanorama_aboutToShow();
    void on_menuPanorama_aboutToHide();
    void on_menuBearbeiten_aboutToShow();
    void on_menuBearbeiten_aboutToHide();
    void on_menuOptimize_aboutToShow();
    // The manual entry's change signal needs nothing: its state is read where it is used.
    void on_actionOpenManual_changed() {}
    void on_menuExtras_aboutToShow();
    void on_menuWindow_aboutToShow();
    void savePopup_aboutToShow();
    void stitchPopup_aboutToShow();

public:
    // true: started by the project-type dialog.
    void on_actionOpenProject_triggered(bool fromProjectDialog);
    void on_actionImportPanoImage_triggered(bool fromProjectDialog);

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void readSettings();
    void applyMainMode(int entry);
    // The constructor's additions to the form.
    void completeMenus();
    void completeToolBars();
    void arrangeToolBars();
    void setActionIcons();
    void firstShow();
    // A usable document: a current window with a panorama, not busy, and
    // no progress window showing.
    bool usableDocument() const;
    // The document window showing the panorama (the current one first).
    MDIChildWin* windowShowing(const PanoramaBase* panorama) const;
    // The main window's thumbnail and the overview popup's while it shows.
    std::vector<PanoPreviewThumb*> visibleThumbnails() const;
    // One zoom step of the current document's 2D view, in or out.
    void zoomStep(bool in);
    // The working-area colour with its action alone checked.
    void chooseWorkingArea(int profile);
    // The quarter turn of the current document's images (multi-row: of
    // the grid's display by a quarter).
    void quarterTurn(int degrees);
    void afterImageMove(MDIChildWin& window);
    // An image tool on the chosen image; requireAligned: the tool needs an
    // aligned panorama (the open tool is closed first).
    void openImageTool(int32_t mode, bool requireAligned);
    void choosePreviewVariant(int32_t variant);
    // The post-processing tool on the page of the accordion button.
    void openPostProcessing(const char* accordion);
    // The partial (or 360-degree) stitch of a single-row or document
    // panorama; the partial one aligns a multi-row panorama instead.
    void stitchSingleRow(bool full360);

    std::unique_ptr<platform::InstanceLock> instanceLock_;
    std::wstring settingsFile_;
    // Held as a sub-window and cast on each read, as the area's current one
    // is: a document window that is going signals the area from its base
    // class's destructor, when it is no longer a document window.
    QPointer<QMdiSubWindow> testDocumentWindow_;
    bool testDocumentWindowSet_ = false;
};

// The one main window (null before it exists and after it is gone).
extern KorvaneQT* mainWindow;

// The open project-type dialog, null when none.
extern QDialog* projectTypeDialog;

// The titles and file-type filters of the three layer exports (PSD, TIFF
// series, multipage TIFF), translated by the main window's constructor.
struct LayerExportTexts {
    std::wstring psdTitle = L"Bilder in Ebenen speichern...";
    std::wstring tiffSeriesTitle = L"Bilder in nummerierter Folge von TIFFs speichern...";
    std::wstring multipageTitle = L"Bilder in einem Multipage-TIFF speichern...";
    std::wstring psdFilter = L"Adobe Photoshop (*.psd)|*.psd";
    std::wstring tiffSeriesFilter = L"Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff";
    std::wstring multipageFilter = L"Multipage-TIFF (*.tif;*.tiff)|*.tif;*.tiff";
};
extern LayerExportTexts layerExportTexts;

// What the last layer export read its panorama through.
struct LayerRenderSource;
extern LayerRenderSource layerExportSource;

// The first input image's file name without its suffix, then "_pano"; the
// panorama has at least one input image.
std::wstring suggestPanoramaFileName(const PanoramaBase& panorama);
// The size notice's test: more than 1999 MiB without the alpha channel, or
// a side longer than 30000 pixels.
bool exceedsImageFormatLimits(int32_t width, int32_t height, int32_t pixelType);
// The bytes a PSD (psd) or multipage TIFF of n warped images of width x
// height may take, times the depth factor of their pixels.
double layerFileEstimate(double n, double width, double height, bool psd, double depthFactor);
// Before a PSD (psd) or multipage TIFF export: false, after a warning, when
// the file may pass 2 GB; false without a panorama.
bool warnTiffSizeLimit(QWidget* parent, PanoramaBase* panorama, bool psd);
// The notice that some formats cannot hold the panorama, until the user
// ticks it away ([Stitch] FormatsMessage).
void warnMaxImageSize(QWidget* parent);
// The row callbacks handed to an effect's settings dialog, on the image of
// the most recent effect command: a row locked with the calling worker's
// slot (flag 0: to be written), and released.
uint8_t* effectRowLock(int32_t row, int32_t flag);
void effectRowUnlock(int32_t row);

// Opens the batch renderer's window over parent, application-modal and
// without a loop of its own, with the project queued when one is named.
void openBatchRenderer(QWidget* parent, const std::wstring& projectPath);

// Shows the file's folder in the desktop's file manager.
void showInExplorer(const std::wstring& path);

// Gives a widget the drop shadow of the program's dialogs.
void applyDropShadow(QWidget* widget);

// Text beside the icon or icon only, for every tool button of the action.
void setActionButtonStyle(QAction* action, bool textBeside);

// The inner tool bars' button paddings at a DPI factor.
struct ToolBarPadding {
    int sides = 0;
    int topBottom = 0;
};
ToolBarPadding toolBarPadding(double factor);

// A text of the main window's form, translated in the form's context.
QString formText(const char* text);

// The first input image holds half or float pixels.
bool firstImageIsFloat(const PanoramaBase& panorama);

// Sets an action's icon from the program's icon table and remembers the id
// in the action's "iconId" property.
void setTableIcon(QAction* action, int id);

} // namespace vdr
