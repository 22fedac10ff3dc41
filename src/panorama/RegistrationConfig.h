#pragma once

// The tuning record of feature detection, matching, RANSAC filtering, lens
// bounds and exposure sampling. One process-wide default (filled at start-up
// by setDefaults) and one copy per document inside its options, rewritten by
// the quality presets -1 (fastest) to 3 (highest).
//
// Fields marked "kept" are written by setDefaults or the presets but read by
// no operation; they stay so that the record keeps its meaning field by field.

#include <cstdint>

namespace vdr {

struct _REGISTRATION_CONFIG {
    int32_t detectorKind = 0; // 1 selects the pyramid feature detector
    int32_t detectionSize = 600;
    int32_t pyramidDetectionSize = 1280;
    double keptScale1 = 1.0;
    double keptScale2 = 1.0;
    double responseThreshold = 60.0;
    int32_t sampleStep = 2;
    int32_t maxFeatures = 2560;
    int32_t gridDivisions = 8;
    int32_t pointsPerGridCell = 48;
    int32_t minSearchChecks = 200;
    int32_t maxSearchChecks = 780;
    int32_t maxPairControlPoints = 30;
    double maxDescriptorDistance = 0.4;
    double maxOverlapDistance = 0.34;
    double ratioThreshold = 0.772;
    double overlapRatioThreshold = 0.79;
    int32_t maxHammingDistance = 69;
    double binaryRatioThreshold = 0.78;
    double contrastThreshold = 8.0;
    double edgeRatio = 2.9;
    double maxOffset = 1.5;
    uint8_t ransacTwoStage = 1;
    int32_t ransacIterations = 2000;
    int32_t homographyIterations = 1000;
    int32_t homographyIterationsWide = 2500;
    double ransacDistanceRatio = 0.015;
    double ransacAngle = 18.0;
    double ransacScaleLimit = 1.5;
    double keptRansac1 = 0.03;
    double keptRansac2 = 0.96;
    double keptRansac3 = 1.0;
    double keptRansac4 = 10.0;
    uint8_t homographyOnly = 0;
    double homographyLimit = 1.5;
    double homographyAngle = 60.0;
    double homographyDistanceRatio = 0.015;
    double homographyLimitWide = 2.0;
    double homographyAngleWide = 60.0;
    double homographyDistanceRatioWide = 0.03;
    double skyWeightFactor = 0.12;
    // Read from the process-wide default only.
    uint8_t retryBatches = 1;
    uint8_t keptFlag = 1;
    double keptBound1 = 5.0;
    double keptBound2 = 1.5;
    // Bound factors of the lens parameters (four coefficients, then the
    // further lens parameters); read from the process-wide default only.
    double lensBoundsKind1[5] = {0.1, 0.1, 0.1, 0.1, 0.02};
    double lensBoundsFisheye[5] = {0.5, 0.5, 0.5, 0.5, 0.1};
    double lensBoundsOther[5] = {0.8, 0.8, 0.8, 0.8, 0.1};
    int32_t exposureWorkSize = 64;
    int32_t keptExposureCount = 200;
    int32_t exposureSamplesPerPair = 100;
    double exposureSamplerParameter = 0.2;
    int32_t maxExposureSamples = 10000;
    int32_t qualityLevel = 1;

    // Writes every default, then applies level 1; returns that call's result.
    bool setDefaults();
    // Rewrites the preset fields for `level`; true when detectionSize,
    // pyramidDetectionSize, maxPairControlPoints or maxFeatures changed.
    // Levels outside -1..3 set only the common fields and qualityLevel.
    bool applyQualityPreset(int32_t level);
};

// The process-wide default, filled by setDefaults at start-up.
_REGISTRATION_CONFIG& defaultRegistrationConfig();

} // namespace vdr
