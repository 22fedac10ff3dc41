#include "render/LivePreview.h"

#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "registration/GridAlign.h"
#include "render/blend/RenderPipeline.h"
#include "render/seams/SeamCreator.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

// Kind and the four values, compared exactly: any change is a new section.
bool sameSection(const vdr::tFOVSection& a, const vdr::tFOVSection& b)
{
    if (a.kind != b.kind)
        return false;
    for (int k = 0; k < 4; ++k)
        if (a.extent[k] != b.extent[k])
            return false;
    return true;
}

// Travels with a queued update. A pool task is a std::function, which
// copies what it holds, so the report is shared and made once, by the last
// copy: when the update was dropped from the queue unrun, its owner still
// hears that it did not render and can take its image back.
class QueuedUpdateReport {
public:
    QueuedUpdateReport(LivePreview& preview, int32_t level) : preview(preview), level(level) {}
    QueuedUpdateReport(const QueuedUpdateReport&) = delete;
    QueuedUpdateReport& operator=(const QueuedUpdateReport&) = delete;
    ~QueuedUpdateReport()
    {
        // Dropped tasks are destroyed outside the pool's queue lock, on the
        // thread that discarded them.
        if (!ran.load(std::memory_order_acquire) && preview.onFinished)
            preview.onFinished(previewNotRendered, level, -1.0, false);
    }

    std::atomic<bool> ran{false};

private:
    LivePreview& preview;
    const int32_t level;
};

} // namespace

LivePreview::LivePreview(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& hdrProperties,
                         vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& previewImages,
                         vdr::InputImages& inputImages, vdr::MetadataOrGridAlign& gridAlign,
                         RenderPipeline& pipeline, bool& busy)
    : options(options),
      hdrProperties(hdrProperties),
      tonemap(tonemap),
      previewImages(previewImages),
      inputImages(inputImages),
      gridAlign(gridAlign),
      pipeline(pipeline),
      busy(busy)
{
}

LivePreview::~LivePreview()
{
    // Whoever listened may be half gone: a pass dropped now reports to nobody.
    onFinished = nullptr;
    cancel();
    if (blender)
        blender->clearLevels();
    blender.reset();
}

std::array<uint16_t, 4> LivePreview::viewBackground()
{
    const auto c = uint32_t(vdr::viewSchemeBackground(vdr::viewColourScheme()));
    return {uint16_t((c & 0xFF) * 256), uint16_t(((c >> 8) & 0xFF) * 256), uint16_t(((c >> 16) & 0xFF) * 256),
            65280};
}

void LivePreview::init(vdr::ColorManagement* cms)
{
    // The old blender goes first: its clean-up records swap failures in the
    // status record it was built with.
    blender.reset();
    blendOptions.hdrMode = options.hdrMode;
    blendOptions.tonemap = options.tonemap;
    blendOptions.adaptive = false;
    blendOptions.levelPixelType = vdr::kPixelRgbaHalf;
    blendOptions.projectionFlag = true;
    blendOptions.gapFill = 1;
    blendOptions.gapColour = viewBackground();
    blendOptions.colorManagement = cms;
    // The samplers read the work images in memory: no stream images to preload.
    blendOptions.skipBoundsList = true;
    blendOptions.limitStripeRows = false;
    status = BlenderStatus({}, [this] { return cancelFlag.load(std::memory_order_acquire); });
    previewWidth = 10;
    previewHeight = 10;
    blender = std::make_unique<FmbBlendHDR>(&blendOptions, &status, &seamMasks, &hdrProperties, &tonemap);
}

bool LivePreview::update(previewUpdateLevel level, vdr::tbaseImageData* image, const vdr::tFOVSection& section,
                         tPreviewType type, vdr::ColorManagement* cms, int32_t startLevel, bool synchronous)
{
    // The level reported when nothing rendered; without a blender there is
    // none yet. Every update reports, blender or not: the buffer holds the
    // update's image until it hears back.
    auto heldLevel = [this] { return blender ? blendOptions.startLevel : 0; };
    if (busy) {
        cancelFlag.store(false, std::memory_order_release);
        if (onFinished)
            onFinished(previewNotRendered, heldLevel(), -1.0, synchronous);
        return false;
    }
    cancel();
    cancelFlag.store(false, std::memory_order_release);
    blendOptions.gapColour = viewBackground();
    if (synchronous) {
        double time = -1.0;
        const previewFinishStatus result = render(level, image, section, type, cms, time, startLevel);
        if (onFinished)
            onFinished(result, heldLevel(), time, true);
        return true;
    }
    // The cancel above drained previewPool: this is the only task on it.
    auto report = std::make_shared<QueuedUpdateReport>(*this, heldLevel());
    vdr::previewPool.enqueue([this, level, image, section, type, cms, startLevel, report] {
        report->ran.store(true, std::memory_order_release);
        double time = -1.0;
        const previewFinishStatus result = render(level, image, section, type, cms, time, startLevel);
        if (onFinished)
            onFinished(result, blender ? blendOptions.startLevel : 0, time, false);
    });
    return true;
}

previewFinishStatus LivePreview::render(previewUpdateLevel level, vdr::tbaseImageData* image,
                                        const vdr::tFOVSection& section, tPreviewType type, vdr::ColorManagement* cms,
                                        double& time, int32_t startLevel)
{
    if (busy)
        return previewNotRendered;
    bool idle = false;
    if (!rendering.compare_exchange_strong(idle, true, std::memory_order_acq_rel))
        return previewNotRendered;
    const double started = vdr::nowMs();
    auto abort = [this] {
        rendering.store(false, std::memory_order_release);
        return previewNotRendered;
    };
    auto cancelled = [this] { return cancelFlag.load(std::memory_order_acquire); };
    if (cancelled())
        return abort();

    const int32_t width = image != nullptr ? image->getWidth() : 0;
    const int32_t height = image != nullptr ? image->getHeight() : 0;
    const bool sectionChanged =
        width != renderedWidth || height != renderedHeight || !sameSection(section, renderedSection);
    if (level == 4 || (level == 5 && lastLevel.load() != 0))
        level = 3;
    // Only a held result of this size and section can be converted again.
    if (level >= 5 && (!blender || lastLevel.load() < 0 || sectionChanged))
        level = 3;
    if (!blender || level <= 0)
        init(cms);

    blender->previewType = type;
    blendOptions.startLevel = startLevel;
    blendOptions.poleSmoothingAlt = false;
    blendOptions.hdrMode = options.hdrMode;
    blendOptions.tonemap = options.tonemap;

    const auto count = int32_t(previewImages.size());
    const bool feather = !blendOptions.adaptive;
    const bool imagesChanged = count != renderedImageCount || forceCollect.load() != 0 ||
                               options.hdrMode != renderedHdrMode || !masksFresh || collectedFeather != feather;
    if (count != renderedImageCount)
        masksFresh = false;
    renderedImageCount = count;
    forceCollect.store(0);
    renderedHdrMode = options.hdrMode;
    const bool collect = options.hdrMode != collectedHdrMode || imagesChanged || level <= 1;
    if (collect)
        collectImages(cms, vdr::Bilinear);
    if (cancelled())
        return abort();

    renderedWidth = width;
    renderedHeight = height;
    renderedSection = section;
    if (sectionChanged || level <= 2 || collect)
        prepare(width, height, section, type);
    if (cancelled())
        return abort();

    if (level <= 3) {
        blender->clearPyramids();
        blender->prepareLevels(samplers);
        blender->initializeProjections(pipeline.groups, samplers);
        if (!cancelled())
            blender->processStripes(blender->stripeParams, blender->boundingBoxes, blendOptions.colorManagement,
                                    &pipeline);
        blender->clearLevels();
    }
    if (level < 5 && !cancelled())
        blender->finishUnlessCancelled(false);
    previewFinishStatus result = previewNotRendered;
    if (!cancelled()) {
        result = blender->getResult(image) ? previewFinished : previewRefused;
        // As the blender clamped it to its pyramid.
        lastLevel.store(blendOptions.startLevel);
    }
    rendering.store(false, std::memory_order_release);
    time = vdr::nowMs() - started;
    return result;
}

void LivePreview::collectImages(vdr::ColorManagement* cms, vdr::tInterpolationMode)
{
    samplers.clear();
    const bool feather = !blendOptions.adaptive;
    const bool inMemory = blendOptions.skipBoundsList;
    const bool reapplyMasks = !(inMemory && masksFresh && collectedFeather == feather);
    collectedFeather = feather;
    samplers.resize(previewImages.size());
    pipeline.prepared = false;
    vdr::mainPool.loop(
        0, int32_t(previewImages.size()),
        [&](int i) {
            vdr::InputImage* image = previewImages[size_t(i)];
            // An image the panorama no longer holds keeps an empty sampler.
            if (image == nullptr || inputImages.indexOf(image) < 0)
                return;
            vdr::RenderImage& sampler = samplers[size_t(i)];
            sampler.attach(image, inMemory ? 1 : 2, !inMemory, feather, vdr::Bilinear, cms);
            if (reapplyMasks)
                sampler.refresh();
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
    masksFresh = true;
    if (options.hdrMode != collectedHdrMode)
        vdr::updateBlendStacks(hdrProperties, inputImages, previewImages, &gridAlign, options.hdrMode);
    collectedHdrMode = options.hdrMode;
}

void LivePreview::prepare(int32_t width, int32_t height, const vdr::tFOVSection& section, tPreviewType type)
{
    previewWidth = width;
    previewHeight = height;
    seamMasks.clear();
    if (!pipeline.prepared) {
        pipeline.hdrMode = options.hdrMode;
        // No pixel budget: every group may take all its images.
        pipeline.prepare(type, -1);
    }
    if (blendOptions.adaptive) {
        std::vector<vdr::RenderImage> seamSamplers(previewImages.size());
        for (size_t i = 0; i < previewImages.size(); ++i) {
            vdr::InputImage* image = previewImages[i];
            if (image == nullptr || inputImages.indexOf(image) < 0)
                continue;
            seamSamplers[i].attach(image, 1, false, false, vdr::Bilinear, blendOptions.colorManagement);
            seamSamplers[i].refresh();
        }
        SeamCreator creator(&status, blendOptions.colorManagement, true);
        creator.prepare(section, width, height, seamSamplers);
        creator.createSeams(pipeline.groups, seamSamplers, seamMasks);
    }
    blender->prepare(section, width, height, samplers);
}

void LivePreview::updateMasks()
{
    const int n = int(previewImages.size());
    // The preview samples the work images; one without pixels is masked
    // when it is loaded again.
    vdr::mainPool.loop(
        0, n,
        [this](int i) {
            vdr::InputImage* image = previewImages[size_t(i)];
            if (image && image->workImage && image->workImage->hasStorage())
                image->mask.applyOrFeather(*image->workImage);
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
    masksFresh = true;
}

void LivePreview::clearQueue()
{
    vdr::previewPool.discardQueued();
}

void LivePreview::cancel()
{
    bool expected = false;
    if (!cancelRunning.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return;
    cancelFlag.store(true, std::memory_order_release);
    vdr::mainPool.waitAll();
    vdr::streamPool.waitAll();
    clearQueue();
    vdr::previewPool.waitAll();
    cancelFlag.store(false, std::memory_order_release);
    cancelRunning.store(false, std::memory_order_release);
}

} // namespace KvRenderer
