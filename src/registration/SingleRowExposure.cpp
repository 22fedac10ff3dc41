#include "registration/SingleRowExposure.h"

#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "registration/ExposureCorrection.h"
#include "registration/ResponseCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vdr {

ExposureSettings exposureSettingsOf(const PanoramaOptions& options)
{
    const LayoutGroup& layout = options.layout;
    ExposureSettings settings;
    settings.fullCircle = layout.fullCircle != 0;
    settings.exposureSlider = layout.layoutValueA;
    settings.levelsPercent = layout.layoutValueB;
    settings.perImageExposure = layout.autoMatchExposure != 0;
    settings.levelsEnabled = layout.autoCorrectExposure != 0;
    settings.blackLevel = layout.levelBlack;
    settings.whiteLevel = layout.levelWhite;
    settings.autoExposureFactor = layout.layoutValueC;
    settings.perImageStrength = options.exposureValue;
    return settings;
}

void storeExposureSettings(const ExposureSettings& settings, PanoramaOptions& options)
{
    LayoutGroup& layout = options.layout;
    layout.fullCircle = settings.fullCircle ? 1 : 0;
    layout.layoutValueA = settings.exposureSlider;
    layout.layoutValueB = settings.levelsPercent;
    layout.autoMatchExposure = settings.perImageExposure ? 1 : 0;
    layout.autoCorrectExposure = settings.levelsEnabled ? 1 : 0;
    layout.levelBlack = settings.blackLevel;
    layout.levelWhite = settings.whiteLevel;
    layout.layoutValueC = settings.autoExposureFactor;
    options.exposureValue = settings.perImageStrength;
}

LevelsRange levelsRange(const ExposureSettings& settings)
{
    LevelsRange r;
    const int32_t b = std::clamp(settings.blackLevel, 0, 254);
    const int32_t w = std::clamp(settings.whiteLevel, 1, 255);
    if (settings.levelsEnabled) {
        // A percentage: a stored value outside 0..100 (a damaged project)
        // mixes fully or not at all rather than overflow.
        const double percent = std::isfinite(settings.levelsPercent) ? settings.levelsPercent : 100.0;
        const int32_t p = static_cast<int32_t>(std::clamp(percent, 0.0, 100.0));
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
    const double d = perImageExposureStrength(settings);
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

namespace {

double interpolate(const double* curve, double x)
{
    if (!(x >= 0.0))
        return curve[0];
    const double p = x * (KvRegistration::responseCurveSamples - 1);
    if (p >= KvRegistration::responseCurveSamples - 1)
        return curve[KvRegistration::responseCurveSamples - 1];
    const int32_t i = static_cast<int32_t>(p);
    const double f = p - i;
    return curve[i] + (curve[i + 1] - curve[i]) * f;
}

uint8_t roundedByte(double v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

double histogramMean(const uint32_t counts[256], uint64_t pixelCount)
{
    if (pixelCount == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < 256; ++i)
        sum += static_cast<double>(i) * counts[i];
    return sum / static_cast<double>(pixelCount);
}

} // namespace

void ensureResponseCurves()
{
    using namespace KvRegistration;
    double* curve = sharedResponseCurve();
    if (!ResponseCurveCache::curveCache().lookup(globalResponseCoefficients, curve)) {
        const double* g0 = responseBasisColumn(5);
        const double* h[5];
        for (int k = 0; k < 5; ++k)
            h[k] = responseBasisColumn(k);
        const double* c = globalResponseCoefficients;
        for (int n = 0; n < responseCurveSamples; ++n)
            curve[n] = c[3] * h[3][n] + c[2] * h[2][n] + c[4] * h[4][n] + (c[0] * h[0][n] + g0[n] + c[1] * h[1][n]);
        monotoneRepairCurve(curve);
        ResponseCurveCache::curveCache().store(globalResponseCoefficients, curve);
    }
    inverseResponseCurveShared(globalResponseCoefficients);
}

double globalLinearize(double x)
{
    return interpolate(KvRegistration::sharedResponseCurve(), x);
}

double globalResponse(double y)
{
    return interpolate(KvRegistration::sharedInverseResponseCurve(), std::min(y, 1.0));
}

namespace {

// What the tone code needs of one image: its work image's single-row state
// and its exposure correction.
struct RowImage {
    singlerow::SingleRowImage* state = nullptr;
    KvRegistration::ExposureCorrection* correction = nullptr;
    bool hasData = false;
    int32_t width = 0;
    int32_t height = 0;
};

RowImage rowImage(const InputImage* image)
{
    RowImage r;
    if (!image)
        return r;
    PanoImage* work = image->workImage.get();
    r.correction = image->geometry.correction();
    if (work) {
        r.state = work;
        r.hasData = work->hasStorage();
        r.width = work->width;
        r.height = work->height;
    }
    return r;
}

double exposureFactorOf(const ExposureSettings& settings, const RowImage& image)
{
    return exposureFactor(settings, image.correction, image.state && image.state->exposureTableValid);
}

void buildExposureTableOf(const RowImage& image)
{
    ensureResponseCurves();
    if (!image.state)
        return;
    const double e = image.correction ? image.correction->exposure : 1.0;
    for (int v = 0; v < 256; ++v) {
        const double t = std::min(std::max(globalLinearize(v / 255.0) / e, 0.0), 1.0);
        image.state->exposureTable[v] = static_cast<uint8_t>(std::min(globalResponse(t) * 255.0 + 0.5, 255.0));
    }
}

} // namespace

double exposureFactor(const ExposureSettings& settings, const InputImage& image)
{
    return exposureFactorOf(settings, rowImage(&image));
}

void buildToneTables8(const ExposureSettings& settings, const std::vector<InputImage*>& images)
{
    ensureResponseCurves();
    const LevelsRange levels = levelsRange(settings);
    for (InputImage* entry : images)
        if (const RowImage image = rowImage(entry); image.state)
            image.state->toneTableValid = false;
    for (InputImage* entry : images) {
        const RowImage image = rowImage(entry);
        if (!image.hasData || !image.correction || !image.state)
            continue;
        const double f = exposureFactorOf(settings, image);
        for (int v = 0; v < 256; ++v) {
            const double t = std::max(globalLinearize(v / 255.0) / f, 0.0);
            image.state->toneTable[v] = roundedByte((globalResponse(t) * 255.0 - levels.outBlack) * levels.scale);
        }
        image.state->toneTableValid = true;
    }
}

void buildLevelsLUT16(const ExposureSettings& settings, InputImage& entry, uint16_t* out)
{
    ensureResponseCurves();
    const RowImage image = rowImage(&entry);
    if (!image.correction || !out)
        return;
    const LevelsRange levels = levelsRange(settings);
    const double f = exposureFactorOf(settings, image);
    const double blackOffset = levels.outBlack * 256.0 + 127.0;
    const double scale16 = 65280.0 / (levels.top * 256.0 - blackOffset + 127.0);
    for (int v = 0; v < 65536; ++v) {
        const double t = std::min(std::max(globalLinearize(v / 65535.0) / f, 0.0), 1.0);
        const double value = (globalResponse(t) * 65535.0 - blackOffset) * scale16;
        out[v] = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0) + 0.5);
    }
    if (image.state)
        image.state->toneTableValid = true;
}

void buildExposureTable8(InputImage& image)
{
    buildExposureTableOf(rowImage(&image));
}

void exposureLUT8Global(uint8_t out[256], double factor)
{
    ensureResponseCurves();
    for (int v = 0; v < 256; ++v)
        out[v] = roundedByte(globalResponse(std::min(std::max(globalLinearize(v / 255.0) / factor, 0.0), 1.0)) * 255.0);
}

namespace {

// The mean level 0..255 of a grey histogram whose linear values are
// divided by `ratio` on the panorama-wide curves.
double reexposedMean(const uint32_t counts[256], uint64_t pixelCount, double ratio)
{
    if (pixelCount == 0)
        return 0.0;
    double sum = 0.0;
    for (int v = 0; v < 256; ++v)
        if (counts[v])
            sum += double(counts[v]) * globalResponse(std::max(globalLinearize(v / 255.0) / ratio, 0.0)) * 255.0;
    return sum / double(pixelCount);
}

// The ratio, within 1/4 .. 4, by which the right histogram's linear values
// are divided so that its mean meets `target`: the mean falls as the ratio
// grows, so halving the interval finds it to a small fraction of a level.
double matchingRatio(const HistogramChannel& right, uint64_t pixelCount, double target)
{
    double low = -2.0, high = 2.0; // log2 of the ratio
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (low + high);
        if (reexposedMean(right.counts, pixelCount, std::exp2(mid)) > target)
            low = mid;
        else
            high = mid;
    }
    return std::exp2(0.5 * (low + high));
}

} // namespace

double overlapExposureRatio(const OverlapHistogramPair& pair, int64_t needed)
{
    ensureResponseCurves();
    // The bound is the overlap's: a histogram of its flat positions alone
    // counts a share of it, which says nothing about whether the two views
    // overlap enough to be compared (a wide overlap of mostly textured
    // ground and a band of sky would otherwise tell nothing, and the
    // exposures would start again at 1 from that view on).
    const uint64_t shared = pair.sharedPixels > 0 ? pair.sharedPixels : pair.right.pixelCount;
    if ((needed > 0 && shared < static_cast<uint64_t>(needed)) || pair.left.pixelCount == 0 ||
        pair.right.pixelCount == 0)
        return 0.0;
    const double target = histogramMean(pair.left.grey.counts, pair.left.pixelCount);
    return matchingRatio(pair.right.grey, pair.right.pixelCount, target);
}

void exposureLUT16Global(uint16_t* out, double factor)
{
    ensureResponseCurves();
    for (int32_t v = 0; v < 65536; ++v) {
        const double t = std::min(std::max(globalLinearize(v / 65535.0) * factor, 0.0), 1.0);
        out[v] = static_cast<uint16_t>(std::clamp(globalResponse(t) * 65535.0 + 0.5, 0.0, 65535.0));
    }
}

bool matchNeighbourExposures(const ExposureSettings& settings, const std::vector<InputImage*>& images,
                             const std::vector<const OverlapHistogramPair*>& pairs)
{
    ensureResponseCurves();
    const size_t n = std::min(images.size(), pairs.size() + 1);
    if (n < 2)
        return true;
    // Each pair tells by how much the right image's exposure lies above the
    // left one's: the ratio of their linear values in the overlap, measured
    // on the images as they were shot (log2). A pair whose overlap is under
    // a twentieth of the right image tells nothing.
    std::vector<double> step(n - 1, 0.0);
    std::vector<bool> linked(n - 1, false);
    for (size_t k = 0; k + 1 < n; ++k) {
        const OverlapHistogramPair* pair = pairs[k];
        const RowImage b = rowImage(images[k + 1]);
        if (!pair || !b.correction || !b.state)
            continue;
        // 64-bit: a product of two large sides must not wrap.
        const double ratio = overlapExposureRatio(*pair, static_cast<int64_t>(b.width) * b.height / 20);
        if (!(ratio > 0.0))
            continue;
        step[k] = std::log2(ratio);
        linked[k] = true;
    }
    // The exposures follow the steps from the first image on, each run of
    // linked pairs from its first image. A full circle's last image is the
    // first one again: the steps of a closed ring add up to nothing, and
    // what they miss (each step's small error, summed round the ring) is
    // shared out over all of them rather than left as one step in the sky
    // between the last image and the first.
    const bool closed =
        settings.fullCircle && std::all_of(linked.begin(), linked.end(), [](bool l) { return l; });
    double miss = 0.0;
    if (closed)
        for (double d : step)
            miss += d;
    const double share = closed ? miss / double(n - 1) : 0.0;
    double exposure = 0.0;
    for (size_t k = 0; k + 1 < n; ++k) {
        const RowImage b = rowImage(images[k + 1]);
        if (!linked[k] || (settings.fullCircle && !closed && k + 2 == n)) {
            exposure = 0.0;
            continue;
        }
        exposure += step[k] - share;
        b.correction->exposure = static_cast<float>(std::exp2(exposure));
        buildExposureTableOf(b);
        b.state->exposureTableValid = true;
    }
    return true;
}

namespace {

// The older model's table: levels lo..top stretched to the full range, then
// the power curve 1 / gamma, odd-symmetric below the black level.
void legacyCurve(std::array<int32_t, 256>& out, int32_t bottom, int32_t top, double gamma)
{
    const int32_t t = std::clamp(top, 1, 255);
    const int32_t lo = std::min(std::clamp(bottom, 0, 254), t - 1);
    const double k = 255.0 / (t - lo);
    for (int i = 0; i < 256; ++i) {
        const double q = (i - lo) * k;
        const double z = q >= 0.0 ? std::pow(q / 255.0, 1.0 / gamma) * 255.0 + 0.5
                                  : 0.5 - std::pow(-q / 255.0, 1.0 / gamma) * 255.0;
        // A gamma that is not a number (from a damaged file's factor or
        // slider) gives a value no integer conversion may take: 0 then.
        out[static_cast<size_t>(i)] = z > 0.0 ? static_cast<int32_t>(std::min(std::trunc(z), 255.0)) : 0;
    }
}

double applySlider(double value, double slider)
{
    if (slider > 0.0)
        return value * (100.0 - slider) * 0.01 + slider * 0.03;
    if (slider < 0.0)
        return value * (slider + 100.0) * 0.01 - slider * 0.004;
    return value;
}

// The 256 input levels linearized, which no factor changes.
std::array<double, 256> linearLevels()
{
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v)
        linear[static_cast<size_t>(v)] = globalLinearize(v / 255.0);
    return linear;
}

void currentToneTable(std::array<int32_t, 256>& out, const std::array<double, 256>& linear, double factor,
                      const LevelsRange& levels)
{
    for (size_t v = 0; v < 256; ++v) {
        const double t = std::min(std::max(linear[v] / factor, 0.0), 1.0);
        out[v] = roundedByte((globalResponse(t) * 255.0 - levels.outBlack) * levels.scale);
    }
}

double meanAbsoluteDifference(const std::array<int32_t, 256>& a, const std::array<int32_t, 256>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < 256; ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / 256.0;
}

// The tone tables of the factors base x 2^(2 - 0.025 i), i = 0..159. They
// depend on the base and the levels only: the conversion compares every
// image's target with the same tables, so they are built once per base.
struct CandidateTables {
    static constexpr int count = 160;
    double values[count];
    std::vector<std::array<int32_t, 256>> tables;
};

CandidateTables candidateTables(const std::array<double, 256>& linear, double base, const LevelsRange& levels)
{
    CandidateTables c;
    c.tables.resize(CandidateTables::count);
    for (int i = 0; i < CandidateTables::count; ++i) {
        c.values[i] = std::exp2(2.0 - 0.025 * i);
        currentToneTable(c.tables[static_cast<size_t>(i)], linear, c.values[i] * base, levels);
    }
    return c;
}

// The first candidate whose table comes closest to the target.
double bestFactor(const std::array<int32_t, 256>& target, const CandidateTables& candidates, double base)
{
    double best = 1000000.0;
    double bestValue = base;
    for (int i = 0; i < CandidateTables::count; ++i) {
        const double d = meanAbsoluteDifference(candidates.tables[static_cast<size_t>(i)], target);
        if (d < best) {
            best = d;
            bestValue = candidates.values[i];
        }
    }
    return bestValue;
}

} // namespace

void convertLegacyToneSettings(ExposureSettings& settings, const std::vector<InputImage*>& images,
                               const std::vector<LegacyToneRecord>& records)
{
    ensureResponseCurves();
    int32_t top = 255, bottom = 0;
    double gamma = 1.0;
    if (settings.levelsEnabled) {
        // The share comes from the project file: far outside its range (or
        // not a number) it must not reach an integer conversion or overflow
        // the level arithmetic; within it nothing changes.
        const double percent = std::isnan(settings.levelsPercent) ? 0.0 : settings.levelsPercent;
        const int64_t k = static_cast<int64_t>(std::trunc(std::clamp(percent, -1.0e6, 1.0e6)));
        const auto level = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        top = level((k * (int64_t(settings.whiteLevel) - 255) + 25550) / 100);
        bottom = level((k * int64_t(settings.blackLevel) + 50) / 100);
        gamma = (double(k) * settings.autoExposureFactor + 100 - double(k)) * 0.01;
    }
    gamma = applySlider(gamma, settings.exposureSlider);
    std::array<int32_t, 256> old{};
    if (gamma != 0.0)
        legacyCurve(old, bottom, top, gamma);

    const LevelsRange levels = levelsRange(settings);
    const std::array<double, 256> linear = linearLevels();
    const double panoramaFactor = bestFactor(old, candidateTables(linear, 1.0, levels), 1.0);
    settings.autoExposureFactor = panoramaFactor;
    settings.levelsPercent = 100.0;
    settings.levelsEnabled = true;
    settings.exposureSlider = 0.0;
    std::array<int32_t, 256> panorama{};
    currentToneTable(panorama, linear, panoramaFactor, levels);

    std::array<int32_t, 256> imageOld{};
    const CandidateTables imageCandidates =
        images.empty() || records.empty() ? CandidateTables{} : candidateTables(linear, panoramaFactor, levels);
    for (size_t j = 0; j < images.size() && j < records.size(); ++j) {
        const RowImage image = rowImage(images[j]);
        if (!image.hasData)
            continue;
        const LegacyToneRecord& r = records[j];
        int32_t inTop = 255, inBottom = 0, outTop = 255, outBottom = 0;
        double v = 1.0;
        if (settings.perImageExposure && image.state && image.state->exposureTableValid) {
            const int32_t m = r.percent;
            inTop = (m * (r.white1 - 255) + 25550) / 100;
            inBottom = (m * r.black1 + 50) / 100;
            outTop = (m * (r.white2 - 255) + 25550) / 100;
            outBottom = (m * r.black2 + 50) / 100;
            v = (m * r.factor + 100 - m) * 0.01;
        }
        v = applySlider(v, r.slider * 0.01);
        if (v != 0.0) {
            std::array<int32_t, 256> curve{};
            legacyCurve(curve, inBottom, inTop, v);
            const int32_t ob = std::min(std::clamp(outBottom, 0, 254), std::clamp(outTop, 1, 255) - 1);
            const int32_t ot = std::clamp(outTop, 1, 255);
            for (size_t i = 0; i < 256; ++i) {
                const double t = curve[i];
                const double c = ot >= ob ? ob + (ot - ob) * t / 255.0 : ob - (ob - ot) * t / 255.0;
                imageOld[i] = static_cast<int32_t>(std::clamp(std::trunc(c), 0.0, 255.0));
            }
        }
        std::array<int32_t, 256> target{};
        for (size_t i = 0; i < 256; ++i)
            target[i] = panorama[static_cast<size_t>(imageOld[i])];
        const double a = bestFactor(target, imageCandidates, panoramaFactor);
        if (image.correction)
            image.correction->exposure = a;
    }
}

} // namespace vdr
