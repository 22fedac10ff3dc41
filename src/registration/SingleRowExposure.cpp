#include "registration/SingleRowExposure.h"

#include "registration/ExposureCorrection.h"

#include <algorithm>
#include <cmath>

namespace vdr {

LevelsRange levelsRange(const ExposureSettings& settings)
{
    LevelsRange r;
    const int32_t b = std::clamp(settings.blackLevel, 0, 254);
    const int32_t w = std::clamp(settings.whiteLevel, 1, 255);
    if (settings.levelsEnabled) {
        const int32_t p = static_cast<int32_t>(settings.levelsPercent);
        r.outBlack = (p * std::min(b, w - 1) + 50) / 100;
        r.top = (p * (w - 255) + 25550) / 100;
    }
    r.scale = r.top != r.outBlack ? 255.0 / (r.top - r.outBlack) : 255.0;
    return r;
}

double exposureFactor(const ExposureSettings& settings, const KvRegistration::ExposureCorrection* correction,
                      bool exposureTableValid)
{
    const double share = settings.levelsPercent / 100.0;
    const double a = settings.levelsEnabled ? share * settings.autoExposureFactor + (1.0 - share) : 1.0;
    const double g = std::pow(2.0, -0.0125 * settings.exposureSlider);
    const double c = correction ? correction->exposureScale : 1.0;
    const double d = settings.perImageExposure ? settings.perImageStrength : 0.0;
    const double e = exposureTableValid && correction ? correction->exposure : 1.0;
    return (e * d + 1.0 - d) * c * a * g;
}

double exposureValue(const ExposureSettings& settings, const KvRegistration::ExposureCorrection* correction,
                     bool exposureTableValid)
{
    return -std::log2(exposureFactor(settings, correction, exposureTableValid));
}

void remapHistogram(const uint8_t table[256], uint32_t histogram[256])
{
    uint32_t old[256];
    std::copy(histogram, histogram + 256, old);
    std::fill(histogram, histogram + 256, 0u);
    for (int i = 0; i < 256; ++i)
        histogram[table[i]] += old[i];
}

bool autoLevels(ExposureSettings& settings, const std::vector<AutoLevelsImage>& images)
{
    double exposureSum = 0.0;
    int32_t summed = 0;
    uint32_t total[256] = {};
    uint64_t n = 0;
    for (const AutoLevelsImage& image : images) {
        if (!image.hasData)
            continue;
        exposureSum += image.correction ? image.correction->exposure : 1.0;
        ++summed;
        for (int i = 0; i < 256; ++i)
            total[i] += image.intensity[static_cast<size_t>(i)];
        n += image.pixelCount;
    }
    if (images.empty() || !images.front().hasData)
        return false;
    // Averaged over the images that contributed, not the whole list: images
    // without data would otherwise pull the factor towards 0.
    const double mean = exposureSum / summed;
    const float factor = static_cast<float>(std::pow(2.0, -std::log2(mean)));
    uint8_t table[256];
    KvRegistration::exposureLUT8(table, factor, globalResponseCoefficients);
    remapHistogram(table, total);

    const uint64_t threshold = n / 100;
    int32_t low = 0;
    uint64_t running = 0;
    for (int i = 0; i < 256; ++i) {
        running += total[i];
        if (running >= threshold) {
            low = i;
            break;
        }
    }
    int32_t high = 255;
    running = 0;
    for (int i = 255; i >= 0; --i) {
        running += total[i];
        if (running >= threshold) {
            high = i;
            break;
        }
    }
    low = std::min(low, 100);
    high = std::max(high, 170);
    settings.autoExposureFactor = factor;
    settings.blackLevel = ((low + 2) * 25) / 100;
    settings.whiteLevel = ((high + 767) * 25) / 100;
    return true;
}

} // namespace vdr
