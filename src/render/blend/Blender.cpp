#include "render/blend/Blender.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "color/InternalCMS.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "render/blend/BlendPixels.h"
#include "render/blend/LevelAccess.h"

namespace vdr {

bool sectionWraps(const tFOVSection& section)
{
    return (section.kind == projectionCylindrical || section.kind == projectionSpherical) &&
           std::abs(section.extent[1] - section.extent[0] - 360.0) < 1e-4;
}

} // namespace vdr

namespace KvRenderer {

int32_t BlenderOptions::stripeHeight(int32_t w, int32_t h, int32_t layers) const
{
    int32_t large = maxStripeRows, small = minStripeRows;
    if (layers > 8) {
        large /= 4;
        small /= 4;
    } else if (layers > 4) {
        large = large * 3 / 8;
        small = small * 3 / 8;
    }
    if (layers > 2) {
        large /= 2;
        small /= 2;
    }
    int32_t stripe;
    if (w <= 16000) {
        stripe = large;
    } else if (w >= 256000) {
        stripe = small;
    } else {
        // Linear between the two widths, truncated.
        const double x = double(w - 16000) * 4.166666666666667e-6;
        stripe = int32_t((1.0 - x) * double(large) + x * double(small));
    }
    return std::min(h + 6, stripe);
}

bool Blender::blend(StreamImage** result, RenderPipeline*, std::vector<vdr::RenderImage>*, vdr::InsertedGraphics*)
{
    if (result != nullptr)
        *result = nullptr;
    return false;
}

int64_t Blender::memoryEstimate(RenderPipeline*, std::vector<vdr::RenderImage>*, int32_t, bool) { return 0; }

void Blender::storeSection(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight)
{
    section = newSection;
    width = newWidth;
    height = newHeight;
    wrap = vdr::sectionWraps(section);
}

namespace {

using PixelConverter = void (*)(const vdr::InternalCMS* cms, const void* src, void* dst);

void copy8(const vdr::InternalCMS*, const void* s, void* d) { std::memcpy(d, s, 4); }
void copy16(const vdr::InternalCMS*, const void* s, void* d) { std::memcpy(d, s, 8); }
void copy32(const vdr::InternalCMS*, const void* s, void* d) { std::memcpy(d, s, 16); }

void rgba8To16(const vdr::InternalCMS*, const void* s, void* d)
{
    const auto* p = static_cast<const uint8_t*>(s);
    for (int c = 0; c < 4; ++c)
        vdr::store16(d, c, uint16_t(p[c] * 257));
}

void rgba8To15(const vdr::InternalCMS*, const void* s, void* d)
{
    const auto* p = static_cast<const uint8_t*>(s);
    for (int c = 0; c < 3; ++c)
        vdr::store16(d, c, uint16_t((p[c] << 7) | (p[c] >> 1)));
    vdr::store16(d, 3, uint16_t(p[3] * 257));
}

void rgba16To8(const vdr::InternalCMS*, const void* s, void* d)
{
    auto* p = static_cast<uint8_t*>(d);
    for (int c = 0; c < 4; ++c)
        p[c] = uint8_t(vdr::load16(s, c) >> 8);
}

void rgba16To15(const vdr::InternalCMS*, const void* s, void* d)
{
    for (int c = 0; c < 3; ++c)
        vdr::store16(d, c, uint16_t(vdr::load16(s, c) >> 1));
    vdr::store16(d, 3, vdr::load16(s, 3));
}

void rgba16ToFloat(const vdr::InternalCMS* cms, const void* s, void* d)
{
    uint16_t colour[3] = {vdr::load16(s, 0), vdr::load16(s, 1), vdr::load16(s, 2)};
    float out[3];
    vdr::InternalCMS::rgb16ToLinear(cms, colour, out);
    for (int c = 0; c < 3; ++c)
        vdr::storeFloat(d, c, out[c]);
    const uint16_t t = vdr::load16(s, 3);
    vdr::storeFloat(d, 3, t > 65279 ? 0.0f : float(65280 - t) / 65280.0f);
}

// Sources tagged 8192 hold full-range 16-bit values after the final collapse
// and are read as RGBA 16-bit. Half and float into 8192 have no conversion.
PixelConverter converterFor(uint32_t source, uint32_t destination)
{
    using vdr::InternalCMS;
    if (source == vdr::kPixelRgba15)
        source = vdr::kPixelRgba16;
    switch (source) {
    case vdr::kPixelRgba8:
        switch (destination) {
        case vdr::kPixelRgba8: return copy8;
        case vdr::kPixelRgba16: return rgba8To16;
        case vdr::kPixelRgba15: return rgba8To15;
        case vdr::kPixelRgbaHalf: return InternalCMS::pixelRgba8ToHalf;
        case vdr::kPixelRgbaFloat: return InternalCMS::pixelRgba8ToFloat;
        default: return nullptr;
        }
    case vdr::kPixelRgba16:
        switch (destination) {
        case vdr::kPixelRgba8: return rgba16To8;
        case vdr::kPixelRgba16: return copy16;
        case vdr::kPixelRgba15: return rgba16To15;
        case vdr::kPixelRgbaHalf: return InternalCMS::pixelRgba16ToHalf;
        case vdr::kPixelRgbaFloat: return rgba16ToFloat;
        default: return nullptr;
        }
    case vdr::kPixelRgbaHalf:
        switch (destination) {
        case vdr::kPixelRgba8: return InternalCMS::pixelHalfToRgba8;
        case vdr::kPixelRgba16: return InternalCMS::pixelHalfToRgba16;
        case vdr::kPixelRgbaHalf: return copy16;
        case vdr::kPixelRgbaFloat: return vdr::pixelHalfToFloat;
        default: return nullptr;
        }
    case vdr::kPixelRgbaFloat:
        switch (destination) {
        case vdr::kPixelRgba8: return InternalCMS::pixelFloatToRgba8;
        case vdr::kPixelRgba16: return InternalCMS::pixelFloatToRgba16;
        case vdr::kPixelRgbaHalf: return vdr::pixelFloatToHalf;
        case vdr::kPixelRgbaFloat: return copy32;
        default: return nullptr;
        }
    default:
        return nullptr;
    }
}

} // namespace

StreamImage* Blender::convertResult(StreamImage* source, uint32_t destinationType, const vdr::InternalCMS& cms,
                                    int32_t shift)
{
    if (source == nullptr)
        return nullptr;
    const int32_t w = source->getWidth();
    const int32_t h = source->getHeight();
    auto result = std::make_unique<StreamImage>(w, h, destinationType, true, source->getBackground());
    const PixelConverter convert = converterFor(source->getPixelType(), destinationType);
    if (convert != nullptr && w > 0) {
        const int32_t sourceBytes = source->bytesPerPixel;
        const int32_t destinationBytes = result->bytesPerPixel;
        const int32_t roll = ((w - shift) % w + w) % w;
        StreamImage* out = result.get();
        vdr::mainPool.loop(
            0, h,
            [&](int y) {
                LockedRow in(source, y, true);
                LockedRow to(out, y, false);
                if (in.get() == nullptr || to.get() == nullptr)
                    return;
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t sx = (roll + x) % w;
                    convert(&cms, in.get() + size_t(sx) * sourceBytes, to.get() + size_t(x) * destinationBytes);
                }
            },
            vdr::LoopInterleaved, nullptr, 0, 0, 0);
    }
    return result.release();
}

void selectRenderImages(std::vector<vdr::RenderImage>& out, std::span<const int32_t> indices,
                        const std::vector<vdr::RenderImage>& all)
{
    out.clear();
    if (out.capacity() < indices.size())
        out.reserve(indices.size());
    for (const int32_t index : indices) {
        out.emplace_back();
        out.back().copyFrom(all[size_t(index)]);
    }
}

} // namespace KvRenderer
