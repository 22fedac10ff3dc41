#pragma once

// The settings of the interactive web export: every choice of the export
// dialog, with its defaults, and their stored form, the settings blob that
// the program keeps in the project file.
//
// Blob (little-endian, version 19 written, 1 to 19 read): int32 length,
// int32 version, the int32 fields, the doubles, 43 flag bytes, the strings
// (int32 byte count, then UTF-8 without terminator) and, from version 19,
// the int32 JPEG quality word of the export. An older version leaves out
// the fields that came later; nothing else moves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace webtour {

struct ExportState;

// One entry of the viewer's context menu.
struct ContextMenuItem {
    // 0 separator, 1 fullscreen, 2 normal view, 3 little-planet view,
    // 4 gyroscope control, 5 about, 7 custom entry (caption and script).
    int32_t type = 0;
    std::wstring caption;
    std::wstring action;

    bool operator==(const ContextMenuItem&) const = default;
};

inline constexpr int32_t kBlobVersion = 19;

struct AppletSettings {
    // Field names are the keys the presets store them under.
    int32_t TextColor = 0xFFFFFF;
    int32_t ShadowColor = 0x000000;
    int32_t BackgroundColor = 0x000000;
    bool ShowHotspots = true;
    int32_t MouseMode = 1;
    int32_t TouchMode = 1;
    int32_t ZoomMode = 0;
    bool AddToolbar = true;
    bool ShowToolbar = true;
    bool HideOnInactivity = false;
    bool AddCloseButton = false;
    int32_t CloseButtonAction = 0; // 0 back, 1 open the address, 2 run the script
    std::wstring CloseButtonUrl;
    std::wstring CloseButtonJavaScript;
    int32_t Position = 0;
    int32_t TBDesign = 0;
    bool PlayButton = true;
    bool ShowToolbarFullscreen = true;
    bool ShowArrowButtons = true;
    bool ShowZoomButtons = true;
    bool AddGyro = false; // default: the image covers 360 degrees
    bool GyroEnabled = false;
    bool GyroButton = false; // default: as AddGyro
    bool ShowInfoBox = false;
    bool AddAudioButton = true;
    bool HotspotsButton = false;
    std::wstring Title;
    std::wstring ShortDescription;
    std::wstring InfoHTML;
    bool InfoGlobal = false;
    bool AutoPlay = false;
    bool Reference = true; // 0: the rates PanRate/TiltRate apply, 1: PanRate1/TiltRate1
    double PanRate = 2.0;
    double TiltRate = 0.0;
    double PanRate1 = 8.0;
    double TiltRate1 = 0.0;
    double ZoomRate = 1.0;
    double Restart = 5.0;
    bool ReturnToLevel = true;
    bool LittlePlanetIntro = false;
    std::wstring LogoImage;
    std::wstring LogoURL;
    std::wstring Sound;
    bool AudioAutoplay = true;
    bool AudioLoop = true;
    bool AudioGlobal = false;
    bool ShowWebGLWarning = false;
    bool ExtensionJSON = false;
    bool AddVrMode = false;
    bool VrGamepadEnabled = true;
    int32_t VrDisplayType = 0;
    bool AddGallery = false;
    int32_t GalleryButtons = 0;
    int32_t GalleryPosition = 0;
    bool GalleryThumbnailVisible = false;
    bool GallerySlideshow = false;
    double GallerySlideDuration = 5.0;
    bool AddMap = false;
    bool MapVisible = false;
    bool MapHideOnMarker = true;
    bool MapRadar = true;
    bool MapZoomControls = true;
    bool MapTypeControls = true;
    int32_t MapPosition = 0;
    int32_t MapType = 0;
    int32_t MapZoom = 18;
    std::wstring GmAPIKey;
    bool AddOrientation = false;
    bool PositionNorth = false;
    int32_t OrientationElement = 0;
    int32_t OrientationElementPosition = 0;
    bool AddContextMenu = true;
    // Without preset keys.
    int32_t outputScale = 100; // percent, 10 to 100
    int32_t RestartLegacy = 5; // whole seconds, the old form of Restart
    std::wstring logoFileName;  // the logo's copy in the output folder
    std::wstring soundFileName; // the sound's copy in the output folder
    std::vector<ContextMenuItem> contextMenu = defaultContextMenu();
    // An extra entry of the menu the dialog offers; never stored.
    bool contextMenuExtra = false;

    static std::vector<ContextMenuItem> defaultContextMenu();

    // Every field to its default; `full360` is the image's full-circle flag
    // (the gyroscope's default). The export type becomes 0, and the state
    // holds no stored JPEG quality.
    void reset(ExportState& state, bool full360);
    // The blob of version 19; the export type and the JPEG quality word are
    // stored with the settings.
    std::vector<uint8_t> serialize(const ExportState& state) const;
    // Resets, then restores from `blob`. The blob's first int32 is its
    // length: nothing at or past it is read. False (the defaults kept) for a
    // null blob, a length below 8 or a version outside 1 to 19. A blob cut
    // short keeps every field that lies wholly inside it and the defaults
    // of the rest.
    bool load(const void* blob, ExportState& state, bool full360);

    bool operator==(const AppletSettings&) const = default;
};

// Writes `text` in blob form at `destination` (int32 byte count, then its
// UTF-8) and returns the bytes written, 4 + n.
size_t putBlobString(uint8_t* destination, const std::wstring& text);

} // namespace webtour
