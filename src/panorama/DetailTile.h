#pragma once

// The tiles of a pair's detail alignment as projects store them, and the
// check every stored block passes before the pipeline uses it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vdr::singlerow {

// One tile: its rectangle in overlap coordinates (end exclusive) and the
// displacement of the right image against the left one, in work pixels.
// Stored as six int32, 24 bytes.
struct DetailTile {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};
static_assert(sizeof(DetailTile) == 24);

// A pair's stored data, checked.
struct StoredPairData {
    std::vector<DetailTile> tiles;
    bool hasBlendRange = false;
    int32_t blendStart = 0;
    int32_t blendEnd = 0;
};

enum class StoredPairStatus {
    None,     // nothing stored: the pair runs its own search
    Usable,   // every value lies inside the pair's overlap
    Rejected, // stored, but an entry is missing or a value lies outside
};

// Pair `pair`'s entries of the stored vectors (either may be null): an
// int32 count and that many tiles, and the blend start and end. The count's
// byte size was checked by the reader; here every tile must satisfy
// 0 <= x0 < x1 <= overlapWidth, 0 <= y0 < y1 <= overlapHeight,
// |dx| <= overlapWidth, |dy| <= overlapHeight, and the blend range
// 0 <= start <= end <= overlapWidth. `out` is filled only when Usable.
StoredPairStatus readStoredPairData(const std::vector<const uint8_t*>* offsets,
                                    const std::vector<const uint8_t*>* blendSettings, size_t pair,
                                    int32_t overlapWidth, int32_t overlapHeight, StoredPairData& out);

} // namespace vdr::singlerow
