#pragma once

// The program-wide settings: the values of the main INI file, one member per
// key, grouped by the file's sections and typed as the file holds them
// (bool32 values are 32-bit integers holding 0 or 1). They carry their
// built-in defaults until the main window reads the file, and are the live
// settings from then on; worker code reads them without locking, the GUI
// thread changes them only from menus and dialogs. The keys, their defaults
// and clamps are listed once, in the settings file's table (SettingsFile.h).

#include <array>
#include <cstdint>
#include <string>

#include "io/ViewSettings.h"

namespace vdr {

struct AppSettings {
    struct Form {
        bool winDarkMode4 = true;
        int32_t workSpaceProfile = 1; // view colour scheme: 0 white, 1 dark grey, 2 black
        // The project-type dialog appears; set on every start.
        bool showProjectDialog = true;
        bool autoUpdateCheck = true;
        bool showPolygonHotspotsNotice = true;
        bool showViewpointNotice = true;
        bool rotShowRaster = false;
        bool rotCrop = false;
        bool overlayTooltip = true;
        bool editorGrid = false;
        bool showImgNumber = false;
        bool showHotspotsPermanently = false;
        int32_t thumbnailSize = 196; // 32 to 512
    } form;

    // The last folder of each file chooser (the Documents folder by default).
    struct RecentFiles {
        std::wstring loadProjDir;
        std::wstring saveProjDir;
        std::wstring importDir;
        std::wstring saveImgDir;
        std::wstring qtvrSaveDir;
        std::wstring appletSaveDir;
        std::wstring screenSaverSaveDir;
        std::wstring saveLayerDir;
        std::wstring bitmapHotspotsDir;
        std::wstring overlayBitmapDir;
        std::wstring maskSaveDir;
    } recentFiles;

    struct Temp {
        int32_t useWinTemp = 1; // bool32: the per-user temp folder, not tempDir
        std::wstring tempDir;   // the user's own base folder
    } temp;

    struct Stitch {
        int32_t cropMessage = 1;    // bool32
        int32_t formatsMessage = 1; // bool32
        bool fisheyeModeMessage = true;
        bool classicSingleRowMessage = true;
        int32_t minOverlap = 10;   // percent, 5 to 40
        int32_t maxOverlap = 85;   // percent, 40 to 95
        int32_t maxVertOffset = 10; // percent, 0 to 30
        // Fixed values of the single-row alignment (the last two are read).
        std::array<int32_t, 3> singleRowAlignment = {0, 128, 64};
        // Focal length (mm) the single-row focal search starts from.
        double singleRowFocalLength = 40.0;
        int32_t adaptive = 1; // bool32: adaptive blending of new panoramas
        int32_t adaptiveBlendingMP = 500;
        // Read-only stand-in for a missing interpolation key.
        bool bicubicCrop = false;
        // -1 until the file is read, then the value interpolationSetting
        // gives for the stored one.
        int32_t interpolation = -1;
        int32_t projectionInterpolation = 1;
        int32_t convergingVerticals = 0; // bool32
        int32_t checkConstraints = 1;    // bool32
        int32_t defaultDPI = 72;
        int32_t fillGaps = 2;               // 0 to 2
        int32_t completionColor = 0x444444; // RGB of empty output areas
        int32_t proposedRenderSize = 250;   // megapixels, 10 to 10000
        int32_t detection = 1;              // 0 to 3
        bool autoOptimize = true;
        bool autoStrongDistortion = true;
        int8_t optimizeModeR = 0;
        int8_t optimizeModeF = 1;
        bool useOrientationMetadata = false; // grid alignment reads orientation metadata
        int32_t minTileSize = 16; // 8 to 32
        int32_t iterations = 6;   // 2 to 8
        // Fixed values of the single-row detail alignment.
        std::array<int32_t, 4> singleRowDetail = {66, 9, 2, 1};
    } stitch;

    struct Hdr {
        int32_t hdrStrategy = 3; // 0 to 2 merge as answered; 3 asks the user
        bool tonemapperOnImportedHDR = true;
    } hdr;

    // Sections with the single key Enabled.
    bool exifAutoRotate = true; // rotate by the Exif orientation on import
    bool useImportAsExportDir = false;
    bool useImportAsExportDirInteractive = false;
    bool suggestNameFromSrc = false;
    bool useExifFocalLength = true;
    bool askForExifFL = false;
    bool photoSphereXmp = true; // saved panoramas carry the photo-sphere XMP block

    struct Export {
        bool keepExif = true;
        int32_t ldrOutputFormat = 0; // 0 to 5
        int32_t hdrOutputFormat = 1; // 0 to 2
        int32_t ldrOutputDepth = 0;  // 0 to 2
        int32_t ldrOutputColorspace = 11;
        int32_t hdrOutputColorspace = 0;
        bool alphaChannel = false;
    } exportFormats;

    struct Applet {
        int32_t winX = 1024;
        int32_t winY = 540;
        int32_t winXPct = 80;
        int32_t winYPct = 80;
        int32_t winUnit = 0;
        int32_t winAdjust = 1;
        // JPEG quality in the low 16 bits, the JPEG type in the high ones:
        // the ordinary settings unless the user asks for the higher quality.
        int32_t jpegWord = 0x00000050;
        int32_t hotspotColor = 0xFFA040;
        int32_t hotspotBorderColor = 0xFFFF00;
        int32_t hotspotBlendFX = 3;
    } applet;

    struct Other {
        bool batchOverwrite = true;    // [BatchRenderer] Overwrite
        int32_t scrQuality = 4;        // [SCR] Quality
        bool scrD3D = false;           // [SCR] D3D
        bool scrFullscreen = false;    // [SCR] Fullscreen
        bool qtHiQualityMotion = true; // [QT] HiQualityMotion
        bool importPreview = true;     // [Import] Preview
    } other;

    struct Images {
        // Pixel budget of a multi-row panorama's work images.
        int32_t previewSize42 = 1500000;
        // Megapixel limit of a single-row panorama's work images (-1 or 0:
        // none).
        int32_t mpsr = 3;
        // Largest output in megapixels rendered in memory (at least 1000).
        int32_t maxInternalRenderSize = 1000;
        // The user's limit of the image memory in MB (0: the budget the
        // machine's memory gives).
        int32_t memoryLimitMB = 0;
    } images;

    struct ImageManager {
        int32_t dockArea = 2;
        int32_t width = 332; // 332 and 180 times the screen's DPI factor
        int32_t height = 180;
        int32_t pCategories = 1;
        int32_t aCategories = 7;
        int32_t thumbSize = 0; // 0 to 2
    } imageManager;

    struct Mask {
        int32_t brushSize = 50;
        int32_t colorIdx = 0;
        int32_t brushShape = 0;
        bool dualView = true;
        bool maskControlPoints = true;
    } mask;

    struct Exposure {
        int32_t autoMatch = 1;   // bool32
        int32_t autoCorrect = 1; // bool32
    } exposure;

    struct WhiteBalance {
        int32_t autoCorrect = 1; // bool32
    } whiteBalance;

    // The in-memory colour-management flag; the file always stores 1.
    bool cmsEnabled = true;

    // Values no key sets, which the reset of a new panorama's options copies:
    // its focal length and sensor size in millimetres, the second value of
    // a single-row panorama angle, and two layout flags, then six more
    // layout values.
    struct LayoutDefaults {
        double focalLength = 40.0;
        double filmWidth = 36.0;
        double filmHeight = 24.0;
        double angleParameter = 0.5;
        int32_t spherical = 0;
        int32_t layoutFlagA = 1;
        std::array<int32_t, 4> layoutFlags = {0, 0, 1, 1};
        std::array<int32_t, 2> layoutFlagsB = {1, 1};
    } layoutDefaults;

    // The running process's id, which temporary file names carry.
    int64_t processId = 0;

    // False when reading the settings file stopped part-way (the remaining
    // keys kept their built-in values): such a record must not be written
    // back over the user's file.
    bool readComplete = true;
};

// The one record of the program.
extern AppSettings appSettings;

// The last-used file names of the graphics and the hotspot panels, and the
// last-used views of the projection extraction, newest first.
extern std::array<std::wstring, 4> graphicsLastUsed;
extern std::array<std::wstring, 4> hotspotsLastUsed;
extern std::array<ViewSettings, 4> lastUsedViewSettings;

// The output interpolation that a stored [Stitch] Interpolation value
// stands for: a missing key (-1) takes the older BicubicCrop flag (1 or 0),
// 2 becomes 0, and values outside 0..12 become 1.
int32_t interpolationSetting(int32_t stored, bool bicubicCrop);

// The colour scheme of the document views (0 white, 1 dark grey, 2 black;
// anything else counts as 0) and the background colour (0xRRGGBB) of a
// scheme.
void setViewColourScheme(int32_t scheme);
int32_t viewColourScheme();
int32_t viewSchemeBackground(int32_t scheme);

// The drawing colours of the current scheme, 0xRRGGBB or, where the table
// gives one, 0xAARRGGBB with AA an opacity. workAreaColour is the view
// background (viewSchemeBackground of the current scheme), workAreaScheme
// the scheme number.
uint32_t workAreaColour();
uint32_t gridColour();
uint32_t gridWarningColour();
uint32_t captionColour();
uint32_t selectedTileColour();
uint32_t highlightColour();
uint32_t connectorColour();
uint32_t markerColour();
uint32_t otherItemColour();
uint32_t tileShiftColour();
int32_t workAreaScheme();

// Puts the settings record, the last-used names and the last-used views at
// their built-in values; runs once at start-up before the INI file is read.
void initSettingsGlobals();

} // namespace vdr
