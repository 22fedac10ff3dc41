#include "render/seams/DetailDifferenceRow.h"

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <cmath>

#include "image/PixelTypes.h"
#include "render/blend/BlendPixels.h"

namespace KvRenderer {
namespace {

struct Rgba {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

Rgba loadPixel(uint32_t type, const uint8_t* p)
{
    Rgba out;
    for (int c = 0; c < 4; ++c) {
        if (type == vdr::kPixelRgba15)
            out.v[c] = c < 3 ? float(int16_t(vdr::load16(p, c))) : float(vdr::load16(p, c));
        else if (type == vdr::kPixelRgbaHalf)
            out.v[c] = vdr::halfToFloat(vdr::half{vdr::load16(p, c)});
        else
            out.v[c] = vdr::loadFloat(p, c);
    }
    return out;
}

bool valid(uint32_t type, const uint8_t* p)
{
    if (type == vdr::kPixelRgba15)
        return vdr::load16(p, 3) < 0xFF00u;
    if (type == vdr::kPixelRgbaHalf)
        return vdr::halfOpacityPresent(vdr::load16(p, 3));
    return vdr::loadFloat(p, 3) > 0.0f;
}

size_t pixelBytes(uint32_t type) { return type == vdr::kPixelRgbaFloat ? 16 : 8; }

// One coarse row sampled between columns ix and ix + 1; false when neither
// sample counts.
bool sampleRow(const DetailDifferenceRowInputs& in, const uint8_t* row, int32_t ix, float fx, Rgba& out)
{
    if (row == nullptr)
        return false;
    const int32_t wc = in.coarseWidth;
    Rgba s[2];
    bool counts[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        int32_t c = ix + k;
        if (in.wrap) {
            if (c < 0)
                c += wc;
            else if (c >= wc)
                c -= wc;
        } else {
            c = std::clamp(c, 0, wc - 1);
        }
        if (c < 0 || c >= wc)
            continue;
        const uint8_t* p = row + size_t(c) * pixelBytes(in.pixelType);
        if (!valid(in.pixelType, p))
            continue;
        counts[k] = true;
        s[k] = loadPixel(in.pixelType, p);
    }
    if (counts[0] && counts[1]) {
        for (int c = 0; c < 4; ++c)
            out.v[c] = s[0].v[c] + (s[1].v[c] - s[0].v[c]) * fx;
    } else if (counts[0] || counts[1]) {
        out = counts[0] ? s[0] : s[1];
    } else {
        return false;
    }
    return true;
}

Rgba upsampled(const DetailDifferenceRowInputs& in, const uint8_t* top, const uint8_t* bottom, int32_t ix, float fx)
{
    Rgba t, b, out;
    const bool hasTop = sampleRow(in, top, ix, fx, t);
    const bool hasBottom = sampleRow(in, bottom, ix, fx, b);
    if (hasTop && hasBottom) {
        for (int c = 0; c < 4; ++c)
            out.v[c] = t.v[c] + (b.v[c] - t.v[c]) * in.fy;
    } else if (hasTop || hasBottom) {
        out = hasTop ? t : b;
    }
    return out;
}

float scaled(uint32_t type, float v)
{
    return type == vdr::kPixelRgba15 ? v * 3.0518509e-05f : oddBlendDomain(v);
}

uint8_t columnCost(const DetailDifferenceRowInputs& in, int32_t x)
{
    if ((in.mask[x] & 0xC0) != 0xC0)
        return 255;
    const double sx = double(x) * in.xscale;
    const auto ix = int32_t(sx);
    const auto fx = float(sx - ix);
    const Rgba X = upsampled(in, in.firstCoarseTop, in.firstCoarseBottom, ix, fx);
    const Rgba Y = upsampled(in, in.secondCoarseTop, in.secondCoarseBottom, ix, fx);
    const size_t bytes = pixelBytes(in.pixelType);
    const Rgba P1 = loadPixel(in.pixelType, in.first + size_t(x) * bytes);
    const Rgba P2 = loadPixel(in.pixelType, in.second + size_t(x) * bytes);
    float d[3];
    for (int c = 0; c < 3; ++c) {
        const uint32_t t = in.pixelType;
        d[c] = (scaled(t, P1.v[c]) - scaled(t, X.v[c])) - (scaled(t, P2.v[c]) - scaled(t, Y.v[c]));
    }
    const auto sum = float(0.11 * std::fabs(double(d[0])) + 0.59 * std::fabs(double(d[1])) +
                           0.3 * std::fabs(double(d[2])));
    const float v = 255.0f * sum;
    return uint8_t(std::min(254.0f, std::max(0.0f, v)));
}

} // namespace

float oddBlendDomain(float v)
{
    if (v < 0.0f)
        return -vdr::toBlendDomain(-v);
    return vdr::toBlendDomain(v);
}

namespace {

constexpr int32_t kParallelColumns = 2048;

// The team of a region is sized by the runtime from the processors that are
// free at that moment: a full team on a busy machine waits at every row's
// barrier for threads the system has not scheduled.
void sizeTeamByLoad()
{
#ifdef _OPENMP
    omp_set_dynamic(1);
#endif
}

} // namespace

void detailDifferenceRow(const DetailDifferenceRowInputs& in, uint8_t* energy)
{
    const int32_t w = in.width;
    sizeTeamByLoad();
    // A row of a few hundred columns costs less than waking the team, and
    // the team's threads spin between rows, taking the cores the caller's
    // row locking needs: short rows run on the calling thread.
#pragma omp parallel for schedule(static) if (w >= kParallelColumns)
    for (int32_t x = 0; x < w; ++x)
        energy[x] = columnCost(in, x);
}

} // namespace KvRenderer
