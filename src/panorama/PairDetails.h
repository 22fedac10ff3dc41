#pragma once

// The record of one neighbouring pair of a single-row panorama (image i and
// image i + 1): the overlap it was set up for, its blend range, the overlap
// histograms of both images and its detail tiles.

#include <cstdint>
#include <memory>
#include <vector>

#include "color/ImageHistogram.h"
#include "panorama/DetailTile.h"

namespace vdr {
class PanoImage;
}

namespace vdr::singlerow {

class PairDetails {
public:
    // left, right: the pair's work images (not owned).
    PairDetails(PanoImage* left, PanoImage* right, bool multiBand, int32_t pairIndex, int32_t lastIndex);
    ~PairDetails();
    PairDetails(const PairDetails&) = delete;
    PairDetails& operator=(const PairDetails&) = delete;

    // Takes the overlap from the right image (its overlapWidth and offsetY):
    // the shared rows, the stored values, the full blend range and the two
    // overlap histograms; clears the selection and the saved strip.
    void reset();
    // The leaf tiles a search of this overlap makes: the overlap halved
    // across its longer side up to `iterations` times while a half is still
    // at least minTileSize in one direction.
    int32_t leafCount(int32_t minTileSize, int32_t iterations) const;
    // Makes `tile` the only selected tile; a negative index changes nothing.
    void addSelectedTile(int32_t tile);
    bool isTileSelected(int32_t tile) const;

    std::vector<DetailTile> tiles;
    std::vector<DetailTile> savedTiles;
    PanoImage* left = nullptr;
    PanoImage* right = nullptr;
    ImageHistogram leftOverlapHistogram;
    ImageHistogram rightOverlapHistogram;
    int32_t overlapWidth = 0;
    int32_t overlapHeight = 0;
    int32_t storedOverlapWidth = 0;
    int32_t storedOffsetY = 0;
    int32_t blendStart = 0;
    int32_t blendEnd = 0;
    int32_t progressCount = 0;
    int32_t expectedLeaves = 0;
    std::vector<int32_t> selectedTiles;
    std::unique_ptr<PanoImage> savedStrip;
    ImageHistogram leftStripHistogram;
    ImageHistogram rightStripHistogram;
    bool multiBand = true;
    std::unique_ptr<PanoImage> leftStrip;
    std::unique_ptr<PanoImage> rightStrip;
    int32_t pairIndex = 0;
    int32_t lastIndex = 0;
};

} // namespace vdr::singlerow
