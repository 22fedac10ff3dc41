// Rendering, output, roll-back and work images of the multi-row panorama:
// the output geometry, the final render through the fusion blender, the
// layer render of the layer export, the save through an image plug-in and
// the stage roll-backs with the work images they reload.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/OutputDither.h"
#include "image/Helpers.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/XmpPacket.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/RenderMessages.h"
#include "panorama/ResultPages.h"
#include "panorama/TemporaryFiles.h"
#include "platform/SystemInfo.h"
#include "render/ImageRenderer.h"
#include "render/CaptionLineHeight.h"
#include "render/PreviewBuffer.h"
#include "render/blend/BlendMask.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/InsertedGraphics.h"
#include "render/seams/SeamCreator.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double degree = pi / 180.0;

int64_t (*freeSpaceQuery)() = nullptr;

// Free bytes of the file system that holds the temporary folder; a failed
// query answers 0 and so fails every check.
int64_t temporaryFreeBytes()
{
    if (freeSpaceQuery)
        return freeSpaceQuery();
    return platform::freeDiskBytes(uiTempFolder());
}

bool enoughTemporarySpace(int64_t bytes)
{
    const bool enough = bytes / 1024 < temporaryFreeBytes() / 1024;
    // The run's failure then names the temp folder and the reason.
    if (!enough)
        recordSwapFailure(ENOSPC);
    return enough;
}

// The temp-folder message, with the folder and the system's reason when a
// swap file failed or the folder had too little room.
std::wstring diskFailureText()
{
    std::wstring text = kDiskMessage;
    const std::wstring reason = swapFailureText();
    if (!reason.empty())
        text += L"\n" + reason;
    return text;
}

std::wstring loadFailureText(const std::wstring& path)
{
    return L"Fehler beim Laden von " + path + L" !";
}

// Clamps the tilts of a cylindrical range into [-70, 65] and [-65, 70]
// (written back) and answers the height of an output w pixels wide.
double clampedCylinderHeight(tFOVSection& range, double w, double diff)
{
    const double low = std::clamp(double(range.extent[2]), -70.0, 65.0);
    const double high = std::clamp(double(range.extent[3]), -65.0, 70.0);
    range.extent[2] = low;
    range.extent[3] = high;
    return (180.0 / pi / diff * w) * (std::tan(high * degree) - std::tan(low * degree));
}

int32_t projectionKindOf(const PanoramaOptions& options)
{
    return options.cylindricalOutput != 0 ? kProjectionCylindrical : kProjectionSpherical;
}

// The first selected image, or null.
InputImage* firstSelected(const InputImages& selected)
{
    return selected.empty() ? nullptr : selected.front();
}

void clearKeypoints(InputImage& image)
{
    image.keypoints.clear();
    image.keypoints.valid = false;
    image.keypoints.meanGrey = -1;
}

void freeFullPixels(InputImage& image)
{
    if (image.image && image.image->hasStorage())
        image.image->freeStorage();
}

// ---- The save's row conversion (one save at a time) ----------------------

struct SaveRowState {
    StreamImage* image = nullptr;
    int32_t width = 0;
    int32_t outputType = kPixelRgba8;
    const InternalCMS* converter = nullptr;
    std::vector<uint8_t> row;
};
SaveRowState saveRows;

uint8_t* lockConvertedRow(void*, int32_t row, int32_t)
{
    return convertOutputRow(row);
}

void setOpaque(uint8_t* row, int32_t outputType, int32_t width)
{
    for (int32_t x = 0; x < width; ++x) {
        switch (outputType) {
        case kPixelRgba8: row[4 * x + 3] = 0; break;
        case kPixelRgba16: reinterpret_cast<uint16_t*>(row)[4 * x + 3] = 0; break;
        case kPixelRgbaHalf: reinterpret_cast<uint16_t*>(row)[4 * x + 3] = 15360; break;
        case kPixelRgbaFloat: reinterpret_cast<float*>(row)[4 * x + 3] = 1.0f; break;
        default: return;
        }
    }
}

// ---- The layer render's state (one layer export at a time) --------------

struct LayerState {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelType = kPixelRgba8;
    std::unique_ptr<StreamImage> destination;
    std::vector<uint8_t> rowBuffer;
    bool invertFourthChannel = false;
    const InternalCMS* colour = nullptr;
    const hdr::PostProcessTonemap* tonemap = nullptr;
    std::vector<RenderImage> samplers;
    KvRenderer::BlenderOptions blendOptions;
    KvRenderer::BlenderStatus status;
    std::unique_ptr<KvRenderer::DiskBlending> blender;
    std::vector<std::unique_ptr<uint8_t[]>> imageBuffers;
    tFOVSection projection;
};
LayerState layerState;

void fillWriter(PluginPageRecord* writer)
{
    LayerState& s = layerState;
    fillLayerPage(writer, s.destination.get(), s.width, s.height, s.pixelType, s.rowBuffer.data(), s.colour, s.tonemap,
                  s.invertFourthChannel);
}

} // namespace

namespace testing {
// Test-only: replaces the free-space query of the render's disk check
// (null restores statvfs).
void setTemporaryFreeSpaceQuery(int64_t (*query)())
{
    freeSpaceQuery = query;
}

// Test-only: points the save's row conversion at an image.
void setSaveRowSource(StreamImage* image, int32_t outputType, const InternalCMS* converter)
{
    saveRows.image = image;
    saveRows.width = image ? image->getWidth() : 0;
    saveRows.outputType = outputType;
    saveRows.converter = converter;
    saveRows.row.assign(size_t(saveRows.width) * size_t(pixelTypeBytes(outputType)), 0);
}
} // namespace testing

void PreviewBufferRelease::operator()(KvRenderer::PreviewBuffer* buffer) const
{
    if (!buffer)
        return;
    buffer->release();
    delete buffer;
}

void PanoramaMultiRow::cancelLivePreview()
{
    if (previewBuffer)
        previewBuffer->livePreview.cancel();
}

void PanoramaMultiRow::createPreviewBuffer(PreviewCallback previewCallback)
{
    auto ready = [callback = std::move(previewCallback)](KvRenderer::previewFinishStatus) {
        if (callback)
            callback();
    };
    previewBuffer.reset(new KvRenderer::PreviewBuffer(*options, hdrProperties, busy, tonemap, images, selectedImages,
                                                      gridAlign, std::move(ready)));
}

// ---- Output geometry -----------------------------------------------------

bool isCylindricalFamilyKind(int32_t kind)
{
    switch (kind) {
    case 2:
    case 4:
    case 16:
    case 32:
    case 1024:
    case 2048:
    case 4096:
    case 8192:
    case 0x4000:
    case 0x8000: return true;
    default: return false;
    }
}

bool PanoramaMultiRow::outputSizeFor(int32_t& width, int32_t& height, tFOVSection& range, double scale,
                                     int32_t kindCode)
{
    double circle = 10.0;
    if (InputImage* first = firstSelected(selectedImages); first && first->image)
        circle = 2.0 * pi * first->geometry.focalLengthPixels(*first->image);
    // The range is a packed record: its values are read and written by name.
    const double diff = range.extent[1] - range.extent[0];
    double w = circle * scale * diff / 360.0;
    if (diff == 360.0) {
        w = std::trunc(w);
        if (std::fmod(w, 2.0) != 0.0)
            w += 1.0;
    }
    w = std::trunc(w + 0.5);
    double h;
    if (kindCode == kProjectionSpherical) {
        h = (range.extent[3] - range.extent[2]) * w / diff;
    } else if (kindCode == kProjectionCylindrical) {
        h = clampedCylinderHeight(range, w, diff);
    } else {
        return false;
    }
    width = std::max(int32_t(w), 2);
    height = std::max(int32_t(std::trunc(h + 0.5)), 2);
    return true;
}

bool PanoramaMultiRow::outputSize(int& width, int& height, _tmapping*)
{
    double perDegree = 1.0 / 36.0;
    if (InputImage* first = firstSelected(selectedImages); first && first->image)
        perDegree = first->geometry.focalLengthPixels(*first->image) * pi / 180.0;
    const double diff = panoramaRange.extent[1] - panoramaRange.extent[0];
    double w = diff * perDegree * options->outputScale;
    if (diff == 360.0) {
        w = std::trunc(w);
        if (std::fmod(w, 2.0) != 0.0)
            w += 1.0;
    }
    double h;
    if (options->cylindricalOutput == 0)
        h = (panoramaRange.extent[3] - panoramaRange.extent[2]) * w / diff;
    else
        h = clampedCylinderHeight(panoramaRange, w, diff);
    // An empty range (0 / 0) or a damaged scale gives no size rather than
    // an undefined conversion.
    width = finiteInt32(w);
    height = finiteInt32(h);
    return true;
}

void PanoramaMultiRow::canvasSize(int32_t& width, int32_t& height)
{
    if (state->stage >= 12 && result) {
        width = result->getWidth();
        height = result->getHeight();
    } else if (state->viewTab == 2) {
        InputImage* first = firstSelected(selectedImages);
        const bool have = first && first->workImage;
        const double f = have ? first->geometry.focalLengthPixels(*first->workImage) : 10.0 / (2.0 * pi);
        width = have ? int32_t(2.0 * pi * f) : 10;
        if (spherical)
            height = have ? int32_t(pi * f) : 5;
        else
            height = int32_t((std::tan(80.0 * degree) - std::tan(-80.0 * degree)) * f);
    } else if (state->viewTab == 1 || images.empty()) {
        width = height = 10;
    } else if (state->stage > 4) {
        width = overviewWidth;
        height = overviewHeight;
    } else {
        // The thumbnails, in rows of thumbsPerRow or by the shooting grid.
        const int32_t n = int32_t(images.size());
        const int32_t t = std::clamp(appSettings.form.thumbnailSize, 32, 512);
        const int32_t line = captionLineHeight();
        const int32_t perRow = std::max(thumbsPerRow, 1);
        if (gridAlign.enabled) {
            const int32_t r = gridAlign.rowCount(n), c = gridAlign.columnCount(n), g = gridAlign.gridImageCount(n);
            width = c * (t + 8) + 8;
            height = r * (t + 8) + line + 8;
            if (n > g) {
                width = std::max(width, std::min(perRow, n) * (t + 4) + 4);
                height = line + (t + 4) * ((n + perRow - 1) / perRow) + height + 20;
            }
        } else {
            width = std::min(perRow, n) * (t + 4) + 4;
            height = (t + 4) * ((n - 1) / perRow) + t + 8;
        }
    }
    const bool changed = lastCanvasSize[0] != width || lastCanvasSize[1] != height;
    lastCanvasSize[0] = width;
    lastCanvasSize[1] = height;
    if (changed)
        uiRefreshDocument();
}

double PanoramaMultiRow::fullCircleWidth()
{
    InputImage* first = firstSelected(selectedImages);
    if (!first || !first->workImage)
        return 10.0;
    return 2.0 * pi * first->geometry.focalLengthPixels(*first->workImage);
}

// ---- The render ----------------------------------------------------------

void PanoramaMultiRow::takeRenderAngles()
{
    const double panRange = panoramaRange.extent[1] - panoramaRange.extent[0];
    angleRange.kind = panoramaRange.kind;
    angleRange.extent[0] = 0.0;
    angleRange.extent[1] = panRange;
    angleRange.extent[2] = panoramaRange.extent[2];
    angleRange.extent[3] = panoramaRange.extent[3];
    options->layout.fullCircle = panRange >= 359.9999 ? 1 : 0;
}

int32_t PanoramaMultiRow::renderPanorama(StreamImage*& out, bool finalRender, bool reuseResult)
{
    cancelLivePreview();
    const bool wasBusy = busy;
    busy = true;
    if (result && !reuseResult)
        result.reset();
    state->renderStarted = true;
    state->needsRender = false;
    state->imageSetEdited = false;
    takeRenderAngles();
    // A failure an earlier render met in the swap folder is not this one's.
    clearSwapFailure();

    int32_t code;
    if (reuseResult && result) {
        out = result.get();
        code = 0;
    } else {
        code = render(out, options->outputScale, panoramaRange, projectionKindOf(*options), true, finalRender);
    }

    state->rendered = true;
    state->lastRender.shift = 0;
    for (int k = 0; k < 4; ++k)
        state->lastRender.range[k] = panoramaRange.extent[k];
    state->lastRender.scale = options->outputScale;
    state->lastRender.projection = options->cylindricalOutput;
    busy = wasBusy;
    return code;
}

int32_t PanoramaMultiRow::render(StreamImage*& out, double scale, tFOVSection& range, int32_t kindCode, bool,
                                 bool finalRender)
{
    cancelLivePreview();
    const bool wasBusy = busy;
    busy = true;
    out = nullptr;
    lastRenderFailedPath.clear();

    // 2. The full images' sizes; a render frees every keypoint.
    std::vector<std::pair<int32_t, int32_t>> savedSizes(images.size(), {0, 0});
    for (size_t i = 0; i < images.size(); ++i) {
        InputImage* image = images[i];
        if (!image)
            continue;
        if (image->image)
            savedSizes[i] = {image->image->width, image->image->height};
        if (image->keypoints.valid || !image->keypoints.keypoints.empty())
            clearKeypoints(*image);
    }
    // What the alignment freed goes back to the system before the render's
    // own memory, which the budget bounds, takes its place.
    platform::releaseFreeHeap();

    // 3, 4. Output geometry.
    int32_t width = 2, height = 2;
    outputSizeFor(width, height, range, scale, kindCode);
    if (graphics)
        graphics->setOutputGeometry(range.extent[0], range.extent[1], range.extent[2], range.extent[3], kindCode);
    tFOVSection projection;
    projection = range;
    projection.kind = kindCode;

    // 5. Blend options and the progress record.
    KvRenderer::BlenderOptions blendOptions;
    blendOptions.hdrMode = options->hdrMode;
    blendOptions.adaptive = options->adaptiveBlending != 0;
    blendOptions.levelPixelType = kPixelRgbaHalf;
    blendOptions.gapFill = finalRender ? options->fillGaps : 1;
    const uint32_t colour = uint32_t(options->completionColor);
    for (int k = 0; k < 4; ++k)
        blendOptions.gapColour[size_t(k)] = uint16_t(((colour >> (8 * k)) & 0xFF) * 256);
    blendOptions.colorManagement = colorManagement.get();
    blendOptions.tonemap = options->tonemap;
    KvRenderer::BlenderStatus status = KvRenderer::BlenderStatus::forApplication();
    const bool adaptive = blendOptions.adaptive;

    const int32_t selectedCount = int32_t(selectedImages.size());
    std::vector<RenderImage> samplers(static_cast<size_t>(selectedCount));
    std::vector<KvRenderer::BlendMask> seamMasks;
    bool diskOk = true;
    bool blendFailed = false;
    bool ioFailed = false;
    // Memory that runs out anywhere in the render is the memory code, not
    // an exception out of the render.
    try {
        // 6. Render samplers over the selected images.
        const auto method = static_cast<tInterpolationMode>(options->layout.interpolationMode);
        mainPool.loop(
            0, selectedCount,
            [&](int i) {
                InputImage* image = selectedImages[size_t(i)];
                const int32_t index = images.indexOf(image);
                if (!image || index < 0 || !image->image)
                    return;
                if (scale < 0.6) {
                    const auto [w, h] = savedSizes[size_t(index)];
                    image->image->resetGeometry(std::max(1, int32_t(std::trunc(w * scale * 1.66 + 0.5))),
                                                std::max(1, int32_t(std::trunc(h * scale * 1.66 + 0.5))));
                }
                samplers[size_t(i)].attach(image, 2, true, !adaptive, method, colorManagement.get());
            },
            LoopChunked, nullptr, 0, 0, 0);

        // 7. Bracket stacks.
        if (updateBlendStacks(hdrProperties, selectedImages, selectedImages, &gridAlign, options->hdrMode))
            blendOptions.hdrMode = options->hdrMode;

        // 8. The render pipeline.
        renderPipeline.hdrMode = options->hdrMode;
        renderPipeline.prepare(adaptive ? 16 : 8, int64_t(double(int64_t(width) * int64_t(height)) / scale));

        // 9. Disk check of the seam pass.
            if (adaptive)
            diskOk = enoughTemporarySpace(KvRenderer::FmbBlendHDR::requiredBytes(
                width, height, blendOptions, projection, &renderPipeline, &samplers, hdrProperties.bracketSize));

        if (diskOk) {
            bool seamsOk = true;
            if (adaptive) {
                uiProgressStatus(L"Überblenden/Rendern (1/2)...");
                // Each image's seam sampler and the feathering of its own
                // work image, the images on the workers as for the samplers.
                std::vector<RenderImage> seamSamplers(static_cast<size_t>(selectedCount));
                mainPool.loop(
                    0, selectedCount,
                    [&](int i) {
                        InputImage* image = selectedImages[size_t(i)];
                        if (!image || images.indexOf(image) < 0 || !image->workImage)
                            return;
                        RenderImage& s = seamSamplers[size_t(i)];
                        s.attach(image, 1, false, false, Bilinear, colorManagement.get());
                        if (image->workImage->hasStorage())
                            image->mask.applyOrFeather(*image->workImage);
                    },
                    LoopPerIndex, nullptr, 0, 0, 0);
                KvRenderer::SeamCreator creator(&status, colorManagement.get(), true);
                creator.prepare(projection, width, height, seamSamplers);
                seamsOk = creator.createSeams(renderPipeline.groups, seamSamplers, seamMasks);
            }
            if (!seamsOk) {
                blendFailed = true;
            } else {
                for (InputImage* image : images)
                    if (image)
                        freeFullPixels(*image);
                platform::releaseFreeHeap();
                auto blender = std::make_unique<KvRenderer::FmbBlendHDR>(&blendOptions, &status, &seamMasks,
                                                                         &hdrProperties, &tonemap);
                blender->prepare(projection, width, height, samplers);
                updateMemoryBudget();
                if (!adaptive)
                    diskOk = enoughTemporarySpace(
                        blender->memoryEstimate(&renderPipeline, &samplers, hdrProperties.bracketSize, true));
                if (diskOk) {
                    if (previewBuffer)
                        previewBuffer->livePreview.cancel();
                    uiProgressStatus(adaptive ? L"Überblenden/Rendern (2/2)..." : L"Überblenden/Rendern...");
                    StreamImage* blended = nullptr;
                    const bool ok = blender->blend(&blended, &renderPipeline, &samplers, graphics.get());
                    out = blended;
                    if (!ok || !out)
                        blendFailed = true;
                    if (out && out->hasIoError())
                        ioFailed = true;
                    if (status.cancelled)
                        ioFailed = true;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        blendFailed = true;
        delete out;
        out = nullptr;
    }

    // A source that could not be read leaves a hole of empty pixels: the
    // result must not pass for the panorama.
    for (const RenderImage& s : samplers)
        if (lastRenderFailedPath.empty() && s.loadFailed()) {
            lastRenderFailedPath = s.failedPath();
            if (lastRenderFailedPath.empty())
                lastRenderFailedPath = L"?";
        }

    // 11, 12. Release the samplers; the images get their sizes back.
    seamMasks.clear();
    samplers.clear();
    for (size_t i = 0; i < images.size(); ++i) {
        InputImage* image = images[i];
        if (!image || !image->image)
            continue;
        freeFullPixels(*image);
        if (scale < 0.6)
            image->image->resetGeometry(savedSizes[i].first, savedSizes[i].second);
    }
    busy = wasBusy;

    int32_t code = 0;
    if (uiIsCancelled())
        code = 3;
    else if (!diskOk || ioFailed)
        code = 2;
    else if (!lastRenderFailedPath.empty())
        code = 4;
    else if (blendFailed || !out)
        code = 1;
    if (code != 0 && out) {
        delete out;
        out = nullptr;
    }
    return code;
}

// ---- The layer render ----------------------------------------------------

bool PanoramaMultiRow::beginLayerRender()
{
    return beginLayerRender(nullptr, nullptr, nullptr, kPixelRgba8, false);
}

bool PanoramaMultiRow::beginLayerRender(PluginPageRecord* writer, int32_t* widthOut, int32_t* heightOut,
                                        int32_t pixelType, bool invertFourthChannel)
{
    LayerState& s = layerState;
    s.width = result ? result->getWidth() : 0;
    s.height = result ? result->getHeight() : 0;
    if (widthOut)
        *widthOut = s.width;
    if (heightOut)
        *heightOut = s.height;
    s.pixelType = pixelType;
    s.destination.reset();
    s.rowBuffer.assign(size_t(std::max(s.width, 0)) * size_t(pixelTypeBytes(pixelType)), 0);
    s.invertFourthChannel = invertFourthChannel;
    s.colour = colorManagement ? &colorManagement->cms : nullptr;
    s.tonemap = &tonemap;
    angleRange.extent[2] = panoramaRange.extent[2];
    angleRange.extent[3] = panoramaRange.extent[3];

    try {
        s.samplers.clear();
        const auto method = static_cast<tInterpolationMode>(options->layout.interpolationMode);
        for (InputImage* image : selectedImages) {
            if (!image || images.indexOf(image) < 0)
                continue;
            RenderImage sampler;
            sampler.attach(image, 2, false, false, method, colorManagement.get());
            s.samplers.push_back(std::move(sampler));
            if (image->image && image->image->hasStorage())
                image->mask.applyToImage(*image->image);
        }

        int64_t band = 3;
        InputImage* first = images.empty() ? nullptr : images.front();
        if (first && first->image) {
            const int64_t perImage = int64_t(std::max(s.width, 1)) * pixelTypeBytes(pixelType) *
                                     std::max(first->image->height, 1);
            band = 314572800 / std::max<int64_t>(perImage, 1);
        }
        band = std::clamp<int64_t>(band, 3, std::max<int64_t>(3, int64_t(selectedImages.size())));
        band = std::min<int64_t>(band, std::max<int64_t>(int64_t(selectedImages.size()), 1));

        s.blendOptions = KvRenderer::BlenderOptions{};
        s.blendOptions.colorManagement = colorManagement.get();
        s.projection.kind = projectionKindOf(*options);
        for (int k = 0; k < 4; ++k)
            s.projection.extent[k] = panoramaRange.extent[k];
        s.status = KvRenderer::BlenderStatus{};
        s.blender = std::make_unique<KvRenderer::DiskBlending>(&s.blendOptions, &s.status);
        s.blender->prepare(s.projection, s.width, s.height, s.samplers);

        updateMemoryBudget();
        if (first && first->image) {
            // Whether b images of the first image's size fit into memory.
            tbaseImageData probe(first->image->width, int32_t(band * first->image->height),
                                 first->image->pixelType);
            probe.allocateRows();
        }
        updateMemoryBudget();
        s.destination = std::make_unique<StreamImage>(s.width, s.height, kPixelRgbaHalf, true, 3);
    } catch (const std::bad_alloc&) {
        // What was built so far goes, as endLayerRender would take it.
        endLayerRender();
        throw;
    }

    if (writer) {
        fillWriter(writer);
        const int32_t slot = ThreadPool::currentWorkerSlot();
        for (int32_t y = 0; y < s.height; ++y) {
            std::memset(s.destination->lockRow(y, false, slot), 0xFF, size_t(s.width) * 8);
            s.destination->unlockRow(y);
        }
    }
    return true;
}

bool PanoramaMultiRow::renderLayer(int32_t index)
{
    return renderLayer(index, nullptr);
}

bool PanoramaMultiRow::renderLayer(int32_t index, PluginPageRecord* writer)
{
    LayerState& s = layerState;
    if (!s.destination)
        return false;
    s.destination->clear();
    bool rendered = false;
    if (index >= 0 && size_t(index) < s.samplers.size()) {
        RenderImage& sampler = s.samplers[size_t(index)];
        PanoImage* version = sampler.versionOfLevel();
        if (version) {
            if (!version->hasStorage())
                version->reload(version->sourceInfo.workFile, colorManagement.get());
            sampler.inputImage->mask.applyToImage(*version);
            sampler.refresh();
            sampler.setInterpolation(sampler.mode, sampler.wrapX);
            std::vector<RenderImage> one(1);
            one[0].copyFrom(sampler);
            RenderInStreamImage destination(s.destination.get());
            KvRenderer::renderImages(one, &destination, s.width, s.height, nullptr, nullptr, s.projection, nullptr,
                                     nullptr, colorManagement.get(), nullptr);
            version->freeStorage();
            rendered = true;
        }
    }
    // An index past the selected images (the export counts every input
    // image) leaves the destination cleared; the writer still gets its record.
    if (writer)
        fillWriter(writer);
    return rendered;
}

bool PanoramaMultiRow::endLayerRender()
{
    LayerState& s = layerState;
    s.rowBuffer.clear();
    s.rowBuffer.shrink_to_fit();
    s.destination.reset();
    s.imageBuffers.clear();
    s.samplers.clear();
    for (InputImage* image : images)
        if (image)
            freeFullPixels(*image);
    s.blender.reset();
    return true;
}

// ---- Output --------------------------------------------------------------

uint8_t* convertOutputRow(int32_t row)
{
    SaveRowState& s = saveRows;
    if (!s.image)
        return s.row.data();
    const uint8_t* source = s.image->lockRow(row, true, ThreadPool::currentWorkerSlot());
    const int32_t sourceType = int32_t(s.image->pixelType);
    const int32_t n = s.width;
    uint8_t* out = s.row.data();
    const InternalCMS* converter = s.converter ? s.converter : &globalCMS();
    const bool known = sourceType == kPixelRgba8 || sourceType == kPixelRgba16 || sourceType == kPixelRgbaHalf ||
                       sourceType == kPixelRgbaFloat;
    if (known) {
        if (sourceType == s.outputType) {
            std::memcpy(out, source, size_t(n) * size_t(pixelTypeBytes(sourceType)));
        } else if (convertRowDithered(converter, nullptr, source, sourceType, out, s.outputType, 0, n, false, row)) {
            // Rounded to 8 bits with a threshold per pixel.
        } else if (s.outputType == kPixelRgba8 && sourceType == kPixelRgba16) {
            const auto* in = reinterpret_cast<const uint16_t*>(source);
            for (int32_t x = 0; x < n; ++x)
                for (int c = 0; c < 3; ++c)
                    out[4 * x + c] = uint8_t(in[4 * x + c] >> 8);
        } else if (s.outputType == kPixelRgba16 && sourceType == kPixelRgba8) {
            auto* o = reinterpret_cast<uint16_t*>(out);
            for (int32_t x = 0; x < n; ++x)
                for (int c = 0; c < 3; ++c)
                    o[4 * x + c] = uint16_t(source[4 * x + c] * 257);
        } else {
            InternalCMS::convertRow(converter, source, sourceType, out, s.outputType, 0, n, false);
        }
        setOpaque(out, s.outputType, n);
    }
    s.image->unlockRow(row);
    return out;
}

bool PanoramaMultiRow::renderToFile(const std::wstring&)
{
    cancelLivePreview();
    busy = true;
    StreamImage* out = nullptr;
    int32_t code = renderPanorama(out, true, false);
    if (code == 0 && out) {
        code = takeConvertedResult(*this, [&] {
            return KvRenderer::Blender::convertResult(out, kPixelRgbaHalf,
                                                      colorManagement ? colorManagement->cms : globalCMS(), 0);
        });
    }
    delete out;

    if (code == 1 || code == 2) {
        if (uiCallbacks && uiCallbacks->progress.beginProgress)
            uiCallbacks->progress.beginProgress(0);
        showCriticalBox(code == 1 ? std::wstring(kMemoryMessage) : diskFailureText(), L"Fehler");
        busy = false;
        return false;
    }
    if (code == 4) {
        showCriticalBox(loadFailureText(lastRenderFailedPath), L"Fehler");
        busy = false;
        reloadWorkImages();
        return false;
    }
    busy = false;
    if (result) {
        renderedRange = panoramaRange;
        state->stage = 12;
    } else {
        reloadWorkImages();
        cancelLivePreview();
        if (previewBuffer)
            previewBuffer->livePreview.rendered = false;
    }
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    if (result)
        updateAngleRange(0);
    return true;
}

bool PanoramaMultiRow::saveAsImage(PluginEntryFunction entry, PluginParamBlock* writer, PluginOutSlot* out,
                                   const ImageHandOff& interactive, bool quiet, bool reuseResult)
{
    if (out)
        *out = 0;
    cancelLivePreview();
    const bool wasBusy = busy;
    busy = true;
    const bool keep = reuseResult && result;

    StreamImage* image = nullptr;
    const int32_t code = renderPanorama(image, true, reuseResult);
    if (!quiet) {
        if (code == 1 || code == 2)
            showCriticalBox(code == 1 ? std::wstring(kMemoryMessage) : diskFailureText(), L"Fehler");
        else if (code == 4)
            showCriticalBox(loadFailureText(lastRenderFailedPath), L"Fehler");
    }
    if (code == 0 && image) {
        const bool hasPath = writer && writer->path && writer->path[0] != 0;
        if (hasPath && entry) {
            uiProgressStatus(L"Speichern als Bild...");
            SaveRowState& rows = saveRows;
            rows.image = image;
            rows.width = image->getWidth();
            rows.outputType = options->pixelType != 0 ? options->pixelType : kPixelRgba8;
            rows.converter = colorManagement ? &colorManagement->cms : nullptr;
            rows.row.assign(size_t(rows.width) * size_t(pixelTypeBytes(rows.outputType)), 0);

            const PluginOutSlot written = writeResultImage(*this, entry, writer, image, rows.outputType, &lockConvertedRow);
            if (out)
                *out = written;
            rows.image = nullptr;
            rows.row.clear();
        } else if (!hasPath && out) {
            *out = 1;
        }
        if (interactive) {
            uiProgressStatus(L"Speichern als interaktives Panorama...");
            interactive(1, image);
        }
    }
    if (!keep && image != result.get())
        delete image;

    busy = wasBusy;
    reloadWorkImages();
    cancelLivePreview();
    if (previewBuffer)
        previewBuffer->livePreview.rendered = false;
    return code == 0;
}

bool PanoramaMultiRow::panoramaGeometry()
{
    return true;
}

void PanoramaMultiRow::panoramaGeometry(PanoramaGeometry& record)
{
    record = PanoramaGeometry{};
    record.width = 0;
    record.height = 0;
    record.projection = 0;
    if (state->stage > 10) {
        int w = 0, h = 0;
        outputSize(w, h);
        record.width = w;
        record.height = h;
        record.projection = projectionKindOf(*options);
        record.panMin = panoramaRange.extent[0];
        record.panMax = panoramaRange.extent[1];
        record.tiltMin = panoramaRange.extent[2];
        record.tiltMax = panoramaRange.extent[3];
    }
}

// ---- Roll-back -----------------------------------------------------------

namespace {

void resetToneAdjustments(PanoramaOptions& options)
{
    options.tonemap.resetAdjustments(false);
    options.viewerStartView.clear();
}

} // namespace

bool PanoramaMultiRow::backupWorkImages()
{
    for (InputImage* image : images) {
        if (!image || !image->workImage)
            continue;
        deleteTemporaryFile(image->workImage->sourceInfo.workFile);
        deleteTemporaryFile(image->workImage->sourceInfo.singleRowFile);
    }
    const bool ok = backupAll(workBackupPrefix(), false);
    state->stage = 2;
    return ok;
}

namespace {

// The work images from their first records when the first one is not in
// memory (a render freed them); false when one could not be read.
bool reloadWorkImagesForRollBack(PanoramaMultiRow& p)
{
    InputImages& images = p.images;
    if (images.empty() || !images.front() || !images.front()->workImage ||
        images.front()->workImage->hasStorage())
        return true;
    bool ok = true;
    for (InputImage* image : images) {
        if (!image || !image->workImage)
            continue;
        PanoImage& work = *image->workImage;
        if (!work.reload(work.sourceInfo.workFile, p.colorManagement.get()))
            ok = false;
    }
    int32_t w = 0, h = 0;
    p.canvasSize(w, h);
    return ok;
}

} // namespace

bool PanoramaMultiRow::rollBackToStage2()
{
    if (state->stage < 3)
        return true;
    result.reset();
    resetToneAdjustments(*options);
    state->stage = 2;
    const bool ok = reloadWorkImagesForRollBack(*this);
    for (InputImage* image : images)
        if (image)
            image->geometry.reset();
    return ok;
}

bool PanoramaMultiRow::rollBackToStage5()
{
    if (state->stage < 5)
        return true;
    result.reset();
    resetToneAdjustments(*options);
    state->stage = 5;
    const bool ok = reloadWorkImagesForRollBack(*this);
    for (InputImage* image : images)
        if (image && image->workImage)
            image->workImage->toneTableValid = false;
    return ok;
}

bool PanoramaMultiRow::rollBackToStage10()
{
    if (state->stage < 10)
        return true;
    result.reset();
    resetToneAdjustments(*options);
    state->stage = 10;
    const bool ok = reloadWorkImagesForRollBack(*this);
    updateAllExposureLUTs();
    uiRefreshDocument();
    return ok;
}

bool PanoramaMultiRow::discardRenderedResult()
{
    if (state->stage < 10)
        return true;
    result.reset();
    const bool atEleven = state->stage == 11;
    if (!atEleven)
        state->stage = 10;
    const bool ok = reloadWorkImagesForRollBack(*this);
    if (!atEleven) {
        resetToneAdjustments(*options);
        updateBounds(0);
    }
    return ok;
}

// ---- Work images ---------------------------------------------------------

namespace {

// The Exif orientation of the image's full-resolution pixels applied in
// place and recorded in its history; 0 for none or an unknown value.
int32_t applyExifOrientationOf(InputImage& image, bool apply)
{
    if (image.metadata.exif && image.metadata.exif->tags.empty())
        image.metadata.exif.reset();
    int32_t o = 0;
    if (!apply || !image.metadata.exif || !image.image || !image.metadata.exif->orientation(o))
        return 0;
    if (o < 1 || o > 8)
        return 0;
    if (o != 1)
        image.image->applyOrientation(o, &image.history);
    return o;
}

} // namespace

bool PanoramaMultiRow::prepareWorkImage(InputImage* image, bool applyExif, bool convertProfile)
{
    if (!image || !image->image)
        return false;
    const int32_t orientation = applyExifOrientationOf(*image, applyExif);
    cacheSourceImage(image->image.get(), orientation);
    if (convertProfile && colorManagement)
        colorManagement->convertToWorkingProfile(image->image->iccProfile, *image->image);
    // Each image to the work pixel budget by its own size: one scale for
    // all, set by one image, would shrink the others with a large picture
    // that need not even belong to the panorama.
    const double budget = std::clamp(appSettings.images.previewSize42, 200000, 40000000);
    const double pixels = double(image->image->width) * double(image->image->height);
    const double scale = pixels > 0.0 ? std::min(1.0, std::sqrt(budget / pixels)) : 1.0;
    const bool ok = image->makeWorkImage(scale, colorManagement ? &colorManagement->cms : nullptr);
    freeFullPixels(*image);
    return ok;
}

bool PanoramaMultiRow::reloadWorkImages()
{
    std::atomic<bool> ok{true};
    mainPool.loop(
        0, int(images.size()),
        [&](int i) {
            InputImage* image = images[size_t(i)];
            if (!image || !image->workImage || image->workImage->hasStorage())
                return;
            PanoImage& work = *image->workImage;
            if (!work.reload(work.sourceInfo.workFile, colorManagement.get()))
                ok = false;
        },
        LoopPerIndex, nullptr, 0, 0, 0);
    return ok.load();
}

namespace {

// One image version of the image at `index` (null outside the list).
PanoImage* imageVersion(InputImages& images, int32_t index, std::unique_ptr<PanoImage> InputImage::*version)
{
    if (index < 0 || size_t(index) >= images.size() || !images[size_t(index)])
        return nullptr;
    return (images[size_t(index)]->*version).get();
}

// Reads the pixels back from the image's cache record unless it holds them.
void reloadPixels(PanoImage* image, ColorManagement* colour)
{
    if (image && !image->hasStorage())
        image->reload(image->sourceInfo.workFile, colour);
}

void freePixels(PanoImage* image)
{
    if (image && image->hasStorage())
        image->freeStorage();
}

} // namespace

void PanoramaMultiRow::releaseFullImage(int32_t index)
{
    freePixels(imageVersion(images, index, &InputImage::image));
}

void PanoramaMultiRow::loadFullImage(int32_t index)
{
    reloadPixels(imageVersion(images, index, &InputImage::image), colorManagement.get());
}

void PanoramaMultiRow::loadWorkImage(int32_t index)
{
    reloadPixels(imageVersion(images, index, &InputImage::workImage), colorManagement.get());
}

void PanoramaMultiRow::releaseWorkImage(int32_t index)
{
    freePixels(imageVersion(images, index, &InputImage::workImage));
}

InputImage* PanoramaMultiRow::nextSelectedImage(int32_t index)
{
    if (index >= int32_t(selectedImages.size()))
        return nullptr;
    int32_t p = -1;
    if (index >= 0)
        p = std::max(images.indexOf(selectedImages[size_t(index)]), 0);
    for (size_t k = size_t(p + 1); k < images.size(); ++k)
        if (images[k] && images[k]->selected)
            return images[k];
    return nullptr;
}

InputImage* PanoramaMultiRow::previousSelectedImage(int32_t index)
{
    if (index < 0 || index >= int32_t(selectedImages.size()))
        return nullptr;
    const int32_t p = images.indexOf(selectedImages[size_t(index)]);
    if (p < 0)
        return nullptr;
    for (int32_t k = p - 1; k >= 0; --k)
        if (images[size_t(k)] && images[size_t(k)]->selected)
            return images[size_t(k)];
    return nullptr;
}

int32_t PanoramaMultiRow::replaceImage(InputImage* image, int32_t index, bool convertProfile,
                                       std::vector<int32_t>* pairsToRedo)
{
    return PanoramaBase::replaceImage(image, index, convertProfile, pairsToRedo);
}

int32_t PanoramaMultiRow::indexOfImage(const InputImage* image) const
{
    const int32_t index = images.indexOf(image);
    return index < 0 ? 0 : index;
}

} // namespace vdr
