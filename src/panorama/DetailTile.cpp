#include "panorama/DetailTile.h"

#include <cstdlib>
#include <cstring>

namespace vdr::singlerow {

namespace {

int32_t readInt(const uint8_t* p)
{
    int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool tileFits(const DetailTile& t, int32_t ow, int32_t oh)
{
    // 64-bit magnitudes: |INT32_MIN| does not fit an int32.
    return t.x0 >= 0 && t.x0 < t.x1 && t.x1 <= ow && t.y0 >= 0 && t.y0 < t.y1 && t.y1 <= oh &&
           std::llabs(int64_t(t.dx)) <= ow && std::llabs(int64_t(t.dy)) <= oh;
}

} // namespace

StoredPairStatus readStoredPairData(const std::vector<const uint8_t*>* offsets,
                                    const std::vector<const uint8_t*>* blendSettings, size_t pair,
                                    int32_t overlapWidth, int32_t overlapHeight, StoredPairData& out)
{
    if (!offsets)
        return StoredPairStatus::None;
    if (pair >= offsets->size() || !(*offsets)[pair])
        return StoredPairStatus::Rejected;
    const uint8_t* block = (*offsets)[pair];
    const int32_t count = readInt(block);
    if (count < 0)
        return StoredPairStatus::Rejected;
    StoredPairData data;
    data.tiles.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = block + 4 + size_t(i) * sizeof(DetailTile);
        DetailTile& t = data.tiles[size_t(i)];
        t.x0 = readInt(p);
        t.y0 = readInt(p + 4);
        t.x1 = readInt(p + 8);
        t.y1 = readInt(p + 12);
        t.dx = readInt(p + 16);
        t.dy = readInt(p + 20);
        if (!tileFits(t, overlapWidth, overlapHeight))
            return StoredPairStatus::Rejected;
    }
    if (blendSettings) {
        if (pair >= blendSettings->size() || !(*blendSettings)[pair])
            return StoredPairStatus::Rejected;
        const uint8_t* b = (*blendSettings)[pair];
        data.blendStart = readInt(b);
        data.blendEnd = readInt(b + 4);
        if (data.blendStart < 0 || data.blendStart > data.blendEnd || data.blendEnd > overlapWidth)
            return StoredPairStatus::Rejected;
        data.hasBlendRange = true;
    }
    out = std::move(data);
    return StoredPairStatus::Usable;
}

} // namespace vdr::singlerow
