#include "render/PreviewBuffer.h"

#include "image/BaseImage.h"

namespace KvRenderer {

PreviewBuffer::PreviewBuffer(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& stacks, bool& busy,
                             vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& inputImages,
                             std::vector<vdr::InputImage*>& selectedImages, vdr::MetadataOrGridAlign& arrangement,
                             ReadyCallback onReady)
    : onReady(std::move(onReady)),
      livePreview(selectedImages),
      options(options),
      stacks(stacks),
      busy(busy),
      tonemap(tonemap),
      inputImages(inputImages),
      arrangement(arrangement)
{
}

PreviewBuffer::~PreviewBuffer()
{
    release();
}

void PreviewBuffer::release()
{
    // No preview task may still draw into an image freed below.
    livePreview.cancel();
    std::lock_guard<std::mutex> lock(mutex);
    renderingImage.reset();
    displayedImage.reset();
    freeImages.clear();
    livePreview.rendered = false;
}

} // namespace KvRenderer
