#pragma once

// The view renderer of a multi-row document: the image-set overview, the 3D
// view (the panorama seen through a perspective camera from the centre of
// the sphere) and the flat map of the 2D tab, chosen by the document's view
// tab. The 3D view keeps its picture in a view-sized buffer between paints
// and renders it again only when the camera, the rectangle or the
// arrangement changed: directly on the GUI thread for the unblended preview
// types, from the live preview for the blended ones.

#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"
#include "render/Projection.h"
#include "render/ViewGeometry.h"
#include "view/PreviewRenderer.h"

class QPainter;

namespace vdr {

struct AngleRange;
class ImageSetOverview;
class InputImage;
class LineDrawer;
class PanoramaMultiRow;
class InternalCMS;
class tbaseImageData;
struct InsertedGraphic;

// The border of the image version (2, 1 or 0) as 48 view-space points
// (x, y, depth, 1) of the camera; false without that version.
bool projectImageOutline(const InputImage& image, int32_t version, const ViewCamera& camera, Vec4* points);

// The 2D tab of a multi-row document: the selected images as one flat map
// (equirectangular with the panorama's spherical flag, else cylindrical)
// over the scroll area, with the images' outlines, the angle grid and the
// crop range.
class FlatPanoramaView {
public:
    FlatPanoramaView(PanoramaMultiRow* panorama, ViewState* view, int32_t* previewVariant, double scale);
    ~FlatPanoramaView();

    // Paints the whole view image; false when nothing was painted (no size,
    // or before stage 5 without grid alignment).
    bool paint(QImage& target, LineDrawer* drawer);
    void ensureBuffers(int32_t width, int32_t height);
    // The selected images over the section's extent into the target.
    void renderToBuffer(const trect& rect, tbaseImageData& target, const tFOVSection& section);
    // The grid, the outlines and the crop frame over the painted view.
    void drawOverlays(QImage& target, LineDrawer* drawer);
    // The inserted graphics over the view image, placed for the view and
    // clipped to the rectangle.
    void renderGraphics(const trect& rect, const AngleRange& extent, QImage& target);
    // One graphic's outline: a projected one along its image's border, a
    // flat one as its placed quadrilateral.
    void drawGraphicsOutline(const InsertedGraphic& item, uint32_t colour, bool wide, LineDrawer& drawer,
                             int32_t width, int32_t height);
    // Scrolls to the centre of the selected image of that index.
    void selectImage(int32_t index);
    // Scrolls to the direction; radians, pitch positive above the horizon.
    void setViewDirection(double yaw, double pitch);
    // The direction of the view's centre and its extents, in degrees; true
    // with a multi-row panorama.
    bool currentView(double& yaw, double& pitch, double& horizontalExtent, double& verticalExtent) const;
    // Edge i of the crop range (corner i to corner i + 1) in view pixels.
    void cropEdgeSegment(int32_t width, int32_t height, ViewPoint2& a, ViewPoint2& b, int32_t i) const;
    // Moves crop edge `edge` (0 yaw from, 1 yaw to, 2 pitch from, 3 pitch
    // to) to the view column or row `coordinate`; always 0.
    int32_t dragCropEdge(int32_t coordinate, int32_t edge, int32_t width, int32_t height);
    void drawCropFrame(LineDrawer& drawer, int32_t width, int32_t height);

    // 4 spherical, 2 cylindrical.
    int32_t kind() const;

    PanoramaMultiRow* panorama = nullptr;
    ViewState* view = nullptr;
    double scale = 1.0;
    KvRenderer::Projection projection{true};
    int32_t* previewVariant = nullptr;
    tFOVSection cachedSection{0, {0.0, 0.0, 0.0, 0.0}};
    std::unique_ptr<tbaseImageData> buffer8;
    std::unique_ptr<tbaseImageData> bufferHalf;
    bool useHalfBuffer = false;
    int32_t updateLevel = 0;
    bool cacheValid = false;
    bool cachedLayoutMode = false;
    int32_t cachedHoveredImage = -1;
    bool layoutMode = false;
    // The view image's size at the last paint.
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    QColor workAreaColour;

private:
    void takeDisplayedImage();
    void viewSize(int32_t& width, int32_t& height) const;
};

class Renderer3D : public PreviewRenderer {
public:
    Renderer3D(ProjectDocument* document, ViewState* view, MDIChildWin* window, int32_t* previewVariant);
    ~Renderer3D() override;

    // Paints the view tab's content over the rectangle (right and bottom
    // inclusive, as a paint event gives it), then the help overlay.
    void paint(PanoramaBase* panorama, ViewState* view, QImage& target, const QRect& rect) override;
    void overview() override { invalidate(); }
    // The canvas size; in the overview first the thumbnail scale, the
    // column count for the view's width and, once aligned, the layout.
    void contentSize(ViewState* view) override;
    // The next paint of the 3D and of the flat view renders anew.
    void invalidate();
    // Turns the camera to the selected image of that index; the flat view
    // scrolls to it instead.
    void selectImage(ViewState* view, int32_t index);
    // The direction of the view of the state's tab in degrees (the flat
    // view's extents, else the camera's fields of view); false without a
    // multi-row panorama or in the overview.
    bool currentView(double& yaw, double& pitch, double& horizontalFov, double& verticalFov,
                     ViewState* view) const;
    // Turns the view of the state's tab; yaw and pitch in radians, the
    // fields of view in degrees for the flat view (0: kept).
    void setViewDirection(double yaw, double pitch, ViewState* view, double horizontalFov = 0.0,
                          double verticalFov = 0.0);

    // False only when the buffer holds this picture already: same size,
    // rectangle, camera and arrangement (and hovered image when asked).
    bool needsRender(int32_t width, int32_t height, const trect& rect, bool compareCurrent) const;
    // The selected images through the camera into the target buffer.
    void renderToBuffer(const trect& rect, tbaseImageData& target);
    // Both buffers at the view's size.
    void ensureBuffers(int32_t width, int32_t height);

    // Copies the rectangle of a view-sized buffer into the view image; half
    // and float buffers go through the tone mapping. A missing buffer or
    // one of another size changes nothing.
    static void bufferToScreen(const tbaseImageData* buffer, QImage& view, const trect& rect,
                               const hdr::PostProcessTonemap& tonemap);
    // A rendered image of the same size into the RGBA 8-bit buffer; any
    // other destination changes nothing.
    static void imageToBuffer(const tbaseImageData& source, tbaseImageData& destination, const InternalCMS* cms);
    // The fixed notice that the view shows a low-quality preview, at the
    // bottom-left corner.
    void drawLowQualityNotice(QPainter& painter, int32_t viewHeight);

    // The image's outline through the camera, clipped at depth 1 and to the
    // view; two pixels wide when `wide`.
    void drawImageOutline(const InputImage& image, int32_t version, uint32_t colour, bool wide, int32_t width,
                          int32_t height);
    // A graphic's outline through the camera, clipped as the images' are.
    void drawGraphicsOutline(PanoramaBase* panorama, const InsertedGraphic& item, uint32_t colour, bool wide,
                             int32_t width, int32_t height);
    // The inserted graphics into the view image: projected ones rendered
    // through the camera like images, flat ones as patches of the layout.
    void renderGraphicsLayer(const ViewCamera& camera, ProjectDocument* document, QImage& target);
    // The number label of every selected image whose centre shows.
    void drawImageNumbers(QImage& target, int32_t width, int32_t height);
    // The table of 30 rings of 61 points on the unit sphere.
    void buildSphereGrid();
    // Rings and meridians of the table in the grid colour, the equator wide.
    void drawSphereGrid(int32_t width, int32_t height);

    // Set while grid alignment is on: direct renders average the images.
    bool layoutMode = false;
    ViewState* view = nullptr;
    KvRenderer::Projection projection{true};
    int32_t* previewVariant = nullptr;
    std::unique_ptr<tbaseImageData> buffer8;
    std::unique_ptr<tbaseImageData> bufferHalf;
    bool useHalfBuffer = false;
    // A previewUpdateLevel; 6 = up to date.
    int32_t updateLevel = 0;
    // The pyramid level (0: full detail) of the blended picture last taken
    // from the preview buffer, read as it is taken: the refinement started
    // right after may replace the buffer's picture at any time. -1: none.
    int32_t shownLevel = -1;
    bool cacheValid = false;
    bool cachedLayoutMode = false;
    int32_t cachedHoveredImage = -1;
    trect cachedRect{0, 0, 0, 0};
    // Pitch, yaw, roll, field of view.
    double cachedAngles[4] = {0.0, 0.0, 0.0, 0.0};
    ViewCamera camera = makeViewerCamera();
    static constexpr int32_t sphereRings = 30;
    static constexpr int32_t sphereSegments = 60;
    std::vector<Vec4> sphereGrid;
    std::unique_ptr<FlatPanoramaView> flat;
    FlatPanoramaView& flatView;
    std::unique_ptr<ImageSetOverview> imageOverview;

private:
    void paint3D(PanoramaBase* panorama, ViewState* view, QImage& target, const trect& rect);
    void takeDisplayedImage(PanoramaBase* panorama, const trect& rect);
    void cacheCamera(const trect& rect);
    void syncFlatViewSize() const;
};

namespace testing {
// Counts every live-preview request of the 3D view.
int32_t previewRequestCount();
} // namespace testing

} // namespace vdr
