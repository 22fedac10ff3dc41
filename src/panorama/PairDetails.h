#pragma once

// The record of one neighbouring pair of a single-row panorama (image i and
// image i + 1): the overlap it was set up for, its blend range, the overlap
// histograms of both images and its detail tiles.

#include <cstdint>
#include <memory>
#include <vector>

#include "color/ImageHistogram.h"
#include "panorama/BitMask.h"
#include "panorama/DetailTile.h"

namespace vdr {
class PanoImage;
}

namespace vdr::singlerow {

// Fills the image's kernel table for its interpolation mode (cubic when it
// has none) unless it already is; samplers of several threads share it.
void prepareSampling(PanoImage& image);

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

    // ---- Detail search and warps.

    // Searches the tiles of the overlap (recursive halving, a coarse search
    // per half and a fine one per leaf) and clears the right image's
    // overlapBlended. A failed allocation ends the search; the tiles found
    // so far stay. report: progress by finished leaves.
    bool computeTiles(bool report);
    // The pair's offset field for one side (overlapWidth x overlapHeight
    // cells of dx, dy).
    void buildOffsetField(std::vector<float>& field, bool forLeft, bool report) const;
    // Resamples image's overlap region through the field into out (made
    // here, the overlap's size) and back into the image.
    bool warpStrip(PanoImage& image, std::unique_ptr<PanoImage>& out, const std::vector<float>& field,
                   bool isLeft, bool report);
    // Warps both overlaps, measures the strips and blends the overlap; only
    // when the right image is not overlapBlended, which it then is.
    bool applyDetails();
    // The warps and the measurement alone, without progress.
    bool applyDetailsQuiet();
    // Warps both overlaps (with progress) and keeps the strips for the
    // interactive blend.
    bool prepareBlendStrips();
    // Copies the kept strips back into both images and blends again.
    bool restoreStrip();
    // Whether the blend runs over several frequency bands with a seam
    // search: only for ranges wider than 24 columns.
    bool multiBandBlend() const { return multiBand && blendEnd - blendStart > 24; }
    // Blends the overlap inside the blend range and empties the parts of
    // either image's overlap outside it.
    bool blendOverlap();
    // The blend itself, of the pixels as they stand.
    bool blendInOneExposure();
    // Fills both strip histograms from the positions where neither strip is
    // empty: the flat ones alone where they are a tenth of them or more, and
    // of those the brightest wide band of levels where it is a twentieth
    // (the exposures are matched by these histograms).
    bool measureStrips(const PanoImage& leftWarped, const PanoImage& rightWarped);

    // ---- Tile editing.

    // Saves the right image's overlap, draws every tile's comparison into it
    // and marks the left image's overlap; endTileEdit undoes both and
    // applies the (edited) tiles.
    bool beginTileEdit();
    bool endTileEdit();
    // Draws tile t's comparison of the two images into the right image.
    void renderTileOverlay(uint32_t t);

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
    // The positions the two strips share, whether the strip histograms
    // count them all or their flat ones alone: the overlap's size, which
    // decides whether the overlap may tell the exposures at all.
    uint64_t stripSharedPixels = 0;
    bool multiBand = true;
    // How much of the images' own exposures the render applies (the
    // options' per-image strength, 0 without per-image exposures): the
    // overlap is blended with the right image at the left one's exposure,
    // so that each image's exposure, applied to its part of the blend,
    // meets its neighbour's.
    double exposureStrength = 0.0;
    std::unique_ptr<PanoImage> leftStrip;
    std::unique_ptr<PanoImage> rightStrip;
    int32_t pairIndex = 0;
    int32_t lastIndex = 0;
    // The seam of the last blend: one bit per pixel of the blend range (set:
    // the left image's), its first column at seamColumn of the overlap.
    std::unique_ptr<BitMask> seamMask;
    int32_t seamColumn = 0;

private:
    struct SearchContext;
    void subdivide(SearchContext& search, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dx, int32_t dy,
                   int32_t step, int32_t level);
    void refineRegion(SearchContext& search, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dx,
                      int32_t dy, int32_t level, bool wide);
    void refineTile(SearchContext& search, DetailTile& tile, int32_t step);
    bool warpBoth(std::unique_ptr<PanoImage>& leftOut, std::unique_ptr<PanoImage>& rightOut, bool report);
};

} // namespace vdr::singlerow
