#pragma once

// The tiles of a pair's detail alignment as projects store them, and the
// check every stored block passes before the pipeline uses it.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The per-pixel offset field of one side of a pair: overlapWidth x
// overlapHeight cells of (dx, dy), row by row, zeroed first. Every tile adds
// its displacement with weights falling off linearly from its centre over
// one tile size (held at 1 towards an overlap edge it touches), ramped
// across the overlap so that the left image moves by c / overlapWidth of
// the displacement at column c and the right image by the rest, the other way.
// afterTile, when given, is called with each tile's index once it is added.
void buildOffsetField(std::vector<float>& field, int32_t overlapWidth, int32_t overlapHeight,
                      const std::vector<DetailTile>& tiles, bool forLeft,
                      const std::function<void(size_t)>& afterTile = {});

} // namespace vdr::singlerow
