#pragma once

// The panorama's selected images as one equirectangular picture over the
// whole sphere, for the preview image the project writer stores, and the
// empty-pixel fill the interactive views share.

#include <cstdint>

#include "image/Geometry.h"

namespace vdr {

class InternalCMS;
class PanoramaBase;
class RenderInImgData;
class tbaseImageData;

// Fills the rectangle (right and bottom exclusive, cut to the image) with
// the colour word (0x00RRGGBB) as empty pixels of the image's own type:
// transparency 255 in 8 bits, the colour through `cms` for half pixels,
// linear with opacity 0 for float ones. Other types are left alone.
void fillEmptyPixels(tbaseImageData& image, const trect& rect, uint32_t colour, const InternalCMS* cms);

// The weight mode of the spherical preview: 2 (HDR weights) for a
// destination with a mask plane, a floating-point pixel type and HDR mode 2
// or 6; else 0.
int32_t sphericalPreviewWeightMode(bool hasMask, int32_t pixelType, int32_t hdrMode);

// Renders the selected images of a multi-row panorama over yaw 0 … 360 and
// pitch −90 … 90 into the destination (width x height), nearest
// neighbour, the rectangle's corner as the destination offset; pixels left
// empty show the work area colour.
void renderSphericalPreview(PanoramaBase* panorama, const trect& rect, RenderInImgData& destination, int32_t width,
                            int32_t height);

} // namespace vdr
