#include "render/blend/FmbBlendV2.h"

#include <algorithm>
#include <cstring>

#include "image/StreamImage.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/LevelStores.h"
#include "render/blend/StripeRows.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// Runs body(chunk rectangle, chunk index) for every chunk of the level on
// mainPool.
template <class Body>
void forEachChunk(LaplaceLevelData& level, const vdr::ThreadPool::ProgressFn& progress, Body&& body)
{
    const ChunkLayout layout = chunkLayout(level.coverRect.right - level.coverRect.left, vdr::mainPool.threadCount());
    vdr::mainPool.loop(
        0, level.chunkCount,
        [&](int k) {
            const vdr::trect chunk = chunkRect(level.rect, k, layout.width);
            if (chunk.left >= chunk.right && k > 0)
                return;
            body(chunk, k);
        },
        vdr::LoopPerIndex, progress, 0, 0, 0);
}

// A fine row of a band in the reduce direction, by the level's pixel type.
void reduceRow(int32_t a, LaplaceLevelData& level, const vdr::trect& chunk, int32_t k)
{
    switch (level.image->getPixelType()) {
    case vdr::kPixelRgba15:
        FmbBlendHDR::reduceRow16(a, level, chunk, k);
        break;
    case vdr::kPixelRgbaHalf:
        // Linear, unlike the fusion blender's companded reduce.
        reduceChunkRow<vdr::LevelHalf>(a, level, chunk, k,
                                       [](uint8_t* p, const vdr::GPixelF& s) { vdr::ReduceStoreHalf::store(p, s); });
        break;
    case vdr::kPixelRgbaFloat:
        reduceChunkRow<vdr::LevelFloat>(
            a, level, chunk, k, [](uint8_t* p, const vdr::GPixelF& s) { vdr::ReduceStoreFloat::store(p, s); });
        break;
    default:
        break;
    }
}

// Coarse row f expanded into the fine rows it completes and joined by
// `Mode` (0: Laplacian row, empty pixels left alone; 4: expand-add row).
template <int Mode>
void joinRow(int32_t f, LaplaceLevelData& level, const vdr::trect& chunk, int32_t k, bool toOutput)
{
    vdr::withLevelTraits(level.image->getPixelType(), [&](auto traits) {
        using Traits = decltype(traits);
        expandChunkRow<Traits>(f, level, chunk, k, [&](uint8_t* p, const vdr::GPixelF& s) {
            vdr::joinStore<Traits, Mode>(p, s, toOutput);
        });
    });
}

std::unique_ptr<uint8_t[]> emptyRow(const StreamImage& image)
{
    const size_t bytes = size_t(image.getWidth()) * size_t(image.bytesPerPixel);
    auto row = std::make_unique<uint8_t[]>(std::max<size_t>(bytes, 1));
    vdr::fillEmptyLevelPixels(row.get(), image.getWidth(), image.getPixelType());
    return row;
}

} // namespace

int32_t FmbBlendV2::expandBandHeight(int32_t w, int32_t h, int32_t span, const BlenderOptions& options)
{
    return options.limitStripeRows ? options.stripeHeight(w, h, 1) : span;
}

void FmbBlendV2::initLevels(FmbV2Params& params, LaplacePyramid& source, LaplacePyramid& destination,
                            const vdr::trect& region, int32_t levelCount, int32_t mode, bool wrap,
                            const BlenderOptions& options, BlendMask* mask)
{
    params.levelCount = levelCount;
    params.firstRow = region.top;
    params.levelHeight0 = destination.count() > 0 ? destination[0]->getHeight() : 0;
    initLevelRecords(params.levels, source, nullptr, destination, region, levelCount, mode, wrap, options, mask);
}

void FmbBlendV2::initLevelRecords(std::vector<LaplaceLevelData>& levels, LaplacePyramid& source,
                                  const LaplacePyramid* weights, LaplacePyramid& destination,
                                  const vdr::trect& region, int32_t levelCount, int32_t mode, bool wrap,
                                  const BlenderOptions& options, BlendMask* mask)
{
    const int32_t height0 = destination.count() > 0 ? destination[0]->getHeight() : 0;
    const std::array<float, 18> sharpness = vdr::levelSharpnessTable(levelCount, options.adaptive);
    auto weightLevel = [weights](int32_t i) -> StreamImage* {
        return weights != nullptr && i < weights->count() ? (*weights)[size_t(i)] : nullptr;
    };
    vdr::trect cover = region;
    vdr::trect work = region;
    work.bottom = height0;
    float scaleX = destination.count() > 0 ? float(destination[0]->getWidth()) : 0.0f;
    float scaleY = float(height0);
    levels.resize(size_t(levelCount));
    for (int32_t i = 0; i < levelCount; ++i) {
        LaplaceLevelData& rec = levels[size_t(i)];
        rec.level = i;
        rec.sharpness = sharpness[size_t(std::min(i, 17))];
        rec.resultImage = destination[size_t(i)];
        rec.blendMask = mask;
        rec.image = source[size_t(i)];
        rec.width = rec.resultImage->getWidth();
        rec.height = rec.resultImage->getHeight();
        rec.weightImage = weightLevel(i);
        rec.contrastFactor = options.tonemap.contrastFactor;
        if (i + 1 < levelCount) {
            rec.coarseImage = source[size_t(i + 1)];
            rec.coarseWidth = destination[size_t(i + 1)]->getWidth();
            rec.coarseHeight = destination[size_t(i + 1)]->getHeight();
            rec.coarseWeightImage = weightLevel(i + 1);
        }
        rec.maskScaleX = scaleX;
        rec.maskScaleY = scaleY;
        cover.right = std::min(cover.right, rec.width);
        cover.bottom = std::min(cover.bottom, rec.height);
        work.right = std::min(work.right, rec.width);
        work.bottom = std::min(work.bottom, rec.height);
        rec.coverRect = cover;
        rec.rect = work;
        rec.relativeRows = options.limitStripeRows;
        rec.firstRow = options.limitStripeRows ? rec.rect.top : 0;
        rec.coarseFirstRow = rec.firstRow / 2;
        for (auto& row : rec.rows)
            row = emptyRow(*rec.image);
        if (rec.weightImage != nullptr) {
            // Weights of rows outside the image are 0, not the empty colour.
            const size_t bytes = size_t(rec.image->getWidth()) * size_t(rec.weightImage->bytesPerPixel);
            for (auto& row : rec.weightRows)
                row = std::make_unique<uint8_t[]>(std::max<size_t>(bytes, 1));
        }
        rec.rowCursor = rec.rect.top - 2;
        rec.levelKind = mode;
        rec.wrap = wrap;
        resetChunkFilters(rec, rec.weightImage != nullptr);

        cover = {cover.left / 2, cover.top / 2, (cover.right + 1) / 2, (cover.bottom + 1) / 2};
        work = {work.left / 2, work.top / 2, (work.right + 1) / 2, (work.bottom + 1) / 2};
        scaleX *= 0.5f;
        scaleY *= 0.5f;
    }
    const bool linkWeights = levelCount > 0 && levels[0].weightImage != nullptr;
    for (int32_t i = 0; i + 1 < levelCount; ++i)
        for (size_t k = 0; k < 4; ++k) {
            levels[size_t(i)].coarseRows[k] = levels[size_t(i + 1)].rows[k].get();
            if (linkWeights)
                levels[size_t(i)].coarseWeightRows[k] = levels[size_t(i + 1)].weightRows[k].get();
        }
}

void FmbBlendV2::keepBandRows(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level)
{
    keepBandRows(rowBegin, rowEnd, params.levels, level);
}

void FmbBlendV2::keepBandRows(int32_t rowBegin, int32_t rowEnd, std::vector<LaplaceLevelData>& levels, int32_t level)
{
    LaplaceLevelData& rec = levels[size_t(level)];
    const int32_t k = std::min(rowEnd - rowBegin, 4);
    // Weight caches exist only on levels with a weight image.
    const bool weights = rec.weightImage != nullptr && rec.weightRows[0] != nullptr;
    if (k > 0) {
        for (int32_t j = k; j < 4; ++j) {
            std::swap(rec.rows[size_t(j - k)], rec.rows[size_t(j)]);
            if (weights)
                std::swap(rec.weightRows[size_t(j - k)], rec.weightRows[size_t(j)]);
        }
        const size_t bytes = size_t(rec.image->getWidth()) * size_t(rec.image->bytesPerPixel);
        const size_t weightBytes =
            weights ? size_t(rec.weightImage->getWidth()) * size_t(rec.weightImage->bytesPerPixel) : 0;
        for (int32_t i = 0; i < k; ++i) {
            uint8_t* cache = rec.rows[size_t(3 - i)].get();
            const int32_t row = rowEnd - 1 - i;
            const int32_t streamRow = rec.relativeRows ? row - rec.firstRow : row;
            if (streamRow >= 0 && streamRow < rec.image->getHeight()) {
                LockedRow in(rec.image, streamRow, true);
                std::memcpy(cache, in.get(), bytes);
            } else {
                vdr::fillEmptyLevelPixels(cache, rec.image->getWidth(), rec.image->getPixelType());
            }
            if (!weights)
                continue;
            uint8_t* weightCache = rec.weightRows[size_t(3 - i)].get();
            if (streamRow >= 0 && streamRow < rec.weightImage->getHeight()) {
                LockedRow in(rec.weightImage, streamRow, true);
                std::memcpy(weightCache, in.get(), weightBytes);
            } else {
                std::memset(weightCache, 0, weightBytes);
            }
        }
    }
    rec.firstRow = rowEnd;
    if (level > 0) {
        LaplaceLevelData& finer = levels[size_t(level - 1)];
        finer.coarseFirstRow = rowEnd;
        for (size_t j = 0; j < 4; ++j) {
            finer.coarseRows[j] = rec.rows[j].get();
            if (weights)
                finer.coarseWeightRows[j] = rec.weightRows[j].get();
        }
    }
}

template <int Mode>
void FmbBlendV2::reduceExpandStripe(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level,
                                    BlenderProgress& progress)
{
    LaplaceLevelData& rec = params.levels[size_t(level)];
    const int32_t top = rec.rect.top;
    const int32_t bottom = rec.rect.bottom;
    const int32_t N = params.levelCount;

    vdr::ThreadPool::ProgressFn keepAlive;
    if (level == 0 && progress.callback) {
        const auto callback = progress.callback;
        keepAlive = [callback](double) { callback(-1.0); };
    }
    forEachChunk(rec, keepAlive, [&](const vdr::trect& chunk, int32_t k) {
        for (int32_t a = rowBegin; a < rowEnd; ++a)
            if (a < bottom + 2)
                reduceRow(a, rec, chunk, k);
    });
    forEachChunk(rec, nullptr, [&](const vdr::trect& chunk, int32_t k) {
        for (int32_t i = rowBegin; i < rowEnd; ++i)
            if ((i & 1) == 0 && i > top - 2 && i < bottom + 4)
                joinRow<0>(i / 2 - 1, rec, chunk, k, false);
    });
    keepBandRows(rowBegin, rowEnd, params, level);

    if (N <= 1 || level > N - 2)
        return;
    int32_t first = INT32_MAX, last = INT32_MIN;
    auto join = [&](int32_t row) {
        first = std::min(first, row);
        last = std::max(last, row);
    };
    const LaplaceLevelData& coarsest = params.levels[size_t(N - 1)];
    for (int32_t a = rowBegin; a < rowEnd; ++a) {
        if ((a & 1) != 0)
            continue;
        const int32_t v = a / 2;
        if (level < N - 2) {
            join(v - 1);
            if (a >= bottom + 2) {
                join(v);
                join(v + 2);
            }
        } else if (v - 1 >= coarsest.rect.top && v - 1 < coarsest.rect.bottom) {
            join(v - 1);
        }
    }
    if (first > last)
        return;
    if (level < N - 2) {
        reduceExpandStripe<Mode>(first, last + 1, params, level + 1, progress);
    } else {
        LaplaceLevelData& top1 = params.levels[size_t(N - 1)];
        for (int32_t r = first; r <= last; ++r)
            FmbBlendHDR::mergeLevelRow(r, top1);
        keepBandRows(first, last + 1, params, N - 1);
    }
}

template void FmbBlendV2::reduceExpandStripe<0>(int32_t, int32_t, FmbV2Params&, int32_t, BlenderProgress&);

void FmbBlendV2::expandPyramid(FmbV2Params& params, int32_t level, BlenderStatus& status, bool& cancelFlag,
                               const BlenderOptions& options, bool toOutput)
{
    if (level < 0)
        return;
    for (LaplaceLevelData& rec : params.levels)
        rec.rowCursor = rec.rect.top - 2;
    const LaplaceLevelData& rec = params.levels[size_t(level)];
    const int32_t start = rec.rect.top - 2;
    const int32_t end = rec.rect.bottom + 4;
    const int32_t span = end - start;
    const int32_t h = std::max(1, expandBandHeight(params.levels[0].width, params.levels[0].height, span, options));
    status.progress.offset = 0.9;
    status.progress.scale = 0.1;
    for (int32_t k = 0; start + k * h < end; ++k) {
        expandStripeRek<4>(start + k * h, std::min(end, start + (k + 1) * h), params, level, status, cancelFlag,
                           options, toOutput);
        if (cancelFlag)
            break;
    }
}

template <int Mode>
void FmbBlendV2::expandStripeRek(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level,
                                 BlenderStatus& status, bool& cancelFlag, const BlenderOptions& options,
                                 bool toOutput)
{
    if (cancelFlag)
        return;
    LaplaceLevelData& rec = params.levels[size_t(level)];
    const int32_t top = rec.rect.top;
    const int32_t bottom = rec.rect.bottom;
    forEachChunk(rec, nullptr, [&](const vdr::trect& chunk, int32_t k) {
        for (int32_t i = rowBegin; i < rowEnd; ++i)
            if ((i & 1) == 0 && i > top - 2 && i < bottom + 4)
                joinRow<Mode>(i / 2 - 1, rec, chunk, k, toOutput);
    });
    rec.rowCursor = rowEnd;
    if (level < 1)
        return;

    LaplaceLevelData& finer = params.levels[size_t(level - 1)];
    const int32_t topF = finer.rect.top;
    const int32_t bottomF = finer.rect.bottom;
    const int32_t spanF = bottomF - topF + 6;
    const int32_t h = std::max(1, expandBandHeight(params.levels[0].width, params.levels[0].height, spanF, options));
    while (!cancelFlag && finer.rowCursor < bottomF + 4) {
        const int32_t start = std::max(topF - 2, finer.rowCursor);
        const int32_t end = std::min(bottomF + 4, start + h);
        if (start >= end)
            return;
        // The coarser rows this band needs are not final yet: a later band
        // of this level continues the walk.
        if (2 * rec.rowCursor - 4 < end && rec.rowCursor < bottom + 4)
            return;
        if (level - 1 == 0) {
            status.progress.report(double(start - topF + 2) / double(spanF));
            if (status.cancelRequested()) {
                cancelFlag = true;
                return;
            }
        }
        expandStripeRek<Mode>(start, end, params, level - 1, status, cancelFlag, options, toOutput);
    }
}

template void FmbBlendV2::expandStripeRek<4>(int32_t, int32_t, FmbV2Params&, int32_t, BlenderStatus&, bool&,
                                             const BlenderOptions&, bool);

void FmbBlendV2::freeLevelBuffers(FmbV2Params& params)
{
    for (LaplaceLevelData& rec : params.levels) {
        for (auto& row : rec.rows)
            row.reset();
        rec.coarseRows.fill(nullptr);
        rec.reduceLines.clear();
        rec.expandLines.clear();
        rec.weightLines.clear();
    }
    params.levels.clear();
}

} // namespace KvRenderer
