#include "render/blend/FmbBlendHDR.h"

#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/LevelStores.h"
#include "render/blend/StripeRows.h"

namespace KvRenderer {

void FmbBlendHDR::reduceRow16(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex)
{
    reduceChunkRow<vdr::Level15>(y, level, chunk, chunkIndex,
                                 [](uint8_t* p, const vdr::GPixelF& s) { vdr::ReduceStore15::store(p, s); });
}

void FmbBlendHDR::mergeLevelRow(int32_t r, LaplaceLevelData& level)
{
    if (level.resultImage == nullptr || r < level.rect.top || r >= level.rect.bottom)
        return;
    const uint32_t type = level.resultImage->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
        return;
    LockedRow result(level.resultImage, r, false);
    LevelRow source = fineLevelRow(level, r, true);
    uint8_t* dst = result.get();
    const uint8_t* src = source.get();
    if (dst == nullptr || src == nullptr)
        return;
    const int32_t bytes = level.resultImage->bytesPerPixel;
    const bool mask = level.blendMask != nullptr;
    for (int32_t x = level.rect.left; x < level.rect.right; ++x) {
        const uint8_t* s = src + size_t(x) * bytes;
        uint8_t* d = dst + size_t(x) * bytes;
        switch (type) {
        case vdr::kPixelRgba15:
            mask ? vdr::mergeLevelPixelByMask16(s, d, level, x, r) : vdr::mergeLevelPixelByAlpha16(s, d, level);
            break;
        case vdr::kPixelRgbaHalf:
            mask ? vdr::mergeLevelPixelByMaskHalf(s, d, level, x, r) : vdr::mergeLevelPixelByAlphaHalf(s, d, level);
            break;
        default:
            mask ? vdr::mergeLevelPixelByMaskFloat(s, d, level, x, r) : vdr::mergeLevelPixelByAlphaFloat(s, d, level);
            break;
        }
    }
}

} // namespace KvRenderer
