// The tile search of a pair's detail alignment: the overlap is halved
// recursively, each half searched coarsely on reduced, embossed crops for a
// displacement of the right image against the left one, and every leaf
// refined on a 3 x 3 neighbourhood per halving of the reduction step.

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ImageHistogram.h"
#include "image/PanoImage.h"
#include "panorama/PairDetails.h"
#include "panorama/TileDifference.h"

namespace vdr::singlerow {

namespace {

constexpr double kNoMatch = 1e7;

// The reduced, embossed crops of one comparison and their statistics.
struct CropPair {
    std::unique_ptr<PanoImage> left;
    std::unique_ptr<PanoImage> right;
    double contrast = 0.0; // the smaller of the crops' largest channel deviation
    bool bright = false;   // a crop's channel means add up to 384 or more
};

double largestDeviation(const ImageHistogram& h)
{
    return std::max({h.red.stdDev, h.green.stdDev, h.blue.stdDev});
}

double meanSum(const ImageHistogram& h)
{
    return h.red.mean + h.green.mean + h.blue.mean;
}

} // namespace

struct PairDetails::SearchContext {
    int32_t minTileSize = 16;
    int32_t iterations = 6;
    int32_t range = 66;    // percent of a tile side
    int32_t threshold = 9; // contrast below which nothing is searched
    int32_t brightness = 0;
    bool report = false;
};

namespace {

// The crops of the rectangle [x0, x1) x [y0, y1) (overlap coordinates) at
// displacement (dx, dy) with the centre shift (mx, my), grown by (mx0, my0)
// on every side and reduced by step.
CropPair makeCrops(const PanoImage& left, const PanoImage& right, int32_t ow, int32_t x0, int32_t y0, int32_t x1,
                   int32_t y1, int32_t mx, int32_t my, int32_t dx, int32_t dy, int32_t marginX, int32_t marginY,
                   int32_t step, int32_t brightness)
{
    const int32_t oy = right.offsetY;
    const int32_t leftShift = left.width - ow;
    const int32_t leftDown = oy > 0 ? oy : 0;
    const int32_t rightDown = oy < 0 ? -oy : 0;
    // Brightness offsets are in the crops' source units: 16-bit channels
    // take the 8-bit offset by their high byte.
    const int32_t leftOffset = left.bytesPerPixel == 8 ? -brightness * 256 : -brightness;
    const int32_t rightOffset = right.bytesPerPixel == 8 ? brightness * 256 : brightness;
    CropPair crops;
    crops.left = left.createCroppedReducedCopy(x0 + mx + leftShift - marginX, y0 + my - marginY + leftDown,
                                               x1 + mx + leftShift + marginX, y1 + my + marginY + leftDown, step,
                                               leftOffset);
    crops.right = right.createCroppedReducedCopy(x0 + mx - dx - marginX, y0 + my - dy - marginY + rightDown,
                                                 x1 + mx - dx + marginX, y1 + my - dy + marginY + rightDown, step,
                                                 rightOffset);
    embossImage(*crops.left);
    embossImage(*crops.right);
    ImageHistogram a(crops.left.get());
    ImageHistogram b(crops.right.get());
    a.recompute(-1.0, 0.0, 0.0);
    b.recompute(-1.0, 0.0, 0.0);
    crops.contrast = std::min(largestDeviation(a), largestDeviation(b));
    crops.bright = meanSum(a) >= 384.0 || meanSum(b) >= 384.0;
    return crops;
}

} // namespace

bool PairDetails::computeTiles(bool report)
{
    if (!left || !right)
        return false;
    right->overlapBlended = false;
    tiles.clear();
    SearchContext search;
    search.minTileSize = std::clamp(appSettings.stitch.minTileSize, 8, 32);
    search.iterations = appSettings.stitch.iterations <= 1 ? 2 : std::min(appSettings.stitch.iterations, 8);
    search.range = appSettings.stitch.singleRowDetail[0];
    search.threshold = appSettings.stitch.singleRowDetail[1];
    search.report = report;
    expectedLeaves = leafCount(search.minTileSize, search.iterations);
    progressCount = 0;
    if (overlapWidth <= 0 || overlapHeight <= 0)
        return true;
    leftOverlapHistogram.computeStatistics();
    rightOverlapHistogram.computeStatistics();
    search.brightness = int32_t(std::floor((leftOverlapHistogram.grey.mean - rightOverlapHistogram.grey.mean) / 2.0));
    try {
        subdivide(search, 0, 0, overlapWidth, overlapHeight, 0, 0, 16, 0);
    } catch (const std::exception&) {
        // A crop that could not be made ends the search; the tiles found
        // so far stay.
    }
    return true;
}

void PairDetails::subdivide(SearchContext& search, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dx,
                            int32_t dy, int32_t step, int32_t level)
{
    const int32_t mw = (x1 - x0) / 2;
    const int32_t mh = (y1 - y0) / 2;
    if ((mw >= search.minTileSize || mh >= search.minTileSize) && level != search.iterations) {
        const bool wide = (y1 - y0) <= (x1 - x0);
        if (!wide) {
            refineRegion(search, x0, y0, x1, y0 + mh, dx, dy, level, wide);
            refineRegion(search, x0, y0 + mh, x1, y1, dx, dy, level, wide);
        } else {
            refineRegion(search, x0, y0, x0 + mw, y1, dx, dy, level, wide);
            refineRegion(search, x0 + mw, y0, x1, y1, dx, dy, level, wide);
        }
        return;
    }
    DetailTile tile{x0, y0, x1, y1, dx, dy};
    refineTile(search, tile, step);
    tiles.push_back(tile);
}

void PairDetails::refineRegion(SearchContext& search, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dx,
                               int32_t dy, int32_t level, bool wide)
{
    const int32_t ow = overlapWidth;
    // The displacement grows across the overlap: the centre column takes
    // its share.
    const int32_t m = x0 + (x1 - x0) / 2;
    const int32_t mx = int32_t(int64_t(dx) * m / ow);
    const int32_t my = int32_t(int64_t(dy) * m / ow);
    int32_t u = std::min(x1 - x0, y1 - y0) / 2;
    int32_t s = 1;
    while (u >= search.minTileSize) {
        u /= 2;
        s *= 2;
    }
    const int32_t lx = std::max((x1 - x0) * search.range / 100, 1);
    const int32_t ly = std::max((y1 - y0) * search.range / 100, 1);
    const int32_t Lx = std::max(lx / s, 1);
    const int32_t Ly = std::max(ly / s, 1);

    int32_t bestI = 0, bestJ = 0;
    CropPair crops = makeCrops(*left, *right, ow, x0, y0, x1, y1, mx, my, dx, dy, lx, ly, s, search.brightness);
    double c = crops.contrast;
    bool brighten = false;
    bool run = false;
    if (c > search.threshold) {
        run = true;
    } else if (c < search.threshold && !crops.bright) {
        c *= 2.0;
        brighten = true;
        run = c > search.threshold;
    }
    if (run) {
        int32_t rx, ry;
        if (wide) {
            ry = std::max(Ly / 3, 1);
            rx = Lx;
        } else {
            rx = std::max(Lx / 3, 1);
            ry = Ly;
        }
        if (level == 0) {
            rx = std::max(rx / 4, 1);
            ry = std::max(ry / 4, 1);
        } else if (level == 1) {
            rx = std::max(rx / 2, 1);
            ry = std::max(ry / 2, 1);
        }
        const double penalty = 5.0 + double((35 - int32_t(std::floor(std::min(c, 35.0)))) / 8);
        const double diagonal = std::sqrt(double(Lx) * Lx + double(Ly) * Ly);
        double best = 0.0, atZero = 0.0;
        bool first = true;
        for (int32_t j = -ry; j < ry; ++j)
            for (int32_t i = -rx; i < rx; ++i) {
                const CropWindow window{Lx - i / 2, Ly - j / 2, 2 * Lx - i / 2, 2 * Ly - j / 2};
                int32_t n = 0;
                const double d = windowDifference(window, i, j, *crops.left, *crops.right, &n, brighten);
                const int64_t area = int64_t(window.x1 - window.x0) * (window.y1 - window.y0);
                double e = int64_t(n) * 8 > area ? d : kNoMatch;
                e += 3.0;
                const double score = e + std::sqrt(double(i) * i + double(j) * j) * penalty * e / diagonal;
                if (i == 0 && j == 0)
                    atZero = score;
                if (first || score < best) {
                    best = score;
                    bestI = i;
                    bestJ = j;
                    first = false;
                }
            }
        if (atZero >= kNoMatch)
            bestI = bestJ = 0;
    }
    crops = CropPair();
    subdivide(search, x0, y0, x1, y1, dx - bestI * s, dy - bestJ * s, s, level + 1);
}

void PairDetails::refineTile(SearchContext& search, DetailTile& tile, int32_t step)
{
    const int32_t ow = overlapWidth;
    const int32_t m = tile.x0 + (tile.x1 - tile.x0) / 2;
    int32_t t = step;
    while (t > 1) {
        const int32_t half = t / 2;
        const int32_t mx = int32_t(int64_t(tile.dx) * m / ow);
        const int32_t my = int32_t(int64_t(tile.dy) * m / ow);
        const CropPair crops = makeCrops(*left, *right, ow, tile.x0, tile.y0, tile.x1, tile.y1, mx, my, tile.dx,
                                         tile.dy, half, half, half, search.brightness);
        if (crops.contrast <= search.threshold)
            break;
        double best = kNoMatch;
        int32_t bestI = 0, bestJ = 0;
        for (int32_t j = -1; j <= 1; ++j)
            for (int32_t i = -1; i <= 1; ++i) {
                const double d = tileDifference(*crops.left, *crops.right, i, j);
                if (d < best) {
                    best = d;
                    bestI = i;
                    bestJ = j;
                }
            }
        if (best >= 750.0)
            break;
        tile.dx += half * bestI;
        tile.dy += half * bestJ;
        if (t < 4)
            break;
        t = half;
    }
    if (search.report) {
        uiProgressFraction(expectedLeaves > 0 ? double(progressCount) / expectedLeaves : 0.0);
        ++progressCount;
    }
}

} // namespace vdr::singlerow
