#include "render/SphericalPreview.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/ImageRenderer.h"
#include "render/PanoramaProjection.h"
#include "render/renderin/RenderPath.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

// The pixel types whose HDR weights the spherical preview may use.
bool floatingType(int32_t type)
{
    switch (uint32_t(type)) {
    case 0x100000u:
    case 0x200000u:
    case 0x400000u:
    case 0x800000u:
    case 0x1000000u:
    case 0x4000000u:
    case 0x40000000u:
        return true;
    default:
        return false;
    }
}

bool emptyHalf(uint16_t bits)
{
    return (bits & 0x8000u) != 0 || bits == 0 || (bits & 0x7C00u) == 0x7C00u;
}

// Fills every pixel of the rectangle that no image reached.
void refillEmpty(tbaseImageData& image, const trect& rect, uint32_t colour, const InternalCMS* cms)
{
    const int32_t left = std::max(rect.left, 0), right = std::min(rect.right, image.width);
    const int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, image.height);
    if (left >= right || top >= bottom)
        return;
    tbaseImageData probe(1, 1, image.pixelType);
    fillEmptyPixels(probe, trect{0, 0, 1, 1}, colour, cms);
    const size_t size = image.pixelType == kPixelRgba8 ? 4 : image.pixelType == kPixelRgbaHalf ? 8 : 16;
    const uint8_t* fill = probe.getRow(0);
    auto row = [&](int y) {
        uint8_t* p = image.getRow(y) + size_t(left) * size;
        for (int32_t x = left; x < right; ++x, p += size) {
            bool empty = false;
            if (image.pixelType == kPixelRgba8) {
                empty = p[3] == 255;
            } else if (image.pixelType == kPixelRgbaHalf) {
                uint16_t a;
                std::memcpy(&a, p + 6, 2);
                empty = emptyHalf(a);
            } else {
                float a;
                std::memcpy(&a, p + 12, 4);
                empty = !(a > 0.0f);
            }
            if (empty)
                std::memcpy(p, fill, size);
        }
    };
    mainPool.loop(top, bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

} // namespace

void fillEmptyPixels(tbaseImageData& image, const trect& rect, uint32_t colour, const InternalCMS* cms)
{
    const uint32_t word = (colour & 0xFFFFFFu) | 0xFF000000u;
    uint8_t pixel[16] = {};
    size_t size = 4;
    if (image.pixelType == kPixelRgba8) {
        std::memcpy(pixel, &word, 4);
    } else if (image.pixelType == kPixelRgbaHalf) {
        InternalCMS::pixelRgba8ToHalf(cms, &word, pixel);
        size = 8;
    } else if (image.pixelType == kPixelRgbaFloat) {
        uint16_t halves[4];
        InternalCMS::pixelRgba8ToHalf(cms, &word, halves);
        float linear[4];
        for (int c = 0; c < 3; ++c)
            linear[c] = halfToFloat(half{halves[c]});
        linear[3] = 0.0f;
        std::memcpy(pixel, linear, 16);
        size = 16;
    } else {
        return;
    }
    const int32_t left = std::max(rect.left, 0), right = std::min(rect.right, image.width);
    const int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, image.height);
    if (left >= right || top >= bottom)
        return;
    auto row = [&](int y) {
        uint8_t* line = image.getRow(y) + size_t(left) * size;
        for (int32_t x = left; x < right; ++x, line += size)
            std::memcpy(line, pixel, size);
    };
    mainPool.loop(top, bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

int32_t sphericalPreviewWeightMode(bool hasMask, int32_t pixelType, int32_t hdrMode)
{
    return hasMask && floatingType(pixelType) && (hdrMode == 2 || hdrMode == 6) ? 2 : 0;
}

void renderSphericalPreview(PanoramaBase* panorama, const trect& rect, RenderInImgData& destination, int32_t width,
                            int32_t height)
{
    if (!panorama || panorama->kind != kPanoramaMultiRow || !destination.target)
        return;
    auto& pano = static_cast<PanoramaMultiRow&>(*panorama);
    const InternalCMS* cms = pano.colorManagement ? &pano.colorManagement->cms : &globalCMS();
    tbaseImageData& target = *destination.target;
    const uint32_t colour = workAreaColour() & 0xFFFFFFu;
    fillEmptyPixels(target, rect, colour, cms);
    const InputImage* first = pano.selectedImages.empty() ? nullptr : pano.selectedImages.front();
    if (first && first->workImage && first->workImage->hasStorage()) {
        std::vector<RenderImage> samplers;
        buildInputSamplers(std::span<InputImage* const>(pano.selectedImages.data(), pano.selectedImages.size()),
                           samplers, Nearest, pano.colorManagement.get());
        PanoramaProjection section; // kind 4 over the whole sphere
        const int32_t stage = pano.state ? pano.state->stage : 0;
        const int32_t blend = stage < 9 ? blendOver : blendReplace;
        const int32_t hdrMode = pano.options ? pano.options->hdrMode : 0;
        const int32_t weightMode =
            sphericalPreviewWeightMode(destination.mask != nullptr, destination.pixelType(), hdrMode);
        KvRenderer::renderImagesSimple(samplers, &destination, width, height, nullptr, section, nullptr,
                                       pano.colorManagement.get(), blend, weightMode, rect.left, rect.top);
    }
    refillEmpty(target, rect, colour, cms);
}

} // namespace vdr
