#pragma once

// One of the two views of the control-point editor: the image, a numbered
// marker for every control point of the shown pair coloured by its error,
// the point the user is about to add, the area rectangle of area matching
// and a magnifier. Mouse input becomes picks, drags and new points, which
// reach the dialog through one callback.

#include <cstdint>
#include <functional>

#include <QFont>
#include <QPoint>

#include "image/Geometry.h"
#include "view/renderers/DialogRenderer.h"

class QImage;
class QRect;

namespace vdr {

class ControlPointModel;
struct ControlPoint;
class MatchingImgPair;

// Callback codes and their data records.
inline constexpr int32_t editorPointPicked = 0;     // EditorPickData
inline constexpr int32_t editorPointMoved = 1;      // EditorMoveData
inline constexpr int32_t editorNewPointSet = 3;     // none
inline constexpr int32_t editorClearSelection = 4;  // none
inline constexpr int32_t editorAreaCompleted = 6;   // none
inline constexpr int32_t editorAreaChanged = 8;     // EditorAreaData

struct EditorPickData {
    int32_t pointIndex = -1;
    int32_t one = 1;
    // 2 from the left view, 1 from the right view.
    int32_t fromView = 0;
};

struct EditorMoveData {
    int32_t pointIndex = -1;
    int32_t imageIndex = -1;
    double x = 0.0;
    double y = 0.0;
    int32_t side = 0;
};

struct EditorAreaData {
    int32_t imageIndex = -1;
    int32_t side = 0;
    int32_t startX = -1;
    int32_t startY = -1;
    int32_t endX = -1;
    int32_t endY = -1;
};

// Colour of a point by its error, 0xRRGGBB: grey without an error (0 or
// less, or not a number), green below 0.4, red above 2, between them from
// green 160 to red 255.
uint32_t controlPointErrorColour(double error);

class EditorRenderer final : public DialogRenderer {
public:
    // renderer, code, data record (null for the codes without one).
    using Callback = std::function<void(EditorRenderer*, int32_t, const void*)>;

    // side: 1 for the left view, 0 for the right one.
    EditorRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, ControlPointModel* model, uint8_t side,
                   double uiScale);
    ~EditorRenderer();

    void render(QImage* target, QRect* dirty) override;
    // The image part of render, transparency not shown.
    void renderBuffer(const QRect& dirty, PanoImage* image, QImage* target);
    // Keeps the image point under the mouse when it is over the view,
    // otherwise the relative scroll positions.
    void setZoom(double z);

    // button: 1 left, 2 right, 0 other; only the left button acts. The out
    // rectangle is what the dialog repaints when wider or higher than 1.
    int32_t mousePress(int32_t x, int32_t y, QRect& out, uint32_t flags, int32_t button);
    int32_t mouseMove(int32_t x, int32_t y, QRect& out, uint32_t flags);
    int32_t mouseRelease();
    // Puts the mouse cursor onto the point's view position; returns the
    // new global cursor position.
    QPoint moveCursorToPoint(int32_t pointIndex);
    void scrollToSelectedPoint();

    // The point under view position (x, y), the selected ones first and
    // the higher index first; -1 for none.
    int32_t pickPoint(int32_t x, int32_t y) const;
    // This view's position of a point in image pixels; (-1, -1) out of range.
    _tpointd pointImagePos(int32_t index) const;
    // Its rounded view position; (-1, -1) without a model, image or pair.
    _tpointd pointViewPos(int32_t index) const;
    _tpointd viewToImage(double x, double y) const;
    // The number box of a marker at (X, Y).
    trect labelRect(int32_t X, int32_t Y, int32_t contentWidth) const;

    QFont font;
    double uiScale = 1.0;
    int32_t pairIndex = -1;
    int32_t pickedIndex = -1;
    _tpointd pickImagePos{-10000.0, -10000.0};
    _tpointd lastViewPos{-10000.0, -10000.0};
    bool dragging = false;
    // 0 point mode, 1 area selection.
    uint32_t areaMode = 0;
    _tpointd newPoint{-1.0, -1.0};
    tpoint areaStart{-1, -1};
    tpoint areaEnd{-1, -1};
    Callback callback;
    // Whether a point of the shown pair is chosen for deleting (drawn with
    // the marked outline); none without it.
    std::function<bool(int32_t)> markedPoint;
    uint8_t side = 1;
    ControlPointModel* model = nullptr;

private:
    MatchingImgPair* shownPair() const;
    // Which of a point's two positions belongs to this view.
    bool usesFirstPosition(const MatchingImgPair& pair) const;
    bool canDraw() const;
    int32_t contentWidth() const;
    void send(int32_t code, const void* data);

    int32_t drawPoints(const QRect& dirty, QImage* target);
    void drawPointMarker(int32_t X, int32_t Y, int32_t contentWidth, uint32_t colour, bool selected, bool marked,
                         int32_t index, QImage* target);
    void drawNewPoint(const QRect& dirty, QImage* target);
    void drawAreaSelection(const QRect& dirty);
    void drawMagnifier(const QRect& dirty, PanoImage* image, double px, double py, QImage* target);
    // The rounded image position of view point (x, y).
    tpoint roundedImagePos(int32_t x, int32_t y) const;
    void followMouseWithNewPoint(int32_t x, int32_t y);
};

} // namespace vdr
