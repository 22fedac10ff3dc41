#include "image/StreamImageFromInput.h"

#include <cstring>

#include "image/ImageScalingEntries.h"
#include "image/PanoImage.h"
#include "panorama/InputMask.h"
#include "threading/ThreadPool.h"

namespace vdr {

std::unique_ptr<KvRenderer::StreamImage> streamImageFromInput(PanoImage& image, const InputMask& mask,
                                                              bool feather, ColorManagement* colorManagement,
                                                              bool* readFailed)
{
    const int32_t w = image.width;
    const int32_t h = image.height;
    bool loadedHere = false;
    bool pixelsValid = true;
    if (!image.hasStorage()) {
        loadedHere = true;
        // The reload always leaves storage behind; when it fails its content
        // is undefined, so the copy then gets empty pixels instead.
        pixelsValid = image.reload(image.sourceInfo.workFile, colorManagement);
        const bool larger = image.width >= w && image.height >= h && (image.width > w || image.height > h);
        if (pixelsValid && larger) {
            auto reduced = std::make_unique<tbaseImageData>(w, h, image.pixelType);
            downscaleImageData(image, reduced.get(), scaling::ProgressFunction());
            tImageScale::resizeCopy<tbaseImageData>(reduced.get(), &image);
        } else if (!pixelsValid && (image.width != w || image.height != h)) {
            image.setSize(w, h);
        }
    }

    // Background 2 is "empty black": the empty pixel of every RGBA type.
    auto copy = std::make_unique<KvRenderer::StreamImage>(image.width, image.height, image.pixelType,
                                                          !pixelsValid, 2);
    if (pixelsValid) {
        const size_t bytes = size_t(image.width) * size_t(image.bytesPerPixel);
        const int slot = ThreadPool::currentWorkerSlot();
        for (int32_t y = 0; y < image.height; ++y) {
            uint8_t* row = copy->lockRow(y, false, slot);
            std::memcpy(row, image.getRow(y), bytes);
            copy->unlockRow(y);
        }
    }
    if (loadedHere)
        image.freeStorage();
    if (readFailed)
        *readFailed = !pixelsValid;

    if (feather)
        mask.applyOrFeatherStream(*copy);
    else
        mask.applyToStreamImage(*copy);
    return copy;
}

} // namespace vdr
