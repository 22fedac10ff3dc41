#pragma once

// The scaling templates as the image classes call them, and the entries that
// pick their instances from the images' pixel types. Each template is
// instantiated per pair of image classes and per pair of RGBA pixel types
// (PixelRgba8, PixelRgba16 for 4096 and 8192, PixelRgbaHalf,
// PixelRgbaFloat). The 8192 images that reach the scaling code are blender
// results, which keep the tag but hold full-range 16-bit values: they are
// read and written on the 0..65535 scale like 4096.

#include <cstdint>
#include <functional>

#include "interpolation/InterpolationKernelTable.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class InternalCMS;
class tbaseImageData;
namespace hdr {
class PostProcessTonemap;
}

class tImageScale {
public:
    using ProgressFunction = std::function<void(double)>;

    // Samples the whole source into the whole target (which keeps its size
    // and pixel type) with `mode`, stored in the source's kernel table and
    // filled for the processor level; the table keeps it afterwards. Target
    // rows run in a parallel loop; progress is reported only when
    // reportProgress is set.
    template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
    static void getScaledImage(SourceImage* source, TargetImage* target, tInterpolationMode mode,
                               const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,
                               bool reportProgress, ProgressFunction progress);

    // Area-averaging reduction of the source into the smaller (or equal)
    // target, which already has its final size and pixel type. False, with
    // the target untouched, when the target is wider or higher than the source.
    template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
    static bool downscaleContent(SourceImage* source, TargetImage* target, const InternalCMS& cms,
                                 const hdr::PostProcessTonemap* tonemap, ProgressFunction progress);

    // The target takes the source's size and a copy of its rows (a parallel
    // loop over the rows); source and target are different images of the same
    // class and pixel type. The target object keeps its identity.
    template <class Image>
    static void resizeCopy(const Image* source, Image* target);

    // Turns the image by 90, 180 or 270 degrees clockwise as displayed; false,
    // with nothing touched, for any other angle. Pixel is the class of the
    // image's pixel type (the caller picks it); Image is tbaseImageData or
    // KvRenderer::StreamImage.
    template <class Pixel, class Image>
    static bool quarterRotation(Image* image, int32_t degrees, ProgressFunction progress);

    // Rescales a stream image into an in-memory image: the area reduction
    // when the target is smaller in both directions, bilinear interpolation
    // otherwise (the source's table keeps mode 0). A pixel type outside the
    // RGBA classes on either side is skipped.
    static void scaleStreamToImageData(KvRenderer::StreamImage* source, tbaseImageData* target,
                                       const hdr::PostProcessTonemap* tonemap);
    // The area reduction of a stream image into an in-memory image with the
    // global converter.
    static bool downscaleStreamToImageData(KvRenderer::StreamImage* source, tbaseImageData* target,
                                           const hdr::PostProcessTonemap* tonemap, ProgressFunction progress);
    // Fills the target stream image (size and type kept) from the source:
    // area reduction when smaller in both directions, else sampling with
    // `mode`. False, with the target untouched, when a pixel type is outside
    // the classes, no kernels exist for the mode or the reduction refused.
    static bool scaleStreamToStream(KvRenderer::StreamImage* source, KvRenderer::StreamImage* target,
                                    tInterpolationMode mode, const InternalCMS& cms,
                                    const hdr::PostProcessTonemap* tonemap, bool reportProgress,
                                    ProgressFunction progress);
    static bool downscaleStreamToStream(KvRenderer::StreamImage* source, KvRenderer::StreamImage* target,
                                        const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,
                                        ProgressFunction progress);
};

} // namespace vdr
