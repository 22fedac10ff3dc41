// The stripe pyramids of the fusion blender: one stripe of one set carried
// up the pyramid, level by level and only over the rows the stripe makes
// computable. Every layer is reduced into its next coarser level and turned
// into Laplacian rows; the rows are merged into the result pyramid inside
// the kernels, or fused over all layers of the set by their weights.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "registration/ExposureCorrection.h"
#include "render/Projection.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/PyramidFilter.h"
#include "render/renderin/PhotometricLookup.h"
#include "threading/TaskGraph.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// The row of a level's weight image the fusion reads, from the weight cache
// above firstRow; null outside [top, bottom) or the image.
uint8_t* fetchWeightRow(const LaplaceLevelData& level, int32_t r, int32_t top, int32_t bottom)
{
    if (r < top || r >= bottom || level.weightImage == nullptr)
        return nullptr;
    if (r < level.firstRow) {
        const int32_t entry = r - level.firstRow + 4;
        return entry >= 0 ? level.weightRows[size_t(entry)].get() : nullptr;
    }
    const int32_t row = level.relativeRows ? r - level.firstRow : r;
    if (row < 0 || row >= level.weightImage->getHeight())
        return nullptr;
    return level.weightImage->lockRow(row, true, vdr::ThreadPool::currentWorkerSlot());
}

void releaseWeightRow(const LaplaceLevelData& level, int32_t r)
{
    if (r < level.firstRow || level.weightImage == nullptr)
        return;
    const int32_t row = level.relativeRows ? r - level.firstRow : r;
    if (row >= 0 && row < level.weightImage->getHeight())
        level.weightImage->unlockRow(row);
}

float weightAt(const StreamImage* image, const uint8_t* row, int32_t x)
{
    if (image->getPixelType() == vdr::kPixelGrayHalf)
        return vdr::halfToFloat(vdr::half{vdr::load16(row + size_t(x) * 2, 0)});
    return vdr::loadFloat(row + size_t(x) * 4, 0);
}

bool hasPixelBlend(const std::vector<FmbHDRParams>& records)
{
    return !records.empty() && records.back().pixelBlendFrom >= 0;
}

// The mean at column x of the layer rows P[k] (k < n) whose pixel has
// opacity, with their largest opacity; false when no layer has opacity
// there. `contribution(k, v, bgr)` gives the layer's colour bgr for its
// pixel v and returns its weight.
template <bool Half, class Contribution>
bool layerMeanAt(size_t n, uint8_t* const* P, int32_t x, float* out, Contribution&& contribution)
{
    constexpr int bytes = Half ? 8 : 16;
    float s[3] = {0.0f, 0.0f, 0.0f};
    float S = 0.0f, A = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        if (P[k] == nullptr)
            continue;
        float v[4];
        const uint8_t* p = P[k] + size_t(x) * bytes;
        if constexpr (Half)
            vdr::LevelHalf::load(p, v);
        else
            std::memcpy(v, p, 16);
        if (!(v[3] > 0.0f))
            continue;
        float bgr[3];
        const float w = contribution(k, v, bgr);
        for (int c = 0; c < 3; ++c)
            s[c] += bgr[c] * w;
        A = std::max(A, v[3]);
        S += w;
    }
    if (!(A > 0.0f))
        return false;
    const float inverse = 1.0f / S;
    for (int c = 0; c < 3; ++c)
        out[c] = s[c] * inverse;
    out[3] = A;
    return true;
}

// The mean colour at column x of the layer rows P[k] (k < n) whose pixel
// has opacity, weighted by their weight rows Q[k], with their largest
// opacity; false when no layer has opacity there.
template <bool Half>
bool weightedMeanAt(const std::vector<FmbHDRParams>& records, int32_t levelIndex, size_t n, uint8_t* const* P,
                    uint8_t* const* Q, int32_t x, float* out)
{
    return layerMeanAt<Half>(n, P, x, out, [&](size_t k, const float* v, float* bgr) {
        const StreamImage* weights = records[k].levels[size_t(levelIndex)].weightImage;
        std::memcpy(bgr, v, 3 * sizeof(float));
        // A layer without weight still counts, so that a pixel whose layers
        // all weigh 0 gets their plain mean.
        return (Q[k] != nullptr ? weightAt(weights, Q[k], x) : 0.0f) + 1e-12f;
    });
}

template <bool Half>
void fuseLevelRowAs(int32_t r, std::vector<FmbHDRParams>& records, int32_t levelIndex, uint8_t** Q, uint8_t** P)
{
    if (records.empty())
        return;
    LaplaceLevelData& D = records[0].levels[size_t(levelIndex)];
    if (D.resultImage == nullptr || D.image == nullptr)
        return;
    const size_t n = records.size();
    const int32_t top = D.rect.top, bottom = D.rect.bottom;
    // The coarse levels come from the pixel blend as they are, the finer
    // ones are fused from the layers without it.
    const bool blended = hasPixelBlend(records);
    const bool coarse = blended && levelIndex >= records.back().pixelBlendFrom;
    for (size_t k = 0; k < n; ++k) {
        P[k] = Q[k] = nullptr;
        if (blended && (k + 1 == n) != coarse)
            continue;
        const LaplaceLevelData& level = records[k].levels[size_t(levelIndex)];
        P[k] = FmbBlendHDR::fetchLevelRow(level, r, {D.rect.left, top, D.rect.right, bottom}, true);
        Q[k] = coarse ? nullptr : fetchWeightRow(level, r, top, bottom);
    }
    constexpr int bytes = Half ? 8 : 16;
    if (r >= 0 && r < D.resultImage->getHeight()) {
        uint8_t* result = D.resultImage->lockRow(r, false, vdr::ThreadPool::currentWorkerSlot());
        for (int32_t x = D.rect.left; x < D.rect.right; ++x) {
            float fused[4];
            if (!weightedMeanAt<Half>(records, levelIndex, n, P, Q, x, fused))
                continue;
            uint8_t* d = result + size_t(x) * bytes;
            if constexpr (Half) {
                vdr::half h[4];
                vdr::floatRgbaToHalf(fused, h);
                uint8_t pixel[8];
                std::memcpy(pixel, h, 8);
                D.blendMask != nullptr ? vdr::mergeLevelPixelByMaskHalf(pixel, d, D, x, r)
                                       : vdr::mergeLevelPixelByAlphaHalf(pixel, d, D);
            } else {
                uint8_t pixel[16];
                std::memcpy(pixel, fused, 16);
                D.blendMask != nullptr ? vdr::mergeLevelPixelByMaskFloat(pixel, d, D, x, r)
                                       : vdr::mergeLevelPixelByAlphaFloat(pixel, d, D);
            }
        }
        D.resultImage->unlockRow(r);
    }
    for (size_t k = 0; k < n; ++k) {
        const LaplaceLevelData& level = records[k].levels[size_t(levelIndex)];
        if (P[k] != nullptr)
            FmbBlendHDR::releaseLevelRow(level, r);
        if (Q[k] != nullptr)
            releaseWeightRow(level, r);
        P[k] = Q[k] = nullptr;
    }
}

// The fusion form of the set's result levels: by record 0's level-0 result.
using FuseRow = void (*)(int32_t, std::vector<FmbHDRParams>&, int32_t, uint8_t**, uint8_t**);
FuseRow fuseFormOf(const std::vector<FmbHDRParams>& records)
{
    if (records.empty() || records[0].levels.empty() || records[0].levels[0].resultImage == nullptr)
        return nullptr;
    switch (records[0].levels[0].resultImage->getPixelType()) {
    case vdr::kPixelRgbaHalf:
        return FmbBlendHDR::fuseLevelRowHalf;
    case vdr::kPixelRgbaFloat:
        return FmbBlendHDR::fuseLevelRowFloat;
    default:
        // What fusing 16-bit levels would write is not settled: they stay unfused.
        return nullptr;
    }
}

// Row-pointer scratch of the fusion: one row of `records` entries per
// worker index (the calling thread's index included).
struct FusionScratch {
    explicit FusionScratch(size_t records)
        : perWorker(records),
          workers(size_t(std::max({vdr::mainPool.workerIndexCount(), vdr::ThreadPool::currentWorkerIndex() + 1, 1}))),
          weights(std::make_unique<uint8_t*[]>(workers * records)),
          levels(std::make_unique<uint8_t*[]>(workers * records))
    {
    }
    uint8_t** weightSlice() { return weights.get() + slice(); }
    uint8_t** levelSlice() { return levels.get() + slice(); }
    size_t slice() const
    {
        const size_t w = size_t(std::max(vdr::ThreadPool::currentWorkerIndex(), 0));
        return std::min(w, workers - 1) * perWorker;
    }
    size_t perWorker;
    size_t workers;
    std::unique_ptr<uint8_t*[]> weights;
    std::unique_ptr<uint8_t*[]> levels;
};

// Where one image of a fused layer lies in the layer's level, and the gains
// from its rendered pixels to what its camera recorded (clipped at 1) and
// to the panorama's common exposure. A layer renders each image at its
// stack's mean exposure, so one rendered level means different scene levels
// in different stacks' frames.
struct ExposureSpan {
    vdr::trect rect;
    float toShot = 1.0f;
    float toScene = 1.0f;
    // Set for an image of integer levels: its pixels were rendered through
    // its response curve and the colour conversion, so the gain applies
    // between those, where the fit found it.
    const vdr::KvRegistration::ExposureCorrection* curves = nullptr;
};

// The spans of every image of a layer's record, one per covered rectangle;
// `common` is the exposure factor of the common exposure.
std::vector<ExposureSpan> exposureSpansOf(const FmbHDRParams& record, float common)
{
    std::vector<ExposureSpan> spans;
    if (record.projection == nullptr)
        return spans;
    const std::vector<std::vector<vdr::trect>>& coverage = record.projection->coverage;
    for (size_t i = 0; i < record.renderImages.size() && i < coverage.size(); ++i) {
        const vdr::RenderImage& image = record.renderImages[i];
        const vdr::KvRegistration::ExposureCorrection* model =
            image.inputImage != nullptr ? image.inputImage->geometry.correction()
                                        : image.geometry != nullptr ? image.geometry->correction() : nullptr;
        ExposureSpan span;
        if (model != nullptr && model->fusionGain > 0.0f && std::isfinite(model->fusionGain)) {
            span.toShot = 1.0f / model->fusionGain;
            span.toScene = model->inverseExposureGain * common / model->fusionGain;
            const bool floating = image.image != nullptr && (image.image->pixelType == vdr::kPixelRgbaHalf ||
                                                             image.image->pixelType == vdr::kPixelRgbaFloat);
            if (!floating)
                span.curves = model;
        }
        for (const vdr::trect& rect : coverage[i]) {
            span.rect = rect;
            spans.push_back(span);
        }
    }
    return spans;
}

// The gains at column x of a row whose spans are `row`; the layer's first
// span where none holds x (a rendered pixel always lies in one).
const ExposureSpan& spanAt(const std::vector<const ExposureSpan*>& row, const ExposureSpan& fallback, int32_t x)
{
    for (const ExposureSpan* span : row)
        if (x >= span->rect.left && x < span->rect.right)
            return *span;
    return fallback;
}

// A rendered pixel (linear working colour) brought by `span`'s gain to the
// common exposure: for an image of integer levels back through the colour
// conversion, the output levels and its response curve to the fit's linear
// values, where the gain is a plain factor, and forward again. The black
// level takes a larger share of a dark frame's values than of a bright
// one's: read through the response alone, a frame brought up by a large
// gain comes out darker than the frames it meets.
void toCommonExposure(const ExposureSpan& span, const vdr::InternalCMS* cms, const float* v, float* out)
{
    if (span.curves == nullptr || cms == nullptr) {
        for (int c = 0; c < 3; ++c)
            out[c] = v[c] * span.toScene;
        return;
    }
    const float rgba[4] = {v[0], v[1], v[2], 1.0f};
    uint16_t encoded[4];
    vdr::InternalCMS::pixelFloatToRgba16(cms, rgba, encoded);
    float shown[3];
    for (int c = 0; c < 3; ++c) {
        const float linear = span.curves->linearizeShown(float(encoded[c]) * (1.0f / 65535.0f)) * span.toScene;
        shown[c] = linear < 1.0f ? vdr::renderin::curveAt(span.curves->outputCurveUnit, linear) : linear;
    }
    vdr::InternalCMS::transformRgbFloat(cms, shown, out);
}

// How far a recorded value may be trusted as a measure of the scene: fully
// below 0.86, not at all from 0.96 on, where a camera's channel clips.
float unclippedShare(float recorded)
{
    return std::clamp((0.96f - recorded) * 10.0f, 0.0f, 1.0f);
}

// Values above the knee come closer to 1 the brighter they are, so that
// what the exposures hold above the common exposure's white keeps its
// gradation instead of clipping; hue is kept by scaling all three channels.
void compressHighlights(float* bgr)
{
    constexpr float knee = 0.8f;
    const float m = std::max({bgr[0], bgr[1], bgr[2]});
    if (!(m > knee))
        return;
    const float room = 1.0f - knee;
    const float squeezed = knee + room * (1.0f - std::exp(-(m - knee) / room));
    const float f = squeezed / m;
    for (int c = 0; c < 3; ++c)
        bgr[c] *= f;
}

// The scene's colour at column x from the layer rows P[k] (k < n) whose
// pixel has opacity: each brought to the common exposure, weighted by its
// weight and by how far its recorded value lies below clipping; highlights
// above the knee compressed; the largest opacity. False when no layer has
// opacity there.
template <bool Half>
bool sceneMeanAt(const std::vector<FmbHDRParams>& records, int32_t levelIndex, size_t n, uint8_t* const* P,
                 uint8_t* const* Q, const std::vector<std::vector<const ExposureSpan*>>& rows,
                 const std::vector<ExposureSpan>& fallbacks, const vdr::InternalCMS* cms, int32_t x, float* out)
{
    const bool any = layerMeanAt<Half>(n, P, x, out, [&](size_t k, const float* v, float* bgr) {
        const ExposureSpan& span = spanAt(rows[k], fallbacks[k], x);
        const StreamImage* weights = records[k].levels[size_t(levelIndex)].weightImage;
        const float recorded = std::max({v[0], v[1], v[2]}) * span.toShot;
        toCommonExposure(span, cms, v, bgr);
        // A layer clipped everywhere still counts a little, so that a pixel
        // every exposure clips keeps their mean. Each stop between a layer's
        // exposure and the common one divides its weight by 8: the gains
        // that bring it there are the photometric fit's, exact only as far
        // as its response curve is, so where the exposure nearest the common
        // one holds the tone, its tone is kept.
        return ((Q[k] != nullptr ? weightAt(weights, Q[k], x) : 0.0f) + 1e-12f) *
               std::max(unclippedShare(recorded), 1e-4f) * std::exp2(-3.0f * std::abs(std::log2(span.toScene)));
    });
    if (any)
        compressHighlights(out);
    return any;
}

template <bool Half>
void blendLayerRowsAs(int32_t from, int32_t to, std::vector<FmbHDRParams>& records, int32_t level, float common,
                      const vdr::InternalCMS* cms)
{
    LaplaceLevelData& B = records.back().levels[size_t(level)];
    const size_t n = records.size() - 1;
    // Rows above firstRow were blended with the stripe before.
    from = std::max(from, B.firstRow);
    const int32_t height = B.relativeRows ? B.firstRow + B.image->getHeight() : B.image->getHeight();
    to = std::min(to, height);
    const vdr::trect rows{B.rect.left, std::max(from, B.rect.top - 2), B.rect.right, std::min(to, B.rect.bottom + 4)};
    if (rows.top >= rows.bottom || rows.left >= rows.right)
        return;
    const vdr::trect whole{rows.left, INT32_MIN, rows.right, INT32_MAX};
    constexpr int bytes = Half ? 8 : 16;
    std::vector<std::vector<ExposureSpan>> spans(n);
    std::vector<ExposureSpan> fallbacks(n);
    const bool scene = common > 0.0f;
    if (scene)
        for (size_t k = 0; k < n; ++k) {
            spans[k] = exposureSpansOf(records[k], common);
            if (!spans[k].empty())
                fallbacks[k] = spans[k].front();
        }
    FusionScratch scratch(n);
    vdr::mainPool.loop(
        rows.top, rows.bottom,
        [&](int r) {
            uint8_t* out = FmbBlendHDR::fetchLevelRow(B, r, whole, false);
            if (out == nullptr)
                return;
            uint8_t** P = scratch.levelSlice();
            uint8_t** Q = scratch.weightSlice();
            std::fill_n(P, n, nullptr);
            std::fill_n(Q, n, nullptr);
            for (size_t k = 0; k < n; ++k) {
                const LaplaceLevelData& layer = records[k].levels[size_t(level)];
                if (layer.image == nullptr || layer.image->getPixelType() != B.image->getPixelType())
                    continue;
                P[k] = FmbBlendHDR::fetchLevelRow(layer, r, whole, true);
                Q[k] = fetchWeightRow(layer, r, INT32_MIN, INT32_MAX);
            }
            std::vector<std::vector<const ExposureSpan*>> rowSpans(n);
            for (size_t k = 0; k < n && scene; ++k)
                for (const ExposureSpan& span : spans[k])
                    if (r >= span.rect.top && r < span.rect.bottom)
                        rowSpans[k].push_back(&span);
            for (int32_t x = rows.left; x < rows.right; ++x) {
                float blended[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                if (scene)
                    sceneMeanAt<Half>(records, level, n, P, Q, rowSpans, fallbacks, cms, x, blended);
                else
                    weightedMeanAt<Half>(records, level, n, P, Q, x, blended);
                uint8_t* d = out + size_t(x) * bytes;
                if constexpr (Half) {
                    vdr::half h[4];
                    vdr::floatRgbaToHalf(blended, h);
                    std::memcpy(d, h, 8);
                } else {
                    std::memcpy(d, blended, 16);
                }
            }
            for (size_t k = 0; k < n; ++k) {
                const LaplaceLevelData& layer = records[k].levels[size_t(level)];
                if (P[k] != nullptr)
                    FmbBlendHDR::releaseLevelRow(layer, r);
                if (Q[k] != nullptr)
                    releaseWeightRow(layer, r);
            }
            FmbBlendHDR::releaseLevelRow(B, r);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

} // namespace

std::pair<int32_t, int32_t> FmbBlendHDR::nextStripeWindow(int32_t from, int32_t to, int32_t y1, bool top,
                                                          int32_t levelCount, int32_t coarseTop,
                                                          int32_t coarseBottom)
{
    int32_t lo = 10'000'000, hi = -10'000'000;
    auto include = [&](int32_t row) {
        lo = std::min(lo, row);
        hi = std::max(hi, row);
    };
    for (int32_t y = from; y < to; ++y) {
        if ((y & 1) != 0)
            continue;
        const int32_t v = y / 2;
        if (!top) {
            include(v - 1);
            if (y >= y1 + 2) {
                include(v);
                include(v + 2);
            }
        } else if (levelCount > 1 && v - 1 >= coarseTop && v - 1 < coarseBottom) {
            include(v - 1);
        }
    }
    return {lo, hi + 1};
}

void FmbBlendHDR::expandSubtractChunk(ExpandSubtractKernel kernel, int32_t i, int32_t from, int32_t to,
                                      FmbHDRParams& record, const vdr::trect& rect, int32_t K, int32_t level) const
{
    if (kernel == nullptr)
        return;
    const vdr::trect chunk = chunkRect(rect, i, K);
    forEachCoarseRow(from, to, rect, [&](int32_t r) { kernel(r, record, chunk, i, level); });
}

void FmbBlendHDR::blendLayerRows(int32_t from, int32_t to, std::vector<FmbHDRParams>& records, int32_t level,
                                 float common, const vdr::InternalCMS* cms)
{
    if (records.size() < 2 || !hasPixelBlend(records) || size_t(level) >= records.back().levels.size())
        return;
    const StreamImage* image = records.back().levels[size_t(level)].image;
    if (image == nullptr)
        return;
    if (image->getPixelType() == vdr::kPixelRgbaHalf)
        blendLayerRowsAs<true>(from, to, records, level, common, cms);
    else if (image->getPixelType() == vdr::kPixelRgbaFloat)
        blendLayerRowsAs<false>(from, to, records, level, common, cms);
}

void FmbBlendHDR::fuseLevelRowHalf(int32_t r, std::vector<FmbHDRParams>& records, int32_t level,
                                   uint8_t** weightRows, uint8_t** levelRows)
{
    fuseLevelRowAs<true>(r, records, level, weightRows, levelRows);
}

void FmbBlendHDR::fuseLevelRowFloat(int32_t r, std::vector<FmbHDRParams>& records, int32_t level,
                                    uint8_t** weightRows, uint8_t** levelRows)
{
    fuseLevelRowAs<false>(r, records, level, weightRows, levelRows);
}

namespace {

// What one chunk of the stripe pyramid touches: columns [lo, hi) of one
// image, read or written. Image 2·L + 1 + 2·(levels + 1)·j is level L of
// layer j (its image, weights and row caches), image 2·L is result level L.
struct ColumnAccess {
    int32_t image;
    int32_t lo, hi;
    int32_t period; // the level's width: a wrapping level's columns repeat
    bool write;
};

bool overlaps(const ColumnAccess& a, const ColumnAccess& b)
{
    if (a.image != b.image || (!a.write && !b.write))
        return false;
    const int32_t p = std::max(a.period, b.period);
    if (p <= 0)
        return true;
    for (const int32_t shift : {-p, 0, p})
        if (a.lo + shift < b.hi && b.lo < a.hi + shift)
            return true;
    return false;
}

} // namespace

template <int Kind>
void FmbBlendHDR::reduceExpandStripeFlow(int32_t from, int32_t to, std::vector<FmbHDRParams>& records,
                                         int32_t level, BlenderProgress& progress, BlenderOptions& options)
{
    if (cancelled())
        return;
    std::function<void()> keepAlive;
    if (level == 0 && progress.callback) {
        const BlenderProgress::ReportFunction callback = progress.callback;
        keepAlive = [callback] { callback(-1.0); };
    }
    const int32_t workers = vdr::mainPool.threadCount();

    // The windows of every level the stripe reaches do not depend on what
    // the chunks write: level L's window makes the next one computable, up to
    // the level below the coarsest, whose window gives the coarsest rows to
    // merge.
    struct Window {
        int32_t level, from, to;
    };
    std::vector<Window> windows;
    const int32_t n = records[0].levelCount;
    int32_t mergeFrom = 0, mergeTo = 0;
    for (Window w{level, from, to};;) {
        windows.push_back(w);
        const bool top = w.level >= n - 2;
        const vdr::trect coarse =
            w.level + 1 < n ? records[0].levels[size_t(w.level + 1)].rect : vdr::trect{0, 0, 0, 0};
        const auto [lo, hi] = nextStripeWindow(w.from, w.to, records[0].levels[size_t(w.level)].rect.bottom, top, n,
                                               coarse.top, coarse.bottom);
        if (lo >= hi)
            break;
        if (top) {
            mergeFrom = lo;
            mergeTo = hi;
            break;
        }
        w = {w.level + 1, lo, hi};
    }

    // The chunks in the order the level loops would run them: per level the
    // reduce of every record, then the expand-subtract of every record. A
    // chunk waits for every earlier chunk that writes columns it touches or
    // touches columns it writes (its reads counted with two columns to spare
    // on every side of what the filters reach); so every image column sees
    // its reads and writes in the same order, and every chunk still runs its
    // rows in order on one task with its own line buffers.
    struct Item {
        bool expand;
        int32_t window, record, chunk, width;
        ExpandSubtractKernel kernel;
        ColumnAccess access[3];
        int32_t accesses;
    };
    std::vector<Item> items;
    const int32_t images = 2 * (n + 1);
    auto layerImage = [images](size_t record, int32_t L) { return 2 * L + 1 + images * int32_t(record); };
    for (size_t w = 0; w < windows.size(); ++w) {
        const int32_t L = windows[w].level;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t j = 0; j < records.size(); ++j) {
                LaplaceLevelData& data = records[j].levels[size_t(L)];
                const vdr::trect R = data.rect;
                const ChunkLayout layout = chunkLayout(R.right - R.left, workers);
                const int32_t fine = data.width;
                const int32_t coarse = size_t(L + 1) < records[j].levels.size() ? data.coarseWidth : 0;
                const bool expand = pass == 1;
                ExpandSubtractKernel kernel = nullptr;
                if (expand) {
                    const uint32_t type = data.image != nullptr ? data.image->getPixelType() : 0;
                    kernel = expandSubtractMember(
                        expandSubtractMemberIndex(Kind, data.weightImage != nullptr, options.hdrMode, type));
                }
                const int32_t count = std::min(
                    layout.count, int32_t(expand ? data.expandLines.size() : data.reduceLines.size()));
                for (int32_t i = 0; i < count; ++i) {
                    const vdr::trect c = chunkRect(R, i, layout.width);
                    Item item{expand, int32_t(w), int32_t(j), i, layout.width, kernel, {}, 0};
                    if (!expand) {
                        // The reduce writes the coarse columns of the even
                        // fine columns of its chunk.
                        item.access[0] = {layerImage(j, L), c.left - 4, c.right + 4, fine, false};
                        item.access[1] = {layerImage(j, L + 1), vdr::ceilHalf(c.left), vdr::ceilHalf(c.right), coarse,
                                          true};
                        item.accesses = 2;
                    } else {
                        item.access[0] = {layerImage(j, L + 1), vdr::floorHalf(c.left) - 4, vdr::ceilHalf(c.right) + 4,
                                          coarse, false};
                        item.access[1] = {layerImage(j, L), c.left, c.right, fine, true};
                        item.access[2] = {2 * L, c.left, c.right, fine, true};
                        item.accesses = 3;
                    }
                    items.push_back(item);
                }
            }
    }
    vdr::TaskGraph graph(items.size());
    for (size_t b = 0; b < items.size(); ++b)
        for (size_t a = 0; a < b; ++a) {
            bool depends = false;
            for (int32_t x = 0; x < items[a].accesses && !depends; ++x)
                for (int32_t y = 0; y < items[b].accesses && !depends; ++y)
                    depends = overlaps(items[a].access[x], items[b].access[y]);
            if (depends)
                graph.addDependency(a, b);
        }
    // The images the next set needs touch no level: the calling thread
    // creates them while the workers start on the chunks, and then joins
    // them.
    auto loadAhead = [this] {
        for (vdr::RenderImage* image : loadsAhead)
            if (!cancelled())
                image->loadStreamImage(loadsAheadColour, image->mode);
    };
    vdr::runTaskGraph(
        vdr::mainPool, workers - 1, graph,
        [&](size_t k) {
            if (cancelled())
                return;
            const Item& item = items[k];
            const Window& w = windows[size_t(item.window)];
            FmbHDRParams& record = records[size_t(item.record)];
            LaplaceLevelData& data = record.levels[size_t(w.level)];
            if (item.expand) {
                expandSubtractChunk(item.kernel, item.chunk, w.from, w.to, record, data.rect, item.width, w.level);
                return;
            }
            reduceRows(item.chunk, w.from, w.to, data, data.rect, item.width);
            if (data.weightImage != nullptr)
                reduceWeightRows(item.chunk, w.from, w.to, data, data.rect, item.width);
        },
        keepAlive, loadsAhead.empty() ? std::function<void()>() : std::function<void()>(loadAhead));
    if (cancelled())
        return;

    // No chunk of a coarser level reads what the row carry of a finer one
    // changes: the carry runs level after level, as the level loops left it.
    const int32_t last = windows.back().level;
    if (options.limitStripeRows)
        for (const Window& w : windows)
            for (FmbHDRParams& record : records)
                FmbHDRHelper::keepLastRows(w.from, w.to, record, w.level);
    if (mergeFrom >= mergeTo)
        return;
    for (int32_t r = mergeFrom; r < mergeTo; ++r)
        mergeLevelRow(r, records[0].levels[size_t(last + 1)]);
    if (options.limitStripeRows)
        for (FmbHDRParams& record : records)
            FmbHDRHelper::keepLastRows(mergeFrom, mergeTo, record, last + 1);
}

template <int Kind, int B>
void FmbBlendHDR::reduceExpandStripeFusion(int32_t from, int32_t to, std::vector<FmbHDRParams>& records,
                                           int32_t level, BlenderProgress& progress, BlenderOptions& options)
{
    if (records.empty() || level < 0 || level >= records[0].levelCount)
        return;
    if constexpr (B == 0) {
        reduceExpandStripeFlow<Kind>(from, to, records, level, progress, options);
    } else {
        // Inner loops only say that work goes on; the stripe loop reports the
        // fraction of the whole blend.
        vdr::ThreadPool::ProgressFn keepAlive;
        if (level == 0 && progress.callback) {
            const BlenderProgress::ReportFunction callback = progress.callback;
            keepAlive = [callback](double) { callback(-1.0); };
        }
        const int32_t workers = vdr::mainPool.threadCount();

        for (size_t j = 0; j < records.size(); ++j) {
            FmbHDRParams& record = records[j];
            LaplaceLevelData& data = record.levels[size_t(level)];
            const vdr::trect R = data.rect;
            const ChunkLayout layout = chunkLayout(R.right - R.left, workers);
            const int32_t count = std::min(layout.count, int32_t(data.reduceLines.size()));
            if (cancelled())
                return;
            vdr::mainPool.loop(
                0, count,
                [&](int i) {
                    if (cancelled())
                        return;
                    reduceRows(i, from, to, data, R, layout.width);
                    if (data.weightImage != nullptr)
                        reduceWeightRows(i, from, to, data, R, layout.width);
                },
                vdr::LoopInterleaved, keepAlive, 0, 0, 0);
            const uint32_t type = data.image != nullptr ? data.image->getPixelType() : 0;
            const ExpandSubtractKernel kernel = expandSubtractMember(
                expandSubtractMemberIndex(Kind, data.weightImage != nullptr, options.hdrMode, type));
            vdr::mainPool.loop(
                0, std::min(layout.count, int32_t(data.expandLines.size())),
                [&](int i) {
                    if (!cancelled())
                        expandSubtractChunk(kernel, i, from, to, record, R, layout.width, level);
                },
                vdr::LoopInterleaved, keepAlive, 0, 0, 0);
        }

        const FuseRow fuse = fuseFormOf(records);
        const LaplaceLevelData& first = records[0].levels[size_t(level)];
        const int32_t y0 = first.rect.top, y1 = first.rect.bottom;
        {
            FusionScratch scratch(records.size());
            vdr::mainPool.loop(
                from, to,
                [&](int b) {
                    if (cancelled() || fuse == nullptr)
                        return;
                    if ((b & 1) != 0 || b <= y0 - 2 || b >= y1 + 4)
                        return;
                    uint8_t** Q = scratch.weightSlice();
                    uint8_t** P = scratch.levelSlice();
                    for (const int32_t r : {b - 4, b - 3}) {
                        const vdr::trect rows{first.rect.left, y0, first.rect.right, y1};
                        if (fetchLevelRow(first, r, rows, true) == nullptr)
                            continue;
                        releaseLevelRow(first, r);
                        fuse(r, records, level, Q, P);
                    }
                },
                vdr::LoopInterleaved, keepAlive, 0, 0, 0);
        }

        if (options.limitStripeRows)
            for (FmbHDRParams& record : records)
                FmbHDRHelper::keepLastRows(from, to, record, level);

        // The coarser window these rows make computable.
        const int32_t n = records[0].levelCount;
        const bool top = level >= n - 2;
        const vdr::trect coarse =
            level + 1 < n ? records[0].levels[size_t(level + 1)].rect : vdr::trect{0, 0, 0, 0};
        const auto [lo, hi] = nextStripeWindow(from, to, y1, top, n, coarse.top, coarse.bottom);
        if (lo >= hi)
            return;
        if (!top) {
            reduceExpandStripeFusion<Kind, B>(lo, hi, records, level + 1, progress, options);
            return;
        }
        std::vector<uint8_t*> Q(records.size()), P(records.size());
        if (fuse != nullptr)
            for (int32_t r = lo; r < hi; ++r)
                fuse(r, records, level + 1, Q.data(), P.data());
        if (options.limitStripeRows)
            for (FmbHDRParams& record : records)
                FmbHDRHelper::keepLastRows(lo, hi, record, level + 1);
    }
}

template void FmbBlendHDR::reduceExpandStripeFusion<3, 0>(int32_t, int32_t, std::vector<FmbHDRParams>&, int32_t,
                                                          BlenderProgress&, BlenderOptions&);
template void FmbBlendHDR::reduceExpandStripeFusion<0, 1>(int32_t, int32_t, std::vector<FmbHDRParams>&, int32_t,
                                                          BlenderProgress&, BlenderOptions&);
template void FmbBlendHDR::reduceExpandStripeFusion<0, 0>(int32_t, int32_t, std::vector<FmbHDRParams>&, int32_t,
                                                          BlenderProgress&, BlenderOptions&);
template void FmbBlendHDR::reduceExpandStripeFusion<3, 1>(int32_t, int32_t, std::vector<FmbHDRParams>&, int32_t,
                                                          BlenderProgress&, BlenderOptions&);

} // namespace KvRenderer
