// The stripe collapse of the fusion blender's result pyramid: a window of
// one level is collapsed with the expanded coarser level, its pole rows
// smoothed and, at and below the preview level, finished; then the next
// finer level is collapsed window by window as far as the coarser rows
// allow, so the walk runs down the pyramid like a pipeline and level 0 is
// finished stripe by stripe.

#include <algorithm>
#include <cstring>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/StreamImage.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LevelAccess.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// The collapse variant of instance N at a level: N = 1 adds and compands
// empty pixels from the preview level up, N = 2 writes the expansion,
// N = 4 adds with empty pixels marked.
template <int N>
int32_t collapseVariant(int32_t level, int32_t previewLevel)
{
    if constexpr (N == 1)
        return level < previewLevel ? 0 : 1;
    else if constexpr (N == 2)
        return 2;
    else
        return 0;
}

} // namespace

float FmbBlendHDR::levelScaleFactor() const { return 1.0f + options->tonemap.clarity; }

void FmbBlendHDR::collapseChunk(int32_t variant, int32_t i, int32_t from, int32_t to, FmbHDRParams& C,
                                const vdr::trect& rect, int32_t K, int32_t level, float scale) const
{
    const LaplaceLevelData& data = C.levels[size_t(level)];
    if (data.image == nullptr)
        return;
    const CollapseKernel kernel = collapseMember(variant, data.image->getPixelType());
    if (kernel == nullptr)
        return;
    const vdr::trect chunk = chunkRect(rect, i, K);
    forEachCoarseRow(from, to, rect, [&](int32_t r) { kernel(*this, r, C, chunk, i, level, scale); });
}

void FmbBlendHDR::finishRow(int32_t y, const LaplaceLevelData& level) const
{
    StreamImage* image = level.image;
    if (image == nullptr)
        return;
    const uint32_t type = image->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgba16 && type != vdr::kPixelRgbaHalf &&
        type != vdr::kPixelRgbaFloat)
        return;
    LockedRow locked(image, y, false);
    uint8_t* row = locked.get();
    if (row == nullptr)
        return;
    const bool fill = options->gapFill == 1;
    const std::array<uint16_t, 4>& gap = options->gapColour;
    const int32_t w = image->getWidth();
    if (type == vdr::kPixelRgba15 || type == vdr::kPixelRgba16) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = row + size_t(x) * 8;
            if (level.level == 0 && vdr::load16(p, 3) < vdr::kEmptyTransparency) {
                for (int c = 0; c < 3; ++c)
                    vdr::store16(p, c, uint16_t(vdr::load16(p, c) << 1));
                vdr::store16(p, 3, 0);
            } else if (fill) {
                for (int c = 0; c < 4; ++c)
                    vdr::store16(p, c, gap[size_t(c)]);
            }
        }
        return;
    }
    // The gap colour in the working space, with the gap's opacity at full
    // size and opaque at coarser preview levels.
    float background[4];
    const uint16_t colour[3] = {gap[0], gap[1], gap[2]};
    const vdr::InternalCMS* cms = options->colorManagement != nullptr ? &options->colorManagement->cms : nullptr;
    if (cms != nullptr) {
        vdr::InternalCMS::rgb16ToLinear(cms, colour, background);
    } else {
        for (int c = 0; c < 3; ++c)
            background[c] = float(colour[c]) / 65535.0f;
    }
    const double opacity = gap[3] < vdr::kEmptyTransparency ? double(65280 - gap[3]) / 65280.0 : 0.0;
    background[3] = level.level > 0 ? 1.0f : float(opacity);
    if (type == vdr::kPixelRgbaHalf) {
        vdr::half fillPixel[4];
        if (cms != nullptr)
            vdr::InternalCMS::rgb16ToLinearHalf(cms, colour, fillPixel);
        else
            vdr::floatRgbToHalf(background, fillPixel);
        fillPixel[3] = vdr::floatToHalf(background[3]);
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = row + size_t(x) * 8;
            if (!vdr::halfOpacityPresent(vdr::load16(p, 3))) {
                if (fill)
                    std::memcpy(p, fillPixel, 8);
            } else {
                vdr::store16(p, 3, vdr::kHalfOne.bits);
            }
        }
        return;
    }
    for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = row + size_t(x) * 16;
        if (!(vdr::loadFloat(p, 3) > 0.0f)) {
            if (fill)
                std::memcpy(p, background, 16);
        } else {
            vdr::storeFloat(p, 3, 1.0f);
        }
    }
}

template <int N>
void FmbBlendHDR::expandStripeRek(int32_t from, int32_t to, FmbHDRParams& C, int32_t level, bool, int32_t layers)
{
    if (cancelled() || level < 0 || size_t(level) >= C.levels.size())
        return;
    LaplaceLevelData& D = C.levels[size_t(level)];
    const vdr::trect R = D.rect;
    smoothPoleRows(from, to, D);

    const ChunkLayout layout = chunkLayout(R.right - R.left, vdr::mainPool.threadCount());
    const float s = levelScaleFactor();
    const int32_t previewLevel = options->startLevel;
    const int32_t variant = collapseVariant<N>(level, previewLevel);
    vdr::mainPool.loop(
        0, std::min(layout.count, int32_t(D.expandLines.size())),
        [&](int i) {
            if (cancelled())
                return;
            collapseChunk(variant, i, from, to, C, R, layout.width, level, s);
        },
        vdr::LoopInterleaved, nullptr, 0, 0, 0);

    if (level <= previewLevel && D.image != nullptr) {
        const int32_t first = std::max(from - 4, 0);
        const int32_t end = std::min(to - 4, D.image->getHeight());
        vdr::mainPool.loop(
            first, end,
            [&](int y) {
                if (!cancelled())
                    finishRow(y, D);
            },
            vdr::LoopChunked, nullptr, 0, 0, 0);
    }
    D.rowCursor = to;
    if (level == 0)
        return;

    LaplaceLevelData& P = C.levels[size_t(level - 1)];
    const int32_t p0 = P.rect.top, p1 = P.rect.bottom;
    const int32_t limit = p1 + 4;
    while (P.rowCursor < limit) {
        if (cancelled())
            return;
        const int32_t span = p1 + 4 - (p0 - 2);
        int32_t h = span;
        if (options->limitStripeRows)
            h = options->stripeHeight(C.levels[0].width, C.levels[0].height, layers);
        const int32_t f = std::max(P.rowCursor, p0 - 2);
        const int32_t t = std::min(f + h, p1 + 4);
        // This level has not produced the rows the finer window needs yet: a
        // later window of this level continues the descent.
        if (2 * D.rowCursor - 4 < t && D.rowCursor < R.bottom + 4)
            return;
        if (t <= f)
            return;
        if (level == 1) {
            if (status != nullptr)
                status->progress.report(double(float(f - p0 + 2) / float(span)));
            if (cancelled())
                return;
        }
        expandStripeRek<N>(f, t, C, level - 1, false, layers);
    }
}

template void FmbBlendHDR::expandStripeRek<1>(int32_t, int32_t, FmbHDRParams&, int32_t, bool, int32_t);
template void FmbBlendHDR::expandStripeRek<2>(int32_t, int32_t, FmbHDRParams&, int32_t, bool, int32_t);
template void FmbBlendHDR::expandStripeRek<4>(int32_t, int32_t, FmbHDRParams&, int32_t, bool, int32_t);

} // namespace KvRenderer
