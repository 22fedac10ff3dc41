#pragma once

// The thumbnails of the control-point editor's image lists: an image's
// thumbnail sampled (nearest pixel, no filtering) into a 32-bit ARGB icon
// whose left columns beyond a square at the right stay transparent.

#include <cstddef>
#include <cstdint>

namespace vdr {

class InternalCMS;
class PanoImage;
class ThreadPool;

// Where a source of w x h lands in an icon of W x H: the scale
// min(W / w, H / h), the drawn size and its top-left corner, centred and
// moved right by half the transparent indent max(0, W - H). The drawn
// width can reach past the icon; those columns are cut off.
struct IconThumbPlacement {
    double scale = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
};
IconThumbPlacement iconThumbPlacement(int32_t iconWidth, int32_t iconHeight, int32_t sourceWidth,
                                      int32_t sourceHeight);

// The written pixels' rectangle, inclusive; drawn false when none.
struct IconThumbRect {
    bool drawn = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Fills the icon (W x H words 0xAARRGGBB, rowWords words apart) with
// #303030, transparent left of the indent and opaque from there, then
// draws the image's pixels opaque: RGBA 8-bit as stored, RGBA 16-bit by
// the high bytes, half and float through the colour-space tables (the
// process-wide ones without `cms`), other pixel types black. The rows run
// on `pool`, each writing only its own row. An image without pixel data
// leaves the background.
IconThumbRect drawIconThumbnail(const PanoImage* image, const InternalCMS* cms, uint32_t* icon, int32_t iconWidth,
                                int32_t iconHeight, ptrdiff_t rowWords, ThreadPool& pool);

} // namespace vdr
