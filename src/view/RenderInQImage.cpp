#include "view/RenderInQImage.h"

#include <QImage>

#include "image/PixelTypes.h"

namespace vdr {

int32_t RenderInQImage::bytesPerPixel() const
{
    return image ? image->depth() / 8 : 0;
}

int32_t RenderInQImage::pixelType() const
{
    if (!image)
        return kPixelRgba8;
    switch (image->depth()) {
    case 64:
        return kPixelRgba16;
    case 32:
        return kPixelRgba8;
    default:
        return 1;
    }
}

uint8_t* RenderInQImage::lockRow(int32_t row, bool)
{
    return image ? image->scanLine(row) : nullptr;
}

int32_t RenderInQImage::width() const
{
    return image ? image->width() : 0;
}

int32_t RenderInQImage::height() const
{
    return image ? image->height() : 0;
}

} // namespace vdr
