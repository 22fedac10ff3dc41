#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/ImageMatch.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"

using vdr::ControlPoint;
using vdr::Keypoint;
using vdr::MatchingImgPair;
using vdr::KvMatching::ImageMatch;

namespace {

std::unique_ptr<MatchingImgPair> pairBetween(int32_t i1, int32_t i2, std::vector<double> errors = {})
{
    auto p = std::make_unique<MatchingImgPair>();
    p->index1 = i1;
    p->index2 = i2;
    for (double e : errors) {
        ControlPoint c;
        c.error = e;
        p->controlPoints.push_back(c);
    }
    return p;
}

} // namespace

TEST(ImageMatchGroups, KeepsOnlyTheLargestGroupWithItsErrors)
{
    ImageMatch match;
    match.pairs.append(pairBetween(0, 1, {-1, -1}));
    match.pairs.append(pairBetween(4, 5, {3}));
    match.pairs.append(pairBetween(1, 2, {1, 2}));
    match.pairs.append(pairBetween(2, 3, {}));
    match.updateGroups();
    ASSERT_EQ(match.groups.size(), 1u);
    const auto* group = match.largestGroup();
    ASSERT_EQ(group->pairs.size(), 3u);
    EXPECT_EQ(ImageMatch::groupImageCount(group), 4);
    EXPECT_EQ(ImageMatch::groupImages(group), (std::vector<int32_t>{0, 1, 2, 3}));
    std::vector<int32_t> indices(6, 9);
    ImageMatch::groupImageIndices(group, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(match.pairs[0]->rmsError, 1.0) << "errors never computed count as -1";
    EXPECT_NEAR(match.pairs[2]->rmsError, std::sqrt(2.5), 1e-12);
    EXPECT_EQ(match.pairs[3]->rmsError, 0.0);
    EXPECT_NEAR(group->rmsError, std::sqrt(7.0 / 4.0), 1e-12);
    EXPECT_EQ(ImageMatch::groupImageCount(nullptr), 0);
    EXPECT_TRUE(ImageMatch::groupImages(nullptr).empty());
}

TEST(ImageMatchGroups, StackNumbersCoverStacksFirst)
{
    vdr::ImagePairsList pairs;
    pairs.append(pairBetween(1, 3));
    pairs.append(pairBetween(3, 4));
    pairs.append(pairBetween(0, 2));
    pairs[0]->stackPair = 1;
    pairs[1]->stackPair = 1;
    std::vector<int32_t> numbers;
    vdr::KvMatching::assignStackNumbers(pairs, numbers, 6, false);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 0, 2, 0, 0, 3}));
}

namespace {

// Two overlapping views: the second image is the first shifted by 300
// pixels; every keypoint of the overlap is linked to its partner.
struct LinkedViews {
    vdr::InputImages images;

    LinkedViews(int count, unsigned seed)
    {
        for (int i = 0; i < count; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(1000, 800, vdr::kPixelRgba8));
            image->geometry.fieldOfView = 60.0;
            images.append(image);
        }
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> xs(300, 1000), ys(0, 800), angles(-3, 3);
        for (int i = 0; i + 1 < count; ++i)
            for (int k = 0; k < 120; ++k) {
                auto* a = new Keypoint();
                auto* b = new Keypoint();
                a->x = xs(random);
                a->y = ys(random);
                a->angle = angles(random);
                const bool outlier = k % 3 == 0;
                b->x = outlier ? xs(random) - 300 : a->x - 300;
                b->y = outlier ? ys(random) : a->y;
                b->angle = a->angle;
                a->imageIndex = i;
                b->imageIndex = i + 1;
                a->candidates[0] = {b, i + 1, 0.1 + 0.001 * k, 0.0};
                images[static_cast<size_t>(i)]->keypoints.keypoints.push_back(a);
                images[static_cast<size_t>(i + 1)]->keypoints.keypoints.push_back(b);
            }
    }
};

} // namespace

TEST(ImageMatch, MatchesLinkedViewsIntoOneGroup)
{
    LinkedViews views(3, 21);
    ImageMatch match;
    match.images = &views.images;
    vdr::_REGISTRATION_CONFIG config;
    EXPECT_EQ(vdr::KvMatching::countLinkedFeatures(views.images, 0, 1), 120);
    EXPECT_EQ(vdr::KvMatching::countLinkedFeatures(views.images, 0, 2), 0);
    match.matchImages(nullptr, nullptr, 30, false, config, nullptr, nullptr);
    ASSERT_EQ(match.pairs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const MatchingImgPair* p = match.pairs[i];
        EXPECT_LT(p->index1, p->index2);
        EXPECT_LE(p->controlPoints.size(), 30u);
        EXPECT_GE(p->referenceCount, 70) << "the 80 true links of the pair survive RANSAC";
        for (const ControlPoint& c : p->controlPoints)
            EXPECT_NEAR(c.x1 - c.x2, 300.0, 1e-3);
        EXPECT_EQ(p->stackPair, 0);
    }
    ASSERT_EQ(match.groups.size(), 1u);
    EXPECT_EQ(ImageMatch::groupImageCount(match.largestGroup()), 3);

    // A second run over the same links gives the same pairs and points.
    ImageMatch again;
    again.images = &views.images;
    again.matchImages(nullptr, nullptr, 30, false, config, nullptr, nullptr);
    ASSERT_EQ(again.pairs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(again.pairs[i]->controlPoints.size(), match.pairs[i]->controlPoints.size());
        EXPECT_EQ(std::memcmp(again.pairs[i]->controlPoints.data(), match.pairs[i]->controlPoints.data(),
                              match.pairs[i]->controlPoints.size() * sizeof(ControlPoint)),
                  0);
    }
}

// Two frames whose points barely move between them show one view only
// when the points reach where both frames hold detail: all over a
// textured frame, or along the ground under a plain sky; a repeated
// structure met in one patch of two views reaches a cell or two.
TEST(ImageMatchStacks, OneViewShotTwiceMatchesWhereverBothFramesShowDetail)
{
    constexpr int32_t w = 640, h = 480;
    struct Region {
        double x0, y0, x1, y1; // a rectangle of the frame, in shares of its sides
    };
    struct Case {
        const char* name;
        Region features; // where both frames hold features
        Region points;   // where the pair's control points lie
        bool oneView;
    };
    const Case cases[] = {
        {"textured frame, points all over", {0, 0, 1, 1}, {0.02, 0.02, 0.98, 0.98}, true},
        {"textured frame, points on one treetop", {0, 0, 1, 1}, {0.40, 0.55, 0.52, 0.68}, false},
        {"plain sky, points along the ground", {0, 0.7, 1, 1}, {0.02, 0.72, 0.98, 0.98}, true},
        {"plain sky, one patch of the ground", {0, 0.7, 1, 1}, {0.10, 0.75, 0.22, 0.95}, false},
        {"no features, points over the frame", {0, 0, 0, 0}, {0.1, 0.1, 0.9, 0.9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vdr::KeypointList first, second;
        // Features on a grid of 16-pixel steps inside the region.
        for (vdr::KeypointList* list : {&first, &second})
            for (double y = c.features.y0 * h; y < c.features.y1 * h; y += 16.0)
                for (double x = c.features.x0 * w; x < c.features.x1 * w; x += 16.0) {
                    auto* k = new Keypoint;
                    k->x = float(x + 3.0);
                    k->y = float(y + 5.0);
                    list->keypoints.push_back(k);
                }
        MatchingImgPair pair;
        pair.size1 = {w, h};
        pair.size2 = {w, h};
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                ControlPoint p;
                p.x1 = (c.points.x0 + (c.points.x1 - c.points.x0) * i / 11.0) * w;
                p.y1 = (c.points.y0 + (c.points.y1 - c.points.y0) * j / 11.0) * h;
                p.x2 = p.x1 + 0.4;
                p.y2 = p.y1 - 0.3;
                pair.controlPoints.push_back(p);
            }
        EXPECT_EQ(vdr::KvMatching::showsOneView(pair, first, second), c.oneView);
    }
}

// Two frames of one view shot twice without a bracket in their files: every
// feature of the first lies where its partner of the second does, all over
// the frame. The pair's points are thinned to a few after the matching; the
// stack test reads all of them, so the pair is kept however the thinning
// spreads the few over the frame's cells.
TEST(ImageMatchStacks, OneViewShotTwiceIsKeptWhateverPointsTheThinningKeeps)
{
    constexpr int32_t w = 800, h = 600;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        vdr::InputImages images;
        for (int i = 0; i < 2; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8));
            image->geometry.fieldOfView = 60.0;
            images.append(image);
        }
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> xs(0, w), ys(0, h), jitter(-0.3f, 0.3f);
        for (int k = 0; k < 400; ++k) {
            auto* a = new Keypoint();
            auto* b = new Keypoint();
            a->x = xs(random);
            a->y = ys(random);
            b->x = a->x + 0.5f + jitter(random);
            b->y = a->y - 0.4f + jitter(random);
            a->imageIndex = 0;
            b->imageIndex = 1;
            a->candidates[0] = {b, 1, 0.1 + 0.0001 * k, 0.0};
            images[0]->keypoints.keypoints.push_back(a);
            images[1]->keypoints.keypoints.push_back(b);
        }
        ImageMatch match;
        match.images = &images;
        vdr::_REGISTRATION_CONFIG config;
        match.matchImages(nullptr, nullptr, 30, false, config, nullptr, nullptr);
        ASSERT_EQ(match.pairs.size(), 1u) << "the stack link was refused";
        const MatchingImgPair* pair = match.pairs[0];
        EXPECT_EQ(pair->stackPair, 1);
        EXPECT_LE(pair->controlPoints.size(), 30u);
        EXPECT_GE(pair->referenceCount, 300);
    }
}
