#pragma once

// The warp model of one single-row image: for a pixel of the image's
// cylindrical (or spherical) strip, the source point to sample and the
// brightness falloff correction to apply there. Built once per warp, then
// only read, from many threads at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/ProjectionParams.h"

namespace vdr {

namespace KvRegistration {
class ExposureCorrection;
class ImageDistortion;
} // namespace KvRegistration

namespace singlerow {

struct StripMapping {
    using ExposureCorrection = KvRegistration::ExposureCorrection;
    using ImageDistortion = KvRegistration::ImageDistortion;

    StripMapping();
    ~StripMapping();
    StripMapping(const StripMapping&) = delete;
    StripMapping& operator=(const StripMapping&) = delete;

    bool legacy = false;
    bool falloff = false;
    double filmA = 0.0; // film width, or (legacy) the film diagonal, mm
    double filmHeight = 0.0;
    double focalPx = 0.0;
    double focal = 0.0;
    double focalSquared = 0.0;
    double focalInverse = 0.0;
    double centerX = 0.0;
    double horizonRow = 0.0;
    double tiltOffset = 0.0;
    double tilt = 0.0;
    double tiltTan = 0.0;
    double centerY = 0.0;
    double tiltTanLegacy = 0.0;
    double barrelCenterX = 0.0;
    double barrelCenterY = 0.0;
    double barrelK = 0.0;
    double barrelK1 = 1.0;
    double barrelNorm = 0.0;
    const ImageDistortion* distortion = nullptr;
    int32_t firstColumn = 0;
    int32_t stripWidth = 0;
    bool barrel = false;
    bool spherical = false;
    bool tilted = false;
    // The view's turn about its optical axis (standard model only): the
    // point the model finds for a camera square to the row's axis is turned
    // about the image's centre by it before the lens is applied.
    bool rolled = false;
    double rollCos = 1.0;
    double rollSin = 0.0;
    tProjectionParams projection;
    uint8_t curve8[256] = {};
    std::vector<uint16_t> curve16; // 65536 entries once built
    double falloffCenterX = 0.0;
    double falloffCenterY = 0.0;
    double falloffRadius = 0.0;
    double falloffStrength = 0.0; // percent
    double falloffShape = 0.0;
    std::unique_ptr<ExposureCorrection> exposure;
};

// The whole set-up: geometry of the chosen variant, then the falloff.
// filmWidth and filmHeight are whole millimetres; strength is in percent.
void initMapping(StripMapping& m, bool legacy, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                 double focalMm, double horizon, double k, const KvRegistration::ImageDistortion* distortion,
                 bool spherical, double strength, double shape, bool sixteenBit,
                 const KvRegistration::ExposureCorrection* exposure);
void initStandardMapping(StripMapping& m, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                         double focalMm, double horizon, double k,
                         const KvRegistration::ImageDistortion* distortion, bool spherical);
void initLegacyMapping(StripMapping& m, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                       double focalMm, double horizon, double k, const KvRegistration::ImageDistortion* distortion,
                       bool spherical);
void initFalloff(StripMapping& m, const KvRegistration::ExposureCorrection* exposure, int32_t W, int32_t H,
                 double strength, double shape, bool sixteenBit);
// Turns the view by `degrees` about its optical axis (positive: the image's
// right edge lies higher in the scene than the camera square to the row's
// axis would hold it). 0 leaves the model as set up; the legacy model keeps
// no roll. The strip's column range stays the one found along the horizon.
void setRoll(StripMapping& m, double degrees);

// Strip pixel (x, y) to the source point (sx, sy). Points outside the source
// come back as they are; the sampler treats them as empty.
void mapPoint(const StripMapping& m, double x, double y, double& sx, double& sy);
void mapPointLegacy(const StripMapping& m, double x, double y, double& sx, double& sy);

// The falloff correction of one sampled pixel (B, G, R, fourth channel)
// taken at the source point (sx, sy).
void correctFalloff8(const StripMapping& m, uint8_t* pixel, double sx, double sy);
void correctFalloff16(const StripMapping& m, uint16_t* pixel, double sx, double sy);

} // namespace singlerow
} // namespace vdr
