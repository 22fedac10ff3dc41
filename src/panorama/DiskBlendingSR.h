#pragma once

// The disk blender of single-row panoramas. Its memory estimate is the disk
// blender's own; the base panorama asks it how much temporary space a
// render needs.

#include <cstdint>

#include "render/PanoramaProjection.h"
#include "render/blend/DiskBlending.h"

namespace vdr::singlerow {

class DiskBlendingSR : public KvRenderer::DiskBlending {
public:
    // An output of width x height over `projection`; the plan the estimate
    // needs (section, size, seam size class) is made here.
    DiskBlendingSR(const tFOVSection& projection, int32_t width, int32_t height, bool flag,
                   KvRenderer::BlenderOptions* options, KvRenderer::BlenderStatus* status);
};

} // namespace vdr::singlerow
