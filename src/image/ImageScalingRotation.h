#pragma once

// Lossless quarter turns and left-right mirroring of in-memory and stream
// images, and rotation by an arbitrary angle with bilinear resampling. Each
// operation keeps the image object (its identity, class and pixel type) and
// replaces its size and pixels.
//
// Angles: quarter turns in whole degrees (90, 180, 270) clockwise as
// displayed; arbitrary angles in radians, positive clockwise as displayed (x
// to the right, y downwards).

#include <cstdint>
#include <functional>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class PanoImage;
class tbaseImageData;

namespace scaling {
using ProgressFunction = std::function<void(double)>;
}

// Turns the image by 90, 180 or 270 degrees; false (nothing touched, no
// progress) for any other angle or a pixel type other than 4, 4096, 8192,
// 0x100000 and 0x400000. Progress is the fraction of source rows (row pairs
// for 180) done.
bool quarterRotate(tbaseImageData& image, int32_t degrees, scaling::ProgressFunction progress);
// The same for a stream image. Turns by 90 and 270 work in strips of source
// rows that fit the memory budget, each strip written into bands of
// destination rows, so images larger than the budget do not thrash.
bool quarterRotate(KvRenderer::StreamImage& image, int32_t degrees, scaling::ProgressFunction progress);

// The quarter-turn step of an edit replay: the image with the replay's
// progress, then (when the first succeeded) the second image, when given and
// of a handled type, without progress. The result is the first image's.
bool quarterRotateImageData(int32_t degrees, tbaseImageData* image, tbaseImageData* second);

// Mirrors left to right; images of unhandled pixel types are left as they
// are. Always true.
bool mirrorImageData(tbaseImageData* image);
bool mirrorStreamImage(KvRenderer::StreamImage& image);

// Where the source's corners land in the image a rotation produces.
struct QuadFrame {
    int32_t width = 1;
    int32_t height = 1;
    int32_t x0 = 0, y0 = 0; // top-left
    int32_t x1 = 0, y1 = 0; // top-right
    int32_t x2 = 0, y2 = 0; // bottom-right (carried, not used by the resampling)
    int32_t x3 = 0, y3 = 0; // bottom-left
};

// The frame of a rotation by `angle` of a width x height image: the turned
// image's bounding box, or with autoCrop the box between the middle corner
// coordinates.
QuadFrame rotationFrame(int32_t width, int32_t height, bool autoCrop, double angle);

// Rotates the image by `angle` (nothing for 0 or NaN). The source's kernel
// table is left at mode 0. Pixels the turned picture does not cover, and all
// pixels of a type without a kernel, are the out-of-range pixel (white and
// empty). Always true; allocation failures propagate, the image unchanged
// unless the failure hit while it took its new size (it then has no storage).
bool rotateImageData(tbaseImageData& image, bool autoCrop, double angle, scaling::ProgressFunction progress);
bool rotateImageData(PanoImage& image, bool autoCrop, double angle, scaling::ProgressFunction progress);
bool rotateStreamImage(KvRenderer::StreamImage& image, bool autoCrop, double angle,
                       scaling::ProgressFunction progress);

// The resampling cores: the image becomes frame.width x frame.height, pixel
// (j, i) the source sampled at the frame's parallelogram coordinates.
bool resampleParallelogram(tbaseImageData& image, const QuadFrame& frame, scaling::ProgressFunction progress);
bool resampleParallelogram(PanoImage& image, const QuadFrame& frame, scaling::ProgressFunction progress);
bool resampleParallelogram(KvRenderer::StreamImage& image, const QuadFrame& frame,
                           scaling::ProgressFunction progress);

} // namespace vdr
