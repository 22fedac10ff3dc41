#pragma once

// The table lookups that photometric correction and the render-in kernels
// share, so that a kernel's inline colour path and the correction
// operations read the 1,024-entry curves the same way.

#include <xmmintrin.h>

#include <array>
#include <cstdint>

namespace vdr::renderin {

// 1/65535 in single precision; 65535 gives exactly 1.
inline constexpr float kUnit16 = 1.5259022e-05f;

// Linear interpolation at v x 1023; 1 and more read the last entry. Values
// that are not above 0 (which the callers never pass) read the first entry,
// so a lookup always stays inside the table.
template <std::size_t N>
inline float curveAt(const std::array<float, N>& t, float v)
{
    static_assert(N == 1024);
    if (v >= 1.0f)
        return t[N - 1];
    if (!(v > 0.0f))
        return t[0];
    const float q = v * 1023.0f;
    const int32_t i = int32_t(q);
    return t[i] + (t[i + 1] - t[i]) * (q - float(i));
}

// The processor's reciprocal estimate (relative error up to 1.5 x 2^-12):
// the single-output corrections divide by the vignetting through it.
inline float approximateReciprocal(float v)
{
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(v)));
}

// The gain g over the correction's vignetting at `radius` (when it has it
// on), through the reciprocal estimate: the single-output corrections' gain.
template <class Correction>
inline float vignettedGain(const Correction& e, float g, float radius)
{
    if (e.vignettingEnabled)
        g *= approximateReciprocal(curveAt(e.vignettingCurve, radius));
    return g;
}

} // namespace vdr::renderin
