#include "render/blend/LaplaceLevelData.h"

#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

ChunkLayout chunkLayout(int32_t columns, int32_t workers)
{
    int32_t n = 2 * std::max(workers, 1);
    const int32_t width = std::max(columns, 1);
    int32_t cw = (width + n - 1) / n;
    while (cw < 32 && n >= 2) {
        n /= 2;
        cw = (width + n - 1) / n;
    }
    return {n, cw};
}

void resetChunkFilters(LaplaceLevelData& level, bool withWeights)
{
    const int32_t columns = level.coverRect.right - level.coverRect.left;
    const ChunkLayout layout = chunkLayout(columns, vdr::mainPool.threadCount());
    level.chunkCount = layout.count;
    level.reduceLines.assign(size_t(layout.count), vdr::ReduceFilter{});
    level.expandLines.assign(size_t(layout.count), vdr::ExpandFilter{});
    level.weightLines.assign(withWeights ? size_t(layout.count) : 0u, vdr::ReduceFilter{});
    for (int32_t k = 0; k < layout.count; ++k) {
        const vdr::trect c = chunkRect(level.rect, k, layout.width);
        const int32_t right = std::max(c.right, c.left);
        level.reduceLines[size_t(k)].resize(c.left - 2, right - c.left + 4);
        level.expandLines[size_t(k)].resize(vdr::floorHalf(c.left) - 1, vdr::ceilHalf(right) + 1);
        if (withWeights)
            level.weightLines[size_t(k)].resize(c.left - 2, right - c.left + 4);
    }
}

LevelRow::LevelRow(StreamImage* image, const std::array<uint8_t*, 4>& cache, int32_t first, bool relative,
                   int32_t row, bool readOnly)
{
    if (row < first) {
        const int32_t entry = row - first + 4;
        data = entry >= 0 ? cache[size_t(entry)] : nullptr;
        return;
    }
    const int32_t streamRow = relative ? row - first : row;
    if (image == nullptr || streamRow < 0 || streamRow >= image->getHeight())
        return;
    locked = image;
    lockedRow = streamRow;
    data = image->lockRow(streamRow, readOnly, vdr::ThreadPool::currentWorkerSlot());
}

LevelRow::~LevelRow()
{
    if (locked != nullptr)
        locked->unlockRow(lockedRow);
}

LevelRow fineLevelRow(const LaplaceLevelData& level, int32_t row, bool readOnly)
{
    const std::array<uint8_t*, 4> cache{level.rows[0].get(), level.rows[1].get(), level.rows[2].get(),
                                        level.rows[3].get()};
    return LevelRow(level.image, cache, level.firstRow, level.relativeRows, row, readOnly);
}

LevelRow coarseLevelRow(const LaplaceLevelData& level, int32_t row, bool readOnly)
{
    return LevelRow(level.coarseImage, level.coarseRows, level.coarseFirstRow, level.relativeRows, row, readOnly);
}

} // namespace KvRenderer
