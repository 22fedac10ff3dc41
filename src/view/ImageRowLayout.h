#pragma once

// The row of input images the image-selection tool of single-row and
// document panoramas shows, laid out side by side at the zoom step.
// Missing: the layout itself (flat preview work); until it lands the total
// is the panorama's canvas size and no image rectangle is filled.

#include "image/Geometry.h"

namespace vdr {

class PanoramaBase;
class ViewState;

// The total size of the row in `total` (left and top 0); each image's
// rectangle in screen pixels into `rects` when given.
void layoutImageRow(trect& total, trect* rects, PanoramaBase* panorama, ViewState& view);

} // namespace vdr
