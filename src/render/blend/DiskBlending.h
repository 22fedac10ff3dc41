#pragma once

// The multiband blender whose Laplacian pyramids live in disk-backed stream
// images, so that outputs of hundreds of megapixels blend in bounded memory:
// its state and planning, the operation that joins two neighbouring levels
// (subtract, add back, add back filling holes), and the helpers the disk
// blenders share.

#include <algorithm>
#include <cstdint>
#include <functional>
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

    // Renders the pipeline's groups one after the other into level 0 of a
    // pyramid, cuts a seam between the blend so far and each new group at
    // the seam level and merges the new group's bands under it; the
    // collapsed result goes to *result (null on cancel or a swap-file error
    // of the result or any level).
    bool blend(StreamImage** result, RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images,
               vdr::InsertedGraphics* graphics) override;
    // The level the seam is cut at: the size class, or the coarsest level of
    // outputs too small to have that many.
    int32_t seamLevel() const { return std::max(0, std::min(sizeClass, levelCount - 1)); }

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

    // ---- Level operations on disk ------------------------------------------
    // Each ticks the progress callback (-1) instead of reporting a fraction.

    // The 5 x 5 binomial reduce of `rect` (source coordinates); always true.
    static bool reduceLevel_mp(StreamImage* source, StreamImage* target, const vdr::trect* rect, bool wrap,
                               BlenderStatus& status);
    // Merges `rect` of the image level into the result level under the mask
    // level, in column stripes; levels of other types stay unchanged.
    static void mergeLevel_mp(StreamImage* result, StreamImage* image, StreamImage* mask, const vdr::trect* rect,
                              bool dither, BlenderStatus& status);
    // Levels 1 .. count - 1 reduced from level 0 over `rect` (level 0).
    bool buildGaussianLevels(LaplacePyramid& pyramid, int32_t count, const vdr::trect* rect);
    // A pyramid whose level 0 is rendered becomes Laplacian; the coarsest
    // level stays low-pass.
    bool buildLaplacePyramid(LaplacePyramid& pyramid, const vdr::trect* rect);
    // Spreads a changed rectangle of mask level `level` down by thresholded
    // expansion and up by the grey mask reduce.
    bool propagateMaskLevels(LaplacePyramid& masks, const vdr::trect* rect, int32_t level);
    // One thresholded 2x expansion (rect in coarse coordinates); the last
    // byte of every fine row written becomes 0.
    bool expandMaskLevel(StreamImage* coarse, StreamImage* fine, const vdr::trect* rect);
    // Builds the image pyramid's Laplacian levels band by band and merges
    // each into the result pyramid one band behind; the image levels (and the
    // masks unless kept) are discarded after their merge.
    void buildAndMergeLevels(const vdr::trect* rect, bool dither, bool keepMasks);
    // Collapses the pyramid into its level 0 (mode 2 fills holes first).
    void collapsePyramid(LaplacePyramid& pyramid, bool smoothPoles, int32_t mode, bool toOutput);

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

// Copies the coarsest levels of `source` into `target`, one for each level
// `target` holds (the finest of them taking the source level as many steps
// from the coarsest), finest first; the copy stops at the first pair whose
// size or type differ. progress(-1) every 100 rows.
void copyPyramidLevels(LaplacePyramid& target, LaplacePyramid& source, std::function<void(double)> progress);

// Widens by 2^(b - a) (1 when a >= b) on every side, clamped to `bounds`;
// with wrap a rectangle touching either edge spans the full width.
void widenForLevels(vdr::trect& rect, int32_t a, int32_t b, const StreamImage& bounds, bool wrap);

// Whole-image fourth channels: opaque (grey 0, 16-bit 0, half and float 1)
// or empty (grey 255, 16-bit 65535, half and float 0); other types stay.
void makeOpaque(StreamImage& image);
void makeEmpty(StreamImage& image);

} // namespace KvRenderer
