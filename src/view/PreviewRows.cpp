#include "view/PreviewRows.h"

#include <algorithm>
#include <cstring>

#include <QImage>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/PreviewPixels.h"
#include "threading/ThreadPool.h"

namespace vdr {

void PreviewRows::resetBackground(uint32_t colour, QImage& image, const trect& rect)
{
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, int32_t(image.height()));
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min(rect.right, int32_t(image.width()));
    if (top >= bottom || left >= right || image.depth() != 32)
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto row = [&](int y) {
        auto* p = reinterpret_cast<uint32_t*>(bits + stride * y);
        std::fill(p + left, p + right, colour);
    };
    mainPool.loop(top, bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

void PreviewRows::renderImage(const _renderUpdateInfo& info)
{
    QImage& view = *info.view;
    if (info.top >= info.bottom || info.left >= info.right || !info.image || view.depth() != 32)
        return;
    uchar* bits = view.bits();
    const qsizetype stride = view.bytesPerLine();
    const int32_t bytes = pixelTypeBytes(int32_t(info.sourceType));
    auto row = [&](int y) {
        auto* target = bits + stride * y;
        const int32_t r = int32_t((y - info.top) * info.step + info.sourceTop + 0.5);
        const bool inside = r >= 0 && r < info.sourceHeight;
        const uint8_t* source = inside ? StreamImage::lockRowForCurrentWorker(info.image, r, true) : nullptr;
        double a = 0.0;
        uint8_t pixel[4];
        for (int32_t x = info.left; x < info.right; ++x, a += info.step) {
            const int32_t c = int32_t(info.sourceLeft + a + 0.5);
            uint8_t* t = target + 4 * x;
            if (!source || c < 0 || c >= info.sourceWidth) {
                std::memcpy(t, &info.background, 4);
                continue;
            }
            resultPixelToPreview(source + int64_t(c) * bytes, info.sourceType, *info.tonemap, pixel);
            mergeResultPixel(pixel, info.background, t);
        }
        if (inside)
            info.image->unlockRow(r);
    };
    mainPool.loop(info.top, info.bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

void PreviewRows::updateSRImage(const _srUpdateInfo& info, const KvRegistration::ExposureCorrection* correction,
                                    const InternalCMS* cms, const hdr::PostProcessTonemap& tonemap)
{
    QImage& view = *info.view;
    const PanoImage* image = info.image;
    if (info.top >= info.bottom || info.left >= info.right || !image || view.depth() != 32)
        return;
    const uint32_t type = image->getPixelType();
    const int32_t bytes = pixelTypeBytes(int32_t(type));
    PreviewMergeRule rule;
    rule.blendWithNext = info.blendWithNext;
    rule.keepDrawn = info.keepDrawn;
    if (info.adjustColours && (type == kPixelRgba8 || type == kPixelRgba16)) {
        rule.table = image->toneTable;
        const PanoImage* next = info.next ? info.next : image;
        rule.nextTable = next->toneTableValid ? next->toneTable : image->toneTable;
    }
    uchar* bits = view.bits();
    const qsizetype stride = view.bytesPerLine();
    auto row = [&](int y) {
        auto* target = bits + stride * y;
        const int64_t b = int64_t(y - info.top) * info.step + info.sourceTop;
        const bool inside = b >= 0 && (b >> 12) < info.sourceHeight;
        const uint8_t* source = inside ? image->getRow(int32_t(b >> 12)) : nullptr;
        int64_t a = 0;
        uint8_t pixel[4];
        for (int32_t x = info.left; x < info.right; ++x, a += info.step) {
            const int64_t c = (info.sourceLeft + a) >> 12;
            uint8_t* t = target + 4 * x;
            if (!source || c < 0 || c >= info.sourceWidth) {
                pixel[3] = 255;
            } else {
                workPixelToPreview(source + c * bytes, type, correction, tonemap, cms, pixel);
            }
            mergeWorkPixel(pixel, rule, info.background, t);
        }
    };
    mainPool.loop(info.top, info.bottom, row, LoopChunked, nullptr, 0, 0, 0);
}

} // namespace vdr
