#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "matching/FeatureDetector.h"
#include "matching/GreyImageOps.h"

using vdr::FeatureDetector;
using vdr::FeatureDetectorSettings;
using vdr::GreyImage;
using vdr::Keypoint;
using vdr::KeypointList;

namespace {

struct Blob {
    double x, y, sigma, amplitude;
};

std::unique_ptr<GreyImage> makeBlobs(int32_t w, int32_t h, const std::vector<Blob>& blobs)
{
    auto holder = std::make_unique<GreyImage>(w, h);
    GreyImage& image = *holder;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            double v = 128.0;
            for (const Blob& b : blobs) {
                const double r2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                v += b.amplitude * std::exp(-r2 / (2 * b.sigma * b.sigma));
            }
            image.row(y)[x] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    return holder;
}

FeatureDetectorSettings presetSettings()
{
    FeatureDetectorSettings s;
    s.sampleStep = 1;
    s.edgeRatio = 2.87;
    s.maxOffset = 1.0;
    return s;
}

int detectAll(const GreyImage& image, KeypointList& list)
{
    FeatureDetector detector(&image, presetSettings(), nullptr);
    return detector.detect(list, {0, 0, image.width, image.height});
}

} // namespace

TEST(FeatureDetector, FlatAndTinyImagesGiveNoKeypoints)
{
    struct Case {
        const char* name;
        int32_t w, h;
        bool flat;
    };
    for (const Case& c : {Case{"flat", 64, 48, true}, Case{"tiny", 8, 40, false}, Case{"one pixel", 1, 1, false}}) {
        auto image = c.flat ? makeBlobs(c.w, c.h, {}) : makeBlobs(c.w, c.h, {{4, 20, 1.5, 120}});
        KeypointList list;
        EXPECT_EQ(detectAll(*image, list), 0) << c.name;
        EXPECT_TRUE(list.keypoints.empty()) << c.name;
    }
}

TEST(FeatureDetector, FindsEachGaussianBlobAtItsCentreAndScale)
{
    // The kernels carry no scale normalisation, so blobs much wider than the
    // level-0 kernels are found at smaller scale indices; these sizes lie
    // where the nearest index is hit within one step.
    const std::vector<Blob> blobs = {{40.3, 40.6, 1.6, 110}, {120.5, 50.2, 2.0, -110}, {60.7, 130.4, 2.4, 110},
                                     {150.2, 140.8, 1.2, -110}};
    const auto image = makeBlobs(200, 180, blobs);
    KeypointList list;
    const int n = detectAll(*image, list);
    ASSERT_GT(n, 0);
    const float scales[9] = {1.2f, 1.6f, 2.0f, 2.4f, 3.2f, 4.0f, 3.6f, 4.8f, 6.0f};
    for (const Blob& b : blobs) {
        int nearestScale = 0;
        for (int c = 1; c < 9; ++c)
            if (std::fabs(scales[c] - b.sigma) < std::fabs(scales[nearestScale] - b.sigma))
                nearestScale = c;
        bool found = false;
        for (const Keypoint* k : list.keypoints)
            if (std::hypot(k->x - b.x, k->y - b.y) <= 0.5 && std::abs(k->level - nearestScale) <= 1)
                found = true;
        EXPECT_TRUE(found) << "blob at " << b.x << ", " << b.y << " sigma " << b.sigma;
    }
    for (const Keypoint* k : list.keypoints) {
        bool near = false;
        for (const Blob& b : blobs)
            // The determinant's negative ring peaks near 2 sigma; half a pixel
            // covers the refinement's accuracy there.
            near = near || std::hypot(k->x - b.x, k->y - b.y) <= 2 * b.sigma + 0.5;
        EXPECT_TRUE(near) << "stray keypoint at " << k->x << ", " << k->y << " level " << k->level;
        EXPECT_EQ(k->weight, 0.5f);
        EXPECT_GT(k->response, 60.0f);
    }
}

TEST(FeatureDetector, CoarseLevelKeypointsMirrorWithTheImage)
{
    // Keypoints found on halved levels sit where the blob is in the base
    // image: a mirrored image gives the mirrored positions, in each axis,
    // with no shift of the coarse levels' pixel centres against the base
    // pixels'. Sizes divide by four, so both halvings pair the same pixels.
    const int32_t w = 240, h = 180;
    const std::vector<Blob> blobs = {{50.3, 45.6, 4.0, 110}, {130.5, 60.2, 5.0, -110}, {70.7, 125.4, 6.0, 110},
                                     {180.2, 120.8, 4.5, -110}, {200.6, 40.3, 7.0, 110}};
    const auto image = makeBlobs(w, h, blobs);
    KeypointList list;
    ASSERT_GT(detectAll(*image, list), 0);
    struct Mirror {
        const char* name;
        bool flipX, flipY;
    };
    for (const Mirror& m : {Mirror{"left to right", true, false}, Mirror{"top to bottom", false, true}}) {
        GreyImage mirrored(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                mirrored.row(m.flipY ? h - 1 - y : y)[m.flipX ? w - 1 - x : x] = image->row(y)[x];
        KeypointList other;
        ASSERT_GT(detectAll(mirrored, other), 0) << m.name;
        // The signed differences along the mirrored axis, of the keypoints
        // that have a partner on the same level; a few may have none where
        // the candidate grid breaks a tie the other way.
        std::vector<double> along;
        int coarse = 0;
        for (const Keypoint* k : list.keypoints) {
            const float ex = m.flipX ? float(w - 1) - k->x : k->x, ey = m.flipY ? float(h - 1) - k->y : k->y;
            const Keypoint* partner = nullptr;
            for (const Keypoint* o : other.keypoints)
                if (o->level == k->level && std::hypot(o->x - ex, o->y - ey) <= 0.75f &&
                    (!partner || std::hypot(o->x - ex, o->y - ey) < std::hypot(partner->x - ex, partner->y - ey)))
                    partner = o;
            if (!partner)
                continue;
            along.push_back(m.flipX ? partner->x - ex : partner->y - ey);
            coarse += k->level >= 3 ? 1 : 0;
        }
        ASSERT_GE(along.size(), list.keypoints.size() * 9 / 10) << m.name;
        double mean = 0.0;
        for (double d : along)
            mean += d / double(along.size());
        std::sort(along.begin(), along.end());
        EXPECT_NEAR(mean, 0.0, 0.02) << m.name;
        EXPECT_NEAR(along[along.size() / 2], 0.0, 0.01) << m.name;
        EXPECT_GT(coarse, 0) << "some keypoints come from a halved level";
    }
}

TEST(GreyImageOps, SmoothAndResize)
{
    GreyImage image(5, 5);
    for (int i = 0; i < 25; ++i)
        image.data[i] = 0;
    image.row(2)[2] = 255;
    vdr::smoothGreyImage(image);
    // 255 x 36 / 256 rounded in integers at the centre; 255 x 1 / 256 in the corners.
    EXPECT_EQ(image.row(2)[2], (255 * 36 + 128) >> 8);
    EXPECT_EQ(image.row(0)[0], (255 + 128) >> 8);
    GreyImage flat(3, 2);
    for (int i = 0; i < 6; ++i)
        flat.data[i] = 77;
    vdr::smoothGreyImage(flat);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(flat.data[i], 77) << "a flat image stays flat up to its border";

    GreyImage ramp(4, 1);
    for (int i = 0; i < 4; ++i)
        ramp.data[i] = static_cast<uint8_t>(i * 10);
    auto half = vdr::resizeGreyImage(ramp, 2, 1);
    ASSERT_EQ(half->width, 2);
    EXPECT_EQ(half->data[0], 5);  // sampled at 0.5
    EXPECT_EQ(half->data[1], 25); // sampled at 2.5
}
