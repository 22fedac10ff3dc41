// The exposure stage of the multi-row panorama: exposure, white balance and
// vignetting evened out between the selected images on small copies of
// their work images, then the output levels of the whole panorama, and the
// correction tables rebuilt from the options.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/ImageHistogram.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/Random.h"
#include "io/PanoramaOptions.h"
#include "io/Translate.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "registration/PhotometricFit.h"
#include "render/ImageOverlap.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

using KvRegistration::ExposureCorrection;

// The response curve this stage starts every fit from.
constexpr double kStageResponse[5] = {3.55, -0.6, 0.17, 0.1, -0.03};

// The largest step (of 1) between an 8-bit sample's colour and its
// neighbours' on the exposure images that still counts as flat: ten
// levels, beyond what a sky's gradient or a lens's falloff climbs across
// a pixel of these small copies, short of what a texture's detail does.
constexpr double kFlatSampleStep = 10.0 / 255.0;
// Fitted exposures within this many stops of each other make a set shot at
// one exposure (fits of such sets swing by a few hundredths of a stop).
constexpr double kLevelExposureSpan = 0.2;
// Exposure values this many stops apart or more make brackets, whose
// exposures the fit holds at the values' ratios. Over a narrower span, as
// an automatic exposure gives along a ring, the ratios say little of the
// response, and a fit held to them bends the response away from the one
// the samples' levels show.
constexpr double kBracketExposureSpan = 1.0;

// An RGBA 8-bit image with the exposure image's pixels: the image itself
// when it already is one, else a converted copy of its half pixels (the
// levels are always analysed on 8-bit values).
std::unique_ptr<PanoImage> rgba8Copy(const PanoImage& image)
{
    auto copy = std::make_unique<PanoImage>(image.width, image.height, kPixelRgba8);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* src = image.getRow(y);
        uint8_t* dst = copy->getRow(y);
        for (int32_t x = 0; x < image.width; ++x)
            pixelHalfToRgba8Global(src + size_t(x) * 8, dst + size_t(x) * 4);
    }
    return copy;
}

// Each pixel's blue, green and red through the correction's 8-bit tables.
void correctInPlace(PanoImage& image, const ExposureCorrection& correction)
{
    // Tables: channel 0 green, 1 red, 2 blue; pixels B, G, R, A.
    const bool vignetted = correction.vignettingEnabled;
    const uint8_t* green = vignetted ? correction.channelLut8Vignetted(0) : correction.channelLut8(0);
    const uint8_t* red = vignetted ? correction.channelLut8Vignetted(1) : correction.channelLut8(1);
    const uint8_t* blue = vignetted ? correction.channelLut8Vignetted(2) : correction.channelLut8(2);
    if (!green || !red || !blue)
        return;
    const double cx = image.width / 2.0, cy = image.height / 2.0;
    const double halfDiagonal = std::sqrt(cx * cx + cy * cy);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x, p += 4) {
            size_t row = 0;
            if (vignetted && halfDiagonal > 0.0) {
                const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / halfDiagonal;
                row = size_t(std::clamp(int32_t(256.0 * r), 0, 255)) * 256;
            }
            p[0] = blue[row + p[0]];
            p[1] = green[row + p[1]];
            p[2] = red[row + p[2]];
        }
    }
}

} // namespace

void PanoramaMultiRow::matchExposure(bool fitVignetting, bool fitWhiteBalance)
{
    uiProgressStatus(translatedText(QT_TRANSLATE_NOOP("QObject", "Belichtung angleichen...")));
    options->layout.levelBlack = 0;
    options->layout.levelWhite = 255;
    options->layout.layoutValueC = 1.0;
    options->whiteBalanceFlag = fitWhiteBalance ? 1 : 0;

    std::vector<std::unique_ptr<PanoImage>> savedThumbnails;
    fitExposures(savedThumbnails, selectedImages, fitVignetting, options->photometricFlag3 != 0, fitWhiteBalance);

    const ExposureCorrection* first = selectedImages.empty() ? nullptr : selectedImages[0]->geometry.correction();
    exposureOutputLevels(*options, selectedImages, first ? first->responseCoefficients : kStageResponse);

    if (!savedThumbnails.empty() && savedThumbnails.size() == selectedImages.size())
        for (size_t i = 0; i < selectedImages.size(); ++i)
            if (savedThumbnails[i])
                selectedImages[i]->thumbnail = std::move(savedThumbnails[i]);
    updateAllExposureLUTs();
    state->stage = 10;
}

void PanoramaMultiRow::fitExposures(std::vector<std::unique_ptr<PanoImage>>& savedThumbnails,
                                    const InputImages& list, bool fitVignetting, bool thirdFlag,
                                    bool fitWhiteBalance)
{
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    const int32_t n = int32_t(list.size());
    const double start = progressInfo.start, span = progressInfo.end - progressInfo.start;
    const double scale = progressInfo.scale;

    std::vector<ImagePair> pairs;
    findOverlappingPairs(list, pairs);

    double smallest = 10000000.0;
    for (const InputImage* image : list)
        if (image->workImage)
            smallest = std::min(smallest, double(std::min(image->workImage->width, image->workImage->height)));
    const double u = config.exposureWorkSize / smallest;

    // Exposure images take the thumbnails' place while the stage runs.
    std::vector<double> meanBrightness(size_t(n), 0.0), exposureValues(size_t(n), kUnknownExposureValue);
    // The images' reduced copies and their histograms in parallel; the
    // thumbnails change places afterwards, in list order.
    std::vector<std::unique_ptr<PanoImage>> copies(static_cast<size_t>(n));
    mainPool.loop(
        0, n,
        [&](int i) {
            InputImage& image = *list[size_t(i)];
            if (!image.workImage)
                return;
            PanoImage& work = *image.workImage;
            std::unique_ptr<PanoImage> copy = work.createScaledCopy(int32_t(0.5 + u * work.width),
                                                                    int32_t(u * work.height + 0.5), nullptr,
                                                                    &colorManagement->cms, 0);
            if (copy && copy->pixelType == kPixelRgba16)
                copy = std::make_unique<PanoImage>(*copy, kPixelRgba8, colorManagement->cms);
            ImageHistogram histogram(copy.get());
            histogram.recompute(image.geometry.circleCentreX, image.geometry.circleCentreY,
                                image.geometry.circleDiameter);
            histogram.computeStatistics();
            meanBrightness[size_t(i)] = histogram.grey.mean;
            copies[size_t(i)] = std::move(copy);
        },
        LoopPerIndex, [&](double f) { uiProgressFraction((start + 0.4 * span * f) / scale); }, 0, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        InputImage& image = *list[size_t(i)];
        if (!image.workImage) {
            savedThumbnails.push_back(nullptr);
            continue;
        }
        savedThumbnails.push_back(std::move(image.thumbnail));
        image.thumbnail = std::move(copies[size_t(i)]);
        double ev = 0.0;
        if (image.metadata.exposureValue(ev))
            exposureValues[size_t(i)] = ev;
    }
    uiProgressFraction(-1.0);

    const int32_t reference = exposureReferenceImage(meanBrightness, exposureValues);

    int32_t knownValues = 0;
    double lowestValue = 0.0, highestValue = 0.0;
    for (double ev : exposureValues)
        if (ev != kUnknownExposureValue) {
            lowestValue = knownValues ? std::min(lowestValue, ev) : ev;
            highestValue = knownValues ? std::max(highestValue, ev) : ev;
            ++knownValues;
        }
    const bool valuesKnown = knownValues == n;
    const double valueSpan = highestValue - lowestValue;
    const bool levelByValues = valuesKnown && valueSpan <= kLevelExposureSpan;
    const bool bracketedByValues = valuesKnown && valueSpan >= kBracketExposureSpan;

    const int32_t perPair = std::max(config.exposureSamplesPerPair, 0);
    const PanoImage* firstWork = n > 0 ? list[0]->workImage.get() : nullptr;
    const bool floatingPoint = firstWork && isFloatPixelType(int32_t(firstWork->pixelType));

    // The samples of every pair, drawn afresh from the same seed, thinned
    // to the stage's maximum; empty when too few for a fit.
    auto collect = [&](double flatStep, bool reportProgress) {
        std::vector<std::vector<OverlapSample>> buffers(pairs.size(), std::vector<OverlapSample>(size_t(perPair)));
        std::vector<int32_t> counts(pairs.size(), 0);
        crtSrand(uint32_t(pairs.size()));
        if (perPair > 0) {
            std::vector<OverlapPairRequest> requests;
            for (size_t p = 0; p < pairs.size(); ++p) {
                requests.push_back(
                    {list[size_t(pairs[p].second)], list[size_t(pairs[p].first)], buffers[p].data(), perPair});
                requests.back().flatStep = flatStep;
            }
            std::function<void(double)> progress;
            if (reportProgress)
                progress = [&](double done) { uiProgressFraction((start + span * (0.4 + 0.2 * done)) / scale); };
            collectOverlapSamples(requests, config.exposureSamplerParameter, progress);
            for (size_t p = 0; p < pairs.size(); ++p)
                counts[p] = requests[p].count;
        }
        if (reportProgress)
            uiProgressFraction((start + span * 0.6) / scale);
        for (size_t p = 0; p < pairs.size(); ++p)
            for (int32_t k = 0; k < counts[p]; ++k) {
                buffers[p][size_t(k)].imageA = pairs[p].first;
                buffers[p][size_t(k)].imageB = pairs[p].second;
            }

        const int32_t step = exposureThinningStep(counts, config.maxExposureSamples);
        int64_t total = 0;
        for (int32_t c : counts)
            total += (c + step - 1) / step;
        std::vector<OverlapSample> samples;
        if (total <= n + 7)
            return samples;
        samples.reserve(size_t(total));
        for (size_t p = 0; p < pairs.size(); ++p)
            for (int32_t k = 0; k < counts[p]; k += step)
                samples.push_back(buffers[p][size_t(k)]);
        return samples;
    };

    // The records of a fit from the stage's start values.
    auto fit = [&](const std::vector<OverlapSample>& samples, bool reportProgress) {
        std::vector<KvRegistration::ExposureParams> params(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            KvRegistration::ExposureParams& record = params[size_t(i)];
            const ExposureCorrection* correction = list[size_t(i)]->geometry.correction();
            record.exposure = 1.0f;
            record.metadataExposureValue = exposureValues[size_t(i)];
            std::copy(kStageResponse, kStageResponse + 5, record.responseCoefficients);
            record.vignettingEnabled = correction != nullptr;
            for (int c = 0; c < 3; ++c) {
                record.vignetting[c] = correction ? correction->vignetting[c] : 0.0f;
                record.whiteBalance[c] = 1.0f;
            }
            record.whiteBalanceEnabled = false;
            record.fixed = i == reference;
        }
        const KvRegistration::LMProgressRange range{start + 0.6 * span, progressInfo.end, scale};
        KvRegistration::optimizePhotometric(
            samples.data(), int32_t(samples.size()), params.data(), n, fitVignetting && n >= 2, thirdFlag,
            floatingPoint, fitWhiteBalance && n >= 2, bracketedByValues, reportProgress ? &range : nullptr,
            [reportProgress](double f) {
                if (reportProgress)
                    uiProgressFraction(f);
            });
        return params;
    };

    // Views shot at one exposure tell the fit nothing of the response but
    // through the vignetting. There the samples on texture, whose detail
    // the small copies of two views hold filtered on different grids, differ
    // by far more than the exposures do, pull the fitted response towards
    // a flatter curve, and the vignetting and the rows' exposures follow it:
    // one row a percent or two under the other, the sky dark at the views'
    // edges. Such a set is fitted on samples where the views are flat. Views
    // of different exposures keep the textured samples, whose range of
    // levels is what finds their response. The views' exposure values tell
    // which kind a set is when every view has one; otherwise a first fit on
    // all samples does.
    const bool flatSamplesApply = !floatingPoint && n >= 2;

    const double firstStep = flatSamplesApply && levelByValues ? kFlatSampleStep : 0.0;
    const std::vector<OverlapSample> samples = collect(firstStep, true);
    if (samples.empty()) {
        for (InputImage* image : list) {
            if (!image->geometry.exposure)
                image->geometry.exposure = std::make_unique<ExposureCorrection>();
            ExposureCorrection& correction = *image->geometry.exposure;
            correction.vignettingEnabled = false;
            correction.exposure = 1.0f;
            std::copy(kStageResponse, kStageResponse + 5, correction.responseCoefficients);
            correction.updateLUTs();
            correction.exposureScale = 1.0f;
        }
        return;
    }
    std::vector<KvRegistration::ExposureParams> params = fit(samples, true);
    if (flatSamplesApply && !valuesKnown) {
        float lowest = params[0].exposure, highest = params[0].exposure;
        for (const KvRegistration::ExposureParams& record : params) {
            lowest = std::min(lowest, record.exposure);
            highest = std::max(highest, record.exposure);
        }
        if (lowest > 0.0f && std::log2(double(highest) / double(lowest)) <= kLevelExposureSpan) {
            const std::vector<OverlapSample> flat = collect(kFlatSampleStep, false);
            if (!flat.empty())
                params = fit(flat, false);
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        CameraGeometry& geometry = list[size_t(i)]->geometry;
        geometry.setExposure(params[size_t(i)]);
        geometry.exposure->exposureScale = 1.0f;
    }
}

int32_t exposureThinningStep(const std::vector<int32_t>& counts, int32_t maxTotal)
{
    for (int32_t step : {1, 2}) {
        int64_t total = 0;
        for (int32_t c : counts)
            total += (c + step - 1) / step;
        if (total <= maxTotal)
            return step;
    }
    return 4;
}

int32_t exposureReferenceImage(const std::vector<double>& meanBrightness, const std::vector<double>& exposureValues)
{
    const int32_t n = int32_t(meanBrightness.size());
    int32_t reference = 0;
    for (int32_t i = 1; i < n; ++i)
        if (std::fabs(meanBrightness[size_t(i)] - 128.0) < std::fabs(meanBrightness[size_t(reference)] - 128.0))
            reference = i;
    int32_t known = 0;
    double sum = 0.0;
    for (double ev : exposureValues)
        if (ev != kUnknownExposureValue) {
            ++known;
            sum += ev;
        }
    if (known < 2)
        return reference;
    const double mean = sum / known;
    int32_t best = -1;
    for (int32_t i = 0; i < int32_t(exposureValues.size()); ++i) {
        const double ev = exposureValues[size_t(i)];
        if (ev != kUnknownExposureValue &&
            (best < 0 || std::fabs(ev - mean) < std::fabs(exposureValues[size_t(best)] - mean)))
            best = i;
    }
    return best;
}

double exposureOutputLevels(PanoramaOptions& options, const InputImages& images, const double* response)
{
    double logSum = 0.0;
    for (const InputImage* image : images) {
        const ExposureCorrection* correction = image->geometry.correction();
        if (correction && correction->exposure > 0.0f)
            logSum += std::log2(double(correction->exposure));
    }
    // Each image corrected and counted on its own, the counts added up
    // afterwards (whole numbers: their order does not matter).
    const int32_t n = int32_t(images.size());
    std::vector<std::array<uint32_t, 256>> counts(static_cast<size_t>(n));
    std::vector<uint64_t> imagePixels(static_cast<size_t>(n), 0);
    mainPool.loop(
        0, n,
        [&](int i) {
            const InputImage* image = images[size_t(i)];
            counts[size_t(i)].fill(0);
            if (!image->thumbnail || !image->thumbnail->hasStorage())
                return;
            PanoImage* levels = image->thumbnail.get();
            std::unique_ptr<PanoImage> converted;
            if (levels->pixelType == kPixelRgbaHalf) {
                converted = rgba8Copy(*levels);
                levels = converted.get();
            } else if (levels->pixelType != kPixelRgba8) {
                return;
            }
            if (const ExposureCorrection* correction = image->geometry.correction())
                correctInPlace(*levels, *correction);
            ImageHistogram histogram(levels);
            histogram.recompute(image->geometry.circleCentreX, image->geometry.circleCentreY,
                                image->geometry.circleDiameter);
            std::copy(std::begin(histogram.grey.counts), std::end(histogram.grey.counts), counts[size_t(i)].begin());
            imagePixels[size_t(i)] = histogram.pixelCount;
        },
        LoopPerIndex, {}, 0, 0, 0);
    uint64_t grey[256] = {};
    uint64_t pixels = 0;
    for (int32_t i = 0; i < n; ++i) {
        for (int v = 0; v < 256; ++v)
            grey[v] += counts[size_t(i)][size_t(v)];
        pixels += imagePixels[size_t(i)];
    }
    double b = n > 0 ? -logSum / n : 0.0;

    uint8_t table[256];
    KvRegistration::exposureLUT8(table, float(std::exp2(b)), response);
    uint64_t rebinned[256] = {};
    for (int v = 0; v < 256; ++v)
        rebinned[table[v]] += grey[v];

    const uint64_t threshold = pixels / 100;
    int32_t low = 0;
    uint64_t sum = 0;
    for (int v = 0; v < 256; ++v) {
        sum += rebinned[v];
        if (sum >= threshold) {
            low = v;
            break;
        }
    }
    int32_t high = 255;
    sum = 0;
    for (int v = 255; v >= 0; --v) {
        sum += rebinned[v];
        if (sum >= threshold) {
            high = v;
            break;
        }
    }
    const int32_t black = ((std::min(low, 100) + 10) * 5) / 100;
    const int32_t white = ((std::max(high, 170) + 4855) * 5) / 100;
    if (n >= 2)
        b += 0.18;
    const double gain = double(float(std::exp2(b)));
    options.layout.levelBlack = black;
    options.layout.levelWhite = white;
    options.layout.layoutValueC = gain;
    return gain;
}

bool PanoramaMultiRow::updateAllExposureLUTs()
{
    double smallest = 100000.0;
    for (size_t i = 0; i < selectedImages.size(); ++i) {
        updateExposureTables(int32_t(i));
        if (const ExposureCorrection* correction = selectedImages[i]->geometry.correction())
            smallest = std::min(smallest, double(correction->exposureGain));
    }
    options->exposureNormaliser = smallest > 0.0 ? 1.0 / smallest : options->exposureNormaliser;
    return true;
}

bool PanoramaMultiRow::updateExposureLUTs(int32_t index)
{
    if (index == -1 || index == -2)
        return updateAllExposureLUTs();
    if (index < 0 || size_t(index) >= selectedImages.size() || !selectedImages[size_t(index)]->workImage)
        return true;
    updateExposureTables(index);
    return true;
}

void PanoramaMultiRow::updateExposureTables(int32_t index)
{
    ExposureCorrection* correction = selectedImages[size_t(index)]->geometry.correction();
    if (!correction)
        return;
    const LayoutGroup& layout = options->layout;
    const double gain = layout.layoutValueC;
    const double p = layout.layoutValueB / 100.0;
    const double h = layout.autoCorrectExposure ? gain * p + (1.0 - p) : 1.0;
    correction->correctionStrength = options->layout.autoMatchExposure ? float(options->exposureValue) : 0.0f;
    correction->globalExposure = float(h * std::exp2(-0.0125 * layout.layoutValueA));
    correction->blackLevel = layout.levelBlack;
    correction->whiteLevel = layout.levelWhite;
    correction->useFittedWhiteBalance = options->autoWhiteBalance != 0 && options->whiteBalanceFlag != 0;
    for (int c = 0; c < 3; ++c)
        correction->colorBalance[c] = options->colourFactors[c] != 0.0 ? float(1.0 / options->colourFactors[c]) : 1.0f;
    correction->updateLUTs();
}

} // namespace vdr
