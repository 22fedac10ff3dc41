#include "color/TonemapSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

namespace vdr {
namespace {

constexpr float kDefaultFusionFactor = 15.432098f;

void setIdentity(CurvePoints& curve)
{
    curve.clear();
    curve.push_back(CurvePoint{0.0f, 0.0f});
    curve.push_back(CurvePoint{1.0f, 1.0f});
}

// The stored form is little-endian whatever the host; values travel as raw
// IEEE bit patterns, so no locale is involved.
bool writeU32(std::ostream& out, uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(bytes, 4);
    return static_cast<bool>(out);
}

bool writeFloat(std::ostream& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return writeU32(out, v);
}

bool readU32(std::istream& in, uint32_t& v)
{
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    v = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
        (uint32_t(bytes[3]) << 24);
    return true;
}

bool readFloat(std::istream& in, float& f)
{
    uint32_t v;
    if (!readU32(in, v))
        return false;
    std::memcpy(&f, &v, 4);
    return true;
}

bool isIdentityPoint(const CurvePoint& p, float x, float y) { return p.x == x && p.y == y; }

} // namespace

TonemapSettings::TonemapSettings()
{
    // The constructor-only fields and whiteScale keep their initialisers.
    setDefaults();
}

void TonemapSettings::recomputeFusionFactors()
{
    const float l = fusionSigma + fusionLights;
    const float s = fusionSigma + fusionShadows;
    fusionLightsFactor = 1.0f / (2.0f * l * l);
    fusionShadowsFactor = 1.0f / (2.0f * s * s);
}

void TonemapSettings::setDefaults()
{
    fusionBrightness = 0.5f;
    fusionShadows = 0.0f;
    fusionLights = 0.0f;
    fusionLightsFactor = kDefaultFusionFactor;
    fusionShadowsFactor = kDefaultFusionFactor;
    exposure = 0.0f;
    compression = 0.0f;
    blackpoint = 0.0f;
    whitepoint = 0.0f;
    clarity = 0.0f;
    contrast = 0.0f;
    midtones = 0.0f;
    shadows = 0.0f;
    lights = 0.0f;
    spare = 0.0f;
    saturation = 1.0f;
    vibrance = 1.0f;
    temperature = 0.0f;
    tint = 0.0f;
    colorBalanceActive = false;
    baseCurveActive = false;
    gainR = gainG = gainB = 1.0f;
    std::fill(std::begin(gainVector), std::end(gainVector), 1.0f);
    std::fill(std::begin(balance), std::end(balance), 0.0f);
    mixActive = false;
    fusionSigma = 0.18f;
    resetCurve0();
    resetCurve1();
    resetCurve2();
    resetCurve3();
    masterCurveModified = false;
    channelCurvesModified = false;
}

bool TonemapSettings::curveModified(const CurvePoints& curve)
{
    if (curve.size() > 2)
        return true;
    if (curve.size() < 2)
        return false;
    return !(isIdentityPoint(curve[0], 0.0f, 0.0f) && isIdentityPoint(curve[1], 1.0f, 1.0f));
}

void TonemapSettings::resetCurve0()
{
    setIdentity(toneCurves[0]);
    masterCurveModified = false;
}

void TonemapSettings::resetCurve1()
{
    setIdentity(toneCurves[1]);
    channelCurvesModified = curveModified(toneCurves[2]) || curveModified(toneCurves[3]);
}

void TonemapSettings::resetCurve2()
{
    setIdentity(toneCurves[2]);
    channelCurvesModified = curveModified(toneCurves[1]) || curveModified(toneCurves[3]);
}

void TonemapSettings::resetCurve3()
{
    setIdentity(toneCurves[3]);
    channelCurvesModified = curveModified(toneCurves[1]) || curveModified(toneCurves[2]);
}

void TonemapSettings::copyTo(TonemapSettings& target) const
{
    if (&target == this)
        return;
    target.fusionBrightness = fusionBrightness;
    target.fusionShadows = fusionShadows;
    target.fusionLights = fusionLights;
    target.exposure = exposure;
    target.compression = compression;
    target.blackpoint = blackpoint;
    target.whitepoint = whitepoint;
    target.whiteScale = whiteScale;
    target.clarity = clarity;
    target.contrast = contrast;
    target.midtones = midtones;
    target.shadows = shadows;
    target.lights = lights;
    target.spare = spare;
    target.saturation = saturation;
    target.vibrance = vibrance;
    target.temperature = temperature;
    target.tint = tint;
    target.colorBalanceActive = colorBalanceActive;
    target.baseCurveActive = baseCurveActive;
    target.gainR = gainR;
    target.gainG = gainG;
    target.gainB = gainB;
    std::copy(std::begin(gainVector), std::end(gainVector), std::begin(target.gainVector));
    std::copy(std::begin(balance), std::end(balance), std::begin(target.balance));
    for (int c = 0; c < 4; ++c)
        target.toneCurves[c] = toneCurves[c];
    target.masterCurveModified = masterCurveModified;
    target.channelCurvesModified = channelCurvesModified;
    target.fusionSigma = fusionSigma;
    target.recomputeFusionFactors();
}

bool TonemapSettings::writeTo(std::ostream& out) const
{
    const float head[] = {fusionSigma, fusionBrightness, fusionShadows, fusionLights, exposure,
                          compression, blackpoint,       whitepoint,    clarity,      contrast,
                          spare,       saturation,       vibrance,      midtones,     shadows,
                          lights,      temperature,      tint};
    for (float v : head)
        writeFloat(out, v);
    for (const CurvePoints& curve : toneCurves) {
        writeU32(out, static_cast<uint32_t>(static_cast<int32_t>(curve.size())));
        for (const CurvePoint& p : curve) {
            writeFloat(out, p.x);
            writeFloat(out, p.y);
        }
    }
    for (float v : balance)
        writeFloat(out, v);
    return static_cast<bool>(out);
}

bool TonemapSettings::readFrom(std::istream& in, int32_t projectVersion)
{
    if (projectVersion < kFirstStoredVersion)
        return static_cast<bool>(in);

    // Read into a copy so that a damaged or truncated record leaves the
    // current settings as they were.
    TonemapSettings read(*this);
    float* head[] = {&read.fusionSigma, &read.fusionBrightness, &read.fusionShadows,
                     &read.fusionLights, &read.exposure,        &read.compression,
                     &read.blackpoint,  &read.whitepoint,       &read.clarity,
                     &read.contrast,    &read.spare,            &read.saturation,
                     &read.vibrance,    &read.midtones,         &read.shadows,
                     &read.lights,      &read.temperature,      &read.tint};
    for (float* v : head)
        if (!readFloat(in, *v))
            return false;

    for (CurvePoints& curve : read.toneCurves) {
        uint32_t raw;
        if (!readU32(in, raw))
            return false;
        const int32_t count = static_cast<int32_t>(raw);
        if (count > kMaxStoredCurvePoints)
            return false;
        curve.clear();
        for (int32_t i = 0; i < count; ++i) {
            float x, y;
            if (!readFloat(in, x) || !readFloat(in, y))
                return false;
            if (!std::isfinite(x) || !std::isfinite(y))
                return false;
            curve.push_back(CurvePoint{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)});
        }
        // The tables need at least a segment to sample.
        if (curve.size() < 2)
            setIdentity(curve);
    }
    for (float& v : read.balance)
        if (!readFloat(in, v))
            return false;
    if (!in)
        return false;

    read.recomputeFusionFactors();
    *this = read;
    return true;
}

bool TonemapSettings::checkNeutral()
{
    colorBalanceActive = saturation != 1.0f || vibrance != 1.0f || temperature != 0.0f || tint != 0.0f;
    baseCurveActive = contrast != 0.0f || midtones != 0.0f || shadows != 0.0f || lights != 0.0f;
    mixActive = std::any_of(std::begin(balance), std::end(balance), [](float v) { return v != 0.0f; });
    masterCurveModified = curveModified(toneCurves[0]);
    channelCurvesModified =
        curveModified(toneCurves[1]) || curveModified(toneCurves[2]) || curveModified(toneCurves[3]);
    return colorBalanceActive || mixActive || masterCurveModified || channelCurvesModified ||
           clarity != 0.0f || contrast != 0.0f || midtones != 0.0f || shadows != 0.0f || lights != 0.0f;
}

void TonemapSettings::resetAdjustments(bool onlyBalanceAndCurves)
{
    if (!onlyBalanceAndCurves) {
        clarity = contrast = midtones = shadows = lights = spare = temperature = tint = 0.0f;
        saturation = vibrance = 1.0f;
        colorBalanceActive = baseCurveActive = false;
        gainR = gainG = gainB = 1.0f;
        std::fill(std::begin(gainVector), std::end(gainVector), 1.0f);
    }
    std::fill(std::begin(balance), std::end(balance), 0.0f);
    mixActive = false;
    resetCurve0();
    resetCurve1();
    resetCurve2();
    resetCurve3();
    masterCurveModified = false;
    channelCurvesModified = false;
}

} // namespace vdr
