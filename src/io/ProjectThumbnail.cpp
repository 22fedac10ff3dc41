#include "io/ProjectThumbnail.h"

#include <new>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/Geometry.h"
#include "io/ProjectFormat.h"
#include "io/ProjectStream.h"
#include "panorama/PanoramaBase.h"
#include "render/PanoramaPreview.h"

namespace vdr {

bool writeProjectThumbnail(std::ostream& out, PanoramaBase& panorama)
{
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    panorama.canvasSize(canvasWidth, canvasHeight);
    int32_t width = 0;
    int32_t height = 0;
    if (!projectThumbnailSize(canvasWidth, canvasHeight, width, height))
        return writeProjectValue(out, int32_t{0});

    std::vector<uint8_t> pixels;
    try {
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return writeProjectValue(out, int32_t{0});
    }
    RenderInByteArray destination(pixels.data(), width, height);
    const trect area{0, 0, width, height};
    renderPanoramaPreview(panorama, destination, area, kPreviewModeThumbnail);

    const UiInterfaceCallbacks* ui = uiCallbacks ? &uiCallbacks->ui : nullptr;
    int32_t size = 0;
    void* encoded = ui && ui->encodeJpeg ? ui->encodeJpeg(pixels.data(), width, height, &size) : nullptr;
    pixels = {};
    if (!encoded || size <= 0) {
        if (encoded && ui->freeJpeg)
            ui->freeJpeg(encoded);
        return writeProjectValue(out, int32_t{0});
    }
    writeProjectValue(out, size);
    out.write(static_cast<const char*>(encoded), size);
    if (ui->freeJpeg)
        ui->freeJpeg(encoded);
    return static_cast<bool>(out);
}

} // namespace vdr
