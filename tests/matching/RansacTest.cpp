#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "matching/Ransac.h"
#include "threading/ThreadPool.h"

using vdr::ControlPoint;
using vdr::KvMatching::GridTestParams;
using vdr::KvMatching::Mat3;
using vdr::KvMatching::Ransac;
using vdr::KvMatching::WorkingRecord;

namespace {

constexpr double degree = 0.017453292519943295;

WorkingRecord record(double x1, double y1, double x2, double y2, double angle1 = 0.0, double angle2 = 0.0)
{
    WorkingRecord r;
    r.x1 = r.rawX1 = x1;
    r.y1 = r.rawY1 = y1;
    r.x2 = r.rawX2 = x2;
    r.y2 = r.rawY2 = y2;
    r.angle1 = angle1;
    r.angle2 = angle2;
    return r;
}

// A pool of one worker, so that runs can be compared with the 8 workers of mainPool.
vdr::ThreadPool& singleWorkerPool()
{
    static vdr::ThreadPool* pool = [] {
        auto* p = new vdr::ThreadPool();
        p->start(1, vdr::nextWorkerSlot.load(), false);
        return p;
    }();
    return *pool;
}

struct Scene {
    std::vector<ControlPoint> matches;
    std::vector<bool> inlier;
};

// Half the matches follow `map` (second image -> first image for the
// similarity, first -> second for the homography), the rest are random;
// every match's orientation difference agrees with the model's rotation.
template <class Map>
Scene makeScene(int count, double rotation, Map map, bool mapsSecondToFirst, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> xs(0.0, 1000.0), ys(0.0, 800.0), angles(-3.0, 3.0);
    Scene scene;
    for (int i = 0; i < count; ++i) {
        ControlPoint p;
        const double u = xs(random), v = ys(random);
        const bool in = i % 2 == 0;
        double mx = xs(random), my = ys(random);
        if (in)
            map(u, v, mx, my);
        if (mapsSecondToFirst) {
            p.x2 = u;
            p.y2 = v;
            p.x1 = mx;
            p.y1 = my;
        } else {
            p.x1 = u;
            p.y1 = v;
            p.x2 = mx;
            p.y2 = my;
        }
        p.angle2 = angles(random);
        p.angle1 = p.angle2 + rotation;
        p.weight = 1.0;
        p.error = 0.1 * i;
        scene.matches.push_back(p);
        scene.inlier.push_back(in);
    }
    return scene;
}

std::vector<ControlPoint> runRansac(const Scene& scene, int modelKind, int iterations, double threshold,
                                    double angleLimit, double scaleLimit, double homographyLimit,
                                    vdr::ThreadPool* pool, int32_t& overlap)
{
    std::vector<ControlPoint> out;
    Ransac ransac(scene.matches, scene.matches, out, overlap, 1000, 800, modelKind);
    ransac.pool = pool;
    ransac.execute(iterations, threshold, angleLimit, scaleLimit, homographyLimit, nullptr, nullptr, 1.0, 1.0,
                   {1000, 800}, {1000, 800});
    return out;
}

bool sameRecords(const std::vector<ControlPoint>& a, const std::vector<ControlPoint>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ControlPoint)) == 0;
}

} // namespace

TEST(RansacGridTest, FollowsTheNeighbourTables)
{
    struct Case {
        const char* name;
        int32_t code;
        double ox, oy;
        double x1, x2;
        bool passes;
    };
    // w1 = 1000, gridAngle 0, g = 2: with overlap 0.3 Sx = 700 and Tx = 100.
    const Case cases[] = {
        {"known overlap, right, 650 apart", vdr::gridPairRight, 0.3, 0.3, 800, 150, true},
        {"known overlap, right, 550 apart", vdr::gridPairRight, 0.3, 0.3, 700, 150, false},
        {"known overlap, right, 800 apart", vdr::gridPairRight, 0.3, 0.3, 900, 100, true},
        {"known overlap, left, mirrored", vdr::gridPairLeft, 0.3, 0.3, 150, 800, true},
        {"unknown overlap, right, 20 apart", vdr::gridPairRight, -1, -1, 500, 480, false},
        {"unknown overlap, right, 60 apart", vdr::gridPairRight, -1, -1, 540, 480, true},
        {"not adjacent passes anything", vdr::gridPairNotAdjacent, 0.3, 0.3, 0, 999, true},
        {"same cell, close", vdr::gridPairSameCell, -1, -1, 500, 460, true},
        {"same cell, far", vdr::gridPairSameCell, -1, -1, 500, 400, false},
    };
    for (const Case& c : cases) {
        GridTestParams g;
        g.gridPair = c.code;
        g.size1 = {1000, 800};
        g.size2 = {1000, 800};
        g.expectedOverlap = {c.ox, c.oy};
        g.tolerance = 2.0;
        EXPECT_EQ(Ransac::gridTest(record(c.x1, 300, c.x2, 300), g), c.passes) << c.name;
    }
}

TEST(RansacGridTest, ToleranceFollowsTheLensAndFocalLength)
{
    vdr::KvRegistration::ImageDistortion fisheye;
    fisheye.lensKind = 3;
    EXPECT_EQ(Ransac::gridTolerance(&fisheye, 500, {1000, 800}), 10.0);
    fisheye.lensKind = 4;
    EXPECT_EQ(Ransac::gridTolerance(&fisheye, 500, {1000, 800}), 20.0);
    // Very wide and very long lenses are clamped to 4 and 2.
    EXPECT_DOUBLE_EQ(Ransac::gridTolerance(nullptr, 10, {1000, 800}), 4.0);
    EXPECT_DOUBLE_EQ(Ransac::gridTolerance(nullptr, 100000, {1000, 800}), 2.0);
}

TEST(RansacModels, DispatchChecksAndOrientationTest)
{
    std::vector<ControlPoint> none, out;
    int32_t overlap = 0;
    Ransac similarity(none, none, out, overlap, 1000, 800, 1);
    similarity.threshold = 5.0;
    similarity.angleLimit = 11 * degree;
    similarity.similarityScaleLimit = 1.0;

    // Two first-image points 0.05 px apart: the identity with scale 1.
    WorkingRecord close[2] = {record(100, 100, 300, 300), record(100.05, 100, 400, 300)};
    Mat3 m;
    double scale = 0, phi = 0;
    EXPECT_TRUE(similarity.fitModel(close, 2, m, scale, phi));
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(m[0][0], 1.0);
    EXPECT_EQ(m[0][2], 0.0);
    double d = 0;
    EXPECT_TRUE(similarity.inlierTest(record(50, 60, 50, 60), m, phi, d)) << "an unmoved match is an inlier";
    EXPECT_FALSE(similarity.inlierTest(record(50, 60, 58, 60), m, phi, d));

    // 350 degrees of orientation difference with phi 0 is -10 degrees.
    EXPECT_TRUE(similarity.inlierTest(record(50, 60, 50, 60, 350 * degree, 0), m, 0.0, d));
    similarity.angleLimit = 9 * degree;
    EXPECT_FALSE(similarity.inlierTest(record(50, 60, 50, 60, 350 * degree, 0), m, 0.0, d));

    // Scale 2 against the limit.
    WorkingRecord scaled[2] = {record(0, 0, 0, 0), record(200, 0, 100, 0)};
    similarity.similarityScaleLimit = 2.0;
    EXPECT_TRUE(similarity.fitModel(scaled, 2, m, scale, phi));
    EXPECT_DOUBLE_EQ(scale, 2.0);
    similarity.similarityScaleLimit = 1.9;
    EXPECT_FALSE(similarity.fitModel(scaled, 2, m, scale, phi));
}

TEST(RansacModels, HomographyOrientationSpreadLimit)
{
    std::vector<ControlPoint> none, out;
    int32_t overlap = 0;
    Ransac homography(none, none, out, overlap, 1000, 800, 0);
    homography.angleLimit = 60 * degree;
    homography.threshold = 1.0;
    homography.homographyLimit = 1.5;
    struct Case {
        double lastAngle;
        bool valid;
    };
    for (const Case& c : {Case{100, true}, Case{101, false}}) {
        const double angles[4] = {10, 20, 30, c.lastAngle};
        WorkingRecord s[4];
        const double px[4] = {100, 900, 850, 120}, py[4] = {100, 120, 700, 650};
        for (int k = 0; k < 4; ++k)
            s[k] = record(px[k], py[k], px[k] + 40, py[k] - 25, angles[k] * degree, 0);
        Mat3 m;
        double scale = 0, phi = 0;
        EXPECT_EQ(homography.fitModel(s, 4, m, scale, phi), c.valid) << "last angle " << c.lastAngle;
        if (c.valid) {
            double d = 1;
            EXPECT_TRUE(homography.inlierTest(record(500, 400, 540, 375, phi, 0), m, phi, d));
            EXPECT_NEAR(d, 0.0, 1e-6);
        }
    }
    homography.homographyLimit = 0.9; // below 1 rejects every homography
    WorkingRecord s[4] = {record(0, 0, 0, 0), record(100, 0, 100, 0), record(100, 100, 100, 100),
                          record(0, 100, 0, 100)};
    Mat3 m;
    double scale = 0, phi = 0;
    EXPECT_FALSE(homography.fitModel(s, 4, m, scale, phi));
}

TEST(Ransac, TooFewCandidatesGiveNothing)
{
    Scene scene = makeScene(3, 0.0, [](double u, double v, double& x, double& y) { x = u; y = v; }, true, 1);
    int32_t overlap = 99;
    EXPECT_TRUE(runRansac(scene, 1, 100, 10, 1, 2, 1.5, &vdr::mainPool, overlap).empty());
    EXPECT_EQ(overlap, 0);
}

TEST(Ransac, RecoversASimilarityFromHalfOutliersWithAnyWorkerCount)
{
    const double theta = 0.2, s = 1.3, tx = 120, ty = -40;
    auto map = [&](double u, double v, double& x, double& y) {
        x = s * (std::cos(theta) * u - std::sin(theta) * v) + tx;
        y = s * (std::sin(theta) * u + std::cos(theta) * v) + ty;
    };
    const Scene scene = makeScene(200, theta, map, true, 7);
    const double threshold = 0.03 * std::hypot(1000.0, 800.0);
    int32_t overlap8 = 0, overlap1 = 0;
    const auto out8 = runRansac(scene, 1, 2400, threshold, 36 * degree, 2.0, 1.5, &vdr::mainPool, overlap8);
    const auto out1 = runRansac(scene, 1, 2400, threshold, 36 * degree, 2.0, 1.5, &singleWorkerPool(), overlap1);
    EXPECT_TRUE(sameRecords(out8, out1)) << "results must not depend on the worker count";
    EXPECT_EQ(overlap8, overlap1);

    // Exact inliers: the winning model is the true one, so the inliers are
    // exactly the matches it explains.
    std::set<double> expected;
    for (size_t i = 0; i < scene.matches.size(); ++i) {
        const ControlPoint& p = scene.matches[i];
        double x, y;
        map(p.x2, p.y2, x, y);
        if (std::hypot(x - p.x1, y - p.y1) < threshold)
            expected.insert(p.error);
        if (scene.inlier[i]) {
            ASSERT_TRUE(std::hypot(x - p.x1, y - p.y1) < 1e-9);
        }
    }
    std::set<double> found;
    for (const ControlPoint& p : out8)
        found.insert(p.error);
    EXPECT_EQ(found, expected);
    EXPECT_GE(overlap8, static_cast<int32_t>(out8.size()));
}

TEST(Ransac, RecoversAMildHomographyWithAnyWorkerCount)
{
    const Mat3 h{{{1.02, 0.01, 30.0}, {-0.01, 0.99, -20.0}, {1e-5, 2e-5, 1.0}}};
    auto map = [&](double u, double v, double& x, double& y) {
        const double den = h[2][0] * u + h[2][1] * v + h[2][2];
        x = (h[0][0] * u + h[0][1] * v + h[0][2]) / den;
        y = (h[1][0] * u + h[1][1] * v + h[1][2]) / den;
    };
    const Scene scene = makeScene(160, 0.01, map, false, 11);
    const double threshold = 0.015 * std::hypot(1000.0, 800.0);
    int32_t overlap8 = 0, overlap1 = 0;
    const auto out8 = runRansac(scene, 0, 1200, threshold, 60 * degree, 1.5, 1.5, &vdr::mainPool, overlap8);
    const auto out1 = runRansac(scene, 0, 1200, threshold, 60 * degree, 1.5, 1.5, &singleWorkerPool(), overlap1);
    EXPECT_TRUE(sameRecords(out8, out1));
    EXPECT_EQ(overlap8, overlap1);
    std::set<double> inliers, found;
    for (size_t i = 0; i < scene.matches.size(); ++i)
        if (scene.inlier[i])
            inliers.insert(scene.matches[i].error);
    for (const ControlPoint& p : out8)
        found.insert(p.error);
    for (double e : inliers)
        EXPECT_TRUE(found.count(e)) << "true inlier " << e << " missing";
    EXPECT_LE(found.size(), inliers.size() + 3) << "few random matches fall inside the threshold";
}

#include "panorama/RegistrationConfig.h"

namespace {

std::unique_ptr<vdr::MatchingImgPair> pairOf(const Scene& scene)
{
    auto holder = std::make_unique<vdr::MatchingImgPair>();
    vdr::MatchingImgPair& pair = *holder;
    pair.size1 = {1000, 800};
    pair.size2 = {1000, 800};
    pair.focal1 = pair.focal2 = 900.0;
    pair.matches = scene.matches;
    return holder;
}

} // namespace

TEST(RansacFilter, TwoPassSchemeKeepsTheMildHomographysInliers)
{
    const Mat3 h{{{1.02, 0.01, 30.0}, {-0.01, 0.99, -20.0}, {1e-5, 2e-5, 1.0}}};
    auto map = [&](double u, double v, double& x, double& y) {
        const double den = h[2][0] * u + h[2][1] * v + h[2][2];
        x = (h[0][0] * u + h[0][1] * v + h[0][2]) / den;
        y = (h[1][0] * u + h[1][1] * v + h[1][2]) / den;
    };
    const Scene scene = makeScene(200, 0.01, map, false, 5);
    auto holder = pairOf(scene);
    vdr::MatchingImgPair& pair = *holder;
    vdr::_REGISTRATION_CONFIG config;
    pair.ransacFilter(false, false, config, vdr::gridPairNone, {-1, -1}, 0.0, false);
    std::set<double> found;
    for (const ControlPoint& p : pair.controlPoints)
        found.insert(p.error);
    int missing = 0;
    for (size_t i = 0; i < scene.matches.size(); ++i)
        if (scene.inlier[i] && !found.count(scene.matches[i].error))
            ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_LE(found.size(), 104u);
    EXPECT_GE(pair.overlapCount, static_cast<int32_t>(pair.controlPoints.size()));
}

TEST(RansacFilter, RequiredInlierShareEmptiesAWeakPair)
{
    // 12 exact matches among 200 random ones that the model places inside the image.
    auto identity = [](double u, double v, double& x, double& y) { x = u + 5; y = v - 3; };
    Scene scene = makeScene(24, 0.0, identity, false, 3);
    Scene noise = makeScene(400, 0.0, identity, false, 4);
    for (size_t i = 0; i < noise.matches.size(); ++i)
        if (!noise.inlier[i])
            scene.matches.push_back(noise.matches[i]);
    for (bool requireRatio : {false, true}) {
        auto holder = pairOf(scene);
    vdr::MatchingImgPair& pair = *holder;
        vdr::_REGISTRATION_CONFIG config;
        pair.ransacFilter(requireRatio, false, config, vdr::gridPairNone, {-1, -1}, 0.0, false);
        if (requireRatio) {
            EXPECT_TRUE(pair.controlPoints.empty()) << "below 3 + 0.132 x overlap count";
        } else {
            EXPECT_GE(pair.controlPoints.size(), 12u) << "the second pass runs without the share test";
        }
    }
}
