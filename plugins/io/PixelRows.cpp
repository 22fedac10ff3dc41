#include "PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vdr::pio {

float halfToFloat(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    uint32_t exponent = (h >> 10) & 0x1Fu;
    uint32_t mantissa = h & 0x3FFu;
    uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            // Subnormal: normalise into the float's range.
            exponent = 127 - 15 + 1;
            while (!(mantissa & 0x400u)) {
                mantissa <<= 1;
                --exponent;
            }
            mantissa &= 0x3FFu;
            bits = sign | exponent << 23 | mantissa << 13;
        }
    } else if (exponent == 31) {
        bits = sign | 0x7F800000u | mantissa << 13;
    } else {
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

uint16_t floatToHalf(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const uint32_t absBits = bits & 0x7FFFFFFFu;
    if (absBits >= 0x7F800000u) // infinity or NaN
        return uint16_t(sign | 0x7C00u | (absBits > 0x7F800000u ? 0x200u : 0u));
    if (absBits >= 0x477FF000u) // rounds beyond 65504
        return uint16_t(sign | 0x7C00u);
    if (absBits < 0x38800000u) { // subnormal half or zero
        if (absBits < 0x33000000u)
            return sign;
        const uint32_t exponent = absBits >> 23;
        const uint32_t mantissa = (absBits & 0x7FFFFFu) | 0x800000u;
        const uint32_t shift = 126 - exponent; // 14..24
        uint32_t value = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1);
        const uint32_t half = 1u << (shift - 1);
        if (rest > half || (rest == half && (value & 1)))
            ++value;
        return uint16_t(sign | value);
    }
    uint32_t value = absBits - 0x38000000u; // rebias the exponent
    const uint32_t rest = value & 0x1FFFu;
    value >>= 13;
    if (rest > 0x1000u || (rest == 0x1000u && (value & 1)))
        ++value;
    return uint16_t(sign | value);
}

int workingTypeBytes(int32_t type)
{
    switch (type) {
    case kRgba8:
        return 4;
    case kRgba16:
    case kRgba15:
    case kRgbaHalf:
        return 8;
    case kRgbaFloat:
        return 16;
    default:
        return 0;
    }
}

bool isWorkingType(int32_t type) { return workingTypeBytes(type) != 0; }

int32_t filePixelType(const RowLayout& layout)
{
    switch (layout.sample) {
    case Sample::U8:
        return layout.channels == 1 ? kGrey8 : layout.channels == 3 ? kRgb8 : kRgba8;
    case Sample::U16:
        return layout.channels == 1 ? kGrey16 : layout.channels == 3 ? kRgb16 : kRgba16;
    case Sample::F16:
        return kRgbaHalf;
    case Sample::F32:
        return kRgbaFloat;
    }
    return kRgba8;
}

namespace {

constexpr float c255 = 1.0f / 255.0f;
constexpr float c65535 = 1.0f / 65535.0f;

inline float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; } // NaN gives 0
inline uint8_t floatToU8(float x) { return uint8_t(clamp01(x) * 255.0f + 0.5f); }
inline uint16_t floatToU16(float x) { return uint16_t(clamp01(x) * 65535.0f + 0.5f); }

// Opacity to transparency keeps every covered pixel below the empty value.
inline uint8_t opacityToTransparency8(float o)
{
    if (!(o > 0.0f))
        return 255;
    if (o >= 1.0f)
        return 0;
    return uint8_t((1.0f - o) * 254.0f + 0.5f);
}
inline uint16_t opacityToTransparency16(float o)
{
    if (!(o > 0.0f))
        return 65535;
    if (o >= 1.0f)
        return 0;
    return uint16_t((1.0f - o) * 65279.0f + 0.5f);
}

// One file sample in the three shapes a conversion may want.
template <Sample S>
struct SampleIo;
template <>
struct SampleIo<Sample::U8> {
    using T = uint8_t;
    static uint8_t u8(T v) { return v; }
    static uint16_t u16(T v) { return uint16_t(v * 257u); }
    static float f(T v) { return float(v) * c255; }
    static T from8(uint8_t v) { return v; }
    static T from16(uint16_t v) { return uint8_t(v >> 8); }
    static T fromF(float v) { return floatToU8(v); }
    static T fromHalf(uint16_t h) { return floatToU8(halfToFloat(h)); }
};
template <>
struct SampleIo<Sample::U16> {
    using T = uint16_t;
    static uint8_t u8(T v) { return uint8_t(v >> 8); }
    static uint16_t u16(T v) { return v; }
    static float f(T v) { return float(v) * c65535; }
    static T from8(uint8_t v) { return uint16_t(v * 257u); }
    static T from16(uint16_t v) { return v; }
    static T fromF(float v) { return floatToU16(v); }
    static T fromHalf(uint16_t h) { return floatToU16(halfToFloat(h)); }
};
template <>
struct SampleIo<Sample::F16> {
    using T = uint16_t;
    static uint8_t u8(T v) { return floatToU8(halfToFloat(v)); }
    static uint16_t u16(T v) { return floatToU16(halfToFloat(v)); }
    static float f(T v) { return halfToFloat(v); }
    static T from8(uint8_t v) { return floatToHalf(float(v) * c255); }
    static T from16(uint16_t v) { return floatToHalf(float(v) * c65535); }
    static T fromF(float v) { return floatToHalf(v); }
    static T fromHalf(uint16_t h) { return h; }
};
template <>
struct SampleIo<Sample::F32> {
    using T = float;
    static uint8_t u8(T v) { return floatToU8(v); }
    static uint16_t u16(T v) { return floatToU16(v); }
    static float f(T v) { return v; }
    static T from8(uint8_t v) { return float(v) * c255; }
    static T from16(uint16_t v) { return float(v) * c65535; }
    static T fromF(float v) { return v; }
    static T fromHalf(uint16_t h) { return halfToFloat(h); }
};

template <Sample S, int Channels, int32_t Target>
void toPixels(const void* source, int32_t width, void* destination)
{
    using Io = SampleIo<S>;
    using T = typename Io::T;
    const T* in = static_cast<const T*>(source);
    constexpr bool alpha = Channels == 2 || Channels == 4;
    constexpr bool floatSample = S == Sample::F16 || S == Sample::F32;
    for (int32_t x = 0; x < width; ++x, in += Channels) {
        const T r = in[0];
        const T g = Channels >= 3 ? in[1] : in[0];
        const T b = Channels >= 3 ? in[2] : in[0];
        if constexpr (Target == kRgba8) {
            uint8_t* out = static_cast<uint8_t*>(destination) + 4 * x;
            out[0] = Io::u8(b);
            out[1] = Io::u8(g);
            out[2] = Io::u8(r);
            if constexpr (!alpha)
                out[3] = 0;
            else if constexpr (floatSample)
                out[3] = opacityToTransparency8(Io::f(in[Channels - 1]));
            else
                out[3] = uint8_t(255 - Io::u8(in[Channels - 1]));
        } else if constexpr (Target == kRgba16) {
            uint16_t* out = static_cast<uint16_t*>(destination) + 4 * x;
            out[0] = Io::u16(b);
            out[1] = Io::u16(g);
            out[2] = Io::u16(r);
            if constexpr (!alpha)
                out[3] = 0;
            else if constexpr (floatSample)
                out[3] = opacityToTransparency16(Io::f(in[Channels - 1]));
            else
                out[3] = uint16_t(65535 - Io::u16(in[Channels - 1]));
        } else if constexpr (Target == kRgbaHalf) {
            uint16_t* out = static_cast<uint16_t*>(destination) + 4 * x;
            out[0] = SampleIo<Sample::F16>::fromF(Io::f(b));
            out[1] = SampleIo<Sample::F16>::fromF(Io::f(g));
            out[2] = SampleIo<Sample::F16>::fromF(Io::f(r));
            if constexpr (S == Sample::F16) { // keep half files bit for bit
                out[0] = b;
                out[1] = g;
                out[2] = r;
            }
            if constexpr (!alpha)
                out[3] = 0x3C00;
            else if constexpr (S == Sample::F16)
                out[3] = in[Channels - 1];
            else
                out[3] = floatToHalf(Io::f(in[Channels - 1]));
        } else {
            float* out = static_cast<float*>(destination) + 4 * x;
            out[0] = Io::f(b);
            out[1] = Io::f(g);
            out[2] = Io::f(r);
            out[3] = alpha ? Io::f(in[Channels - 1]) : 1.0f;
        }
    }
}

template <Sample S, int32_t Target>
void toPixelsByChannels(const void* source, int channels, int32_t width, void* destination)
{
    switch (channels) {
    case 1:
        return toPixels<S, 1, Target>(source, width, destination);
    case 2:
        return toPixels<S, 2, Target>(source, width, destination);
    case 3:
        return toPixels<S, 3, Target>(source, width, destination);
    default:
        return toPixels<S, 4, Target>(source, width, destination);
    }
}

template <Sample S>
void toPixelsBySample(const void* source, int channels, int32_t width, void* destination, int32_t type)
{
    switch (type) {
    case kRgba8:
        return toPixelsByChannels<S, kRgba8>(source, channels, width, destination);
    case kRgba16:
        return toPixelsByChannels<S, kRgba16>(source, channels, width, destination);
    case kRgbaHalf:
        return toPixelsByChannels<S, kRgbaHalf>(source, channels, width, destination);
    case kRgbaFloat:
        return toPixelsByChannels<S, kRgbaFloat>(source, channels, width, destination);
    case kRgba15: {
        toPixelsByChannels<S, kRgba16>(source, channels, width, destination);
        uint16_t* p = static_cast<uint16_t*>(destination);
        for (int32_t i = 0; i < 4 * width; ++i)
            if (i % 4 != 3)
                p[i] = uint16_t(p[i] >> 1);
        return;
    }
    default:
        return;
    }
}

// Output pixel to file sample: colour and opacity in the shape the source
// pixel type holds them.
template <Sample S, int Channels, int32_t Source>
void fromPixels(const void* source, int32_t width, void* destination)
{
    using Io = SampleIo<S>;
    using T = typename Io::T;
    T* out = static_cast<T*>(destination);
    for (int32_t x = 0; x < width; ++x, out += Channels) {
        T b, g, r, a;
        if constexpr (Source == kRgba8) {
            const uint8_t* in = static_cast<const uint8_t*>(source) + 4 * x;
            b = Io::from8(in[0]);
            g = Io::from8(in[1]);
            r = Io::from8(in[2]);
            a = Io::from8(uint8_t(255 - in[3]));
        } else if constexpr (Source == kRgba16) {
            const uint16_t* in = static_cast<const uint16_t*>(source) + 4 * x;
            b = Io::from16(in[0]);
            g = Io::from16(in[1]);
            r = Io::from16(in[2]);
            a = Io::from16(uint16_t(65535 - in[3]));
        } else if constexpr (Source == kRgbaHalf) {
            const uint16_t* in = static_cast<const uint16_t*>(source) + 4 * x;
            b = Io::fromHalf(in[0]);
            g = Io::fromHalf(in[1]);
            r = Io::fromHalf(in[2]);
            a = Io::fromHalf(in[3]);
        } else {
            const float* in = static_cast<const float*>(source) + 4 * x;
            b = Io::fromF(in[0]);
            g = Io::fromF(in[1]);
            r = Io::fromF(in[2]);
            a = Io::fromF(in[3]);
        }
        if constexpr (Channels <= 2) {
            out[0] = g; // grey files take the green channel; callers write grey only from grey data
        } else {
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
        if constexpr (Channels == 2 || Channels == 4)
            out[Channels - 1] = a;
    }
}

template <Sample S, int32_t Source>
void fromPixelsByChannels(const void* source, int32_t width, void* destination, int channels)
{
    switch (channels) {
    case 1:
        return fromPixels<S, 1, Source>(source, width, destination);
    case 2:
        return fromPixels<S, 2, Source>(source, width, destination);
    case 3:
        return fromPixels<S, 3, Source>(source, width, destination);
    default:
        return fromPixels<S, 4, Source>(source, width, destination);
    }
}

template <Sample S>
void fromPixelsBySource(const void* source, int32_t type, int32_t width, void* destination, int channels)
{
    switch (type) {
    case kRgba8:
        return fromPixelsByChannels<S, kRgba8>(source, width, destination, channels);
    case kRgba16:
        return fromPixelsByChannels<S, kRgba16>(source, width, destination, channels);
    case kRgbaHalf:
        return fromPixelsByChannels<S, kRgbaHalf>(source, width, destination, channels);
    default:
        return fromPixelsByChannels<S, kRgbaFloat>(source, width, destination, channels);
    }
}

} // namespace

void fileRowToPixels(const void* source, const RowLayout& layout, int32_t width, void* destination,
                     int32_t destinationType)
{
    switch (layout.sample) {
    case Sample::U8:
        return toPixelsBySample<Sample::U8>(source, layout.channels, width, destination, destinationType);
    case Sample::U16:
        return toPixelsBySample<Sample::U16>(source, layout.channels, width, destination, destinationType);
    case Sample::F16:
        return toPixelsBySample<Sample::F16>(source, layout.channels, width, destination, destinationType);
    case Sample::F32:
        return toPixelsBySample<Sample::F32>(source, layout.channels, width, destination, destinationType);
    }
}

void pixelsToFileRow(const void* source, int32_t sourceType, int32_t width, void* destination,
                     const RowLayout& layout)
{
    switch (layout.sample) {
    case Sample::U8:
        return fromPixelsBySource<Sample::U8>(source, sourceType, width, destination, layout.channels);
    case Sample::U16:
        return fromPixelsBySource<Sample::U16>(source, sourceType, width, destination, layout.channels);
    case Sample::F16:
        return fromPixelsBySource<Sample::F16>(source, sourceType, width, destination, layout.channels);
    case Sample::F32:
        return fromPixelsBySource<Sample::F32>(source, sourceType, width, destination, layout.channels);
    }
}

void convertPixels(const void* source, int32_t sourceType, int32_t width, void* destination,
                   int32_t destinationType)
{
    if (sourceType == destinationType) {
        std::memcpy(destination, source, size_t(width) * size_t(workingTypeBytes(sourceType)));
        return;
    }
    // Through the file-row shapes: a working type is an RGBA file row with
    // its fourth channel turned into alpha.
    if (sourceType == kRgba15) {
        const uint16_t* in = static_cast<const uint16_t*>(source);
        uint16_t* out = static_cast<uint16_t*>(destination);
        if (destinationType == kRgba16) {
            for (int32_t i = 0; i < 4 * width; ++i)
                out[i] = i % 4 == 3 ? in[i] : uint16_t(int16_t(in[i]) < 0 ? 0 : in[i] * 2);
            return;
        }
        uint16_t* widened = new uint16_t[size_t(width) * 4];
        for (int32_t i = 0; i < 4 * width; ++i)
            widened[i] = i % 4 == 3 ? in[i] : uint16_t(int16_t(in[i]) < 0 ? 0 : in[i] * 2);
        convertPixels(widened, kRgba16, width, destination, destinationType);
        delete[] widened;
        return;
    }
    // Source in its natural sample, as an RGBA (R, G, B, alpha) scratch row,
    // then into the destination.
    const Sample sample = sourceType == kRgba8 ? Sample::U8
                          : sourceType == kRgba16 ? Sample::U16
                          : sourceType == kRgbaHalf ? Sample::F16
                                                    : Sample::F32;
    const RowLayout rgba{4, sample};
    uint8_t* scratch = new uint8_t[size_t(width) * size_t(rgba.bytesPerPixel())];
    pixelsToFileRow(source, sourceType, width, scratch, rgba);
    fileRowToPixels(scratch, rgba, width, destination, destinationType);
    delete[] scratch;
}

void fillEmpty(void* destination, int32_t type, int32_t width)
{
    switch (type) {
    case kRgba8: {
        uint8_t* p = static_cast<uint8_t*>(destination);
        for (int32_t x = 0; x < width; ++x, p += 4) {
            p[0] = p[1] = p[2] = 0;
            p[3] = 255;
        }
        return;
    }
    case kRgba16:
    case kRgba15: {
        uint16_t* p = static_cast<uint16_t*>(destination);
        for (int32_t x = 0; x < width; ++x, p += 4) {
            p[0] = p[1] = p[2] = 0;
            p[3] = 65535;
        }
        return;
    }
    default:
        std::memset(destination, 0, size_t(width) * size_t(workingTypeBytes(type)));
    }
}

void invertFourthChannel(void* row, int32_t type, int32_t width)
{
    switch (type) {
    case kRgba8: {
        uint8_t* p = static_cast<uint8_t*>(row);
        for (int32_t x = 0; x < width; ++x)
            p[4 * x + 3] = uint8_t(255 - p[4 * x + 3]);
        return;
    }
    case kRgba16:
    case kRgba15: {
        // The 15-bit type keeps its fourth channel over the full 16 bits.
        uint16_t* p = static_cast<uint16_t*>(row);
        for (int32_t x = 0; x < width; ++x)
            p[4 * x + 3] = uint16_t(65535 - p[4 * x + 3]);
        return;
    }
    case kRgbaHalf: {
        uint16_t* p = static_cast<uint16_t*>(row);
        for (int32_t x = 0; x < width; ++x)
            p[4 * x + 3] = floatToHalf(1.0f - halfToFloat(p[4 * x + 3]));
        return;
    }
    case kRgbaFloat: {
        float* p = static_cast<float*>(row);
        for (int32_t x = 0; x < width; ++x)
            p[4 * x + 3] = 1.0f - p[4 * x + 3];
        return;
    }
    default:
        return;
    }
}

} // namespace vdr::pio
