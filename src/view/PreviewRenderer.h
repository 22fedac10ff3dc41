#pragma once

// The renderers of a document window's view: the flat PreviewRenderer, the
// spherical Renderer3D with its 2D view object FlatPanoramaView, each with
// the help overlay it owns.
//
// The flat renderer keeps no picture between paints: every paint redraws
// the dirty rectangle from the panorama into the canvas's back buffer (a
// 32-bit image whose fourth byte marks coverage: 255 background, otherwise
// the transparency of what was drawn), then draws the current tool's
// outlines over it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include "image/Geometry.h"
#include "render/ProjectionWrap360.h"
#include "view/PreviewOverlay.h"
#include "view/PreviewRows.h"

class QImage;
class QPainter;
class QRect;

namespace vdr {

class LineDrawer;
class LineDrawerQt;
class MDIChildWin;
class PanoramaBase;
class ProjectDocument;
class ViewState;
struct HotspotEntry;
struct InsertedGraphic;

// The translated word the horizon tool writes along its line (UTF-8);
// every renderer's construction translates it again.
extern std::string horizonLabel;

// Set while the exposure panel's no-frames box is checked: the exposure
// tool then draws no image rectangles.
extern int hideImageFrames;

class PreviewRenderer : public PreviewRows {
public:
    PreviewRenderer(ProjectDocument* document, MDIChildWin* window);
    virtual ~PreviewRenderer();

    // The hotspot bitmaps; pixel (0, 0) of the target shows screen point
    // (originX, originY).
    virtual void renderHotspots(QImage& target, PanoramaBase* panorama, ViewState* view, int32_t originX,
                                int32_t originY);
    // The inserted graphics.
    virtual void renderGraphics(QImage& target, PanoramaBase* panorama, ViewState* view);
    // Paints the rectangle of the view (right and bottom inclusive, as a
    // paint event gives it) into the target, then the tool's outlines and
    // the help overlay.
    virtual void paint(PanoramaBase* panorama, ViewState* view, QImage& target, const QRect& rect);
    // The content size of the view at the view state's zoom step.
    virtual void contentSize(ViewState* view);
    // Resets the render of the 3D view; nothing in the flat view.
    virtual void overview() {}
    // The pens and brushes from the current colour scheme.
    void updateColours();

    // Every tool's outlines, guides and markers over the painted view.
    void drawOverlays(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t width,
                      int32_t height);

    ProjectDocument* document = nullptr;
    MDIChildWin* window = nullptr;
    PanoramaBase* panorama = nullptr;
    PreviewOverlay overlay;
    // Renders an imported panorama image into the visible part of its
    // angular range; interpolated tiles of 64 x 64, exact every 8 pixels.
    KvRenderer::ProjectionWrap360 projection;
    QColor workAreaColour;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;

    QPen markerPen;
    QPen markerPenWide;
    QPen connectorPen;
    QPen otherHotspotPen;
    QPen markerPenFaint;
    QPen selectedTilePen;
    QPen tileShiftPen;
    QPen otherItemPen;
    QPen otherItemPenDashed;
    QPen markerPenDotted;
    QPen textShadowPen;
    QPen focusPen;
    QPen textPen;
    QBrush connectorBrush;
    // Logical dpi / 96 of the window.
    double uiScale = 1.0;
    // Draws over the view image of the last paint.
    std::unique_ptr<LineDrawerQt> lineDrawer;
    QFont font;
    QImage* lineDrawerTarget = nullptr;
    // The view image's size at the last paint.
    int32_t viewWidth = 10;
    int32_t viewHeight = 10;

private:
    // A bitmap laid on the panorama surface, rendered through the panorama's
    // projection into the part the target shows.
    void renderPlacedHotspot(QImage& target, PanoramaBase* panorama, ViewState* view, HotspotEntry& entry,
                             int32_t transparency, int32_t originX, int32_t originY);
    void drawContent(PanoramaBase* panorama, ViewState* view, QImage& target, const trect& rect,
                     uint32_t background);
    void drawRenderedResult(PanoramaBase* panorama, ViewState* view, QImage& target, const trect& rect,
                            uint32_t background);
    void drawSingleRowImages(PanoramaBase* panorama, ViewState* view, QImage& target, const trect& rect,
                             uint32_t background);
    void drawImageRow(PanoramaBase* panorama, ViewState* view, QImage& target);
    void drawImportedPanorama(PanoramaBase* panorama, ViewState* view, QImage& target, const trect& rect);
    void drawImageSelection(PanoramaBase* panorama, ViewState* view, QPainter& painter);
    void drawHorizon(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t width);
    void drawPairOverlaps(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t current,
                          bool bands);
    void drawImageFrames(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t current);
    void drawCropFrame(PanoramaBase* panorama, ViewState* view, QPainter& painter, bool renderTool);
    void drawDetailTiles(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t current);
    void drawHotspotOutlines(PanoramaBase* panorama, ViewState* view, QPainter& painter, int32_t width,
                             int32_t height);
};

// The screen x of every horizon label along a canvas of canvasWidth screen
// pixels: one each int(uiScale x 300) pixels, 4 pixels in, those that show
// in a view of viewWidth pixels.
std::vector<int32_t> horizonLabelPositions(int32_t canvasWidth, double uiScale, int32_t hScroll,
                                           int32_t textWidth, int32_t viewWidth);

namespace testing {
// Called before every paint draws its content; a test makes it throw.
void setPreviewContentHook(std::function<void()> hook);
} // namespace testing

// A flat graphic's outline in the colour (two pixels wide when `wide`),
// through its placement in the visible view; for graphics placed on the
// panorama the border of their image mapped through its projection.
void drawGraphicOutline(PanoramaBase* panorama, ViewState* view, const InsertedGraphic& entry, uint32_t colour,
                        bool wide, LineDrawer& drawer, int32_t width, int32_t height);

// The hotspot's outline in the pen: the rectangle with eight handle
// squares for types below 6, the rectangle alone for the animations (7 to
// 13) and for flat bitmaps (6 and 14); for bitmaps laid on the panorama
// the mapped border of the bitmap with a square at every eighth point.
void drawHotspotOutline(const HotspotEntry& hotspot, PanoramaBase* panorama, ViewState* view, QPainter& painter,
                        int32_t width, int32_t height, const QPen& pen);

} // namespace vdr

#include "view/Renderer3D.h"
