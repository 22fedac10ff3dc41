#pragma once

// The multiband blender whose Laplacian pyramids live in disk-backed stream
// images, so that outputs of hundreds of megapixels blend in bounded memory:
// its state and planning, the operation that joins two neighbouring levels
// (subtract, add back, add back filling holes), and the helpers the disk
// blenders share.

#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "render/blend/Blender.h"
#include "render/blend/LaplacePyramid.h"

namespace KvRenderer {

class StreamImage;

// Seam level of an output: 1 up to 104,857,600 pixels, 2 up to 419,430,400,
// else 3.
int32_t seamSizeClass(int32_t width, int32_t height);

class DiskBlending : public Blender {
public:
    DiskBlending(BlenderOptions* options, BlenderStatus* status) : Blender(options, status) {}
    ~DiskBlending() override;

    void prepare(const vdr::tFOVSection& section, int32_t width, int32_t height,
                 std::vector<vdr::RenderImage>& images) override;
    int64_t memoryEstimate(RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images, int32_t layers,
                           bool useImageFieldOfView) override;

    // Widens a rectangle by the reach of the pyramid (2^levelCount - 2),
    // clamped to the output; with wrap a rectangle touching either edge
    // spans the full width.
    void expandRect(vdr::trect& rect) const;

    // Joins the fine level with the expanded coarse level inside `rect`
    // (fine coordinates), in column stripes on mainPool. Mode 0 turns a
    // Gaussian level into a Laplacian one, mode 1 adds the collapsed coarse
    // level back, mode 4 does the same after giving empty fine pixels a zero
    // difference. toOutput (modes 1 and 4) converts every present result
    // pixel to the output form. Only the progress callback of `status` is
    // used, for keep-alive reports.
    template <int Mode>
    static void buildLaplaceLevel_mp(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect, bool wrap,
                                     BlenderStatus& status, bool toOutput);
    // One stripe of buildLaplaceLevel_mp.
    template <int Mode>
    static void expandLevelStripe(StreamImage* fine, StreamImage* coarse, const vdr::trect& stripe, bool wrap,
                                  bool toOutput);

    // 5 x 5 binomial reduce of a grey 8-bit mask over `rect` of the fine
    // level (255 counts as 254, pixels outside the level count nothing);
    // coarse pixels outside stay 255.
    static void reduceGreyMask(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect, bool wrap,
                               BlenderStatus& status);
    // 2x expand of a grey 8-bit mask into the fine level over `rect`,
    // dithered from the process-wide generator; fine pixels outside are 255.
    static void expandMaskDithered(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect);

    // On a full spherical output whose pitch range reaches a pole, pulls the
    // rows at the top and bottom edge of `level` toward their mean colour,
    // fully at the edge and less further in; the pole span (started at 7 by
    // the collapse) shrinks by 2/3 for each level smoothed.
    void smoothPoleRows(StreamImage* level, double* span) const;

    int32_t sizeClass = 1;
    int32_t levelCount = 1;
    LaplacePyramid resultPyramid;
    LaplacePyramid imagePyramid;
    LaplacePyramid maskPyramid;
    LaplacePyramid blendedPyramid;

protected:
    // Level count of the planned output; -1 for the three field-of-view
    // inputs when `useFieldOfView` is off or there is no first image.
    int32_t plannedLevelCount(const std::vector<vdr::RenderImage>* images, bool useFieldOfView) const;
    // Clears the four pyramids; true when a level had a swap-file error.
    bool clearPyramids();
};

// Widens by 2^(b - a) (1 when a >= b) on every side, clamped to `bounds`;
// with wrap a rectangle touching either edge spans the full width.
void widenForLevels(vdr::trect& rect, int32_t a, int32_t b, const StreamImage& bounds, bool wrap);

// Whole-image fourth channels: opaque (grey 0, 16-bit 0, half and float 1)
// or empty (grey 255, 16-bit 65535, half and float 0); other types stay.
void makeOpaque(StreamImage& image);
void makeEmpty(StreamImage& image);

} // namespace KvRenderer
