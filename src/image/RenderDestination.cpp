#include "image/RenderDestination.h"

#include <cstring>

#include "color/InternalCMS.h"
#include "color/OutputDither.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace vdr {

// ---- RenderInImgData --------------------------------------------------------

int32_t RenderInImgData::bytesPerPixel() const
{
    return target ? target->bytesPerPixel : 0;
}

int32_t RenderInImgData::pixelType() const
{
    return target ? static_cast<int32_t>(target->pixelType) : kPixelRgba8;
}

uint8_t* RenderInImgData::lockRow(int32_t row, bool)
{
    return target->getRow(row);
}

void RenderInImgData::unlockRow(int32_t) {}

uint8_t* RenderInImgData::lockMaskRow(int32_t row, bool)
{
    return mask ? mask->getRow(row) : nullptr;
}

void RenderInImgData::unlockMaskRow(int32_t) {}

uint8_t* RenderInImgData::lockLayerRow(int32_t, int32_t)
{
    return nullptr;
}

void RenderInImgData::unlockLayerRow(int32_t, int32_t) {}

uint8_t* RenderInImgData::lockLayerMaskRow(int32_t, int32_t)
{
    return nullptr;
}

void RenderInImgData::unlockLayerMaskRow(int32_t, int32_t) {}

int32_t RenderInImgData::width() const
{
    return target->width;
}

int32_t RenderInImgData::height() const
{
    return target->height;
}

// ---- RenderInStreamImage ----------------------------------------------------

int32_t RenderInStreamImage::bytesPerPixel() const
{
    return target ? target->bytesPerPixel : 0;
}

int32_t RenderInStreamImage::pixelType() const
{
    return target ? static_cast<int32_t>(target->pixelType) : kPixelRgba8;
}

uint8_t* RenderInStreamImage::lockRow(int32_t row, bool readOnly)
{
    return target->lockRow(row, readOnly, tlsWorkerSlot);
}

void RenderInStreamImage::unlockRow(int32_t row)
{
    target->unlockRow(row);
}

uint8_t* RenderInStreamImage::lockMaskRow(int32_t row, bool readOnly)
{
    return mask ? mask->lockRow(row, readOnly, tlsWorkerSlot) : nullptr;
}

void RenderInStreamImage::unlockMaskRow(int32_t row)
{
    if (mask)
        mask->unlockRow(row);
}

uint8_t* RenderInStreamImage::lockLayerRow(int32_t row, int32_t k)
{
    // An unset layer gives no row, so that renderers can probe for layers.
    return layers[k] ? layers[k]->lockRow(row, false, tlsWorkerSlot) : nullptr;
}

void RenderInStreamImage::unlockLayerRow(int32_t row, int32_t k)
{
    if (layers[k])
        layers[k]->unlockRow(row);
}

uint8_t* RenderInStreamImage::lockLayerMaskRow(int32_t row, int32_t k)
{
    // The layer masks belong to the destination's mask: without it there
    // are none, whatever the fields hold.
    if (!mask || !layerMasks[k])
        return nullptr;
    return layerMasks[k]->lockRow(row, false, tlsWorkerSlot);
}

void RenderInStreamImage::unlockLayerMaskRow(int32_t row, int32_t k)
{
    if (mask && layerMasks[k])
        layerMasks[k]->unlockRow(row);
}

int32_t RenderInStreamImage::width() const
{
    return target->width;
}

int32_t RenderInStreamImage::height() const
{
    return target->height;
}

// ---- Save-row provider ------------------------------------------------------

SaveRowContext saveRowContext;

namespace {

// Turns the fourth channel of `count` output pixels between the transparency
// of integer pixels and the opacity of floating-point pixels.
void invertFourthChannel(uint8_t* row, int32_t pixelType, int32_t count)
{
    switch (pixelType) {
    case kPixelRgba8:
        for (int32_t i = 0; i < count; ++i)
            row[4 * i + 3] = static_cast<uint8_t>(~row[4 * i + 3]);
        break;
    case kPixelRgba16:
    case kPixelRgba15:
        for (int32_t i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, row + 8 * i + 6, 2);
            v = static_cast<uint16_t>(~v);
            std::memcpy(row + 8 * i + 6, &v, 2);
        }
        break;
    case kPixelRgbaHalf:
        for (int32_t i = 0; i < count; ++i) {
            half v;
            std::memcpy(&v, row + 8 * i + 6, 2);
            floatToHalf(v, 1.0f - halfToFloat(v));
            std::memcpy(row + 8 * i + 6, &v, 2);
        }
        break;
    case kPixelRgbaFloat:
        for (int32_t i = 0; i < count; ++i) {
            float v;
            std::memcpy(&v, row + 16 * i + 12, 4);
            v = 1.0f - v;
            std::memcpy(row + 16 * i + 12, &v, 4);
        }
        break;
    default:
        break;
    }
}

} // namespace

uint8_t* saveRowProvider(KvRenderer::StreamImage* image, int32_t row, bool readOnly)
{
    SaveRowContext& context = saveRowContext;
    const int32_t sourceRow = row + context.rowOffset;
    const uint8_t* source = image->lockRow(sourceRow, readOnly, tlsWorkerSlot);
    const int32_t sourceType = static_cast<int32_t>(image->pixelType);

    const InternalCMS* converter = context.converter ? context.converter : &globalCMS();
    if (convertRowDithered(converter,
                           context.toneMapper && isFloatPixelType(sourceType) ? context.toneMapper : nullptr, source,
                           sourceType, context.outputRow, context.outputPixelType, 0, context.pixelCount, false,
                           sourceRow)) {
        // Rounded to 8 bits with a threshold per pixel.
    } else if (context.toneMapper && isFloatPixelType(sourceType) &&
        !isFloatPixelType(context.outputPixelType)) {
        context.toneMapper->convertRow(source, sourceType, context.outputRow,
                                       context.outputPixelType, 0, context.pixelCount, false);
    } else {
        // Without a converter of the save path's own the global converter
        // encodes the row: handing the writer the previous row's bytes would
        // silently corrupt the output.
        InternalCMS::convertRow(converter, source, sourceType, context.outputRow,
                                context.outputPixelType, 0, context.pixelCount, false);
    }

    if (context.invertFourthChannel)
        invertFourthChannel(context.outputRow, context.outputPixelType, context.pixelCount);

    image->unlockRow(sourceRow);
    return context.outputRow;
}

} // namespace vdr
