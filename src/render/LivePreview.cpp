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
