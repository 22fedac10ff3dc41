// Output of the single-row panorama: the full-resolution render of the crop
// quadrilateral through the single-row disk blender, its conversion into the
// output type, the render into the document's result, the save through an
// image plug-in, the per-image layer render of the layer exports and the
// crop of single images.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "image/Helpers.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/XmpPacket.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/RenderMessages.h"
#include "panorama/ResultPages.h"
#include "panorama/WarpContext.h"
#include "platform/FileSystem.h"
#include "registration/SingleRowExposure.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/LevelAccess.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace singlerow {

namespace {

std::wstring loadFailureText(const std::wstring& path)
{
    return L"Fehler beim Laden von " + path + L" !";
}

void resetProgressDisplay()
{
    if (uiCallbacks && uiCallbacks->progress.beginProgress)
        uiCallbacks->progress.beginProgress(0);
    uiResetProgress();
}

// The job log's line for a source that could not be read again.
void logLoadFailure(const std::wstring& path)
{
    jobLog("Fehler beim Laden von %s !", platform::toNativePath(path).c_str());
}

bool cropIsEmpty(const CropQuad& quad)
{
    return quad[1].x == 0.0 && quad[2].x == 0.0;
}

// The output geometry of the render core and the layer render.
tFOVSection outputGeometry(const PanoramaSingleRow& p, double documentWidth, double documentHeight)
{
    tFOVSection section;
    if (p.kind == kPanoramaPlanar) {
        section.kind = kProjectionPlanar;
        section.extent[0] = 0.0;
        section.extent[1] = documentWidth;
        section.extent[2] = 0.0;
        section.extent[3] = documentHeight;
    } else {
        section.kind = p.options->layout.spherical ? kProjectionSpherical : kProjectionCylindrical;
        for (int k = 0; k < 4; ++k)
            section.extent[k] = p.angleRange.extent[k];
    }
    return section;
}

// One 65,536-entry table per image when the first work image is RGBA
// 16-bit; none otherwise.
std::vector<std::vector<uint16_t>> toneTables16(PanoramaSingleRow& p)
{
    std::vector<std::vector<uint16_t>> tables;
    const InputImage* first = p.images.empty() ? nullptr : p.images.front();
    if (!first || !first->workImage || first->workImage->pixelType != kPixelRgba16)
        return tables;
    const ExposureSettings settings = exposureSettingsOf(*p.options);
    tables.resize(p.images.size());
    for (size_t i = 0; i < p.images.size(); ++i) {
        if (!p.images[i])
            continue;
        tables[i].resize(65536);
        for (int32_t v = 0; v < 65536; ++v)
            tables[i][size_t(v)] = uint16_t(v);
        buildLevelsLUT16(settings, *p.images[i], tables[i].data());
    }
    return tables;
}

std::vector<RenderImage> samplersOf(PanoramaSingleRow& p, tInterpolationMode mode)
{
    std::vector<RenderImage> samplers(p.images.size());
    for (size_t i = 0; i < p.images.size(); ++i)
        if (p.images[i])
            samplers[i].attach(p.images[i], 1, true, false, mode, p.colorManagement.get());
    return samplers;
}

KvRenderer::BlenderStatus applicationStatus()
{
    return KvRenderer::BlenderStatus([](double f) { uiProgressFraction(f); }, [] { return uiIsCancelled(); });
}

// ---- The save's rows (one save at a time) ---------------------------------

struct SaveRows {
    StreamImage* image = nullptr;
    uint32_t rowType = kPixelRgba8;
    std::vector<uint8_t> row;
};
SaveRows saveRows;

uint8_t* lockSaveRow(void*, int32_t row, int32_t)
{
    SaveRows& s = saveRows;
    if (!s.image)
        return s.row.data();
    return PanoramaSingleRow::saveRow(s.image, row, s.row.data(), s.rowType);
}

// ---- The layer render's state (one layer render at a time) ----------------

struct LayerState {
    std::unique_ptr<StreamImage> layer;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelType = kPixelRgba8;
    int32_t bytesPerPixel = 4;
    std::vector<uint8_t> rowBuffer;
    std::vector<std::vector<uint16_t>> tables;
    std::vector<RenderImage> samplers;
    KvRenderer::BlenderOptions blendOptions;
    KvRenderer::BlenderStatus status;
    std::unique_ptr<DiskBlendingSR> blender;
    std::unique_ptr<WarpContext> context;
    bool invert = false;
    const InternalCMS* colour = nullptr;
};
LayerState layerState;

void fillLayerRecord(PluginPageRecord* record)
{
    LayerState& s = layerState;
    fillLayerPage(record, s.layer.get(), s.width, s.height, s.pixelType, s.rowBuffer.data(), s.colour, nullptr,
                  s.invert);
}

// Every row of the layer to empty white (all bytes 255).
void clearLayer(StreamImage& layer)
{
    const size_t bytes = size_t(layer.getWidth()) * size_t(layer.bytesPerPixel);
    for (int32_t y = 0; y < layer.getHeight(); ++y) {
        KvRenderer::LockedRow row(&layer, y, false);
        if (row.get())
            std::memset(row.get(), 0xFF, bytes);
    }
}

} // namespace

// ---- The render ------------------------------------------------------------

int32_t PanoramaSingleRow::renderPanorama(StreamImage*& out, bool fillGaps, bool reuse)
{
    out = nullptr;
    if (cropIsEmpty(cropQuad))
        return 3;
    if (result && !reuse)
        result.reset();
    state->rendered = true;
    state->needsRender = false;
    state->imageSetEdited = false;

    _tmapping record;
    int w = 0, h = 0;
    outputSize(w, h, &record);
    if (importedPanorama) {
        updateAngleRange(5);
        const double pan = angleRange.extent[1] - angleRange.extent[0];
        if (pan < 359.9999 || pan > 360.0001)
            options->layout.fullCircle = 0;
    }

    if (reuse && result) {
        out = result.get();
    } else {
        const auto mode = static_cast<tInterpolationMode>(options->layout.interpolationMode);
        if (renderCore(out, record, options->layout.fullCircle != 0, mode, fillGaps) != 0)
            return -1;
    }

    state->renderedExtentValid = 1;
    state->lastRender.shift = outputShift;
    for (int c = 0; c < 4; ++c) {
        state->lastRender.cropQuad[2 * c] = cropQuad[c].x;
        state->lastRender.cropQuad[2 * c + 1] = cropQuad[c].y;
    }
    state->lastRender.scale = options->outputScale;
    state->lastRender.projection = outputProjection();
    return 0;
}

int32_t PanoramaSingleRow::renderCore(StreamImage*& out, _tmapping& record, bool wrap, tInterpolationMode mode,
                                      bool fillGaps)
{
    out = nullptr;
    lastRenderFailure = RenderFailure{};
    int32_t canvasW = 0, canvasH = 0;
    canvasSize(canvasW, canvasH);
    record.values[0] = std::max(record.values[0], 10);
    record.values[1] = std::max(record.values[1], 10);
    renderSize = record;

    uiProgressStatus(L"Panoramabild berechnen");
    uiProgressFraction(0.0);
    if (images.size() >= 2)
        for (InputImage* image : images)
            if (image && image->workImage && image->workImage->hasStorage())
                image->workImage->freeStorage();

    bool ok = false;
    KvRenderer::BlenderStatus status = applicationStatus();
    try {
        std::vector<std::vector<uint16_t>> tables = toneTables16(*this);
        std::vector<RenderImage> samplers = samplersOf(*this, mode);
        const double k = options->workScale > 0.0 ? options->workScale : 1.0;
        const tFOVSection section = outputGeometry(*this, canvasW, canvasH);
        // The crop may be turned or shifted on the canvas: graphics keep the
        // canvas points the user put them on.
        if (graphics)
            graphics->computeSingleRowPlacement(record, canvasW, canvasH);

        KvRenderer::BlenderOptions blendOptions;
        blendOptions.gapFill = fillGaps ? options->fillGaps : 0;
        const auto colour = uint32_t(options->completionColor);
        for (int c = 0; c < 4; ++c)
            blendOptions.gapColour[size_t(c)] = uint16_t(((colour >> (8 * c)) & 0xFF) * 256);
        if (importedPanorama)
            blendOptions.levelPixelType = kPixelRgbaHalf;
        blendOptions.colorManagement = colorManagement.get();

        DiskBlendingSR blender(section, record.values[0], record.values[1], wrap, &blendOptions, &status);
        // The estimate plans its own level count; the blend keeps the one
        // its constructor counted.
        const int32_t levels = blender.levelCount;
        blender.memoryEstimate(nullptr, &samplers, 1, false);
        blender.levelCount = levels;
        WarpContext context(this);
        const std::vector<InputImage*>* fullImages = k < 1.0 ? static_cast<const std::vector<InputImage*>*>(&images) : nullptr;
        StreamImage* blended = nullptr;
        ok = blender.blendPanorama(&record, &blended, &samplers, fullImages, &context, tables.empty() ? nullptr : &tables,
                                   &pairs, 0, mode, graphics.get());
        out = blended;
        lastRenderFailure.path = blender.failedPath;
        lastRenderFailure.ioError = status.cancelled;
        context.releaseImage();
    } catch (const std::bad_alloc&) {
        delete out;
        out = nullptr;
        ok = false;
    }
    lastRenderFailure.cancelled = uiIsCancelled();
    uiProgressFraction(0.0);
    if (!ok || !out) {
        delete out;
        out = nullptr;
        if (!lastRenderFailure.path.empty())
            logLoadFailure(lastRenderFailure.path);
        return -1;
    }
    return 0;
}

StreamImage* PanoramaSingleRow::convertRenderedResult(StreamImage* raw)
{
    if (!raw)
        return nullptr;
    int w = 0, h = 0;
    outputSize(w, h, nullptr);
    const int32_t shift = outputColumnShift(raw->getWidth());
    // Without an output type of its own the output keeps the images' depth.
    const uint32_t type = options->pixelType != 0 ? uint32_t(options->pixelType)
                          : sixteenBit           ? uint32_t(kPixelRgba16)
                                                 : uint32_t(kPixelRgba8);
    return KvRenderer::Blender::convertResult(raw, type, colorManagement ? colorManagement->cms : globalCMS(), shift);
}

bool PanoramaSingleRow::renderToFile(const std::wstring&)
{
    StreamImage* raw = nullptr;
    int32_t code = renderPanorama(raw, true, false);
    if (code == 0 && raw) {
        code = takeConvertedResult(*this, [&] { return convertRenderedResult(raw); });
        if (result && importedPanorama)
            fitImportedRange(5);
    }
    delete raw;

    if (code == 1 || code == 2) {
        resetProgressDisplay();
        showCriticalBox(code == 1 ? kMemoryMessage : kDiskMessage, L"Fehler");
        return false;
    }
    // A failed blend is not a render: only the user's cancel ends as one.
    if (code == -1 && !lastRenderFailure.cancelled) {
        resetProgressDisplay();
        showCriticalBox(lastRenderFailure.path.empty() ? kDiskMessage : loadFailureText(lastRenderFailure.path),
                        L"Fehler");
        state->stage = 10;
        discardRenderedResult();
        return false;
    }
    uiClearCancel();
    if (!result) {
        state->stage = 10;
        discardRenderedResult();
    }
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    if (result) {
        for (int c = 0; c < 4; ++c)
            renderedCropQuad[c] = cropQuad[c];
        renderedShift = outputShift != 0 && options->layout.fullCircle && !importedPanorama ? outputShift : 0;
        state->stage = 12;
        state->modified = 1;
        if (!importedPanorama)
            updateAngleRange(0);
    }
    return true;
}

bool PanoramaSingleRow::saveAsImage(PluginEntryFunction entry, PluginParamBlock* writer, PluginOutSlot* out,
                                    const ImageHandOff& onImage, bool quiet, bool reuse)
{
    if (out)
        *out = 0;
    const bool keep = reuse && result;
    StreamImage* image = nullptr;
    int32_t code = renderPanorama(image, true, reuse);
    // A render that hands out nothing has failed.
    if (code == 0 && !image)
        code = -1;
    const bool hasPath = writer && writer->path && writer->path[0] != 0;
    if (code == 0 && hasPath) {
        SaveRows& rows = saveRows;
        rows.image = image;
        rows.rowType = !sixteenBit                ? uint32_t(kPixelRgba8)
                       : options->pixelType != 0 ? uint32_t(options->pixelType)
                                                 : uint32_t(kPixelRgba16);
        rows.row.assign(size_t(image->getWidth()) * size_t(std::max(pixelTypeBytes(int32_t(rows.rowType)), 1)), 0);
        updateAngleRange(5);
        const PluginOutSlot written = writeResultImage(*this, entry, writer, image, int32_t(rows.rowType), &lockSaveRow);
        if (out)
            *out = written;
        rows.image = nullptr;
        rows.row.clear();
    } else if (code == 0) {
        if (out)
            *out = 1;
    } else if (!quiet) {
        resetProgressDisplay();
        if (code == 1)
            showCriticalBox(kMemoryMessage, L"Fehler");
        else if (code == 2 || (code == -1 && !lastRenderFailure.cancelled && lastRenderFailure.path.empty()))
            showCriticalBox(kDiskMessage, L"Fehler");
        else if (code == -1 && !lastRenderFailure.cancelled)
            showCriticalBox(loadFailureText(lastRenderFailure.path), L"Fehler");
    }
    if (code == 0 && onImage) {
        std::unique_ptr<StreamImage> eight;
        StreamImage* shown = image;
        if (image->bytesPerPixel == 6) {
            eight = image->createRgba8Copy();
            shown = eight.get();
        }
        onImage(1, shown);
    }
    // A kept result stays the document's: the closing discard must not take it.
    std::unique_ptr<StreamImage> keptResult;
    if (keep)
        keptResult = std::move(result);
    else if (image != result.get())
        delete image;
    state->stage = 10;
    discardRenderedResult();
    if (keep)
        result = std::move(keptResult);
    return code == 0;
}

// ---- The layer render --------------------------------------------------------

bool PanoramaSingleRow::beginLayerRender()
{
    return beginLayerRender(nullptr, nullptr, nullptr, kPixelRgba8, false);
}

bool PanoramaSingleRow::beginLayerRender(PluginPageRecord* record, int32_t* widthOut, int32_t* heightOut,
                                         int32_t pixelType, bool flag)
{
    LayerState& s = layerState;
    endLayerRender();
    s.width = result ? result->getWidth() : 0;
    s.height = result ? result->getHeight() : 0;
    if (widthOut)
        *widthOut = s.width;
    if (heightOut)
        *heightOut = s.height;
    s.pixelType = pixelType;
    s.invert = flag;
    s.colour = colorManagement ? &colorManagement->cms : nullptr;
    try {
        s.tables = toneTables16(*this);
        s.samplers = samplersOf(*this, static_cast<tInterpolationMode>(options->layout.interpolationMode));
        int32_t bytes = 0, channels = 0;
        pixelTypeLayout(pixelType, bytes, channels);
        s.bytesPerPixel = std::max(bytes, 1);
        s.rowBuffer.assign(size_t(std::max(s.width, 0)) * size_t(s.bytesPerPixel), 0);
        const tFOVSection section = outputGeometry(*this, s.width, s.height);
        s.blendOptions = KvRenderer::BlenderOptions{};
        s.blendOptions.colorManagement = colorManagement.get();
        s.status = KvRenderer::BlenderStatus{};
        s.blender = std::make_unique<DiskBlendingSR>(section, std::max(s.width, 1), std::max(s.height, 1), false,
                                                     &s.blendOptions, &s.status);
        const InputImage* first = images.empty() ? nullptr : images.front();
        if (first && first->workImage) {
            const PanoImage& work = *first->workImage;
            // Whether two images of the first image's size still fit.
            tbaseImageData probe(work.width, 2 * work.height, work.pixelType);
        }
        updateMemoryBudget();
        s.context = std::make_unique<WarpContext>(this);
        s.layer = std::make_unique<StreamImage>(std::max(s.width, 1), std::max(s.height, 1), kPixelRgba15, true, 3);
    } catch (const std::bad_alloc&) {
        // What was built so far goes, as endLayerRender would take it.
        endLayerRender();
        throw;
    }
    if (record) {
        fillLayerRecord(record);
        clearLayer(*s.layer);
    }
    return true;
}

bool PanoramaSingleRow::renderLayer(int32_t index)
{
    return renderLayer(index, nullptr);
}

bool PanoramaSingleRow::renderLayer(int32_t index, PluginPageRecord* record)
{
    LayerState& s = layerState;
    if (!s.layer || !s.blender)
        return false;
    clearLayer(*s.layer);
    bool ok = false;
    if (index >= 0 && size_t(index) < images.size() && images[size_t(index)]) {
        InputImage& input = *images[size_t(index)];
        const uint16_t* lut =
            size_t(index) < s.tables.size() && !s.tables[size_t(index)].empty() ? s.tables[size_t(index)].data()
                                                                                : nullptr;
        PanoImage* sourceImage = importedPanorama ? input.workImage.get() : input.image.get();
        if (images.size() < 2) {
            PanoImage* work = input.workImage.get();
            PanoImage* from = sourceImage ? sourceImage : work;
            std::unique_ptr<PanoImage> loaded;
            if (from) {
                loaded = std::make_unique<PanoImage>(1, 1, from->pixelType);
                loaded->sourceInfo.source = from->sourceInfo.source;
                const LinkedFileRef& ref = from->sourceInfo.workFile;
                if (loaded->reload(ref, colorManagement.get()) && loaded->hasStorage()) {
                    if (work) {
                        loaded->copyStateFrom(*work);
                        std::memcpy(loaded->toneTable, work->toneTable, sizeof(loaded->toneTable));
                    }
                    // The layer holds 15-bit colours, as the warped layers do.
                    s.blender->map2pyramidSingle(loaded.get(), s.layer.get(), &renderSize, CubicNormal, lut, true,
                                                 colorManagement.get(), input.geometry.correction());
                    ok = true;
                } else {
                    const std::wstring path =
                        ref.keepFile || ref.path.empty() ? from->sourceInfo.source.path : ref.path;
                    lastRenderFailure.path = path;
                    logLoadFailure(path);
                }
            }
        } else if (WarpJob* job = s.context->prepareImage(index, 1)) {
            s.blender->map2pyramid(job->image, s.layer.get(), &renderSize, lut, s.context.get(), {});
            s.context->releaseImage();
            ok = true;
        } else {
            lastRenderFailure.path = s.context->failedPath;
            logLoadFailure(s.context->failedPath);
        }
        if (!ok)
            clearLayer(*s.layer);
        if (sourceImage && sourceImage->hasStorage() && sourceImage != input.workImage.get())
            sourceImage->freeStorage();
    }
    if (record)
        fillLayerRecord(record);
    return ok;
}

bool PanoramaSingleRow::endLayerRender()
{
    LayerState& s = layerState;
    s.rowBuffer.clear();
    s.rowBuffer.shrink_to_fit();
    s.layer.reset();
    s.context.reset();
    s.tables.clear();
    s.samplers.clear();
    s.blender.reset();
    return true;
}

} // namespace singlerow

// ---- The crop of single images ------------------------------------------------

bool cropImage(tbaseImageData* image, tbaseImageData* second, const double (&quad)[8], bool)
{
    // Corners x, y of top-left, top-right, bottom-right, bottom-left.
    if (!image || (quad[2] == 0.0 && quad[4] == 0.0))
        return false;
    uiProgressStatus(L"Zuschneiden");
    const double tlx = quad[0], tly = quad[1], trx = quad[2], try_ = quad[3];
    const double brx = quad[4], bry = quad[5], blx = quad[6], bly = quad[7];
    tCropQuad record;
    record.width = int32_t(std::floor(std::max(std::hypot(trx - tlx, try_ - tly), 1.0) + 0.5));
    record.height = int32_t(std::floor(std::max(std::hypot(blx - tlx, bly - tly), 1.0) + 0.5));
    record.x0 = int32_t(tlx);
    record.y0 = int32_t(tly);
    record.x1 = int32_t(trx);
    record.y1 = int32_t(try_);
    record.x2 = int32_t(blx);
    record.y2 = int32_t(bly);
    record.x3 = int32_t(brx);
    record.y3 = int32_t(bry);
    const std::wstring path = uiTempFolder() + L"pan_crop";
    const double firstWidth = image->width, firstHeight = image->height;
    const bool ok = cropImageToFile(*image, record, path, [](double f) { uiProgressFraction(f); });
    if (second && firstWidth > 0.0 && firstHeight > 0.0) {
        const double rx = second->width / firstWidth, ry = second->height / firstHeight;
        tCropQuad scaled;
        scaled.width = std::max(1, int32_t(std::lround(record.width * rx)));
        scaled.height = std::max(1, int32_t(std::lround(record.height * ry)));
        scaled.x0 = int32_t(record.x0 * rx);
        scaled.y0 = int32_t(record.y0 * ry);
        scaled.x1 = int32_t(record.x1 * rx);
        scaled.y1 = int32_t(record.y1 * ry);
        scaled.x2 = int32_t(record.x2 * rx);
        scaled.y2 = int32_t(record.y2 * ry);
        scaled.x3 = int32_t(record.x3 * rx);
        scaled.y3 = int32_t(record.y3 * ry);
        cropImageToFile(*second, scaled, path, nullptr);
    }
    return ok;
}

} // namespace vdr
