#pragma once

#include <cstdint>

#include "color/ToneCurve.h"

namespace vdr {

class InternalCMS;
struct TonemapSettings;

// A smooth 1-D cubic through sorted control points: Hermite segments with
// averaged secant tangents, flattened where the data is flat.
class CubicSpline {
public:
    CubicSpline(const float* xs, const float* ys, int count);
    float evaluate(float x) const;

private:
    static constexpr int kMaxPoints = 16;
    int count = 0;
    double xs[kMaxPoints] = {};
    double ys[kMaxPoints] = {};
    double tangents[kMaxPoints] = {};
};

// Fits a CubicSpline through count points with increasing x (at most 16;
// further points are ignored) and samples it at k / 256 for k = 0..256.
void fitCubicSpline(const float* xs, const float* ys, int count, float* table257);

// 1.5 times the uniform cubic B-spline over (-1, 1); 1 at x = 0.
float cubicBSplineKernel(float x);

// Transparency (0 = opaque) of a half opacity given as its bit pattern.
uint8_t halfOpacityToTransparency8(uint16_t halfOpacity);
uint16_t halfOpacityToTransparency16(uint16_t halfOpacity);

namespace hdr {

namespace hdrTools {
// Merge weights of n samples: a hat over [0, 1] with a small floor.
void createDebevecWeights(float* table, int n);
} // namespace hdrTools

// Start-up tables of the HDR code, filled by initHdrTables before the pools
// start and only read afterwards.
extern float debevecWeights[1024];
extern float highlightTable[257];
extern float shadowZone[257];
extern float highlightZone[257];
extern float midtoneZone[257];
// Luminance weights of the linear working space in pixel memory order B, G, R, fourth.
extern const float lumaWeights[4];

void initHdrTables();

// Turns linear HDR pixels (RGBA half or float in the working space) into 8- or
// 16-bit pixels of the panorama's colour space, tone-mapping merged HDR
// results and applying the colour and curve adjustments on the way. update()
// rebuilds every table after a settings or HDR-mode change; conversions then
// only read the tables and may run on many threads at once.
class PostProcessTonemap {
public:
    using PixelOp = float (*)(const PostProcessTonemap*, float* pixel);

    PostProcessTonemap() = default;
    PostProcessTonemap(TonemapSettings* settings, int32_t* hdrMode, InternalCMS* cms);
    PostProcessTonemap(const PostProcessTonemap&) = delete;
    PostProcessTonemap& operator=(const PostProcessTonemap&) = delete;

    void update();

    // Converts the pixels [start, end) of one row from RGBA half (0x100000) or
    // float (0x400000) into RGBA 8-bit (4), 16-bit (4096) or 8192. Other type
    // pairs convert nothing. forceOpaque then marks the destination pixels
    // opaque in the destination's convention.
    void convertRow(const void* source, int32_t sourceType, void* destination,
                    int32_t destinationType, int start, int end, bool forceOpaque) const;

    // The per-pixel operations on four floats B, G, R, opacity in place;
    // 1 when the pixel was changed, 0 when it was left alone.
    static float tonemapPixel(const PostProcessTonemap* self, float* pixel);
    static float colorPixel(const PostProcessTonemap* self, float* pixel);
    static float noPixelOp(const PostProcessTonemap* self, float* pixel);

    void pixelHalfToRgba8(const uint16_t* source, uint8_t* destination) const;
    void pixelHalfToRgba16(const uint16_t* source, uint16_t* destination) const;
    void pixelFloatToRgba8(const float* source, uint8_t* destination) const;
    void pixelFloatToRgba16(const float* source, uint16_t* destination) const;

    void buildToneTable();
    void buildCurveTable();
    void buildToneCurvePoints(float* table257) const;
    void computeGains();
    void buildVibranceTable();
    void buildUserCurveTables();
    void sampleUserCurve(int curve, const float weights[3], float* table257);
    void buildColorMix();

    void tonemapStage(float* pixel) const;
    void adjustStage(float* pixel) const;
    static void applyCurvePreservingHue(float* pixel, const float* table257);

    struct TablePair {
        float value = 0.0f;
        float delta = 0.0f;
    };

    // Fields in the order of the data model.
    PixelOp pixelOp = &noPixelOp;
    TonemapSettings* settings = nullptr;
    int32_t* hdrMode = nullptr;
    InternalCMS* cms = nullptr;
    bool adjustmentsActive = false;
    bool active = false;
    bool tonemap = false;
    float whiteNorm = 1.0f;
    float baseCurve[257] = {};
    TablePair baseCurvePairs[257] = {};
    float vibranceTable[65] = {};
    TablePair vibrancePairs[65] = {};
    float redCurveTable[257] = {};
    float greenCurveTable[257] = {};
    float blueCurveTable[257] = {};
    float masterCurveTable[257] = {};
    float mixRed[257] = {};
    float mixGreen[257] = {};
    float mixBlue[257] = {};
    // Indexed by the bit pattern of a half; holds half bit patterns.
    uint16_t toneTable[65536] = {};
    float curveScratch[64] = {};
    CurvePoints curveScratchPoints;
    // The user curves the master, red, green and blue tables were last
    // sampled from, with the decoding they went through: an update with the
    // same curves keeps the tables instead of sampling them again.
    struct SampledCurve {
        bool valid = false;
        CurvePoints points;
        const InternalCMS* cms = nullptr;
        int32_t colorSpace = -1;
    };
    SampledCurve sampledCurves[4];
    bool sameSampledCurve(int curve) const;
    void noteSampledCurve(int curve);
};

// The process-wide tone mapper over default settings, HDR mode 0 and
// vdr::globalCMS, for dialogs that work without a panorama. Built on first use.
PostProcessTonemap& globalTonemap();

} // namespace hdr
} // namespace vdr
