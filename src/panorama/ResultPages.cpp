#include "panorama/ResultPages.h"

#include <memory>
#include <new>
#include <string>

#include "app/AppSettings.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/XmpPacket.h"
#include "panorama/PanoramaBase.h"

namespace vdr {

void releaseNoRow(void*, int32_t) {}

namespace {

uint8_t* lockLayerRow(void* context, int32_t row, int32_t)
{
    return saveRowProvider(static_cast<StreamImage*>(context), row, true);
}

} // namespace

void fillLayerPage(PluginPageRecord* record, StreamImage* layer, int32_t width, int32_t height,
                   int32_t pixelType, uint8_t* rowBuffer, const InternalCMS* colour,
                   const hdr::PostProcessTonemap* tonemap, bool invert)
{
    *record = PluginPageRecord{};
    record->width = width;
    record->height = height;
    record->pixelType = pixelType;
    record->lockRow = &lockLayerRow;
    record->releaseRow = &releaseNoRow;
    record->context = layer;
    SaveRowContext& rows = saveRowContext;
    rows.rowOffset = 0;
    rows.outputRow = rowBuffer;
    rows.outputPixelType = pixelType;
    rows.pixelCount = width;
    rows.converter = colour;
    rows.toneMapper = tonemap;
    rows.invertFourthChannel = invert;
}

void takeExifResolution(PanoramaBase& panorama)
{
    InputImage* image = panorama.metadataImage();
    if (!image)
        return;
    ImageMetadata& first = image->metadata;
    double dpi = 0.0;
    if (first.exif && (!(first.resolution > 0.0) || first.resolution == 72.0) && first.exif->resolution(dpi))
        first.resolution = dpi;
    if (panorama.metadata)
        panorama.metadata->resolutionValue = first.resolution;
}

int32_t takeConvertedResult(PanoramaBase& panorama, const std::function<StreamImage*()>& convert)
{
    std::unique_ptr<StreamImage> converted;
    try {
        converted.reset(convert());
    } catch (const std::bad_alloc&) {
        converted.reset();
    }
    if (!converted)
        return 1;
    if (converted->hasIoError())
        return 2;
    panorama.result = std::move(converted);
    takeExifResolution(panorama);
    return 0;
}

PluginOutSlot writeResultImage(PanoramaBase& panorama, PluginEntryFunction entry, PluginParamBlock* writer,
                               StreamImage* image, int32_t rowType, PluginRowLockFn lockRow)
{
    const InputImage* first = panorama.metadataImage();
    const double resolution = first ? first->metadata.resolution : 300.0;
    writer->filePixelType = rowType;
    writer->targetPixelType = rowType;
    writer->outputPixelType = rowType;
    writer->width = image->getWidth();
    writer->height = image->getHeight();
    writer->horizontalResolution = int32_t(resolution * 65536.0);
    writer->verticalResolution = writer->horizontalResolution;
    writer->workingBytes = 0;
    writer->lockRow = lockRow;
    writer->lockRowSerialised = lockRow;
    writer->releaseRow = &releaseNoRow;
    writer->releaseRowSerialised = &releaseNoRow;
    writer->sourceImage = image;
    const tFOVSection& range = panorama.angleRange;
    const PanoramaExtent extent{range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    const PanoramaMetadata* metadata = panorama.metadata;
    const double heading = metadata && metadata->geotag.directionValid ? metadata->geotag.direction : 0.0;
    const std::string xmp =
        buildXmpPacket(appSettings.photoSphereXmp, panorama.outputProjection(), image->getWidth(), image->getHeight(),
                       extent, heading);
    writer->xmpText = xmp.c_str();
    PluginOutSlot written = 0;
    if (entry)
        entry(4, writer, &written);
    writer->xmpText = nullptr;
    return written;
}

} // namespace vdr
