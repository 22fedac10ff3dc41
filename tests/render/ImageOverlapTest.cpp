#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "image/PanoImage.h"
#include "image/Random.h"
#include "panorama/InputImage.h"
#include "render/ImageOverlap.h"

using vdr::OverlapSample;

namespace {

std::unique_ptr<vdr::PanoImage> filledImage(int32_t w, int32_t h, uint8_t grey, uint8_t transparency)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, 4);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            row[4 * x + 0] = grey;
            row[4 * x + 1] = uint8_t(grey + x % 7);
            row[4 * x + 2] = uint8_t(grey - y % 5);
            row[4 * x + 3] = transparency;
        }
    }
    return image;
}

// All three versions present: 320 x 240, its half and a 64 x 48 thumbnail.
std::unique_ptr<vdr::InputImage> image(double yaw, double pitch, uint8_t transparency = 0)
{
    auto input = std::make_unique<vdr::InputImage>(filledImage(320, 240, 120, transparency));
    input->workImage = filledImage(160, 120, 120, transparency);
    input->thumbnail = filledImage(64, 48, 120, transparency);
    input->geometry.yaw = yaw;
    input->geometry.pitch = pitch;
    input->geometry.fieldOfView = 50;
    return input;
}

std::vector<OverlapSample> candidateList(int n)
{
    std::vector<OverlapSample> c(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        c[size_t(i)].radiusB = i;
    return c;
}

} // namespace

TEST(ImageOverlap, DrawRules)
{
    const struct {
        int candidates;
        double fraction;
        int32_t maxCount;
        int32_t expectCount;
    } cases[] = {{3, 1.0, 100, 0}, {10, 0.1, 100, 4}, {1000, 0.5, 200, 200}, {1000, 0.1, 500, 100},
                 {4, 0.0, 100, 4}, {10, 1.0, 2, 2},    {0, 1.0, 10, 0}};
    for (const auto& c : cases) {
        vdr::crtSrand(7);
        auto candidates = candidateList(c.candidates);
        std::vector<OverlapSample> out(size_t(std::max(c.maxCount, 1)));
        int32_t count = -1;
        const int32_t found = vdr::drawOverlapSamples(candidates, out.data(), count, c.maxCount, c.fraction);
        EXPECT_EQ(count, c.expectCount) << c.candidates << " x " << c.fraction;
        EXPECT_EQ(found, c.candidates < 4 ? 0 : c.candidates) << c.candidates << " x " << c.fraction;
        std::set<double> distinct;
        for (int32_t i = 0; i < count; ++i)
            distinct.insert(out[size_t(i)].radiusB);
        EXPECT_EQ(int32_t(distinct.size()), count) << c.candidates << " x " << c.fraction;
        int taken = 0;
        for (const auto& s : candidates)
            taken += s.radiusA < 0;
        EXPECT_EQ(taken, count);
    }
}

TEST(ImageOverlap, ColourUsability)
{
    const struct {
        float c[3];
        bool usable;
    } cases[] = {{{0.01f, 0.01f, 0.5f}, false}, {{0.99f, 0.99f, 0.5f}, false}, {{0.02f, 0.5f, 0.99f}, true},
                 {{0.01f, 0.5f, 0.5f}, true},    {{0.5f, 0.5f, 0.5f}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::overlapColourUsable(c.c), c.usable) << c.c[0] << "," << c.c[1] << "," << c.c[2];
}

// A sample's radii are measured from the centre the mapping and the render
// take for the image, between its middle pixels: the four middle pixels of
// the 64 x 48 thumbnail share the smallest radius, half a pixel off the
// centre in both directions, and opposite pixels lie at equal radii. The
// vignetting fitted on the thumbnails is removed from the full images at
// the render's radii.
TEST(ImageOverlap, SampleRadiiAreCentredOnTheImageMiddle)
{
    auto a = image(0, 0);
    auto b = image(0, 0);
    std::vector<OverlapSample> out(64 * 48);
    int32_t count = -1;
    vdr::crtSrand(1);
    const int32_t found = vdr::collectOverlapSamples(*b, *a, out.data(), count, 64 * 48, 1.0);
    ASSERT_EQ(found, 64 * 48);
    ASSERT_EQ(count, found);
    const double halfDiagonal = std::hypot(32.0, 24.0);
    const double middle = std::hypot(0.5, 0.5) / halfDiagonal;
    const double corner = std::hypot(31.5, 23.5) / halfDiagonal;
    double smallest = 10.0, largest = 0.0;
    int atSmallest = 0, atLargest = 0;
    for (int32_t i = 0; i < count; ++i) {
        const OverlapSample& s = out[size_t(i)];
        EXPECT_NEAR(s.radiusA, s.radiusB, 1e-6) << "one view seen twice";
        smallest = std::min(smallest, s.radiusA);
        largest = std::max(largest, s.radiusA);
    }
    for (int32_t i = 0; i < count; ++i) {
        atSmallest += std::fabs(out[size_t(i)].radiusA - smallest) < 1e-9;
        atLargest += std::fabs(out[size_t(i)].radiusA - largest) < 1e-9;
    }
    EXPECT_NEAR(smallest, middle, 1e-9);
    EXPECT_EQ(atSmallest, 4) << "the four middle pixels";
    EXPECT_NEAR(largest, corner, 1e-9);
    EXPECT_EQ(atLargest, 4) << "the four corner pixels";
}

TEST(ImageOverlap, CollectsSamplesOnlyWhereImagesOverlap)
{
    auto a = image(0, 0);
    auto b = image(20, 0);
    auto far = image(180, 0);
    auto empty = image(10, 0, 255);
    std::vector<OverlapSample> out(500);
    int32_t count = -1;
    vdr::crtSrand(1);
    const int32_t found = vdr::collectOverlapSamples(*b, *a, out.data(), count, 500, 0.5);
    EXPECT_GT(found, 64 * 48 / 4);
    EXPECT_LT(found, 64 * 48);
    EXPECT_EQ(count, std::min(500, found / 2));
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_GE(out[size_t(i)].radiusA, 0.0);
        EXPECT_NEAR(out[size_t(i)].colourA[0], 120 / 255.0, 1e-6);
        EXPECT_EQ(out[size_t(i)].colourA[3], 1.0f);
        EXPECT_EQ(out[size_t(i)].floatA, 0);
    }

    count = -1;
    EXPECT_EQ(vdr::collectOverlapSamples(*far, *a, out.data(), count, 500, 1.0), 0);
    EXPECT_EQ(count, 0);
    // Empty pixels (transparency 255) are never sampled, on either side.
    EXPECT_EQ(vdr::collectOverlapSamples(*empty, *a, out.data(), count, 500, 1.0), 0);
    EXPECT_EQ(vdr::collectOverlapSamples(*a, *empty, out.data(), count, 500, 1.0), 0);
    EXPECT_EQ(count, 0);
}

bool sameSample(const OverlapSample& a, const OverlapSample& b)
{
    return a.radiusA == b.radiusA && a.radiusB == b.radiusB &&
           std::memcmp(a.colourA, b.colourA, sizeof(a.colourA)) == 0 &&
           std::memcmp(a.colourB, b.colourB, sizeof(a.colourB)) == 0 && a.floatA == b.floatA && a.floatB == b.floatB;
}

// The pairs collected together draw what they draw one at a time, in
// order, from the same generator, and leave it where the single calls
// leave it: more pairs than one loop maps, far and empty ones among them.
TEST(ImageOverlap, ManyPairsDrawWhatOnePairAtATimeDraws)
{
    std::vector<std::unique_ptr<vdr::InputImage>> images;
    for (int k = 0; k < 7; ++k)
        images.push_back(image(18.0 * k, k % 2 ? 6.0 : -6.0));
    images.push_back(image(200, 0));
    images.push_back(image(30, 0, 255));
    std::vector<std::pair<int, int>> pairs;
    for (int k = 0; k + 1 < 7; ++k)
        pairs.emplace_back(k, k + 1);
    for (int k = 0; k + 2 < 7; ++k)
        pairs.emplace_back(k, k + 2);
    pairs.emplace_back(0, 7);
    pairs.emplace_back(1, 8);
    pairs.emplace_back(8, 2);
    const int32_t perPair = 300;
    std::vector<std::vector<OverlapSample>> single(pairs.size(), std::vector<OverlapSample>(perPair));
    std::vector<int32_t> counts(pairs.size()), found(pairs.size());
    vdr::crtSrand(7);
    for (size_t p = 0; p < pairs.size(); ++p)
        found[p] = vdr::collectOverlapSamples(*images[size_t(pairs[p].second)], *images[size_t(pairs[p].first)],
                                              single[p].data(), counts[p], perPair, 0.3);
    const int after = vdr::crtRand();

    std::vector<std::vector<OverlapSample>> together(pairs.size(), std::vector<OverlapSample>(perPair));
    std::vector<vdr::OverlapPairRequest> requests;
    for (size_t p = 0; p < pairs.size(); ++p)
        requests.push_back({images[size_t(pairs[p].second)].get(), images[size_t(pairs[p].first)].get(),
                            together[p].data(), perPair});
    std::vector<double> reported;
    vdr::crtSrand(7);
    vdr::collectOverlapSamples(requests, 0.3, [&](double done) { reported.push_back(done); });
    EXPECT_EQ(vdr::crtRand(), after);
    int32_t drawn = 0;
    for (size_t p = 0; p < pairs.size(); ++p) {
        EXPECT_EQ(requests[p].count, counts[p]) << "pair " << p;
        EXPECT_EQ(requests[p].candidates, found[p]) << "pair " << p;
        for (int32_t i = 0; i < std::min(counts[p], requests[p].count); ++i)
            EXPECT_TRUE(sameSample(together[p][size_t(i)], single[p][size_t(i)])) << "pair " << p << " sample " << i;
        drawn += counts[p];
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(counts[pairs.size() - 3], 0) << "far apart";
    EXPECT_EQ(counts[pairs.size() - 1], 0) << "empty";
    EXPECT_EQ(reported, (std::vector<double>{0.0, 8.0 / 14.0}));
}

// Columns [0, texturedColumns) of the 64 x 48 thumbnail carry a
// checkerboard 40 levels deep in blue; the rest keep the gentle pattern.
void textureThumbnail(vdr::InputImage& input, int32_t texturedColumns)
{
    vdr::PanoImage& t = *input.thumbnail;
    for (int32_t y = 0; y < t.height; ++y) {
        uint8_t* row = t.getRow(y);
        for (int32_t x = 0; x < std::min(texturedColumns, t.width); ++x)
            row[4 * x] = uint8_t((x + y) % 2 ? 140 : 100);
    }
}

// With a flatness step the pair draws its samples where A is flat, as many
// as it would draw from all of its candidates; where the flat candidates
// are too few for that, from all of them. Candidates are counted as ever.
TEST(ImageOverlap, FlatStepDrawsWhereTheFirstImageIsFlat)
{
    const struct {
        const char* name;
        double flatStep;
        int32_t texturedColumns;
        bool onlyFlat;
    } cases[] = {{"no step", 0.0, 32, false},
                 {"half textured", 10.0 / 255.0, 32, true},
                 {"a few flat columns", 10.0 / 255.0, 61, false},
                 {"all flat", 10.0 / 255.0, 0, true}};
    for (const auto& c : cases) {
        auto a = image(0, 0);
        auto b = image(0, 0);
        textureThumbnail(*a, c.texturedColumns);
        textureThumbnail(*b, c.texturedColumns);
        std::vector<OverlapSample> out(200);
        std::vector<vdr::OverlapPairRequest> requests{{b.get(), a.get(), out.data(), 200}};
        requests[0].flatStep = c.flatStep;
        vdr::crtSrand(3);
        vdr::collectOverlapSamples(requests, 0.5);
        EXPECT_EQ(requests[0].candidates, 64 * 48) << c.name;
        EXPECT_EQ(requests[0].count, 200) << c.name;
        int32_t textured = 0;
        for (int32_t i = 0; i < requests[0].count; ++i)
            textured += std::fabs(out[size_t(i)].colourA[0] - 120 / 255.0f) > 1e-6f;
        if (c.onlyFlat)
            EXPECT_EQ(textured, 0) << c.name;
        else
            EXPECT_GT(textured, 0) << c.name;
    }
}

TEST(ImageOverlap, OverlapTests)
{
    auto a = image(0, 0);
    auto b = image(30, 0);
    auto far = image(180, 0);
    auto edge = image(0, 40);
    double fraction = 0;
    EXPECT_TRUE(vdr::imagesOverlap(*a, *b, 0, fraction));
    EXPECT_GT(fraction, 0.0);
    EXPECT_FALSE(vdr::imagesOverlap(*a, *far, 0, fraction));
    EXPECT_LT(fraction, 0.0);
    // Just apart: the probe tolerance brings them together.
    EXPECT_FALSE(vdr::imagesOverlap(*a, *edge, 0, fraction));
    EXPECT_TRUE(vdr::imagesOverlap(*a, *edge, 5, fraction));

    EXPECT_FALSE(vdr::overlapsAnyImage(*a, {}, 0));
    EXPECT_FALSE(vdr::overlapsAnyImage(*a, {far.get()}, 0));
    EXPECT_TRUE(vdr::overlapsAnyImage(*a, {far.get(), b.get()}, 0));

    std::vector<vdr::ImagePair> pairs;
    vdr::findOverlappingPairs({a.get(), far.get(), b.get()}, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 0);
    EXPECT_EQ(pairs[0].second, 2);
}

// The members answer as the free tests do; the pair search reads the work
// images, so a list whose work images are missing finds nothing.
TEST(ImageOverlap, InputImageMembersForwardToTheOverlapTests)
{
    auto a = image(0, 0);
    auto b = image(30, 0);
    auto far = image(180, 0);
    double fraction = 0;
    EXPECT_TRUE(a->overlaps(*b, 0, fraction));
    double expected = 0;
    vdr::imagesOverlap(*a, *b, 0, expected);
    EXPECT_EQ(fraction, expected);
    EXPECT_FALSE(a->overlaps(*far, 0, fraction));
    EXPECT_LT(fraction, 0.0);
    EXPECT_FALSE(a->overlapsAny({}, 0));
    EXPECT_TRUE(a->overlapsAny({far.get(), b.get()}, 0));

    vdr::InputImages list;
    for (auto* input : {a.get(), far.get(), b.get()})
        list.append(new vdr::InputImage(*input));
    std::vector<vdr::ImagePair> pairs;
    list.findOverlappingPairs(pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 0);
    EXPECT_EQ(pairs[0].second, 2);

    for (vdr::InputImage* input : list)
        input->workImage.reset();
    pairs.clear();
    list.findOverlappingPairs(pairs);
    EXPECT_TRUE(pairs.empty());
}
