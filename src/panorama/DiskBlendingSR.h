#pragma once

// The disk blender of single-row panoramas. Its memory estimate is the disk
// blender's own; the base panorama asks it how much temporary space a
// render needs.

#include <cstdint>

#include <memory>

#include "image/Geometry.h"
#include "panorama/BitMask.h"
#include "render/PanoramaProjection.h"
#include "render/blend/DiskBlending.h"

namespace vdr {
class PanoImage;
}

namespace vdr::singlerow {

class DiskBlendingSR : public KvRenderer::DiskBlending {
public:
    // An output of width x height over `projection`; the plan the estimate
    // needs (section, size, seam size class) is made here.
    DiskBlendingSR(const tFOVSection& projection, int32_t width, int32_t height, bool flag,
                   KvRenderer::BlenderOptions* options, KvRenderer::BlenderStatus* status);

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
    // The level at which the seam masks are built.
    int32_t baseLevel = 0;
};

} // namespace vdr::singlerow
