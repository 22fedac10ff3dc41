#include "panorama/RegistrationConfig.h"

namespace vdr {

bool _REGISTRATION_CONFIG::setDefaults()
{
    detectorKind = 0;
    keptScale1 = 1.0;
    keptScale2 = 1.0;
    responseThreshold = 60.0;
    sampleStep = 2;
    gridDivisions = 8;
    maxDescriptorDistance = 0.4;
    maxOverlapDistance = 0.34;
    ratioThreshold = 0.772;
    overlapRatioThreshold = 0.79;
    maxHammingDistance = 69;
    binaryRatioThreshold = 0.78;
    contrastThreshold = 8.0;
    edgeRatio = 2.9;
    maxOffset = 1.5;
    ransacTwoStage = 1;
    ransacIterations = 2000;
    homographyIterations = 1000;
    skyWeightFactor = 0.12;
    retryBatches = 1;
    keptFlag = 1;
    keptBound1 = 5.0;
    keptBound2 = 1.5;
    const double kind1[5] = {0.1, 0.1, 0.1, 0.1, 0.02};
    const double fisheye[5] = {0.5, 0.5, 0.5, 0.5, 0.1};
    const double other[5] = {0.8, 0.8, 0.8, 0.8, 0.1};
    for (int i = 0; i < 5; ++i) {
        lensBoundsKind1[i] = kind1[i];
        lensBoundsFisheye[i] = fisheye[i];
        lensBoundsOther[i] = other[i];
    }
    exposureWorkSize = 64;
    keptExposureCount = 200;
    exposureSamplesPerPair = 100;
    exposureSamplerParameter = 0.2;
    maxExposureSamples = 10000;
    qualityLevel = 1;
    return applyQualityPreset(1);
}

bool _REGISTRATION_CONFIG::applyQualityPreset(int32_t level)
{
    const int32_t oldDetectionSize = detectionSize;
    const int32_t oldPyramidSize = pyramidDetectionSize;
    const int32_t oldPairPoints = maxPairControlPoints;
    const int32_t oldMaxFeatures = maxFeatures;

    qualityLevel = level;
    ransacIterations = 2400;
    homographyIterations = 1200;
    homographyIterationsWide = 2500;
    ransacDistanceRatio = 0.015;
    ransacAngle = 18.0;
    ransacScaleLimit = 1.5;
    keptRansac1 = 0.03;
    keptRansac2 = 0.96;
    keptRansac3 = 1.0;
    keptRansac4 = 10.0;
    homographyOnly = 0;
    homographyLimit = 1.5;
    homographyAngle = 60.0;
    homographyDistanceRatio = 0.015;
    homographyLimitWide = 2.0;
    homographyAngleWide = 60.0;
    homographyDistanceRatioWide = 0.03;

    struct Preset {
        int32_t detectionSize, pyramidDetectionSize, maxFeatures, pointsPerGridCell, minSearchChecks,
            maxSearchChecks, maxPairControlPoints;
    };
    static constexpr Preset presets[4] = {
        {540, 960, 1500, 25, 200, 480, 15},
        {600, 1280, 2560, 48, 200, 780, 30},
        {640, 1440, 3200, 48, 200, 960, 32},
        {680, 1600, 4000, 64, 200, 1440, 48},
    };
    if (level == -1) {
        detectionSize = 480;
        pyramidDetectionSize = 500;
        maxFeatures = detectorKind == 1 ? 1400 : 1000;
        // With the divisions found at the call: the fastest level spreads its
        // budget over the grid instead of a fixed count per cell.
        pointsPerGridCell = gridDivisions > 0 ? maxFeatures / (gridDivisions * gridDivisions) : 0;
        minSearchChecks = 120;
        maxSearchChecks = 225;
        maxPairControlPoints = 12;
        ratioThreshold = 0.775;
        ransacIterations = 1200;
        homographyIterations = 650;
    } else if (level >= 0 && level <= 3) {
        const Preset& p = presets[level];
        detectionSize = p.detectionSize;
        pyramidDetectionSize = p.pyramidDetectionSize;
        maxFeatures = p.maxFeatures;
        pointsPerGridCell = p.pointsPerGridCell;
        minSearchChecks = p.minSearchChecks;
        maxSearchChecks = p.maxSearchChecks;
        maxPairControlPoints = p.maxPairControlPoints;
        ratioThreshold = 0.74;
        sampleStep = 1;
        responseThreshold = 60.0;
        contrastThreshold = 8.0;
        edgeRatio = 2.87;
        maxOffset = 1.0;
    }
    gridDivisions = 8;
    return detectionSize != oldDetectionSize || pyramidDetectionSize != oldPyramidSize ||
           maxPairControlPoints != oldPairPoints || maxFeatures != oldMaxFeatures;
}

_REGISTRATION_CONFIG& defaultRegistrationConfig()
{
    static _REGISTRATION_CONFIG config = [] {
        _REGISTRATION_CONFIG c;
        c.setDefaults();
        return c;
    }();
    return config;
}

} // namespace vdr
