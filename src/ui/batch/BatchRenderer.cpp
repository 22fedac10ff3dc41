#include "ui/batch/BatchRenderer.h"

#include <memory>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/Helpers.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/OutputGuard.h"
#include "io/ProjectDocument.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/XmpPacket.h"
#include "io/Translate.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/RenderMessages.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/FileTimes.h"
#include "render/PreviewBuffer.h"
#include "ui/export/WebExport.h"

namespace vdr {

namespace {

double msBetween(int64_t from, int64_t to)
{
    return double(to - from) * 1e-6;
}

void beginProgress(bool cancellable)
{
    if (uiCallbacks && uiCallbacks->progress.beginProgress)
        uiCallbacks->progress.beginProgress(cancellable ? 1 : 0);
}

void endProgress()
{
    if (uiCallbacks && uiCallbacks->progress.endProgress)
        uiCallbacks->progress.endProgress();
}

bool noOutput(const RenderOutputSettings& outputs)
{
    return outputs.imagePath.empty() && outputs.hdrImagePath.empty() && outputs.html5Path.empty();
}

// While a batch document loads, nobody is asked anything: no folder for a
// missing image, no message box (they go to the job log).
class QuietLoad {
public:
    QuietLoad()
    {
        if (!uiCallbacks)
            return;
        saved_ = uiCallbacks->ui;
        uiCallbacks->ui.relocateMissingImage = nullptr;
        uiCallbacks->ui.criticalBox = nullptr;
        uiCallbacks->ui.questionBox = nullptr;
    }
    ~QuietLoad()
    {
        if (uiCallbacks)
            uiCallbacks->ui = saved_;
    }
    QuietLoad(const QuietLoad&) = delete;
    QuietLoad& operator=(const QuietLoad&) = delete;

private:
    UiInterfaceCallbacks saved_;
};

} // namespace

void RenderPhaseTimes::report(tRenderState state, int64_t nowNs)
{
    const int s = int(state);
    if (s >= 1 && s <= 5)
        ms[size_t(s)] += msBetween(markNs, nowNs);
    markNs = nowNs;
}

bool BatchRenderer::prepareOutputs(PanoramaBase& panorama, int& width, int& height,
                                   const RenderOutputSettings& outputs, const FormatCheck& formatCheck)
{
    InputImage* first = panorama.metadataImage();
    if (first && first->metadata.exif) {
        appSettings.exportFormats.keepExif = outputs.keepExif;
        if (outputs.keepExif && panorama.metadata)
            panorama.metadata->geotag.writeToExif(*first->metadata.exif);
    }
    if (first)
        first->metadata.resolution = double(outputs.resolution);
    width = 0;
    height = 0;
    panorama.outputSize(width, height);
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama))
        multiRow->takeRenderAngles();

    const ImagePluginHost* host = imagePluginHost();
    auto fits = [&](const std::wstring& path, int32_t format, int32_t pixelType) {
        return path.empty() || (host && host->canWriteSize(format, panorama, uint32_t(pixelType)));
    };
    const bool imageFits = fits(outputs.imagePath, outputs.ldrFormat, outputs.ldrPixelType);
    const bool hdrFits = fits(outputs.hdrImagePath, outputs.hdrFormat, outputs.hdrPixelType);
    if (imageFits && hdrFits)
        return true;
    const tSaveDialogInitState unfit = !imageFits && !hdrFits ? tSaveDialogInitState::bothFormatsUnfit
                                       : !imageFits           ? tSaveDialogInitState::imageFormatUnfit
                                                              : tSaveDialogInitState::hdrFormatUnfit;
    return formatCheck(unfit);
}

tRenderError BatchRenderer::saveOutputs(ProjectDocument& document, int width, int height,
                                        const FormatCheck& formatCheck, const RenderStateReport& renderState,
                                        bool quiet, bool skipExisting, const std::wstring& projectFile)
{
    PanoramaBase* panorama = document.panorama.get();
    if (!panorama)
        return tRenderError::noValidPanorama;
    // A document not saved yet takes its identity with its first output, so
    // that its first save owns what the window wrote before.
    adoptOutputs(*panorama);
    auto report = [&](tRenderState state) {
        if (renderState)
            renderState(state);
    };
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama);
    auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
    bool savedBusy = false;
    if (multiRow) {
        if (multiRow->previewBuffer)
            multiRow->previewBuffer->livePreview.cancel();
        savedBusy = multiRow->busy;
        multiRow->busy = true;
    }
    auto restoreBusy = [&] {
        if (multiRow)
            multiRow->busy = savedBusy;
    };
    const RenderOutputSettings& outputs = document.outputSettings;
    if (noOutput(outputs) || !prepareOutputs(*panorama, width, height, outputs, formatCheck)) {
        restoreBusy();
        return tRenderError::noValidOutput;
    }
    // Every output through the guard before the render. Outputs a batch
    // job's project stores replace only earlier outputs of their kind; the
    // render panel's are the user's own choice. A refusal is always told:
    // during a batch run the message box goes to the run's log.
    {
        const bool stored = !projectFile.empty();
        const std::wstring project = stored                          ? projectFile
                                     : document.state.hasProjectFile ? panorama->name
                                                                     : std::wstring();
        const OutputGuard guard(*panorama, project);
        // In the window, an output is the project's while its path is the
        // one the project file stored (a received project's render).
        const RenderOutputSettings& fromProject = document.projectOutputs;
        const struct {
            const std::wstring& path;
            const std::wstring& storedPath;
            OutputKind kind;
            int32_t format;
        } checked[] = {{outputs.imagePath, fromProject.imagePath, OutputKind::image, outputs.ldrFormat},
                       {outputs.hdrImagePath, fromProject.hdrImagePath, OutputKind::image, outputs.hdrFormat},
                       {outputs.html5Path, fromProject.html5Path, OutputKind::page, -1}};
        for (const auto& output : checked) {
            if (output.path.empty() || (skipExisting && fileExists(output.path)))
                continue;
            const OutputRefusal refusal = stored || output.path == output.storedPath
                                              ? guard.checkStored(output.path, output.kind, output.format)
                                              : guard.check(output.path);
            if (refusal != OutputRefusal::none) {
                showCriticalBox(outputRefusalText(refusal, output.path, output.kind),
                                translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler")));
                restoreBusy();
                return tRenderError::saveError;
            }
            // A stored output outside the project's folder is said before
            // anything is written: in the window the user decides, a batch
            // run's log notes it and the run goes on.
            if ((stored || output.path == output.storedPath) && outsideProjectFolder(output.path, project)) {
                const std::wstring text = outsideProjectFolderText(output.path, project);
                const std::wstring title = translatedText(QT_TRANSLATE_NOOP("QObject", "Hinweis"));
                if (quiet || stored) {
                    showCriticalBox(text, title);
                } else if (uiQuestionBox(text + L"\n\n" +
                                             translatedText(QT_TRANSLATE_NOOP("QObject", "Trotzdem dort speichern?")),
                                         title) != kQuestionYes) {
                    restoreBusy();
                    return tRenderError::userAbort;
                }
            }
        }
        // The page's export replaces no file of another's beside it either,
        // whoever named the page.
        if (!outputs.html5Path.empty() && !(skipExisting && fileExists(outputs.html5Path))) {
            if (const std::wstring foreign = foreignInteractivePageEntry(*panorama, width, height, outputs.html5Path);
                !foreign.empty()) {
                showCriticalBox(foreignPageEntryText(foreign), translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler")));
                restoreBusy();
                return tRenderError::saveError;
            }
        }
    }

    beginProgress(true);
    const tFOVSection& range = panorama->angleRange;
    const PanoramaExtent extent{range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    const GeoLocation* geotag = panorama->metadata ? &panorama->metadata->geotag : nullptr;
    const double heading = geotag && geotag->directionValid ? geotag->direction : 0.0;
    const std::string xmp =
        buildXmpPacket(appSettings.photoSphereXmp, panorama->outputProjection(), width, height, extent, heading);

    StreamImage* image = nullptr;
    const int32_t answer = panorama->renderPanorama(image, true, false);
    std::unique_ptr<StreamImage> owned(image == panorama->result.get() ? nullptr : image);
    report(tRenderState::rendered);

    tRenderError result = tRenderError::noError;
    if (singleRow && answer < 0) {
        result = uiIsCancelled() ? tRenderError::userAbort : tRenderError::unspecifiedError;
    } else if (answer != 0 || !image) {
        switch (answer) {
        case 1:
            result = tRenderError::outOfMemory;
            break;
        case 2:
            result = tRenderError::outOfTempDiskSpace;
            break;
        case 3:
            result = tRenderError::userAbort;
            break;
        default:
            // 4, any answer without a meaning, and a render that says it
            // succeeded but hands back no image.
            result = tRenderError::unspecifiedError;
            break;
        }
        if (!quiet && (answer == 1 || answer == 2)) {
            beginProgress(false);
            showCriticalBox(answer == 1 ? kMemoryMessage : kDiskMessage, L"Fehler");
        }
    } else {
        // Finish the image: the angles it was rendered over, the single-row
        // crop bookkeeping and output form, then the recorded edit steps.
        if (multiRow) {
            multiRow->renderedRange = multiRow->panoramaRange;
        } else if (singleRow) {
            std::unique_ptr<StreamImage> previous = std::move(singleRow->result);
            singleRow->result.reset(image);
            singleRow->updateAngleRange(0);
            singleRow->result.release();
            singleRow->result = std::move(previous);
            if (StreamImage* converted = singleRow->convertRenderedResult(image); converted && converted != image) {
                owned.reset(converted);
                image = converted;
            }
        }
        panorama->resultHistory.applyToStreamImage(image);
        InputImage* first = panorama->metadataImage();
        ExifData* exif = first ? first->metadata.exif.get() : nullptr;
        ImagePluginHost* host = imagePluginHost();

        bool failed = false;
        bool skippedByCancel = false;
        // Whether an output is to be attempted now.
        auto due = [&](const std::wstring& path) {
            if (path.empty())
                return false;
            if (uiIsCancelled()) {
                skippedByCancel = true;
                return false;
            }
            return !(skipExisting && fileExists(path));
        };
        // The image and the HDR image: what each writes with, and what a
        // successful write remembers for the next save.
        struct ImageOutput {
            const std::wstring& path;
            const wchar_t* status;
            int32_t format, pixelType, colorSpace;
            int32_t& rememberedColorSpace;
            int32_t& lastFormat;
            tRenderState done;
        };
        const ImageOutput imageOutputs[] = {
            {outputs.imagePath, L"Speichern als Bild...", outputs.ldrFormat, outputs.ldrPixelType,
             outputs.ldrColorSpace, appSettings.exportFormats.ldrOutputColorspace, panorama->state->lastLdrFormat,
             tRenderState::imageSaved},
            {outputs.hdrImagePath, L"Speichern als HDR-Bild...", outputs.hdrFormat, outputs.hdrPixelType,
             outputs.hdrColorSpace, appSettings.exportFormats.hdrOutputColorspace, panorama->state->lastHdrFormat,
             tRenderState::hdrImageSaved},
        };
        for (const ImageOutput& out : imageOutputs) {
            if (!due(out.path))
                continue;
            uiProgressStatus(out.status);
            const bool written =
                host && host->save(image, outputs.keepExif ? exif : nullptr, double(outputs.resolution), out.path,
                                   out.format, xmp.empty() ? nullptr : xmp.c_str(), out.pixelType, out.colorSpace,
                                   panorama->colorManagement.get(), &panorama->tonemap, quiet, false,
                                   &panorama->options->projectId);
            if (written) {
                out.rememberedColorSpace = out.colorSpace;
                appSettings.recentFiles.saveImgDir = directoryOfPath(out.path);
                out.lastFormat = out.format;
            } else {
                failed = true;
            }
            report(out.done);
        }
        if (due(outputs.html5Path)) {
            uiProgressStatus(L"Speichern als interaktives Panorama...");
            if (exportInteractivePanoramaDirect(document, image, 1, quiet) != 0) {
                failed = true;
            } else if (const std::wstring note = interactivePageScriptNote(outputs.html5Path); !note.empty()) {
                const QByteArray line = QString::fromStdWString(note + L"\n").toUtf8();
                platform::writeToParentConsole(std::string_view(line.constData(), size_t(line.size())));
            }
            report(tRenderState::html5Saved);
        }
        // An output the cancel skipped is still missing: the job has to be
        // rendered again, so it must not read as done.
        result = skippedByCancel ? tRenderError::userAbort
                 : failed        ? tRenderError::saveError
                                 : tRenderError::noError;
    }

    // Clean up: the panorama as it was before the render.
    owned.reset();
    if (multiRow) {
        multiRow->reloadWorkImages();
        if (multiRow->previewBuffer)
            multiRow->previewBuffer->livePreview.cancel();
    } else {
        panorama->state->stage = 10;
        panorama->discardRenderedResult();
    }
    report(tRenderState::cleanedUp);
    endProgress();
    restoreBusy();
    return result;
}

tRenderError BatchRenderer::render(BatchRenderEntry& job, int& stageCounter, double& initialisationMs,
                                   double& loadingMs, double& renderingMs, double& savingMs, bool skipExisting)
{
    const int64_t clockA = platform::monotonicNanoseconds();
    initialisationMs = loadingMs = renderingMs = savingMs = 0.0;

    bool ready = false;
    if (readProjectForBatch(job.fileName, job.outputs, job.geometry, ready) != kProjectLoaded)
        return tRenderError::noValidPanorama;
    if (!ready)
        return tRenderError::notReadyToRender;
    if (noOutput(job.outputs))
        return tRenderError::noValidOutput;
    if (uiIsCancelled())
        return tRenderError::userAbort;

    uiProgressStatus(L"Projekt laden...");
    const bool multi = projectIsMultiRow(job.fileName);
    auto document = std::make_unique<ProjectDocument>(std::wstring(), 0, multi ? kPanoramaMultiRow : kPanoramaSingleRow,
                                                      [](int32_t) {});
    if (!multi) {
        stageCounter += 3;
        uiProgressFraction(0.0);
    }
    const int64_t clockB = platform::monotonicNanoseconds();
    initialisationMs = msBetween(clockA, clockB);

    // The reader completes relative image paths with the project's folder,
    // so the process's current folder plays no part.
    int loaded = 0;
    {
        QuietLoad quiet;
        int saveLevel = 0;
        loaded = loadProject(job.fileName, document.get(), saveLevel, nullptr, {}, true);
    }
    // A project of no images has nothing to render: neither a cancel nor a
    // finished job.
    const bool noImages = !uiIsCancelled() && document->panorama && document->panorama->images.empty();
    if (loaded == kProjectImageMissing)
        return tRenderError::inptuImagesMissing;
    if (loaded == kProjectCancelled)
        return noImages ? tRenderError::noValidPanorama : tRenderError::userAbort;
    if (loaded != kProjectLoaded)
        return tRenderError::noValidPanorama;
    if (document->state.stage < 11)
        return tRenderError::notReadyToRender;
    if (multi && document->options.adaptiveBlending)
        stageCounter += 1;
    if (noImages)
        return tRenderError::noValidPanorama;
    uiProgressFraction(1.0);
    const int64_t clockC = platform::monotonicNanoseconds();
    loadingMs = msBetween(clockB, clockC);

    int width = 0, height = 0;
    document->panorama->outputSize(width, height);
    RenderPhaseTimes phases(clockC);
    auto report = [&](tRenderState state) { phases.report(state, platform::monotonicNanoseconds()); };
    const tRenderError result = saveOutputs(
        *document, width, height, [](tSaveDialogInitState) { return false; }, report, true, skipExisting,
        job.fileName);
    document.reset();
    renderingMs = phases.renderingMs();
    savingMs = phases.savingMs();
    return result;
}

} // namespace vdr
