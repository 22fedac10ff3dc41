#pragma once

// The level list of a multi-band pyramid of stream images and the rule by
// which level sizes follow from the base size.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace KvRenderer {

class StreamImage;

// Size of level n + 1 from level n: widths halve rounding up, or down with
// wrap (the columns of a 360-degree level continue across its edges);
// heights halve rounding up, or in stripe mode to (h + 7) / 2, which leaves
// room for the filter support at the stripe's edges. At least 1.
inline int32_t nextLevelWidth(int32_t w, bool wrap)
{
    const int32_t n = wrap ? w / 2 : (w + 1) / 2;
    return n < 1 ? 1 : n;
}
inline int32_t nextLevelHeight(int32_t h, bool stripes)
{
    const int32_t n = stripes ? (h + 7) / 2 : (h + 1) / 2;
    return n < 1 ? 1 : n;
}

template <class Level>
class LaplacePyramidT {
public:
    LaplacePyramidT() = default;
    LaplacePyramidT(const LaplacePyramidT&) = delete;
    LaplacePyramidT& operator=(const LaplacePyramidT&) = delete;
    // A relocated pyramid hands its list and its mark over.
    LaplacePyramidT(LaplacePyramidT&& other) noexcept
        : levels(std::move(other.levels)), firstLevelBorrowed(other.firstLevelBorrowed)
    {
        other.levels.clear();
        other.firstLevelBorrowed = false;
    }
    LaplacePyramidT& operator=(LaplacePyramidT&& other) noexcept
    {
        if (this != &other) {
            clear();
            levels = std::move(other.levels);
            firstLevelBorrowed = other.firstLevelBorrowed;
            other.levels.clear();
            other.firstLevelBorrowed = false;
        }
        return *this;
    }
    ~LaplacePyramidT() { clear(); }

    // Makes the pyramid hold the levels firstLevel .. levelCount - 1 of the
    // base size as stream images of pixelType (new blocks filled with
    // `background`). Held levels are kept when their number, sizes and pixel
    // type match; otherwise every owned level is deleted and all are created
    // anew. stripeHeight > 0 sets level 0's height and the stripe rule.
    // Creation failures throw; the levels made before stay owned.
    void allocateLevels(int32_t levelCount, int32_t width, int32_t height, uint32_t pixelType, int32_t firstLevel,
                        int32_t stripeHeight, bool wrap, int32_t background);

    // Deletes every held level (entry 0 only when not borrowed), empties the
    // list and clears the mark; true when any held level had a swap-file
    // error.
    bool clear();

    int32_t count() const { return int32_t(levels.size()); }
    Level operator[](size_t i) const { return levels[i]; }

    std::vector<Level> levels;
    bool firstLevelBorrowed = false;
};

extern template class LaplacePyramidT<StreamImage*>;
using LaplacePyramid = LaplacePyramidT<StreamImage*>;

} // namespace KvRenderer
