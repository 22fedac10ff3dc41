// Half conversion by the processor's F16C instructions. Only this unit is
// built with -mf16c; callers reach it after testing the F16C flag.

#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace vdr::f16c {

// Rounding toward zero is encoded in the instruction, so the result does not
// depend on the floating-point control state.
uint16_t floatToHalfTruncate(float v)
{
    const __m128i h = _mm_cvtps_ph(_mm_set_ss(v), _MM_FROUND_TO_ZERO);
    return uint16_t(_mm_cvtsi128_si32(h));
}

float halfToFloat(uint16_t h)
{
    return _mm_cvtss_f32(_mm_cvtph_ps(_mm_cvtsi32_si128(h)));
}

void floatRgbaToHalfTruncate(const float* in, uint16_t* out)
{
    const __m128i h = _mm_cvtps_ph(_mm_loadu_ps(in), _MM_FROUND_TO_ZERO);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), h);
}

void halfRgbaToFloat(const uint16_t* in, float* out)
{
    _mm_storeu_ps(out, _mm_cvtph_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in))));
}

} // namespace vdr::f16c
