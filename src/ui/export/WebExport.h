#pragma once

// The main program's side of the interactive web page export: fills the
// parameter record for webtour (libwebtour.so), runs its operations in
// order, keeps the settings blob and the start view it hands back in the
// panorama's options, remembers folders and page sizes, reports failures,
// and answers webtour's callbacks.
//
// Everything here runs on the GUI thread; fillExportParams and
// exportInteractivePanoramaDirect share one record and are not reentrant.

#include <cstdint>
#include <string>

#include "webtour/ExportApplet.h"
#include "webtour/ExportParams.h"

class QJsonObject;
class QWidget;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

// Every call of webtour's entry goes through this pointer: it names
// export_applet of libwebtour.so, and tests point it at a recording fake.
using ExportAppletEntry = int64_t (*)(int32_t operation, ExportParams* params, intptr_t* inout);
extern ExportAppletEntry exportAppletEntry;

// The tiled export the tile callback runs (ttiledImageExport::
// exportTiledImage); tests point it at a recording fake.
using TiledExportEntry = int (*)(void* image, int imageKind, const std::wstring& outputFolder,
                                 const std::wstring& reference, const std::wstring& baseName, QJsonObject& params,
                                 int width, int height, int layout, int quality, double hfov, double minTilt,
                                 double maxTilt, int spherical, void* colourTransform,
                                 hdr::PostProcessTonemap* tonemapper);
extern TiledExportEntry tiledExportEntry;

class PanoramaBase;
class ProjectDocument;

// The export from the main window's action: the export dialog, the page,
// then the settings blob and start view kept in the options, the folder and
// page size remembered and, for a project never saved, the project path
// beside the page. Nothing without a rendered image.
void saveInteractivePanorama(ProjectDocument& document);

// Prepares an export of a width x height image: with noDialog 0 the export
// dialog proposes a page (the stored page path when not empty), and the
// blob, start view and page size the user chose are kept; with noDialog 1
// the stored page path is taken as it is. The page path to write, empty
// when the user cancelled or no page can be had.
std::wstring fillExportParams(PanoramaBase& panorama, int32_t width, int32_t height, int32_t noDialog,
                              const std::wstring& pagePath);

// Writes the page named by the document's html5Path for the rendered image
// (kind 0 an in-memory image, 1 a stream image) without a dialog: 0 written,
// 5 the viewer files are missing, any other value a write failure. Quiet
// shows no box; unattended gives webtour no parent window, so it shows no
// box either and the caller reports a failure.
int exportInteractivePanoramaDirect(ProjectDocument& document, KvRenderer::StreamImage* image, int32_t kind,
                                    bool quiet, bool unattended = false);

// Why the latest page write failed: the page and the system's reason ("No
// space left on device"); empty when it did not fail or gave no reason.
std::wstring lastInteractiveExportFailure();
// After a direct export: the user's-language line saying that the map its
// settings ask for was left out for want of a key; empty when none was.
std::wstring interactiveMapLeftOutNote();

// Before any work: the first file or folder under the names the page at
// pagePath writes (page, parameter and controls files, viewer script,
// gallery file, copied pictures and sound, marker images, tile folder) that
// exists and is no earlier export's, with the settings the panorama stores;
// empty when the export may write. Prepares the direct export as
// fillExportParams does.
std::wstring foreignInteractivePageEntry(PanoramaBase& panorama, int32_t width, int32_t height,
                                         const std::wstring& pagePath);
// The user's-language refusal naming such a path.
std::wstring foreignPageEntryText(const std::wstring& path);
// After a direct export of `page`: a console line saying that the page
// carries the project's own script (the close button's, a context-menu
// entry's), which runs only on its click; empty when it carries none.
std::wstring interactivePageScriptNote(const std::wstring& page);

// The page path the export dialog starts from: the remembered folder
// (import folder or last export folder, by the settings) and the project's
// name (or, for a project never saved and with the setting, the name
// suggested from the first image) without its extension.
std::wstring proposedPagePath(const PanoramaBase& panorama);

// The callbacks the record holds.
void progressBeginCallback(int32_t cancellable);
void progressEndCallback();
int32_t exportTilesCallback(void* image, int32_t imageKind, const std::wstring& tileFolder,
                            const std::wstring& tileName, const std::wstring& nodeId, QJsonObject& panorama,
                            int32_t width, int32_t height, int32_t viewMode, int32_t jpegQuality, double hfov,
                            double minTilt, double maxTilt, int32_t projectFlag, ColorManagement* colorManagement,
                            hdr::PostProcessTonemap* tonemapSettings);
int32_t convertImageFileCallback(const std::wstring& source, const std::wstring& target);
double uiScaleCallback();
void scaleDialogCallback(QWidget* dialog, int32_t keepPosition);
void locationJsonCallback(PanoramaBase* project, QJsonObject* json, bool includePosition, bool includeHeading);
void locationFlagsCallback(PanoramaBase* project, bool* hasPosition, bool* hasHeading);
void editLocationCallback(PanoramaBase* project, QWidget* parent);

} // namespace vdr
