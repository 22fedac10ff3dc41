#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "matching/DescriptorExtractor.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"
#include "threading/ThreadPool.h"

using vdr::DescriptorExtractor;
using vdr::FeatureDetector;
using vdr::GreyImage;
using vdr::Keypoint;
using vdr::KeypointList;

namespace {

std::unique_ptr<GreyImage> makeImage(int32_t w, int32_t h, uint8_t (*pixel)(int32_t, int32_t))
{
    auto image = std::make_unique<GreyImage>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->row(y)[x] = pixel(x, y);
    return image;
}

Keypoint* addKeypoint(KeypointList& list, float x, float y, float scale)
{
    auto* k = new Keypoint();
    k->x = x;
    k->y = y;
    k->scale = scale;
    list.keypoints.push_back(k);
    return k;
}

} // namespace

TEST(DescriptorExtractor, DiscTablesOfBothRadii)
{
    const std::vector<int32_t> r10 = {10, 10, 10, 10, 9, 9, 8, 7, 6, 5, 3, 0};
    const std::vector<int32_t> r15 = {15, 15, 15, 15, 14, 14, 14, 13, 13, 12, 11, 10, 9, 8, 6, 3, 0};
    EXPECT_EQ(vdr::buildDiscRows(10), r10);
    EXPECT_EQ(vdr::buildDiscRows(15), r15);
}

TEST(DescriptorExtractor, RegionsOverlapAtSectorBoundariesAndBetweenRings)
{
    GreyImage image(40, 40);
    FeatureDetector detector(&image, {}, nullptr);
    DescriptorExtractor extractor(detector.pyramid.get());
    ASSERT_EQ(extractor.regions.size(), 16u);
    auto contains = [&](size_t region, int32_t u, int32_t v) {
        const int32_t index = (u + 16) + (v + 16) * 33;
        const auto& r = extractor.regions[region];
        return std::find(r.begin(), r.end(), index) != r.end();
    };
    // Radius 8 lies in both rings; the first ring's sectors start at -144
    // degrees in steps of 72, so angle 0 is the boundary of sectors 1 and 2.
    EXPECT_TRUE(contains(2, 8, 0)) << "ring 1 middle sector holds angle 0";
    bool inRing2 = false;
    for (size_t r = 5; r < 16; ++r)
        inRing2 = inRing2 || contains(r, 8, 0);
    EXPECT_TRUE(inRing2) << "radius 8 is shared by both rings";
    int sectorsHoldingLeft = 0;
    for (size_t r = 0; r < 5; ++r)
        sectorsHoldingLeft += contains(r, 5, 0) ? 1 : 0;
    EXPECT_EQ(sectorsHoldingLeft, 2) << "the boundary at 0 counts in both neighbouring sectors";
}

TEST(DescriptorExtractor, UniformPatchHasAngleZeroAndZeroDescriptor)
{
    auto image = makeImage(80, 80, [](int32_t, int32_t) -> uint8_t { return 90; });
    FeatureDetector detector(image.get(), {}, nullptr);
    KeypointList list;
    addKeypoint(list, 40, 40, 2.0f);
    DescriptorExtractor extractor(detector.pyramid.get());
    extractor.compute(list, nullptr);
    ASSERT_EQ(list.keypoints.size(), 1u);
    EXPECT_EQ(list.keypoints[0]->angle, 0.0f);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(list.keypoints[0]->descriptor[i], 0.0f) << i;
}

TEST(DescriptorExtractor, TexturedPatchesGetUnitDescriptorsAndBorderPointsAreDropped)
{
    auto image = makeImage(120, 100, [](int32_t x, int32_t y) -> uint8_t {
        return static_cast<uint8_t>(128 + 60 * std::sin(x * 0.37) * std::cos(y * 0.23) + 30 * std::sin((x + 2 * y) * 0.11));
    });
    FeatureDetector detector(image.get(), {}, nullptr);
    KeypointList list;
    addKeypoint(list, 50, 50, 1.6f);
    addKeypoint(list, 10, 50, 1.6f);  // 8.5 x 1.6 = 13.6 reaches left of column 0
    addKeypoint(list, 60, 45, 4.8f);  // large window, cut from a coarser level
    addKeypoint(list, 50, 95, 1.2f);  // bottom beyond the image
    DescriptorExtractor extractor(detector.pyramid.get());
    extractor.compute(list, nullptr);
    ASSERT_EQ(list.keypoints.size(), 2u);
    EXPECT_EQ(list.keypoints[0]->x, 50.0f);
    EXPECT_EQ(list.keypoints[1]->x, 60.0f);
    for (const Keypoint* k : list.keypoints) {
        double sum = 0;
        for (int i = 0; i < 64; ++i)
            sum += double(k->descriptor[i]) * k->descriptor[i];
        EXPECT_NEAR(sum, 1.0, 1e-5);
        EXPECT_GE(k->angle, -3.1416f);
        EXPECT_LE(k->angle, 3.1416f);
    }
}

TEST(DescriptorExtractor, TurningByZeroKeepsThePatchButItsLastRowAndColumn)
{
    uint8_t in[33 * 33], out[33 * 33];
    for (int i = 0; i < 33 * 33; ++i)
        in[i] = static_cast<uint8_t>(i * 7);
    vdr::rotatePatch(in, out, 0.0f);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
            EXPECT_EQ(out[y * 33 + x], (x == 32 || y == 32) ? 0 : in[y * 33 + x]) << x << "," << y;
}

TEST(DescriptorExtractor, CentroidPointsTowardsTheBrightSide)
{
    uint8_t patch[33 * 33];
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
            patch[y * 33 + x] = y > 16 ? 200 : 50; // brighter below: rows grow downwards
    const auto rows = vdr::buildDiscRows(10);
    EXPECT_NEAR(vdr::intensityCentroidAngle(patch, 33, 16, 16, rows, 10), 3.14159265f / 2, 1e-6);
}

namespace {

// Every keypoint's position, scale, angle and descriptor, for comparing runs
// bit for bit.
std::vector<float> detectAndDescribe(const GreyImage& image, int32_t sampleStep)
{
    vdr::FeatureDetectorSettings settings;
    settings.sampleStep = sampleStep;
    settings.edgeRatio = 2.87;
    settings.maxOffset = 1.0;
    FeatureDetector detector(&image, settings, nullptr);
    KeypointList list;
    detector.detect(list, {0, 0, image.width, image.height});
    DescriptorExtractor extractor(detector.pyramid.get());
    extractor.compute(list, nullptr);
    std::vector<float> out;
    for (const Keypoint* k : list.keypoints) {
        out.insert(out.end(), {k->x, k->y, k->scale, k->angle});
        out.insert(out.end(), k->descriptor.get(), k->descriptor.get() + Keypoint::descriptorLength);
    }
    return out;
}

uint8_t speckles(int32_t x, int32_t y)
{
    uint32_t h = uint32_t(x / 3) * 73856093u ^ uint32_t(y / 3) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return uint8_t(h & 0xff);
}

} // namespace

// The response maps and the descriptors are computed in pieces that idle
// workers share, also while the images of a feature stage run one per
// worker: the keypoints come out the same with one worker and with eight.
// Under ThreadSanitizer the one-worker run gives only the calling thread's
// keypoints, the reference: with one worker no image lends pieces to a
// helper, so its loop of four only meets threads as the eight-worker loop
// meets them too; the other runs compare its keypoints.
TEST(DescriptorExtractor, KeypointsAreTheSameWithOneWorkerAndWithEight)
{
    const auto image = makeImage(220, 170, speckles);
    // Per sample step: one image on the calling thread, then four in a loop.
    auto run = [&](int workers, bool loops) {
        vdr::stopThreadPools();
        vdr::startThreadPools(workers);
        std::vector<std::vector<float>> results;
        for (const int32_t step : {1, 3}) {
            results.push_back(detectAndDescribe(*image, step));
            const size_t first = results.size();
            results.resize(first + 4);
            if (!loops)
                continue;
            vdr::mainPool.loop(
                0, 4, [&](int i) { results[first + size_t(i)] = detectAndDescribe(*image, step); },
                vdr::LoopInterleaved, {}, 0, 0, 0);
        }
        return results;
    };
    const bool oneWorkerLoops = !korvane::test::kThreadSanitized;
    const auto one = run(1, oneWorkerLoops);
    const auto eight = run(korvane::test::kPoolWorkers, true);
    vdr::stopThreadPools();
    vdr::startThreadPools(korvane::test::kPoolWorkers);
    ASSERT_EQ(one.size(), 10u);
    ASSERT_EQ(eight.size(), 10u);
    for (size_t r = 0; r < one.size(); ++r) {
        const std::vector<float>& alone = one[r < 5 ? 0 : 5];
        // Enough keypoints for several pieces of the descriptor work.
        ASSERT_GT(alone.size(), size_t(3 * 64 * (4 + Keypoint::descriptorLength))) << r;
        ASSERT_EQ(eight[r].size(), alone.size()) << r;
        EXPECT_EQ(std::memcmp(eight[r].data(), alone.data(), alone.size() * sizeof(float)), 0) << r;
        if (!oneWorkerLoops)
            continue;
        ASSERT_EQ(one[r].size(), alone.size()) << r;
        EXPECT_EQ(std::memcmp(one[r].data(), alone.data(), alone.size() * sizeof(float)), 0) << r;
    }
}
