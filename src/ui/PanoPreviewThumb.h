#pragma once

// The overview thumbnail of the current document's panorama, with the
// rectangle of the part the document view shows.
// Missing: the rendering, the rectangle and the navigation by dragging
// (preview-image work); until then it counts its renders and rectangles.

#include <QWidget>

namespace vdr {

class PanoPreviewThumb : public QWidget {
public:
    // flag 1: the main window's thumbnail; 0: the overview popup's.
    PanoPreviewThumb(QWidget* parent, int flag);

    // Renders the current panorama into the image and draws the rectangle.
    void renderThumbnail();
    // Moves only the view rectangle.
    void updateViewRect();
    void drawViewRectangle();

    int flag = 1;
    // The image shows the current panorama; a rectangle was drawn.
    bool imageCurrent = false;
    bool rectangleDrawn = false;
    int renders = 0;
    int rectangleUpdates = 0;
};

} // namespace vdr
