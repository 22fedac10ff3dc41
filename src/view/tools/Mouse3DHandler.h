#pragma once

// The view tool of a multi-row document (and of a single-row document that
// holds an imported panorama, in the horizon mode): one object serves the
// image-set tab, the spherical 3D view and the flat 2D view, what an event
// does depending on the document's view tab and the tool mode the window
// set. It navigates the 3D view (the navigation timer turns the camera
// while a button is held), moves and turns images and inserted graphics,
// drags the crop edges and the whole panorama in the flat view, and
// selects, reorders and places images in the image-set tab.
//
// Current items are panorama image indices (or the graphic's index in the
// graphics mode) throughout; only the view state's hovered image is a
// position in the panorama's selected images, as the views draw it.
//
// Every step that changes an orientation, a graphic or the crop range first
// cancels a running live-preview pass, which may be sampling those records.

#include <cstdint>
#include <functional>
#include <memory>

#include <QEvent>

#include "render/ViewGeometry.h"
#include "view/RenderTimer.h"
#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class DocumentModeController;
class ImageSetOverview;
class InputImage;
class PanoramaMultiRow;
class Renderer3D;
struct AngleRange;
struct InsertedGraphic;

inline constexpr int kKeypointEditorEvent = 1750;
inline constexpr int kOpenImgAlignEvent = 1751;

// Posted to the document window: open the control-point editor on images a
// and b (b -1 for one image).
class KeypointEditorEvent : public QEvent {
public:
    KeypointEditorEvent(int32_t a, int32_t b) : QEvent(QEvent::Type(kKeypointEditorEvent)), a(a), b(b) {}
    int32_t a;
    int32_t b;
};

// Posted to the document window: open the alignment of the image that was
// just placed (a panorama index).
class OpenImgAlignEvent : public QEvent {
public:
    explicit OpenImgAlignEvent(int32_t index) : QEvent(QEvent::Type(kOpenImgAlignEvent)), index(index) {}
    int32_t index;
};

class Mouse3DHandler : public BaseMouseHandler, public ViewNavigation {
public:
    // Tool mode 0, no current item, no image selected; the navigation timer
    // made but not started.
    Mouse3DHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view, PreviewRenderer* renderer);
    ~Mouse3DHandler() override;

    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseDoubleClick(int x, int y, RepaintRect& rect) override;
    int focusOut(RepaintRect& rect) override;
    int wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta) override;
    int enter(RepaintRect& rect) override;
    int leave(RepaintRect& rect) override;
    // Modes without mouse work of their own (1, 2, 6, 9, 10, 11 and above
    // 13) are stored as 0; then no image is selected and none is current.
    void setMode(int32_t mode) override;

    // The mode setMode stores for `mode`.
    static int32_t storedMode(int32_t mode);
    // The cursor that shows the direction of a navigation offset.
    static int32_t dragDirectionCursor(int32_t dx, int32_t dy);

    // The press point in the grabbed image's or graphic's pixels.
    double pressItemX = 0.0;
    double pressItemY = 0.0;
    // The direction under the press point (radians, yaw in [0, 2 pi), the
    // pitch positive upwards); in the flat view a yaw of -1 marks a press
    // outside the panorama.
    double pressYaw = 0.0;
    double pressPitch = 0.0;
    // The grabbed image's or projected graphic's angles at the press; for a
    // flat graphic savedRoll holds its rotation and savedFov its size.
    double savedYaw = 0.0;
    double savedPitch = 0.0;
    double savedRoll = 0.0;
    double savedFov = 0.0;
    // The crop edge grabbed in the flat view (0, 1 yaw, 2, 3 pitch), -1 none.
    int32_t cropEdge = -1;
    // The image pressed in the image-set tab, -1 none.
    int32_t anchorIndex = -1;
    std::unique_ptr<RenderTimer> timer;
    int32_t toolMode = 0;
    // What the press grabbed: 0 a corner (turn), 1 the inside (move), 2 an
    // edge (resize).
    int32_t hitPart = 1;

private:
    PanoramaMultiRow* multiRow() const;
    Renderer3D* spherical() const;
    DocumentModeController* controller() const;
    ImageSetOverview* overview() const;
    int32_t displayMode() const;
    int32_t stage() const;
    int32_t currentItem() const;
    void setCurrent(int32_t index);
    void clearSelection();
    void syncManager();
    void viewSize(int32_t& width, int32_t& height) const;
    void cancelPreview();
    void stopTimer();
    void markChanged(RepaintRect& rect);
    InputImage* currentImage() const;
    InsertedGraphic* currentGraphic() const;

    // Sets the cursor across a grabbed or hovered graphic's edge.
    using EdgeCursor = std::function<void(InsertedGraphic& hit, double px, double py)>;
    // After a pick: the current item, the angles at the press, the part
    // grabbed, the selected flags, the cursor and the tool panel's item;
    // true when the current item changed.
    bool grabImage(InputImage* hit, int32_t index, double ix, double iy);
    bool grabGraphic(int32_t index, double px, double py, const EdgeCursor& edgeCursor);
    void imageCursor(const InputImage* image, double ix, double iy) const;
    void graphicCursor(InsertedGraphic* hit, double px, double py, const EdgeCursor& edgeCursor) const;
    EdgeCursor edgeCursor3D() const;
    EdgeCursor edgeCursorFlat(bool inside) const;
    // The hovered image (a position in the selected images) and graphic;
    // true when either changed.
    bool setHovers(int32_t image, int32_t graphic);
    // Turns the image so that its grab point lies in the direction `to`.
    void moveImageTowards(InputImage& image, const Vec4& to);
    // The roll at the press plus the angle swept about the image's centre
    // (view pixels) from the press offset to the mouse offset.
    void rollImage(InputImage& image, double centreX, double centreY, double pressDx, double mouseDx, int y);

    // The spherical 3D view.
    void press3D(int x, int y, RepaintRect& rect, int button);
    void move3D(int x, int y, RepaintRect& rect, uint32_t state);
    void hover3D(int x, int y, RepaintRect& rect);
    void turnImage3D(InputImage& image, int x, int y);
    void drag3DGraphic(int x, int y);
    void release(RepaintRect& rect, bool flat);

    // The flat 2D view. A multi-row document lays it out by its spherical
    // flag over the fixed range of that layout; any other document by its
    // panorama's own spherical option over its own angular range.
    void flatLayout(int32_t& kind, AngleRange& range) const;
    bool flatAngles(int x, int y, double& yaw, double& pitch) const;
    // flatAngles, and whether the point lies in the layout's range: yaw
    // from 0 to the range's end, tilt within its pitch range.
    bool flatPointInRange(int x, int y, double& yaw, double& pitch) const;
    void pressFlat(int x, int y, RepaintRect& rect, int button);
    void moveFlat(int x, int y, RepaintRect& rect, uint32_t state);
    void hoverFlat(int x, int y, RepaintRect& rect);
    void turnImageFlat(InputImage& image, int x, int y, double yaw, double pitch);
    void dragHorizon(int x, int y, RepaintRect& rect);
    int32_t cropEdgeAt(int x, int y) const;
    void pressCrop(int x, int y);
    void moveCrop(int x, int y, RepaintRect& rect, uint32_t state);
    void dragFlatGraphicPart(InsertedGraphic& entry, double mouseX, double mouseY, double pressLayoutX,
                             double pressLayoutY);

    // The image-set tab.
    void pressSet(int x, int y, RepaintRect& rect, uint32_t state, int button);
    void moveSet(int x, int y, RepaintRect& rect, uint32_t state);
    void releaseSet(int x, int y, RepaintRect& rect, int button);
    void doubleClickSet(int x, int y);
    void wheelSet(RepaintRect& rect, uint32_t modifiers, int delta);
    void addThumbnailRect(RepaintRect& rect, int32_t index);
};

// Moves a flat graphic's centre so that its grab point stays under the
// layout point (mouseX, mouseY): (u, v) is the grab point's offset from the
// centre in units of the graphic's width, `aspect` the layout's height over
// width. x wraps into [0, 1] by whole turns, y is clamped to [0, 1].
void moveFlatGraphic(InsertedGraphic& entry, double mouseX, double mouseY, double u, double v, double aspect);

} // namespace vdr
