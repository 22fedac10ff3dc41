#pragma once

// The photometric fit: per-image exposure gains, optionally a common
// vignetting polynomial, a common camera response curve and per-image red
// and blue gains, estimated from overlap samples in a fixed sequence of
// least-squares stages.

#include "registration/ExposureCorrection.h"
#include "registration/MinimizeTask.h"

#include <cstdint>
#include <functional>
#include <array>
#include <vector>

namespace vdr {
struct OverlapSample;
}

namespace vdr::KvRegistration {

struct PhotometricStage {
    bool globalOnly = false;
    bool useKnownVignetting = false;
    bool keepResponse = false;
    bool fitVignetting = false;
    bool perChannel = false;
    const char* afterFormat = "RMSER (Exposure): %.4f";
    const char* beforeFormat = "\nRMSER vorher (Exposure): %.4f \n";
};

// The stage sequence of optimizePhotometric. With holdExposures (and a
// response to fit) the images keep the exposures their metadata gives while
// the response and the vignetting are fitted.
std::vector<PhotometricStage> photometricStages(bool fitVignetting, bool vignettingKnown, bool keepResponse,
                                                bool fitWhiteBalance, bool holdExposures);

class MinimizeExposureTask : public MinimizeTask {
public:
    MinimizeExposureTask(int32_t imageCount, PhotometricImageParams* images, const OverlapSample* samples,
                         int32_t sampleCount, bool globalOnly, bool fitVignetting, bool useKnownVignetting,
                         bool keepResponse, bool perChannel);

    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t parameter,
                              int32_t* counter) override;
    void parameterBounds(double* lower, double* upper, double* relative) override;
    void evaluate(const double* x, double* residuals, int32_t previousColumn, int32_t column,
                  const int32_t* runs) override;
    bool usesLineSearch() const override { return true; }
    bool evaluatesRows() const override { return true; }
    int32_t prepareRows(const double* x, const double* steps) override;
    void prepareRowPiece(int32_t piece) override;
    void rowResiduals(const int32_t* rows, int32_t count, const double* x, int32_t column,
                      double* out) const override;

    void writeBack(int32_t image);
    double residualOf(int32_t k, const double* x, const float* linearize, const float* response) const;

    bool globalOnly = false;
    bool fitVignetting = false;
    bool useKnownVignettingFlag = false;
    bool keepResponse = false;
    bool perChannel = false;
    int32_t globalParameterCount = 0;
    int32_t parametersPerImage = 1;
    bool useKnownVignetting = false;
    double knownVignetting[3] = {0, 0, 0};
    double fixedResponse[5] = {0, 0, 0, 0, 0};
    int32_t freeImageCount = 0;
    int32_t fixedImageCount = 0;
    int32_t imageCount = 0;
    PhotometricImageParams* images = nullptr;
    std::vector<int32_t> parameterImage;
    std::vector<int32_t> imageParameter;
    const OverlapSample* samples = nullptr;
    std::vector<double> residualBuffer;

private:
    // Per worker slot: the linearize curve, then the response curve, and
    // the coefficients they were made from (a slot that already holds the
    // curves of the coefficients asked for keeps them).
    std::vector<float> curveBuffers_;
    std::vector<std::array<double, 5>> curveCoefficients_;
    std::vector<uint8_t> curvesHeld_;
    // A row pass's curves: the linearize and response curves of the
    // prepared point, then of each moved response coefficient.
    std::vector<float> rowCurves_;
    std::array<std::array<double, 5>, 6> rowCoefficients_{};
    std::vector<uint8_t> rowCurvesHeld_;
    std::array<int32_t, 6> rowPieces_{};
    int32_t firstResponseParameter_ = 0;
};

// sqrt(sum r^2 / m) at the task's parameters; 0 without samples.
double rmsError(MinimizeExposureTask& task);

void normalizeExposures(PhotometricImageParams* images, int32_t imageCount);

// holdExposures: the records' exposure values are known and differ, as in
// bracketed sets. Overlap samples alone cannot tell a steeper response from
// exposures further apart (both map one image's values onto the other's
// alike), and a fit that trades one for the other reads the brackets a
// tenth of a stop or more apart from what the camera shot, so the exposures
// stay at the ratios of the values while the response is fitted.
void optimizePhotometric(const OverlapSample* samples, int32_t sampleCount, PhotometricImageParams* images,
                         int32_t imageCount, bool fitVignetting, bool vignettingKnown, bool keepResponse,
                         bool fitWhiteBalance, bool holdExposures, const LMProgressRange* range,
                         const std::function<void(double)>& progress);

} // namespace vdr::KvRegistration
