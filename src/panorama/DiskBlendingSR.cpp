#include "panorama/DiskBlendingSR.h"

namespace vdr::singlerow {

DiskBlendingSR::DiskBlendingSR(const tFOVSection& projection, int32_t outputWidth, int32_t outputHeight, bool,
                               KvRenderer::BlenderOptions* blendOptions, KvRenderer::BlenderStatus* blendStatus)
    : DiskBlending(blendOptions, blendStatus)
{
    storeSection(projection, outputWidth, outputHeight);
    sizeClass = KvRenderer::seamSizeClass(width, height);
}

} // namespace vdr::singlerow
