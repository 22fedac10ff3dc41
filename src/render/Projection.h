#pragma once

// The tile renderer: renders a set of render images into a destination in the
// panorama's projection. The output rectangle is cut into tiles (64 x 64 by
// default); each tile gets one job per image whose covered rectangles reach
// it, and every tile runs as one task of mainPool. A job maps its pixels into
// the image through the image's Mapper, either exactly (every pixel) or
// sampled (exact on a grid, refined by bisection where validity changes,
// interpolated elsewhere), and hands every row to the image's render-in
// kernel. Per image it counts the jobs still to run, so the render path can
// release an image's loaded data once its last job of the current map call
// is done.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "image/Geometry.h"
#include "panorama/CameraGeometry.h"
#include "render/MappedPoint.h"
#include "render/Mapper.h"
#include "render/ProjectionParams.h"

namespace vdr {
class RenderPath;
struct RenderImage;

// Creates the table of point buffers, one per global worker slot, after the
// pools have started (ThreadPool::workerSlotCount() slots).
void initWorkerPointBuffers();

// The calling thread's point buffer of at least width x (step + 1) points;
// its contents are not kept when it grows. The buffer is found by the global
// worker slot, which mainPool and streamPool workers share (slots 1..n) and
// every thread no pool started has as 0: tile tasks therefore run on
// mainPool, or inline on the thread that renders, and never as streamPool
// tasks, or two threads would write one buffer.
MappedPoint* workerPointBuffer(int32_t width, int32_t step);

} // namespace vdr

namespace KvRenderer {

using vdr::_tprogress_info;
using vdr::trect;

// The work of one image in one tile: the tile cut to one covered rectangle
// of the image.
struct TileJob {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t imageIndex = 0;
    int32_t bandIndex = 0;
    int32_t bandTop = 0;
};

// 32-byte aligned storage for job lists.
template <class T>
struct AlignedJobAllocator {
    using value_type = T;
    AlignedJobAllocator() = default;
    template <class U>
    AlignedJobAllocator(const AlignedJobAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(32))); }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p, std::align_val_t(32)); }
    friend bool operator==(const AlignedJobAllocator&, const AlignedJobAllocator&) { return true; }
};

using TileJobList = std::vector<TileJob, AlignedJobAllocator<TileJob>>;

class Projection {
public:
    using ProgressFn = std::function<void(double)>;
    using CancelFn = std::function<bool()>;
    using OutlineList = std::vector<std::vector<vdr::BorderPoint>>;
    using BlockList = std::vector<vdr::tProjectionParams>;

    // Sizes -1, no images, tile 64 x 64, sample step 8.
    explicit Projection(bool sampled = true);
    virtual ~Projection();
    Projection(const Projection&) = delete;
    Projection& operator=(const Projection&) = delete;

    // Starts a set-up for imageCount images of a width x height output:
    // default Mappers and empty coverage lists, no tiles, no progress.
    void prepare(int32_t imageCount, int32_t width, int32_t height);

    // One Mapper and the covered rectangles per render image: the image
    // (of the record's level) mapped backward from panoramaBlock, its border
    // clipped through clipBlock after `orientation`.
    void setImages(std::vector<vdr::RenderImage>& renderImages, int32_t width, int32_t height,
                   const vdr::tProjectionParams& clipBlock, const vdr::tProjectionParams& panoramaBlock,
                   const vdr::Matrix4& orientation, bool wrapYaw);

    // The same for exactly one image whose outline and blocks the caller
    // gives; only the first element of each list is used.
    void setImagesPreview(const OutlineList& outlines, const BlockList& forwardBlocks,
                          const BlockList& backwardBlocks, int32_t width, int32_t height,
                          const vdr::tProjectionParams& clipBlock, const vdr::tProjectionParams& panoramaBlock,
                          int32_t passThrough, bool wrapYaw);

    // Renders `rect` of the output through `path`. lastImage (-1 none) is
    // rendered last in every band; reverse reverses each band's order;
    // covered (when given) receives the rectangle the images cover, and the
    // render is cut to it. Images whose kernel slot is null get no jobs.
    void map(const trect& rect, vdr::RenderPath* path, int32_t lastImage, bool reverse, trect* covered,
             ProgressFn progress, const _tprogress_info* progressInfo);
    // The stripe form: serialised with every other stripe render, images
    // from the highest index down, cancel tested per band and image, and the
    // path's hook called with rect.top when the stripe was rendered.
    void map(const trect& rect, vdr::RenderPath* path, ProgressFn progress, const _tprogress_info* progressInfo);

    // The bounding box of all covered rectangles cut to rect; all -1 when empty.
    void coveredRect(const trect& rect, trect& out) const;

    // Sampled mapping of one job, and of every job of a list in turn.
    virtual void mapTile(const TileJob& job);
    virtual void mapTiles(const TileJobList& list);

    int32_t outputWidth = -1;
    int32_t outputHeight = -1;
    int32_t totalTiles = 0;
    int32_t tilesDone = 0;
    bool sampled = true;
    int32_t imageCount = 0;
    std::vector<int32_t> bandImages;
    std::vector<Mapper> mappers;
    std::vector<std::vector<trect>> coverage;
    std::vector<TileJobList> tiles;
    std::unique_ptr<std::atomic<int32_t>[]> pendingJobs;
    int32_t tileWidth = 64;
    int32_t tileHeight = 64;
    vdr::RenderPath* path = nullptr;
    ProgressFn progress;
    const _tprogress_info* progressInfo = nullptr;
    int32_t sampleStep = 8;
    CancelFn cancel;
    int32_t progressBase = 0;
    int32_t progressScale = 1;

protected:
    // Runs every tile list on mainPool; releases the lists afterwards.
    void renderTiles();
    void runTileList(const TileJobList& list);
    // The sampled mapping on a ring of step + 1 rows of ringWidth points,
    // whose column x lies at x - ringOrigin. With seamLimit > 0 a span whose
    // valid ends lie farther apart than seamLimit in source x is mapped
    // exactly instead of interpolated: it crosses a 360-degree seam.
    void mapTileSampled(const TileJob& job, int32_t ringWidth, int32_t ringOrigin, double seamLimit);

private:
    bool cancelled() const { return cancel && cancel(); }
    void cutBand(const trect& rect, int32_t band, int32_t top, int32_t bottom);
    void addJobs(int32_t image, int32_t band, const trect& tile, int32_t bandTop, TileJobList*& list);
    void resetCounters();
    int32_t mapBottom_ = 0;
};

} // namespace KvRenderer
