#pragma once

// Filling the pixels that no input image reaches: with a fixed colour
// (16-bit results), or by a push-pull over a private pyramid that gives
// every empty pixel a colour interpolated from its surroundings.

#include <cstdint>

namespace KvRenderer {

class StreamImage;
struct BlenderOptions;

// Fills the empty pixels of `image` (8192, half or float; other types stay
// as they are) in place: the stripe engine reduces a private pyramid whose
// coarsest level is a few pixels in size, that level's empty pixels take the
// mean colour of its present ones with a faint opacity, the collapse fills
// every finer level from the coarser one, and the image's empty pixels take
// the collapsed values. `wrap`: the image closes horizontally; `options`
// gives the stripe engine its adaptive flag and band heights (defaults when
// null). Always true.
bool inpaintImage(StreamImage* image, const BlenderOptions* options, bool wrap);

// For 16-bit images (4096, 8192): every pixel with transparency 65280 or
// more becomes `pixel` (B, G, R, fourth as 16-bit values, little-endian),
// reporting the row fraction every fifth row; false for any other type.
bool fillEmptyPixels(StreamImage* image, uint64_t pixel);

} // namespace KvRenderer
