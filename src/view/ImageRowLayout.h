#pragma once

// The row of input images the image-selection tool of single-row and
// document panoramas shows, laid out side by side at the zoom step: a
// margin of 4 pixels around the row and 16 between images.

#include "image/Geometry.h"

namespace vdr {

class PanoramaBase;
class ViewState;

// The total size of the row in `total` (left and top 0); each image's
// rectangle in screen pixels (scrolled, right and bottom exclusive) into
// `rects` when given, one per input image. An image without a work image
// takes no width.
void layoutImageRow(trect& total, trect* rects, PanoramaBase* panorama, ViewState& view);

} // namespace vdr
