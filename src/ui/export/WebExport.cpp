#include "ui/export/WebExport.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonObject>
#include <QString>

#include "app/AppSettings.h"
#include "app/ProgramFolders.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/StreamImage.h"
#include "io/OutputGuard.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "io/TiledExport.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/CommandScopes.h"
#include "ui/KorvaneQT.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

ExportAppletEntry exportAppletEntry = &export_applet;
TiledExportEntry tiledExportEntry = &ttiledImageExport::exportTiledImage;

namespace {

// webtour's blobs are a few kilobytes; a length word beyond this is not one.
constexpr int32_t kLargestBlock = 16 << 20;

// One parameter record with the buffers its path fields point to.
struct ExportRecord {
    ExportParams params;
    std::array<wchar_t, kExportPathCapacity> pageIn{};
    std::array<wchar_t, kExportPathCapacity> pageOut{};
    std::array<wchar_t, kExportPathCapacity> program{};
    std::array<wchar_t, kExportPathCapacity> failure{};
    std::wstring settings;

    ExportRecord() { reset(); }
    ExportRecord(const ExportRecord&) = delete;
    ExportRecord& operator=(const ExportRecord&) = delete;

    void reset()
    {
        params = ExportParams{};
        pageIn[0] = pageOut[0] = program[0] = failure[0] = L'\0';
        settings.clear();
        params.failureOut = failure.data();
        params.pagePathInOut = pageIn.data();
        params.pagePathOut = pageOut.data();
        params.programFolder = program.data();
        params.settingsFolder = settings.c_str();
    }
};

// The record of fillExportParams and exportInteractivePanoramaDirect: the
// direct export writes with what the preparation armed.
ExportRecord& sharedRecord()
{
    static ExportRecord record;
    return record;
}

intptr_t runOperation(int32_t operation, ExportRecord& record, intptr_t slot = 0)
{
    exportAppletEntry(operation, &record.params, &slot);
    return slot;
}

intptr_t blockSlot(const std::vector<uint8_t>& block)
{
    return block.empty() ? 0 : reinterpret_cast<intptr_t>(block.data());
}

// A copy of the block handed out in the slot, at the length its first int32
// gives; none for a null block or a length that cannot be one.
std::vector<uint8_t> copyBlock(intptr_t slot)
{
    const auto* block = reinterpret_cast<const uint8_t*>(slot);
    if (!block)
        return {};
    int32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    if (length < int32_t(sizeof length) || length > kLargestBlock)
        return {};
    return std::vector<uint8_t>(block, block + length);
}

// The settings blob (and the start view) webtour holds now, copied into the
// options and released in webtour.
void keepReturnedBlocks(ExportRecord& record, PanoramaOptions& options, bool withStartView)
{
    options.viewerSettings.clear();
    options.viewerStartView.clear();
    options.viewerSettings = copyBlock(runOperation(2, record));
    runOperation(3, record);
    if (withStartView) {
        options.viewerStartView = copyBlock(runOperation(4, record));
        runOperation(5, record);
    }
}

void keepPageSize(const ExportParams& e)
{
    AppSettings::Applet& a = appSettings.applet;
    a.winX = e.winX;
    a.winY = e.winY;
    a.winXPct = e.winXPct;
    a.winYPct = e.winYPct;
    a.winUnit = e.winSizeUnit;
    a.winAdjust = e.winAdjust;
    a.jpegWord = e.jpegQuality;
}

void putStartView(ExportParams& e, PanoramaOptions& o)
{
    e.startPan = o.viewerStartPan();
    e.startTilt = o.viewerStartTilt();
    e.startHfov = o.viewerStartHfov();
    e.startMinHfov = o.viewerStartMinHfov();
    e.startMaxHfov = o.viewerStartMaxHfov();
}

// The angular extent, the 360-degree flag and the projection flag. The
// preparation of a multi-row panorama takes that panorama's own extents;
// everything else the base extents, pan from 0.
void putExtents(ExportParams& e, const PanoramaBase& p, bool multiRowExtents)
{
    const PanoramaOptions& o = *p.options;
    const auto* multi = p.kind == kPanoramaMultiRow ? dynamic_cast<const PanoramaMultiRow*>(&p) : nullptr;
    const tFOVSection& base = p.angleRange;
    e.minTilt = base.extent[2];
    e.maxTilt = base.extent[3];
    e.minPan = 0.0;
    e.maxPan = base.extent[1] - base.extent[0];
    if (multi && multiRowExtents) {
        const tFOVSection& own = multi->panoramaRange;
        e.minPan = own.extent[0];
        e.maxPan = own.extent[1];
        e.minTilt = own.extent[2];
        e.maxTilt = own.extent[3];
    }
    if (multi) {
        e.full360 = e.maxPan - e.minPan >= 359.99 ? 1 : (o.layout.fullCircle ? 1 : 0);
        e.projectFlag = o.cylindricalOutput == 0 ? 1 : (o.layout.spherical ? 1 : 0);
    } else {
        e.full360 = o.layout.fullCircle ? 1 : 0;
        e.projectFlag = o.layout.spherical ? 1 : 0;
    }
}

void fillRecord(ExportRecord& record, PanoramaBase& p, int32_t width, int32_t height, int32_t noDialog,
                bool multiRowExtents)
{
    ExportParams& e = record.params;
    e.image = p.result.get();
    e.imageKind = 1;
    e.width = width;
    e.height = height;
    e.beginBusy = &progressBeginCallback;
    e.endBusy = &progressEndCallback;
    putExtents(e, p, multiRowExtents);
    e.mainWindow = mainWindow;
    std::wstring program = programFolderPath();
    if (!program.empty() && program.back() != L'/')
        program += L'/';
    // A program folder longer than a path can be is left out (empty).
    if (!copyExportPath(record.program.data(), program))
        record.program[0] = L'\0';
    record.settings = settingsFolderPath();
    e.settingsFolder = record.settings.c_str();
    e.project = &p;
    e.hotspots = p.hotspots ? &p.hotspots->items : nullptr;
    e.colorManagement = p.colorManagement.get();
    e.tonemapSettings = &p.tonemap;
    e.pickView = &pickViewCallback;
    putStartView(e, *p.options);
    e.exportTiles = &exportTilesCallback;
    e.convertImageFile = &convertImageFileCallback;
    e.uiScale = &uiScaleCallback;
    e.scaleDialog = &scaleDialogCallback;
    e.locationJson = &locationJsonCallback;
    e.locationFlags = &locationFlagsCallback;
    e.editLocation = &editLocationCallback;
    e.flatImage = p.kind == kPanoramaPlanar ? 1 : 0;
    const AppSettings::Applet& a = appSettings.applet;
    e.winX = a.winX;
    e.winY = a.winY;
    e.winXPct = a.winXPct;
    e.winYPct = a.winYPct;
    e.winSizeUnit = uint8_t(a.winUnit);
    e.winAdjust = a.winAdjust;
    e.jpegQuality = a.jpegWord;
    e.noDialog = noDialog;
}

// Why the latest write failed, as webtour gave it.
std::wstring& lastFailure()
{
    static std::wstring text;
    return text;
}

// The file of another's that the latest export found under one of its
// names (operation 1's answer 3); empty when there was none.
std::wstring& lastForeignEntry()
{
    static std::wstring path;
    return path;
}

// Operation 3 names the file in `failure`; the console is told in English.
constexpr intptr_t kForeignEntry = 3;

std::wstring foreignEntryText(const std::wstring& path)
{
    return path + L": exists and is no file of an earlier export of this page; an export replaces no other file";
}

void keepFailure(const ExportRecord& record, intptr_t result)
{
    lastForeignEntry() = result == kForeignEntry ? std::wstring(record.failure.data()) : std::wstring();
    lastFailure() = result == kForeignEntry ? foreignEntryText(record.failure.data()) : record.failure.data();
    // A tile the JPEG library could not write: its own words beside the
    // system's reason, which webtour gave.
    const std::string library = ttiledImageExport::takeWriteFailure();
    if (!lastFailure().empty() && !library.empty())
        lastFailure() += L" (" + QString::fromStdString(library).toStdWString() + L")";
}

void reportResult(intptr_t result, QWidget* parent)
{
    if (result == kForeignEntry) {
        criticalBox(parent, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                    QString::fromStdWString(foreignPageEntryText(lastForeignEntry())));
        return;
    }
    const char* text =
        result == 5
            ? QT_TRANSLATE_NOOP("QObject", "Installation möglicherweise fehlerhaft. Viewer-Dateien nicht gefunden!")
            : QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Datenträger voll oder schreibgeschützt!");
    QString shown = commandText(text);
    // The system's own reason, in its language, below the message.
    if (result != 5 && !lastFailure().empty())
        shown += QStringLiteral("\n\n") + QString::fromStdWString(lastFailure());
    criticalBox(parent, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")), shown);
}

} // namespace

std::wstring lastInteractiveExportFailure()
{
    return lastFailure();
}

std::wstring foreignPageEntryText(const std::wstring& path)
{
    return QCoreApplication::translate("QObject", "%1 besteht bereits und gehört nicht zu einer früheren Ausgabe "
                                                  "dieser Seite: der Export überschreibt es nicht.")
        .arg(QString::fromStdWString(path))
        .toStdWString();
}

std::wstring foreignInteractivePageEntry(PanoramaBase& panorama, int32_t width, int32_t height,
                                         const std::wstring& pagePath)
{
    if (pagePath.empty() || fillExportParams(panorama, width, height, 1, pagePath).empty())
        return {};
    ExportRecord& record = sharedRecord();
    record.failure[0] = L'\0';
    if (runOperation(8, record) == 0)
        return {};
    lastForeignEntry() = record.failure.data();
    lastFailure() = foreignEntryText(lastForeignEntry());
    return lastForeignEntry();
}

std::wstring interactivePageScriptNote(const std::wstring& page)
{
    const intptr_t scripts = runOperation(9, sharedRecord());
    if (scripts == 0)
        return {};
    const std::wstring which = scripts == 1   ? L"the close button's"
                               : scripts == 2 ? L"a context-menu entry's"
                                              : L"the close button's and a context-menu entry's";
    return page + L": the page carries the project's own script (" + which + L"); it runs only when clicked";
}

std::wstring interactiveMapLeftOutNote()
{
    if (runOperation(10, sharedRecord()) == 0)
        return {};
    return commandText(QT_TRANSLATE_NOOP("QObject", "Die Karte wurde nicht exportiert: Jede Kartenart, auch "
                                                    "OpenStreetMap, wird über Google Maps geladen und braucht einen "
                                                    "Google Maps API-Key (mindestens 10 Zeichen)."))
        .toStdWString();
}

std::wstring proposedPagePath(const PanoramaBase& panorama)
{
    std::wstring folder = appSettings.useImportAsExportDirInteractive ? appSettings.recentFiles.importDir
                                                                      : appSettings.recentFiles.appletSaveDir;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    std::wstring name = fileNamePart(panorama.name);
    if (appSettings.suggestNameFromSrc && directoryOfPath(panorama.name).empty() && !panorama.images.empty())
        name = suggestPanoramaFileName(panorama);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.resize(dot);
    return folder + name;
}

void saveInteractivePanorama(ProjectDocument& document)
{
    PanoramaBase* p = document.panorama.get();
    if (!p || !p->result || !p->options)
        return;
    PanoramaOptions& o = *p->options;
    lastFailure().clear();
    auto record = std::make_unique<ExportRecord>();
    fillRecord(*record, *p, p->result->getWidth(), p->result->getHeight(), 0, false);
    // A proposal longer than a path can be is refused whole, never cut.
    if (!copyExportPath(record->pageIn.data(), proposedPagePath(*p))) {
        reportResult(1, mainWindow);
        return;
    }
    runOperation(6, *record, blockSlot(o.viewerSettings));
    runOperation(7, *record, blockSlot(o.viewerStartView));
    intptr_t result = runOperation(0, *record);
    // The page the dialog chose is never one of the photographs or the
    // project file: refused before anything is written.
    if (result == 0 && record->pageOut[0] != L'\0') {
        const std::wstring chosen = record->pageOut.data();
        const OutputGuard guard(*p, document.state.hasProjectFile ? p->name : std::wstring());
        if (const OutputRefusal refusal = guard.check(chosen); refusal != OutputRefusal::none) {
            criticalBox(mainWindow, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                        QString::fromStdWString(outputRefusalText(refusal, chosen, OutputKind::page)));
            return;
        }
    }
    if (result == 0) {
        result = runOperation(1, *record);
        keepFailure(*record, result);
    }
    if (result == 0)
        keepReturnedBlocks(*record, o, true);
    else
        reportResult(result, mainWindow);

    const ExportParams& e = record->params;
    if (record->pageIn[0] == L'\0')
        return; // no page written
    const std::wstring page = record->pageIn.data();
    appSettings.recentFiles.appletSaveDir = directoryOfPath(page);
    keepPageSize(e);
    o.viewerStartPan() = e.startPan;
    o.viewerStartTilt() = e.startTilt;
    o.viewerStartHfov() = e.startHfov;
    o.viewerStartMinHfov() = e.startMinHfov;
    o.viewerStartMaxHfov() = e.startMaxHfov;
    if (document.outputSettings.html5Path != page) {
        document.outputSettings.html5Path = page;
        document.state.modified = 1;
    }
    if (!document.state.hasProjectFile)
        p->name = replaceFileSuffix(page, L".krv");
}

std::wstring fillExportParams(PanoramaBase& panorama, int32_t width, int32_t height, int32_t noDialog,
                              const std::wstring& pagePath)
{
    ExportRecord& record = sharedRecord();
    record.reset();
    if (!panorama.options)
        return {};
    PanoramaOptions& o = *panorama.options;
    fillRecord(record, panorama, width, height, noDialog, true);
    const std::wstring proposal = pagePath.empty() ? proposedPagePath(panorama) : pagePath;
    if (!copyExportPath(record.pageIn.data(), proposal)) {
        if (noDialog == 0)
            reportResult(1, mainWindow);
        return {};
    }
    runOperation(6, record, blockSlot(o.viewerSettings));
    runOperation(7, record, blockSlot(o.viewerStartView));
    const intptr_t result = runOperation(0, record);
    if (noDialog == 0 && result == 0 && record.pageOut[0] != L'\0') {
        keepReturnedBlocks(record, o, true);
        keepPageSize(record.params);
    }
    if (record.pageIn[0] != L'\0')
        appSettings.recentFiles.appletSaveDir = directoryOfPath(record.pageIn.data());
    return record.pageOut.data();
}

int exportInteractivePanoramaDirect(ProjectDocument& document, KvRenderer::StreamImage* image, int32_t kind,
                                    bool quiet, bool unattended)
{
    PanoramaBase* p = document.panorama.get();
    int result = 1;
    lastFailure().clear();
    if (p && p->options && image) {
        const int32_t width = image->getWidth();
        const int32_t height = image->getHeight();
        // An empty answer: no page path stored, or one too long to hand on.
        if (!fillExportParams(*p, width, height, 1, document.outputSettings.html5Path).empty()) {
            ExportRecord& record = sharedRecord();
            ExportParams& e = record.params;
            e.noDialog = quiet ? 1 : 0;
            e.image = image;
            e.imageKind = kind;
            e.width = width;
            e.height = height;
            putExtents(e, *p, false);
            putStartView(e, *p->options);
            // Without a parent webtour asks nothing and shows no box: a run
            // nobody watches must not wait for one.
            e.mainWindow = unattended ? nullptr : mainWindow;
            e.project = p;
            e.hotspots = p->hotspots ? &p->hotspots->items : nullptr;
            result = int(runOperation(1, record));
            keepFailure(record, result);
            if (result == 0 && record.pageOut[0] != L'\0') {
                keepReturnedBlocks(record, *p->options, false);
                return 0;
            }
            if (result == 0)
                result = 1; // nothing was written
        }
    }
    if (!quiet && !unattended)
        reportResult(result, mainWindow);
    return result;
}

// ---- Callbacks -----------------------------------------------------------------------

void progressBeginCallback(int32_t cancellable)
{
    beginProgress(cancellable, mainWindow);
}

void progressEndCallback()
{
    endProgress();
}

int32_t exportTilesCallback(void* image, int32_t imageKind, const std::wstring& tileFolder,
                            const std::wstring& tileName, const std::wstring& nodeId, QJsonObject& panorama,
                            int32_t width, int32_t height, int32_t viewMode, int32_t jpegQuality, double hfov,
                            double minTilt, double maxTilt, int32_t projectFlag, ColorManagement* colorManagement,
                            hdr::PostProcessTonemap* tonemapSettings)
{
    if (!image)
        return 0;
    // The transform from the panorama's pixels to sRGB.
    void* toSrgb = colorManagement ? colorManagement->toSrgbTransform : nullptr;
    return tiledExportEntry(image, imageKind, tileFolder, tileName, nodeId, panorama, width, height, viewMode,
                            jpegQuality, hfov, minTilt, maxTilt, projectFlag, toSrgb, tonemapSettings);
}

int32_t convertImageFileCallback(const std::wstring& source, const std::wstring& target)
{
    // Qt reads ":" paths from the program's resources like files.
    QImageReader reader(QString::fromStdWString(source));
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return 0;
    // The format from the target's extension, at its default quality.
    QImageWriter writer(QString::fromStdWString(target));
    return writer.write(image) ? 1 : 0;
}

double uiScaleCallback()
{
    return mainWindow ? dpiScaleFactor(mainWindow) : 1.0;
}

void scaleDialogCallback(QWidget* dialog, int32_t keepPosition)
{
    if (!dialog)
        return;
    scaleWidgetForDpi(dialog, keepPosition != 0);
    fitSpinBoxWidths(dialog);
}

void locationJsonCallback(PanoramaBase* project, QJsonObject* json, bool includePosition, bool includeHeading)
{
    if (!project || !json || !project->metadata)
        return;
    // The geotag holds no map coordinates, so "x", "y" and "z" never occur.
    const GeoLocation& g = project->metadata->geotag;
    if (includePosition) {
        if (g.positionValid) {
            json->insert(QStringLiteral("lat"), g.latitude);
            json->insert(QStringLiteral("lon"), g.longitude);
        }
        if (g.altitudeValid)
            json->insert(QStringLiteral("alt"), g.altitude);
    }
    if (includeHeading && g.directionValid)
        json->insert(QStringLiteral("heading"), g.direction);
}

void locationFlagsCallback(PanoramaBase* project, bool* hasPosition, bool* hasHeading)
{
    if (!project)
        return;
    const GeoLocation* g = project->metadata ? &project->metadata->geotag : nullptr;
    if (hasPosition)
        *hasPosition = g && g->positionValid;
    if (hasHeading)
        *hasHeading = g && g->directionValid;
}

void editLocationCallback(PanoramaBase*, QWidget* parent)
{
    if (mainWindow)
        mainWindow->editGeotag(parent ? parent : mainWindow);
}

} // namespace vdr
