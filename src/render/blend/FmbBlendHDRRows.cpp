// Level row access of the fusion blender's stripe pyramids and the reduce of
// whole chunks: the colour reduce by the level's pixel type and the reduce
// of the layers' weight levels, whose samples are the weights themselves.

#include <cstring>

#include "image/StreamImage.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/PyramidFilter.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// The stream row that holds level row r, or -1 when the image has none.
int32_t streamRowOf(const StreamImage* image, int32_t r, int32_t first, bool relative)
{
    const int32_t row = relative ? r - first : r;
    return image != nullptr && row >= 0 && row < image->getHeight() ? row : -1;
}

// A grey weight level: one value per pixel, half or float.
template <bool Half>
struct WeightTraits {
    static constexpr int bytes = Half ? 2 : 4;
    static float load(const uint8_t* p)
    {
        if constexpr (Half)
            return vdr::halfToFloat(vdr::half{vdr::load16(p, 0)});
        else
            return vdr::loadFloat(p, 0);
    }
    static void store(uint8_t* p, float v)
    {
        if constexpr (Half)
            vdr::store16(p, 0, vdr::floatToHalf(v).bits);
        else
            vdr::storeFloat(p, 0, v);
    }
};

// The weight reduce runs the colour reduce's filter on one lane: every tap
// inside the level counts 1, its value the weight; a row outside the chunk
// is missing rather than repeated.
template <bool Half>
void reduceWeightRow(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex)
{
    using Traits = WeightTraits<Half>;
    if (level.coarseWeightImage == nullptr || size_t(chunkIndex) >= level.weightLines.size())
        return;
    vdr::ReduceFilter& filter = level.weightLines[size_t(chunkIndex)];
    const int32_t centre = y - 2;
    const int32_t q = centre / 2;
    const bool emit = centre >= chunk.top && centre < level.height && (centre & 1) == 0 && q >= 0 &&
                      q < level.coarseHeight;
    const std::array<uint8_t*, 4> cache{level.weightRows[0].get(), level.weightRows[1].get(),
                                        level.weightRows[2].get(), level.weightRows[3].get()};
    const bool inside = y >= chunk.top && y < chunk.bottom;
    LevelRow fine(level.weightImage, cache, level.firstRow, level.relativeRows, inside ? y : kNoLevelRow, true);
    LevelRow coarse(level.coarseWeightImage, level.coarseWeightRows, level.coarseFirstRow, level.relativeRows,
                    emit ? q : kNoLevelRow, false);
    const uint8_t* in = fine.get();
    uint8_t* out = emit ? coarse.get() : nullptr;
    const int32_t w = level.width;
    const int32_t right = std::min(chunk.right, w);
    filter.feedRow(
        [&](int32_t j, vdr::GPixelF& cell) {
            cell = vdr::GPixelF{};
            const int32_t column = vdr::mapFilterColumn(j, w, level.wrap);
            if (in == nullptr || column < 0)
                return;
            cell.sum[0] = Traits::load(in + size_t(column) * Traits::bytes);
            cell.weight = 1.0f;
        },
        out != nullptr,
        [&](int32_t o, const vdr::GPixelF& sums) {
            if (o < chunk.left || o >= right || o / 2 >= level.coarseWidth)
                return;
            Traits::store(out + size_t(o / 2) * Traits::bytes, sums.weight == 0.0f ? 0.0f : sums.sum[0] / sums.weight);
        });
}

} // namespace

uint8_t* FmbBlendHDR::fetchLevelRow(const LaplaceLevelData& level, int32_t r, const vdr::trect& bounds,
                                    bool readOnly)
{
    if (r < bounds.top || r >= bounds.bottom)
        return nullptr;
    if (r < level.firstRow) {
        const int32_t entry = r - level.firstRow + 4;
        return entry >= 0 ? level.rows[size_t(entry)].get() : nullptr;
    }
    const int32_t row = streamRowOf(level.image, r, level.firstRow, level.relativeRows);
    if (row < 0)
        return nullptr;
    return level.image->lockRow(row, readOnly, vdr::ThreadPool::currentWorkerSlot());
}

void FmbBlendHDR::releaseLevelRow(const LaplaceLevelData& level, int32_t r)
{
    if (r < level.firstRow)
        return;
    const int32_t row = streamRowOf(level.image, r, level.firstRow, level.relativeRows);
    if (row >= 0)
        level.image->unlockRow(row);
}

void FmbBlendHDR::reduceRows(int32_t k, int32_t first, int32_t end, LaplaceLevelData& level, const vdr::trect& area,
                             int32_t c) const
{
    if (level.image == nullptr || size_t(k) >= level.reduceLines.size())
        return;
    const vdr::trect chunk = chunkRect(area, k, c);
    const uint32_t type = level.image->getPixelType();
    for (int32_t y = first; y < end; ++y) {
        if (y >= area.bottom + 2)
            continue;
        if (cancelled())
            return;
        switch (type) {
        case vdr::kPixelRgba15:
            reduceRow16(y, level, chunk, k);
            break;
        case vdr::kPixelRgbaHalf:
            reduceRowHalf(y, level, chunk, k);
            break;
        case vdr::kPixelRgbaFloat:
            reduceRowFloat(y, level, chunk, k);
            break;
        default:
            return;
        }
    }
}

void FmbBlendHDR::reduceWeightRows(int32_t k, int32_t first, int32_t end, LaplaceLevelData& level,
                                   const vdr::trect& area, int32_t c) const
{
    if (level.weightImage == nullptr)
        return;
    const vdr::trect chunk = chunkRect(area, k, c);
    const uint32_t type = level.weightImage->getPixelType();
    for (int32_t y = first; y < end; ++y) {
        if (y >= area.bottom + 2)
            continue;
        if (cancelled())
            return;
        if (type == vdr::kPixelGrayHalf)
            reduceWeightRowHalf(y, level, chunk, k);
        else if (type == vdr::kPixelGrayFloat)
            reduceWeightRowFloat(y, level, chunk, k);
        else
            return;
    }
}

void FmbBlendHDR::reduceWeightRowHalf(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk,
                                      int32_t chunkIndex)
{
    reduceWeightRow<true>(y, level, chunk, chunkIndex);
}

void FmbBlendHDR::reduceWeightRowFloat(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk,
                                       int32_t chunkIndex)
{
    reduceWeightRow<false>(y, level, chunk, chunkIndex);
}

} // namespace KvRenderer
