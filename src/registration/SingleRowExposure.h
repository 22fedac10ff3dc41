#pragma once

// Exposure, levels and tone arithmetic of the single-row pipeline: the
// levels mapping, an image's exposure factor, histogram remapping and the
// automatic levels from the images' intensity histograms.

#include <array>
#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {
class ExposureCorrection;
}

namespace vdr {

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

// The response coefficients of the panorama-wide curves.
inline constexpr double globalResponseCoefficients[5] = {3.55, -0.6, 0.17, 0.1, -0.03};

struct LevelsRange {
    int32_t outBlack = 0;
    int32_t top = 255;
    double scale = 1.0;
};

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

} // namespace vdr
