#include "render/PreviewBuffer.h"

#include <algorithm>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

PreviewBuffer::PreviewBuffer(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& stacks, bool& busy,
                             vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& inputImages,
                             vdr::InputImages& selectedImages, vdr::MetadataOrGridAlign& arrangement,
                             ReadyCallback onReady)
    : onReady(std::move(onReady)),
      livePreview(options, stacks, tonemap, selectedImages, inputImages, arrangement, pipeline, busy),
      options(options),
      stacks(stacks),
      busy(busy),
      tonemap(tonemap),
      inputImages(inputImages),
      arrangement(arrangement)
{
    pipeline.images = &selectedImages;
    livePreview.onFinished = [this](previewFinishStatus status, int32_t level, double time, bool synchronous) {
        onPreviewFinished(status, level, time, synchronous);
    };
}

PreviewBuffer::~PreviewBuffer()
{
    release();
}

int32_t PreviewBuffer::renderNow(previewUpdateLevel level, int32_t width, int32_t height,
                                 const vdr::tFOVSection& section, tPreviewType type,
                                 vdr::ColorManagement* colorManagement)
{
    const int32_t first = type == 1 ? 0 : startLevel;
    // A pass dropped from the queue reports back from inside the cancel and
    // takes the mutex: it must not be held here.
    livePreview.cancel();
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        nextRequest = PreviewRequest{false, level, width, height, section, type, colorManagement, first};
        idle = renderingImage == nullptr;
    }
    if (idle)
        dispatch(true);
    vdr::previewPool.waitAll();
    return lastStatus.load();
}

void PreviewBuffer::dispatch(bool synchronous)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (renderingImage)
        return;
    if (nextRequest.empty) {
        if (displayedRequest.empty || displayedRequest.startLevel <= 0)
            return;
        // A refinement: one level finer, and at least a new blend.
        nextRequest = displayedRequest;
        nextRequest.startLevel -= 1;
        nextRequest.level = std::max(nextRequest.level, 3);
    }
    const PreviewRequest request = nextRequest;
    std::unique_ptr<vdr::tbaseImageData> image;
    if (!freeImages.empty()) {
        image = std::move(freeImages.back());
        freeImages.pop_back();
    }
    if (!image)
        image = std::make_unique<vdr::tbaseImageData>(request.width, request.height, vdr::kPixelRgba8);
    else if (image->getWidth() != request.width || image->getHeight() != request.height)
        image->setSize(request.width, request.height);
    vdr::tbaseImageData* target = image.get();
    renderingImage = std::move(image);
    renderingRequest = request;
    nextRequest = PreviewRequest{};
    int32_t first = request.startLevel;
    // Converting a held full-size result again renders nothing coarser.
    if (request.level == 5 && livePreview.lastLevel.load() == 0)
        first = 0;
    lock.unlock();
    // A refused update comes back through onPreviewFinished with status 1.
    livePreview.update(request.level, target, request.section, request.type, request.colorManagement, first,
                       synchronous);
}

void PreviewBuffer::onPreviewFinished(previewFinishStatus status, int32_t level, double, bool synchronous)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (renderingImage) {
            if (status != previewFinished) {
                freeImages.push_back(std::move(renderingImage));
            } else {
                if (displayedImage)
                    freeImages.push_back(std::move(displayedImage));
                displayedImage = std::move(renderingImage);
                displayedRequest = renderingRequest;
                displayedRequest.startLevel = level;
            }
        }
        renderingImage.reset();
        renderingRequest = PreviewRequest{};
    }
    // Stored before the owner hears of it, so that a listener reads it.
    lastStatus.exchange(status);
    if (onReady && !synchronous)
        onReady(status);
}

void PreviewBuffer::release()
{
    // No preview task may still draw into an image freed below.
    livePreview.cancel();
    std::lock_guard<std::mutex> lock(mutex);
    renderingImage.reset();
    displayedImage.reset();
    while (!freeImages.empty())
        freeImages.pop_back();
    pipeline.groups.clear();
    pipeline.prepared = false;
    livePreview.rendered = false;
}

} // namespace KvRenderer
