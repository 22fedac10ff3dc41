#include "render/blend/FmbBlendHDR.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "registration/ExposureCorrection.h"
#include "render/blend/BlendMask.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/Inpaint.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/RenderPipeline.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/LevelStores.h"
#include "render/blend/PoleSmoothing.h"
#include "render/blend/StripeRows.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// The model the render-in kernels correct the record's samples by: its
// input image's (a record bound to an input image keeps a placeholder
// geometry of its own).
vdr::KvRegistration::ExposureCorrection* photometricModel(const vdr::RenderImage& image)
{
    if (image.inputImage != nullptr)
        return image.inputImage->geometry.correction();
    return image.geometry != nullptr ? image.geometry->correction() : nullptr;
}

// 1 / divisor, or 1 where that would not be a finite gain.
float reciprocalGain(double divisor)
{
    if (divisor == 0.0 || !std::isfinite(divisor))
        return 1.0f;
    return float(1.0 / divisor);
}

// Each level counts one full-size result level and one stripe buffer; the
// width halves with truncation here, while the allocation rounds up.
uint64_t levelBytes(int32_t width, int32_t height, const BlenderOptions& options, int32_t levels, int32_t layers)
{
    const uint64_t b = uint64_t(vdr::pixelTypeBytes(int32_t(options.levelPixelType)));
    uint64_t W = uint64_t(std::max(width, 0)), H = uint64_t(std::max(height, 0));
    uint64_t R = options.limitStripeRows ? uint64_t(std::max(options.stripeHeight(width, height, layers), 0)) : H;
    uint64_t S = 0;
    for (int32_t i = 0; i < levels; ++i) {
        S += (R + H) * b * W;
        W /= 2;
        H /= 2;
        R = options.limitStripeRows ? (R + 7) / 2 : H;
    }
    return S;
}

// The largest set's source bytes: its images' first versions in full.
uint64_t setBytes(const RenderPipeline* pipeline, const std::vector<vdr::RenderImage>* images)
{
    uint64_t largest = 0;
    if (pipeline == nullptr || images == nullptr)
        return 0;
    for (const RenderGroup& set : pipeline->groups) {
        uint64_t sum = 0;
        for (const RenderLayer& layer : set)
            for (int32_t index : layer) {
                if (index < 0 || size_t(index) >= images->size())
                    continue;
                const vdr::InputImage* input = (*images)[size_t(index)].inputImage;
                if (input == nullptr || input->image == nullptr)
                    continue;
                const vdr::PanoImage& first = *input->image;
                sum += uint64_t(std::max(first.getWidth(), 0)) * uint64_t(std::max(first.getHeight(), 0)) *
                       uint64_t(std::max(first.bytesPerPixel, 0));
            }
        largest = std::max(largest, sum);
    }
    return largest;
}

int64_t clampBytes(uint64_t bytes) { return bytes > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(bytes); }

// The field of view the pyramid plan limits the depth by: the adaptive
// multiband's shares follow the seam masks and need shallower pyramids than
// shares by opacity (see vdr::maskedBlendFieldOfView). So do fused brackets:
// each stack's coarse levels near its edge are mostly extrapolation of the
// frames' own lowpass, sky and ground together, and shares by opacity carry
// that into the neighbouring stack's sky, brighter over pale ground and
// darker over dark trees, by as much as the seams happen to leave there.
double planFieldOfView(const std::vector<vdr::RenderImage>& images, int32_t kind, const BlenderOptions& options)
{
    return (options.adaptive && options.hdrMode == 0) || options.weighsLayers()
               ? vdr::maskedBlendFieldOfView(images, kind)
               : vdr::firstImageFieldOfView(images, kind);
}

} // namespace

FmbBlendHDR::FmbBlendHDR(BlenderOptions* options, BlenderStatus* status, std::vector<BlendMask>* seamMasks,
                         vdr::hdr::PanoHdrProperties* stacks, vdr::hdr::PostProcessTonemap* tonemap)
    : Blender(options, status), seamMasks(seamMasks), stacks(stacks), tonemap(tonemap)
{
    section = vdr::tFOVSection{};
    wrap = false;
}

FmbBlendHDR::~FmbBlendHDR()
{
    clearPyramids();
    boundingBoxes.clear();
    FmbHDRHelper::releaseStripeParams(stripeParams);
    layerPyramids.clear();
    weightPyramids.clear();
}

void FmbBlendHDR::clearLevels()
{
    if (seamMasks != nullptr)
        for (BlendMask& mask : *seamMasks)
            mask.levels.clear();
    FmbHDRHelper::releaseStripeParams(stripeParams);
    boundingBoxes.clear();
}

int32_t FmbBlendHDR::plannedLevelCount(int32_t width, int32_t height, const vdr::tFOVSection& section,
                                       const BlenderOptions& options, double firstFieldOfView, bool useExtent)
{
    double horizontal = -1.0, vertical = -1.0;
    if (useExtent) {
        horizontal = section.extent[1] - section.extent[0];
        vertical = section.extent[3] - section.extent[2];
        if (section.kind == vdr::projectionRectilinear)
            horizontal = vertical = section.extent[3];
    }
    int32_t sizeOnly = 1, count = 1;
    const int32_t minimum = options.fusesLayers() ? options.minLevelSizeFusion : options.minimumLevelSize();
    vdr::pyramidLevelCount(sizeOnly, count, width, height, vdr::sectionWraps(section), minimum, horizontal, vertical,
                           firstFieldOfView);
    // The stripe pyramids merge the layers into the result only below a
    // coarsest level, and the collapse finishes level 0 from the level above
    // it: an output too small for a second level by the size rule still gets
    // one, or it would come out empty.
    return std::max(count, 2);
}

void FmbBlendHDR::prepare(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight,
                          std::vector<vdr::RenderImage>& images)
{
    const bool changed = newWidth != width || newHeight != height || newSection.kind != section.kind;
    storeSection(newSection, newWidth, newHeight);
    firstImageFov = vdr::firstImageFieldOfView(images, section.kind);
    planFov = planFieldOfView(images, section.kind, *options);
    if (changed)
        clearPyramids();
    levelCount = plannedLevelCount(width, height, section, *options, planFov);
}

int64_t FmbBlendHDR::memoryEstimate(RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images, int32_t layers,
                                    bool useImageFieldOfView)
{
    levelCount = plannedLevelCount(width, height, section, *options, planFov, useImageFieldOfView);
    const uint64_t S = levelBytes(width, height, *options, levelCount, layers);
    const size_t sets = pipeline != nullptr ? pipeline->groups.size() : 0;
    vdr::jobLog("********  numLayers: %d  *******", int(sets));
    for (size_t d = 0; d < sets; ++d) {
        const RenderGroup& set = pipeline->groups[d];
        vdr::jobLog("********  layer: %d images: %d  *******", int(d), set.empty() ? 0 : int(set.front().size()));
    }
    return clampBytes(S + setBytes(pipeline, images));
}

int64_t FmbBlendHDR::requiredBytes(int32_t width, int32_t height, const BlenderOptions& options,
                                   const vdr::tFOVSection& section, const RenderPipeline* pipeline,
                                   const std::vector<vdr::RenderImage>* images, int32_t layers)
{
    const double fieldOfView = images != nullptr ? planFieldOfView(*images, section.kind, options) : -1.0;
    const int32_t levels = plannedLevelCount(width, height, section, options, fieldOfView);
    const uint64_t S = levelBytes(width, height, options, levels, layers);
    const uint64_t M = setBytes(pipeline, images);
    if (!options.adaptive)
        return clampBytes(S + M);
    const bool wraps = vdr::sectionWraps(section);
    const int32_t c = seamSizeClass(width, height);
    int64_t W = width, H = height;
    for (int32_t i = 0; i < c; ++i) {
        W = std::max<int64_t>(wraps ? W / 2 : (W + 1) / 2, 1);
        H = std::max<int64_t>((H + 1) / 2, 1);
    }
    uint64_t T = S;
    if (c == 1)
        T = std::max(uint64_t(35 * W * H), S);
    const size_t sets = pipeline != nullptr ? pipeline->groups.size() : 0;
    if (sets > 1)
        T += uint64_t(W * H * 134 / 100) * uint64_t(sets - 1);
    return clampBytes(T + M);
}

void FmbBlendHDR::applyFusionGains(std::vector<vdr::RenderImage>& images, vdr::hdr::PanoHdrProperties* stacks)
{
    for (vdr::RenderImage& image : images) {
        vdr::KvRegistration::ExposureCorrection* model = photometricModel(image);
        if (model == nullptr)
            break;
        model->fusionGain = reciprocalGain(double(model->exposureGain));
    }
    if (stacks == nullptr)
        return;
    std::lock_guard<std::mutex> lock(stacks->mutex);
    if (stacks->stacks.empty() || stacks->bracketSize <= 1)
        return;
    for (const std::vector<int32_t>& stack : stacks->stacks) {
        double sum = 0.0;
        int32_t counted = 0;
        for (int32_t index : stack) {
            if (index < 0 || size_t(index) >= images.size())
                break;
            const vdr::KvRegistration::ExposureCorrection* model = photometricModel(images[size_t(index)]);
            if (model == nullptr)
                break;
            sum += std::log2(double(model->exposureGain));
            ++counted;
        }
        if (counted == 0)
            continue;
        const float gain = reciprocalGain(std::exp2(sum / counted));
        for (int32_t index : stack) {
            if (index < 0 || size_t(index) >= images.size())
                continue;
            if (vdr::KvRegistration::ExposureCorrection* model = photometricModel(images[size_t(index)]))
                model->fusionGain = gain;
        }
    }
}

float FmbBlendHDR::commonExposureOf(const std::vector<vdr::RenderImage>& images)
{
    // The median, not the mean: a fit that reads the brightest frames a
    // fraction of a stop apart from their true exposure would move a mean.
    std::vector<double> stops;
    for (const vdr::RenderImage& image : images) {
        const vdr::KvRegistration::ExposureCorrection* model = photometricModel(image);
        if (model != nullptr && model->exposureGain > 0.0f && std::isfinite(model->exposureGain))
            stops.push_back(std::log2(double(model->exposureGain)));
    }
    if (stops.empty())
        return 1.0f;
    std::sort(stops.begin(), stops.end());
    const size_t h = stops.size() / 2;
    const double middle = stops.size() % 2 != 0 ? stops[h] : 0.5 * (stops[h - 1] + stops[h]);
    return float(std::exp2(middle));
}

int32_t FmbBlendHDR::clampPreviewLevel(BlenderOptions& options, int32_t resultLevels)
{
    int32_t level = options.startLevel;
    if (level > resultLevels - 2)
        level = resultLevels - 2;
    if (level < 0)
        level = 0;
    options.startLevel = level;
    return level;
}

void FmbBlendHDR::prepareLevels(std::vector<vdr::RenderImage>& images)
{
    if (options->hdrMode == 1 || options->hdrMode == 3)
        applyFusionGains(images, stacks);
    // Brackets keep their exposures' tones: the middle of the exposures
    // they were shot at, whatever exposure the photometric fit holds as its
    // reference.
    commonExposure = options->hdrMode == 1 ? commonExposureOf(images) : 0.0f;
    levelCount = plannedLevelCount(width, height, section, *options, planFov);
    resultPyramid.allocateLevels(levelCount, width, height, options->levelPixelType, 0, 0, wrap, 2);
    if (resultPyramid.count() > 0 && resultPyramid[0] != nullptr)
        resultPyramid[0]->clear();
    if (clearLayerPyramids() && status != nullptr)
        status->cancelled = true;
    int32_t perStack = 1;
    if (stacks != nullptr) {
        std::lock_guard<std::mutex> lock(stacks->mutex);
        perStack = stacks->bracketSize;
    }
    layerCount = std::max(perStack, 1);
    // Mode 3 renders every image at three exposures into layers 0 to 2,
    // whatever the brackets are.
    if (options->hdrMode == 3)
        layerCount = std::max(layerCount, 3);
    const int32_t rows = options->limitStripeRows ? options->stripeHeight(width, height, perStack) : height;
    weightsOn = options->hdrMode != 0;
    // Exposure fusion of two or more layers keeps one further pyramid for
    // the per-pixel blend of the layers.
    const bool blended = options->weighsLayers() && layerCount >= 2;
    layerPyramids.resize(size_t(layerCount + (blended ? 1 : 0)));
    for (LaplacePyramid& pyramid : layerPyramids)
        pyramid.allocateLevels(levelCount, width, height, options->levelPixelType, 0, rows, wrap, 2);
    if (weightsOn) {
        weightPyramids.resize(layerPyramids.size());
        for (LaplacePyramid& pyramid : weightPyramids)
            pyramid.allocateLevels(levelCount, width, height, vdr::kPixelGrayFloat, 0, rows, wrap, 0);
    } else {
        weightPyramids.clear();
    }
}

bool FmbBlendHDR::blend(StreamImage** result, RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images,
                        vdr::InsertedGraphics* graphics)
{
    BlenderProgress& progress = status->progress;
    if (progress.callback)
        progress.callback(progress.offset);
    StreamImage* out = nullptr;
    if (result != nullptr)
        *result = nullptr;
    if (pipeline == nullptr || images == nullptr)
        return false;
    prepareLevels(*images);
    if (!initializeProjections(pipeline->groups, *images))
        return false;
    processStripes(stripeParams, boundingBoxes, options->colorManagement, pipeline);
    clearLevels();
    if (!status->cancelRequested())
        finish(resultPyramid, true);
    if (!status->cancelRequested() && resultPyramid.count() > 0) {
        out = resultPyramid.levels[0];
        resultPyramid.levels[0] = nullptr;
    }
    if (resultPyramid.clear())
        status->cancelled = true;
    if (clearLayerPyramids())
        status->cancelled = true;
    progress.resetProgressRange();
    if (out != nullptr && out->hasIoError())
        status->cancelled = true;
    // The mark is never cleared here: one an earlier blend left also spoils
    // this result.
    if (status->cancelled) {
        delete out;
        out = nullptr;
    }
    if (result != nullptr)
        *result = out;
    if (out != nullptr && graphics != nullptr) {
        vdr::RenderInStreamImage destination(out);
        graphics->renderInto(destination, 2, width, height, true, section, {0, 0, width, height}, wrap, false);
    }
    return out != nullptr;
}

bool FmbBlendHDR::initializeProjections(const std::vector<RenderGroup>& sets, std::vector<vdr::RenderImage>& images)
{
    buildStripeParams(sets, images);
    if (options->adaptive && seamMasks != nullptr && !sets.empty() && seamMasks->size() == sets.size() - 1) {
        const int32_t levels = levelCount;
        vdr::mainPool.loop(
            0, int32_t(seamMasks->size()), [&](int i) { (*seamMasks)[size_t(i)].buildLevels(levels); },
            vdr::LoopPerIndex, nullptr, 0, 0, 0);
    }
    return true;
}

int32_t FmbBlendHDR::pixelBlendLevel(int32_t frameSide, int32_t startLevel, int32_t levelCount)
{
    // The levels whose pixels span more than a 24th of the frame's shorter
    // side come from the per-pixel blend of the layers by their own weights.
    // Fused there, each layer would weigh by its weights' mean over much of
    // the frame: over a flat sky that mean follows the ground below it (the
    // bright exposure weighs most over dark trees), so the sky's level would
    // wander with the ground from stack to stack along the ring, and the
    // ground itself would fall dark under a bright sky. Below that scale the
    // fusion keeps its local contrast; a flat region keeps the one level the
    // blend gives it, with the fusion's rim only along its edge, as wide as
    // the finest blended level.
    constexpr double kFusedShare = 24.0;
    const int32_t last = levelCount - 1;
    const int32_t fused = frameSide > 0 ? int32_t(std::lround(std::log2(double(frameSide) / kFusedShare))) : 0;
    return std::clamp(startLevel + std::max(fused, 1), std::min(startLevel + 1, last), last);
}

void FmbBlendHDR::buildStripeParams(const std::vector<RenderGroup>& sets, std::vector<vdr::RenderImage>& images)
{
    FmbHDRHelper::releaseStripeParams(stripeParams);
    boundingBoxes.clear();
    const int32_t p = clampPreviewLevel(*options, resultPyramid.count());
    if (resultPyramid.count() <= p || resultPyramid[size_t(p)] == nullptr)
        return;
    const int32_t levelWidth = resultPyramid[size_t(p)]->getWidth();
    const int32_t levelHeight = resultPyramid[size_t(p)]->getHeight();
    const bool pole = section.kind == vdr::projectionSpherical && options->poleSmoothingAlt;
    const bool masked = options->adaptive && seamMasks != nullptr && !sets.empty() &&
                        seamMasks->size() == sets.size() - 1;
    const std::function<bool()> cancel = status->isCancelled;
    LaplacePyramid noWeights;
    std::vector<vdr::RenderImage> copied;
    for (size_t d = 0; d < sets.size(); ++d) {
        vdr::trect united{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        std::vector<FmbHDRParams> list;
        int32_t frameSide = 0;
        for (size_t i = 0; i < sets[d].size(); ++i) {
            const RenderLayer& layer = sets[d][i];
            copied.clear();
            for (int32_t index : layer)
                if (index >= 0 && size_t(index) < images.size()) {
                    copied.emplace_back();
                    copied.back().copyFrom(images[size_t(index)]);
                }
            FmbHDRParams params;
            vdr::trect covered{-1, -1, -1, -1};
            FmbHDRHelper::initParams(copied, levelWidth, levelHeight, &covered, section, params, *options, cancel);
            if (!options->skipBoundsList)
                for (size_t k = 0; k < params.renderImages.size(); ++k) {
                    const vdr::RenderBounds& b = params.renderImages[k].bounds;
                    boundingBoxes.push_back(ImageBox{int32_t(d), int32_t(i), int32_t(k), b.left, b.top, b.right,
                                                     b.bottom});
                }
            // Layers beyond the pyramids cannot be rendered; they are dropped
            // like layers that cover nothing.
            if (covered.bottom < 0 || list.size() >= size_t(layerCount))
                continue;
            frameSide = std::max(frameSide, std::min(covered.right - covered.left, covered.bottom - covered.top));
            const int32_t f = 1 << p;
            united.left = std::min(united.left, covered.left * f);
            united.top = std::min(united.top, covered.top * f);
            united.right = std::max(united.right, covered.right * f);
            united.bottom = std::max(united.bottom, covered.bottom * f);
            list.push_back(std::move(params));
        }
        BlendMask* mask = masked && d >= 1 ? &(*seamMasks)[d - 1] : nullptr;
        auto setUp = [&](FmbHDRParams& params, size_t k) {
            FmbHDRHelper::initLevelData(params, layerPyramids[k], weightsOn ? &weightPyramids[k] : &noWeights,
                                        resultPyramid, united, resultPyramid.count(), kLevelKindLayer, wrap,
                                        *options, mask, false, pole, &section, firstImageFov);
        };
        for (size_t k = 0; k < list.size(); ++k)
            setUp(list[k], k);
        // Mode 3 renders its two further exposures in the first record's
        // pass; their records only carry the levels.
        if (options->hdrMode == 3 && !list.empty())
            for (size_t k = 1; k <= 2 && k < layerPyramids.size(); ++k) {
                FmbHDRParams extra;
                setUp(extra, k);
                list.push_back(std::move(extra));
            }
        if (list.size() >= 2 && layerPyramids.size() > size_t(layerCount)) {
            FmbHDRParams blend;
            blend.pixelBlendFrom = pixelBlendLevel(frameSide, p, resultPyramid.count());
            setUp(blend, size_t(layerCount));
            list.push_back(std::move(blend));
        }
        stripeParams.push_back(std::move(list));
    }
    std::stable_sort(boundingBoxes.begin(), boundingBoxes.end(),
                     [](const ImageBox& a, const ImageBox& b) { return a.top < b.top; });
}

void FmbBlendHDR::finish(LaplacePyramid& pyramid, bool final)
{
    if (pyramid.count() == 0 || pyramid[0] == nullptr)
        return;
    const vdr::trect rect{0, 0, pyramid[0]->getWidth(), pyramid[0]->getHeight()};
    const bool spherical = section.kind == vdr::projectionSpherical;
    const bool finalPole = final && spherical && options->poleSmoothing;
    const bool pole = final && spherical && options->poleSmoothingAlt;
    const bool fill = options->gapFill == 2;
    LaplacePyramid noWeights;
    FmbHDRParams collapse;
    FmbHDRHelper::initLevelData(collapse, pyramid, &noWeights, pyramid, rect, pyramid.count(),
                                fill ? kLevelKindCollapseFill : kLevelKindCollapse, wrap, *options, nullptr,
                                finalPole, pole, &section, firstImageFov);
    if (fill && collapse.levels.size() > 1)
        inpaintImage(collapse.levels.back().image, options, wrap);
    const int32_t n = pyramid.count();
    const int32_t p = options->startLevel;
    if ((previewType == 1 && p > 0) || previewType == 4)
        expandInStripes(2, collapse, std::min(n - 2, std::max(p - 1, 0)), layerCount);
    else if (previewType != 1)
        expandInStripes(fill ? 4 : 1, collapse, n - 2, layerCount);
    FmbHDRHelper::freeLevelData(collapse);
}

void FmbBlendHDR::finishUnlessCancelled(bool final)
{
    if (!status->cancelRequested())
        finish(resultPyramid, final);
}

void FmbBlendHDR::expandInStripes(int32_t variant, FmbHDRParams& collapse, int32_t startLevel, int32_t layers)
{
    if (startLevel < 0 || size_t(startLevel) >= collapse.levels.size() || status->cancelRequested())
        return;
    for (LaplaceLevelData& level : collapse.levels)
        level.rowCursor = level.rect.top - 2;
    const vdr::trect& r = collapse.levels[size_t(startLevel)].rect;
    const int32_t t = r.top;
    const int32_t e = r.bottom + 4;
    const int32_t rows = e - t + 2;
    const LaplaceLevelData& base = collapse.levels[0];
    const int32_t h = std::max(1, options->limitStripeRows ? options->stripeHeight(base.width, base.height, layers)
                                                            : rows);
    const int32_t count = (rows + h - 1) / h;
    status->progress.offset = 0.9;
    status->progress.scale = 0.1;
    for (int32_t k = 0; k < count; ++k) {
        if (status->cancelRequested())
            return;
        const int32_t from = t - 2 + k * h;
        const int32_t to = std::min(e, t - 2 + (k + 1) * h);
        switch (variant) {
        case 2:
            expandStripeRek<2>(from, to, collapse, startLevel, false, layers);
            break;
        case 4:
            expandStripeRek<4>(from, to, collapse, startLevel, false, layers);
            break;
        default:
            expandStripeRek<1>(from, to, collapse, startLevel, false, layers);
            break;
        }
    }
}

bool FmbBlendHDR::getResult(vdr::tbaseImageData* target)
{
    StreamImage* source = resultPyramid.count() > 0 ? resultPyramid[0] : nullptr;
    if (source == nullptr || target == nullptr || options->colorManagement == nullptr)
        return false;
    if (target->getWidth() != source->getWidth() || target->getHeight() != source->getHeight() ||
        target->getPixelType() != vdr::kPixelRgba8)
        return false;
    const vdr::InternalCMS* cms = &options->colorManagement->cms;
    const uint16_t gap[3] = {options->gapColour[0], options->gapColour[1], options->gapColour[2]};
    float background[4];
    vdr::InternalCMS::rgb16ToLinear(cms, gap, background);
    const uint16_t transparency = options->gapColour[3];
    background[3] = transparency > 65279 ? 0.0f : float(65280 - transparency) / 65280.0f;
    const uint32_t type = source->getPixelType();
    const bool atFullSize = options->startLevel == 0;
    const PixelTonemap op = (options->hdrMode == 2 || options->hdrMode == 6) ? vdr::hdr::PostProcessTonemap::tonemapPixel
                                                                             : vdr::hdr::PostProcessTonemap::colorPixel;
    const int32_t w = source->getWidth();
    vdr::mainPool.loop(
        0, source->getHeight(),
        [&](int y) {
            if (type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
                return;
            LockedRow in(source, y, true);
            const uint8_t* row = in.get();
            uint8_t* out = target->getRow(y);
            if (row == nullptr)
                return;
            for (int32_t x = 0; x < w; ++x) {
                float v[4];
                if (type == vdr::kPixelRgbaHalf) {
                    vdr::half h[4];
                    std::memcpy(h, row + size_t(x) * 8, 8);
                    vdr::halfRgbaToFloat(h, v);
                } else {
                    std::memcpy(v, row + size_t(x) * 16, 16);
                }
                if (atFullSize) {
                    if (v[3] > 0.0f) {
                        if (tonemap != nullptr)
                            op(tonemap, v);
                    } else {
                        std::memcpy(v, background, sizeof v);
                    }
                }
                vdr::InternalCMS::pixelFloatToRgba8(cms, v, out + size_t(x) * 4);
            }
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
    return true;
}

bool FmbBlendHDR::clearLayerPyramids()
{
    bool failed = false;
    for (LaplacePyramid& pyramid : layerPyramids)
        failed = pyramid.clear() || failed;
    if (weightsOn)
        for (LaplacePyramid& pyramid : weightPyramids)
            failed = pyramid.clear() || failed;
    return failed;
}

bool FmbBlendHDR::clearPyramids()
{
    bool failed = resultPyramid.clear();
    failed = clearLayerPyramids() || failed;
    if (failed && status != nullptr)
        status->cancelled = true;
    return failed;
}

namespace {

// Half and float taps of the fusion reduce: colours in the blend domain, so
// the Gaussian levels average companded values like their Laplacians.
template <class Plain>
struct CompandedLevel {
    static constexpr int32_t code = Plain::code;
    static constexpr int bytes = Plain::bytes;
    static bool present(const uint8_t* p) { return Plain::present(p); }
    static void load(const uint8_t* p, float* v)
    {
        Plain::load(p, v);
        for (int c = 0; c < 3; ++c)
            v[c] = vdr::toBlendDomain(v[c]);
    }
};

// The companded mean back to linear where the pixel has opacity.
void storeExpandedMean(uint8_t* p, const vdr::GPixelF& s, bool half)
{
    float v[4];
    vdr::reducedWidePixel(s, v);
    if (v[3] > 0.0f)
        for (int c = 0; c < 3; ++c)
            v[c] = vdr::fromBlendDomain(v[c]);
    if (half) {
        vdr::half h[4];
        vdr::floatRgbaToHalf(v, h);
        std::memcpy(p, h, 8);
    } else {
        std::memcpy(p, v, 16);
    }
}

} // namespace

void FmbBlendHDR::reduceRowHalf(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex)
{
    reduceChunkRow<CompandedLevel<vdr::LevelHalf>>(
        y, level, chunk, chunkIndex, [](uint8_t* p, const vdr::GPixelF& s) { storeExpandedMean(p, s, true); });
}

void FmbBlendHDR::reduceRowFloat(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex)
{
    reduceChunkRow<CompandedLevel<vdr::LevelFloat>>(
        y, level, chunk, chunkIndex, [](uint8_t* p, const vdr::GPixelF& s) { storeExpandedMean(p, s, false); });
}

void FmbBlendHDR::reduceRow16(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex)
{
    reduceChunkRow<vdr::Level15>(y, level, chunk, chunkIndex,
                                 [](uint8_t* p, const vdr::GPixelF& s) { vdr::ReduceStore15::store(p, s); });
}

std::vector<float> FmbBlendHDR::poleRowWeights(float radius)
{
    std::vector<float> weights;
    const float step = 1.0f / (std::trunc(radius) + 1.5f);
    float w = 0.0f;
    for (int32_t i = 0; float(i) <= radius; ++i) {
        weights.push_back(w * w);
        w = std::min(1.0f, w + step);
    }
    return weights;
}

void FmbBlendHDR::smoothPoleRows(int32_t first, int32_t end, LaplaceLevelData& level)
{
    const int32_t c0 = (first + (first & 1) - 1) / 2;
    const int32_t c1 = (end - 1) / 2;
    const uint32_t type = level.coarseImage != nullptr ? level.coarseImage->getPixelType() : 0;
    auto smooth = [&](int32_t i, float weight, float strength) {
        if (i < c0 || i >= c1 || i < 0 || i >= level.coarseHeight)
            return;
        LevelRow row = coarseLevelRow(level, i, false);
        uint8_t* p = row.get();
        if (p == nullptr)
            return;
        if (type == vdr::kPixelRgba15)
            vdr::smoothRowToMeanWeighted16(p, level.coarseWidth, weight, strength);
        else if (type == vdr::kPixelRgbaHalf)
            vdr::smoothRowToMeanWeightedHalf(reinterpret_cast<vdr::half*>(p), level.coarseWidth, weight, strength);
        else if (type == vdr::kPixelRgbaFloat)
            vdr::smoothRowToMeanWeightedFloat(reinterpret_cast<float*>(p), level.coarseWidth, weight, strength);
    };
    // The top pole pulls harder than the bottom one.
    const float t = level.poleRadiusTop;
    if (t > 0.0f && float(c0) < t) {
        const std::vector<float> weights = poleRowWeights(t);
        for (size_t i = 0; i < weights.size(); ++i)
            smooth(int32_t(i), weights[i], 0.4f);
    }
    const float b = level.poleRadiusBottom;
    if (b > 0.0f && float(level.coarseHeight) - b < float(c1)) {
        const std::vector<float> weights = poleRowWeights(b);
        for (size_t i = 0; i < weights.size(); ++i)
            smooth(level.coarseHeight - 1 - int32_t(i), weights[i], 0.005f);
    }
}

void FmbBlendHDR::mergeLevelRow(int32_t r, LaplaceLevelData& level)
{
    if (level.resultImage == nullptr || r < level.rect.top || r >= level.rect.bottom)
        return;
    const uint32_t type = level.resultImage->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
        return;
    LockedRow result(level.resultImage, r, false);
    LevelRow source = fineLevelRow(level, r, true);
    uint8_t* dst = result.get();
    const uint8_t* src = source.get();
    if (dst == nullptr || src == nullptr)
        return;
    const int32_t bytes = level.resultImage->bytesPerPixel;
    const bool mask = level.blendMask != nullptr;
    for (int32_t x = level.rect.left; x < level.rect.right; ++x) {
        const uint8_t* s = src + size_t(x) * bytes;
        uint8_t* d = dst + size_t(x) * bytes;
        switch (type) {
        case vdr::kPixelRgba15:
            mask ? vdr::mergeLevelPixelByMask16(s, d, level, x, r) : vdr::mergeLevelPixelByAlpha16(s, d, level);
            break;
        case vdr::kPixelRgbaHalf:
            mask ? vdr::mergeLevelPixelByMaskHalf(s, d, level, x, r) : vdr::mergeLevelPixelByAlphaHalf(s, d, level);
            break;
        default:
            mask ? vdr::mergeLevelPixelByMaskFloat(s, d, level, x, r) : vdr::mergeLevelPixelByAlphaFloat(s, d, level);
            break;
        }
    }
}

} // namespace KvRenderer
