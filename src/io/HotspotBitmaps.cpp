#include "io/HotspotBitmaps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QImage>
#include <QString>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/ImageFileSource.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

InputImage* heldImage(std::unique_ptr<PanoImage> pixels)
{
    auto* image = new InputImage(std::move(pixels));
    image->addReference();
    return image;
}

} // namespace

InputImage* defaultHotspotIcon()
{
    constexpr int32_t size = 64;
    auto pixels = std::make_unique<PanoImage>(size, size, kPixelRgba8);
    // Pixels are B, G, R and the transparency (0 opaque, 255 empty).
    for (int32_t y = 0; y < size; ++y) {
        uint8_t* row = pixels->getRow(y);
        for (int32_t x = 0; x < size; ++x) {
            const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            uint8_t* p = row + 4 * x;
            if (r <= 9.0 || (r >= 20.0 && r <= 28.0)) {
                p[0] = 0x30; // an orange that shows on sky and ground
                p[1] = 0xA0;
                p[2] = 0xFF;
                p[3] = 0;
            } else if (r < 31.0) {
                p[0] = p[1] = p[2] = 0xFF;
                p[3] = r < 20.0 ? 128 : 0; // a see-through white between ring and dot
            } else {
                p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            }
        }
    }
    return heldImage(std::move(pixels));
}

InputImage* loadHotspotBitmap(const std::wstring& name)
{
    if (name.empty() || name[0] != L':')
        return nullptr;
    QImage source(QString::fromStdWString(name));
    if (source.isNull() || source.width() > kHotspotBitmapLimit || source.height() > kHotspotBitmapLimit)
        return nullptr;
    // ARGB32 lies in memory as B, G, R, A on little-endian machines, which
    // are the only ones the program runs on.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    auto pixels = std::make_unique<PanoImage>(argb.width(), argb.height(), kPixelRgba8);
    for (int32_t y = 0; y < argb.height(); ++y) {
        const uchar* in = argb.constScanLine(y);
        uint8_t* out = pixels->getRow(y);
        for (int32_t x = 0; x < argb.width(); ++x) {
            out[4 * x + 0] = in[4 * x + 0];
            out[4 * x + 1] = in[4 * x + 1];
            out[4 * x + 2] = in[4 * x + 2];
            out[4 * x + 3] = static_cast<uint8_t>(255 - in[4 * x + 3]);
        }
    }
    return heldImage(std::move(pixels));
}

InputImage* loadHotspotBitmapFile(const std::wstring& path)
{
    // Without the high bit depth the image is held as RGBA 8-bit.
    ImageFileSource source(path, nullptr, false, false, 0);
    if (!source.readHeader())
        return nullptr;
    const int32_t w = source.header.width;
    const int32_t h = source.header.height;
    if (w <= 0 || h <= 0 || w > kHotspotBitmapLimit || h > kHotspotBitmapLimit)
        return nullptr;
    std::unique_ptr<PanoImage> pixels;
    try {
        pixels = std::make_unique<PanoImage>(source);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (pixels->pixelType != kPixelRgba8 || !pixels->loadFromFile(nullptr, nullptr, nullptr, nullptr, false))
        return nullptr;
    return heldImage(std::move(pixels));
}

void showHotspotFrame(HotspotEntry& entry, int32_t index)
{
    if (entry.frames.empty())
        return;
    const auto count = static_cast<int64_t>(entry.frames.size());
    int64_t i = index % count;
    if (i < 0)
        i += count;
    PanoImage* frame = entry.frames[static_cast<size_t>(i)].get();
    if (!entry.bitmap || entry.bitmap == entry.sheet) {
        // The sheet keeps its own holder; the frame shown gets a new one.
        if (entry.bitmap)
            InputImage::releaseReference(entry.bitmap);
        entry.bitmap = new InputImage();
        entry.bitmap->addReference();
    } else {
        detachHotspotFrame(entry);
    }
    entry.bitmap->image.reset(frame);
}

void detachHotspotFrame(HotspotEntry& entry)
{
    if (!entry.bitmap || entry.bitmap == entry.sheet || !entry.bitmap->image)
        return;
    for (const auto& frame : entry.frames)
        if (frame.get() == entry.bitmap->image.get()) {
            // The frame list owns it; the holder only shows it.
            static_cast<void>(entry.bitmap->image.release());
            return;
        }
}

void splitHotspotFrames(HotspotEntry& entry)
{
    detachHotspotFrame(entry);
    entry.frames.clear();
    if (entry.frameCount <= 0)
        return;
    entry.loopsDone = 0;
    entry.frame = 0;
    entry.elapsed = 0.0;
    entry.delayLeft = entry.delay;
    entry.framePeriod = entry.duration / entry.frameCount;
    if (entry.bitmap && entry.bitmap != entry.sheet) {
        InputImage::releaseReference(entry.sheet);
        entry.sheet = entry.bitmap;
        entry.bitmap = nullptr;
    } else if (entry.bitmap) {
        // bitmap and sheet are one holder with two references.
        InputImage::releaseReference(entry.bitmap);
        entry.bitmap = nullptr;
    }
    if (!entry.sheet || !entry.sheet->image) {
        entry.bitmap = entry.sheet;
        if (entry.bitmap)
            entry.bitmap->addReference();
        return;
    }
    const PanoImage& sheet = *entry.sheet->image;
    const int32_t fw = entry.frameWidth;
    const int32_t fh = entry.frameHeight;
    if (fw > 0 && fh > 0 && fw <= sheet.width && fh <= sheet.height) {
        const int32_t perRow = sheet.width / fw;
        const int32_t rows = sheet.height / fh;
        const int64_t fitting = static_cast<int64_t>(perRow) * rows;
        const int64_t count = std::min<int64_t>({entry.frameCount, fitting, kHotspotFrameLimit});
        entry.frames.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const int32_t x0 = static_cast<int32_t>(i % perRow) * fw;
            const int32_t y0 = static_cast<int32_t>(i / perRow) * fh;
            auto frame = sheet.createCroppedCopy(x0, y0, x0 + fw - 1, y0 + fh - 1);
            if (!frame)
                break;
            entry.frames.push_back(std::move(frame));
        }
    }
    if (entry.frames.empty()) {
        // Nothing to animate: the whole sheet stays the still bitmap.
        entry.bitmap = entry.sheet;
        entry.bitmap->addReference();
        return;
    }
    entry.frameCount = static_cast<int32_t>(entry.frames.size());
    entry.framePeriod = entry.duration / entry.frameCount;
    showHotspotFrame(entry, entry.animationValue);
}

HotspotBitmapServices hotspotBitmapServices()
{
    HotspotBitmapServices services;
    services.loadBitmap = [](const std::wstring& path) -> InputImage* {
        return !path.empty() && path[0] == L':' ? loadHotspotBitmap(path) : loadHotspotBitmapFile(path);
    };
    services.defaultIcon = [] { return defaultHotspotIcon(); };
    services.splitFrames = [](HotspotEntry& entry) { splitHotspotFrames(entry); };
    return services;
}

} // namespace vdr
