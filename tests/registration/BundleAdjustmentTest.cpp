#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/BundleAdjustment.h"
#include "support/PinholeViews.h"

namespace {

using namespace vdr;
using namespace vdr::KvRegistration;

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180.0;

std::unique_ptr<MatchingImgPair> makePair(int i1, int i2, int references)
{
    auto p = std::make_unique<MatchingImgPair>();
    p->index1 = i1;
    p->index2 = i2;
    p->referenceCount = references;
    return p;
}

TEST(BundleAdjustment, BatchSizes)
{
    EXPECT_EQ(batchSize(10, false, false), 2);
    EXPECT_EQ(batchSize(10, true, false), 1);
    EXPECT_EQ(batchSize(20, false, false), 6);
    EXPECT_EQ(batchSize(200, false, true), 16) << "first pass capped";
    EXPECT_EQ(batchSize(200, false, false), 24);
}

TEST(BundleAdjustment, StrongestPairAndNextImages)
{
    InputImages images;
    RegistrationContext context(images, {}, nullptr);
    auto a = makePair(0, 1, 5), b = makePair(1, 2, 9), c = makePair(2, 3, 9), d = makePair(3, 4, 0);
    std::vector<MatchingImgPair*> remaining = {a.get(), b.get(), c.get(), d.get()};
    EXPECT_EQ(context.takeStrongestPair(remaining), b.get()) << "first of equals";
    EXPECT_EQ(remaining[1], nullptr);
    // Set {1, 2}: candidates 0 (score 5) and 3 (score 9); 4 is reachable only
    // through a pair without references and never chosen.
    const std::vector<int32_t> next = selectNextImages({1, 2}, remaining, 5);
    EXPECT_EQ(next, (std::vector<int32_t>{3, 0}));
    std::vector<MatchingImgPair*> none = {d.get()};
    EXPECT_EQ(context.takeStrongestPair(none), nullptr);
    EXPECT_EQ(none[0], d.get());
    std::vector<MatchingImgPair*> empty;
    EXPECT_EQ(context.takeStrongestPair(empty), nullptr);
}

TEST(BundleAdjustment, BatchLooksWrongRules)
{
    auto p1 = makePair(0, 1, 5), p2 = makePair(1, 2, 5);
    p1->rmsError = 0.5;
    p2->rmsError = 3.0;
    BatchQuality q;
    q.savedMeanPairError = 1.0;
    std::vector<MatchingImgPair*> inUse = {p1.get(), p2.get()};
    EXPECT_TRUE(batchLooksWrong(q, 1, 1, inUse)) << "max of the batch 3 > 2.5 and > 2.33";
    q.savedMeanPairError = 1.5;
    EXPECT_FALSE(batchLooksWrong(q, 1, 1, inUse));
    EXPECT_FALSE(batchLooksWrong(q, 0, 1, inUse));
    EXPECT_FALSE(batchLooksWrong(q, 1, 0, inUse));
    EXPECT_FALSE(batchLooksWrong(q, 1, 1, {p1.get()}));
}

TEST(BundleAdjustment, ComputeRms)
{
    auto p = makePair(0, 1, 2), q = makePair(1, 2, 0);
    p->controlPoints.resize(2);
    p->controlPoints[0].error = 3.0;
    p->controlPoints[1].error = 4.0;
    const auto [rms, n] = computeRms({p.get(), q.get()});
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(12.5));
    EXPECT_DOUBLE_EQ(p->rmsError, std::sqrt(12.5));
    EXPECT_EQ(q->rmsError, 0.0);
}

using View = korvane::test::PinholeView;
using korvane::test::project;
using korvane::test::rotation;

// Angle in degrees between two rotations.
double rotationDistance(const double* a, const double* b)
{
    double trace = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += a[k * 3 + i] * b[k * 3 + i];
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) / deg;
}

TEST(BundleAdjustment, IncrementalAlignmentRecoversRing)
{
    const int w = 400, h = 300;
    std::vector<View> truth;
    for (int k = 0; k < 10; ++k)
        truth.push_back({k * 36.0 + (k % 3) * 0.7, (k % 2 ? 2.0 : -1.5), (k % 4) * 0.8 - 1.0, 50});
    for (int k = 0; k < 3; ++k)
        truth.push_back({k * 120.0 + 10.0, 35.0, k * 1.5, 50});
    InputImages images;
    for (size_t k = 0; k < truth.size(); ++k) {
        auto* image = new InputImage(std::make_unique<PanoImage>(w, h, kPixelRgba8));
        image->geometry.fieldOfView = 50.0;
        images.append(image);
    }
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<std::unique_ptr<MatchingImgPair>> owned;
    KvMatching::PairGroup group;
    for (size_t i = 0; i < truth.size(); ++i)
        for (size_t j = i + 1; j < truth.size(); ++j) {
            std::vector<ControlPoint> points;
            for (int tries = 0; tries < 4000 && points.size() < 40; ++tries) {
                const double yaw = unit(rng) * pi, pitch = unit(rng) * 60 * deg;
                const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
                ControlPoint cp;
                cp.weight = 1.0;
                if (project(truth[i], w, h, d, cp.x1, cp.y1) && project(truth[j], w, h, d, cp.x2, cp.y2))
                    points.push_back(cp);
            }
            if (points.size() < 10)
                continue;
            owned.push_back(makePair(static_cast<int>(i), static_cast<int>(j), static_cast<int>(points.size())));
            owned.back()->controlPoints = points;
            owned.back()->matches = points;
            owned.back()->size1 = {w, h};
            owned.back()->size2 = {w, h};
            group.pairs.push_back(owned.back().get());
        }
    FocalPrior prior;
    prior.lensKind = 1;
    prior.focalLength = w * 0.5 / std::tan(27.0 * deg);  // 54 degrees: a wrong start
    RegistrationContext context(images, {prior}, nullptr);
    std::vector<double> reported;
    optimizeAlignment(context, &group, {70, 85, 100}, [&](double v) { reported.push_back(v); }, nullptr, true,
                      false, false);
    ASSERT_FALSE(reported.empty());
    for (double v : reported) {
        EXPECT_GE(v, 0.7 - 1e-12);
        EXPECT_LE(v, 0.85 + 1e-12);
    }
    EXPECT_LT(group.rmsError, 0.05);
    // Orientation is defined up to one global rotation: compare relative to
    // the global rotation that maps the first view.
    double fitted0[9], truth0[9];
    rotation(images[0]->geometry.yaw, images[0]->geometry.pitch, images[0]->geometry.roll, fitted0);
    rotation(truth[0].yaw, truth[0].pitch, truth[0].roll, truth0);
    double global[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            global[i * 3 + j] = 0.0;
            for (int k = 0; k < 3; ++k)
                global[i * 3 + j] += fitted0[i * 3 + k] * truth0[j * 3 + k];
        }
    for (size_t v = 0; v < truth.size(); ++v) {
        double fitted[9], t[9], mapped[9];
        const CameraGeometry& g = images[v]->geometry;
        rotation(g.yaw, g.pitch, g.roll, fitted);
        rotation(truth[v].yaw, truth[v].pitch, truth[v].roll, t);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                mapped[i * 3 + j] = 0.0;
                for (int k = 0; k < 3; ++k)
                    mapped[i * 3 + j] += global[i * 3 + k] * t[k * 3 + j];
            }
        EXPECT_LT(rotationDistance(fitted, mapped), 0.05) << "view " << v;
        EXPECT_NEAR(g.fieldOfView / truth[v].fov, 1.0, 0.005) << "view " << v;
    }
}

} // namespace

#include "registration/GridAlign.h"

namespace {

TEST(BundleAdjustment, StrongestPairPrefersGridImages)
{
    InputImages images;
    GridAlign grid;
    grid.enabled = true;
    grid.rows = 1;
    grid.columns = 2;
    grid.firstImage = 1;  // images 1 and 2
    RegistrationContext context(images, {}, &grid);
    auto outside = makePair(0, 1, 50), inside = makePair(1, 2, 10);
    std::vector<MatchingImgPair*> remaining = {outside.get(), inside.get()};
    EXPECT_EQ(context.takeStrongestPair(remaining), inside.get());
    EXPECT_EQ(context.takeStrongestPair(remaining), outside.get()) << "falls back to all pairs";
}

} // namespace
