#include "registration/ExposureCorrection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "registration/ResponseCurve.h"

namespace vdr::KvRegistration {

namespace {

constexpr int lutRows = 257;

template <typename T>
bool readValue(std::istream& in, T& value)
{
    // Stored little-endian, which is also the layout in memory here.
    static_assert(std::endian::native == std::endian::little);
    T v{};
    if (!in.read(reinterpret_cast<char*>(&v), sizeof(T)))
        return false;
    value = v;
    return true;
}

template <typename T>
void writeValue(std::ostream& out, T value)
{
    static_assert(std::endian::native == std::endian::little);
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// std::clamp(static_cast<int>(v), lo, hi) for a float that may be anything:
// the curves follow parameters from project files and fits, and converting
// a not-a-number or a value beyond int's range is undefined. Not-a-number
// gives lo.
int clampedInt(float v, int lo, int hi)
{
    if (!(v > static_cast<float>(lo)))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

// Linear interpolation of a 1024-entry table at x in 0..1; the ends clamp.
float interpolate(const std::array<float, responseSamples>& table, float x)
{
    if (x >= 1.0f)
        return table[responseSamples - 1];
    // Not-a-number takes the first entry too, never the index conversion.
    if (!(x >= 0.0f))
        return table[0];
    const float p = x * 1023.0f;
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    const int j = std::min(i + 1, responseSamples - 1);
    return table[i] + (table[j] - table[i]) * f;
}

// The curve builders keep one entry per kind; a new object must not be
// served a stale entry from before its parameters were set.
void invalidateCurveCaches()
{
    ResponseCurveCache::curveCache().invalidate();
    ResponseCurveCache::inverseCache().invalidate();
}

} // namespace

ExposureCorrection::ExposureCorrection()
{
    reset();
}

ExposureCorrection::ExposureCorrection(const ExposureCorrection& other)
    : vignettingEnabled(other.vignettingEnabled), exposure(other.exposure), exposureScale(other.exposureScale),
      correctionStrength(other.correctionStrength), globalExposure(other.globalExposure),
      useFittedWhiteBalance(other.useFittedWhiteBalance), blackLevel(other.blackLevel),
      whiteLevel(other.whiteLevel), levelScale(other.levelScale), blackLevelValue(other.blackLevelValue),
      exposureGain(other.exposureGain), inverseExposureGain(other.inverseExposureGain),
      redFactor(other.redFactor), blueFactor(other.blueFactor), inverseRedFactor(other.inverseRedFactor),
      inverseBlueFactor(other.inverseBlueFactor), fusionGain(other.fusionGain)
{
    std::memcpy(vignetting, other.vignetting, sizeof(vignetting));
    std::memcpy(responseCoefficients, other.responseCoefficients, sizeof(responseCoefficients));
    std::memcpy(fittedWhiteBalance, other.fittedWhiteBalance, sizeof(fittedWhiteBalance));
    std::memcpy(colorBalance, other.colorBalance, sizeof(colorBalance));
    std::memcpy(whiteBalanceReference, other.whiteBalanceReference, sizeof(whiteBalanceReference));
    invalidateCurveCaches();
    updateLUTs();
}

ExposureCorrection::ExposureCorrection(std::istream& in, int32_t version)
{
    setDefaults();
    ExposureRecord record;
    exportParameters(record);
    record.responseCoefficients[4] = 0.0;
    int32_t black = blackLevel;
    int32_t white = whiteLevel;
    bool good = true;
    uint8_t flag = 0;
    good = good && readValue(in, flag);
    record.vignettingEnabled = flag != 0 ? 1 : 0;
    good = good && readValue(in, record.exposure);
    for (double& v : record.vignetting)
        good = good && readValue(in, v);
    for (int i = 0; i < 4; ++i)
        good = good && readValue(in, record.responseCoefficients[i]);
    if (version >= 39)
        good = good && readValue(in, record.responseCoefficients[4]);
    good = good && readValue(in, record.exposureScale);
    good = good && readValue(in, record.correctionStrength);
    good = good && readValue(in, record.globalExposure);
    good = good && readValue(in, black);
    good = good && readValue(in, white);
    if (version >= 39)
        for (double& v : record.fittedWhiteBalance)
            good = good && readValue(in, v);
    if (version >= 40) {
        for (double& v : record.colorBalance)
            good = good && readValue(in, v);
        for (double& v : record.whiteBalanceReference)
            good = good && readValue(in, v);
    }
    (void)good; // the caller checks the stream

    if (version < 39) {
        for (int i = 0; i < 3; ++i)
            record.fittedWhiteBalance[i] = record.colorBalance[i] = record.whiteBalanceReference[i] = 1.0;
    } else {
        // Judged as the float the parameter block keeps: a tiny stored value
        // narrows to 0 and must be replaced like a stored 0.
        const float fitted = static_cast<float>(record.fittedWhiteBalance[0]);
        if (!(fitted != 0.0f) || std::isnan(fitted))
            record.fittedWhiteBalance[0] = record.fittedWhiteBalance[1] = record.fittedWhiteBalance[2] = 1.0;
        if (version == 39)
            for (int i = 0; i < 3; ++i)
                record.colorBalance[i] = record.whiteBalanceReference[i] = 1.0;
    }
    if (version <= 41) {
        // The old model kept a separate weighted exposure; fold it into the
        // scale so that the gain stays what it was.
        const double x = record.exposure;
        if (x > 0.0)
            record.exposureScale *= record.correctionStrength * x + 1.0 - record.correctionStrength;
        record.exposure = 1.0;
        record.correctionStrength = 1.0;
    }
    importParameters(record);
    blackLevel = black;
    whiteLevel = white;
    invalidateCurveCaches();
    updateLUTs();
}

ExposureCorrection::~ExposureCorrection() = default;

void ExposureCorrection::setDefaults()
{
    vignettingEnabled = false;
    exposure = 1.0f;
    vignetting[0] = vignetting[1] = vignetting[2] = 0.1f;
    std::memcpy(responseCoefficients, defaultResponseCoefficients, sizeof(responseCoefficients));
    for (int i = 0; i < 3; ++i)
        fittedWhiteBalance[i] = colorBalance[i] = whiteBalanceReference[i] = 1.0f;
    exposureScale = 1.0f;
    correctionStrength = 1.0f;
    globalExposure = 1.0f;
    useFittedWhiteBalance = false;
    blackLevel = 0;
    whiteLevel = 255;
    fusionGain = 1.0f;
    levelScale = 1.0f;
    blackLevelValue = 0.0f;
}

ExposureCorrection::ExposureCorrection(DefaultTables)
{
    setDefaults();
    invalidateCurveCaches();
    updateLUTs();
}

const ExposureCorrection& ExposureCorrection::defaults()
{
    static const ExposureCorrection built{DefaultTables{}};
    return built;
}

void ExposureCorrection::reset()
{
    setDefaults();
    invalidateCurveCaches();
    // What updateLUTs gives for the default parameters, without building
    // it again: every camera of a project load starts from a reset, and
    // the tables do not depend on anything else. The curves go through
    // responseCurvePair as updateLUTs takes them, so the curve caches end
    // as they would.
    if (!vignettedFilled.load(std::memory_order_acquire))
        fillVignettedTablesOnce();
    responseCurvePair(linearizeCurve.data(), responseCurve.data(), responseCoefficients);
    const ExposureCorrection& d = defaults();
    linearizeBytes = d.linearizeBytes;
    blackLevel = d.blackLevel;
    whiteLevel = d.whiteLevel;
    levelScale = d.levelScale;
    blackLevelValue = d.blackLevelValue;
    exposureGain = d.exposureGain;
    inverseExposureGain = d.inverseExposureGain;
    redFactor = d.redFactor;
    blueFactor = d.blueFactor;
    inverseRedFactor = d.inverseRedFactor;
    inverseBlueFactor = d.inverseBlueFactor;
    outputCurve16 = d.outputCurve16;
    outputCurveUnit = d.outputCurveUnit;
    outputCurve8 = d.outputCurve8;
    vignettingCurve = d.vignettingCurve;
    for (int c = 0; c < 3; ++c) {
        if (!lut8[c * 2])
            lut8[c * 2] = std::make_unique<uint8_t[]>(256);
        std::memcpy(lut8[c * 2].get(), d.lut8[c * 2].get(), 256);
    }
}

void ExposureCorrection::exportParameters(ExposureRecord& out) const
{
    out.vignettingEnabled = vignettingEnabled ? 1 : 0;
    out.exposure = exposure;
    for (int i = 0; i < 3; ++i) {
        out.vignetting[i] = vignetting[i];
        out.fittedWhiteBalance[i] = fittedWhiteBalance[i];
        out.colorBalance[i] = colorBalance[i];
        out.whiteBalanceReference[i] = whiteBalanceReference[i];
    }
    for (int i = 0; i < 5; ++i)
        out.responseCoefficients[i] = responseCoefficients[i];
    out.exposureScale = exposureScale;
    out.correctionStrength = correctionStrength;
    out.globalExposure = globalExposure;
}

void ExposureCorrection::importParameters(const ExposureRecord& in)
{
    vignettingEnabled = in.vignettingEnabled != 0;
    exposure = static_cast<float>(in.exposure);
    for (int i = 0; i < 3; ++i) {
        // Checked after narrowing: a finite double beyond float's range
        // becomes infinite here and must become 0 as well.
        const float v = static_cast<float>(in.vignetting[i]);
        vignetting[i] = std::isfinite(v) ? v : 0.0f;
        fittedWhiteBalance[i] = static_cast<float>(in.fittedWhiteBalance[i]);
        colorBalance[i] = static_cast<float>(in.colorBalance[i]);
        whiteBalanceReference[i] = static_cast<float>(in.whiteBalanceReference[i]);
    }
    for (int i = 0; i < 5; ++i)
        responseCoefficients[i] = in.responseCoefficients[i];
    exposureScale = static_cast<float>(in.exposureScale);
    correctionStrength = static_cast<float>(in.correctionStrength);
    globalExposure = static_cast<float>(in.globalExposure);
}

bool ExposureCorrection::writeStreamForm(std::ostream& out) const
{
    ExposureRecord r;
    exportParameters(r);
    writeValue<uint8_t>(out, r.vignettingEnabled);
    writeValue(out, r.exposure);
    for (double v : r.vignetting)
        writeValue(out, v);
    for (double v : r.responseCoefficients)
        writeValue(out, v);
    writeValue(out, r.exposureScale);
    writeValue(out, r.correctionStrength);
    writeValue(out, r.globalExposure);
    writeValue<int32_t>(out, blackLevel);
    writeValue<int32_t>(out, whiteLevel);
    for (double v : r.fittedWhiteBalance)
        writeValue(out, v);
    for (double v : r.colorBalance)
        writeValue(out, v);
    for (double v : r.whiteBalanceReference)
        writeValue(out, v);
    return static_cast<bool>(out);
}

float ExposureCorrection::logExposure() const
{
    const float w = correctionStrength;
    const float gain = (w * exposure + (1.0f - w)) * exposureScale * globalExposure;
    return -std::log2(gain);
}

void ExposureCorrection::whiteBalanceGains(float& red, float& blue, float& inverseRed, float& inverseBlue) const
{
    const double fittedRed = useFittedWhiteBalance ? fittedWhiteBalance[0] : 1.0;
    const double fittedBlue = useFittedWhiteBalance ? fittedWhiteBalance[2] : 1.0;
    red = static_cast<float>(fittedRed / whiteBalanceReference[0] * colorBalance[0]);
    blue = static_cast<float>(fittedBlue / whiteBalanceReference[2] * colorBalance[2]);
    inverseRed = 1.0f / red;
    inverseBlue = 1.0f / blue;
}

void ExposureCorrection::updateLUTs()
{
    // Tables still owed to an earlier update are built from its curves
    // before they change.
    if (!vignettedFilled.load(std::memory_order_acquire))
        fillVignettedTablesOnce();
    responseCurvePair(linearizeCurve.data(), responseCurve.data(), responseCoefficients);
    fillLinearizeBytes();

    blackLevel = std::clamp(blackLevel, 0, 254);
    whiteLevel = std::clamp(whiteLevel, 1, 255);
    if (blackLevel >= whiteLevel)
        blackLevel = whiteLevel - 1;
    levelScale = static_cast<float>(255.0 / (whiteLevel - blackLevel));
    blackLevelValue = static_cast<float>(blackLevel);

    const float w = correctionStrength;
    exposureGain = (w * exposure + (1.0f - w)) * exposureScale * globalExposure;
    inverseExposureGain = (exposureGain == 0.0f || std::isnan(exposureGain)) ? 1.0f : 1.0f / exposureGain;

    whiteBalanceGains(redFactor, blueFactor, inverseRedFactor, inverseBlueFactor);

    for (int i = 0; i < responseSamples; ++i) {
        const float s = responseCurve[i];
        outputCurve16[i] = std::clamp((s * 65535.0f - blackLevelValue * 256.0f) * levelScale, 0.0f, 65535.0f);
        outputCurveUnit[i] = std::clamp((s - blackLevelValue * (1.0f / 255.0f)) * levelScale, 0.0f, 1.0f);
        const int v = (clampedInt(outputCurve16[i], 0, 65535) + 127) >> 8;
        outputCurve8[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }

    if (vignettingEnabled) {
        // Every byte is written by the fill before any reader gets them.
        for (int c = 0; c < 3; ++c)
            if (!lut8[c * 2 + 1])
                lut8[c * 2 + 1] = std::make_unique_for_overwrite<uint8_t[]>(lutRows * 256);
        for (int k = 0; k < responseSamples; ++k) {
            float t = std::min(k * (1.0f / 1023.0f), 1.0f);
            t *= t;
            const float f = ((vignetting[0] * t + vignetting[1]) * t + vignetting[2]) * t + 1.0f;
            vignettingCurve[k] = std::max(f, 0.01f) * w + (1.0f - w);
        }
        vignettedInputs = {{vignetting[0], vignetting[1], vignetting[2]},
                           correctionStrength,
                           inverseExposureGain,
                           inverseRedFactor,
                           inverseBlueFactor,
                           levelScale,
                           blackLevel,
                           whiteBalanceActive()};
        vignettedFilled.store(false, std::memory_order_release);
        return;
    }
    for (int c = 0; c < 3; ++c)
        if (!lut8[c * 2])
            lut8[c * 2] = std::make_unique<uint8_t[]>(256);
    vignettingCurve.fill(1.0f);
    fillPlainTables();
}

namespace {

struct OutputMapper {
    const std::array<float, responseSamples>* response;
    float levelScale;
    int32_t blackLevel;

    uint8_t operator()(float y) const
    {
        const float r = y >= 1.0f ? (*response)[responseSamples - 1] : interpolateUpper(y);
        const float v = (r * 255.0f - static_cast<float>(blackLevel)) * levelScale + 0.5f;
        return static_cast<uint8_t>(clampedInt(v, 0, 255));
    }
    float interpolateUpper(float y) const
    {
        // Below 0 the first entry stands, like every other lookup.
        return interpolate(*response, y);
    }
};

} // namespace

void ExposureCorrection::fillLinearizeBytes()
{
    for (int j = 0; j < 256; ++j)
        linearizeBytes[size_t(j)] = interpolate(linearizeCurve, j * (1.0f / 255.0f));
}

void ExposureCorrection::fillPlainTables()
{
    const OutputMapper out{&responseCurve, levelScale, blackLevel};
    const bool balance = whiteBalanceActive();
    uint8_t* green = lut8[0].get();
    uint8_t* red = lut8[2].get();
    uint8_t* blue = lut8[4].get();
    for (int j = 0; j < 256; ++j) {
        const float e = linearizeBytes[size_t(j)] * inverseExposureGain;
        if (balance) {
            green[j] = out(e);
            red[j] = out(e * inverseRedFactor);
            blue[j] = out(e * inverseBlueFactor);
        } else {
            green[j] = red[j] = blue[j] = out(e);
        }
    }
}

void ExposureCorrection::fillVignettedTablesOnce() const
{
    std::lock_guard lock(vignettedMutex);
    if (vignettedFilled.load(std::memory_order_relaxed))
        return;
    fillVignettedTables(vignettedInputs);
    vignettedFilled.store(true, std::memory_order_release);
}

void ExposureCorrection::fillVignettedTables(const VignettedInputs& in) const
{
    const OutputMapper out{&responseCurve, in.levelScale, in.blackLevel};
    const bool balance = in.balance;
    const float inverseExposureGain = in.inverseExposureGain;
    const float inverseRedFactor = in.inverseRedFactor, inverseBlueFactor = in.inverseBlueFactor;
    uint8_t* green = lut8[1].get();
    uint8_t* red = lut8[3].get();
    uint8_t* blue = lut8[5].get();
    const float w = in.correctionStrength;
    const float v1 = in.vignetting[0], v2 = in.vignetting[1], v3 = in.vignetting[2];
    auto row = [&](int a) {
        double t = a / 256.0;
        t *= t;
        const float f = static_cast<float>(std::max(((v1 * t + v2) * t + v3) * t + 1.0, 0.01));
        const float g = f * w + (1.0f - w);
        uint8_t* gr = green + a * 256;
        uint8_t* rr = red + a * 256;
        uint8_t* br = blue + a * 256;
        for (int j = 0; j < 256; ++j) {
            // With white balance as without, and as the floating-point
            // corrections round: through the interpolated response and the
            // levels. The nearest entry of outputCurve8 would not do: that
            // curve takes a 16-bit value's upper byte, 257 / 256 of the level
            // and so up to one level brighter than every other correction of
            // the same image, whenever the fitted white balance is not
            // exactly neutral.
            const float e = linearizeBytes[size_t(j)] / g * inverseExposureGain;
            if (balance) {
                gr[j] = out(e);
                rr[j] = out(e * inverseRedFactor);
                br[j] = out(e * inverseBlueFactor);
            } else {
                gr[j] = rr[j] = br[j] = out(e);
            }
        }
    };
    // On the calling thread: the first reader may be a pool worker itself.
    for (int a = 0; a < 256; ++a)
        row(a);
    // The last row is never read; keep it defined.
    std::memcpy(green + 256 * 256, green + 255 * 256, 256);
    std::memcpy(red + 256 * 256, red + 255 * 256, 256);
    std::memcpy(blue + 256 * 256, blue + 255 * 256, 256);
}

void exposureLUT8(uint8_t out[256], float factor, const double coefficients[5])
{
    std::array<float, responseSamples> linearize{};
    std::array<float, responseSamples> response{};
    responseCurve(linearize.data(), coefficients);
    inverseResponseCurve(linearize.data(), response.data(), coefficients);
    for (int j = 0; j < 256; ++j) {
        const float x = j * (1.0f / 255.0f);
        const float l = interpolate(linearize, x);
        float y = std::max(l * (1.0f / factor), 0.0f);
        y = std::min(y, 1.0f);
        const float v = y >= 1.0f ? response[responseSamples - 1] : interpolate(response, y);
        out[j] = static_cast<uint8_t>(clampedInt(v * 255.0f, 0, 255));
    }
}

} // namespace vdr::KvRegistration
