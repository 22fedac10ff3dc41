#include "color/InternalCMS.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace vdr {

namespace {

// Kind-4 parameter sets (g, a, b, c, d, e, f).
#define KV_SRGB_CURVE {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045, 0.0, 0.0}
#define KV_BT709_CURVE {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081, 0.0, 0.0}
#define KV_ROMM_CURVE {1.8, 1.0, 0.0, 0.0625, 0.03125, 0.0, 0.0}
#define KV_POWER_CURVE(g) {g, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}

constexpr double kAdobeGamma = 563.0 / 256.0; // 2.19921875, not 2.2

} // namespace

constinit const ColorSpaceRecord builtinColorSpaces[kBuiltinColorSpaceCount] = {
    {"sRGB", {0.3127, 0.329, 1.0}, {0.64, 0.33, 1.0}, {0.3, 0.6, 1.0}, {0.15, 0.06, 1.0}, 4, KV_SRGB_CURVE},
    {"Rec.2020", {0.3127, 0.329, 1.0}, {0.708, 0.292, 1.0}, {0.17, 0.797, 1.0}, {0.131, 0.046, 1.0}, 4,
     KV_BT709_CURVE},
    {"DCI-P3", {0.314, 0.351, 1.0}, {0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}, 1,
     KV_POWER_CURVE(2.6)},
    {"Display P3 D50", {0.345704, 0.35854, 1.0}, {0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}, 4,
     KV_SRGB_CURVE},
    {"Display P3 D65", {0.3127, 0.329, 1.0}, {0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}, 4,
     KV_SRGB_CURVE},
    {"ACEScg", {0.32168, 0.33767, 1.0}, {0.713, 0.293, 1.0}, {0.165, 0.83, 1.0}, {0.128, 0.044, 1.0}, 4,
     KV_BT709_CURVE},
    {"compatible with Adobe RGB (1998)", {0.3127, 0.329, 1.0}, {0.639996511, 0.329996864, 1.0},
     {0.210005295, 0.710004866, 1.0}, {0.149997606, 0.060003644, 1.0}, 1, KV_POWER_CURVE(kAdobeGamma)},
    {"ProPhotoRGB", {0.345704, 0.35854, 1.0}, {0.734699, 0.265301, 1.0}, {0.159597, 0.840403, 1.0},
     {0.036598, 0.000105, 1.0}, 4, KV_ROMM_CURVE},
    {"ProPhotoRGB-TRC-2.4", {0.345704, 0.35854, 1.0}, {0.734699, 0.265301, 1.0}, {0.159597, 0.840403, 1.0},
     {0.036598, 0.000105, 1.0}, 4, KV_SRGB_CURVE},
    {"ACES 2065-1", {0.32168, 0.33767, 1.0}, {0.7347, 0.2653, 1.0}, {0.0, 1.0, 1.0}, {0.0001, -0.077, 1.0}, 4,
     KV_BT709_CURVE},
    {"Wide-gamut RGB", {0.3457, 0.3585, 1.0}, {0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0},
     {0.1566, 0.0177, 1.0}, 1, KV_POWER_CURVE(kAdobeGamma)},
};

#undef KV_SRGB_CURVE
#undef KV_BT709_CURVE
#undef KV_ROMM_CURVE
#undef KV_POWER_CURVE

// ---------------------------------------------------------------------------
// Matrices

Matrix3& identityMatrix3(Matrix3& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = i == j ? 1.0f : 0.0f;
    return m;
}

Matrix3& invertMatrix3(const Matrix3& in, Matrix3& out)
{
    const float m00 = in.m[0][0], m01 = in.m[0][1], m02 = in.m[0][2];
    const float m10 = in.m[1][0], m11 = in.m[1][1], m12 = in.m[1][2];
    const float m20 = in.m[2][0], m21 = in.m[2][1], m22 = in.m[2][2];
    const float det = m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m20 * m12) + m02 * (m10 * m21 - m20 * m11);
    // Compared with the double limit: a determinant of float(0.00001), just
    // below it, counts as singular. NaN fails the test too.
    if (!(double(std::fabs(det)) >= 0.00001))
        return identityMatrix3(out);
    Matrix3 r;
    r.m[0][0] = (m11 * m22 - m12 * m21) / det;
    r.m[0][1] = (m02 * m21 - m01 * m22) / det;
    r.m[0][2] = (m01 * m12 - m02 * m11) / det;
    r.m[1][0] = -(m10 * m22 - m20 * m12) / det;
    r.m[1][1] = (m00 * m22 - m02 * m20) / det;
    r.m[1][2] = (m02 * m10 - m00 * m12) / det;
    r.m[2][0] = (m10 * m21 - m20 * m11) / det;
    r.m[2][1] = (m01 * m20 - m00 * m21) / det;
    r.m[2][2] = (m00 * m11 - m01 * m10) / det;
    out = r;
    return out;
}

Matrix3& multiplyMatrix3(const Matrix3& left, Matrix3& out, const Matrix3& right)
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = (left.m[i][0] * right.m[0][j] + left.m[i][1] * right.m[1][j]) + left.m[i][2] * right.m[2][j];
    out = r;
    return out;
}

namespace {

void whiteToXyz(const double white[3], double xyz[3])
{
    const double x = white[0], y = white[1], Y = white[2];
    xyz[0] = x * Y / y;
    xyz[1] = Y;
    xyz[2] = (1.0 - x - y) * Y / y;
}

bool sameColorSpace(const ColorSpaceRecord& a, const ColorSpaceRecord& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.white[i] != b.white[i] || a.red[i] != b.red[i] || a.green[i] != b.green[i] || a.blue[i] != b.blue[i])
            return false;
    if (a.curveKind != b.curveKind)
        return false;
    for (int i = 0; i < 7; ++i)
        if (a.curveParams[i] != b.curveParams[i])
            return false;
    return true;
}

// Inverse transfer curve (linear to encoded) of a value 0 < v < 1.
float encodeValue(const ColorSpaceRecord& rec, float v)
{
    const double* p = rec.curveParams;
    const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4];
    double e;
    switch (rec.curveKind) {
    case 1:
        e = std::pow(double(v), 1.0 / g);
        break;
    case 4: {
        const float breakpoint = float(std::pow(double(float(a * d + b)), g));
        if (v >= breakpoint)
            e = (std::fabs(g) < 0.0001 || std::fabs(a) < 0.0001) ? 0.0 : (std::pow(double(v), 1.0 / g) - b) / a;
        else
            e = c < 0.0001 ? 0.0 : double(v) / c;
        break;
    }
    default:
        e = v;
        break;
    }
    return float(e);
}

// Transfer curve (encoded to linear) of an encoded value x.
float decodeValue(const ColorSpaceRecord& rec, float x)
{
    const double* p = rec.curveParams;
    const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4];
    switch (rec.curveKind) {
    case 1:
        return float(std::pow(double(x), g));
    case 4:
        if (x >= d) {
            const float t = float(a * x + b);
            return t > 0.0f ? float(std::pow(double(t), g)) : 0.0f;
        }
        return float(c * x);
    default:
        return x;
    }
}

template <typename T>
T clampedRound(float e, float scale, int32_t maxValue)
{
    const float r = e * scale + 0.5f;
    if (!(r > 0.0f))
        return 0;
    const int32_t q = int32_t(r < float(maxValue) ? r : float(maxValue));
    return T(q);
}

} // namespace

void ColorSpaceRecord::rgbToXyzMatrix(Matrix3& rgbToXyz, Matrix3& xyzToRgb) const
{
    const double* prim[3] = {red, green, blue};
    Matrix3 P;
    for (int j = 0; j < 3; ++j) {
        const double x = prim[j][0], y = prim[j][1];
        P.m[0][j] = float(x / y);
        P.m[1][j] = 1.0f;
        P.m[2][j] = float((1.0 - x - y) / y);
    }
    Matrix3 Pinv;
    invertMatrix3(P, Pinv);
    double wd[3];
    whiteToXyz(white, wd);
    const float W[3] = {float(wd[0]), float(wd[1]), float(wd[2])};
    float S[3];
    for (int i = 0; i < 3; ++i)
        S[i] = (Pinv.m[i][0] * W[0] + Pinv.m[i][1] * W[1]) + Pinv.m[i][2] * W[2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rgbToXyz.m[i][j] = P.m[i][j] * S[j];
    invertMatrix3(rgbToXyz, xyzToRgb);
}

void InternalCMS::adaptationMatrix(Matrix3& out, const double sourceWhite[3], const double targetWhite[3])
{
    const Matrix3 B{{{0.8951f, 0.2664f, -0.1614f}, {-0.7502f, 1.7135f, 0.0367f}, {0.0389f, -0.0685f, 1.0296f}}};
    // The published inverse, fixed to seven decimals rather than computed.
    const Matrix3 Binv{{{0.9869929f, -0.1470543f, 0.1599627f},
                        {0.4323053f, 0.5183603f, 0.0492912f},
                        {-0.0085287f, 0.0400428f, 0.9684867f}}};
    const float ws[3] = {float(sourceWhite[0]), float(sourceWhite[1]), float(sourceWhite[2])};
    const float wt[3] = {float(targetWhite[0]), float(targetWhite[1]), float(targetWhite[2])};
    Matrix3 D;
    for (int i = 0; i < 3; ++i) {
        const float rs = (B.m[i][0] * ws[0] + B.m[i][1] * ws[1]) + B.m[i][2] * ws[2];
        const float rt = (B.m[i][0] * wt[0] + B.m[i][1] * wt[1]) + B.m[i][2] * wt[2];
        for (int j = 0; j < 3; ++j)
            D.m[i][j] = 0.0f;
        D.m[i][i] = rt / rs;
    }
    Matrix3 DB;
    multiplyMatrix3(D, DB, B);
    multiplyMatrix3(Binv, out, DB);
}

void InternalCMS::buildDirection(CmsDirection& dir, const ColorSpaceRecord& source, const ColorSpaceRecord& target)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            dir.matrix[i][j] = i == j ? 1.0f : 0.0f;
    if (sameColorSpace(source, target)) {
        dir.identity = true;
    } else {
        dir.identity = false;
        double ws[3], wt[3];
        whiteToXyz(source.white, ws);
        whiteToXyz(target.white, wt);
        Matrix3 A;
        adaptationMatrix(A, ws, wt);
        Matrix3 Ms, MsInv, Tm, Tinv;
        source.rgbToXyzMatrix(Ms, MsInv);
        target.rgbToXyzMatrix(Tm, Tinv);
        Matrix3 R;
        multiplyMatrix3(Tinv, R, A);
        multiplyMatrix3(R, R, Ms);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                dir.matrix[i][j] = R.m[i][j];
    }

    for (uint32_t k = 0; k < 65536; ++k) {
        uint8_t e8 = 0;
        uint16_t e16 = 0;
        if ((k & 0x7C00u) != 0x7C00u) { // infinities and NaNs encode to 0
            const float v = halfToFloatTable(uint16_t(k));
            if (v >= 1.0f) {
                e8 = 255;
                e16 = 65535;
            } else if (v > 0.0f) {
                const float e = encodeValue(target, v);
                e8 = clampedRound<uint8_t>(e, 255.0f, 255);
                e16 = clampedRound<uint16_t>(e, 65535.0f, 65535);
            }
        }
        dir.encode8[k] = e8;
        dir.encode16[k] = e16;
    }

    const float step = float(1.0 / 255.0);
    for (int l = 0; l < 256; ++l) {
        const float X = float(l) * step;
        const float Y = decodeValue(source, X);
        dir.decode8Raw[l] = Y;
        dir.decode8[l] = Y > 1.0f ? 1.0f : (Y >= 0.0f ? Y : 0.0f);
    }
}

namespace {

// The tables depend on the built-in colour space alone: each direction is
// built once per process and copied into every instance that selects it.
const CmsDirection& builtinDirection(int32_t colorSpace, bool toWorking)
{
    static std::once_flag built[kBuiltinColorSpaceCount][2];
    static std::unique_ptr<CmsDirection> directions[kBuiltinColorSpaceCount][2];
    std::unique_ptr<CmsDirection>& direction = directions[colorSpace][toWorking ? 1 : 0];
    std::call_once(built[colorSpace][toWorking ? 1 : 0], [&] {
        direction = std::make_unique<CmsDirection>();
        const ColorSpaceRecord& working = builtinColorSpaces[kWorkingColorSpace];
        const ColorSpaceRecord& other = builtinColorSpaces[colorSpace];
        InternalCMS::buildDirection(*direction, toWorking ? other : working, toWorking ? working : other);
    });
    return *direction;
}

} // namespace

InternalCMS::InternalCMS() { selectColorSpace(0); }

void InternalCMS::selectColorSpace(int32_t index)
{
    colorSpace = (index >= 0 && index < kBuiltinColorSpaceCount) ? index : 0;
    fromWorking = builtinDirection(colorSpace, false);
    toWorking = builtinDirection(colorSpace, true);
}

// ---------------------------------------------------------------------------
// Per-pixel conversion

namespace {

inline uint16_t ld16(const void* p, int i)
{
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 2 * i, 2);
    return v;
}
inline void st16(void* p, int i, uint16_t v) { std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &v, 2); }
inline float ldF(const void* p, int i)
{
    float v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return v;
}
inline void stF(void* p, int i, float v) { std::memcpy(static_cast<uint8_t*>(p) + 4 * i, &v, 4); }
inline half ldH(const void* p, int i)
{
    half v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 2 * i, 2);
    return v;
}
inline void stH(void* p, int i, half v) { std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &v, 2); }

// bgr in memory order; the matrix acts on (R, G, B).
inline void applyMatrix(const CmsDirection& d, float* bgr)
{
    if (d.identity)
        return;
    const float B = bgr[0], G = bgr[1], R = bgr[2];
    const float r = (d.matrix[0][0] * R + d.matrix[0][1] * G) + d.matrix[0][2] * B;
    const float g = (d.matrix[1][0] * R + d.matrix[1][1] * G) + d.matrix[1][2] * B;
    const float b = (d.matrix[2][0] * R + d.matrix[2][1] * G) + d.matrix[2][2] * B;
    bgr[0] = b;
    bgr[1] = g;
    bgr[2] = r;
}

inline void decode8Pixel(const CmsDirection& d, const uint8_t* bgr, float* out)
{
    out[0] = d.decode8[bgr[0]];
    out[1] = d.decode8[bgr[1]];
    out[2] = d.decode8[bgr[2]];
    applyMatrix(d, out);
}

inline float decode16Value(const CmsDirection& d, uint16_t v)
{
    const uint32_t i = v >> 8;
    if (i == 255)
        return d.decode8[255];
    const float t0 = d.decode8[i];
    const float t1 = d.decode8[i + 1];
    return t0 + ((t1 - t0) * float(v & 255u)) * (1.0f / 256.0f);
}

inline void decode16Pixel(const CmsDirection& d, const uint16_t* bgr, float* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = decode16Value(d, bgr[c]);
    applyMatrix(d, out);
}

// Transparency to opacity in double precision, rounded to single.
inline float opacity8(uint8_t a) { return a == 255 ? 0.0f : float(double(float(255 - a)) * (1.0 / 255.0)); }
inline float opacity16(uint16_t a)
{
    return a >= 65280 ? 0.0f : float(double(float(65280 - a)) * (1.0 / 65280.0));
}

// Linear colour to the three half bit patterns that index the encode tables.
inline void encodeIndexFromHalf(const CmsDirection& d, const void* src, uint16_t* idx)
{
    if (d.identity) {
        for (int c = 0; c < 3; ++c)
            idx[c] = ldH(src, c).bits;
        return;
    }
    float v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = halfToFloat(ldH(src, c));
    applyMatrix(d, v);
    for (int c = 0; c < 3; ++c)
        idx[c] = floatToHalf(v[c]).bits;
}

inline void encodeIndexFromFloat(const CmsDirection& d, const void* src, uint16_t* idx)
{
    float v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = ldF(src, c);
    applyMatrix(d, v);
    for (int c = 0; c < 3; ++c)
        idx[c] = floatToHalf(v[c]).bits;
}

inline void encodeHalfToRgba8(const CmsDirection& d, const void* src, void* dst)
{
    uint16_t idx[3];
    encodeIndexFromHalf(d, src, idx);
    uint8_t* o = static_cast<uint8_t*>(dst);
    for (int c = 0; c < 3; ++c)
        o[c] = d.encode8[idx[c]];
    o[3] = opacityToTransparency8(halfToFloat(ldH(src, 3)));
}

inline void encodeFloatToRgba8(const CmsDirection& d, const void* src, void* dst)
{
    uint16_t idx[3];
    encodeIndexFromFloat(d, src, idx);
    uint8_t* o = static_cast<uint8_t*>(dst);
    for (int c = 0; c < 3; ++c)
        o[c] = d.encode8[idx[c]];
    o[3] = opacityToTransparency8(ldF(src, 3));
}

// Builds the 16-bit pixel a 15-bit pixel stands for: colour doubled
// (negative counts as 0), transparency read as unsigned 16-bit.
inline void rgba15To16(const void* src, uint16_t* p)
{
    for (int c = 0; c < 3; ++c) {
        const int16_t v = int16_t(ld16(src, c));
        p[c] = v < 0 ? uint16_t(0) : uint16_t(2 * v);
    }
    p[3] = ld16(src, 3);
}

} // namespace

void InternalCMS::rgb16ToLinear(const InternalCMS* cms, const uint16_t* in, float* out)
{
    decode16Pixel(cms->toWorking, in, out);
}

void InternalCMS::rgb16ToLinearHalf(const InternalCMS* cms, const uint16_t* in, half* out)
{
    float v[3];
    decode16Pixel(cms->toWorking, in, v);
    floatRgbToHalf(v, out);
}

void InternalCMS::transformRgbFloat(const InternalCMS* cms, const float* in, float* out)
{
    const CmsDirection& d = cms->toWorking;
    float v[3];
    for (int c = 0; c < 3; ++c) {
        const float x = in[c];
        if (x >= 0.0f && x < 1.0f) {
            const float t = x * 255.0f;
            int32_t i = int32_t(t);
            // x just below 1 can round t up to 255; stay inside the table.
            if (i > 254)
                i = 254;
            v[c] = d.decode8Raw[i] + (d.decode8Raw[i + 1] - d.decode8Raw[i]) * (t - float(i));
        } else {
            v[c] = x;
        }
    }
    applyMatrix(d, v);
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

void InternalCMS::pixelRgba8ToFloat(const InternalCMS* cms, const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    float v[3];
    decode8Pixel(cms->toWorking, s, v);
    for (int c = 0; c < 3; ++c)
        stF(dst, c, v[c]);
    stF(dst, 3, opacity8(s[3]));
}

void InternalCMS::pixelRgba8ToHalf(const InternalCMS* cms, const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    float v[4];
    decode8Pixel(cms->toWorking, s, v);
    v[3] = opacity8(s[3]);
    half h[4];
    floatRgbaToHalf(v, h);
    std::memcpy(dst, h, 8);
}

void InternalCMS::pixelRgba16ToFloat(const InternalCMS* cms, const void* src, void* dst)
{
    uint16_t p[4];
    std::memcpy(p, src, 8);
    float v[3];
    decode16Pixel(cms->toWorking, p, v);
    for (int c = 0; c < 3; ++c)
        stF(dst, c, v[c]);
    stF(dst, 3, opacity16(p[3]));
}

void InternalCMS::pixelRgba16ToHalf(const InternalCMS* cms, const void* src, void* dst)
{
    uint16_t p[4];
    std::memcpy(p, src, 8);
    float v[4];
    decode16Pixel(cms->toWorking, p, v);
    v[3] = opacity16(p[3]);
    half h[4];
    floatRgbaToHalf(v, h);
    std::memcpy(dst, h, 8);
}

void InternalCMS::pixelRgba15ToFloat(const InternalCMS* cms, const void* src, void* dst)
{
    uint16_t p[4];
    rgba15To16(src, p);
    pixelRgba16ToFloat(cms, p, dst);
}

void InternalCMS::pixelRgba15ToHalf(const InternalCMS* cms, const void* src, void* dst)
{
    uint16_t p[4];
    rgba15To16(src, p);
    pixelRgba16ToHalf(cms, p, dst);
}

void InternalCMS::pixelHalfToRgba8(const InternalCMS* cms, const void* src, void* dst)
{
    encodeHalfToRgba8(cms->fromWorking, src, dst);
}

void InternalCMS::pixelFloatToRgba8(const InternalCMS* cms, const void* src, void* dst)
{
    encodeFloatToRgba8(cms->fromWorking, src, dst);
}

void InternalCMS::pixelHalfToRgba16(const InternalCMS* cms, const void* src, void* dst)
{
    const CmsDirection& d = cms->fromWorking;
    uint16_t idx[3];
    encodeIndexFromHalf(d, src, idx);
    for (int c = 0; c < 3; ++c)
        st16(dst, c, d.encode16[idx[c]]);
    st16(dst, 3, opacityToTransparency16(halfToFloat(ldH(src, 3))));
}

void InternalCMS::pixelFloatToRgba16(const InternalCMS* cms, const void* src, void* dst)
{
    const CmsDirection& d = cms->fromWorking;
    uint16_t idx[3];
    encodeIndexFromFloat(d, src, idx);
    for (int c = 0; c < 3; ++c)
        st16(dst, c, d.encode16[idx[c]]);
    st16(dst, 3, opacityToTransparency16(ldF(src, 3)));
}

void InternalCMS::pixelFloatToRgb8(const InternalCMS* cms, const void* src, void* dst)
{
    const CmsDirection& d = cms->fromWorking;
    uint16_t idx[3];
    encodeIndexFromFloat(d, src, idx);
    uint8_t* o = static_cast<uint8_t*>(dst);
    for (int c = 0; c < 3; ++c)
        o[c] = d.encode8[idx[c]];
}

void InternalCMS::pixelFloatToRgb16(const InternalCMS* cms, const void* src, void* dst)
{
    const CmsDirection& d = cms->fromWorking;
    uint16_t idx[3];
    encodeIndexFromFloat(d, src, idx);
    for (int c = 0; c < 3; ++c)
        st16(dst, c, d.encode16[idx[c]]);
}

void InternalCMS::rowHalfToRgb8(const InternalCMS* cms, const void* halfRow, void* out, int32_t first,
                                int32_t count)
{
    if (count <= 0)
        return;
    const CmsDirection& d = cms->fromWorking;
    const uint8_t* src = static_cast<const uint8_t*>(halfRow) + int64_t(first) * 8;
    uint8_t* o = static_cast<uint8_t*>(out);
    if (d.identity) {
        // No matrix: the half bits index the table directly.
        for (int32_t k = 0; k < count; ++k) {
            uint16_t p[3];
            std::memcpy(p, src + int64_t(k) * 8, 6);
            uint8_t* q = o + int64_t(k) * 4;
            q[0] = d.encode8[p[0]];
            q[1] = d.encode8[p[1]];
            q[2] = d.encode8[p[2]];
        }
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        uint16_t idx[3];
        encodeIndexFromHalf(d, src + int64_t(k) * 8, idx);
        uint8_t* q = o + int64_t(k) * 4;
        q[0] = d.encode8[idx[0]];
        q[1] = d.encode8[idx[1]];
        q[2] = d.encode8[idx[2]];
    }
}

void InternalCMS::convertRow(const InternalCMS* cms, const void* srcRow, int32_t srcType, void* dstRow,
                             int32_t dstType, int32_t start, int32_t end, bool setOpaque)
{
    if (start >= end)
        return;
    const int32_t sb = pixelTypeBytes(srcType);
    const int32_t db = dstType == kPixelRgb8 ? 3 : pixelTypeBytes(dstType);
    const uint8_t* sBase = static_cast<const uint8_t*>(srcRow);
    uint8_t* dBase = static_cast<uint8_t*>(dstRow);

    // One loop per pair; an unknown pair leaves the destination alone.
    auto each = [&](auto&& fn) {
        for (int32_t i = start; i < end; ++i)
            fn(sBase + int64_t(i) * sb, dBase + int64_t(i) * db);
    };

    switch (srcType) {
    case kPixelRgba8:
        switch (dstType) {
        case kPixelRgb8:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 3); });
            break;
        case kPixelRgba8:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 4); });
            break;
        case kPixelRgba16:
            each([](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 4; ++c)
                    st16(d, c, uint16_t(s[c] * 257));
            });
            break;
        case kPixelRgba15:
            each([](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 3; ++c)
                    st16(d, c, uint16_t(s[c] * 128 + (s[c] >> 1)));
                st16(d, 3, uint16_t(s[3] * 257));
            });
            break;
        case kPixelRgbaHalf:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba8ToHalf(cms, s, d); });
            break;
        case kPixelRgbaFloat:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba8ToFloat(cms, s, d); });
            break;
        default:
            break;
        }
        break;
    case kPixelRgba16:
        switch (dstType) {
        case kPixelRgb8:
            each([](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(ld16(s, c) >> 8);
            });
            break;
        case kPixelRgba8:
            each([](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 4; ++c)
                    d[c] = uint8_t(ld16(s, c) >> 8);
            });
            break;
        case kPixelRgba16:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 8); });
            break;
        case kPixelRgba15:
            each([](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 3; ++c)
                    st16(d, c, uint16_t(ld16(s, c) >> 1));
                st16(d, 3, ld16(s, 3));
            });
            break;
        case kPixelRgbaHalf:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba16ToHalf(cms, s, d); });
            break;
        case kPixelRgbaFloat:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba16ToFloat(cms, s, d); });
            break;
        default:
            break;
        }
        break;
    case kPixelRgba15: {
        auto colour8 = [](const uint8_t* s, int c) {
            const int16_t v = int16_t(ld16(s, c));
            return v < 0 ? uint8_t(0) : uint8_t(uint16_t(v) >> 7);
        };
        switch (dstType) {
        case kPixelRgb8:
            each([&](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 3; ++c)
                    d[c] = colour8(s, c);
            });
            break;
        case kPixelRgba8:
            each([&](const uint8_t* s, uint8_t* d) {
                for (int c = 0; c < 3; ++c)
                    d[c] = colour8(s, c);
                d[3] = uint8_t(ld16(s, 3) >> 8);
            });
            break;
        case kPixelRgba16:
            each([](const uint8_t* s, uint8_t* d) {
                uint16_t p[4];
                rgba15To16(s, p);
                std::memcpy(d, p, 8);
            });
            break;
        case kPixelRgba15:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 8); });
            break;
        case kPixelRgbaHalf:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba15ToHalf(cms, s, d); });
            break;
        case kPixelRgbaFloat:
            each([cms](const uint8_t* s, uint8_t* d) { pixelRgba15ToFloat(cms, s, d); });
            break;
        default:
            break;
        }
        break;
    }
    case kPixelRgbaHalf:
        switch (dstType) {
        case kPixelRgb8:
            each([cms](const uint8_t* s, uint8_t* d) {
                uint8_t p[4];
                pixelHalfToRgba8(cms, s, p);
                std::memcpy(d, p, 3);
            });
            break;
        case kPixelRgba8:
            each([cms](const uint8_t* s, uint8_t* d) { pixelHalfToRgba8(cms, s, d); });
            break;
        case kPixelRgba16:
            each([cms](const uint8_t* s, uint8_t* d) { pixelHalfToRgba16(cms, s, d); });
            break;
        case kPixelRgba15:
            each([cms](const uint8_t* s, uint8_t* d) {
                pixelHalfToRgba16(cms, s, d);
                for (int c = 0; c < 3; ++c)
                    st16(d, c, uint16_t(ld16(d, c) >> 1));
            });
            break;
        case kPixelRgbaHalf:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 8); });
            break;
        case kPixelRgbaFloat:
            each([](const uint8_t* s, uint8_t* d) { pixelHalfToFloat(s, d); });
            break;
        default:
            break;
        }
        break;
    case kPixelRgbaFloat:
        switch (dstType) {
        case kPixelRgb8:
            each([cms](const uint8_t* s, uint8_t* d) {
                uint8_t p[4];
                pixelFloatToRgba8(cms, s, p);
                std::memcpy(d, p, 3);
            });
            break;
        case kPixelRgba8:
            each([cms](const uint8_t* s, uint8_t* d) { pixelFloatToRgba8(cms, s, d); });
            break;
        case kPixelRgba16:
            each([cms](const uint8_t* s, uint8_t* d) { pixelFloatToRgba16(cms, s, d); });
            break;
        case kPixelRgba15:
            each([cms](const uint8_t* s, uint8_t* d) {
                pixelFloatToRgba16(cms, s, d);
                for (int c = 0; c < 3; ++c)
                    st16(d, c, uint16_t(ld16(d, c) >> 1));
            });
            break;
        case kPixelRgbaHalf:
            each([](const uint8_t* s, uint8_t* d) { pixelFloatToHalf(s, d); });
            break;
        case kPixelRgbaFloat:
            each([](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 16); });
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }

    if (!setOpaque)
        return;
    for (int32_t i = start; i < end; ++i) {
        uint8_t* d = dBase + int64_t(i) * db;
        switch (dstType) {
        case kPixelRgba8:
            d[3] = 0;
            break;
        case kPixelRgba16:
        case kPixelRgba15:
            st16(d, 3, 0);
            break;
        case kPixelRgbaHalf:
            stH(d, 3, kHalfOne);
            break;
        case kPixelRgbaFloat:
            stF(d, 3, 1.0f);
            break;
        default:
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Global converters

InternalCMS& globalCMS()
{
    // Function-local so that it is complete whenever another unit's start-up
    // first reaches it; it reads only the constant colour-space table.
    static InternalCMS cms;
    return cms;
}

CmsDirection& workingToSrgb()
{
    static CmsDirection* d = [] {
        static CmsDirection dir;
        InternalCMS::buildDirection(dir, builtinColorSpaces[kWorkingColorSpace], builtinColorSpaces[0]);
        return &dir;
    }();
    return *d;
}

CmsDirection& srgbToWorking()
{
    static CmsDirection* d = [] {
        static CmsDirection dir;
        InternalCMS::buildDirection(dir, builtinColorSpaces[0], builtinColorSpaces[kWorkingColorSpace]);
        return &dir;
    }();
    return *d;
}

void initBuiltinColorConverters()
{
    workingToSrgb();
    srgbToWorking();
    globalCMS();
}

void pixelRgb8ToHalfGlobal(const void* src, void* dst)
{
    float v[3];
    decode8Pixel(srgbToWorking(), static_cast<const uint8_t*>(src), v);
    for (int c = 0; c < 3; ++c)
        stH(dst, c, floatToHalf(v[c]));
}

void pixelHalfToRgba8Global(const void* src, void* dst) { encodeHalfToRgba8(workingToSrgb(), src, dst); }

void pixelFloatToRgba8Global(const void* src, void* dst) { encodeFloatToRgba8(workingToSrgb(), src, dst); }

} // namespace vdr
