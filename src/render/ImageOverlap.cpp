#include "render/ImageOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/Random.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "render/Mapper.h"
#include "render/ViewPointQueries.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

constexpr float byteScale = 0.003921569f;

PanoImage* versionOf(InputImage& input, int32_t level)
{
    return const_cast<PanoImage*>(imageOfLevel(input, level));
}

// The image circle of a fisheye picture, as a squared-distance test.
struct CircleTest {
    bool active = false;
    double cx = 0.0, cy = 0.0, r2 = 0.0;

    CircleTest(const CameraGeometry& g, const tbaseImageProperties& size)
    {
        if (g.circleCentreX >= 0.0 && g.circleDiameter > 0.0) {
            active = true;
            cx = size.width * g.circleCentreX;
            cy = size.height * g.circleCentreY;
            const double m = std::min(size.width, size.height);
            r2 = m * m * 0.2304 * g.circleDiameter * g.circleDiameter;
        }
    }
    bool inside(double x, double y) const
    {
        if (!active)
            return true;
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r2;
    }
};

// Colour and opacity of one pixel: 8-bit (transparency byte) or half (opacity).
void decodeRgba8(const uint8_t* p, float* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = p[c] * byteScale;
    out[3] = p[3] == 255 ? 0.0f : (255 - p[3]) * byteScale;
}

void decodeHalf(const half* p, float* out)
{
    for (int c = 0; c < 4; ++c)
        out[c] = halfToFloat(p[c]);
}

bool samplableType(uint32_t type)
{
    return type == kPixelRgba8 || type == kPixelRgbaHalf;
}

using Direction = std::array<double, 3>;

struct Probe {
    std::array<Direction, 9> points{};
    Direction centre{};
    double diagonalAngle = 0.0;
};

Probe probeOf(const CameraGeometry& g, const tbaseImageProperties& size)
{
    Probe p;
    Vector4 corners[4];
    g.panoramaExtent(size, corners);
    for (int i = 0; i < 4; ++i)
        p.points[i] = {corners[i][0], corners[i][1], corners[i][2]};
    g.panoramaExtentCentred(size, corners);
    for (int i = 0; i < 4; ++i)
        p.points[4 + i] = {corners[i][0], corners[i][1], corners[i][2]};
    const Vector4 c = g.mapPoint(size, 0.0, 0.0);
    p.points[8] = {c[0], c[1], c[2]};
    p.centre = p.points[8];
    const double f = g.focalLengthPixels(size);
    const double h = size.halfDiagonal;
    const bool fisheye = g.distortion && (g.distortion->lensKind == 3 || g.distortion->lensKind == 4);
    p.diagonalAngle = fisheye ? 2.0 * h / f : 2.0 * std::atan(h / f);
    return p;
}

double angleBetween(const Direction& a, const Direction& b)
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double d = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(d, -1.0, 1.0));
}

struct IntoImage {
    KvRenderer::Mapper mapper;
    IntoImage(const CameraGeometry& g, const tbaseImageProperties& size)
    {
        KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
        g.mapperParametersInverse(mapper.backwardTarget, size, true);
        KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
    }
};

bool anyProbeInside(const Probe& probe, const tbaseImageProperties& size, const KvRenderer::Mapper& mapper,
                    double tolerance)
{
    for (const Direction& d : probe.points)
        if (directionInImage(size, mapper, d.data(), tolerance))
            return true;
    return false;
}

double placementSum(const CameraGeometry& g)
{
    return g.tiltY + g.tiltX + g.shiftX + g.shiftY + g.logScale;
}

} // namespace

bool overlapColourUsable(const float* c)
{
    const int above = (c[0] > 0.015f) + (c[1] > 0.015f) + (c[2] > 0.015f);
    const int below = (c[0] < 0.985f) + (c[1] < 0.985f) + (c[2] < 0.985f);
    return above >= 2 && below >= 2;
}

namespace {

// How many records drawOverlapSamples draws from `total` candidates.
int32_t drawnSampleCount(int64_t total, int32_t maxCount, double fraction)
{
    const double wanted = double(total) * fraction;
    int64_t target = wanted >= 0.0 ? int64_t(std::min(wanted, double(total))) : 0;
    if (target < 4) {
        if (total < 4)
            return 0;
        target = 4;
    }
    int64_t n = std::min<int64_t>({int64_t(std::max(maxCount, 0)), target, total});
    // The generator reaches only the first crtRandMax + 1 candidates; asking
    // for more distinct ones than that would never end.
    return int32_t(std::min<int64_t>(n, int64_t(crtRandMax) + 1));
}

} // namespace

int32_t drawOverlapSamples(std::vector<OverlapSample>& candidates, OverlapSample* samples, int32_t& count,
                           int32_t maxCount, double fraction)
{
    const int64_t total = int64_t(candidates.size());
    count = 0;
    if (total < 4)
        return 0;
    const int64_t n = drawnSampleCount(total, maxCount, fraction);
    for (int64_t i = 0; i < n; ++i) {
        int64_t k = crtRand() % total;
        while (candidates[size_t(k)].radiusA < 0.0)
            k = crtRand() % total;
        samples[i] = candidates[size_t(k)];
        candidates[size_t(k)].radiusA = -1.0;
    }
    count = int32_t(n);
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

namespace {

// What mapping the rows of A into B needs for one pair: built on one
// thread, then used by many at once.
struct PairMapping {
    PanoImage* a = nullptr;
    PanoImage* b = nullptr;
    bool usable = false;
    std::optional<CircleTest> circleA, circleB;
    KvRenderer::Mapper toPanorama;
    std::unique_ptr<IntoImage> intoB;
    bool floatA = false, floatB = false;
    double centreA = 0.0, centreB = 0.0;

    PairMapping(InputImage& imageB, InputImage& imageA)
        : a(versionOf(imageA, 0)), b(versionOf(imageB, 0))
    {
        if (!a || !b || !samplableType(a->pixelType) || !samplableType(b->pixelType))
            return;
        usable = true;
        circleA.emplace(imageA.geometry, *a);
        circleB.emplace(imageB.geometry, *b);
        imageA.geometry.mapperParameters(toPanorama.forwardSource, *a);
        KvRenderer::Mapper::setupProjection(toPanorama.forwardSource, true);
        KvRenderer::Mapper::setupProjection(toPanorama.forwardTarget, false);
        intoB = std::make_unique<IntoImage>(imageB.geometry, *b);
        floatA = isFloatPixelType(int32_t(a->pixelType));
        floatB = isFloatPixelType(int32_t(b->pixelType));
        centreA = std::sqrt(a->centerX * a->centerX + a->centerY * a->centerY);
        centreB = std::sqrt(b->centerX * b->centerX + b->centerY * b->centerY);
    }

    int32_t rows() const { return usable ? std::max(a->height, 0) : 0; }

    // Whether A's 8-bit colour at (k, j) differs from none of its
    // neighbours' by more than `limit` levels in any channel.
    bool flatAt(int32_t k, int32_t j, int32_t limit) const
    {
        const uint8_t* centre = a->getRow(j) + 4 * size_t(k);
        for (int32_t y = std::max(j - 1, 0); y <= std::min(j + 1, a->height - 1); ++y) {
            const uint8_t* row = a->getRow(y);
            for (int32_t x = std::max(k - 1, 0); x <= std::min(k + 1, a->width - 1); ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int32_t(row[4 * size_t(x) + size_t(c)]) - int32_t(centre[c])) > limit)
                        return false;
        }
        return true;
    }

    // The candidates of row j of A, in column order, and per candidate
    // whether A is flat round it (only with flatStep above 0 and an 8-bit
    // A; otherwise `flat` stays empty). B's kernel table must be bilinear
    // already.
    void mapRow(int32_t j, double flatStep, std::vector<OverlapSample>& found, std::vector<uint8_t>& flat)
    {
        const bool measure = flatStep > 0.0 && a->pixelType == kPixelRgba8;
        const int32_t limit = int32_t(std::lround(flatStep * 255.0));
        const uint8_t* row = a->getRow(j);
        for (int32_t k = 0; k < a->width; ++k) {
            if (!circleA->inside(k, j))
                continue;
            MappedPoint p{double(k), double(j), 0.0};
            toPanorama.mapForward(p);
            if (!intoB->mapper.mapBackward(p))
                continue;
            if (!circleB->inside(p.x, p.y))
                continue;
            if (!(p.x >= 0.0 && p.x < b->width && p.y >= 0.0 && p.y < b->height))
                continue;
            OverlapSample s;
            if (b->pixelType == kPixelRgba8) {
                uint8_t px[4];
                b->table.sampleRGBA8(p.x, p.y, px);
                decodeRgba8(px, s.colourB);
            } else {
                half px[4];
                b->table.sampleRGBAHalf(p.x, p.y, px);
                decodeHalf(px, s.colourB);
            }
            if (!(s.colourB[3] > 0.0f))
                continue;
            if (a->pixelType == kPixelRgba8)
                decodeRgba8(row + 4 * size_t(k), s.colourA);
            else
                decodeHalf(reinterpret_cast<const half*>(row) + 4 * size_t(k), s.colourA);
            if (!(s.colourA[3] > 0.0f))
                continue;
            if (!overlapColourUsable(s.colourA) || !overlapColourUsable(s.colourB))
                continue;
            // From the centre the mapping takes, between the middle pixels,
            // as the render measures the radius it removes the vignetting
            // at: the record's centre (width / 2) lies half a pixel off it,
            // a hundredth of the radius on these small copies, enough to
            // tilt the fitted vignetting.
            const double ax = k - (a->width - 1) * 0.5, ay = j - (a->height - 1) * 0.5;
            const double bx = p.x - (b->width - 1) * 0.5, by = p.y - (b->height - 1) * 0.5;
            s.radiusA = std::sqrt(ax * ax + ay * ay) / centreA;
            s.radiusB = std::sqrt(bx * bx + by * by) / centreB;
            s.floatA = floatA;
            s.floatB = floatB;
            found.push_back(s);
            if (measure)
                flat.push_back(flatAt(k, j, limit) ? 1 : 0);
        }
    }
};

// Pairs whose rows map in one parallel loop: enough to keep every worker
// busy, few enough that their candidates stay small.
constexpr size_t pairsPerLoop = 8;

} // namespace

void collectOverlapSamples(std::vector<OverlapPairRequest>& requests, double fraction,
                           const std::function<void(double)>& progress)
{
    for (size_t first = 0; first < requests.size(); first += pairsPerLoop) {
        if (progress)
            progress(double(first) / double(requests.size()));
        const size_t last = std::min(requests.size(), first + pairsPerLoop);
        std::vector<std::unique_ptr<PairMapping>> mappings;
        // Row r of the loop is row r - rowStart[q] of pair first + q.
        std::vector<int32_t> rowStart(1, 0);
        for (size_t q = first; q < last; ++q) {
            OverlapPairRequest& request = requests[q];
            request.count = 0;
            request.candidates = 0;
            mappings.push_back(std::make_unique<PairMapping>(*request.imageB, *request.imageA));
            if (mappings.back()->usable)
                mappings.back()->b->table.setImageMode(0);
            rowStart.push_back(rowStart.back() + mappings.back()->rows());
        }
        // The rows map in parallel; each pair's candidates keep their
        // row-major order, so that the draw picks the same samples with any
        // number of workers.
        std::vector<std::vector<OverlapSample>> rowCandidates(size_t(rowStart.back()));
        std::vector<std::vector<uint8_t>> rowFlat(size_t(rowStart.back()));
        vdr::mainPool.loop(
            0, rowStart.back(),
            [&](int r) {
                const size_t q = size_t(std::upper_bound(rowStart.begin(), rowStart.end(), r) - rowStart.begin()) - 1;
                mappings[q]->mapRow(r - rowStart[q], requests[first + q].flatStep, rowCandidates[size_t(r)],
                                    rowFlat[size_t(r)]);
            },
            vdr::LoopInterleaved, nullptr, 0, 0, 0);
        for (size_t q = first; q < last; ++q) {
            OverlapPairRequest& request = requests[q];
            const size_t from = size_t(rowStart[q - first]), to = size_t(rowStart[q - first + 1]);
            size_t total = 0;
            for (size_t r = from; r < to; ++r)
                total += rowCandidates[r].size();
            std::vector<OverlapSample> candidates, flat;
            candidates.reserve(total);
            for (size_t r = from; r < to; ++r) {
                // Only a request that measured flatness has a list of them.
                for (size_t i = 0; i < rowFlat[r].size(); ++i)
                    if (rowFlat[r][i])
                        flat.push_back(rowCandidates[r][i]);
                candidates.insert(candidates.end(), rowCandidates[r].begin(), rowCandidates[r].end());
                rowCandidates[r] = {};
                rowFlat[r] = {};
            }
            if (!mappings[q - first]->usable)
                continue;
            // Where A is textured, the small copies of the two images hold
            // its detail filtered on different grids, so the colours of one
            // point differ by far more than the exposures do. The flat
            // candidates give the pair the records it would have drawn
            // from all of them when they are enough; a pair with fewer
            // keeps its textured ones rather than lose its records.
            const int32_t wanted = drawnSampleCount(int64_t(candidates.size()), request.maxCount, fraction);
            if (request.flatStep > 0.0 && flat.size() < candidates.size() && flat.size() >= 4 &&
                flat.size() >= size_t(wanted)) {
                drawOverlapSamples(flat, request.samples, request.count, wanted, 1.0);
                request.candidates = int32_t(std::min<size_t>(candidates.size(), INT32_MAX));
            } else {
                request.candidates =
                    drawOverlapSamples(candidates, request.samples, request.count, request.maxCount, fraction);
            }
        }
    }
}

int32_t collectOverlapSamples(InputImage& imageB, InputImage& imageA, OverlapSample* samples, int32_t& count,
                              int32_t maxCount, double fraction)
{
    std::vector<OverlapPairRequest> one{{&imageB, &imageA, samples, maxCount, 0, 0}};
    collectOverlapSamples(one, fraction);
    count = one[0].count;
    return one[0].candidates;
}

void findOverlappingPairs(const std::vector<InputImage*>& images, std::vector<ImagePair>& pairs)
{
    const int32_t n = int32_t(images.size());
    for (int32_t i = 0; i + 1 < n; ++i) {
        const InputImage* first = images[size_t(i)];
        const PanoImage* firstImage = first ? imageOfLevel(*first, 1) : nullptr;
        if (!firstImage)
            continue;
        const Probe pi = probeOf(first->geometry, *firstImage);
        for (int32_t j = i + 1; j < n; ++j) {
            const InputImage* second = images[size_t(j)];
            const PanoImage* secondImage = second ? imageOfLevel(*second, 1) : nullptr;
            if (!secondImage)
                continue;
            const Probe pj = probeOf(second->geometry, *secondImage);
            bool hit = false;
            double x, y;
            for (const Direction& d : pi.points)
                hit = hit || mapPanoramaPointToImage(second, 1, d.data(), x, y);
            for (const Direction& d : pj.points)
                hit = hit || mapPanoramaPointToImage(first, 1, d.data(), x, y);
            if (hit)
                pairs.push_back({i, j});
        }
    }
}

bool imagesOverlap(const InputImage& image, const InputImage& other, double tolerance, double& overlapFraction)
{
    overlapFraction = 0.0;
    const PanoImage* mine = imageOfLevel(image, 2);
    const PanoImage* theirs = imageOfLevel(other, 2);
    if (!mine || !theirs)
        return false;
    const Probe p1 = probeOf(image.geometry, *mine);
    const Probe p2 = probeOf(other.geometry, *theirs);
    const double angle = angleBetween(p1.centre, p2.centre);
    overlapFraction = 1.0 - angle / std::max(p1.diagonalAngle, p2.diagonalAngle);
    if (angle > p1.diagonalAngle + p2.diagonalAngle)
        return false;
    const IntoImage intoOther(other.geometry, *theirs);
    if (anyProbeInside(p1, *theirs, intoOther.mapper, tolerance))
        return true;
    const IntoImage intoMine(image.geometry, *mine);
    return anyProbeInside(p2, *mine, intoMine.mapper, tolerance);
}

bool overlapsAnyImage(const InputImage& image, const std::vector<InputImage*>& images, double tolerance)
{
    if (images.empty())
        return false;
    const PanoImage* mine = imageOfLevel(image, 2);
    if (!mine)
        return false;
    const IntoImage intoMine(image.geometry, *mine);
    const Probe probe = probeOf(image.geometry, *mine);
    const bool mineUnplaced = placementSum(image.geometry) == 0.0;
    for (const InputImage* other : images) {
        if (!other)
            continue;
        const PanoImage* theirs = imageOfLevel(*other, 2);
        if (!theirs)
            continue;
        const Probe p2 = probeOf(other->geometry, *theirs);
        if (mineUnplaced && placementSum(other->geometry) == 0.0 &&
            angleBetween(probe.centre, p2.centre) > p2.diagonalAngle + probe.diagonalAngle)
            continue;
        const IntoImage intoOther(other->geometry, *theirs);
        if (anyProbeInside(probe, *theirs, intoOther.mapper, tolerance) ||
            anyProbeInside(p2, *mine, intoMine.mapper, tolerance))
            return true;
    }
    return false;
}

bool InputImage::overlaps(const InputImage& other, double tolerance, double& overlapFraction) const
{
    return imagesOverlap(*this, other, tolerance, overlapFraction);
}

bool InputImage::overlapsAny(const std::vector<InputImage*>& images, double tolerance) const
{
    return overlapsAnyImage(*this, images, tolerance);
}

void InputImages::findOverlappingPairs(std::vector<ImagePair>& pairs) const
{
    vdr::findOverlappingPairs(*this, pairs);
}

} // namespace vdr
