#include "interpolation/AutoCrop.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/ImageRenderer.h"
#include "render/PanoramaProjection.h"

namespace vdr {

namespace {

constexpr double minimumMapSide = 100.0;
constexpr double minimumYawRange = 0.1;
constexpr double fullTurnTolerance = 0.0001;
constexpr double areaFloorShare = 0.3;
constexpr double coveredFloorShare = 0.75;
constexpr double lookBackSpan = 0.1;
constexpr double emptyShareLimit = 0.01;

bool isEmpty(const uint8_t* pixel)
{
    return pixel[3] == 255;
}

int64_t countEmpty(const tbaseImageData& map)
{
    int64_t empty = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        const uint8_t* row = map.getRow(y);
        for (int32_t x = 0; x < map.width; ++x)
            empty += isEmpty(row + 4 * x) ? 1 : 0;
    }
    return empty;
}

struct HistoryEntry {
    double length;
    double empty;
};

} // namespace

bool autoCropMapSize(double yawRange, double pitchRange, int32_t& width, int32_t& height)
{
    if (yawRange < minimumYawRange)
        return false;
    double w = std::max(yawRange * autoCropPixelsPerDegree, 1.0);
    double h = std::max(pitchRange * autoCropPixelsPerDegree, 1.0);
    if (w < minimumMapSide) {
        h = h * minimumMapSide / w;
        w = minimumMapSide;
    }
    if (h < minimumMapSide) {
        w = w * minimumMapSide / h;
        h = minimumMapSide;
    }
    width = int32_t(w);
    height = int32_t(h);
    return width >= 4 && height >= 4;
}

double edgeEmptyFraction(const tbaseImageData& map, const CoverageRect& rect, int32_t side, int32_t& length,
                         int32_t& covered)
{
    int32_t empty = 0;
    int32_t n = 0;
    switch (side) {
    case 0:
    case 1: {
        const int32_t x = side == 0 ? rect.left : rect.right;
        for (int32_t y = rect.top; y <= rect.bottom; ++y, ++n)
            empty += isEmpty(map.getRow(y) + 4 * x) ? 1 : 0;
        break;
    }
    case 2:
    case 3: {
        const uint8_t* row = map.getRow(side == 2 ? rect.top : rect.bottom);
        for (int32_t x = rect.left; x <= rect.right; ++x, ++n)
            empty += isEmpty(row + 4 * x) ? 1 : 0;
        break;
    }
    default:
        return 0.0;
    }
    length = n;
    covered = n - empty;
    return n > 0 ? double(empty) / double(n) : 0.0;
}

void erodeCoverage(tbaseImageData& map, bool wraps)
{
    const int32_t w = map.width;
    const int32_t h = map.height;
    if (w <= 0 || h <= 0)
        return;
    // A pixel is emptied when its 3 x 3 neighbourhood holds an empty pixel:
    // each row's empty flags spread one column each way, then one row each
    // way, from the map as it was before any pixel was emptied. Three rows
    // of spread flags are kept (above, this one, below): the row below is
    // spread before this row is written, so every flag comes from the map
    // as it was.
    const size_t width = size_t(w);
    std::vector<uint8_t> rows(3 * width);
    auto spreadRow = [&](int32_t y, uint8_t* out) {
        const uint8_t* row = map.getRow(y);
        auto flag = [row](size_t x) { return uint8_t(isEmpty(row + 4 * x) ? 1 : 0); };
        // Columns beyond the map count as empty unless the map wraps round.
        const uint8_t first = flag(0);
        const uint8_t last = flag(width - 1);
        const uint8_t beforeFirst = wraps ? last : 1;
        const uint8_t afterLast = wraps ? first : 1;
        if (width == 1) {
            out[0] = uint8_t(beforeFirst | first | afterLast);
            return;
        }
        uint8_t previous = beforeFirst;
        uint8_t current = first;
        for (size_t x = 0; x + 1 < width; ++x) {
            const uint8_t next = flag(x + 1);
            out[x] = uint8_t(previous | current | next);
            previous = current;
            current = next;
        }
        out[width - 1] = uint8_t(previous | current | afterLast);
    };
    uint8_t* above = rows.data();
    uint8_t* middle = above + width;
    uint8_t* below = middle + width;
    spreadRow(0, middle);
    std::memcpy(above, middle, width);
    for (int32_t y = 0; y < h; ++y) {
        // Rows beyond the map are not looked at: the last row is its own below.
        if (y + 1 < h)
            spreadRow(y + 1, below);
        else
            std::memcpy(below, middle, width);
        uint8_t* row = map.getRow(y);
        for (size_t x = 0; x < width; ++x)
            if (above[x] | middle[x] | below[x])
                std::memset(row + 4 * x, 255, 4);
        uint8_t* spent = above;
        above = middle;
        middle = below;
        below = spent;
    }
}

CoverageRect shrinkToCoverage(const tbaseImageData& map, bool wraps)
{
    const int32_t w = map.width;
    const int32_t h = map.height;
    CoverageRect rect{0, 0, w - 1, h - 1};
    const double total = double(w) * double(h);
    double covered = total - double(countEmpty(map));
    const double coveredFloor = coveredFloorShare * covered;
    double area = total;
    const double areaFloor = areaFloorShare * total;
    std::vector<HistoryEntry> history;

    while (covered > coveredFloor) {
        double fraction[4] = {0.0, 0.0, 0.0, 0.0};
        int32_t length[4] = {0, 0, 0, 0};
        int32_t coveredCount[4] = {0, 0, 0, 0};
        for (int32_t side = wraps ? 2 : 0; side < 4; ++side)
            fraction[side] = edgeEmptyFraction(map, rect, side, length[side], coveredCount[side]);
        int32_t chosen = 0;
        for (int32_t side = 1; side < 4; ++side)
            if (fraction[side] > fraction[chosen])
                chosen = side;
        if (fraction[chosen] == 0.0)
            break;

        history.push_back({double(length[chosen]) / total, double(length[chosen] - coveredCount[chosen]) / total});
        // A run of edges that together are long but almost full means the
        // border is reached: stop before eating into covered pixels.
        double lengthSum = 0.0;
        double emptySum = 0.0;
        bool stop = false;
        for (size_t k = history.size(); k-- > 0;) {
            lengthSum += history[k].length;
            emptySum += history[k].empty;
            if (lengthSum >= lookBackSpan) {
                stop = emptySum > 0.0 && emptySum < emptyShareLimit;
                break;
            }
        }
        if (stop)
            break;

        switch (chosen) {
        case 0:
            if (rect.left >= rect.right - 2)
                return rect;
            ++rect.left;
            break;
        case 1:
            if (rect.right <= rect.left + 2)
                return rect;
            --rect.right;
            break;
        case 2:
            if (rect.top >= rect.bottom - 2)
                return rect;
            ++rect.top;
            break;
        default:
            if (rect.bottom <= rect.top + 2)
                return rect;
            --rect.bottom;
            break;
        }
        covered -= double(coveredCount[chosen]);
        area -= double(length[chosen]);
        if (area <= areaFloor)
            break;
    }
    return rect;
}

CoverageRect cropOfCoverage(tbaseImageData& map, bool wraps)
{
    bool anyCovered = false;
    for (int32_t y = 0; y < map.height && !anyCovered; ++y) {
        const uint8_t* row = map.getRow(y);
        for (int32_t x = 0; x < map.width; ++x)
            if (!isEmpty(row + 4 * x)) {
                anyCovered = true;
                break;
            }
    }
    if (!anyCovered)
        return CoverageRect{0, 0, map.width - 1, map.height - 1};
    erodeCoverage(map, wraps);
    return shrinkToCoverage(map, wraps);
}

bool computeAutoCrop(const InputImages& images, PanoramaBounds& bounds, int32_t /*cylindrical*/,
                     ColorManagement* colorManagement)
{
    std::vector<RenderImage> records;
    buildInputSamplers(std::span<InputImage* const>(images.data(), images.size()), records, Nearest,
                       colorManagement);
    AngularExtent extent;
    panoramaExtent(records, extent);

    const double yawRange = extent.yawMax - extent.yawMin;
    const double pitchRange = extent.tiltMax - extent.tiltMin;
    int32_t w = 0, h = 0;
    if (!autoCropMapSize(yawRange, pitchRange, w, h))
        return false;
    const bool wraps = std::fabs(yawRange - 360.0) < fullTurnTolerance;

    auto map = std::make_unique<PanoImage>(w, h, kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        std::memset(map->getRow(y), 255, size_t(w) * 4);

    RenderInImgData destination(map.get());
    PanoramaProjection projection;
    projection.kind = projectionSpherical;
    projection.extent[0] = extent.yawMin;
    projection.extent[1] = extent.yawMax;
    projection.extent[2] = extent.tiltMin;
    projection.extent[3] = extent.tiltMax;
    // Blend mode 0: a pixel is written only while it is still empty.
    KvRenderer::renderImagesSimple(records, &destination, w, h, nullptr, projection, nullptr, colorManagement, 0,
                                   0, 0, 0);

    const CoverageRect rect = cropOfCoverage(*map, wraps);

    const double yawStep = yawRange / double(w);
    const double pitchStep = pitchRange / double(h);
    bounds.yawMin = extent.yawMin + double(rect.left) * yawStep;
    bounds.yawMax = extent.yawMax - double(w - 1 - rect.right) * yawStep;
    bounds.pitchMin = extent.tiltMin + double(rect.top) * pitchStep;
    bounds.pitchMax = extent.tiltMax - double(h - 1 - rect.bottom) * pitchStep;
    return true;
}

} // namespace vdr
