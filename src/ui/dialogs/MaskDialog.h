#pragma once

// The mask editor of the input images, and the input-image thumbnails that
// it and the fisheye crop dialog show in their image rows, and that the
// image manager and the hotspots panel draw as well.
//
// The editor shows the images in a left and a right row, each above a
// canvas on which one image is painted with the brush. Each side paints a
// working copy of its image whose fourth channel carries the mask; the
// copy turns back into the image's 1-bit mask when the side leaves the
// image and when the dialog is accepted. A cancelled dialog gives every
// image the mask it had when the dialog was shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

#include "image/BaseImage.h"
#include "panorama/InputMask.h"
#include "ui_MaskDialog.h"
#include "view/renderers/MaskRenderer.h"

class QImage;
class QKeyEvent;
class QMouseEvent;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace vdr {

class ColorManagement;
class InputImage;
class PanoImage;
class PanoramaBase;
class ScrollCanvasWidget;
struct BitMask;

// Where a source of w x h lands in a W x H thumbnail with `indent`
// transparent columns at the left: the scale, the drawn size, its top-left
// corner and the inclusive display rectangle (hasRect false when the drawn
// area starts right of the thumbnail).
struct ThumbPlacement {
    double scale = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    bool hasRect = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
ThumbPlacement thumbPlacement(int32_t targetWidth, int32_t targetHeight, int32_t sourceWidth,
                              int32_t sourceHeight, int32_t indent);

// The caption font of the image rows: bold 11 pixels at the widget's UI
// scale, drawn without antialiasing.
QFont thumbCaptionFont(const QWidget* widget);

// Paints the image number (and with `marker` a "*" at the top right) in
// the row's five-pass outline onto a thumbnail of indent `indent`.
void paintThumbCaption(QImage& target, int32_t indent, int32_t number, bool marker, const QFont& font);

// The mask the editors' Copy puts down and Paste picks up, for the whole
// run (null: nothing copied, or the copied image had no mask).
extern std::unique_ptr<BitMask> maskClipboard;

// An editor's working copy of an input image's `source` (one of its
// images): the pixels, or when the source holds none, the pixels of its
// cache-file record converted through `colour`, with the image's edit
// steps replayed (scaled by 1 / the working scale) on a single-row
// panorama, and with everyKind on the others too (unscaled). A copy whose
// pixels cannot be read has no storage (the editors show it empty and
// change nothing on it). The copy never names the cache files. Null
// without a source or memory.
std::unique_ptr<PanoImage> editorWorkingCopy(const PanoImage* source, const InputImage& input,
                                             PanoramaBase* panorama, ColorManagement* colour, bool everyKind);

// The editors' zoom levels: level z shows 16 - z view pixels per image
// pixel up to 14 and 1 / (z - 14) from 15 on (15 is 100 %).
double editorLevelMagnification(int32_t level);
// The level a fitted magnification continues from: the first from 0 on
// whose magnification is below it, at most 29.
int32_t editorFitLevel(double magnification);

class MaskDialog : public QDialog, public Ui::MaskDialog, public MaskDialogHooks {
    Q_OBJECT
public:
    // One of the two sides: its row, canvas and renderer and the image it
    // shows. Both sides hold the same copy while they show the same image.
    struct Side {
        bool left = true;
        std::unique_ptr<MaskRenderer> renderer;
        int32_t requestedIndex = -1;
        std::shared_ptr<PanoImage> copy;
        InputImage* input = nullptr;
        int32_t index = -1;
        ScrollCanvasWidget* canvas = nullptr;
        QTableWidget* row = nullptr;
    };
    // An image's mask as the dialog found it, kept from its first commit.
    struct PriorRecord {
        bool kept = false;
        InputMask mask;
    };

    // The left side starts on image `image` (a negative value counts as
    // 0), the right side on none. The panorama must outlive the dialog.
    MaskDialog(QWidget* parent, PanoramaBase* panorama, int image);
    ~MaskDialog() override;

    // Draws the source into the whole ARGB32 target, nearest neighbour,
    // centred right of `indent` columns that keep the background with alpha
    // 0. Empty source pixels (fourth byte 255 after conversion to 8 bits)
    // show the background (0xAARRGGBB). With a colour management its tables
    // convert half and float pixels and its display transform runs over the
    // drawn area; a source without pixels leaves the background alone.
    static void createThumbImage(ColorManagement* colour, const PanoImage* source, QImage& target,
                                 uint32_t background, int32_t indent);
    // The image row's item of one image: the thumbnail at the table's icon
    // size on 0xFF303030 with its number and, when masked, the "*" marker;
    // no text, the entry text as tooltip.
    static QTableWidgetItem* createThumbItem(ColorManagement* colour, const PanoImage* source,
                                             const QString& entryText, QTableWidget* table, int32_t number,
                                             bool masked);

    // The fourth channel of every pixel from one 16-bit value: RGBA 8-bit
    // takes its high byte, 16-bit the value, half and float the opacity
    // (0 from 0xFF00 on, else (0xFF00 - v) / 65280). 0 unmasks everything,
    // 0xFFFF masks everything. Other pixel types stay as they are.
    static void setMaskChannel(tbaseImageData& image, uint16_t value);
    // The mask of an image file: set where the brightest of red, green and
    // blue is 128 or more. An unknown file tells the user and gives null;
    // a file that cannot be read gives null silently.
    static std::unique_ptr<BitMask> readMaskFile(QWidget* parent, const std::wstring& path);

    // The side's operations; each does nothing while the side shows no
    // image or an image whose pixels could not be read.
    void clearMask(Side& side);
    void fillMask(Side& side);
    void copyMask(Side& side);
    void pasteMask(Side& side);
    void loadMask(Side& side);
    void saveMask(Side& side);

    // Shows image `index` (-1: none) on the side, committing the image it
    // leaves.
    void selectImage(int32_t index, Side& side);
    void fillImageRows();
    void updateZoom();
    void updateBrushSize();
    void updateBrushShape();
    void restyleInfoLabel();

    // The brush-size slider, for the renderers' Alt-drag.
    int32_t brushSizeValue() const override;
    int32_t brushSizeMaximum() const override;
    void setBrushSizeValue(int32_t value) override;

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    PanoramaBase* panorama = nullptr;
    Side leftSide;
    Side rightSide;
    int32_t zoomLevel = 15;
    bool fit = false;
    int32_t wheelAccumulator = 0;
    std::vector<PriorRecord> priors;
    QStringList entryTexts;
    std::vector<bool> changed;
    QFont captionFont;
    bool initialMaskControlPoints = true;
    // Asked for after an accepted edit that may move control points: the
    // main window's realignment with the given optimisation type.
    std::function<void(int)> realign;

public slots:
    void on_leftImgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_rightImgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_colorMaskBox_currentIndexChanged(int index);
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_zoomInButton_clicked();
    void on_zoomOutButton_clicked();
    void on_rSizeButton_clicked();
    void on_fitButton_clicked();
    void on_leftCopyButton_clicked();
    void on_leftPasteButton_clicked();
    void on_leftLoadButton_clicked();
    void on_leftSaveButton_clicked();
    void on_leftFillButton_clicked();
    void on_leftDeleteButton_clicked();
    void on_rightCopyButton_clicked();
    void on_rightPasteButton_clicked();
    void on_rightLoadButton_clicked();
    void on_rightSaveButton_clicked();
    void on_rightFillButton_clicked();
    void on_rightDeleteButton_clicked();
    void on_singleViewButton_clicked();
    void on_dualViewButton_clicked();
    void on_splitter_splitterMoved(int position, int index);
    void on_brushSizeBar_valueChanged(int value);
    void on_brushShapeBox_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Side& otherSide(Side& side) { return side.left ? rightSide : leftSide; }
    // The side's copy when it holds pixels to edit, else null.
    PanoImage* editableCopy(Side& side) const;
    bool sharedCopy() const;
    void commit(Side& side);
    // After an operation changed the side's copy.
    void markChanged(Side& side);
    void repaintSide(Side& side, bool now);
    void repaintBoth();
    void zoomBy(int32_t step);
    void handleMousePress(QMouseEvent* event, Side& side);
    void handleMouseMove(QMouseEvent* event, Side& side);
    void trackBrushCursor(Side& side, const QPoint& position);
    void handleKeyPress(QKeyEvent* event, Side& side);
    void placeTwinCross(Side& side, const QPoint& position);
    // Accepted: the edits stay and the realignment may be asked for;
    // otherwise every image gets its first mask back.
    void finish(bool accepted);

    bool ending_ = false;
    int endResult_ = QDialog::Rejected;
    bool finished_ = false;
};

} // namespace vdr
