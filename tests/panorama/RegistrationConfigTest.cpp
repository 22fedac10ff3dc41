#include <gtest/gtest.h>

#include "panorama/RegistrationConfig.h"

using vdr::_REGISTRATION_CONFIG;

TEST(RegistrationConfig, PresetValuesPerLevel)
{
    struct Case {
        int32_t level, detectorKind;
        int32_t detectionSize, maxFeatures, pointsPerGridCell, maxSearchChecks, maxPairControlPoints;
        double ratioThreshold;
        int32_t ransacIterations;
    };
    const Case cases[] = {
        {-1, 1, 480, 1400, 21, 225, 12, 0.775, 1200}, {-1, 0, 480, 1000, 15, 225, 12, 0.775, 1200},
        {0, 0, 540, 1500, 25, 480, 15, 0.74, 2400},   {1, 0, 600, 2560, 48, 780, 30, 0.74, 2400},
        {2, 0, 640, 3200, 48, 960, 32, 0.74, 2400},   {3, 0, 680, 4000, 64, 1440, 48, 0.74, 2400},
    };
    for (const Case& c : cases) {
        _REGISTRATION_CONFIG config;
        config.setDefaults();
        config.detectorKind = c.detectorKind;
        config.applyQualityPreset(c.level);
        EXPECT_EQ(config.detectionSize, c.detectionSize) << "level " << c.level;
        EXPECT_EQ(config.maxFeatures, c.maxFeatures) << "level " << c.level;
        EXPECT_EQ(config.pointsPerGridCell, c.pointsPerGridCell) << "level " << c.level;
        EXPECT_EQ(config.maxSearchChecks, c.maxSearchChecks) << "level " << c.level;
        EXPECT_EQ(config.maxPairControlPoints, c.maxPairControlPoints) << "level " << c.level;
        EXPECT_EQ(config.ratioThreshold, c.ratioThreshold) << "level " << c.level;
        EXPECT_EQ(config.ransacIterations, c.ransacIterations) << "level " << c.level;
        EXPECT_EQ(config.qualityLevel, c.level);
        EXPECT_EQ(config.gridDivisions, 8);
    }
}

TEST(RegistrationConfig, ReturnValuesSayWhetherSizesChanged)
{
    _REGISTRATION_CONFIG config;
    config.setDefaults();
    EXPECT_FALSE(config.applyQualityPreset(1));
    EXPECT_TRUE(config.applyQualityPreset(2));
    EXPECT_FALSE(config.applyQualityPreset(2));

    // Level 4: only the common fields and the level change.
    config.ransacIterations = 5;
    EXPECT_FALSE(config.applyQualityPreset(4));
    EXPECT_EQ(config.qualityLevel, 4);
    EXPECT_EQ(config.detectionSize, 640);
    EXPECT_EQ(config.ransacIterations, 2400);
}

TEST(RegistrationConfig, FastestLevelKeepsRefinementValues)
{
    _REGISTRATION_CONFIG config;
    config.setDefaults();
    EXPECT_EQ(config.edgeRatio, 2.87);
    EXPECT_EQ(config.sampleStep, 1);
    config.applyQualityPreset(0);
    config.applyQualityPreset(-1);
    EXPECT_EQ(config.edgeRatio, 2.87);
    EXPECT_EQ(config.maxOffset, 1.0);

    _REGISTRATION_CONFIG bare;
    bare.setDefaults();
    bare.edgeRatio = 2.9;
    bare.sampleStep = 2;
    bare.applyQualityPreset(-1);
    EXPECT_EQ(bare.edgeRatio, 2.9);
    EXPECT_EQ(bare.sampleStep, 2);
}

TEST(RegistrationConfig, ProcessDefaultHasLensBounds)
{
    const _REGISTRATION_CONFIG& d = vdr::defaultRegistrationConfig();
    EXPECT_EQ(d.lensBoundsKind1[4], 0.02);
    EXPECT_EQ(d.lensBoundsFisheye[0], 0.5);
    EXPECT_EQ(d.lensBoundsOther[3], 0.8);
    EXPECT_EQ(d.qualityLevel, 1);
    EXPECT_EQ(d.retryBatches, 1);
}
