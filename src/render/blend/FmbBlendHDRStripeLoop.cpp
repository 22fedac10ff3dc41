// The stripe loop of the exposure-fusion and HDR blender: every stripe of
// the output is rendered layer by layer into the stripe buffers of the layer
// pyramids (or, for the simple preview types, straight into the result
// pyramid) and handed to the stripe pyramids, which merge it into the result
// pyramid. The input images a stripe needs are loaded ahead, in parallel.

#include <algorithm>
#include <cmath>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "platform/SystemInfo.h"
#include "render/Projection.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/RenderPipeline.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

bool emptyRect(const vdr::trect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The layer levels are filled again by the next set at once: their blocks
// keep their memory rather than going back to the system and faulting in
// again, page by page, while the workers wait.
void discardLevelContent(std::vector<LaplacePyramid>& pyramids)
{
    for (LaplacePyramid& pyramid : pyramids)
        for (StreamImage* level : pyramid.levels)
            if (level != nullptr)
                level->clearKeepingMemory();
}

} // namespace

void FmbBlendHDR::processStripes(std::vector<std::vector<FmbHDRParams>>& params, std::vector<ImageBox>& boxes,
                                 vdr::ColorManagement* colorManagement, RenderPipeline* pipeline)
{
    BlenderProgress& progress = status->progress;
    int32_t position = 0;
    int32_t h = std::max(1, options->stripeHeight(width, height, layerCount));
    int32_t stripes = (height + h - 1) / h;
    int32_t v = 0;
    if (!options->limitStripeRows) {
        stripes = 1;
        h = height;
        v = options->startLevel;
    } else if (stripes < 1) {
        return;
    }
    const FmbHDRParams* firstRecord = nullptr;
    for (const std::vector<FmbHDRParams>& set : params)
        if (!set.empty()) {
            firstRecord = &set.front();
            break;
        }
    const auto sets = int32_t(params.size());
    const int32_t limit = pipeline != nullptr ? pipeline->imagesPerGroup : 0;
    auto stripeOf = [&](int32_t s) {
        vdr::trect stripe{0, s * h, width, std::min((s + 1) * h, height)};
        if (v > 0 && firstRecord != nullptr && size_t(v) < firstRecord->levels.size()) {
            stripe.right = firstRecord->levels[size_t(v)].width;
            stripe.bottom = firstRecord->levels[size_t(v)].height;
        }
        return stripe;
    };
    // The images the preload and set load of the set after set i of stripe
    // s will create: the next set with records of this stripe, else the
    // first of the next stripe.
    auto nextLoads = [&](int32_t s, int32_t i) -> std::vector<vdr::RenderImage*> {
        for (int32_t t = s; t < stripes && t <= s + 1; ++t)
            for (int32_t k = t == s ? i + 1 : 0; k < sets; ++k)
                if (!params[size_t(k)].empty())
                    return imagesOfNextSet(position, params, boxes, size_t(k), stripeOf(t), limit);
        return {};
    };
    for (int32_t s = 0; s < stripes; ++s) {
        progress.offset = 0.0;
        progress.scale = 0.9;
        if (progress.callback)
            progress.report(double(s) / stripes);
        if (status->cancelRequested())
            return;
        const vdr::trect stripe = stripeOf(s);
        for (int32_t i = 0; i < sets; ++i) {
            std::vector<FmbHDRParams>& set = params[size_t(i)];
            if (set.empty())
                continue;
            if (progress.callback)
                progress.callback(-1.0);
            progress.offset = 0.9 * (s + double(i) / sets) / stripes;
            progress.scale = 0.9 / (double(sets) * stripes);
            if (status->cancelRequested())
                break;
            if (!options->skipBoundsList) {
                multithreadedPreload(position, params, boxes, stripe, colorManagement, limit);
                loadSetImages(set, stripe, colorManagement);
            }
            FmbHDRParams& first = set.front();
            if (size_t(v) >= first.levels.size())
                continue;
            const vdr::trect& r = first.levels[size_t(v)].rect;
            const int32_t rowFrom = std::max(r.top - 2, stripe.top);
            const int32_t rowTo = std::min(r.bottom + 4, stripe.bottom);
            const int32_t columnFrom = std::max(r.left, 0);
            const int32_t columnTo = std::min(r.right, stripe.right);
            if (rowFrom >= rowTo || columnFrom >= columnTo)
                continue;
            discardLevelContent(layerPyramids);
            discardLevelContent(weightPyramids);
            if (status->cancelRequested())
                break;
            for (size_t j = 0; j < set.size(); ++j) {
                FmbHDRParams& record = set[j];
                record.rowBegin = rowFrom;
                record.rowEnd = rowTo;
                if (record.pixelBlendFrom < 0 && size_t(v) < record.levels.size()) {
                    vdr::trect part = record.levels[size_t(v)].coverRect;
                    part.left = std::max(part.left, 0);
                    part.top = std::max(part.top, stripe.top);
                    part.right = std::min(part.right, stripe.right);
                    part.bottom = std::min(part.bottom, stripe.bottom);
                    if (!emptyRect(part))
                        renderStripe(record, int32_t(j), part, bool(progress.callback));
                }
                if (status->cancelRequested())
                    return;
                if (options->hdrMode == 3 || options->hdrMode == 4)
                    break;
            }
            // Blended once all layers of the set are rendered (mode 3 renders
            // them in its first record's pass); the simple preview types
            // render into the result instead.
            if (set.back().pixelBlendFrom >= 0 && (previewType == 8 || previewType == 16))
                blendLayerRows(rowFrom, rowTo, set, v, commonExposure,
                               colorManagement != nullptr ? &colorManagement->cms : nullptr);
            int32_t kind = first.levels.empty() ? -1 : first.levels[0].levelKind;
            bool fused = false;
            const int32_t mode = options->hdrMode;
            if ((mode == 1 || mode == 2 || mode == 3) && set.size() >= 2 && kind == kLevelKindLayer) {
                kind = kLevelKindReduce;
                fused = true;
            }
            if ((previewType == 8 || previewType == 16) && (kind == kLevelKindReduce || kind == kLevelKindLayer) &&
                first.levelCount > 1) {
                const int32_t p = options->startLevel;
                const LaplaceLevelData& level = first.levels[size_t(p)];
                const vdr::trect& q = level.rect;
                const int32_t from = std::max(first.rowBegin, q.top - 2);
                int32_t to;
                if (first.rowEnd < level.height)
                    to = std::min(first.rowEnd, q.bottom + 4);
                else
                    to = first.rowEnd < q.bottom ? first.rowEnd : q.bottom + 4;
                if (fused) {
                    reduceExpandStripeFusion<0, 1>(from, to, set, p, progress, *options);
                } else {
                    // The next set's images load while this set's chunks
                    // leave workers idle, rather than between the two sets.
                    loadsAhead = options->skipBoundsList ? std::vector<vdr::RenderImage*>() : nextLoads(s, i);
                    loadsAheadColour = colorManagement;
                    // Taken by this merge alone, also when it throws.
                    struct Taken {
                        std::vector<vdr::RenderImage*>& list;
                        ~Taken() { list.clear(); }
                    } taken{loadsAhead};
                    reduceExpandStripeFusion<3, 0>(from, to, set, p, progress, *options);
                }
            }
        }
        if (status->cancelRequested())
            return;
    }
}

void FmbBlendHDR::renderStripe(FmbHDRParams& params, int32_t layer, const vdr::trect& rect, bool report)
{
    const int32_t p = options->startLevel;
    if (size_t(p) >= params.levels.size())
        return;
    auto levelOf = [p](std::vector<LaplacePyramid>& pyramids, size_t k) -> StreamImage* {
        return k < pyramids.size() && size_t(p) < pyramids[k].levels.size() ? pyramids[k].levels[size_t(p)]
                                                                            : nullptr;
    };
    const bool layered = previewType == 8 || previewType == 16;
    vdr::RenderInStreamImage destination;
    destination.target = layered ? levelOf(layerPyramids, size_t(layer))
                                 : (size_t(p) < resultPyramid.levels.size() ? resultPyramid.levels[size_t(p)] : nullptr);
    if (destination.target == nullptr)
        return;
    // Only the layer levels are stripe buffers whose rows start at firstRow;
    // the result levels the simple types render into are full height.
    const int32_t rowOffset = layered && options->limitStripeRows ? -params.levels[size_t(p)].firstRow : 0;
    const int32_t mode = options->hdrMode;
    if (weightsOn && mode != 0)
        destination.mask = levelOf(weightPyramids, size_t(layer));
    if (mode == 3)
        for (size_t k = 1; k <= 2; ++k) {
            destination.layers[k] = levelOf(layerPyramids, k);
            destination.layerMasks[k] = weightsOn ? levelOf(weightPyramids, k) : nullptr;
        }

    int32_t blendMode = 0;
    int32_t weightMode = mode;
    if (previewType == 2) {
        blendMode = vdr::blendAverage;
    } else if (previewType == 4 || previewType == 1) {
        blendMode = previewType == 4 ? vdr::blendFeather : 0;
        weightMode = (mode == 1 || mode == 3) ? 0 : mode;
    }

    vdr::RenderInContext context;
    context.images = &params.renderImages;
    context.destination = &destination;
    context.offsetX = 0;
    context.offsetY = rowOffset;
    context.blendMode = blendMode;
    context.weightMode = weightMode;
    context.tonemap = options->tonemap;
    context.colour = options->colorManagement != nullptr ? &options->colorManagement->cms : nullptr;
    // White and empty in every destination type.
    const uint8_t white8[4] = {255, 255, 255, 255};
    const uint16_t white16[4] = {65535, 65535, 65535, 65535};
    const vdr::half whiteHalf[4] = {vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero};
    const float whiteFloat[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    std::copy(std::begin(white8), std::end(white8), context.backgroundRgba8);
    std::copy(std::begin(white16), std::end(white16), context.backgroundRgba16);
    std::copy(std::begin(whiteHalf), std::end(whiteHalf), context.backgroundHalf);
    std::copy(std::begin(whiteFloat), std::end(whiteFloat), context.backgroundFloat);

    const uint32_t type = destination.target->getPixelType();
    const int32_t renderType = (type == vdr::kPixelRgbaHalf || type == vdr::kPixelRgbaFloat) ? 0 : 1;
    vdr::RenderPath path(&params.renderImages, &destination, renderType, 2, &context);
    if (status->cancelRequested() || params.projection == nullptr)
        return;
    BlenderProgress& progress = status->progress;
    auto tick = [report, &progress](double) {
        if (report && progress.callback)
            progress.callback(-1.0);
    };
    params.projection->map(rect, &path, tick, nullptr);
}

std::vector<vdr::RenderImage*> FmbBlendHDR::missingSetImages(std::vector<FmbHDRParams>& set,
                                                             const vdr::trect& stripe, int32_t& tasks)
{
    // Images whose rows lie wholly above the stripe were rendered before and
    // may have been released; those below it come with their own stripe.
    std::vector<vdr::RenderImage*> missing;
    for (FmbHDRParams& record : set)
        for (vdr::RenderImage& image : record.renderImages)
            if (image.streamBacked && image.bounds.top < stripe.bottom && image.bounds.bottom > stripe.top &&
                image.streamImage.load(std::memory_order_acquire) == nullptr && image.versionOfLevel() != nullptr)
                missing.push_back(&image);
    tasks = 0;
    if (missing.empty())
        return missing;
    // As the preload: never more at once than a quarter of physical memory
    // holds.
    tasks = std::min(std::max(1, vdr::mainPool.threadCount()), int32_t(missing.size()));
    int64_t bytes = 0;
    if (const vdr::PanoImage* version = missing.front()->versionOfLevel())
        bytes = int64_t(version->getWidth()) * version->getHeight() * version->bytesPerPixel;
    const int64_t quarter = preloadMemoryQuarter();
    if (bytes > 0 && int64_t(missing.size()) * bytes > quarter)
        tasks = int32_t(std::clamp<int64_t>((quarter + bytes - 1) / bytes, 1, tasks));
    return missing;
}

void FmbBlendHDR::loadSetImages(std::vector<FmbHDRParams>& set, const vdr::trect& stripe,
                                vdr::ColorManagement* colorManagement)
{
    int32_t tasks = 0;
    const std::vector<vdr::RenderImage*> missing = missingSetImages(set, stripe, tasks);
    if (missing.empty())
        return;
    vdr::mainPool.loop(
        0, int32_t(missing.size()),
        [&](int k) { missing[size_t(k)]->loadStreamImage(colorManagement, missing[size_t(k)]->mode); },
        vdr::LoopChunked, nullptr, tasks, tasks, 0);
}

int64_t FmbBlendHDR::preloadMemoryQuarter()
{
    static const int64_t quarter = vdr::platform::queryMemoryStatus().totalPhysical / 4;
    return quarter;
}

std::vector<vdr::RenderImage*> FmbBlendHDR::preloadList(int32_t& position,
                                                        std::vector<std::vector<FmbHDRParams>>& params,
                                                        std::vector<ImageBox>& boxes, const vdr::trect& stripe,
                                                        int32_t limit, int32_t& tasks) const
{
    // A box whose set, layer or image no longer names a record and image
    // (its layer was dropped) is skipped.
    auto imageOf = [&params](const ImageBox& box) -> vdr::RenderImage* {
        if (box.set < 0 || size_t(box.set) >= params.size())
            return nullptr;
        std::vector<FmbHDRParams>& set = params[size_t(box.set)];
        if (box.layer < 0 || size_t(box.layer) >= set.size())
            return nullptr;
        std::vector<vdr::RenderImage>& images = set[size_t(box.layer)].renderImages;
        if (box.imageIndex < 0 || size_t(box.imageIndex) >= images.size())
            return nullptr;
        return &images[size_t(box.imageIndex)];
    };
    tasks = std::max(1, vdr::mainPool.threadCount());
    std::vector<ImageBox> list;
    for (auto index = size_t(std::max(position, 0)); index < boxes.size(); ++index) {
        const ImageBox& box = boxes[index];
        if (box.top >= stripe.top && imageOf(box) != nullptr)
            list.push_back(box);
        if (box.top > stripe.bottom && list.size() >= size_t(tasks))
            break;
        position = int32_t(index);
    }
    std::vector<vdr::RenderImage*> images;
    if (list.empty())
        return images;
    int64_t bytes = 0;
    if (const vdr::PanoImage* version = imageOf(list.front())->versionOfLevel())
        bytes = int64_t(version->getWidth()) * version->getHeight() * version->bytesPerPixel;
    const int64_t quarter = preloadMemoryQuarter();
    if (bytes > 0 && int64_t(list.size()) * bytes > quarter)
        tasks = int32_t(std::max<int64_t>(1, (quarter + bytes - 1) / bytes));
    std::sort(list.begin(), list.end(), [](const ImageBox& a, const ImageBox& b) {
        if (a.set != b.set)
            return a.set < b.set;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.imageIndex < b.imageIndex;
    });
    if (limit > 0 && list.size() > size_t(limit))
        list.resize(size_t(limit));
    tasks = std::min(tasks, int32_t(list.size()));
    for (const ImageBox& box : list)
        images.push_back(imageOf(box));
    return images;
}

void FmbBlendHDR::multithreadedPreload(int32_t& position, std::vector<std::vector<FmbHDRParams>>& params,
                                       std::vector<ImageBox>& boxes, const vdr::trect& stripe,
                                       vdr::ColorManagement* colorManagement, int32_t limit)
{
    int32_t tasks = 0;
    const std::vector<vdr::RenderImage*> images = preloadList(position, params, boxes, stripe, limit, tasks);
    if (images.empty())
        return;
    vdr::mainPool.loop(
        0, int32_t(images.size()),
        [&](int k) {
            vdr::RenderImage* image = images[size_t(k)];
            if (image != nullptr)
                image->loadStreamImage(colorManagement, image->mode);
        },
        vdr::LoopChunked, nullptr, tasks, tasks, 0);
}

std::vector<vdr::RenderImage*> FmbBlendHDR::imagesOfNextSet(int32_t position,
                                                            std::vector<std::vector<FmbHDRParams>>& params,
                                                            std::vector<ImageBox>& boxes, size_t next,
                                                            const vdr::trect& stripe, int32_t limit) const
{
    std::vector<vdr::RenderImage*> images;
    const int32_t workers = std::max(1, vdr::mainPool.threadCount());
    int32_t tasks = 0;
    const std::vector<vdr::RenderImage*> preloaded = preloadList(position, params, boxes, stripe, limit, tasks);
    if (!preloaded.empty() && tasks < std::min(workers, int32_t(preloaded.size())))
        return {};
    for (vdr::RenderImage* image : preloaded)
        if (image->streamImage.load(std::memory_order_acquire) == nullptr)
            images.push_back(image);
    const std::vector<vdr::RenderImage*> missing = missingSetImages(params[next], stripe, tasks);
    if (!missing.empty() && tasks < std::min(workers, int32_t(missing.size())))
        return {};
    for (vdr::RenderImage* image : missing)
        if (std::find(images.begin(), images.end(), image) == images.end())
            images.push_back(image);
    return images;
}

} // namespace KvRenderer
