#pragma once

// The overview thumbnail of the current document's panorama: the whole
// panorama scaled into the widget, with a rectangle in the marker colour
// around the part the document's view shows, and navigation by clicking
// and dragging in it. The main window's instance sits in a tool bar; the
// overview popup holds the other one.
//
// The widget subscribes to nothing: the main window asks it to re-render
// (renderThumbnail) or to move the rectangle (drawViewRectangle), and after
// every navigation the widget sends the thumbnail-view event to the main
// window so that both instances follow. Moving the rectangle touches only
// the rectangle's pixels: those under the old outline come back from the
// saved copy.
//
// The document window, its view, view state and scroll area are looked up
// at the moment of use through the hooks below; the widget keeps no
// pointer to them.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

class QObject;

namespace vdr {

class MDIChildWin;

// What a toggle of the overview popup asks for: show it, or close it when
// it is visible.
enum class OverviewPopupRequest {
    Show,
    Close,
};

// The document window the thumbnails show (the application's current
// document window); the default answers none.
void setThumbnailDocumentHook(std::function<MDIChildWin*()> hook);
// The object the thumbnail-view event is sent to (synchronously); the
// default is the program's main window. While it answers none, nothing
// renders.
void setThumbnailMainWindowHook(std::function<QObject*()> hook);
// Shows or closes the overview popup; the default does nothing.
void setOverviewPopupHook(std::function<void(OverviewPopupRequest)> hook);
// Each hook back to its default.
void resetThumbnailHooks();

class PanoPreviewThumb : public QWidget {
public:
    // opensPopup: the main window's instance (a right click on the picture
    // or a double click shows the popup); else the popup's (closes it).
    PanoPreviewThumb(QWidget* parent, bool opensPopup);
    ~PanoPreviewThumb() override;

    // Redraws the whole picture from the current document's panorama and
    // draws the view rectangle.
    void renderThumbnail();
    // Moves only the view rectangle to the part the view shows.
    void drawViewRectangle();

    // The picture's size for the current document (0 x 0 when there is
    // nothing to show) and its place; true when it must be redrawn.
    bool fitContent();
    // The image and the saved-pixel store at the widget's size.
    void ensureImage();

    // (width + height) x 4 pixels under the drawn rectangle's outline.
    std::unique_ptr<uint32_t[]> savedPixels;
    bool rectangleDrawn = false;
    // Left, top, right, bottom, all inclusive.
    int32_t drawnRect[4] = {0, 0, 0, 0};
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    // Left, top, right, bottom; right and bottom exclusive.
    int32_t contentRect[4] = {0, 0, 0, 0};
    // The dark-mode setting at the last geometry update.
    bool darkModeSeen = false;
    // Where a drag began; INT32_MAX when none is under way.
    int32_t dragStart[2] = {INT32_MAX, INT32_MAX};
    // The view's horizontal and vertical scroll values at the drag's start.
    int32_t dragScroll[2] = {INT32_MAX, INT32_MAX};
    bool dragging = false;
    bool opensPopup = false;
    // The widget's size, 32-bit RGB.
    QImage image;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool hasContent() const { return contentWidth > 0 && contentHeight > 0; }
    bool insideContent(int x, int y) const;
    // Turns the 3D view to the picture point (relative to the picture).
    void turnViewTo(int32_t px, int32_t py);
    // Centres the flat view on the picture point.
    void centreViewOn(int32_t px, int32_t py);
    void togglePopup();
    void notifyMainWindow();
    // Restores the drawn rectangle's pixels in the order they were saved.
    void restoreRectangle();
    void paintRectangle(const int32_t (&rect)[4]);
    size_t savedCount = 0;
    size_t savedCapacity = 0;
    // ensureImage made a new image, which the next render frames.
    bool imageFresh = false;
};

} // namespace vdr
