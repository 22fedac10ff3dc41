#include "render/LivePreview.h"

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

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

} // namespace KvRenderer

namespace KvRenderer {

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
