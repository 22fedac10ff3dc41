#include <gtest/gtest.h>

#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/GuidedMatching.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"

namespace guidedmatchingtest {

using vdr::ControlPoint;
using vdr::InputImage;
using vdr::Keypoint;

namespace {

std::unique_ptr<InputImage> makeImage(double yaw)
{
    auto image = std::make_unique<InputImage>(std::make_unique<vdr::PanoImage>(400, 300, vdr::kPixelRgba8));
    image->geometry.yaw = yaw;
    return image;
}

Keypoint* add(InputImage& image, float x, float y, int component, float value = 1.0f)
{
    auto* k = new Keypoint();
    k->x = x;
    k->y = y;
    k->descriptor = std::make_unique<float[]>(64);
    std::fill(k->descriptor.get(), k->descriptor.get() + 64, 0.0f);
    k->descriptor[component] = value;
    k->descriptor[component + 1] = 1.0f - value;
    image.keypoints.keypoints.push_back(k);
    return k;
}

} // namespace

TEST(GuidedMatching, MatchesProjectedKeypointsOnceEach)
{
    auto a = makeImage(0.0);
    auto b = makeImage(0.0);
    add(*a, 100, 100, 0);
    add(*a, 250, 150, 4);
    add(*a, 390, 20, 8); // its match lies far from the projection
    add(*b, 100, 100, 0);
    add(*b, 250, 150, 4, 0.9f);
    add(*b, 20, 280, 8);
    vdr::_REGISTRATION_CONFIG config;
    std::vector<ControlPoint> out;
    vdr::KvMatching::matchPairInOverlap(0, *a, *b, nullptr, nullptr, 0.02, out, config);
    ASSERT_EQ(out.size(), 2u) << "mutual matches are output once";
    EXPECT_EQ(out[0].x1, 100);
    EXPECT_EQ(out[0].x2, 100);
    EXPECT_EQ(out[1].x1, 250);
    EXPECT_EQ(out[1].weight, 1.0);

    // A keypoint whose projection falls outside the other image gets nothing.
    auto turned = makeImage(180.0);
    out.clear();
    vdr::KvMatching::matchPairInOverlap(0, *a, *turned, nullptr, nullptr, 0.02, out, config);
    EXPECT_TRUE(out.empty());
}

TEST(GuidedMatching, NearCompetitorOutsideTheRadiusRefusesTheMatch)
{
    auto b = makeImage(0.0);
    add(*b, 100, 100, 0, 0.8f); // inside the radius
    add(*b, 130, 100, 0, 0.95f); // outside, but nearer in descriptor space
    Keypoint probe;
    probe.descriptor = std::make_unique<float[]>(64);
    std::fill(probe.descriptor.get(), probe.descriptor.get() + 64, 0.0f);
    probe.descriptor[0] = 1.0f;
    vdr::_REGISTRATION_CONFIG config;
    int32_t index = 0;
    double distance = 0;
    vdr::KvMatching::bestMatchNear(probe, 100, 100, index, b->keypoints.keypoints, distance, 10.0, config);
    EXPECT_EQ(index, -1);
    vdr::KvMatching::bestMatchNear(probe, 100, 100, index, b->keypoints.keypoints, distance, 40.0, config);
    EXPECT_EQ(index, 1) << "both inside: the nearer descriptor wins";
}

} // namespace guidedmatchingtest
