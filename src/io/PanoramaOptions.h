#pragma once

// Every setting of one panorama document: what the user chooses in the tool
// panels and dialogs, the lens and focal-length settings, the colour and
// tone settings, the registration configuration and the two web viewer
// blocks. The document owns one; the panorama model reads and changes it
// through a pointer, and the project file stores most of it.
//
// Fields without a stated role are held for the panorama model and the
// views that use them; the options only fix their types, order and reset
// values. The carried values are stored and restored but never interpreted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <type_traits>
#include <vector>

#include "color/TonemapSettings.h"
#include "io/ViewSettings.h"
#include "panorama/RegistrationConfig.h"

namespace vdr {

// The layout group: lens, focal-length and exposure-match settings kept in
// one 128-byte block, which project files store byte for byte. Unnamed bytes
// are reserved and kept as they are held, so blocks of older or newer
// writers survive a round trip.
struct LayoutGroup {
    uint8_t fullCircle = 0; // the panorama covers 360 degrees
    uint8_t reserved1[7] = {};
    double layoutFocalLength = 0.0; // millimetres (older files keep the focal length here)
    double filmWidth = 0.0;         // sensor size in millimetres
    double filmHeight = 0.0;
    double angleParameter = 0.0; // second value of the single-row panorama angle
    uint8_t spherical = 0;       // 1 spherical, 0 cylindrical output
    uint8_t layoutFlagA = 0;
    uint8_t useExif = 0;      // take the focal length from the Exif data
    uint8_t useConverter = 0; // a converter lens is used
    int32_t focalSearch = 0;  // focal-length search mode
    int32_t focalRange = 0;   // focal-length search range
    int32_t focalType = 0;
    int32_t focalTypeExtra = 0;
    int16_t reserved60 = 0;
    int16_t converterFactor = 0; // thousandths (1000 = 1.0)
    // Pan and tilt extent in degrees, set when a project is saved.
    double panExtent = 0.0;
    double tiltExtent = 0.0;
    double layoutValueA = 0.0;
    double layoutValueB = 0.0;
    uint8_t autoMatchExposure = 0;
    uint8_t autoCorrectExposure = 0;
    uint8_t reserved98[2] = {};
    // Black and white level of the exposure match.
    int32_t levelBlack = 0;
    int32_t levelWhite = 0;
    uint8_t reserved108[4] = {};
    double layoutValueC = 0.0; // back to 1 whenever the exposure is matched
    // The group holds valid values: the focal-length panel was filled for
    // the document, or a stitch or alignment passed over its question.
    uint8_t layoutValid = 0;
    uint8_t layoutFlagB = 0;   // cleared by the project reader
    // Single-row barrel correction of files that predate the options' own
    // barrel fields.
    uint8_t legacyBarrelFlag = 0;
    uint8_t reserved123 = 0;
    int16_t legacyBarrelValue = 0;
    uint8_t reserved126 = 0;
    uint8_t interpolationMode = 0; // tInterpolationMode of the renderer
};

// The film size of the layout's film type: 36 x 24 mm for types 0 and 1,
// the three fixed formats for 2 to 4; type 5 keeps its own size, clamped to
// 2..100 mm.
void applyFilmType(LayoutGroup& layout);

static_assert(std::is_standard_layout_v<LayoutGroup>);
static_assert(sizeof(LayoutGroup) == 128);
static_assert(offsetof(LayoutGroup, fullCircle) == 0);
static_assert(offsetof(LayoutGroup, reserved1) == 1);
static_assert(offsetof(LayoutGroup, layoutFocalLength) == 8);
static_assert(offsetof(LayoutGroup, filmWidth) == 16);
static_assert(offsetof(LayoutGroup, filmHeight) == 24);
static_assert(offsetof(LayoutGroup, angleParameter) == 32);
static_assert(offsetof(LayoutGroup, spherical) == 40);
static_assert(offsetof(LayoutGroup, layoutFlagA) == 41);
static_assert(offsetof(LayoutGroup, useExif) == 42);
static_assert(offsetof(LayoutGroup, useConverter) == 43);
static_assert(offsetof(LayoutGroup, focalSearch) == 44);
static_assert(offsetof(LayoutGroup, focalRange) == 48);
static_assert(offsetof(LayoutGroup, focalType) == 52);
static_assert(offsetof(LayoutGroup, focalTypeExtra) == 56);
static_assert(offsetof(LayoutGroup, reserved60) == 60);
static_assert(offsetof(LayoutGroup, converterFactor) == 62);
static_assert(offsetof(LayoutGroup, panExtent) == 64);
static_assert(offsetof(LayoutGroup, tiltExtent) == 72);
static_assert(offsetof(LayoutGroup, layoutValueA) == 80);
static_assert(offsetof(LayoutGroup, layoutValueB) == 88);
static_assert(offsetof(LayoutGroup, autoMatchExposure) == 96);
static_assert(offsetof(LayoutGroup, autoCorrectExposure) == 97);
static_assert(offsetof(LayoutGroup, reserved98) == 98);
static_assert(offsetof(LayoutGroup, levelBlack) == 100);
static_assert(offsetof(LayoutGroup, levelWhite) == 104);
static_assert(offsetof(LayoutGroup, reserved108) == 108);
static_assert(offsetof(LayoutGroup, layoutValueC) == 112);
static_assert(offsetof(LayoutGroup, layoutValid) == 120);
static_assert(offsetof(LayoutGroup, layoutFlagB) == 121);
static_assert(offsetof(LayoutGroup, legacyBarrelFlag) == 122);
static_assert(offsetof(LayoutGroup, reserved123) == 123);
static_assert(offsetof(LayoutGroup, legacyBarrelValue) == 124);
static_assert(offsetof(LayoutGroup, reserved126) == 126);
static_assert(offsetof(LayoutGroup, interpolationMode) == 127);

class PanoramaOptions {
public:
    // Web viewer blocks: whole blocks whose first int32 is their length,
    // private copies of what webtour handed over; empty means none.
    std::vector<uint8_t> viewerSettings;
    std::vector<uint8_t> viewerStartView; // 48 bytes when present
    ViewSettings viewSettings;
    LayoutGroup layout;
    int32_t fillGaps = 0; // gap filling of the result, 0 to 2 (1 fills with completionColor)
    int32_t completionColor = 0;
    // Megapixel limit of single-row work images; -1 (the byte 255) is none.
    // Set at construction and by the image loader only.
    int8_t workMegapixels = -1;
    double carriedValuesA[4] = {};
    uint8_t extraFlagA = 0;
    // The notice about images of different focal lengths was shown.
    uint8_t focalNoticeShown = 0;
    uint8_t extraFlagB = 0;
    uint8_t documentArrangement = 0;
    double carriedValuesB[9] = {};
    int32_t extraValueA = 0;
    double focalLength = 0.0; // millimetres
    int32_t focalMode = 0;
    double extraValueB = 0.0;
    double extraValueC = 0.0;
    double extraValueD = 0.0;
    double extraValueE = 0.0;
    double extraValueF = 0.0;
    uint8_t extraFlagC = 0;
    uint8_t adaptiveBlending = 0;
    double outputScale = 0.0; // relative to the work scale
    int32_t detectionQuality = 0; // 0 to 3
    _REGISTRATION_CONFIG registrationConfig;
    int32_t pixelType = 0; // working pixel type code
    // Multi-row output in cylindrical instead of spherical projection.
    int32_t cylindricalOutput = 0;
    uint8_t cpOptimize = 0; // optimise control points automatically
    uint8_t optimizeModeR = 0;
    uint8_t optimizeModeF = 0;
    int32_t srFalloffMode = 0;
    double correctionValue1 = 0.0;
    double correctionValue2 = 0.0;
    int32_t mrFalloffMode = 0;
    int32_t srBarrelMode = 0; // 0, 1, 128, or 2 and above
    int32_t barrelDistortion = 0;
    int32_t mrBarrelMode = 0;
    uint8_t extraFlagD = 0;
    // Focal length and distortion, or the lens and vignetting, are not
    // determined automatically.
    uint8_t fixedLensGeometry = 0;
    uint8_t fixedVignetting = 0;
    double colourFactors[3] = {};
    uint8_t autoWhiteBalance = 0;
    uint8_t whiteBalanceFlag = 0;
    double exposureValue = 0.0;
    // Format version of the project the document was loaded from.
    int32_t loadedVersion = 0;
    uint8_t exposureFlag = 0;
    uint8_t maskControlPoints = 0; // masks also remove control points
    int32_t hdrMode = 0;           // 0 none, else the HDR strategy
    TonemapSettings tonemap;
    // Scale of a single-row panorama's work images; set by the image loader
    // from the first image. A multi-row panorama scales each work image to
    // the work pixel budget by its own size.
    double workScale = 1.0;

    // Held in memory only (the project file stores none of them), back to
    // these values on every reset: the third photometric flag, the fixed
    // orientation, the response switch and value, the exposure normaliser
    // and the maximum gain (both recomputed with the exposure tables), and
    // the load mode handed to the image loader.
    uint8_t photometricFlag3 = 0;
    uint8_t fixedOrientation = 0;
    uint8_t responseEnabled = 0;
    double responseValue = 0.0;
    double exposureNormaliser = 1.0;
    double maximumGain = 1.0;
    int32_t loadMode = 0;
    // Single-row pairs blend over several frequency bands (in memory only;
    // no project field holds it).
    bool multiBandBlending = true;
    // The image manager's notice on viewpoint correction was shown for this
    // panorama (in memory only; back to false on every reset).
    bool viewpointNoticeShown = false;
    // The project's identity, kept in its file (all zero: none yet; a reset
    // keeps it). The program's mark in the images the project renders names
    // it, so that the outputs a project stores replace only its own.
    std::array<uint8_t, 16> projectId{};

    // The web viewer's stored start view, degrees: pan, tilt, horizontal
    // field of view (0: no view stored), its smallest and largest value.
    double& viewerStartPan() { return extraValueB; }
    double& viewerStartTilt() { return extraValueC; }
    double& viewerStartHfov() { return extraValueD; }
    double& viewerStartMinHfov() { return extraValueE; }
    double& viewerStartMaxHfov() { return extraValueF; }

    // Every option at its construction value, then reset.
    PanoramaOptions();
    ~PanoramaOptions();
    PanoramaOptions(const PanoramaOptions&) = default;
    PanoramaOptions& operator=(const PanoramaOptions&) = default;

    // Every option that has a reset value back to it, those marked as
    // settings taken from the program's settings now. Keeps the viewer
    // blocks, viewSettings, workMegapixels, the carried values,
    // loadedVersion and workScale, and in the layout group
    // fullCircle, layoutFlagB, the legacy barrel fields and the reserved
    // bytes other than the reserved int16.
    void reset();

    // From the version that first stored them: hdrMode (int32), then the
    // tone settings. Older versions read nothing and succeed.
    bool readToneSettings(std::istream& in, int32_t version);
};

// Releases the four curve point lists of tone settings.
void releaseToneCurves(TonemapSettings& settings);

class PanoramaMetadata;

// Takes the Exif focal length as the focal panel's Exif button does: the
// 35 mm equivalent of the metadata (times the converter factor when one is
// used) becomes the user's and the current focal length, searched within a
// range that narrows as the focal length grows. False, with useExif
// cleared, when the metadata has no Exif focal length.
bool applyExifFocalLength(PanoramaOptions& options, const PanoramaMetadata& metadata, bool multiRow);
// The 35 mm equivalent of the metadata, times the converter factor while a
// converter is used, as the user's and the current focal length.
void takeExifFocalLength(PanoramaOptions& options, const PanoramaMetadata& metadata);
// The search range (percent) around an Exif focal length: wide for short
// lenses, wider still for multi-row panoramas.
int32_t exifFocalRange(double focal, bool multiRow);

} // namespace vdr
