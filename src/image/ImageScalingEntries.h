#pragma once

// The entries of the scaling code that pick a template instance from the
// images' pixel types, the resize-copy instances of in-memory and stream
// images, and the in-place resize, crop and area reduction of in-memory
// images.
//
// Pixel-type classes on either side: 4 (RGBA8), 4096 and 8192 (RGBA16, read
// and written as 0..65535), 0x100000 (half), 0x400000 (float). Any other
// code is not handled.

#include <cstdint>
#include <functional>
#include <string>

#include "image/ImageScaling.h"
#include "interpolation/InterpolationKernelTable.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class PanoImage;
class tbaseImageData;

template <>
void tImageScale::resizeCopy<tbaseImageData>(const tbaseImageData* source, tbaseImageData* target);
template <>
void tImageScale::resizeCopy<KvRenderer::StreamImage>(const KvRenderer::StreamImage* source,
                                                      KvRenderer::StreamImage* target);

namespace scaling {

using ProgressFunction = std::function<void(double)>;

// The tile export's reduction of an in-memory image into a stream image.
bool downscalePanoToStream(PanoImage* source, KvRenderer::StreamImage* target, const InternalCMS& cms,
                           const hdr::PostProcessTonemap* tonemap, ProgressFunction progress);

namespace testing {
// Test-only: the number of chunk tasks the area reduction plans with, in
// place of the pool's thread count (0 restores it).
void setDownscaleTaskCount(int tasks);
} // namespace testing

} // namespace scaling

// Area reduction of an in-memory image into a second, already allocated one,
// with the global converter and no tone mapper.
bool downscaleImageData(const tbaseImageData& source, tbaseImageData* target, scaling::ProgressFunction progress);

// The quadrilateral a crop maps onto a width x height rectangle: corner 0
// becomes the top-left pixel, 1 the top-right end, 2 the bottom-left end and
// 3 the bottom-right end.
struct tCropQuad {
    int32_t width = 1;
    int32_t height = 1;
    int32_t x0 = 0, y0 = 0;
    int32_t x1 = 0, y1 = 0;
    int32_t x2 = 0, y2 = 0;
    int32_t x3 = 0, y3 = 0;
};

// Gives the image a new size, sampling it with the kernels its table holds,
// through a temporary bitmap at tempPath (created exclusively, a stale file
// of that name removed first, deleted afterwards). True when the image has
// the new size and content, or already had the size (no file is made then).
// False with the image unchanged for a size of 0, a type outside the
// classes, a table without kernels or a file that cannot be created or
// written. When the read-back fails the image has the new size filled with
// empty pixels and the result is false; when the new storage cannot be had
// the image is left without storage and std::bad_alloc propagates.
bool resizeImage(tbaseImageData& image, int32_t newWidth, int32_t newHeight, const std::wstring& tempPath,
                 scaling::ProgressFunction progress);

// Replaces the image by the bilinearly sampled content of the quadrilateral
// (the table is left at mode 0), through a temporary bitmap at tempPath, with
// the same failure rules as resizeImage.
bool cropImageToFile(tbaseImageData& image, const tCropQuad& quad, const std::wstring& tempPath,
                     scaling::ProgressFunction progress);

} // namespace vdr
