#include "io/PanoramaOptions.h"

#include <algorithm>
#include <cmath>
#include <istream>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectStream.h"

namespace vdr {

PanoramaOptions::PanoramaOptions() { reset(); }

PanoramaOptions::~PanoramaOptions() = default;

void PanoramaOptions::reset()
{
    const AppSettings& settings = appSettings;
    const AppSettings::LayoutDefaults& lens = settings.layoutDefaults;

    tonemap.setDefaults();
    hdrMode = 0;
    photometricFlag3 = 0;
    fixedOrientation = 0;
    responseEnabled = 0;
    responseValue = 0.0;
    exposureNormaliser = 1.0;
    maximumGain = 1.0;
    loadMode = 0;
    viewpointNoticeShown = false;

    layout.layoutFocalLength = lens.focalLength;
    layout.filmWidth = lens.filmWidth;
    layout.filmHeight = lens.filmHeight;
    layout.angleParameter = lens.angleParameter;
    layout.spherical = static_cast<uint8_t>(lens.spherical);
    layout.layoutFlagA = static_cast<uint8_t>(lens.layoutFlagA);
    layout.useExif = 0;
    layout.useConverter = 0;
    layout.focalSearch = 0;
    layout.focalRange = 30;
    layout.focalType = 0;
    layout.focalTypeExtra = 0;
    layout.reserved60 = 0;
    layout.converterFactor = 1000;
    layout.panExtent = 0.0;
    layout.tiltExtent = 0.0;
    layout.layoutValueA = 0.0;
    layout.layoutValueB = 100.0;
    layout.autoMatchExposure = settings.exposure.autoMatch != 0;
    layout.autoCorrectExposure = settings.exposure.autoCorrect != 0;
    layout.levelBlack = 0;
    layout.levelWhite = 255;
    layout.layoutValueC = 1.0;
    layout.layoutValid = 0;
    layout.interpolationMode =
        static_cast<uint8_t>(interpolationSetting(settings.stitch.interpolation, settings.stitch.bicubicCrop));

    fillGaps = settings.stitch.fillGaps;
    completionColor = settings.stitch.completionColor;
    extraFlagA = 0;
    focalNoticeShown = 0;
    extraFlagB = 0;
    documentArrangement = 0;
    extraValueA = 0;
    focalLength = lens.focalLength;
    focalMode = 0;
    extraValueB = 0.0;
    extraValueC = 0.0;
    extraValueD = 0.0;
    extraValueE = 5.0;
    extraValueF = 165.0;
    extraFlagC = 1;
    adaptiveBlending = settings.stitch.adaptive != 0;
    outputScale = 1.0;
    detectionQuality = settings.stitch.detection;
    registrationConfig = defaultRegistrationConfig();
    pixelType = kPixelRgba8;
    cylindricalOutput = 0;
    cpOptimize = settings.stitch.autoOptimize;
    optimizeModeR = static_cast<uint8_t>(settings.stitch.optimizeModeR);
    optimizeModeF = static_cast<uint8_t>(settings.stitch.optimizeModeF);
    srFalloffMode = 1;
    correctionValue1 = 0.0;
    correctionValue2 = 0.0;
    mrFalloffMode = 1;
    srBarrelMode = 1;
    barrelDistortion = 0;
    mrBarrelMode = 1;
    extraFlagD = 0;
    fixedLensGeometry = 0;
    fixedVignetting = 0;
    std::fill(std::begin(colourFactors), std::end(colourFactors), 1.0);
    autoWhiteBalance = settings.whiteBalance.autoCorrect != 0;
    whiteBalanceFlag = 0;
    exposureValue = 1.0;
    exposureFlag = 0;
    maskControlPoints = settings.mask.maskControlPoints;
}

bool PanoramaOptions::readToneSettings(std::istream& in, int32_t version)
{
    if (version < TonemapSettings::kFirstStoredVersion)
        return true;
    if (!readProjectValue(in, hdrMode))
        return false;
    return tonemap.readFrom(in, version);
}

bool applyExifFocalLength(PanoramaOptions& options, const PanoramaMetadata& metadata, bool multiRow)
{
    LayoutGroup& layout = options.layout;
    const double focal35 = metadata.focalLength35mm;
    if (focal35 == 0.0) {
        layout.useExif = 0;
        return false;
    }
    layout.useExif = 1;
    options.focalMode = 1;
    layout.focalSearch = 1;
    takeExifFocalLength(options, metadata);
    layout.focalRange = exifFocalRange(options.focalLength, multiRow);
    return true;
}

void takeExifFocalLength(PanoramaOptions& options, const PanoramaMetadata& metadata)
{
    LayoutGroup& layout = options.layout;
    const double focal35 = metadata.focalLength35mm;
    double focal = focal35;
    if (layout.useConverter && layout.converterFactor != 0)
        focal = layout.converterFactor * 0.001 * focal35;
    options.focalLength = layout.layoutFocalLength = focal;
}

int32_t exifFocalRange(double focal, bool multiRow)
{
    return focal < 13.0 ? (multiRow ? 50 : 20) : focal < 20.0 ? (multiRow ? 30 : 15) : 15;
}

void releaseToneCurves(TonemapSettings& settings)
{
    for (CurvePoints& curve : settings.toneCurves)
        CurvePoints().swap(curve);
}

void applyFilmType(LayoutGroup& layout)
{
    switch (layout.focalType) {
    case 0:
    case 1: layout.filmWidth = 36.0; layout.filmHeight = 24.0; break;
    case 2: layout.filmWidth = 30.2; layout.filmHeight = 10.0; break;
    case 3: layout.filmWidth = 30.2; layout.filmHeight = 16.7; break;
    case 4: layout.filmWidth = 25.2; layout.filmHeight = 16.7; break;
    case 5:
        // A size that is not a number counts as too small.
        layout.filmWidth = std::isnan(layout.filmWidth) ? 2.0 : std::clamp(layout.filmWidth, 2.0, 100.0);
        layout.filmHeight = std::isnan(layout.filmHeight) ? 2.0 : std::clamp(layout.filmHeight, 2.0, 100.0);
        break;
    default: break;
    }
}

} // namespace vdr
