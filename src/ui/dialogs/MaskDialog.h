#pragma once

// The mask editor of the input images, and the input-image thumbnails that
// it and the fisheye crop dialog show in their image rows, and that the
// image manager and the hotspots panel draw as well. Missing: the editor's
// painting view and tools (mask-editor work); until then it shows empty:
// the masks stay as the panorama holds them, and a modal runner may change
// them.

#include <cstdint>

#include <QDialog>
#include <QString>

class QFont;
class QImage;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace vdr {

class ColorManagement;
class PanoImage;
class PanoramaBase;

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

class MaskDialog : public QDialog {
    Q_OBJECT
public:
    MaskDialog(QWidget* parent, PanoramaBase* panorama, int image);

    PanoramaBase* panorama = nullptr;
    int image = 0;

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
};

} // namespace vdr
