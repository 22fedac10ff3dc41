// The main window's commands that write the rendered panorama (save as
// image) or its warped input images (the three layer exports) to files,
// and the checks and name proposal they share.

#include "ui/KorvaneQT.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/AppSettings.h"
#include "app/ProgramFolders.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DialogState.h"
#include "io/GeoLocation.h"
#include "io/ImagePluginHost.h"
#include "io/LayerExport.h"
#include "io/OutputGuard.h"
#include "io/ProjectDocument.h"
#include "io/XmpPacket.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/CommandScopes.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/PendingFileDialogs.h"
#include "ui/dialogs/SaveAsImageDialog.h"

namespace vdr {

LayerRenderSource layerExportSource;

namespace {

// Bytes per pixel of a pixel type without its alpha channel.
double bytesWithoutAlpha(int32_t pixelType)
{
    const int32_t bytes = pixelTypeBytes(pixelType);
    switch (bytes) {
    case 4: return 3.0;
    case 8: return 6.0;
    case 16: return 12.0;
    default: return double(bytes);
    }
}

// The file name after its last "_ldr" and its last "_hdr" went, without
// its extension, with ".krv": the project a later save proposes.
std::wstring projectNameOfImage(const std::wstring& imagePath)
{
    const std::wstring folder = directoryOfPath(imagePath);
    std::wstring name = imagePath.substr(folder.size());
    for (const wchar_t* mark : {L"_ldr", L"_hdr"}) {
        const size_t at = name.rfind(mark);
        if (at != std::wstring::npos)
            name.erase(at, 4);
    }
    const std::wstring suffix = fileSuffix(name);
    if (!suffix.empty() && suffix.size() + 1 < name.size())
        name.resize(name.size() - suffix.size() - 1);
    return folder + name + L".krv";
}

std::wstring withoutExtension(const std::wstring& path)
{
    // The dot and the characters after it; a leading dot is the name's.
    const std::wstring suffix = fileSuffix(path);
    const std::wstring folder = directoryOfPath(path);
    if (suffix.empty() || path.size() - suffix.size() - 1 <= folder.size())
        return path;
    return path.substr(0, path.size() - suffix.size() - 1);
}

void showSaveError(QWidget* parent, const char* message)
{
    criticalBox(parent, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler!")), commandText(message));
}

bool isFolder(const std::wstring& folder)
{
    return !folder.empty() && QFileInfo(QString::fromStdWString(folder)).isDir();
}

// The folder the save proposes. A remembered one that is not there (the
// documents folder a fresh account never made, a removed disk) would fail
// the save: the photos' folder takes its place, then the home folder.
std::wstring existingOutputFolder(const std::wstring& folder, const PanoramaBase& panorama)
{
    if (isFolder(folder))
        return folder;
    if (!panorama.images.empty() && panorama.images.front()) {
        const std::wstring photos = directoryOfPath(sourcePath(*panorama.images.front()));
        if (isFolder(photos))
            return photos;
    }
    return folderWithSlash(QDir::homePath());
}

} // namespace

std::wstring suggestPanoramaFileName(const PanoramaBase& panorama)
{
    if (panorama.images.empty())
        return L"_pano";
    const QFileInfo info(QString::fromStdWString(sourcePath(*panorama.images.front())));
    QString name = info.fileName();
    const QString suffix = info.suffix();
    if (!suffix.isEmpty())
        name.chop(suffix.size() + 1);
    return (name + QStringLiteral("_pano")).toStdWString();
}

void warnMaxImageSize(QWidget* parent)
{
    if (appSettings.stitch.formatsMessage == 0)
        return;
    const bool ticked =
        showHintBox(parent, commandText(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                    commandText(QT_TRANSLATE_NOOP(
                        "QObject", "Das Panoramabild überschreitet die Maximalgröße für einige Bildformate!\nDaher "
                                   "stehen nicht alle Formate für die Ausgabe zur Verfügung.")));
    appSettings.stitch.formatsMessage = ticked ? 0 : 1;
}

bool exceedsImageFormatLimits(int32_t width, int32_t height, int32_t pixelType)
{
    const double w = width, h = height;
    return w * h * bytesWithoutAlpha(pixelType) > 2096103424.0 || width > 30000 || height > 30000;
}

double layerFileEstimate(double n, double width, double height, bool psd, double depthFactor)
{
    const double p = width * height * 4.0;
    return (psd ? (n + 1.0) * p * 1.2 : n * p * 1.05) * depthFactor;
}

bool warnTiffSizeLimit(QWidget*, PanoramaBase* panorama, bool psd)
{
    if (!panorama)
        return false;
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama);
    double n = 0.0;
    if (multiRow) {
        for (const InputImage* image : panorama->images)
            n += image->selected ? 1.0 : 0.0;
    } else {
        n = double(panorama->images.size());
    }
    int32_t width = 0, height = 0;
    if (panorama->result) {
        width = panorama->result->getWidth();
        height = panorama->result->getHeight();
    } else {
        panorama->outputSize(width, height);
    }
    double depthFactor = 1.0;
    auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
    if (singleRow && singleRow->sixteenBit) {
        depthFactor = 2.0;
    } else if (multiRow && panorama->options) {
        const int32_t bytes = pixelTypeBytes(panorama->options->pixelType);
        if (bytes > 4)
            depthFactor = 0.25 * double(bytes);
    }
    if (layerFileEstimate(n, width, height, psd, depthFactor) <= 2147483648.0)
        return true;
    const char* psdText = QT_TRANSLATE_NOOP(
        "QObject", "Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für "
                   "herkömmliche PSD-Dateien!\nGeben Sie als Alternative dieses Panorama als Folge von "
                   "TIFF-Dateien aus.");
    const char* tiffText = QT_TRANSLATE_NOOP(
        "QObject", "Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für "
                   "herkömmliche TIFF-Dateien!\nGeben Sie als Alternative dieses Panorama als Folge von "
                   "TIFF-Dateien aus.");
    criticalBox(mainWindow, commandText(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                commandText(psd ? psdText : tiffText));
    return false;
}

void KorvaneQT::on_actionSaveAsImage_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !pano->result || !saveAsImageDialog)
        return;
    ProjectDocument& document = *w->document();
    StreamImage* result = pano->result.get();

    // 2.
    if (exceedsImageFormatLimits(result->getWidth(), result->getHeight(), int32_t(result->pixelType)))
        warnMaxImageSize(this);

    // 3.
    const std::wstring base = withoutExtension(pano->name);
    const std::wstring baseFolder = directoryOfPath(base);
    const std::wstring baseName = base.substr(baseFolder.size());
    const std::wstring folder = existingOutputFolder(
        appSettings.useImportAsExportDir ? appSettings.recentFiles.importDir : appSettings.recentFiles.saveImgDir,
        *pano);
    std::wstring proposal = appSettings.suggestNameFromSrc && baseFolder.empty() && !pano->images.empty()
                                ? suggestPanoramaFileName(*pano)
                                : baseName;
    RenderOutputSettings& outputs = document.outputSettings;
    if (!outputs.imagePath.empty())
        proposal = outputs.imagePath;

    // 4.
    SaveAsImageDialog& dialog = *saveAsImageDialog;
    dialog.setOutputPath(proposal, folder);
    dialog.setPresetPath(outputs.imagePath, outputs.hdrImagePath);
    InputImage* first = pano->metadataImage();
    const PanoImage* firstSource = first ? (first->image ? first->image.get() : first->workImage.get()) : nullptr;
    dialog.setSourceImage(result, pano, int32_t(result->pixelType), first ? &first->metadata : nullptr, outputs,
                          outputs.hdrImagePath.empty() ? tSaveDialogInitState::imageFormatUnfit
                                                       : tSaveDialogInitState::bothFormatsUnfit);
    dialog.sourcePixelType = firstSource ? int32_t(firstSource->pixelType) : kPixelRgba8;
    dialog.sourceWidth = result->getWidth();
    dialog.sourceHeight = result->getHeight();
    int32_t ldrDefault = -1, hdrDefault = -1;
    pano->defaultSaveFormats(int32_t(result->pixelType), ldrDefault, hdrDefault);
    dialog.selectFormats(ldrDefault, hdrDefault);
    dialog.selectColorSpaces(appSettings.exportFormats.ldrOutputColorspace,
                             appSettings.exportFormats.hdrOutputColorspace);
    if (!outputs.imagePath.empty()) {
        dialog.selectFormats(outputs.ldrFormat, outputs.hdrFormat);
        dialog.selectColorSpaces(outputs.ldrColorSpace, outputs.hdrColorSpace);
    }
    if (!outputs.imagePath.empty() || !outputs.hdrImagePath.empty()) {
        dialog.selectLdrDepth(outputs.ldrPixelType);
        dialog.selectHdrDepth(outputs.hdrPixelType);
    }
    dialog.ldrNameChosen = false;
    dialog.hdrNameChosen = false;

    // 5. and 6. The dialog was placed when the main window first showed,
    // before the window took its size (maximised, or as stored): it opens
    // centred on the window as it is now, at the size its controls give it
    // for this panorama.
    dialog.refreshControls();
    centerOnMainWindow(&dialog, true);
    if (runModal(dialog) == QDialog::Accepted) {
        const RenderOutputSettings before = outputs;
        dialog.outputSettings(outputs);
        document.projectOutputs.imagePath.clear();
        document.projectOutputs.hdrImagePath.clear();
        ExifData* exif = first && first->metadata.exif ? first->metadata.exif.get() : nullptr;
        if (exif) {
            appSettings.exportFormats.keepExif = outputs.keepExif;
            if (outputs.keepExif && pano->metadata)
                pano->metadata->geotag.writeToExif(*exif);
        }
        if (first)
            first->metadata.resolution = double(outputs.resolution);
        const tFOVSection& range = pano->angleRange;
        const PanoramaExtent extent {range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
        const GeoLocation* geotag = pano->metadata ? &pano->metadata->geotag : nullptr;
        const double heading = geotag && geotag->directionValid ? geotag->direction : 0.0;
        const std::string xmp = buildXmpPacket(appSettings.photoSphereXmp, pano->outputProjection(),
                                               result->getWidth(), result->getHeight(), extent, heading);
        struct Output {
            const std::wstring& path;
            int32_t format, pixelType, colorSpace;
            int32_t& rememberedColorSpace;
            int32_t& lastFormat;
        };
        const Output writes[] = {
            {outputs.hdrImagePath, outputs.hdrFormat, outputs.hdrPixelType, outputs.hdrColorSpace,
             appSettings.exportFormats.hdrOutputColorspace, document.state.lastHdrFormat},
            {outputs.imagePath, outputs.ldrFormat, outputs.ldrPixelType, outputs.ldrColorSpace,
             appSettings.exportFormats.ldrOutputColorspace, document.state.lastLdrFormat},
        };
        ImagePluginHost* host = imagePluginHost();
        const OutputGuard guard(*pano, document.state.hasProjectFile ? pano->name : std::wstring());
        // Owned by the project once it is saved.
        adoptOutputs(*pano);
        for (const Output& out : writes) {
            if (out.path.empty())
                continue;
            if (const OutputRefusal refusal = guard.check(out.path); refusal != OutputRefusal::none) {
                criticalBox(this, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                            QString::fromStdWString(outputRefusalText(refusal, out.path, OutputKind::image)));
                continue;
            }
            out.rememberedColorSpace = out.colorSpace;
            appSettings.recentFiles.saveImgDir = directoryOfPath(out.path);
            const bool written =
                host && host->save(result, outputs.keepExif ? exif : nullptr, double(outputs.resolution), out.path,
                                   out.format, xmp.empty() ? nullptr : xmp.c_str(), out.pixelType, out.colorSpace,
                                   pano->colorManagement.get(), &pano->tonemap, false, true,
                                   &pano->options->projectId);
            if (written) {
                out.lastFormat = out.format;
                if (!outputs.equals(before))
                    document.state.modified = 1;
                if (!document.state.hasProjectFile)
                    pano->name = projectNameOfImage(out.path);
            } else if (!host || out.format < 0 || size_t(out.format) >= host->entries.size()) {
                // A write that failed has had its box from the plug-in
                // host, with the reason; a second one would guess another.
                showSaveError(this, QT_TRANSLATE_NOOP(
                                        "QObject", "Fehler beim Speichern! Datenträger voll oder schreibgeschützt?"));
            }
        }
        w->invalidateView(6);
    }
    // 7.
    w->updateTitle();
}

namespace {

struct LayerExportCommand {
    bool sizeCheck;
    bool psd;
    const std::wstring LayerExportTexts::*title;
    const std::wstring LayerExportTexts::*filter;
    int32_t ImagePluginHost::*entry;
    bool (*exporter)(PanoramaBase&, const std::wstring&);
};

void runLayerExport(KorvaneQT& main, const LayerExportCommand& command)
{
    MDIChildWin* w = main.currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !main.saveImageStateLayers)
        return;
    if (command.sizeCheck && !warnTiffSizeLimit(&main, pano, command.psd))
        return;
    const std::wstring base = withoutExtension(pano->name);
    SaveImageDialogState& state = *main.saveImageStateLayers;
    state.setFileName(base);
    state.title = layerExportTexts.*command.title;
    state.filterText = layerExportTexts.*command.filter;
    state.fileTypeIndex = 0;
    if (ImagePluginHost* host = imagePluginHost())
        state.entry = uint32_t(std::max(host->*command.entry, 0));
    std::wstring folder = directoryOfPath(base);
    if (folder.empty())
        folder = appSettings.recentFiles.saveLayerDir;
    state.folder = folder;
    if (appSettings.suggestNameFromSrc && directoryOfPath(base).empty() && !pano->images.empty())
        state.setFileName(suggestPanoramaFileName(*pano));
    if (!exportFileSaveDialog())
        return;
    const std::wstring path = state.fileName;
    const OutputGuard guard(*pano, w->document()->state.hasProjectFile ? pano->name : std::wstring());
    if (const OutputRefusal refusal = guard.check(path); refusal != OutputRefusal::none) {
        criticalBox(&main, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler!")),
                    QString::fromStdWString(outputRefusalText(refusal, path, OutputKind::image)));
        return;
    }
    appSettings.recentFiles.saveLayerDir = directoryOfPath(path);
    layerExportSource = layerRenderSourceOf(*pano);
    if (!command.exporter(*pano, path))
        criticalBox(&main, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler!")),
                    commandText(QT_TRANSLATE_NOOP("QObject",
                                                  "Fehler beim Speichern! Datenträger voll oder schreibgeschützt!")));
    w->invalidateView(0);
}

bool psdExporter(PanoramaBase& panorama, const std::wstring& path)
{
    return exportPsdLayers(layerExportSource, path);
}
bool tiffSeriesExporter(PanoramaBase& panorama, const std::wstring& path)
{
    return exportTiffSeries(layerExportSource, path);
}
bool multipageExporter(PanoramaBase& panorama, const std::wstring& path)
{
    return exportMultipageTiff(layerExportSource, path);
}

} // namespace

void KorvaneQT::on_action_exportPSDLayers_triggered()
{
    runLayerExport(*this, {true, true, &LayerExportTexts::psdTitle, &LayerExportTexts::psdFilter,
                           &ImagePluginHost::psdIndex, &psdExporter});
}

void KorvaneQT::on_actionExportTIFFSeries_triggered()
{
    runLayerExport(*this, {false, false, &LayerExportTexts::tiffSeriesTitle, &LayerExportTexts::tiffSeriesFilter,
                           &ImagePluginHost::tiffIndex, &tiffSeriesExporter});
}

void KorvaneQT::on_actionExportMultipageTIFF_triggered()
{
    runLayerExport(*this, {true, false, &LayerExportTexts::multipageTitle, &LayerExportTexts::multipageFilter,
                           &ImagePluginHost::tiffIndex, &multipageExporter});
}

} // namespace vdr
