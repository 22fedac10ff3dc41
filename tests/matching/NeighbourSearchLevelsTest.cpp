// The production neighbour search against the plain reference search, slot
// for slot and bit for bit, on keypoints detected in textured views: every
// processor level of the search loop, on the calling thread and on 8 workers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/PixelTypes.h"
#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/FeatureMatch.h"
#include "matching/GreyImage.h"
#include "matching/KdTree.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "platform/CpuFeatures.h"
#include "ReferenceNeighbourSearch.h"
#include "support/Sanitizers.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

// Under the sanitizers the views are smaller: the selection keeps about as
// many keypoints (a number per grid cell), so the search runs the same
// steps and its workers meet in the same way, and the detection of the
// views, most of the suite's time there, takes half as long.
constexpr int32_t width = korvane::test::kSanitized ? 352 : 480;
constexpr int32_t height = width * 3 / 4;

// Four overlapping views of one texture: a few thousand keypoints, so that
// the leaf budget (not the tree size) ends most queries.
struct DetectedViews {
    vdr::InputImages images;
    vdr::_REGISTRATION_CONFIG config;

    DetectedViews()
    {
        config.setDefaults();
        // About 550 keypoints a view: enough for deep trees and full leaf
        // budgets, few enough for the sanitizer runs.
        config.pointsPerGridCell = 12;
        const korvane::test::SphereNoise texture(7);
        const korvane::test::PinholeView views[] = {
            {0, 0, 0, 50}, {20, 2, 1, 50}, {-18, 10, -2, 50}, {5, -14, 0, 50}};
        for (const auto& view : views) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(width, height, vdr::kPixelRgba8));
            vdr::GreyImage grey(width, height);
            korvane::test::renderView(texture, view, width, height, grey.data);
            vdr::FeatureDetector detector(&grey, vdr::FeatureDetectorSettings::fromConfig(config), nullptr);
            detector.detect(image->keypoints, {0, 0, width, height});
            detector.selectKeypoints(image->keypoints, config);
            vdr::DescriptorExtractor extractor(detector.pyramid.get());
            extractor.compute(image->keypoints, nullptr);
            images.append(image);
        }
    }

    // The keypoints of `detected` with every descriptor value rounded to a
    // multiple of `descriptorStep`: the same points, copied rather than
    // detected again (the detection is most of this fixture's time).
    DetectedViews(const DetectedViews& detected, float descriptorStep) : config(detected.config)
    {
        for (const vdr::InputImage* from : detected.images) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(width, height, vdr::kPixelRgba8));
            image->keypoints.assign(from->keypoints);
            for (vdr::Keypoint* k : image->keypoints.keypoints)
                if (k->descriptor)
                    for (int32_t i = 0; i < vdr::Keypoint::descriptorLength; ++i)
                        k->descriptor[i] = std::round(k->descriptor[i] / descriptorStep) * descriptorStep;
            images.append(image);
        }
    }

    size_t keypointCount() const
    {
        size_t n = 0;
        for (const vdr::InputImage* image : images)
            n += image->keypoints.keypoints.size();
        return n;
    }

    // Every slot of every keypoint, in list order.
    std::vector<vdr::KeypointCandidate> slots() const
    {
        std::vector<vdr::KeypointCandidate> out;
        for (const vdr::InputImage* image : images)
            for (const vdr::Keypoint* k : image->keypoints.keypoints)
                out.insert(out.end(), std::begin(k->candidates), std::end(k->candidates));
        return out;
    }
};

// The views as detected, and the same views with their descriptors on a
// coarse grid: many equal values, so many splits equal to a query's value
// and many branches at one distance, whose order only the push order decides.
DetectedViews& views(bool quantized)
{
    static DetectedViews* plain = new DetectedViews;
    static DetectedViews* coarse = new DetectedViews(*plain, 0.125f);
    return quantized ? *coarse : *plain;
}

const std::vector<vdr::KeypointCandidate>& referenceSlots(bool quantized)
{
    static std::vector<vdr::KeypointCandidate> slots[2];
    static bool made[2] = {false, false};
    if (!made[quantized]) {
        korvane::test::referenceFindNeighbours(views(quantized).config, views(quantized).images);
        slots[quantized] = views(quantized).slots();
        made[quantized] = true;
    }
    return slots[quantized];
}

struct LevelCase {
    const char* name;
    vdr::KvMatching::KdSearchLevel level;
    int workers;
    bool quantized;
};

class NeighbourSearchLevels : public ::testing::TestWithParam<LevelCase> {};

} // namespace

TEST_P(NeighbourSearchLevels, GivesTheReferenceCandidatesBitForBit)
{
    const LevelCase& c = GetParam();
    DetectedViews& v = views(c.quantized);
    ASSERT_GT(v.keypointCount(), 2000u) << "the texture should give a few thousand keypoints, not "
                                        << v.keypointCount();
    const std::vector<vdr::KeypointCandidate>& expected = referenceSlots(c.quantized);

    vdr::testing::ScopedCpuFeatureFlags flags(korvane::test::kdSearchLevelFlags(c.level));
    if (vdr::KvMatching::currentKdSearchLevel() != c.level)
        GTEST_SKIP() << "the processor lacks the level " << c.name;
    vdr::ThreadPool pool;
    pool.start(c.workers, vdr::nextWorkerSlot.load(), false);
    vdr::KvMatching::FeatureMatch search(&v.config);
    search.pool = &pool;
    search.findNeighbours(v.images, nullptr, 0, nullptr, nullptr);
    pool.stop();

    const std::vector<vdr::KeypointCandidate> got = v.slots();
    ASSERT_EQ(got.size(), expected.size());
    size_t filled = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "keypoint " << i / 4 << " slot " << i % 4);
        ASSERT_EQ(got[i].match, expected[i].match);
        ASSERT_EQ(got[i].matchImage, expected[i].matchImage);
        // Bit patterns: equal doubles are not enough for "the same sums".
        ASSERT_EQ(std::memcmp(&got[i].distance, &expected[i].distance, sizeof(double)), 0) << got[i].distance;
        ASSERT_EQ(std::memcmp(&got[i].ratio, &expected[i].ratio, sizeof(double)), 0) << got[i].ratio;
        filled += got[i].match != nullptr;
    }
    EXPECT_GT(filled, got.size() / 8) << "the views overlap, so many keypoints find candidates";
    EXPECT_GT(search.leafChecks, static_cast<int64_t>(v.keypointCount()) * 100);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, NeighbourSearchLevels,
    ::testing::Values(LevelCase{"Scalar1", vdr::KvMatching::KdSearchLevel::Scalar, 1, false},
                      LevelCase{"Sse2_1", vdr::KvMatching::KdSearchLevel::Sse2, 1, false},
                      LevelCase{"Fma1", vdr::KvMatching::KdSearchLevel::Fma, 1, false},
                      LevelCase{"Sse2_8", vdr::KvMatching::KdSearchLevel::Sse2, 8, false},
                      LevelCase{"Fma8", vdr::KvMatching::KdSearchLevel::Fma, 8, false},
                      LevelCase{"CoarseScalar1", vdr::KvMatching::KdSearchLevel::Scalar, 1, true},
                      LevelCase{"CoarseFma1", vdr::KvMatching::KdSearchLevel::Fma, 1, true},
                      LevelCase{"CoarseFma8", vdr::KvMatching::KdSearchLevel::Fma, 8, true}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });
