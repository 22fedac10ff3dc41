#include "registration/PhotometricFit.h"

#include "registration/LevenbergMarquardt.h"
#include "registration/ResponseCurve.h"
#include "registration/SparseMatrix.h"
#include "render/ImageOverlap.h"
#include "threading/ThreadPool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace vdr::KvRegistration {

namespace {

constexpr int curveSize = 1024;
constexpr double startResponse[5] = {3.55, -0.6, 0.17, 0.1, -0.03};

float readCurve(const float* curve, float y)
{
    if (y >= 1.0f)
        return curve[curveSize - 1];
    if (!(y > 0.0f))
        return curve[0];
    const float position = y * 1023.0f;
    const int i = std::min(static_cast<int>(position), curveSize - 2);
    const float t = position - static_cast<float>(i);
    return curve[i] + (curve[i + 1] - curve[i]) * t;
}

} // namespace

std::vector<PhotometricStage> photometricStages(bool fitVignetting, bool vignettingKnown, bool keepResponse,
                                                bool fitWhiteBalance, bool holdExposures)
{
    const PhotometricStage e{false, vignettingKnown, true, fitVignetting, false};
    const PhotometricStage g{true, vignettingKnown, false, fitVignetting, false};
    PhotometricStage w{false, fitVignetting, true, false, true};
    w.afterFormat = "RMSER (WhiteBalance): %.4f";
    w.beforeFormat = "\nRMSER vorher (WhiteBalance): %.4f \n";
    std::vector<PhotometricStage> stages;
    if (keepResponse)
        stages = {e, e};
    else if (holdExposures)
        stages = {g, g};
    else
        stages = {e, g, e, g, e};
    if (fitWhiteBalance)
        stages.push_back(w);
    return stages;
}

MinimizeExposureTask::MinimizeExposureTask(int32_t count, PhotometricImageParams* records,
                                           const OverlapSample* sampleArray, int32_t sampleCount, bool global,
                                           bool vignetting, bool knownVignettingWanted, bool keep, bool channels)
    : globalOnly(global), fitVignetting(vignetting), useKnownVignettingFlag(knownVignettingWanted),
      keepResponse(keep), perChannel(channels), imageCount(std::max(count, 0)), images(records), samples(sampleArray)
{
    if (useKnownVignettingFlag && imageCount > 0 && images[0].vignettingEnabled) {
        useKnownVignetting = true;
        for (int q = 0; q < 3; ++q)
            knownVignetting[q] = images[0].vignetting[q];
    }
    bool allFloat = true;
    for (int32_t k = 0; k < sampleCount; ++k)
        if (!(samples[k].floatA && samples[k].floatB))
            allFloat = false;
    if (sampleCount <= 0 || allFloat)
        keepResponse = true;
    if (keepResponse && imageCount > 0)
        for (int q = 0; q < 5; ++q)
            fixedResponse[q] = images[0].responseCoefficients[q];

    fixedImageCount = 0;
    if (globalOnly)
        fixedImageCount = imageCount;
    else
        for (int32_t i = 0; i < imageCount; ++i)
            if (images[i].fixed)
                ++fixedImageCount;
    freeImageCount = imageCount - fixedImageCount;
    parametersPerImage = perChannel ? 3 : 1;
    globalParameterCount = keepResponse ? 0 : 5;
    if (fitVignetting) {
        globalParameterCount = keepResponse ? 3 : 8;
        useKnownVignetting = false;
    }
    const int32_t n = freeImageCount * parametersPerImage + globalParameterCount;
    parameters.assign(static_cast<size_t>(n), 0.0);
    parameterImage.assign(static_cast<size_t>(n), -1);
    imageParameter.assign(static_cast<size_t>(imageCount), -1);
    int32_t p = 0;
    if (fitVignetting)
        for (int q = 0; q < 3; ++q)
            parameters[static_cast<size_t>(p++)] = imageCount > 0 ? images[0].vignetting[q] : 0.0;
    if (!keepResponse)
        for (int q = 0; q < 5; ++q)
            parameters[static_cast<size_t>(p++)] = startResponse[q];
    int32_t j = 0;
    for (int32_t i = 0; i < imageCount && !globalOnly; ++i) {
        if (images[i].fixed)
            continue;
        const int32_t first = globalParameterCount + parametersPerImage * j++;
        imageParameter[static_cast<size_t>(i)] = first;
        parameters[static_cast<size_t>(first)] = images[i].exposure;
        parameterImage[static_cast<size_t>(first)] = i;
        if (perChannel) {
            parameters[static_cast<size_t>(first + 1)] = images[i].whiteBalance[0];
            parameters[static_cast<size_t>(first + 2)] = images[i].whiteBalance[2];
            parameterImage[static_cast<size_t>(first + 1)] = i;
            parameterImage[static_cast<size_t>(first + 2)] = i;
        }
    }
    residualCount = std::max(sampleCount, 0);
    residualBuffer.assign(static_cast<size_t>(residualCount), 0.0);
    const size_t slots = static_cast<size_t>(std::max(ThreadPool::workerSlotCount(), 1));
    curveBuffers_.assign(slots * 2 * curveSize, 0.0f);
    curveCoefficients_.assign(slots, {});
    curvesHeld_.assign(slots, 0);
    buildSparsity();
}

int32_t MinimizeExposureTask::residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t parameter,
                                                int32_t* counter)
{
    runs.clear();
    const int32_t image = parameterImage[static_cast<size_t>(parameter)];
    if (image < 0) {
        if (residualCount > 0)
            runs.emplace_back(0, residualCount);
        *counter += residualCount;
        return static_cast<int32_t>(runs.size());
    }
    int32_t start = -1;
    for (int32_t k = 0; k <= residualCount; ++k) {
        const bool in = k < residualCount && (samples[k].imageA == image || samples[k].imageB == image);
        if (in && start < 0)
            start = k;
        if (!in && start >= 0) {
            runs.emplace_back(start, k - start);
            *counter += k - start;
            start = -1;
        }
    }
    return static_cast<int32_t>(runs.size());
}

void MinimizeExposureTask::parameterBounds(double* lower, double* upper, double* relative)
{
    static constexpr double responseLower[5] = {1.5, -2.0, -0.7, -0.375, -0.175};
    static constexpr double responseUpper[5] = {5.5, 1.0, 0.7, 0.375, 0.175};
    const int32_t n = parameterCount();
    for (int32_t p = 0; p < n; ++p)
        relative[p] = -1.0;
    int32_t p = 0;
    if (fitVignetting)
        for (int q = 0; q < 3; ++q, ++p) {
            lower[p] = -2.0;
            upper[p] = 2.0;
        }
    if (!keepResponse)
        for (int q = 0; q < 5; ++q, ++p) {
            lower[p] = responseLower[q];
            upper[p] = responseUpper[q];
        }
    for (int32_t i = 0; i < imageCount; ++i) {
        const int32_t first = imageParameter[static_cast<size_t>(i)];
        if (first < 0)
            continue;
        lower[first] = 0.03125;
        upper[first] = 32.0;
        if (perChannel)
            for (int q = 1; q <= 2; ++q) {
                lower[first + q] = 0.25;
                upper[first + q] = 4.0;
            }
    }
}

double MinimizeExposureTask::residualOf(int32_t k, const double* x, const float* lin, const float* resp) const
{
    const OverlapSample& s = samples[k];
    auto exposureOf = [&](int32_t image) -> double {
        if (image < 0 || image >= imageCount)
            return 1.0;
        const int32_t first = imageParameter[static_cast<size_t>(image)];
        return first >= 0 ? x[first] : images[image].exposure;
    };
    double eA = exposureOf(s.imageA);
    double eB = exposureOf(s.imageB);
    const double* v = fitVignetting ? x : useKnownVignetting ? knownVignetting : nullptr;
    if (v) {
        auto vig = [&](double r) {
            const double r2 = r * r;
            return std::max(((r2 * v[0] + v[1]) * r2 + v[2]) * r2 + 1.0, 0.001);
        };
        eA *= vig(s.radiusA);
        eB *= vig(s.radiusB);
    }
    const bool floatA = s.floatA != 0;
    const bool floatB = s.floatB != 0;
    if (!perChannel) {
        auto luminance = [](const float* c) {
            return static_cast<float>(0.2989 * c[2] + 0.587 * c[1] + 0.114 * c[0]);
        };
        const float yA = luminance(s.colourA);
        const float yB = luminance(s.colourB);
        const float lA = floatA ? yA : readCurve(lin, yA);
        const float lB = floatB ? yB : readCurve(lin, yB);
        const double w = lA >= 0.01f && lA <= 0.99f && lB >= 0.01f && lB <= 0.99f ? 1.0 : 0.0;
        float f = static_cast<float>(eB / eA) * lA;
        float g = static_cast<float>(eA / eB) * lB;
        double h = 0.0;
        if (!floatA && !floatB) {
            const float i = readCurve(resp, f);
            const float j = readCurve(resp, g);
            h = (std::fabs(yA - j) + std::fabs(i - yB)) * w;
            f = readCurve(lin, i);
            g = readCurve(lin, j);
        }
        const float sum = static_cast<float>((std::fabs(lA - g) + std::fabs(f - lB)) * w + h);
        return sum * 170.0 * static_cast<float>(1.0 / (0.5 * std::fabs(lA + lB) + 0.01));
    }
    auto channel = [&](const float* c, int index, bool isFloat) {
        return isFloat ? c[index] : readCurve(lin, c[index]);
    };
    const double rA = channel(s.colourA, 2, floatA), gA = channel(s.colourA, 1, floatA), bA = channel(s.colourA, 0, floatA);
    const double rB = channel(s.colourB, 2, floatB), gB = channel(s.colourB, 1, floatB), bB = channel(s.colourB, 0, floatB);
    const double c = static_cast<float>(eA / eB);
    const double d = static_cast<float>(eB / eA);
    auto gains = [&](int32_t image, double& red, double& blue) {
        red = blue = 1.0;
        if (image < 0 || image >= imageCount)
            return;
        const int32_t first = imageParameter[static_cast<size_t>(image)];
        if (first >= 0) {
            red = x[first + 1];
            blue = x[first + 2];
        } else {
            red = images[image].whiteBalance[0];
            blue = images[image].whiteBalance[2];
        }
    };
    double grA, gbA, grB, gbB;
    gains(s.imageA, grA, gbA);
    gains(s.imageB, grB, gbB);
    // A channel counts only where both values, and each one seen at the
    // other's exposure, lie within the range the exposure residual trusts: a
    // bright frame's sky clipped at white, which compression lowers into
    // that range, would otherwise pull its exposure and gain down.
    auto valid = [&](double a, double b) {
        auto inside = [](double v) { return v >= 0.01 && v <= 0.99; };
        return inside(a) && inside(b) && inside(a * d) && inside(b * c) ? 1.0 : 0.0;
    };
    const double eR =
        (std::fabs(rA - (grA / grB) * (rB * c)) + std::fabs((grB / grA) * (rA * d) - rB)) * valid(rA, rB);
    const double eBl =
        (std::fabs(bA - (gbA / gbB) * (bB * c)) + std::fabs((gbB / gbA) * (bA * d) - bB)) * valid(bA, bB);
    const double eG = (std::fabs(gA - gB * c) + std::fabs(gA * d - gB)) * valid(gA, gB);
    return static_cast<float>(static_cast<float>(0.7152 * eG + 0.2126 * eR + 0.0722 * eBl) + 0.175 * (eR + eBl)) *
           170.0;
}

void MinimizeExposureTask::evaluate(const double* x, double* residuals, int32_t, int32_t, const int32_t* runs)
{
    const bool threaded = runs != nullptr;
    assert(mayUseSlotScratch() && "response curves used from a stream-pool worker");
    int32_t slot = threaded ? ThreadPool::currentWorkerSlot() : 0;
    if (slot < 0 || static_cast<size_t>(slot) * 2 * curveSize >= curveBuffers_.size())
        slot = 0;
    float* lin = curveBuffers_.data() + static_cast<size_t>(slot) * 2 * curveSize;
    float* resp = lin + curveSize;
    double coefficients[5];
    for (int q = 0; q < 5; ++q)
        coefficients[q] = keepResponse ? fixedResponse[q] : x[(fitVignetting ? 3 : 0) + q];
    // Most columns of a Jacobian leave the response alone: their slot keeps
    // its curves instead of asking the process-wide curve cache (one entry
    // under a lock, which the columns that do change the response evict).
    std::array<double, 5>& held = curveCoefficients_[static_cast<size_t>(slot)];
    uint8_t& holds = curvesHeld_[static_cast<size_t>(slot)];
    if (!holds || std::memcmp(held.data(), coefficients, sizeof(coefficients)) != 0) {
        responseCurve(lin, coefficients);
        inverseResponseCurve(lin, resp, coefficients);
        std::memcpy(held.data(), coefficients, sizeof(coefficients));
        holds = 1;
    }
    if (threaded) {
        forEachRunRow(runs, [&](int32_t k) { residuals[k] = residualOf(k, x, lin, resp); });
        return;
    }
    // A few chunks per worker: a worker that starts late (another loop of
    // the pool, a busy machine) leaves its share to the others instead of
    // holding up every step of the fit.
    const int chunks = 4 * mainPool.threadCount();
    mainPool.loop(0, residualCount, [&](int k) { residuals[k] = residualOf(k, x, lin, resp); }, LoopChunked, {}, 0,
                  chunks, 0);
}

int32_t MinimizeExposureTask::prepareRows(const double* x, const double* steps)
{
    firstResponseParameter_ = fitVignetting ? 3 : 0;
    const int sets = keepResponse ? 1 : 6;
    rowCurves_.resize(static_cast<size_t>(sets) * 2 * curveSize);
    rowCurvesHeld_.resize(static_cast<size_t>(sets), 0);
    // A set whose coefficients have not changed since the last pass keeps
    // its curves (a fixed response keeps them for the whole fit).
    int32_t pieces = 0;
    for (int set = 0; set < sets; ++set) {
        std::array<double, 5> coefficients;
        for (int q = 0; q < 5; ++q)
            coefficients[static_cast<size_t>(q)] = keepResponse ? fixedResponse[q] : x[firstResponseParameter_ + q];
        if (set > 0) {
            const int q = set - 1;
            coefficients[static_cast<size_t>(q)] = x[firstResponseParameter_ + q] + steps[firstResponseParameter_ + q];
        }
        std::array<double, 5>& held = rowCoefficients_[static_cast<size_t>(set)];
        if (rowCurvesHeld_[static_cast<size_t>(set)] &&
            std::memcmp(held.data(), coefficients.data(), sizeof(coefficients)) == 0)
            continue;
        held = coefficients;
        rowCurvesHeld_[static_cast<size_t>(set)] = 1;
        rowPieces_[static_cast<size_t>(pieces++)] = set;
    }
    return pieces;
}

void MinimizeExposureTask::prepareRowPiece(int32_t piece)
{
    const int32_t set = rowPieces_[static_cast<size_t>(piece)];
    float* lin = rowCurves_.data() + static_cast<size_t>(set) * 2 * curveSize;
    const double* coefficients = rowCoefficients_[static_cast<size_t>(set)].data();
    responseCurve(lin, coefficients);
    inverseResponseCurve(lin, lin + curveSize, coefficients);
}

void MinimizeExposureTask::rowResiduals(const int32_t* rows, int32_t count, const double* x, int32_t column,
                                        double* out) const
{
    int set = 0;
    if (!keepResponse && column >= firstResponseParameter_ && column < firstResponseParameter_ + 5)
        set = 1 + column - firstResponseParameter_;
    const float* lin = rowCurves_.data() + static_cast<size_t>(set) * 2 * curveSize;
    for (int32_t i = 0; i < count; ++i)
        out[i] = residualOf(rows[i], x, lin, lin + curveSize);
}

void MinimizeExposureTask::writeBack(int32_t a)
{
    if (a < 0 || a >= imageCount)
        return;
    PhotometricImageParams& record = images[a];
    const int32_t first = imageParameter[static_cast<size_t>(a)];
    if (first >= 0)
        record.exposure = static_cast<float>(parameters[static_cast<size_t>(first)]);
    for (int q = 0; q < 3; ++q)
        record.vignetting[q] = static_cast<float>(fitVignetting ? parameters[static_cast<size_t>(q)] : knownVignetting[q]);
    if (!keepResponse)
        for (int q = 0; q < 5; ++q)
            record.responseCoefficients[q] = parameters[static_cast<size_t>((fitVignetting ? 3 : 0) + q)];
    record.vignettingEnabled = fitVignetting || useKnownVignettingFlag;
    record.whiteBalanceEnabled = perChannel;
    if (first >= 0 && perChannel) {
        record.whiteBalance[0] = static_cast<float>(parameters[static_cast<size_t>(first + 1)]);
        record.whiteBalance[1] = 1.0f;
        record.whiteBalance[2] = static_cast<float>(parameters[static_cast<size_t>(first + 2)]);
    }
}

double rmsError(MinimizeExposureTask& task)
{
    if (task.residualCount <= 0)
        return 0.0;
    task.evaluate(task.parameters.data(), task.residualBuffer.data(), -1, -1, nullptr);
    double sum = 0.0;
    for (double r : task.residualBuffer)
        sum += r * r;
    return std::sqrt(sum / task.residualCount);
}

void normalizeExposures(PhotometricImageParams* images, int32_t imageCount)
{
    double sum = 0.0;
    int32_t known = 0;
    auto isKnown = [](double v) { return v != -1000.0 && !std::isnan(v); };
    for (int32_t i = 0; i < imageCount; ++i) {
        const double ev = images[i].metadataExposureValue;
        images[i].exposure = isKnown(ev) ? static_cast<float>(std::pow(2.0, -ev)) : 1.0f;
        if (isKnown(ev)) {
            sum += ev;
            ++known;
        }
    }
    if (known == 0)
        return;
    const double mean = sum / known;
    for (int32_t i = 0; i < imageCount; ++i)
        if (isKnown(images[i].metadataExposureValue))
            images[i].exposure = static_cast<float>(std::pow(2.0, std::log2(images[i].exposure) + mean));
}

void optimizePhotometric(const OverlapSample* samples, int32_t sampleCount, PhotometricImageParams* images,
                         int32_t imageCount, bool fitVignetting, bool vignettingKnown, bool keepResponse,
                         bool fitWhiteBalance, bool holdExposures, const LMProgressRange* range,
                         const std::function<void(double)>& progress)
{
    for (int32_t i = 0; i < imageCount; ++i) {
        images[i].whiteBalance[0] = images[i].whiteBalance[1] = images[i].whiteBalance[2] = 1.0f;
        images[i].exposure = 1.0f;
        if (fitVignetting && !vignettingKnown)
            images[i].vignetting[0] = images[i].vignetting[1] = images[i].vignetting[2] = 0.01f;
    }
    normalizeExposures(images, imageCount);
    for (const PhotometricStage& stage :
         photometricStages(fitVignetting, vignettingKnown, keepResponse, fitWhiteBalance, holdExposures)) {
        MinimizeExposureTask task(imageCount, images, samples, sampleCount, stage.globalOnly,
                                  stage.fitVignetting && !stage.useKnownVignetting, stage.useKnownVignetting,
                                  stage.keepResponse, stage.perChannel);
        rmsError(task);
        LMOptions options;
        options.robustLoss = true;
        options.huberDelta = 1.0;
        int32_t status = 0;
        minimizeLM(task, options, status, range, progress);
        rmsError(task);
        for (int32_t i = 0; i < imageCount; ++i)
            task.writeBack(i);
    }
}

} // namespace vdr::KvRegistration
