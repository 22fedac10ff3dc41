#pragma once

// Drawing routines the views share: the thumbnail drawers that put an input
// image's second image into a rectangle with nearest-neighbour sampling,
// turned by the grid arrangement's rotation; the number label of an image;
// and the crossing point of two segments, with which the overview clips its
// lines to the thumbnail edges.
//
// Rectangles are left, top, right, bottom in target pixels, right and
// bottom exclusive. Empty source pixels show the work-area colour; every
// written pixel gets 0 in its fourth byte.

#include <cstdint>

#include "image/Geometry.h"
#include "render/ViewGeometry.h"

class QImage;
class QPainter;

namespace vdr {

class InternalCMS;
class LineDrawer;
class PanoramaBase;
class RenderBuffer;
class tbaseImageData;

// The rotation index of a grid arrangement turned by `degrees`: 0 up to 45
// degrees either way, 1 a quarter clockwise, 2 half a turn, 3 a quarter
// anticlockwise.
int32_t gridRotationIndex(double degrees);

// An RGBA 8-bit (respectively RGBA half, converted through `cms`) image into
// the rectangle of the buffer with rotation index r. The rows run on
// mainPool in at most maxTasks tasks (0: one per worker; 1: on the calling
// thread).
void drawThumbnailRgba8(const tbaseImageData& image, RenderBuffer& buffer, const trect& rect, int32_t r,
                        int32_t maxTasks = 0);
void drawThumbnailHalf(const tbaseImageData& image, RenderBuffer& buffer, const trect& rect, int32_t r,
                       const InternalCMS& cms, int32_t maxTasks = 0);
// Input image `index`'s second image (RGBA 8-bit, 16-bit, half or float;
// other types draw nothing) into the rectangle of a 32-bit image, turned by
// the panorama's grid arrangement and converted by its colour management.
void drawThumbnailToImage(PanoramaBase* panorama, QImage& target, int32_t index, const trect& rect);

// Image `index`'s number (index + 1) in a rounded white box of at least
// 20 x 10 pixels centred on the rectangle, in the bold view font.
void drawImageNumber(QPainter& painter, LineDrawer& drawer, const trect& rect, int32_t index);

// True, with the crossing point, when segments p0-p1 and q0-q1 cross;
// segments pointing the same way, and parallel ones, never do.
bool segmentIntersection(ViewPoint2 p0, ViewPoint2 p1, ViewPoint2 q0, ViewPoint2 q1, ViewPoint2& out);

} // namespace vdr
