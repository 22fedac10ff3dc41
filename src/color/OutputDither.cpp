#include "color/OutputDither.h"

#include <algorithm>
#include <cstring>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"

namespace vdr {

namespace {

// Pixels converted to 16 bits at a time on the stack.
constexpr int32_t kChunk = 256;

} // namespace

void ditherColour(const uint16_t* s, uint8_t* d, uint32_t t)
{
    for (int c = 0; c < 3; ++c)
        d[c] = uint8_t((uint32_t(s[c]) * 255u + t) / 65535u);
}

uint32_t ditherThreshold(int32_t x, int32_t y)
{
    // A full-avalanche integer hash of the position: neighbouring pixels'
    // thresholds are unrelated, so the rounding leaves no pattern of its own.
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ (uint32_t(y) * 0x85EBCA77u + 0x27D4EB2Fu);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h % 65535u;
}

bool convertRowDithered(const InternalCMS* cms, const hdr::PostProcessTonemap* tonemap, const void* source,
                        int32_t sourceType, void* destination, int32_t destinationType, int32_t start, int32_t end,
                        bool setOpaque, int32_t row)
{
    const bool floating = sourceType == kPixelRgbaHalf || sourceType == kPixelRgbaFloat;
    if (row < 0 || (destinationType != kPixelRgba8 && destinationType != kPixelRgb8) ||
        (!floating && sourceType != kPixelRgba16) || (!cms && !(tonemap && floating)))
        return false;
    const int32_t sourceBytes = pixelTypeBytes(sourceType);
    const int32_t destinationBytes = destinationType == kPixelRgb8 ? 3 : 4;
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    uint16_t wide[4 * kChunk];
    for (int32_t from = start; from < end; from += kChunk) {
        const int32_t n = std::min(kChunk, end - from);
        const uint8_t* chunk = in + size_t(from) * size_t(sourceBytes);
        uint8_t* target = out + size_t(destinationBytes) * size_t(from);
        // The transparency as the plain conversion into 8 bits makes it; the
        // colour from 16 bits.
        if (tonemap && floating) {
            tonemap->convertRow(chunk, sourceType, wide, kPixelRgba16, 0, n, setOpaque);
            for (int32_t i = 0; destinationBytes == 4 && i < n; ++i) {
                uint8_t& transparency = target[4 * size_t(i) + 3];
                if (setOpaque)
                    transparency = 0;
                else if (sourceType == kPixelRgbaHalf) {
                    uint16_t opacity = 0;
                    std::memcpy(&opacity, chunk + 8 * size_t(i) + 6, sizeof opacity);
                    transparency = halfOpacityToTransparency8(opacity);
                } else {
                    float opacity = 0.0f;
                    std::memcpy(&opacity, chunk + 16 * size_t(i) + 12, sizeof opacity);
                    transparency = opacityToTransparency8(opacity);
                }
            }
        } else {
            InternalCMS::convertRow(cms, chunk, sourceType, target, destinationType, 0, n, setOpaque);
            if (sourceType == kPixelRgba16)
                std::memcpy(wide, chunk, size_t(n) * 8);
            else
                InternalCMS::convertRow(cms, chunk, sourceType, wide, kPixelRgba16, 0, n, false);
        }
        // The thresholds follow the pixels' columns in the row, not the
        // chunk's.
        for (int32_t i = 0; i < n; ++i)
            ditherColour(wide + 4 * i, target + size_t(destinationBytes) * size_t(i), ditherThreshold(from + i, row));
    }
    return true;
}

} // namespace vdr
