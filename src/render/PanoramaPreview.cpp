#include "render/PanoramaPreview.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "render/PreviewPixels.h"
#include "render/SphericalPreview.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

using KvRenderer::StreamImage;

// The spherical branch's buffers, the destination's size: an RGBA 8-bit
// image for panoramas without tone mapping, an RGBA half image with a grey
// float weight plane for those with it. Kept for the life of the program;
// only the controlling thread touches them.
struct PreviewBuffers {
    std::unique_ptr<tbaseImageData> rgba8;
    std::unique_ptr<tbaseImageData> half;
    std::unique_ptr<tbaseImageData> weights;
};

PreviewBuffers& previewBuffers()
{
    static PreviewBuffers buffers;
    return buffers;
}

void sizeBuffer(std::unique_ptr<tbaseImageData>& buffer, int32_t width, int32_t height, uint32_t type)
{
    if (!buffer)
        buffer = std::make_unique<tbaseImageData>(width, height, type);
    else if (buffer->width != width || buffer->height != height)
        buffer->setSize(width, height);
}

int32_t stageOf(const PanoramaBase& panorama)
{
    return panorama.state ? panorama.state->stage : 0;
}

bool hasPixelOp(const hdr::PostProcessTonemap& tonemap)
{
    return tonemap.pixelOp != &hdr::PostProcessTonemap::noPixelOp;
}

// The area's rectangle cut to the destination.
trect clipped(const trect& area, RenderDestination& destination)
{
    return trect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, destination.width()),
                 std::min(area.bottom, destination.height())};
}

void displayTransform(PanoramaBase& panorama, RenderDestination& destination, const trect& area)
{
    if (!panorama.colorManagement)
        return;
    const trect r = clipped(area, destination);
    if (r.left < r.right && r.top < r.bottom)
        panorama.colorManagement->applyRGBA8iDisplayTransform(&destination, destination.width(),
                                                              destination.height(), r.left, r.top, r.right,
                                                              r.bottom, false);
}

void renderSpherical(PanoramaMultiRow& panorama, RenderDestination& destination, const trect& area)
{
    if (panorama.busy)
        return;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    const trect r = clipped(area, destination);
    ensurePreviewBuffers(destination);
    PreviewBuffers& buffers = previewBuffers();
    const bool tonemapped = hasPixelOp(panorama.tonemap);
    if (tonemapped) {
        RenderInImgData target(buffers.half.get(), buffers.weights.get());
        renderSphericalPreview(&panorama, area, target, w, h);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint8_t* source = target.lockRow(y, true);
            uint8_t* row = destination.lockRow(y, false);
            if (source && row)
                for (int32_t x = r.left; x < r.right; ++x)
                    panorama.tonemap.pixelHalfToRgba8(reinterpret_cast<const uint16_t*>(source + int64_t(x) * 8),
                                                      row + int64_t(x) * 4);
            destination.unlockRow(y);
            target.unlockRow(y);
        }
    } else {
        // The spherical render writes into an image buffer; its pixels go
        // to the destination as they are.
        RenderInImgData target(buffers.rgba8.get());
        renderSphericalPreview(&panorama, area, target, w, h);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint8_t* source = target.lockRow(y, true);
            uint8_t* row = destination.lockRow(y, false);
            if (source && row && r.left < r.right)
                std::memcpy(row + int64_t(r.left) * 4, source + int64_t(r.left) * 4, size_t(r.right - r.left) * 4);
            destination.unlockRow(y);
            target.unlockRow(y);
        }
    }
    displayTransform(panorama, destination, area);
}

void renderResult(PanoramaBase& panorama, RenderDestination& destination, const trect& area, double c, double d)
{
    StreamImage* image = panorama.result.get();
    const int32_t W = image->width, H = image->height;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    const int32_t bytes = pixelTypeBytes(int32_t(image->pixelType));
    uint8_t pixel[4];
    for (int32_t i = 0; i < h; ++i) {
        const int32_t y = area.top + i;
        if (y < 0 || y >= destination.height())
            continue;
        const int32_t r = int32_t(i * d);
        const bool inside = r >= 0 && r < H;
        const uint8_t* source = inside ? StreamImage::lockRowForCurrentWorker(image, r, true) : nullptr;
        uint8_t* row = destination.lockRow(y, false);
        if (source && row) {
            for (int32_t j = 0; j < w; ++j) {
                const int32_t x = area.left + j;
                const int32_t k = int32_t(j * c);
                if (x < 0 || x >= destination.width() || k < 0 || k >= W)
                    continue;
                resultPixelToPreview(source + int64_t(k) * bytes, image->pixelType, panorama.tonemap, pixel);
                // Transparent parts of the result show opaque.
                pixel[3] = 0;
                std::memcpy(row + int64_t(x) * 4, pixel, 4);
            }
        }
        if (inside)
            image->unlockRow(r);
        destination.unlockRow(y);
    }
}

void renderWorkImages(PanoramaBase& panorama, RenderDestination& destination, const trect& area, double c, double d)
{
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    const trect r = clipped(area, destination);
    const uint32_t background = (workAreaColour() & 0xFFFFFFu) | 0xFF000000u;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        if (uint8_t* row = destination.lockRow(y, false))
            for (int32_t x = r.left; x < r.right; ++x)
                std::memcpy(row + int64_t(x) * 4, &background, 4);
        destination.unlockRow(y);
    }
    const auto* singleRow =
        panorama.kind == kPanoramaSingleRow ? dynamic_cast<const singlerow::PanoramaSingleRow*>(&panorama) : nullptr;
    const int32_t stage = stageOf(panorama);
    const size_t pairs = singleRow && stage > 8 ? singleRow->pairs.size() : 0;
    const InternalCMS* cms = panorama.colorManagement ? &panorama.colorManagement->cms : nullptr;
    const size_t count = panorama.images.size();
    uint8_t pixel[4];
    for (size_t i = 0; i < count; ++i) {
        const InputImage* input = panorama.images[i];
        const PanoImage* work = input ? input->workImage.get() : nullptr;
        if (!work || !work->hasStorage())
            continue;
        const bool last = i + 1 == count;
        const InputImage* nextInput = last ? nullptr : panorama.images[i + 1];
        const PanoImage* next = nextInput && nextInput->workImage ? nextInput->workImage.get() : work;
        const uint32_t type = work->getPixelType();
        const int32_t bytes = pixelTypeBytes(int32_t(type));
        // Rows are read by the pixel type: an image whose storage was made
        // for another type is not drawn rather than read past its rows.
        if (bytes != work->bytesPerPixel)
            continue;
        PreviewMergeRule rule;
        rule.blendWithNext = !last && pairs > i;
        rule.keepDrawn = pairs >= 1;
        if (work->toneTableValid && (type == kPixelRgba8 || type == kPixelRgba16)) {
            rule.table = work->toneTable;
            rule.nextTable = next->toneTableValid ? next->toneTable : work->toneTable;
        }
        // Each image with its own exposure correction (the identity without
        // one), as the document view draws it.
        const KvRegistration::ExposureCorrection* correction = input->geometry.correction();
        const int32_t x0 = int32_t(work->positionX / c);
        const int32_t x1 = std::min(int32_t(work->width / c) + 1 + x0, w);
        const int32_t y0 = int32_t(work->positionY / d);
        for (int32_t j = 0; j < h; ++j) {
            const int32_t y = area.top + j;
            const int32_t sourceRow = int32_t((j - y0) * d);
            if (y < r.top || y >= r.bottom || j < y0 || sourceRow < 0 || sourceRow >= work->height)
                continue;
            const uint8_t* source = work->getRow(sourceRow);
            uint8_t* row = destination.lockRow(y, false);
            if (source && row) {
                for (int32_t x = std::max(x0, 0); x < x1; ++x) {
                    const int32_t column = int32_t((x - x0) * c);
                    const int32_t target = area.left + x;
                    if (column < 0 || column >= work->width || target < r.left || target >= r.right)
                        continue;
                    workPixelToPreview(source + int64_t(column) * bytes, type, correction, panorama.tonemap, cms,
                                       pixel);
                    mergeWorkPixel(pixel, rule, background, row + int64_t(target) * 4);
                }
            }
            destination.unlockRow(y);
        }
    }
}

} // namespace

void ensurePreviewBuffers(RenderDestination& destination)
{
    // Shared without a lock: the controlling thread's alone.
    assert(ThreadPool::isControllingThread());
    const int32_t width = std::max(destination.width(), 1), height = std::max(destination.height(), 1);
    PreviewBuffers& buffers = previewBuffers();
    sizeBuffer(buffers.rgba8, width, height, kPixelRgba8);
    sizeBuffer(buffers.half, width, height, kPixelRgbaHalf);
    sizeBuffer(buffers.weights, width, height, kPixelGrayFloat);
}

void renderPanoramaPreview(PanoramaBase& panorama, RenderDestination& destination, const trect& area,
                           int32_t /*mode*/)
{
    // Both callers hand RGBA 8-bit destinations; any other draws nothing.
    if (destination.bytesPerPixel() != 4 || destination.pixelType() != kPixelRgba8)
        return;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return;
    if (panorama.kind == kPanoramaMultiRow && stageOf(panorama) < 12) {
        if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama))
            renderSpherical(*multiRow, destination, area);
        return;
    }
    const double c = double(panorama.lastCanvasSize[0]) / w;
    const double d = double(panorama.lastCanvasSize[1]) / h;
    if (c == 0.0 || d == 0.0)
        return;
    try {
        if (panorama.result)
            renderResult(panorama, destination, area, c, d);
        else
            renderWorkImages(panorama, destination, area, c, d);
    } catch (...) {
        // A source that fails (a stream row that cannot be read back) ends
        // the picture where it is, without the display transform.
        return;
    }
    displayTransform(panorama, destination, area);
}

namespace testing {

void previewBufferSize(int32_t& width, int32_t& height)
{
    const PreviewBuffers& buffers = previewBuffers();
    width = buffers.half ? buffers.half->width : 0;
    height = buffers.half ? buffers.half->height : 0;
}

} // namespace testing

} // namespace vdr
