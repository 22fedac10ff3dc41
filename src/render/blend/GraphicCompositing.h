#pragma once

// Drawing one inserted graphic into a destination image. A flat graphic is
// sampled over its rotated rectangle, row by row inside its clipped bounding
// box, and each sample composited by the pixel types of sample and
// destination; a projected graphic is rendered like an input image through
// the output projection.
//
// Half and float destinations get an opacity mark over a flat 8- or 16-bit
// graphic's whole bounding box: their opacity is raised to at least the
// sample's opacity + 1.001. The tone mapper reads an opacity above 1 as
// "mix back by o - 1 and take o - 1 as the opacity", which leaves the
// panorama under the graphic's transparent border as it was.

#include <cstdint>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"

namespace vdr {

class InsertedGraphics;
class InternalCMS;
class RenderDestination;
struct InsertedGraphic;

// The pixel types the compositing reads and writes (others draw nothing).
bool compositingPixelType(int32_t pixelType);

// Composites one sample pixel of sampleType over one destination pixel of
// destinationType, in place, colours converted through `colour`.
void compositeGraphicPixel(int32_t sampleType, const void* sample, int32_t destinationType, void* destination,
                           const InternalCMS& colour);

// Draws `entry` into the width x height `destination`. interpolationMode
// samples a flat graphic (previews 12, final outputs 2); a projected one is
// always rendered with mode 2. useOutputValues selects the output placement.
// `projection` is the output's kind and extent, clipRect limits a flat
// graphic's pixels, `wrap` is the 360-degree wrap of a projected graphic's
// projection. `list` and `scale` are taken for the callers' sake and not used.
void compositeGraphic(const InsertedGraphics* list, RenderDestination& destination, int32_t interpolationMode,
                      int32_t width, int32_t height, const InsertedGraphic& entry, bool useOutputValues,
                      const PanoramaProjection& projection, double scale, const trect& clipRect, bool wrap);

// Renders a flat graphic into the 3D view's destination as a small patch of
// the layout's projection (spherical or cylindrical) seen through `camera`,
// with nearest sampling. Nothing without a destination or an image, and
// nothing for a projected graphic (the view draws those as images).
void renderGraphic3D(const ViewCamera* camera, RenderDestination* destination, const InsertedGraphic& entry,
                     bool spherical);

} // namespace vdr
