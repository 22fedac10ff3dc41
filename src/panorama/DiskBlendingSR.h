#pragma once

// The disk blender of single-row panoramas. It draws every image of the row
// onto the output canvas (warped into its strip on the fly, or as one plain
// image) and blends the row with the disk blender's pyramids: alternate
// images go into two pyramids, so that neither ever holds two neighbours.
// It also blends the overlap of one neighbouring pair in place. The base
// panorama asks it how much temporary space a render needs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "image/Geometry.h"
#include "interpolation/InterpolationKernelTable.h"
#include "panorama/BitMask.h"
#include "render/PanoramaProjection.h"
#include "render/blend/DiskBlending.h"

namespace vdr {
struct _tmapping;
class ColorManagement;
class InputImage;
class InsertedGraphics;
class PanoImage;
struct RenderImage;
namespace KvRegistration {
class ExposureCorrection;
}
} // namespace vdr

namespace vdr::singlerow {

class PairDetails;
class WarpContext;

// The image groups of a wrapping row of n render images (the last one the
// closing copy of the first): group 0, then the two passes, so that no two
// images of a group are neighbours, across the 0/360 degree seam included.
std::array<std::vector<int32_t>, 3> wrapImageGroups(int32_t n);
// Whether pass `pass` (0 or 1) of the wrapping blend paints the seam of
// pair i (of p pairs, n images), and whether inverted.
bool wrapPassPaintsPair(int32_t pass, int32_t i, int32_t p, int32_t n, bool& inverted);

class DiskBlendingSR : public KvRenderer::DiskBlending {
public:
    // An output of width x height over `projection`; `wrap`: the left and
    // right edges meet. Sets the options' smallest level sizes to 8 and
    // counts the levels.
    DiskBlendingSR(const tFOVSection& projection, int32_t width, int32_t height, bool wrap,
                   KvRenderer::BlenderOptions* options, KvRenderer::BlenderStatus* status);

    // Renders every image onto the output quadrilateral `outputMap` and
    // blends them. images: the full-size images to take instead of the
    // render images' own (a reduced work scale), or null. luts: one 65,536-
    // entry tone table per image for 16-bit images, or null. On success
    // *result is the blended image (the caller's) and the answer is true; on
    // a cancel, an image that could not be read (failedPath) or a swap-file
    // error, *result is null and the answer false.
    bool blendPanorama(const _tmapping* outputMap, KvRenderer::StreamImage** result,
                       std::vector<RenderImage>* renderImages, const std::vector<InputImage*>* images,
                       WarpContext* renderContext, const std::vector<std::vector<uint16_t>>* luts,
                       const std::vector<std::unique_ptr<PairDetails>>* pairs, int32_t unused,
                       tInterpolationMode mode, InsertedGraphics* graphics);

    // Draws the image a WarpContext has prepared into `destination` (level
    // type 8192, pre-filled empty), warping it into its strip on the fly:
    // colours halved, the fourth channel always stored.
    void map2pyramid(PanoImage* image, KvRenderer::StreamImage* destination, const _tmapping* outputMap,
                     const uint16_t* lut, void* context, const std::function<void(double)>& progress);
    // Draws one plain image into `destination` (8192, 4096, half or float),
    // only where the image covers.
    void map2pyramidSingle(PanoImage* image, KvRenderer::StreamImage* destination, const _tmapping* outputMap,
                           tInterpolationMode mode, const uint16_t* lut, bool halve, ColorManagement* colour,
                           const KvRegistration::ExposureCorrection* exposure);

    // Paints a pair's seam mask into mask level 0 (nothing without a mask).
    // seamOffset: the mask's first column in the pair's strip.
    void applyPairSeam(const PairDetails& pair, const BitMask* seam, int32_t seamOffset,
                       KvRenderer::StreamImage* maskLevel, const _tmapping* outputMap, bool invert,
                       double workScale) const;
    // A 3 x 3 smoothing of a one-byte level that leaves 255 alone and keeps
    // 255 out of every neighbourhood.
    static void smoothMaskLevel(KvRenderer::StreamImage* level);

    // ---- Pair blend.

    // The overlap of a neighbouring pair: `firstRect` inside the left image
    // and `secondRect` (the same size) inside the right one. Neither the
    // images nor the rectangles are owned; both must outlive the blender.
    DiskBlendingSR(PanoImage* first, PanoImage* second, const trect* firstRect, const trect* secondRect,
                   KvRenderer::BlenderOptions* options, KvRenderer::BlenderStatus* status);
    // Blends the overlap in place: both images take the blended colours, the
    // left image's fourth channel the blend weight (255 where the left image
    // alone counts, else 254 - weight). The seam: one bit per overlap pixel,
    // set where the left image has weight. Null without a pair.
    std::unique_ptr<BitMask> blendPairOverlap();

    const trect* firstRect = nullptr;
    const trect* secondRect = nullptr;
    PanoImage* firstImage = nullptr;
    PanoImage* secondImage = nullptr;

    // The level at which the masks are built (both blends).
    int32_t baseLevel = 0;
    // The file an image could not be read from in the last blend.
    std::wstring failedPath;

private:
    // Draws render image i into `destination`; false when its file could
    // not be read.
    bool drawImage(int32_t i, KvRenderer::StreamImage* destination);
    // The mask finish: seams of the chosen pairs, the mask pyramid rebuilt
    // from level 0 when one was painted, then the smoothing.
    void finishMasks(const std::vector<std::pair<int32_t, bool>>& paint);

    struct Run {
        const _tmapping* outputMap = nullptr;
        std::vector<RenderImage>* renderImages = nullptr;
        const std::vector<InputImage*>* images = nullptr;
        WarpContext* context = nullptr;
        const std::vector<std::vector<uint16_t>>* luts = nullptr;
        const std::vector<std::unique_ptr<PairDetails>>* pairs = nullptr;
        tInterpolationMode mode = CubicNormal;
    } run;
};

} // namespace vdr::singlerow
