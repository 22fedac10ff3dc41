#pragma once

// The record through which the main program and the web viewer export
// (libwebtour.so) talk: the program fills one `ExportParams` for every call
// of `export_applet` (webtour/ExportApplet.h), webtour reads it, writes back
// the fields marked so, and calls back into the program through its
// function pointers. Both deliverables are built against this one
// declaration; it includes no Qt header.
//
// Ownership: the program owns the record, its path buffers and every object
// the pointers name; webtour only reads them during a call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QJsonObject;
class QWidget;

namespace vdr {

class ColorManagement;
struct HotspotEntry;
class PanoramaBase;
namespace hdr {
class PostProcessTonemap;
}

// Capacity in wide characters, terminator included, of the page-path and
// program-folder buffers the record points to: the longest path the system
// allows.
inline constexpr std::size_t kExportPathCapacity = 4096;

// Copies `path` with its terminator into a buffer of kExportPathCapacity
// wide characters. A path that does not fit is refused whole (false, the
// buffer unchanged): a page path cut short would name another file.
inline bool copyExportPath(wchar_t* buffer, std::wstring_view path)
{
    if (!buffer || path.size() >= kExportPathCapacity)
        return false;
    path.copy(buffer, path.size());
    buffer[path.size()] = L'\0';
    return true;
}

// The stored start view of a project: 48 bytes, the size first.
struct ViewRecord {
    int64_t size = 48;
    double hfov = 0.0;
    double maxHfov = 0.0;
    double minHfov = 0.0;
    double pan = 0.0;
    double tilt = 0.0;
};
static_assert(sizeof(ViewRecord) == 48);
static_assert(offsetof(ViewRecord, hfov) == 8 && offsetof(ViewRecord, tilt) == 40);

struct ExportParams;

// The callbacks into the program.
// Shows the shared progress window; the argument is its cancel switch.
using BeginBusyCallback = void (*)(int32_t cancellable);
using EndBusyCallback = void (*)();
// Writes the tiled image and adds its description under "image" of
// `panorama`: image, image kind, tile folder, tile name, node id, the
// viewer's panorama object, width and height, view mode, JPEG quality word,
// horizontal field of view, lowest and highest tilt (degrees), the
// projection flag, the colour management and the tone-mapping settings.
// 0 when the image is null or the export failed.
using ExportTilesCallback = int32_t (*)(void* image, int32_t imageKind, const std::wstring& tileFolder,
                                        const std::wstring& tileName, const std::wstring& nodeId,
                                        QJsonObject& panorama, int32_t width, int32_t height, int32_t viewMode,
                                        int32_t jpegQuality, double hfov, double minTilt, double maxTilt,
                                        int32_t projectFlag, ColorManagement* colorManagement,
                                        hdr::PostProcessTonemap* tonemapSettings);
// Loads an image file (":" paths name images built into the program) and
// saves it under the target's name and format; nonzero on success.
using ConvertImageFileCallback = int32_t (*)(const std::wstring& source, const std::wstring& target);
// The interface scale factor.
using UiScaleCallback = double (*)();
// Scales a dialog's size, size limits and icon sizes by the interface scale.
using ScaleDialogCallback = void (*)(QWidget* dialog, int32_t keepPosition);
// Adds the project's position ("lat", "lon", "alt", "x", "y", "z") and
// heading ("heading") to `json`, each only when present.
using LocationJsonCallback = void (*)(PanoramaBase* project, QJsonObject* json, bool includePosition,
                                      bool includeHeading);
using LocationFlagsCallback = void (*)(PanoramaBase* project, bool* hasPosition, bool* hasHeading);
// Opens the program's location dialog for the current document.
using EditLocationCallback = void (*)(PanoramaBase* project, QWidget* parent);
// Lets the user choose the start view on the image: pan, tilt and field of
// view in and out, for a page of the given size; nonzero when accepted.
using PickViewCallback = int32_t (*)(ExportParams* params, double* pan, double* tilt, double* hfov,
                                     int32_t pageWidth, int32_t pageHeight, double minHfov, double maxHfov,
                                     ColorManagement* colorManagement, hdr::PostProcessTonemap* tonemapSettings);

// The view picker until the program has one: never accepted, nothing
// changed.
inline int32_t pickViewNotAvailable(ExportParams*, double*, double*, double*, int32_t, int32_t, double, double,
                                    ColorManagement*, hdr::PostProcessTonemap*)
{
    return 0;
}

// Fields in the order both deliverables rely on. "Written back" fields are
// the ones webtour changes.
struct ExportParams {
    void* image = nullptr;      // the rendered image, handed unchanged to exportTiles; null: nothing
    int32_t imageKind = 0;      // which kind of image object `image` is, handed unchanged to exportTiles
    int32_t width = 0;          // image size in pixels
    int32_t height = 0;
    BeginBusyCallback beginBusy = nullptr;
    EndBusyCallback endBusy = nullptr;
    double minTilt = 0.0;       // degrees covered by the image
    double maxTilt = 0.0;
    double minPan = 0.0;
    double maxPan = 0.0;
    int32_t full360 = 0;        // 1: the image covers 360 degrees horizontally
    QWidget* mainWindow = nullptr; // parent of webtour's dialogs and boxes; null: none is shown
    // In: the proposed page path; cleared by operation 0; receives the
    // written page's path on a successful operation 1. kExportPathCapacity.
    wchar_t* pagePathInOut = nullptr;
    // The project's hotspots, read in place; null for none.
    const std::vector<std::unique_ptr<HotspotEntry>>* hotspots = nullptr;
    // Receives the chosen page path (operation 0) and the written one
    // (operation 1); null: not wanted. kExportPathCapacity.
    wchar_t* pagePathOut = nullptr;
    // The program's folder ending in "/". kExportPathCapacity.
    const wchar_t* programFolder = nullptr;
    int32_t projectFlag = 0;    // 1 equirectangular (spherical), 0 cylindrical
    ColorManagement* colorManagement = nullptr;       // handed unchanged to exportTiles
    hdr::PostProcessTonemap* tonemapSettings = nullptr; // handed unchanged to exportTiles
    const wchar_t* settingsFolder = nullptr; // per-user settings folder ending in "/", with the presets
    PickViewCallback pickView = pickViewNotAvailable;
    // The stored start view (written back); startHfov 0 or less: none stored.
    double startPan = 0.0;
    double startTilt = 0.0;
    double startHfov = 0.0;
    double startMinHfov = 0.0;
    double startMaxHfov = 0.0;
    ExportTilesCallback exportTiles = nullptr;
    ConvertImageFileCallback convertImageFile = nullptr;
    UiScaleCallback uiScale = nullptr;
    ScaleDialogCallback scaleDialog = nullptr;
    LocationJsonCallback locationJson = nullptr;
    LocationFlagsCallback locationFlags = nullptr;
    EditLocationCallback editLocation = nullptr;
    PanoramaBase* project = nullptr; // first argument of the location callbacks
    int32_t flatImage = 0;      // 1: a single flat image, only exported as a flat zoom image
    // The page size (written back by the dialog).
    int32_t winX = 0;           // fixed width, pixels
    int32_t winY = 0;
    int32_t winXPct = 0;        // fixed width, percent
    int32_t winYPct = 0;
    uint8_t winSizeUnit = 0;    // 0 pixels, 1 percent
    int32_t winAdjust = 0;      // 1: the viewer fills the browser window
    // Low 16 bits the JPEG quality, high 16 bits the encoder (1 the
    // alternative encoder); written back by the dialog.
    int32_t jpegQuality = 0;
    int32_t noDialog = 0;       // 1: operation 0 shows no dialog, operation 1 no box and no question
    // Receives why operation 1 failed: the page and the system's reason
    // ("No space left on device"), empty when it did not fail or gave no
    // reason; null: not wanted. kExportPathCapacity.
    wchar_t* failureOut = nullptr;
};

} // namespace vdr
