#pragma once

// The geometry the flat views of a multi-row document, the flat preview
// renderer and the mouse tools share: the visible angular extent of a flat
// view from its scroll position, the projection block of that extent,
// points and image centres mapped into the view and view points back to
// yaw and pitch, picking the input image or inserted graphic under a view
// point, the direction code of the nearest image edge, and the image
// outlines and yaw/pitch grid drawn over flat views.
//
// Extents are AngleRanges in degrees: yaw at the left and right edge, then
// the pitch at the top and bottom row, growing downwards (row 0 of the
// scrolled content carries the range's pitch-from value). No function keeps
// state; each builds its Mapper on the stack. The scroll area is read
// through the callback table's scroll-bar entry. GUI thread only.

#include <cstdint>
#include <vector>

#include "panorama/FieldOfView.h"
#include "render/ProjectionParams.h"
#include "view/LineDrawer.h"

namespace vdr {

class InputImage;
class PanoramaBase;
class ViewState;
struct InsertedGraphic;

// The fixed view ranges: spherical flat views (kind 4) {0, 360, -90, 90},
// cylindrical ones (kind 2) {0, 360, -80, 80}, and the cylindrical range in
// radians.
const AngleRange& sphericalViewRange();
const AngleRange& cylindricalViewRange();
const AngleRange& cylindricalViewRangeRadians();
// The spherical range for kind 4, the cylindrical one for any other kind.
const AngleRange& fixedViewRange(int32_t kind);

// The extent a view of viewWidth x viewHeight shows at the scroll position
// over content of contentWidth x contentHeight (0 counts as 1) spanning
// `range`; cylindrical rows (kind 2) follow the tangent of the pitch. Not
// clamped to the range.
void extentFromScroll(int32_t kind, int32_t contentWidth, int32_t contentHeight, int32_t scrollX, int32_t scrollY,
                      int32_t viewWidth, int32_t viewHeight, AngleRange& extent, const AngleRange& range);
// The same for the view state's window, kind and range from the panorama's
// projection.
void flatViewExtent(PanoramaBase* panorama, const ViewState& view, int32_t viewWidth, int32_t viewHeight,
                    AngleRange& extent);
// The panorama-side projection block of the visible extent, over the fixed
// range of the kind or over `range`; kind 512 builds the planar block.
void flatViewParams(tProjectionParams& block, int32_t kind, const ViewState& view, int32_t width, int32_t height);
void flatViewParamsInRange(tProjectionParams& block, int32_t kind, const ViewState& view, int32_t width,
                           int32_t height, const AngleRange& range);

// The centre of the image's version (2 first, 1 second, else third) in view
// pixels, truncated; false for a null image.
bool imageCentreToView(const ViewState& view, bool spherical, const AngleRange& range, int32_t viewWidth,
                       int32_t viewHeight, const InputImage* image, int32_t version, int32_t& x, int32_t& y);
// A point of version 2's pixel grid in the view, over the kind's fixed range.
void imagePointToView(bool spherical, const ViewState& view, const InputImage* image, double imageX, double imageY,
                      double& viewX, double& viewY, int32_t viewWidth, int32_t viewHeight);
// Yaw (0..2 pi) and pitch (radians) a view point shows; true when it maps
// onto the sphere and the pitch lies in the range.
bool viewPointToAngles(bool spherical, const ViewState& view, int32_t x, int32_t y, int32_t viewWidth,
                       int32_t viewHeight, double& pitch, double& yaw, const AngleRange& range);
bool viewPointToAnglesDefault(bool spherical, const ViewState& view, int32_t x, int32_t y, int32_t viewWidth,
                              int32_t viewHeight, double& pitch, double& yaw);

// The index into `candidates` of the image under a view point (kind 4, 2 or
// 512), with the point in the image with and without lens distortion; -1
// for none. A marked image wins when preferMarked is set, otherwise the one
// whose centre is nearest relative to its half-diagonal; of equal ones the
// later in the vector.
int32_t pickImageAtPoint(const std::vector<InputImage*>& candidates, int32_t version, int32_t kind,
                         const ViewState& view, int32_t x, int32_t y, double& outX, double& outY, double& idealX,
                         double& idealY, int32_t viewWidth, int32_t viewHeight, bool preferMarked,
                         const AngleRange& range);
// The index in the panorama's graphics of the inserted graphic under a flat
// view point, projected graphics first, then flat ones; a marked graphic
// wins at once, otherwise the nearest centre relative to the full
// diagonal. -1 for none or without a graphics list.
int32_t graphicAtViewPoint(PanoramaBase* panorama, const ViewState& view, int32_t x, int32_t y, double& outX,
                           double& outY, double& idealX, double& idealY, int32_t viewWidth, int32_t viewHeight);

// The resize cursor code (4, 5, 6 or 7) across the edge of the image (or
// graphic) nearest to the point (imageX, imageY) of its version 2; 4
// without an image.
// The code of a direction at angle A (degrees, 0..360) across edge code
// 0 (left), 1 (right), 2 (top) or 3 (bottom).
int32_t directionCodeAt(double angle, int32_t edge);
int32_t handleDirectionAt(PanoramaBase* panorama, const ViewState& view, double imageX, double imageY,
                          const InputImage* image, InsertedGraphic* graphic, bool spherical, int32_t viewWidth,
                          int32_t viewHeight);

// The image's projected border (16 points an edge, lens distortion
// included) in `points`, drawn as a closed polyline that leaves out the
// wrap at the 360-degree seam and, for kind 2, what lies below the content.
void collectImageOutline(int32_t kind, const AngleRange& range, const ViewState& view, const InputImage* image,
                         int32_t version, uint32_t colour, bool wide, LineDrawer& drawer, int32_t viewWidth,
                         int32_t viewHeight, std::vector<PolylinePoint>& points);
void drawImageOutline(int32_t kind, const AngleRange& range, const ViewState& view, const InputImage* image,
                      int32_t version, uint32_t colour, bool wide, LineDrawer& drawer, int32_t viewWidth,
                      int32_t viewHeight);
// The yaw/pitch grid of the visible extent every 6 degrees, equator and
// yaw 180 wide; over the kind's fixed range when `range` is null.
void drawAngleGrid(int32_t kind, const ViewState& view, uint32_t colour, LineDrawer& drawer, int32_t viewWidth,
                   int32_t viewHeight, const AngleRange* range);

} // namespace vdr
