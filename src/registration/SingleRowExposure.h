#pragma once

// Exposure, levels and tone arithmetic of the single-row pipeline: the
// levels mapping, an image's exposure factor, histogram remapping and the
// automatic levels from the images' intensity histograms.

#include <array>
#include <cstdint>
#include <vector>

#include "color/ImageHistogram.h"

namespace vdr::KvRegistration {
class ExposureCorrection;
}

namespace vdr {

class InputImage;
class PanoramaOptions;

// The exposure part of the panorama options.
struct ExposureSettings {
    bool fullCircle = false;
    double exposureSlider = 0.0;
    double levelsPercent = 100.0;
    bool perImageExposure = true;
    bool levelsEnabled = false;
    int32_t blackLevel = 0;
    int32_t whiteLevel = 255;
    double autoExposureFactor = 1.0;
    double perImageStrength = 1.0;
};

// The record from the panorama's option fields, and back: the functions of
// this file take the plain record, the options keep the stored values.
ExposureSettings exposureSettingsOf(const PanoramaOptions& options);
void storeExposureSettings(const ExposureSettings& settings, PanoramaOptions& options);

// The response coefficients of the panorama-wide curves.
inline constexpr double globalResponseCoefficients[5] = {3.55, -0.6, 0.17, 0.1, -0.03};

struct LevelsRange {
    int32_t outBlack = 0;
    int32_t top = 255;
    double scale = 1.0;
};

// How much of each image's own exposure the render applies: the per-image
// strength, 0 without per-image exposures.
inline double perImageExposureStrength(const ExposureSettings& settings)
{
    return settings.perImageExposure ? settings.perImageStrength : 0.0;
}

// Levels clamped (black 0..254, white 1..255) and mixed by the percentage;
// without levels the full range.
LevelsRange levelsRange(const ExposureSettings& settings);

// The divisor applied to an image's linear values. correction may be null;
// its exposure counts only when the image's exposure table is valid.
double exposureFactor(const ExposureSettings& settings, const KvRegistration::ExposureCorrection* correction,
                      bool exposureTableValid);
double exposureValue(const ExposureSettings& settings, const KvRegistration::ExposureCorrection* correction,
                     bool exposureTableValid);

// Moves every bin's count to bin table[i].
void remapHistogram(const uint8_t table[256], uint32_t histogram[256]);

// One image as the automatic levels see it: its intensity histogram,
// already recomputed through its exposure table where that is valid.
struct AutoLevelsImage {
    bool hasData = false;
    const KvRegistration::ExposureCorrection* correction = nullptr;
    std::array<uint32_t, 256> intensity{};
    uint64_t pixelCount = 0;
};

// Black and white levels and the panorama-wide exposure factor from the
// summed histograms; false when the first image has no data. The mean
// exposure is taken over the images that were summed.
bool autoLevels(ExposureSettings& settings, const std::vector<AutoLevelsImage>& images);

// Makes the panorama-wide curves (the linearize curve of
// globalResponseCoefficients and its inverse) current; nothing is rebuilt
// while the curve caches hold these coefficients. One thread at a time.
void ensureResponseCurves();
// Pixel value 0..1 to linear value, and back (the argument limited to at
// most 1), by linear interpolation on the panorama-wide curves.
double globalLinearize(double x);
double globalResponse(double y);

// The overlap histograms of two neighbouring images over their common area:
// the left image's, then the right image's. They may count a part of the
// overlap alone (its flat positions); sharedPixels is then the whole
// overlap's size, to which the size bound applies (0: the right
// histogram's pixel count).
struct OverlapHistogramPair {
    ImageHistogram left;
    ImageHistogram right;
    uint64_t sharedPixels = 0;
};

// The functions below work on the single-row state of each image's work
// image (its tone and exposure tables) and on the exposure correction of
// its camera geometry; an image has data when its work image holds pixels.
// Null images, and images without a work image, are skipped.
double exposureFactor(const ExposureSettings& settings, const InputImage& image);
// The 8-bit tone table of every image with data and a correction.
void buildToneTables8(const ExposureSettings& settings, const std::vector<InputImage*>& images);
// The 16-bit tone table of one image (65,536 entries); nothing is written
// without a correction.
void buildLevelsLUT16(const ExposureSettings& settings, InputImage& image, uint16_t* out);
// The image's re-exposure table by its own exposure.
void buildExposureTable8(InputImage& image);
// A re-exposure table by `factor` on the panorama-wide curves.
void exposureLUT8Global(uint8_t out[256], double factor);
// How much brighter the right image shows the overlap than the left one:
// the ratio of their linear values on the panorama-wide curves that makes
// the means of the pair's histograms agree (1/4 .. 4); 0 when the overlap
// (sharedPixels, else the right histogram's count) is under `needed`
// pixels or either histogram holds none.
double overlapExposureRatio(const OverlapHistogramPair& pair, int64_t needed);
// A re-exposure table of 65,536 entries by `factor` on the panorama-wide
// curves (linear values multiplied by it, clipped at white).
void exposureLUT16Global(uint16_t* out, double factor);
// Matches each image's exposure to its left neighbour's by the brightness
// of their overlap, in row order; a pair whose overlap is under a twentieth
// of the right image changes nothing (the overlap's size, however few of
// its positions the histograms count). pairs[k] joins images k and k + 1
// (null entries are skipped); always true.
bool matchNeighbourExposures(const ExposureSettings& settings, const std::vector<InputImage*>& images,
                             const std::vector<const OverlapHistogramPair*>& pairs);

// Tone settings of one image as older single-row projects stored them.
struct LegacyToneRecord {
    int32_t slider = 0; // hundredths
    int32_t percent = 0;
    int32_t black1 = 0;
    int32_t white1 = 255;
    int32_t black2 = 0;
    int32_t white2 = 255;
    double factor = 1.0;
};

// Converts the older tone model (a gamma-like curve between levels, per
// panorama and per image) into the current one: the panorama-wide exposure
// factor and each image's exposure that reproduce the old tables best.
// records[j] belongs to images[j]; images without a record keep theirs.
void convertLegacyToneSettings(ExposureSettings& settings, const std::vector<InputImage*>& images,
                               const std::vector<LegacyToneRecord>& records);

} // namespace vdr
