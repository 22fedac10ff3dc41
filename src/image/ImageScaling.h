#pragma once

// The scaling templates as the image classes call them: the interpolating
// rescale, the area-averaging reduction and the resize-copy. The scaling
// subsystem owns them; each is instantiated per pair of image classes and per
// pair of RGBA pixel types (PixelRgba8, PixelRgba16 for 4096 and 8192,
// PixelRgbaHalf, PixelRgbaFloat).

#include <functional>

#include "interpolation/InterpolationKernelTable.h"

namespace vdr {

class InternalCMS;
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
};

} // namespace vdr
