#include "panorama/DetailTile.h"

#include <algorithm>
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

void buildOffsetField(std::vector<float>& field, int32_t ow, int32_t oh, const std::vector<DetailTile>& tiles,
                      bool forLeft, const std::function<void(size_t)>& afterTile)
{
    field.assign(size_t(std::max(ow, 0)) * size_t(std::max(oh, 0)) * 2, 0.0f);
    if (ow <= 0 || oh <= 0)
        return;
    for (size_t index = 0; index < tiles.size(); ++index) {
        if (afterTile && index > 0)
            afterTile(index - 1);
        const DetailTile& t = tiles[index];
        const int32_t tw = t.x1 - t.x0;
        const int32_t th = t.y1 - t.y0;
        if (tw <= 0 || th <= 0)
            continue;
        const int32_t cx = t.x0 + tw / 2;
        const int32_t cy = t.y0 + th / 2;
        const double dx = forLeft ? t.dx : -t.dx;
        const double dy = forLeft ? t.dy : -t.dy;
        for (int32_t k = -th; k < th; ++k) {
            const int32_t row = cy + k;
            if (row < 0 || row >= oh)
                continue;
            const bool rowHeld = (t.y0 == 0 && k <= 0) || (t.y1 == oh && k > 0);
            const double rowWeight = rowHeld ? 1.0 : double(th - std::abs(k)) / th;
            for (int32_t o = -tw; o < tw; ++o) {
                const int32_t column = cx + o;
                if (column < 0 || column >= ow)
                    continue;
                const bool columnHeld = (t.x0 == 0 && o <= 0) || (t.x1 == ow && o > 0);
                const double columnWeight = columnHeld ? 1.0 : double(tw - std::abs(o)) / tw;
                const double ramp = forLeft ? double(column) / ow : 1.0 - double(column) / ow;
                const double w = rowWeight * columnWeight * ramp;
                float* cell = &field[(size_t(row) * size_t(ow) + size_t(column)) * 2];
                cell[0] += float(w * dx);
                cell[1] += float(w * dy);
            }
        }
    }
    if (afterTile && !tiles.empty())
        afterTile(tiles.size() - 1);
}

} // namespace vdr::singlerow
