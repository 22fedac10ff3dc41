#pragma once

#include <cstdint>
#include <iosfwd>

#include "color/ToneCurve.h"

namespace vdr {

// Tone-mapping, colour-adjustment, tone-curve and exposure-fusion settings of
// a panorama; part of its options and stored in project files.
struct TonemapSettings {
    // Project files store this record from this version on.
    static constexpr int32_t kFirstStoredVersion = 48;
    // Upper bound of a stored curve's point count; larger counts mark a damaged file.
    static constexpr int32_t kMaxStoredCurvePoints = 4096;

    float fusionBrightness = 0.5f;
    float fusionShadows = 0.0f;
    float fusionLights = 0.0f;
    float fusionLightsFactor = 15.432098f;
    float fusionShadowsFactor = 15.432098f;
    // Set by the constructor only: not reset by setDefaults, not copied by
    // copyTo, not stored. The render and fusion kernels read them.
    float contrastFactor = 0.5f;
    float fusionExposureWeight = 1.0f;
    float fusionSpreadWeight = 0.5f;
    bool toneStageEnabled = true;
    bool fusionSqrtDomain = true;
    float exposure = 0.0f;
    float compression = 0.0f;
    float blackpoint = 0.0f;
    float whitepoint = 0.0f;
    float whiteScale = 1.0f;
    float clarity = 0.0f;
    float contrast = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float lights = 0.0f;
    float spare = 0.0f;
    float saturation = 1.0f;
    float vibrance = 1.0f;
    float temperature = 0.0f;
    float tint = 0.0f;
    bool colorBalanceActive = false;
    bool baseCurveActive = false;
    float gainR = 1.0f;
    float gainG = 1.0f;
    float gainB = 1.0f;
    // Pixel memory order B, G, R, fourth.
    float gainVector[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // LightsR, LightsG, LightsB, MidtonesR, MidtonesG, MidtonesB, ShadowsR, ShadowsG, ShadowsB.
    float balance[9] = {};
    bool mixActive = false;
    // Master ("RGB"), red, green, blue; points in [0, 1], sorted by x.
    CurvePoints toneCurves[4];
    bool masterCurveModified = false;
    bool channelCurvesModified = false;
    float fusionSigma = 0.18f;

    TonemapSettings();

    void setDefaults();
    void resetCurve0();
    void resetCurve1();
    void resetCurve2();
    void resetCurve3();
    // Every field except the constructor-only ones and mixActive.
    void copyTo(TonemapSettings& target) const;

    // The stored form: raw little-endian 4-byte values. readFrom reads
    // nothing below kFirstStoredVersion and keeps the previous values when
    // the stored form is truncated or damaged.
    bool readFrom(std::istream& in, int32_t projectVersion);
    bool writeTo(std::ostream& out) const;

    bool checkNeutral();
    void resetAdjustments(bool onlyBalanceAndCurves);

    void recomputeFusionFactors();
    // More than two points, or two points other than (0, 0) and (1, 1).
    static bool curveModified(const CurvePoints& curve);
};

} // namespace vdr
