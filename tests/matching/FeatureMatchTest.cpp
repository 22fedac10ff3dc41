#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "matching/FeatureMatch.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"

using vdr::Keypoint;
using vdr::KeypointCandidate;
using vdr::KvMatching::FeatureMatch;

namespace {

// Images whose keypoints carry planted descriptors.
struct Planted {
    vdr::InputImages images;

    explicit Planted(int count)
    {
        for (int i = 0; i < count; ++i)
            images.append(new vdr::InputImage());
    }
    Keypoint* add(int image, const std::vector<std::pair<int, float>>& components, float x = 10)
    {
        auto* k = new Keypoint();
        k->x = x;
        k->y = 10;
        k->descriptor = std::make_unique<float[]>(64);
        std::fill(k->descriptor.get(), k->descriptor.get() + 64, 0.0f);
        for (const auto& [c, v] : components)
            k->descriptor[c] = v;
        images[static_cast<size_t>(image)]->keypoints.keypoints.push_back(k);
        return k;
    }
    Keypoint* addBinary(int image, uint8_t fill)
    {
        auto* k = new Keypoint();
        k->descriptorKind = 1;
        k->binaryDescriptor = std::make_unique<uint8_t[]>(32);
        std::memset(k->binaryDescriptor.get(), fill, 32);
        images[static_cast<size_t>(image)]->keypoints.keypoints.push_back(k);
        return k;
    }
};

vdr::_REGISTRATION_CONFIG presetConfig()
{
    vdr::_REGISTRATION_CONFIG config;
    config.ratioThreshold = 0.74;
    return config;
}

} // namespace

TEST(InsertCandidate, KeepsTheNearestPerImageAndTheRatio)
{
    Keypoint a, b, c, own;
    a.imageIndex = 1;
    b.imageIndex = 1;
    c.imageIndex = 2;
    KeypointCandidate slots[2];
    EXPECT_TRUE(vdr::KvMatching::insertCandidate(&a, 0.2, slots, 2));
    EXPECT_FALSE(vdr::KvMatching::insertCandidate(&a, 0.1, slots, 2)) << "a keypoint already held stops the walk";
    EXPECT_TRUE(vdr::KvMatching::insertCandidate(&b, 0.2, slots, 2)) << "equal distance: only the ratio changes";
    EXPECT_EQ(slots[0].match, &a);
    EXPECT_EQ(slots[0].ratio, 1.0);
    EXPECT_TRUE(vdr::KvMatching::insertCandidate(&b, 0.1, slots, 2));
    EXPECT_EQ(slots[0].match, &b);
    EXPECT_DOUBLE_EQ(slots[0].ratio, 0.5);
    EXPECT_TRUE(vdr::KvMatching::insertCandidate(&c, 0.3, slots, 2));
    EXPECT_EQ(slots[1].match, &c);
    own.imageIndex = 3;
    EXPECT_FALSE(vdr::KvMatching::insertCandidate(&own, 0.5, slots, 2)) << "no slot is farther";
    EXPECT_TRUE(vdr::KvMatching::insertCandidate(&own, 0.25, slots, 2));
    EXPECT_EQ(slots[1].match, &own);
}

TEST(FeatureMatch, FloatPathFindsPlantedNeighboursWithRatioTestAndMirror)
{
    Planted p(3);
    Keypoint* a = p.add(0, {{0, 1.0f}});
    Keypoint* a2 = p.add(0, {{5, 1.0f}});
    Keypoint* b = p.add(1, {{0, 0.95f}, {1, 0.1f}});
    p.add(1, {{20, 1.0f}});
    Keypoint* b3 = p.add(1, {{5, 0.9f}, {6, 0.1f}});
    Keypoint* b4 = p.add(1, {{5, 0.9f}, {7, 0.11f}}); // a second, almost as near match of a2
    Keypoint* c = p.add(2, {{0, 0.9f}, {2, 0.2f}});
    Keypoint* masked = p.add(2, {{0, 1.0f}});
    masked->masked = 1;
    const vdr::_REGISTRATION_CONFIG config = presetConfig();
    FeatureMatch match(&config);
    match.findNeighbours(p.images, nullptr, 0, nullptr, nullptr);

    auto slotFor = [](const Keypoint* k, int32_t image) -> const KeypointCandidate* {
        for (const KeypointCandidate& s : k->candidates)
            if (s.match && s.matchImage == image)
                return &s;
        return nullptr;
    };
    ASSERT_TRUE(slotFor(a, 1));
    EXPECT_EQ(slotFor(a, 1)->match, b);
    ASSERT_TRUE(slotFor(a, 2));
    EXPECT_EQ(slotFor(a, 2)->match, c);
    EXPECT_EQ(slotFor(a, 2)->ratio, 0.0) << "image 2 offered one usable keypoint";
    EXPECT_NEAR(slotFor(a, 1)->distance, std::hypot(0.05, 0.1), 1e-6);
    ASSERT_TRUE(slotFor(b, 0)) << "the mirror pass makes the match known from both sides";
    EXPECT_EQ(slotFor(b, 0)->match, a);
    EXPECT_EQ(slotFor(a2, 1), nullptr) << "two near matches in image 1 fail the ratio test";
    for (const vdr::InputImage* image : p.images)
        for (const Keypoint* k : image->keypoints.keypoints)
            for (const KeypointCandidate& s : k->candidates) {
                EXPECT_NE(s.match, k);
                if (s.match) {
                    EXPECT_NE(s.matchImage, k->imageIndex);
                }
                EXPECT_NE(s.match, masked);
            }
    (void)b3;
    (void)b4;
}

TEST(FeatureMatch, BinaryPathMatchesByHammingDistance)
{
    Planted p(2);
    Keypoint* a = p.addBinary(0, 0x5A);
    Keypoint* b = p.addBinary(1, 0x5A);
    Keypoint* far = p.addBinary(1, 0xA5);
    far->masked = 1; // the binary path searches masked points too, but this one is too far
    const vdr::_REGISTRATION_CONFIG config = presetConfig();
    FeatureMatch match(&config);
    match.findNeighbours(p.images, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(a->candidates[0].match, b);
    EXPECT_EQ(a->candidates[0].distance, 0.0);
    EXPECT_EQ(a->candidates[1].match, nullptr) << "two images: the second slot stays empty";
    EXPECT_EQ(b->candidates[0].match, a);
    EXPECT_EQ(far->candidates[0].match, nullptr);
    uint8_t x[32] = {}, y[32] = {};
    y[3] = 0xFF;
    y[31] = 0x01;
    EXPECT_EQ(vdr::KvMatching::hammingDistance(x, y), 9);
}

#include "image/PanoImage.h"
#include "image/PixelTypes.h"

TEST(FeatureMatch, SkyWeightingLowersSkyColouredKeypointsOnly)
{
    struct Case {
        const char* name;
        uint8_t r, g, b;
        bool sky;
    };
    // Hue 210, S 0.55, V 0.86 is sky; grey (S 0) and black (V 0) are not.
    const Case cases[] = {{"sky blue", 100, 160, 220, true}, {"grey", 128, 128, 128, false},
                          {"black", 0, 0, 0, false}, {"green", 40, 200, 40, false}};
    for (const Case& c : cases) {
        vdr::InputImages images;
        auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(400, 200, vdr::kPixelRgba8));
        image->workImage = std::make_unique<vdr::PanoImage>(100, 50, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                uint8_t* p = image->workImage->getRow(y) + 4 * x;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 0;
            }
        images.append(image);
        auto* k = new Keypoint();
        k->x = 200;
        k->y = 100;
        image->keypoints.keypoints.push_back(k);
        const vdr::_REGISTRATION_CONFIG config;
        FeatureMatch match(&config);
        vdr::KvMatching::markSkyKeypoints(match, images);
        EXPECT_FLOAT_EQ(k->weight, c.sky ? 0.06f : 0.5f) << c.name;
    }
}

// The images are marked side by side on the pool: every image's keypoints
// get the weight of their own image's colour, whatever image a worker took.
TEST(FeatureMatch, SkyWeightingMarksEveryImageOfManyByItsOwnColour)
{
    vdr::InputImages images;
    std::vector<std::vector<Keypoint*>> points;
    for (int i = 0; i < 17; ++i) {
        const bool sky = i % 3 == 1;
        auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(400, 200, vdr::kPixelRgba8));
        image->workImage = std::make_unique<vdr::PanoImage>(100, 50, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                uint8_t* p = image->workImage->getRow(y) + 4 * x;
                p[0] = sky ? 100 : 128;
                p[1] = sky ? 160 : 128;
                p[2] = sky ? 220 : 128;
                p[3] = 0;
            }
        images.append(image);
        points.emplace_back();
        for (int k = 0; k < 3; ++k) {
            auto* point = new Keypoint();
            point->x = 40.0 + 120.0 * k;
            point->y = 100.0;
            image->keypoints.keypoints.push_back(point);
            points.back().push_back(point);
        }
    }
    const vdr::_REGISTRATION_CONFIG config;
    FeatureMatch match(&config);
    vdr::KvMatching::markSkyKeypoints(match, images);
    for (size_t i = 0; i < points.size(); ++i)
        for (const Keypoint* point : points[i])
            EXPECT_FLOAT_EQ(point->weight, i % 3 == 1 ? 0.06f : 0.5f) << "image " << i;
}
