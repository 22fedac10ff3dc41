#pragma once

// Making hotspots and the edits the hotspot tool applies to them. Positions,
// sizes and points are normalised to the panorama (0..1 of its width W and
// height H in pixels); the tool's pointer positions are panorama pixels.

#include <cstdint>
#include <memory>
#include <string>

#include "image/Geometry.h"
#include "io/HotspotEntry.h"

namespace vdr {

class InputImage;

// A new bitmap hotspot (kinds 6 to 14; below 6 none) at (x, y) with the
// initial size, colours and blend effect: kinds 7 to 13 show the built-in
// icon, 6 and 14 the bitmap at `path` (asked for through the hotspot-bitmap
// chooser when empty; a ":" path is a built-in resource). An image file
// whose header cannot be read reports "Fehler beim Laden als Bild von
// <path> !", one larger than kHotspotBitmapLimit in either direction
// "Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von 1024 Pixel
// aufweisen!" (both titled "Fehler"); either gives none, as do a cancelled
// choice and a resource or pixels that do not load. A built-in animation's
// name gives its frames and timing. `anchor` (two ints) is the bitmap pixel
// on the position, none its centre. The entry is not yet in a set.
std::unique_ptr<HotspotEntry> createHotspot(double x, double y, double width, double height, int32_t kind,
                                            int32_t fillColour, int32_t borderColour, int32_t blendEffect,
                                            const std::wstring& path, const int32_t* anchor = nullptr);
// A deep copy: texts, geometry, colours, options and animation state, the
// points, the sheet and every frame copied, and a bitmap holder of its own
// (on frame restFrame mod frameCount when there are frames).
std::unique_ptr<HotspotEntry> copyHotspot(const HotspotEntry& entry);
// Frees what the set owns of an entry (points, bitmap, sheet, frames); the
// entry itself stays.
void freeHotspotParts(HotspotEntry& entry);

// Moves by (dx, dy) panorama pixels; a bitmap placed on the panorama stays
// within it. A polygon's points move with it and its rectangle becomes
// their bounds.
void moveHotspot(double dx, double dy, int32_t W, int32_t H, HotspotEntry& entry);
// Drags a resize handle of a polygon kind (0 top-left, 1 top-right, 2
// bottom-right, 3 bottom-left, 4 left, 5 top, 6 right, 7 bottom) to panorama
// pixel (px, py), never below 2 x 2 panorama pixels; the points scale with
// the rectangle. Bitmaps are not resized.
void resizeHotspot(double px, double py, int32_t W, int32_t H, HotspotEntry& entry, int32_t handle);
// Turns a bitmap placed on the panorama by the drag from press point (cx0,
// cy0) to (cx1, cy1) (normalised), starting from startRotation degrees;
// aspect = W / H.
void rotateHotspot(double cx1, double cy1, double cx0, double cy0, double startRotation, HotspotEntry& entry,
                   double aspect);
// The panorama-pixel extent of a hotspot: a bitmap at its own pixel size on
// the screen at zoom viewScale (screen pixels per panorama pixel) around
// its anchor; a polygon the bounds of its points. Anything else leaves rect
// as it was.
void hotspotRepaintRect(const HotspotEntry& entry, int32_t W, int32_t H, trect& rect, double viewScale);
// The bounding box (minX, minY, maxX, maxY): of a polygon's points, at least
// 0.0001 in each direction; of a bitmap, its position's pixel.
void hotspotBounds(const HotspotEntry& entry, double (&out)[4]);
// Orients `holder` (a hotspot bitmap) like an input image so that it lies
// on the panorama at the entry's position with its size and rotation;
// range = pan min, pan max, tilt min, tilt max (degrees) of the panorama in
// output projection kind outputKind (4 spherical, 2 cylindrical, 512 flat)
// of W x H pixels. Clamps the entry's position into the panorama.
void placeHotspotBitmap(InputImage& holder, HotspotEntry& entry, const double (&range)[4], int32_t outputKind,
                        int32_t W, int32_t H);

} // namespace vdr
