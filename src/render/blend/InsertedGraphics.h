#pragma once

// The project's inserted graphics (logos, zenith and nadir images) with
// their placements. A graphic is either flat, placed by the layout
// coordinates of its centre, a size and a rotation and pasted as a rectangle
// into the panorama, or projected, placed like a photograph by the yaw,
// pitch, roll and field of view of its image's camera geometry.
//
// Layout coordinates: x in [0, 1) is the yaw over a full turn; y runs from 0
// at the top to 1 at the bottom, 0.5 - t / pi for a tilt t in the spherical
// layout and 0.5 - tan(t) * 0.5 / tan(80 degrees) in the cylindrical one
// (tilts clamped to +-89 degrees there).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"

namespace vdr {

class InputImage;
class RenderDestination;
struct _tmapping;

// One inserted graphic. Field names follow the stored record; the placement
// names the tools use are given with each.
struct InsertedGraphic {
    InsertedGraphic() = default;
    InsertedGraphic(const InsertedGraphic&) = delete;
    // Copies every field; the image is shared with one more reference and
    // the one held before is released.
    InsertedGraphic& operator=(const InsertedGraphic& other);
    // Releases the item's reference to its image.
    virtual ~InsertedGraphic();

    // One reference held by the item; null when it has none. Its camera
    // geometry places a projected graphic, its selected flag marks the
    // graphic selected in the views.
    InputImage* image = nullptr;
    // `projected`: 1 placed by the image's angles, 0 flat.
    uint8_t flag = 0;
    // Flat placement in the layout the previews and tools use: (x, y) of the
    // centre, then (size, rotation): width over the layout width and the
    // rotation in radians, [0, 2 pi).
    double position[2] = {};
    double size[2] = {};
    // The same four values relative to the final output canvas (`outputX`,
    // `outputY`, `outputSize`, `outputRotation`): written before each final
    // render and read by it.
    double position2[2] = {};
    double size2[2] = {};
    // `path`: the file the graphic was loaded from.
    std::wstring fileName;

    bool projected() const { return flag != 0; }
};

// Releases the item's file-name text.
void freeItemText(InsertedGraphic& item);

class InsertedGraphics {
public:
    InsertedGraphics() = default;
    // A copy the owner can keep while the original is edited: every item
    // with an image of its own (a deep copy), the layout flag kept and no
    // item current.
    InsertedGraphics(const InsertedGraphics& other);
    InsertedGraphics& operator=(const InsertedGraphics&) = delete;

    // Deletes every item.
    void clear() { items.clear(); }
    // Empties `other` and appends shallow copies of every item (images
    // shared): a stable list for one drawing pass.
    void copyTo(InsertedGraphics& other) const;
    // Loads a graphic's image from a file through the image plug-ins, with
    // no reference taken; on failure reports "Fehler beim Laden als Bild von
    // <path> !" and returns null.
    static InputImage* load(const std::wstring& path);
    // Appends a copy of `item`, member by member: the image shared (one more
    // reference), the file name as a new string.
    InsertedGraphic& copyItem(const InsertedGraphic& item);
    // Appends a flat graphic loaded from `path` (asked for through the
    // graphic chooser when empty, and filled in) centred at (x, y), both
    // clamped to [0, 1], with `size` and no rotation in both placements; its
    // camera looks at yaw 160, pitch -10 with a field of view of 40. The new
    // index, or -1 when the choice is cancelled or the file does not load.
    int32_t addFromFile(double x, double y, double size, std::wstring& path);

    // Expresses the flat graphics' y in the spherical (else the cylindrical)
    // layout; projected graphics keep their angles.
    void setLayout(bool spherical);
    // The output placement of the flat graphics for a render over yaw
    // panMin..panMax and tilt tiltMin (top)..tiltMax in degrees with the
    // output projection kind; switches the list to the layout of that kind
    // first. Nothing for an empty yaw range.
    void setOutputGeometry(double panMin, double panMax, double tiltMin, double tiltMax, int32_t projection);
    // The output placement of the flat graphics for a single-row render: the
    // crop record's output size and quadrilateral (canvas pixels) over a
    // canvas of canvasWidth x canvasHeight; a turned crop turns the
    // graphics with it so that they keep their canvas points.
    void computeSingleRowPlacement(const _tmapping& crop, int32_t canvasWidth, int32_t canvasHeight);
    // Switches graphic `index` between flat and projected in the given
    // layout over the panorama extent (yaw from, yaw to, pitch from, pitch
    // to; degrees). False, changing nothing, when it already is of that
    // kind, has no image, or the extent gives no finite placement.
    bool convertKind(int32_t index, bool toProjected, bool spherical, const double extent[4]);
    // The graphic under view pixel (viewX, viewY) of `camera` in a view of
    // viewWidth x viewHeight, flat graphics in `spherical` layout with
    // aspect factor `aspect`; -1 for none. A selected graphic wins at once,
    // otherwise the one whose centre lies nearest relative to its diagonal.
    // (pixelX, pixelY) is the point in the graphic's pixels.
    int32_t hitTest3D(const ViewCamera& camera, double viewX, double viewY, int32_t viewWidth, int32_t viewHeight,
                      bool spherical, double aspect, double& pixelX, double& pixelY) const;

    // Draws every graphic with an image into `destination` (see
    // compositeGraphic): mode is the interpolation mode, useOutputValues
    // picks the output placement, `section` is the output projection and
    // extent, `area` limits flat graphics. With `wrap` set a flat graphic is
    // drawn a second time one turn away, so that one across the 360-degree
    // seam shows on both sides; `preview` is the 360-degree wrap of the
    // projected graphics' projection. The blenders pass mode 2, the output
    // values, `preview` false.
    void renderInto(RenderDestination& destination, int32_t mode, int32_t width, int32_t height,
                    bool useOutputValues, const PanoramaProjection& section, const trect& area, bool wrap,
                    bool preview) const;

    std::vector<std::unique_ptr<InsertedGraphic>> items;
    bool enabled = true;
    // `hoverIndex`: the graphic under the mouse in the views, -1 none.
    int32_t currentIndex = -1;
    // `sphericalLayout`: the flat items' positions are in the spherical
    // layout (else the cylindrical one).
    bool sphericalLayout = true;
};

// Height over width of a layout: 2 for the spherical one, pi / tan(80
// degrees) for the cylindrical one.
double layoutAspect(bool spherical);
// Layout coordinates of a yaw and a tilt (radians, tilt upwards).
void anglesToLayout(double yaw, double tilt, bool spherical, double& x, double& y);
// Layout coordinates of what view pixel (viewX, viewY) of `camera` shows.
void viewPointToLayout(const ViewCamera& camera, double viewX, double viewY, bool spherical, double& x,
                       double& y);

// Where a point (graphic pixels) lies on a graphic of `image`: 0 near a
// corner (rotate), 2 near an edge (resize), 1 inside (move).
int32_t graphicHitZone(const InputImage& image, double px, double py);
// The same test for input images in the alignment tool, on whole pixels:
// 0 near a corner (rotate), else 1 (move).
int32_t imageCornerTest(const InputImage& image, double px, double py);

// Resizes a projected graphic by a drag in the 3D view from press point
// (pressX, pressY) to (mouseX, mouseY), starting from field of view
// pressFov (degrees).
void resizeProjectedGraphic3D(const ViewCamera& camera, InsertedGraphic& entry, double pressFov, double pressX,
                              double pressY, double mouseX, double mouseY);
// The same in the flat view, all three points in layout coordinates.
void resizeProjectedGraphicFlat(InsertedGraphic& entry, double pressFov, double centreX, double centreY,
                                double pressX, double pressY, double mouseX, double mouseY);

// The unit panorama direction that pixel (px, py) of a flat graphic shows
// in the given layout (x right, y down, z forward, as the views use).
Vec4 flatGraphicDirection(const InsertedGraphic& entry, bool spherical, double px, double py);
// A flat graphic's border, 8 points per side clockwise from the top-left
// corner, as unit directions in `camera`'s space: what the 3D view draws
// as its outline.
void graphicOutline3D(const ViewCamera& camera, const InsertedGraphic& entry, std::array<Vec4, 32>& out,
                      bool spherical);
// The resize cursor (codes 4 to 7) for point (px, py) of the graphic near
// its edge, by the direction in which that edge runs on the screen: 5
// across a horizontal edge, 4 across a vertical one, 6 and 7 across the
// diagonals. 4 for a graphic without image.
int32_t graphicEdgeCursor(const ViewCamera& camera, const InsertedGraphic& entry, double px, double py,
                          bool spherical);

// The four corners of a flat graphic in a width x height canvas: top-left,
// top-right, bottom-right, bottom-left of the unrotated graphic, turned by
// its rotation about its centre. The preview placement, or the output one.
std::array<ViewPoint2, 4> flatGraphicCorners(const InsertedGraphic& entry, double width, double height,
                                             bool useOutputValues = false);

} // namespace vdr
