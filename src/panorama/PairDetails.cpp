#include "panorama/PairDetails.h"

#include <algorithm>

#include "image/PanoImage.h"

namespace vdr::singlerow {

PairDetails::PairDetails(PanoImage* leftImage, PanoImage* rightImage, bool multiBandFlag, int32_t index,
                         int32_t last)
    : left(leftImage), right(rightImage), multiBand(multiBandFlag), pairIndex(index), lastIndex(last)
{
    reset();
}

PairDetails::~PairDetails() = default;

void PairDetails::reset()
{
    if (!left || !right)
        return;
    const int32_t ow = right->overlapWidth;
    const int32_t oy = right->offsetY;
    // Overlap row r is left row r + max(oy, 0) and right row r + max(-oy, 0).
    const int32_t leftTop = std::max(oy, 0);
    const int32_t rightTop = std::max(-oy, 0);
    overlapWidth = ow;
    overlapHeight = std::max(0, std::min(left->height - leftTop, right->height - rightTop));
    storedOverlapWidth = ow;
    storedOffsetY = oy;
    blendStart = 0;
    blendEnd = ow;
    leftOverlapHistogram = ImageHistogram(left);
    rightOverlapHistogram = ImageHistogram(right);
    if (ow > 0 && overlapHeight > 0) {
        int32_t x0 = left->width - ow, y0 = leftTop, x1 = left->width, y1 = leftTop + overlapHeight;
        leftOverlapHistogram.recomputeRect(-1.0, 0.0, 0.0, x0, y0, x1, y1);
        x0 = 0, y0 = rightTop, x1 = ow, y1 = rightTop + overlapHeight;
        rightOverlapHistogram.recomputeRect(-1.0, 0.0, 0.0, x0, y0, x1, y1);
    }
    selectedTiles.clear();
    savedStrip.reset();
}

int32_t PairDetails::leafCount(int32_t minTileSize, int32_t iterations) const
{
    int32_t leaves = 1;
    int32_t w = overlapWidth;
    int32_t h = overlapHeight;
    for (int32_t i = 0; i < iterations; ++i) {
        if ((w + 1) / 2 < minTileSize && (h + 1) / 2 < minTileSize)
            break;
        leaves *= 2;
        if (w >= h)
            w /= 2;
        else
            h /= 2;
    }
    return leaves;
}

void PairDetails::addSelectedTile(int32_t tile)
{
    if (tile < 0)
        return;
    selectedTiles.clear();
    selectedTiles.push_back(tile);
}

bool PairDetails::isTileSelected(int32_t tile) const
{
    return std::find(selectedTiles.begin(), selectedTiles.end(), tile) != selectedTiles.end();
}

} // namespace vdr::singlerow
