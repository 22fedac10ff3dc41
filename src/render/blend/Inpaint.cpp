#include "render/blend/Inpaint.h"

#include <cstring>

#include "app/CoreUiCallbacks.h"
#include "image/StreamImage.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendV2.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/RenderPipeline.h"

namespace KvRenderer {

namespace {

// Gives every empty pixel of `level` the mean colour of its present pixels
// with the faint opacity of filled pixels; nothing without an empty or
// without a present pixel.
void fillWithMeanColour(StreamImage& level)
{
    const uint32_t type = level.getPixelType();
    double sum[3] = {0.0, 0.0, 0.0};
    int64_t present = 0, empty = 0;
    vdr::withLevelTraits(type, [&](auto traits) {
        using Traits = decltype(traits);
        for (int32_t y = 0; y < level.getHeight(); ++y) {
            LockedRow row(&level, y, true);
            for (int32_t x = 0; x < level.getWidth(); ++x) {
                const uint8_t* p = row.get() + size_t(x) * Traits::bytes;
                if (!Traits::present(p)) {
                    ++empty;
                    continue;
                }
                float v[4];
                Traits::load(p, v);
                for (int c = 0; c < 3; ++c)
                    sum[c] += v[c];
                ++present;
            }
        }
    });
    if (empty < 1 || present < 1)
        return;
    uint8_t fill[16];
    const double inv = 1.0 / double(present);
    switch (type) {
    case vdr::kPixelRgba15:
        // (sum + 0.5) / n truncated, not rounded to nearest.
        for (int c = 0; c < 3; ++c)
            vdr::store16(fill, c, uint16_t(int16_t(int32_t((sum[c] + 0.5) * inv))));
        vdr::store16(fill, 3, vdr::kFilledTransparency);
        break;
    case vdr::kPixelRgbaHalf:
        for (int c = 0; c < 3; ++c)
            vdr::store16(fill, c, vdr::floatToHalf(float(sum[c] * inv)).bits);
        vdr::store16(fill, 3, vdr::kFilledOpacityHalf);
        break;
    default:
        for (int c = 0; c < 3; ++c)
            vdr::storeFloat(fill, c, float(sum[c] * inv));
        vdr::storeFloat(fill, 3, vdr::kFilledOpacityFloat);
        break;
    }
    vdr::withLevelTraits(type, [&](auto traits) {
        using Traits = decltype(traits);
        for (int32_t y = 0; y < level.getHeight(); ++y) {
            LockedRow row(&level, y, false);
            for (int32_t x = 0; x < level.getWidth(); ++x) {
                uint8_t* p = row.get() + size_t(x) * Traits::bytes;
                if (!Traits::present(p))
                    std::memcpy(p, fill, Traits::bytes);
            }
        }
    });
}

} // namespace

bool inpaintImage(StreamImage* image, const BlenderOptions* givenOptions, bool wrap)
{
    if (image == nullptr)
        return true;
    const BlenderOptions defaults;
    const BlenderOptions& options = givenOptions != nullptr ? *givenOptions : defaults;
    const uint32_t type = image->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
        return true;
    const int32_t W = image->getWidth();
    const int32_t H = image->getHeight();
    if (W <= 0 || H <= 0)
        return true;
    int32_t sizeOnly = 1, N = 1;
    vdr::pyramidLevelCount(sizeOnly, N, W, H, wrap, 2, -1.0, -1.0, -1.0);
    LaplacePyramid pyramid;
    pyramid.allocateLevels(N, W, H, type, 0, -1, wrap, 2);
    const size_t rowBytes = size_t(W) * size_t(image->bytesPerPixel);
    for (int32_t y = 0; y < H; ++y) {
        LockedRow in(image, y, true);
        LockedRow out(pyramid[0], y, false);
        std::memcpy(out.get(), in.get(), rowBytes);
    }
    const vdr::trect region{0, 0, W, H};
    {
        FmbV2Params params;
        BlenderProgress progress;
        FmbBlendV2::initLevels(params, pyramid, pyramid, region, N, kLevelKindReduce, wrap, options, nullptr);
        const vdr::trect& rect = params.levels[0].rect;
        FmbBlendV2::reduceExpandStripe<0>(std::max(params.firstRow, rect.top - 2), rect.bottom + 4, params, 0,
                                          progress);
        FmbBlendV2::freeLevelBuffers(params);
    }
    fillWithMeanColour(*pyramid[size_t(N - 1)]);
    {
        FmbV2Params params;
        BlenderStatus status;
        bool cancelled = false;
        FmbBlendV2::initLevels(params, pyramid, pyramid, region, N, kLevelKindCollapseFill, wrap, options, nullptr);
        FmbBlendV2::expandPyramid(params, N - 2, status, cancelled, options, false);
        FmbBlendV2::freeLevelBuffers(params);
    }
    vdr::withLevelTraits(type, [&](auto traits) {
        using Traits = decltype(traits);
        for (int32_t y = 0; y < H; ++y) {
            LockedRow out(image, y, false);
            LockedRow in(pyramid[0], y, true);
            for (int32_t x = 0; x < W; ++x) {
                uint8_t* p = out.get() + size_t(x) * Traits::bytes;
                if (!Traits::present(p))
                    std::memcpy(p, in.get() + size_t(x) * Traits::bytes, Traits::bytes);
            }
        }
    });
    return true;
}

bool fillEmptyPixels(StreamImage* image, uint64_t pixel)
{
    const uint32_t type = image->getPixelType();
    if (type != vdr::kPixelRgba16 && type != vdr::kPixelRgba15)
        return false;
    uint8_t fill[8];
    for (int i = 0; i < 8; ++i)
        fill[i] = uint8_t(pixel >> (8 * i));
    const int32_t H = image->getHeight();
    for (int32_t r = 0; r < H; ++r) {
        LockedRow row(image, r, false);
        if (r % 5 == 0)
            vdr::uiProgressFraction(double(r) / double(H));
        for (int32_t x = 0; x < image->getWidth(); ++x) {
            uint8_t* p = row.get() + size_t(x) * 8;
            if (vdr::load16(p, 3) >= vdr::kEmptyTransparency)
                std::memcpy(p, fill, 8);
        }
    }
    return true;
}

} // namespace KvRenderer
