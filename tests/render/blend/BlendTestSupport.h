#pragma once

// Small level images for the blending tests: fill and read pixels of the
// three level types through the row locks, and a fixture with an
// initialised image system.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "image/PixelTypes.h"
#include "platform/CpuFeatures.h"
#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"
#include "render/blend/BlendPixels.h"

namespace korvane::test {

using Image = std::unique_ptr<KvRenderer::StreamImage>;

inline Image makeLevel(int32_t w, int32_t h, uint32_t type, int32_t background = 2)
{
    return std::make_unique<KvRenderer::StreamImage>(w, h, type, true, background);
}

// Four channel values of a level pixel as doubles (half converted, 16-bit
// colour signed, fourth channel unsigned).
inline std::array<double, 4> readPixel(KvRenderer::StreamImage& image, int32_t x, int32_t y)
{
    std::array<double, 4> v{};
    uint8_t* row = image.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
    const uint8_t* p = row + size_t(x) * image.bytesPerPixel;
    switch (image.getPixelType()) {
    case vdr::kPixelRgba15:
    case vdr::kPixelRgba16:
        for (int c = 0; c < 3; ++c)
            v[c] = image.getPixelType() == vdr::kPixelRgba15 ? double(int16_t(vdr::load16(p, c)))
                                                             : double(vdr::load16(p, c));
        v[3] = vdr::load16(p, 3);
        break;
    case vdr::kPixelRgbaHalf:
        for (int c = 0; c < 4; ++c)
            v[c] = vdr::halfToFloat(vdr::half{vdr::load16(p, c)});
        break;
    case vdr::kPixelRgbaFloat:
        for (int c = 0; c < 4; ++c)
            v[c] = vdr::loadFloat(p, c);
        break;
    case vdr::kPixelGray8:
        v[0] = p[0];
        break;
    case vdr::kPixelRgba8:
        for (int c = 0; c < 4; ++c)
            v[c] = p[c];
        break;
    default:
        break;
    }
    image.unlockRow(y);
    return v;
}

// Writes colour (B, G, R) and fourth channel: 16-bit types take integers,
// half and float the values as given (half truncated).
inline void writePixel(KvRenderer::StreamImage& image, int32_t x, int32_t y, const std::array<double, 4>& v)
{
    uint8_t* row = image.lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
    uint8_t* p = row + size_t(x) * image.bytesPerPixel;
    switch (image.getPixelType()) {
    case vdr::kPixelRgba15:
    case vdr::kPixelRgba16:
        for (int c = 0; c < 4; ++c)
            vdr::store16(p, c, uint16_t(int32_t(v[size_t(c)])));
        break;
    case vdr::kPixelRgbaHalf:
        for (int c = 0; c < 4; ++c)
            vdr::store16(p, c, vdr::floatToHalf(float(v[size_t(c)])).bits);
        break;
    case vdr::kPixelRgbaFloat:
        for (int c = 0; c < 4; ++c)
            vdr::storeFloat(p, c, float(v[size_t(c)]));
        break;
    case vdr::kPixelGray8:
        p[0] = uint8_t(v[0]);
        break;
    case vdr::kPixelRgba8:
        for (int c = 0; c < 4; ++c)
            p[c] = uint8_t(v[size_t(c)]);
        break;
    default:
        break;
    }
    image.unlockRow(y);
}

inline void fillLevel(KvRenderer::StreamImage& image,
                      const std::function<std::array<double, 4>(int32_t x, int32_t y)>& value)
{
    for (int32_t y = 0; y < image.getHeight(); ++y)
        for (int32_t x = 0; x < image.getWidth(); ++x)
            writePixel(image, x, y, value(x, y));
}

// The opaque fourth channel of a level type.
inline double opaqueFourth(uint32_t type) { return type == vdr::kPixelRgba15 ? 0.0 : 1.0; }

// Runs body once on each half-conversion path the processor has (the
// conversion tables, and F16C when present).
template <class Body>
void forEachHalfPath(Body&& body)
{
    for (const bool f16c : {false, true}) {
        if (f16c && !vdr::cpuFeatureFlags.f16c)
            continue;
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        flags.f16c = f16c ? 1 : 0;
        vdr::testing::ScopedCpuFeatureFlags scoped(flags);
        body();
    }
}

class BlendTest : public StreamImageTestBase {};

} // namespace korvane::test
