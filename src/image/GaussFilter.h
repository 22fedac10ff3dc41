#pragma once

// The two-pass 5 x 5 binomial (Gaussian, sigma one pixel) filter of stream
// images, in place. Empty pixels give no colour: a result's colour is the
// kernel-weighted mean over the non-empty pixels under the kernel, its
// opacity the kernel-weighted mean opacity with empty pixels counting as 0.
// Horizontally the image wraps around; vertically the first and last rows
// repeat beyond the image.

#include <cstdint>

#include "image/Geometry.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

// Filters the pixels inside `rect`, which must lie inside the image, reading
// up to two columns (wrapped) and two rows (repeated) beyond it. Images
// narrower than 3 pixels are left unchanged. Pixel is the image's pixel
// class: PixelRgba8, PixelRgba15 (type 8192, signed colours), PixelRgba16
// (type 4096), PixelRgbaHalf or PixelRgbaFloat. Width is 5 and Step 1; the
// processor flag selects nothing different (both give the same result).
// Raises std::bad_alloc before any pixel changes when its buffers cannot be
// had.
template <class Pixel, int Width, int Step, int ProcessorFlag>
void gauss_2P(KvRenderer::StreamImage& image, const trect& rect);

// The same filter in one sweep on the calling thread, the reference the
// two-pass form is checked against; it also takes PixelGray8 (every grey
// pixel counts) and smooths images of width 1 and 2. It works in place: a
// row is read before the row two above it is written, so only the last
// row, its own neighbour below, reads its first two pixels already smoothed
// at its two wrapped right-hand columns.
template <class Pixel, int Width, int Step, int ProcessorFlag>
void gauss_SM(KvRenderer::StreamImage& image, const trect& rect);

// Picks the instance from the image's pixel type (4, 4096, 8192, 0x100000,
// 0x400000); other types are left unchanged. `sse` is the processor's SSE flag.
void gaussFilter(KvRenderer::StreamImage& image, const trect& rect, bool sse);

// Picks the single-sweep instance from the pixel type (4, 256, 4096, 8192,
// 0x100000, 0x400000); other types are left unchanged.
void gaussFilterSmall(KvRenderer::StreamImage& image, const trect& rect, bool sse);

} // namespace vdr
