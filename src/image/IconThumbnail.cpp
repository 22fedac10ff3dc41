#include "image/IconThumbnail.h"

#include <algorithm>
#include <cstring>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

constexpr uint32_t kIconBackground = 0x303030u;

// One source pixel as opaque 0xFFRRGGBB.
uint32_t iconPixel(const uint8_t* src, uint32_t type, const InternalCMS* cms)
{
    uint8_t bgr[4] = {0, 0, 0, 0};
    switch (type) {
    case kPixelRgba8:
        std::memcpy(bgr, src, 4);
        break;
    case kPixelRgba16: {
        uint16_t v[4];
        std::memcpy(v, src, 8);
        for (int c = 0; c < 3; ++c)
            bgr[c] = uint8_t(v[c] >> 8);
        break;
    }
    case kPixelRgbaHalf:
        if (cms)
            InternalCMS::pixelHalfToRgba8(cms, src, bgr);
        else
            pixelHalfToRgba8Global(src, bgr);
        break;
    case kPixelRgbaFloat:
        if (cms)
            InternalCMS::pixelFloatToRgba8(cms, src, bgr);
        else
            pixelFloatToRgba8Global(src, bgr);
        break;
    default:
        break;
    }
    return 0xFF000000u | uint32_t(bgr[0]) | (uint32_t(bgr[1]) << 8) | (uint32_t(bgr[2]) << 16);
}

} // namespace

IconThumbPlacement iconThumbPlacement(int32_t iconWidth, int32_t iconHeight, int32_t sourceWidth,
                                      int32_t sourceHeight)
{
    IconThumbPlacement p;
    if (sourceWidth <= 0 || sourceHeight <= 0 || iconWidth <= 0 || iconHeight <= 0)
        return p;
    const int32_t indent = std::max(0, iconWidth - iconHeight);
    p.scale = std::min(double(iconWidth) / sourceWidth, double(iconHeight) / sourceHeight);
    p.width = int32_t(sourceWidth * p.scale);
    p.height = int32_t(sourceHeight * p.scale);
    p.left = (iconWidth - p.width) / 2 + indent / 2;
    p.top = (iconHeight - p.height) / 2;
    return p;
}

IconThumbRect drawIconThumbnail(const PanoImage* image, const InternalCMS* cms, uint32_t* icon, int32_t iconWidth,
                                int32_t iconHeight, ptrdiff_t rowWords, ThreadPool& pool)
{
    IconThumbRect rect;
    if (!icon || iconWidth <= 0 || iconHeight <= 0)
        return rect;
    const int32_t indent = std::max(0, iconWidth - iconHeight);
    for (int32_t y = 0; y < iconHeight; ++y) {
        uint32_t* row = icon + ptrdiff_t(y) * rowWords;
        std::fill(row, row + indent, kIconBackground);
        std::fill(row + indent, row + iconWidth, 0xFF000000u | kIconBackground);
    }
    if (!image || !image->hasStorage())
        return rect;
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    const IconThumbPlacement p = iconThumbPlacement(iconWidth, iconHeight, w, h);
    // Columns and rows the loop writes: inside the icon, and whose source
    // pixel lies inside the image.
    int32_t columns = 0;
    while (columns < p.width && p.left + columns < iconWidth && int32_t(columns / p.scale) < w)
        ++columns;
    int32_t rows = 0;
    while (rows < p.height && p.top + rows < iconHeight && int32_t(rows / p.scale) < h)
        ++rows;
    if (columns <= 0 || rows <= 0 || p.left < 0 || p.top < 0)
        return rect;
    const uint32_t type = image->getPixelType();
    const size_t pixelBytes = size_t(pixelTypeBytes(type));
    const double s = p.scale;
    auto drawRow = [&](int y) {
        const uint8_t* src = image->getRow(int32_t(y / s));
        uint32_t* out = icon + ptrdiff_t(p.top + y) * rowWords + p.left;
        for (int32_t x = 0; x < columns; ++x)
            out[x] = iconPixel(src + size_t(int32_t(x / s)) * pixelBytes, type, cms);
    };
    pool.loop(0, rows, drawRow, LoopChunked, nullptr, 0, 0, 0);
    rect.drawn = true;
    rect.left = p.left;
    rect.top = p.top;
    rect.right = p.left + columns - 1;
    rect.bottom = p.top + rows - 1;
    return rect;
}

} // namespace vdr
