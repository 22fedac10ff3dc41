#pragma once

// The photometric model of one input image and the look-up tables through
// which rendering corrects its pixels. A pixel value v of channel c at the
// normalised radius r is linearised through the response curve, divided by
// the exposure gain, by the channel's white-balance factor (red and blue
// only) and by the vignetting factor V(r), and mapped back through the
// response curve and the output levels.
//
// Built and changed on one thread; rendering reads the tables from many
// workers at once and never writes them, so an object must not be updated
// while a render that uses it runs.

#include <array>
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>

namespace vdr {
struct half;
class InternalCMS;
} // namespace vdr

namespace vdr::KvRegistration {

inline constexpr int responseSamples = 1024;

// The parameter block widened to doubles, as export and import exchange it.
struct ExposureRecord {
    uint8_t vignettingEnabled = 0;
    double exposure = 1.0;
    double vignetting[3] = {0.1, 0.1, 0.1};
    double responseCoefficients[5] = {3.55, -0.6, 0.17, -0.03, 0.0};
    double exposureScale = 1.0;
    double correctionStrength = 1.0;
    double globalExposure = 1.0;
    double fittedWhiteBalance[3] = {1.0, 1.0, 1.0};
    double colorBalance[3] = {1.0, 1.0, 1.0};
    double whiteBalanceReference[3] = {1.0, 1.0, 1.0};
};

// One image's photometric parameters as the photometric fit reads and
// writes them (also the record the camera geometry takes its exposure from).
struct PhotometricImageParams {
    float exposure = 1.0f;
    double metadataExposureValue = -1000.0; // -1000: the metadata has none
    double responseCoefficients[5] = {3.55, -0.6, 0.17, -0.03, 0.0};
    float vignetting[3] = {0.1f, 0.1f, 0.1f};
    bool vignettingEnabled = false;
    float whiteBalance[3] = {1.0f, 1.0f, 1.0f}; // red, green, blue
    bool whiteBalanceEnabled = false;
    bool fixed = false; // a reference image: exposure and gains are not fitted
};
using ExposureParams = PhotometricImageParams;

class ExposureCorrection {
public:
    // Size of the stored stream form (without the presence flag the camera
    // geometry writes in front of it).
    static constexpr int streamFormBytes = 177;

    ExposureCorrection();
    // Copies the parameter block and the derived fields; the tables are
    // rebuilt, never copied.
    ExposureCorrection(const ExposureCorrection& other);
    // Reads the stream form of a project of `version`, upgrading older forms.
    // A short read leaves the defaults for what is missing; check the stream.
    ExposureCorrection(std::istream& in, int32_t version);
    ExposureCorrection& operator=(const ExposureCorrection&) = delete;
    ~ExposureCorrection();

    void reset();
    void exportParameters(ExposureRecord& out) const;
    // Narrows the record into the parameter block; a vignetting coefficient
    // that is not finite as a float becomes 0. The tables are not rebuilt.
    void importParameters(const ExposureRecord& in);
    // Writes the full current stream form (177 bytes); true while the stream is good.
    bool writeStreamForm(std::ostream& out) const;
    // -log2 of the exposure gain, from the parameter block.
    float logExposure() const;
    void whiteBalanceGains(float& red, float& blue, float& inverseRed, float& inverseBlue) const;
    // Rebuilds every derived field and table from the parameter block.
    void updateLUTs();

    // 8-bit tables: channel 0 green, 1 red, 2 blue. Null until first built.
    const uint8_t* channelLut8(int channel) const { return lut8[channel * 2].get(); }
    // 257 rows of 256 bytes; row = clamp(trunc(r * 256), 0, 255). Filled on
    // the first call after updateLUTs (from any thread: the render workers
    // call this per pixel), with the values updateLUTs saw.
    const uint8_t* channelLut8Vignetted(int channel) const
    {
        if (!vignettedFilled.load(std::memory_order_acquire))
            fillVignettedTablesOnce();
        return lut8[channel * 2 + 1].get();
    }
    bool whiteBalanceActive() const { return redFactor != 1.0f || blueFactor != 1.0f; }

    // ---- Correction of sampled pixels (every render-in kernel that corrects).
    // Each removes exposure, white balance and vignetting from one source
    // pixel and converts it into the destination type: the fusion form
    // (correctForFusion...) multiplies by fusionGain, the plain form
    // (correct...) by inverseExposureGain, the bracketed form writes three
    // pixels at inverseExposureGain x 1, x 0.5 and x 2. `radius` is the
    // point's normalised distance from the image centre, read only when
    // vignetting is on. Conversions between integer and floating-point kinds
    // take the render's colour conversion. RGBA8 into RGBA8 has no plain form
    // (the byte tables serve it), float into float none at all, and half into
    // float's plain form is correctHalfToFloat.
    // Into RGBA8 pixels.
    void correctForFusion8To8(const uint8_t* source, uint8_t* out, float radius) const;
    void correctBracketed8To8(const uint8_t* source, uint8_t* out1, uint8_t* out2, uint8_t* out3, float radius) const;
    void correctForFusion16To8(const uint16_t* source, uint8_t* out, float radius) const;
    void correctBracketed16To8(const uint16_t* source, uint8_t* out1, uint8_t* out2, uint8_t* out3, float radius) const;
    void correct16To8(const uint16_t* source, uint8_t* out, float radius) const;
    void correctForFusionFloatTo8(const float* source, uint8_t* out, float radius, const InternalCMS* cms) const;
    void correctBracketedFloatTo8(const float* source, uint8_t* out1, uint8_t* out2, uint8_t* out3,
                                  float radius, const InternalCMS* cms) const;
    void correctFloatTo8(const float* source, uint8_t* out, float radius, const InternalCMS* cms) const;
    void correctForFusionHalfTo8(const half* source, uint8_t* out, float radius, const InternalCMS* cms) const;
    void correctBracketedHalfTo8(const half* source, uint8_t* out1, uint8_t* out2, uint8_t* out3,
                                 float radius, const InternalCMS* cms) const;
    void correctHalfTo8(const half* source, uint8_t* out, float radius, const InternalCMS* cms) const;
    // Into RGBA16 pixels.
    void correctForFusion8To16(const uint8_t* source, uint16_t* out, float radius) const;
    void correctBracketed8To16(const uint8_t* source, uint16_t* out1, uint16_t* out2, uint16_t* out3,
                               float radius) const;
    void correct8To16(const uint8_t* source, uint16_t* out, float radius) const;
    void correctForFusion16To16(const uint16_t* source, uint16_t* out, float radius) const;
    void correctBracketed16To16(const uint16_t* source, uint16_t* out1, uint16_t* out2, uint16_t* out3,
                                float radius) const;
    void correct16To16(const uint16_t* source, uint16_t* out, float radius) const;
    void correctForFusionFloatTo16(const float* source, uint16_t* out, float radius, const InternalCMS* cms) const;
    void correctBracketedFloatTo16(const float* source, uint16_t* out1, uint16_t* out2, uint16_t* out3,
                                   float radius, const InternalCMS* cms) const;
    void correctFloatTo16(const float* source, uint16_t* out, float radius, const InternalCMS* cms) const;
    void correctForFusionHalfTo16(const half* source, uint16_t* out, float radius, const InternalCMS* cms) const;
    void correctBracketedHalfTo16(const half* source, uint16_t* out1, uint16_t* out2, uint16_t* out3,
                                  float radius, const InternalCMS* cms) const;
    void correctHalfTo16(const half* source, uint16_t* out, float radius, const InternalCMS* cms) const;
    // Into float pixels.
    void correctForFusion8ToFloat(const uint8_t* source, float* out, float radius, const InternalCMS* cms) const;
    void correctBracketed8ToFloat(const uint8_t* source, float* out1, float* out2, float* out3,
                                  float radius, const InternalCMS* cms) const;
    void correct8ToFloat(const uint8_t* source, float* out, float radius, const InternalCMS* cms) const;
    void correctForFusion16ToFloat(const uint16_t* source, float* out, float radius, const InternalCMS* cms) const;
    void correctBracketed16ToFloat(const uint16_t* source, float* out1, float* out2, float* out3,
                                   float radius, const InternalCMS* cms) const;
    void correct16ToFloat(const uint16_t* source, float* out, float radius, const InternalCMS* cms) const;
    void correctForFusionHalfToFloat(const half* source, float* out, float radius) const;
    void correctBracketedHalfToFloat(const half* source, float* out1, float* out2, float* out3, float radius) const;
    // Into half pixels.
    void correctForFusion8ToHalf(const uint8_t* source, half* out, float radius, const InternalCMS* cms) const;
    void correctBracketed8ToHalf(const uint8_t* source, half* out1, half* out2, half* out3,
                                 float radius, const InternalCMS* cms) const;
    void correct8ToHalf(const uint8_t* source, half* out, float radius, const InternalCMS* cms) const;
    void correctForFusion16ToHalf(const uint16_t* source, half* out, float radius, const InternalCMS* cms) const;
    void correctBracketed16ToHalf(const uint16_t* source, half* out1, half* out2, half* out3,
                                  float radius, const InternalCMS* cms) const;
    void correct16ToHalf(const uint16_t* source, half* out, float radius, const InternalCMS* cms) const;
    void correctForFusionFloatToHalf(const float* source, half* out, float radius) const;
    void correctBracketedFloatToHalf(const float* source, half* out1, half* out2, half* out3, float radius) const;
    void correctFloatToHalf(const float* source, half* out, float radius) const;
    void correctForFusionHalfToHalf(const half* source, half* out, float radius) const;
    void correctBracketedHalfToHalf(const half* source, half* out1, half* out2, half* out3, float radius) const;
    void correctHalfToHalf(const half* source, half* out, float radius) const;

    // Rebuilds linearizeBytes from linearizeCurve (updateLUTs does; a caller
    // that sets the curve by hand calls it after).
    void fillLinearizeBytes();
    // Linear B, G, R of a 16-bit pixel through linearizeCurve; out[3] = 0.
    void linearize16(const uint16_t* source, float* out) const;
    // Each value below 1 through outputCurveUnit; 1 and more pass unchanged.
    void applyOutputCurve(float* bgr) const;
    // The linear value that outputCurveUnit takes to `shown` (0..1): the
    // output levels undone, then linearizeCurve.
    float linearizeShown(float shown) const;
    // As applyOutputCurve, but 1 and more become the curve's last entry.
    void applyOutputCurveBracketed(float* bgr) const;
    // Gains and vignetting on a half pixel taken as linear light, into four
    // floats; the opacity is copied.
    void correctHalfToFloat(const half* source, float* out, float radius) const;

    // Parameter block.
    bool vignettingEnabled = false;
    float exposure = 1.0f;
    float vignetting[3] = {0.1f, 0.1f, 0.1f};
    double responseCoefficients[5] = {3.55, -0.6, 0.17, -0.03, 0.0};
    float fittedWhiteBalance[3] = {1.0f, 1.0f, 1.0f};
    float colorBalance[3] = {1.0f, 1.0f, 1.0f};
    float whiteBalanceReference[3] = {1.0f, 1.0f, 1.0f};
    float exposureScale = 1.0f;
    float correctionStrength = 1.0f;
    float globalExposure = 1.0f;
    bool useFittedWhiteBalance = false;
    int32_t blackLevel = 0;
    int32_t whiteLevel = 255;

    // Derived fields.
    float levelScale = 1.0f;
    float blackLevelValue = 0.0f;
    float exposureGain = 1.0f;
    // What kernels that divide by the gain multiply with: 1 when the gain is 0 or NaN.
    float inverseExposureGain = 1.0f;
    float redFactor = 1.0f;
    float blueFactor = 1.0f;
    float inverseRedFactor = 1.0f;
    float inverseBlueFactor = 1.0f;
    // Set per image by exposure fusion and HDR blending; untouched by updateLUTs.
    float fusionGain = 1.0f;

    // Tables over the sample points i / 1023 of the unit interval.
    std::array<float, responseSamples> responseCurve{};   // linear -> pixel value
    std::array<float, responseSamples> linearizeCurve{};  // pixel value -> linear
    std::array<uint8_t, responseSamples> outputCurve8{};
    std::array<float, responseSamples> outputCurve16{};
    std::array<float, responseSamples> outputCurveUnit{};
    std::array<float, responseSamples> vignettingCurve{};
    // Byte j to linear: linearizeCurve read at j / 255, as every wider pixel
    // type reads a value, so that the identity keeps every byte.
    std::array<float, 256> linearizeBytes{};

private:
    // The correction of the default parameters with its tables built the
    // ordinary way, once per process: reset copies its tables.
    struct DefaultTables {};
    explicit ExposureCorrection(DefaultTables);
    static const ExposureCorrection& defaults();
    void setDefaults();
    void fillPlainTables();
    // What the vignetted tables are built from besides the curves, as
    // updateLUTs left it (callers may change the parameter block later).
    struct VignettedInputs {
        float vignetting[3];
        float correctionStrength;
        float inverseExposureGain, inverseRedFactor, inverseBlueFactor;
        float levelScale;
        int32_t blackLevel;
        bool balance;
    };
    void fillVignettedTables(const VignettedInputs& in) const;
    void fillVignettedTablesOnce() const;

    // Green plain, green vignetted, red plain, red vignetted, blue plain,
    // blue vignetted; allocated on first use and kept.
    std::unique_ptr<uint8_t[]> lut8[6];
    // Most readers of a correction never use the 200 kB of vignetted tables
    // (a project load builds a correction per image and several per
    // change): updateLUTs only records their inputs, and the first reader
    // fills them.
    VignettedInputs vignettedInputs{};
    mutable std::atomic<bool> vignettedFilled{true};
    mutable std::mutex vignettedMutex;
};

// A 256-entry table that re-exposes an 8-bit value by 1 / factor through the
// response curve of `coefficients` (truncated, no levels).
void exposureLUT8(uint8_t out[256], float factor, const double coefficients[5]);

} // namespace vdr::KvRegistration
