#pragma once

// The dialog that cuts further projections out of a rendered panorama: the
// user picks one of fifteen output projections (or the overview of all of
// them), sets the view and the output size, and renders, saves or prints the
// result. The web export runs the same dialog to pick the start view of a
// page (field-of-view selection).
//
// Some of its state is module-level (the preview's wrap projection, the guard
// flag and the preview's frame colour), so one dialog is open at a time.

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "io/ViewSettings.h"
#include "ui/widgets/PRenderHost.h"
#include "ui/widgets/TransparentToolButton.h"
#include "ui_RectilinearDialog.h"

class AccordionButton;
class QComboBox;
class QMouseEvent;
class QScrollBar;
class QWheelEvent;
class QPushButton;
class QTimer;
class QToolButton;

namespace KvRenderer {
class ProjectionWrap360;
class StreamImage;
} // namespace KvRenderer

namespace vdr {

class BaseImage;
class ColorManagement;
class PanoImage;
class PanoramaBase;
class ProjectDocument;
struct IccProfileData;
namespace hdr {
class PostProcessTonemap;
}

// One choice of the projection box.
struct ProjectionEntry {
    uint32_t kind = 0;
    QString name;
    QString title;
    QString description;
    QByteArray nameUtf8;
};

// One projection of the overview strip: its thumbnail (RGBA 8-bit, null
// until rendered) and the rectangle of the rendered view in it.
struct OverviewEntry {
    OverviewEntry();
    explicit OverviewEntry(int kind);
    ~OverviewEntry();
    OverviewEntry(OverviewEntry&&) noexcept;
    OverviewEntry& operator=(OverviewEntry&&) noexcept;

    std::unique_ptr<KvRenderer::StreamImage> thumbnail;
    int kind = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The fifteen projection kinds of the overview strip in strip order (the
// projection box's order after the overview).
const std::vector<int>& overviewKinds();

struct AspectRatioEntry {
    float width = 0.0f;
    float height = 0.0f;
    int id = 0;
};

struct ViewPreset {
    ViewSettings view;
    std::wstring name;
};

// Where a round button sits over its parent: anchor 1 left, 2 right; 0x20
// top, 0x40 bottom; offsets in unscaled pixels.
struct OverlayPlacement {
    int anchor = 0;
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
};

// The 16 choices of the projection box in box order, the overview first.
std::vector<ProjectionEntry> projectionEntries();
// The 17 aspect ratios of the aspect ratio box.
std::vector<AspectRatioEntry> aspectRatioEntries();
// The English name of a projection kind; empty for kinds without one.
QString projectionEnglishName(int kind);
// A ratio number as the aspect ratio box writes it: "2.35", "1.5", "16".
QString formatRatioNumber(double x);
// Moves the set last-used views to the front, keeping their order.
void compactLastUsed(std::array<ViewSettings, 4>& views);

class RectilinearDialog : public QDialog, public PRenderHost {
    Q_OBJECT
public:
    explicit RectilinearDialog(QWidget* parent);
    ~RectilinearDialog() override;

    // Hands the finished panorama to the dialog before it is shown: its
    // image, horizontal extent and vertical edges in degrees, whether it is
    // spherical (else cylindrical) and covers 360 degrees, and the nullable
    // colour management, panorama, document and tone mapper.
    void setSourcePanorama(KvRenderer::StreamImage* image, double horizontalExtent, double lowerEdge,
                           double upperEdge, bool spherical, bool wraps, ColorManagement* colour,
                           PanoramaBase* panorama, ProjectDocument* document, hdr::PostProcessTonemap* toneMapper);

    // Restricts the dialog to choosing a rectilinear start view for a page
    // of width x height pixels.
    void setupForFieldOfViewSelection(int width, int height);

    int currentProjectionKind() const;
    int projectionIndexForKind(int kind, bool exact = false) const;
    void updateControlsFromView();
    void updateWrapProjection();
    void updateWindowTitle();
    void fillProjectionBox();
    void updateStyle();
    void updateVfovLabel();
    void fillPresetsBox();
    void fillLastUsedBox();
    void addLastUsed(const ViewSettings& view);
    QString presetDescriptionHtml(const ViewSettings& view, bool withHeading, const QString& projectionName) const;
    static void updateAspectRatioBox(QComboBox* box, const std::vector<AspectRatioEntry>& ratios, double width,
                                     double height);

    // The previous and next projection of the box, the overview skipped.
    void stepProjection(int direction);

    // PRenderHost: the result canvas.
    void render(QImage* target, QRect* dirty) override;
    void updateScrollRanges() override;

    std::unique_ptr<Ui::RectilinearDialog> ui;
    QIcon lockOpenIcon, lockClosedIcon, chainBreakIcon, chainLinkIcon, resetIcon, backIcon, previousIcon, nextIcon;
    std::vector<AspectRatioEntry> aspectRatios;
    std::vector<ProjectionEntry> projections;
    std::vector<ViewPreset> presets;
    QTimer* editTimer = nullptr;
    QTimer* refreshTimer = nullptr;
    int dragStartX = std::numeric_limits<int>::max();
    int dragStartY = std::numeric_limits<int>::max();
    double dragStartCentreX = 0.5, dragStartCentreY = 0.5;
    int resultDragX = std::numeric_limits<int>::max();
    int resultDragY = std::numeric_limits<int>::max();
    int resultMouseX = std::numeric_limits<int>::max();
    int resultMouseY = std::numeric_limits<int>::max();
    bool previewDragging = false;
    int wheelAccumulator = 0;
    KvRenderer::StreamImage* resultImage = nullptr;
    int resultZoom = 0;
    bool renderingOutput = false;
    KvRenderer::StreamImage* sourcePanorama = nullptr;
    PanoramaBase* panoramaDocument = nullptr;
    ProjectDocument* projectDocument = nullptr;
    hdr::PostProcessTonemap* toneMapper = nullptr;
    ColorManagement* colourManagement = nullptr;
    double yawMin = 0.0;
    double yawMax = 0.0;
    double pitchMin = 0.0;
    double pitchMax = 0.0;
    // 2 cylindrical, 4 spherical.
    int sourceProjection = 2;
    bool sourceWraps = false;
    bool fieldOfViewSelection = false;
    int pressedEntry = -1;
    ViewSettings viewSettings;
    QPushButton* viewResetButton = nullptr;
    QPushButton* transformResetButton = nullptr;
    QPushButton* outputResetButton = nullptr;
    TransparentToolButton* overviewButton = nullptr;
    TransparentToolButton* previousButton = nullptr;
    TransparentToolButton* nextButton = nullptr;
    OverlayPlacement overviewButtonPlacement{0x21, 8.0, 8.0, 1.0};
    OverlayPlacement previousButtonPlacement{0x22, 60.0, 8.0, 1.0};
    OverlayPlacement nextButtonPlacement{0x22, 8.0, 8.0, 1.0};
    // The form's minimum as drawn for 96 dpi and scaled for the screen.
    QSize designMinimumSize, formMinimumSize;

public slots:
    void on_projectionBox_currentIndexChanged(int index);
    void editTimerTimer() { editTimerTimer(false); }
    void editTimerTimer(bool forceRepaint);
    void on_fisheyeEffectEdit_valueChanged(double value);
    void on_planarValidBox_stateChanged(int state);
    void on_keystoningBox_stateChanged(int state);
    void on_presetsBox_currentIndexChanged(int index);
    void on_lastUsedBox_currentIndexChanged(int index);
    void resetViewButtonClicked();
    void resetTransformButtonClicked();
    void resetOutputButtonClicked();
    // The view edits apply the view after typing settles.
    void viewEditChanged();
    void on_outputSizeEdit_valueChanged(double value);
    void on_widthEdit_valueChanged(int value);
    void on_heightEdit_valueChanged(int value);
    void on_interpolationBox_currentIndexChanged(int index);
    void on_renderButton_clicked();
    void on_saveButton_clicked();
    void on_printButton_clicked();
    void on_rSizeButton_clicked();
    void on_zoomInButton_clicked();
    void on_zoomOutButton_clicked();
    void on_mapValidButton_clicked();
    void on_mapFullButton_clicked();
    void on_lockAspectRatio_toggled(bool checked);
    void on_lockPercentageButton_toggled(bool checked);
    void on_lockSizeButton_toggled(bool checked);
    void on_horizontalScrollBar_valueChanged(int value);
    void on_verticalScrollBar_valueChanged(int value);
    void aspectRatioBoxChanged(int index);
    void refreshTimerTimer();
    void renderPreview();

public:
    // ---- Output size and result ------------------------------------------

    // The output size as a percentage of the size that shows the source at
    // its own resolution, at the present aspect ratio.
    void setOutputSizePercent(double percent);
    // After the one-to-one size changed: keeps the percentage (scaling the
    // pixel size) or keeps the pixel size and shows the new percentage.
    void updateOutputPercentage(bool keepPercent);
    // The size a render of `wrap` (set up for the output) produces.
    static void finalOutputSize(KvRenderer::ProjectionWrap360& wrap, int& width, int& height);
    void updateResultLabel(KvRenderer::ProjectionWrap360& wrap, bool updateAspectBox);
    int outputMegapixels();
    void renderToDisk();
    // Renders the view into resultImage under the wait cursor and the
    // progress window; false for the overview (nothing tried).
    bool renderCurrentView(bool& rendered);
    // A wrap projection over the source set up for the present output; null
    // without a source.
    std::unique_ptr<KvRenderer::ProjectionWrap360> outputWrap();

    // ---- Result view -----------------------------------------------------

    void centreResultView(bool repaint);
    void updateZoomLabel();
    // The first zoom level (0 to 15) at which a result fits the area; 16
    // when even 15 does not.
    static int fittingZoomLevel(int width, int height, int areaWidth, int areaHeight);
    // Source pixels per canvas pixel at the zoom level, 12-bit fixed point.
    static int zoomStep(int zoom);

    // ---- Preview ---------------------------------------------------------

    // The output frame's size inside the preview canvas; (0, 0) for a canvas
    // of 2 pixels or less.
    QSize previewSize() const;
    bool isInsideOutputFrame(int x, int y) const;
    void updatePreviewScrollBars();
    // A preview scroll bar moved: the map's centre or the Pannini shift.
    void previewScrollBarMoved(bool horizontal);
    static void setupCentreScrollBar(QScrollBar* bar, int page, int total, double position);
    // The preview's own render target, RGBA half float at the canvas size.
    std::unique_ptr<PanoImage> previewImage;
    // Where the last preview went on the canvas (frame inside).
    QRect previewRect;

    // ---- Overview strip --------------------------------------------------

    void fillOverviewEntries();
    void clearOverviewEntries();
    // Renders the thumbnails that are missing.
    void updatePreviewProjections(bool cursorSet, ColorManagement* colour);
    void renderOverview();
    void declareOverviewLayout(hdr::PostProcessTonemap* imageToneMapper);
    void declareOverviewEntry(int index, float minWidth, float maxWidth, float minHeight, float maxHeight,
                              uint16_t padding, int& hovered, int lineHeight, float captionRoom);
    // A projection's name as the caption shows it in `room` pixels: one
    // line, or two broken at a blank when one is too wide.
    std::vector<std::string> overviewCaptionLines(const QByteArray& name, float room) const;
    // The entry whose picture the pointer is over in the last layout; -1
    // for none.
    int overviewEntryAt() const;
    // The projection of an entry; the overview's own for an index outside
    // the entries or a kind the box lacks.
    const ProjectionEntry& projectionForEntry(int index) const;
    void syncOverviewScrollBars();
    void setOverviewMode(bool on);
    // Columns of the strip: as many cells of 240 pixels, each with its
    // padding on both sides, as the room beside the vertical bar holds, at
    // least 1 and at most 5.
    static int overviewColumns(int room, int padding);
    // How much the source is reduced before the thumbnails are rendered
    // from it: its spherical 512-pixel view samples it at no more than four
    // times its resolution (at least 1).
    static double overviewReduction(KvRenderer::StreamImage* source, int sourceKind, const double* extent,
                                    ColorManagement* colour);
    // The view a thumbnail of a kind is rendered with, before a map kind's
    // measured size; the panorama's horizontal extent in degrees.
    static ViewSettings overviewThumbnailView(int kind, double extent);
    // The rendering laid over the grid in the thumbnail, row by row on the
    // pool: pixels that hold panorama data replace the grid's.
    static void compositeThumbnail(KvRenderer::StreamImage* rendering, KvRenderer::StreamImage* thumbnail,
                                   const hdr::PostProcessTonemap* toneMapper);
    // The strip's answers to the preview canvas's events.
    void overviewMouseDown(QMouseEvent* event);
    void overviewMouseMove(QMouseEvent* event);
    void overviewMouseUp(QMouseEvent* event);
    void overviewMouseWheel(QWheelEvent* event);
    // Enter, leave and tool-tip events; true when consumed.
    bool overviewCanvasEvent(QEvent* event);

    std::vector<OverviewEntry> overviewEntries;
    // RGBA 8-bit, the canvas size.
    std::unique_ptr<BaseImage> overviewImage;
    // Receives each thumbnail's rendering; reused while its size fits.
    std::unique_ptr<KvRenderer::StreamImage> thumbnailRender;
    // Kind whose description the label shows; 0 for none.
    int hoveredProjection = 0;
    // The reduced copy the last thumbnails came from was this wide; 0 when
    // they came from the panorama itself.
    int overviewReducedWidth = 0;

    // ---- Navigation ------------------------------------------------------

    void previewMouseDown(QMouseEvent* event);
    void previewMouseUp(QMouseEvent* event);
    void previewMouseMove(QMouseEvent* event);
    void previewMouseWheel(QWheelEvent* event);
    void previewPanAction();
    // One of the eight direction cursors for a pan offset, size-all at rest.
    void setPanCursor(int dx, int dy);
    // The cursor setPanCursor chose last: 0 size-all, else the main
    // window's direction cursors 1 west, 2 east, 3 north, 4 south,
    // 5 north-west, 6 north-east, 7 south-west, 8 south-east.
    static int panCursorIndex(int dx, int dy);
    int panCursor = 0;
    void resultAreaMouseDown(QMouseEvent* event);
    void resultAreaMouseUp(QMouseEvent* event);
    void resultAreaMouseMove(QMouseEvent* event);
    void resultAreaMouseWheel(QWheelEvent* event);
    // Milliseconds of the last pan step.
    qint64 lastPanTime = 0;

    // What panning reads of the outside world; tests replace them: the
    // clock in milliseconds, the pointer in global coordinates and the held
    // mouse buttons.
    std::function<qint64()> clockMs;
    std::function<QPoint()> globalPointer;
    std::function<Qt::MouseButtons()> heldButtons;

    // Test hook: creates the poster printing dialog of the print button
    // (parent, result, tone mapper, pages across, display transform, working
    // profile); the default builds PrintPosterDialog.
    using PosterDialogFactory = std::function<QDialog*(QWidget*, KvRenderer::StreamImage*, hdr::PostProcessTonemap*,
                                                       int, void*, const IccProfileData*)>;
    static PosterDialogFactory posterDialogFactory;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void fitSettingsColumn();
    // The settings column's width in the form.
    int settingsColumnWidth = 0;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addResetButton(AccordionButton* heading, const QIcon& icon, const std::function<void()>& action);
    TransparentToolButton* createRoundButton(QWidget* parent, const QIcon& icon, const std::function<void()>& action,
                                             const QString& toolTip, int iconSize, OverlayPlacement& placement);
    static void placeOverlayButton(QWidget* button, QWidget* parent, const OverlayPlacement& placement);
    // Scaled for a high resolution, the form's minimum can ask for more than
    // a small screen offers (1080 lines at 150 %): what the scaling added
    // yields to the free area of the screen the dialog opens on, frame
    // included, so that the window can be fitted to that screen; the
    // minimum drawn for 96 dpi stays.
    void keepWithinScreen();
    void applyProjectionBoxIndex(int index);
};

// What the result canvas draws: step and origin in 12-bit fixed point (4096
// is one source pixel per canvas pixel; the origin is the source position
// of the canvas's top left corner), the canvas, the target rectangle (x1,
// y1 exclusive) and the result image (nullable).
struct QtBitmapUpdateInfo {
    int step = 4096;
    int originX = 0;
    int originY = 0;
    QImage* canvas = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    KvRenderer::StreamImage* image = nullptr;
};

// Draws the result into the canvas rectangle with nearest-neighbour
// sampling on the pool; white outside the image (and for no image).
void UpdatePreviewPic(const QtBitmapUpdateInfo& info, uint32_t pixelType, const hdr::PostProcessTonemap& toneMapper);

// Renders one view of a source panorama into *result (reused when its size
// matches, else replaced): source kind 2 or 4, its extent in radians (yaw
// from, to, pitch from, to), the output kind, the view, the nullable colour
// management, crop to the rows and extent holding data, and the fraction
// done. False when nothing could be rendered (no source, an empty output,
// no memory): *result is then left as it was.
bool renderExtraction(KvRenderer::StreamImage* source, int sourceKind, const double* extent,
                      KvRenderer::StreamImage*& result, int outputKind, const ViewSettings& view,
                      ColorManagement* colour, bool crop, const std::function<void(double)>& progress);

// The folder the dialog's save starts in while the program runs (the
// documents folder at first, then the folder of the last file written).
std::wstring& extractionExportFolder();

// The module-level preview projection; null until a source is handed over.
KvRenderer::ProjectionWrap360* extractionWrapProjection();

// The web export's view picker: runs the dialog in field-of-view selection
// and writes pan, tilt and hfov back when accepted (nonzero).
struct ExportParams;
int32_t pickViewCallback(ExportParams* params, double* pan, double* tilt, double* hfov, int32_t pageWidth,
                         int32_t pageHeight, double minHfov, double maxHfov, ColorManagement* colorManagement,
                         hdr::PostProcessTonemap* tonemapSettings);

} // namespace vdr
