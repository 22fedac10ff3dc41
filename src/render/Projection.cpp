#include "render/Projection.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <mutex>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/OutlineClipper.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

struct PointBuffer {
    std::unique_ptr<MappedPoint[]> points;
    size_t capacity = 0;

    MappedPoint* reserve(size_t count)
    {
        if (capacity < count) {
            points.reset();
            capacity = 0;
            points.reset(new MappedPoint[count]);
            capacity = count;
        }
        return points.get();
    }
};

std::vector<PointBuffer>& pointBufferTable()
{
    static std::vector<PointBuffer> table;
    return table;
}

} // namespace

void initWorkerPointBuffers()
{
    std::vector<PointBuffer>& table = pointBufferTable();
    const size_t slots = size_t(std::max(ThreadPool::workerSlotCount(), 1));
    if (table.size() < slots)
        table.resize(slots);
}

MappedPoint* workerPointBuffer(int32_t width, int32_t step)
{
    const size_t count = size_t(std::max(width, 1)) * size_t(std::max(step, 0) + 1);
    std::vector<PointBuffer>& table = pointBufferTable();
    assert(mayUseSlotScratch() && "point buffers used from a stream-pool worker");
    const int slot = ThreadPool::currentWorkerSlot();
    assert(slot >= 0 && size_t(slot) < table.size() && "point buffers not created for this worker slot");
    if (slot >= 0 && size_t(slot) < table.size())
        return table[size_t(slot)].reserve(count);
    // A thread outside the table (buffers not created yet) keeps its own.
    thread_local PointBuffer own;
    return own.reserve(count);
}

} // namespace vdr

namespace KvRenderer {

using vdr::MappedPoint;
using vdr::RenderImage;
using vdr::ThreadPool;

namespace {

bool emptyRect(const trect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

trect intersect(const trect& a, const trect& b)
{
    return trect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

int32_t ceilDiv(int32_t a, int32_t b)
{
    return (a + b - 1) / b;
}

// Serialises the stripe renders of exposure fusion and HDR.
std::mutex& stripeLock()
{
    static std::mutex lock;
    return lock;
}

void markEmpty(MappedPoint& p)
{
    p = MappedPoint{-1.0, -1.0, -100.0};
}

bool valid(const MappedPoint& p)
{
    return p.radius >= 0.0;
}

// Bisection refinement along one line of points (a row or a column). at(k)
// is the point at position k, mapExact(k) maps it exactly. The span runs
// from `start` to start + span, cut to the last position below `end`.
template <class At, class Exact>
void refineLine(At&& at, Exact&& mapExact, int32_t start, int32_t end, int32_t span, double seamLimit)
{
    for (;;) {
        int32_t index = start + span;
        if (index >= end) {
            // The far end is the last position of the line, so the fraction
            // below must be measured to it, not to `end`.
            index = end - 1;
            span = index - start;
        }
        if (span <= 1)
            return;
        const MappedPoint a = at(start);
        const MappedPoint b = at(index);
        const bool va = valid(a);
        const bool vb = valid(b);
        if (!va && !vb) {
            for (int32_t k = start + 1; k < index; ++k)
                markEmpty(at(k));
            return;
        }
        if (va && vb) {
            if (seamLimit > 0.0 && std::fabs(a.x - b.x) > seamLimit) {
                for (int32_t k = start + 1; k < index; ++k)
                    mapExact(k);
                return;
            }
            const double inv = 1.0 / span;
            for (int32_t k = start + 1; k < index; ++k) {
                const double t = (k - start) * inv;
                MappedPoint& p = at(k);
                p.x = a.x + (b.x - a.x) * t;
                p.y = a.y + (b.y - a.y) * t;
                p.radius = a.radius + (b.radius - a.radius) * t;
            }
            return;
        }
        const int32_t half = span / 2;
        mapExact(start + half);
        if (half > 1)
            refineLine(at, mapExact, start, end, half, seamLimit);
        span -= half;
        if (span <= 1)
            return;
        start += half;
    }
}

} // namespace

Projection::Projection(bool sampledIn) : sampled(sampledIn) {}

Projection::~Projection() = default;

void Projection::prepare(int32_t count, int32_t width, int32_t height)
{
    const bool changed = count != imageCount || int32_t(mappers.size()) != count;
    imageCount = count;
    outputWidth = width;
    outputHeight = height;
    bandImages.clear();
    if (changed)
        bandImages.reserve(size_t(std::max(count, 0)));
    totalTiles = 0;
    tilesDone = 0;
    progress = nullptr;
    progressInfo = nullptr;
    tiles.clear();
    if (changed)
        mappers.assign(size_t(std::max(count, 0)), Mapper());
    coverage.assign(size_t(std::max(count, 0)), {});
}

void Projection::setImages(std::vector<RenderImage>& renderImages, int32_t width, int32_t height,
                           const vdr::tProjectionParams& clipBlock, const vdr::tProjectionParams& panoramaBlock,
                           const vdr::Matrix4& orientation, bool wrapYaw)
{
    prepare(int32_t(renderImages.size()), width, height);
    const trect bounds{0, 0, width, height};
    for (size_t j = 0; j < renderImages.size(); ++j) {
        const RenderImage& r = renderImages[j];
        const vdr::PanoImage* image = r.versionOfLevel();
        if (!image || !r.inputImage)
            continue;
        const vdr::CameraGeometry& geometry = r.inputImage->geometry;
        vdr::tProjectionParams imageBlock;
        geometry.mapperParametersWithCrop(imageBlock, *image, orientation, geometry.focalLengthPixels(*image));
        Mapper m;
        geometry.mapperParametersInverse(m.backwardTarget, *image, true);
        Mapper::setupProjection(m.backwardTarget, true);
        m.backwardSource = panoramaBlock;
        Mapper::setupProjection(m.backwardSource, false);
        m.wrapYaw = wrapYaw;
        mappers[j] = m;

        std::vector<vdr::BorderPoint> outline;
        vdr::sampleImageBorder(32, outline, image->width, image->height, geometry.distortion.get(), geometry);
        vdr::OutlineClipper clipper(imageBlock, clipBlock, 0);
        clipper.coveredRects(outline, bounds, coverage[j]);
    }
}

void Projection::setImagesPreview(const OutlineList& outlines, const BlockList& forwardBlocks,
                                  const BlockList& backwardBlocks, int32_t width, int32_t height,
                                  const vdr::tProjectionParams& clipBlock,
                                  const vdr::tProjectionParams& panoramaBlock, int32_t passThrough, bool wrapYaw)
{
    prepare(1, width, height);
    if (outlines.empty() || forwardBlocks.empty() || backwardBlocks.empty())
        return;
    Mapper m;
    m.backwardTarget = backwardBlocks.front();
    Mapper::setupProjection(m.backwardTarget, true);
    m.backwardSource = panoramaBlock;
    Mapper::setupProjection(m.backwardSource, false);
    m.wrapYaw = wrapYaw;
    mappers[0] = m;
    std::vector<vdr::BorderPoint> outline = outlines.front();
    vdr::OutlineClipper clipper(forwardBlocks.front(), clipBlock, passThrough);
    clipper.coveredRects(outline, trect{0, 0, width, height}, coverage[0]);
}

void Projection::coveredRect(const trect& rect, trect& out) const
{
    bool any = false;
    trect box{-1, -1, -1, -1};
    for (const std::vector<trect>& list : coverage)
        for (const trect& c : list) {
            const trect r = intersect(c, rect);
            if (emptyRect(r))
                continue;
            if (!any) {
                box = r;
                any = true;
            } else {
                box = trect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
            }
        }
    out = box;
}

void Projection::resetCounters()
{
    tiles.clear();
    tiles.reserve(size_t(std::max(totalTiles, 0)));
    pendingJobs.reset(new std::atomic<int32_t>[size_t(std::max(imageCount, 1))]);
    for (int32_t j = 0; j < imageCount; ++j)
        pendingJobs[size_t(j)].store(0, std::memory_order_relaxed);
}

void Projection::addJobs(int32_t image, int32_t band, const trect& tile, int32_t bandTop, TileJobList*& list)
{
    for (const trect& c : coverage[size_t(image)]) {
        const trect r = intersect(tile, c);
        if (emptyRect(r))
            continue;
        if (!list) {
            tiles.emplace_back();
            list = &tiles.back();
        }
        list->push_back(TileJob{r.left, r.top, r.right, r.bottom, image, band, bandTop});
        pendingJobs[size_t(image)].fetch_add(1, std::memory_order_relaxed);
    }
}

void Projection::cutBand(const trect& rect, int32_t band, int32_t top, int32_t bottom)
{
    const int32_t columns = ceilDiv(rect.right - rect.left, tileWidth);
    for (int32_t d = 0; d < columns; ++d) {
        if (cancelled())
            return;
        const trect tile{rect.left + d * tileWidth, top, std::min(rect.left + (d + 1) * tileWidth, rect.right),
                         bottom};
        TileJobList* list = nullptr;
        for (int32_t image : bandImages)
            addJobs(image, band, tile, top, list);
    }
}

namespace {

bool reachesBand(const std::vector<trect>& rects, int32_t top, int32_t bottom)
{
    for (const trect& r : rects)
        if (r.top < bottom && top < r.bottom)
            return true;
    return false;
}

bool hasKernel(const vdr::RenderPath* path, int32_t image)
{
    return path && size_t(image) < path->kernels.size() && path->kernels[size_t(image)] != nullptr;
}

} // namespace

void Projection::map(const trect& rectIn, vdr::RenderPath* renderPath, int32_t lastImage, bool reverse,
                     trect* covered, ProgressFn progressFn, const _tprogress_info* info)
{
    path = renderPath;
    progress = std::move(progressFn);
    progressInfo = info;
    trect rect = rectIn;
    if (covered) {
        coveredRect(rect, *covered);
        rect = intersect(rect, *covered);
    }
    if (emptyRect(rect))
        return;
    mapBottom_ = rect.bottom;
    totalTiles = ceilDiv(rect.bottom - rect.top, tileHeight) * ceilDiv(rect.right - rect.left, tileWidth);
    tilesDone = 0;
    if (ThreadPool::isControllingThread())
        vdr::mainPool.waitAll();
    resetCounters();

    const int32_t bands = ceilDiv(rect.bottom - rect.top, tileHeight);
    for (int32_t i = 0; i < bands; ++i) {
        const int32_t top = rect.top + i * tileHeight;
        const int32_t bottom = std::min(top + tileHeight, rect.bottom);
        bandImages.clear();
        bool lastQualifies = false;
        for (int32_t j = 0; j < imageCount; ++j) {
            // An image without kernel (an unsupported pixel type) would only
            // fault in its tile task.
            if (!hasKernel(path, j) || !reachesBand(coverage[size_t(j)], top, bottom))
                continue;
            if (j == lastImage)
                lastQualifies = true;
            else
                bandImages.push_back(j);
        }
        if (lastQualifies)
            bandImages.push_back(lastImage);
        if (reverse)
            std::reverse(bandImages.begin(), bandImages.end());
        if (cancelled())
            break;
        cutBand(rect, i, top, bottom);
    }
    renderTiles();
}

void Projection::map(const trect& rect, vdr::RenderPath* renderPath, ProgressFn progressFn,
                     const _tprogress_info* /* stripes report without a window */)
{
    path = renderPath;
    progress = std::move(progressFn);
    progressInfo = nullptr;
    if (emptyRect(rect))
        return;
    std::lock_guard<std::mutex> stripe(stripeLock());
    mapBottom_ = rect.bottom;
    totalTiles = ceilDiv(rect.bottom - rect.top, tileHeight) * ceilDiv(rect.right - rect.left, tileWidth);
    tilesDone = 0;
    if (ThreadPool::isControllingThread())
        vdr::mainPool.waitAll();
    resetCounters();

    const int32_t bands = ceilDiv(rect.bottom - rect.top, tileHeight);
    const int32_t columns = ceilDiv(rect.right - rect.left, tileWidth);
    for (int32_t i = 0; i < bands; ++i) {
        if (cancelled()) {
            tiles.clear();
            return;
        }
        const int32_t top = rect.top + i * tileHeight;
        const int32_t bottom = std::min(top + tileHeight, rect.bottom);
        bandImages.clear();
        for (int32_t j = imageCount - 1; j >= 0; --j) {
            if (cancelled()) {
                tiles.clear();
                return;
            }
            if (hasKernel(path, j) && reachesBand(coverage[size_t(j)], top, bottom))
                bandImages.push_back(j);
        }
        for (int32_t d = 0; d < columns; ++d) {
            const trect tile{rect.left + d * tileWidth, top,
                             std::min(rect.left + (d + 1) * tileWidth, rect.right), bottom};
            TileJobList* list = nullptr;
            for (int32_t image : bandImages)
                addJobs(image, i, tile, top, list);
        }
    }
    renderTiles();
    if (path && path->hook && !cancelled())
        path->hook(rect.top, path->images);
}

void Projection::renderTiles()
{
    const int32_t n = int32_t(tiles.size());
    if (n == 0)
        return;
    progressScale = n;
    progressBase = 0;
    if (progressInfo && progressInfo->scale > 0.0) {
        const double span = (progressInfo->end - progressInfo->start) / progressInfo->scale;
        progressScale = totalTiles;
        if (span > 0.0)
            progressScale = int32_t(totalTiles / span + 0.5);
        progressBase = int32_t(progressInfo->start * progressScale / progressInfo->scale + tilesDone);
    }
    // Without a window the caller receives the fraction of this call's tiles.
    auto converted = [this, n](double f) {
        return progressScale < 1 ? 0.0 : double(int32_t(f * n) + progressBase) / progressScale;
    };
    ThreadPool::ProgressFn loopProgress;
    const bool report = progress && ThreadPool::isControllingThread();
    if (progress)
        loopProgress = [this, converted](double f) { progress(converted(f)); };
    if (report)
        progress(converted(0.0));

    auto body = [this](int i) {
        if (cancelled())
            return;
        runTileList(tiles[size_t(i)]);
    };
    vdr::mainPool.loop(0, n, body, vdr::LoopPerIndex, loopProgress, 0, 0, 0);
    if (report)
        progress(converted(1.0));
    tilesDone += n;
    tiles.clear();
}

namespace {

// Maps only the runs of pixels of row y in [left, right) that are still
// empty in an RGBA8 destination. A kernel filling empty pixels reads the
// point of a pixel only when that pixel is empty as it reaches it, and it
// writes no pixel but the one it is at, so the points it reads are the same
// as after mapping the whole row. The tile's pixels belong to this task
// alone while it runs.
void mapEmptyRuns(const Mapper& m, MappedPoint* points, int32_t left, int32_t right, int32_t y,
                  vdr::RenderDestination& destination, const vdr::RenderInContext& context)
{
    const int32_t row = y + context.offsetY;
    const uint8_t* pixels = destination.lockRow(row, true) + 4 * int64_t(context.offsetX);
    int32_t x = left;
    while (x < right) {
        while (x < right && pixels[4 * int64_t(x) + 3] != 255)
            ++x;
        const int32_t start = x;
        while (x < right && pixels[4 * int64_t(x) + 3] == 255)
            ++x;
        if (x > start)
            m.mapRow(points, start, x, 1, y);
    }
    destination.unlockRow(row);
}

} // namespace

void Projection::runTileList(const TileJobList& list)
{
    // Filling empty RGBA8 pixels (the transparency 255 is empty) needs no
    // point where a pixel is already covered.
    const bool fillsEmpty = path->context && path->destination && path->context->blendMode == vdr::blendFillEmpty &&
                            path->destination->pixelType() == vdr::kPixelRgba8;
    for (const TileJob& job : list) {
        if (sampled) {
            mapTile(job);
        } else {
            const int32_t w = job.right - job.left;
            MappedPoint* points = vdr::workerPointBuffer(w, 1) - job.left;
            const Mapper& m = mappers[size_t(job.imageIndex)];
            const vdr::RenderInKernel kernel = path->kernels[size_t(job.imageIndex)];
            const bool skipCovered = fillsEmpty && m.mapsPointsAlone();
            for (int32_t y = job.top; y < job.bottom; ++y) {
                if (skipCovered)
                    mapEmptyRuns(m, points, job.left, job.right, y, *path->destination, *path->context);
                else
                    m.mapRow(points, job.left, job.right, 1, y);
                kernel(job.imageIndex, y, job.left, job.right, points, path->context);
            }
        }
        // Only the task whose decrement empties the count sees the image
        // done; every other job of it has finished by then.
        if (pendingJobs[size_t(job.imageIndex)].fetch_sub(1, std::memory_order_acq_rel) == 1 && path->release)
            path->release(mapBottom_, job.imageIndex, path->images);
    }
}

void Projection::mapTiles(const TileJobList& list)
{
    for (const TileJob& job : list)
        mapTile(job);
}

void Projection::mapTile(const TileJob& job)
{
    mapTileSampled(job, job.right - job.left, job.left, 0.0);
}

void Projection::mapTileSampled(const TileJob& job, int32_t ringWidth, int32_t ringOrigin, double seamLimit)
{
    const int32_t S = std::max(sampleStep, 1);
    const int32_t L = job.left, T = job.top, R = job.right, B = job.bottom;
    const int32_t W = R - L;
    const Mapper& m = mappers[size_t(job.imageIndex)];
    const vdr::RenderInKernel kernel = path->kernels[size_t(job.imageIndex)];
    MappedPoint* buffer = vdr::workerPointBuffer(ringWidth, S);
    auto rowOf = [&](int32_t y) { return buffer + size_t(y % (S + 1)) * size_t(ringWidth) - ringOrigin; };
    auto exact = [&](int32_t x, int32_t y) {
        MappedPoint& p = rowOf(y)[x];
        p.x = x;
        p.y = y;
        p.radius = 0.0;
        m.mapBackward(p);
    };
    auto render = [&](int32_t y) { kernel(job.imageIndex, y, L, R, rowOf(y), path->context); };
    auto mapRowSampled = [&](int32_t y) {
        MappedPoint* row = rowOf(y);
        if (W < S) {
            m.mapRow(row, L, R, 1, y);
        } else {
            m.mapRow(row, L, R, S, y);
            if ((R - 1 - L) % S != 0)
                exact(R - 1, y);
            for (int32_t x0 = L; x0 < R; x0 += S)
                refineLine([&](int32_t k) -> MappedPoint& { return row[k]; }, [&](int32_t k) { exact(k, y); }, x0,
                           R, S, seamLimit);
        }
        render(y);
    };
    auto refineColumns = [&](int32_t startRow, int32_t span) {
        for (int32_t c = L; c < R; ++c)
            refineLine([&](int32_t k) -> MappedPoint& { return rowOf(k)[c]; }, [&](int32_t k) { exact(c, k); },
                       startRow, B, span, seamLimit);
    };

    if (B - T < S) {
        for (int32_t y = T; y < B; ++y)
            mapRowSampled(y);
        return;
    }
    int32_t K = T;
    for (int32_t y = T; y < B; y += S) {
        mapRowSampled(y);
        if (y > T) {
            refineColumns(y - S, S);
            for (int32_t r = y - S + 1; r < y; ++r)
                render(r);
        }
        K = y;
    }
    if (B - 1 == K)
        return;
    mapRowSampled(B - 1);
    refineColumns(K, B - 1 - K);
    for (int32_t r = K + 1; r < B - 1; ++r)
        render(r);
}

} // namespace KvRenderer
