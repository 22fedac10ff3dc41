#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/LevenbergMarquardt.h"
#include "registration/MinimizePanoFeaturesTask.h"
#include "support/PinholeViews.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace minimizepanofeaturestasktest {

namespace {

using namespace vdr;
using namespace vdr::KvRegistration;

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180.0;

using View = korvane::test::PinholeView;
using korvane::test::focalOf;
using korvane::test::project;
using korvane::test::rotation;

struct Scene {
    InputImages images;
    std::vector<std::unique_ptr<MatchingImgPair>> pairs;
    std::vector<MatchingImgPair*> pairPointers;
    std::vector<int32_t> slots;

    InputImage* addImage(int w, int h, double workScale)
    {
        auto* image = new InputImage(std::make_unique<PanoImage>(w, h, kPixelRgba8));
        if (workScale != 1.0)
            image->workImage = std::make_unique<PanoImage>(static_cast<int>(w * workScale),
                                                           static_cast<int>(h * workScale), kPixelRgba8);
        images.append(image);
        slots.push_back(static_cast<int32_t>(images.size()) - 1);
        return image;
    }
    MatchingImgPair& addPair(int i1, int i2)
    {
        pairs.push_back(std::make_unique<MatchingImgPair>());
        MatchingImgPair& p = *pairs.back();
        p.index1 = i1;
        p.index2 = i2;
        pairPointers.push_back(&p);
        return p;
    }
};

ControlPoint point(double x1, double y1, double x2, double y2)
{
    ControlPoint cp;
    cp.x1 = x1;
    cp.y1 = y1;
    cp.x2 = x2;
    cp.y2 = y2;
    cp.weight = 1.0;
    return cp;
}

TEST(MinimizePanoFeaturesTask, FocalStartValuesByLensKind)
{
    for (int kind : {1, 2, 3, 4}) {
        Scene s;
        s.addImage(400, 300, 1.0)->geometry.fieldOfView = 60.0;
        s.addImage(400, 300, 1.0)->geometry.fieldOfView = 60.0;
        s.addPair(0, 1).controlPoints.assign(20, point(10, 10, 20, 20));
        std::vector<LensGroupInfo> groups = {{kind, 0.0, 0.0, true}};
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        const GroupParams& g = task.groupParams()[0];
        ASSERT_GE(g.focalIndex, 0);
        EXPECT_NEAR(task.parameters[static_cast<size_t>(g.focalIndex)], kind >= 3 ? 200.0 : 64.0, 1e-9) << kind;
    }
}

TEST(MinimizePanoFeaturesTask, LensBoundsForKindOne)
{
    Scene s;
    for (int i = 0; i < 2; ++i)
        s.addImage(400, 300, 1.0);
    s.addPair(0, 1).controlPoints.assign(40, point(10, 10, 20, 20));
    std::vector<LensGroupInfo> groups = {{1, 100.0, 2000.0, true}};
    MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, true, false, groups, nullptr);
    ASSERT_TRUE(task.lensFit());
    const GroupParams& g = task.groupParams()[0];
    const int n = task.parameterCount();
    std::vector<double> lower(static_cast<size_t>(n), -lmLargest), upper(static_cast<size_t>(n), lmLargest),
        relative(static_cast<size_t>(n), -1.0);
    task.parameterBounds(lower.data(), upper.data(), relative.data());
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(lower[static_cast<size_t>(g.lensIndex + q)], -100.0, 1e-9);
        EXPECT_NEAR(upper[static_cast<size_t>(g.lensIndex + q)], 100.0, 1e-9);
        EXPECT_NEAR(lower[static_cast<size_t>(g.shiftIndex + q)], -20.0, 1e-9);
        EXPECT_NEAR(upper[static_cast<size_t>(g.shiftIndex + q)], 20.0, 1e-9);
    }
    EXPECT_EQ(relative[static_cast<size_t>(g.focalIndex)], 0.85);
    EXPECT_NEAR(lower[static_cast<size_t>(g.focalIndex)] * g.focalUnit, 100.0, 1e-9);
    EXPECT_NEAR(upper[static_cast<size_t>(g.focalIndex)] * g.focalUnit, 2000.0, 1e-9);
    // Start values below the floors are raised to them.
    EXPECT_EQ(task.parameters[static_cast<size_t>(g.lensIndex)], 0.001);
    EXPECT_EQ(task.parameters[static_cast<size_t>(g.shiftIndex)], 0.0008);
}

TEST(MinimizePanoFeaturesTask, FewPointsDropLensThenViewpoint)
{
    Scene s;
    for (int i = 0; i < 2; ++i)
        s.addImage(400, 300, 1.0)->optimizeFlags = 0x1DF;
    s.addPair(0, 1).controlPoints.assign(12, point(10, 10, 20, 20));
    std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
    // 1 focal + 8 lens + 2 x 8 image parameters = 25 > 12; without lens 17 > 12.
    MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, true, true, groups, nullptr);
    EXPECT_FALSE(task.lensFit());
    EXPECT_FALSE(task.viewpointFit());
    EXPECT_EQ(task.parameterCount(), 7);
}

TEST(MinimizePanoFeaturesTask, SequenceNeighbourWeights)
{
    for (int kind : {1, 3}) {
        Scene s;
        s.addImage(400, 300, 1.0)->captureOrder = 4;
        s.addImage(400, 300, 1.0)->captureOrder = 5;
        s.addImage(400, 300, 1.0)->captureOrder = 9;
        s.addPair(0, 1).controlPoints.assign(5, point(10, 10, 20, 20));
        s.addPair(0, 2).controlPoints.assign(5, point(10, 10, 20, 20));
        s.addPair(1, 2).controlPoints.assign(5, point(10, 10, 20, 20));
        s.pairs[2]->stackPair = 1;
        std::vector<LensGroupInfo> groups = {{kind, 0.0, 0.0, true}};
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        EXPECT_DOUBLE_EQ(task.terms()[0].weight, kind == 3 ? 3.0 : 1.7) << kind;
        EXPECT_DOUBLE_EQ(task.terms()[5].weight, 1.0) << "not neighbours";
        EXPECT_DOUBLE_EQ(task.terms()[10].weight, 2.0) << "stack pair";
    }
}

TEST(MinimizePanoFeaturesTask, IdenticalAndOppositeRays)
{
    Scene s;
    InputImage* a = s.addImage(400, 300, 0.5);
    InputImage* b = s.addImage(400, 300, 0.5);
    a->geometry.fieldOfView = b->geometry.fieldOfView = 90.0;
    b->geometry.yaw = 180.0;
    // Work images are half size: centring must use the full-size image, so
    // the centre (199.5, 149.5) is the optical axis of both views.
    s.addPair(0, 1).controlPoints = {point(199.5, 149.5, 199.5, 149.5)};
    s.addPair(0, 0).controlPoints = {point(199.5, 149.5, 199.5, 149.5)};
    std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, false}};
    MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
    std::vector<double> r(2);
    task.evaluate(task.parameters.data(), r.data(), -1, -1, nullptr);
    const double f = 200.0;  // 400 / 2 / tan(45 deg)
    EXPECT_NEAR(r[0], pi * 200.0 / std::atan(200.0 / f), 1e-9);
    EXPECT_NEAR(r[1], 0.0, 1e-6);
}

TEST(MinimizePanoFeaturesTask, RecoversSyntheticRig)
{
    const int w = 400, h = 300;
    // A closed ring of ten views and three views above it: the closure pins
    // the focal length.
    std::vector<View> truth;
    for (int k = 0; k < 10; ++k)
        truth.push_back({k * 36.0 + (k % 3) * 0.7, (k % 2 ? 2.0 : -1.5), (k % 4) * 0.8 - 1.0, 50});
    for (int k = 0; k < 3; ++k)
        truth.push_back({k * 120.0 + 10.0, 35.0, k * 1.5, 50});
    Scene s;
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (size_t k = 0; k < truth.size(); ++k) {
        InputImage* image = s.addImage(w, h, 0.5);
        image->geometry.yaw = truth[k].yaw + (k ? 2.0 * unit(rng) : 0.0);
        image->geometry.pitch = truth[k].pitch + (k ? 2.0 * unit(rng) : 0.0);
        image->geometry.roll = truth[k].roll + (k ? 2.0 * unit(rng) : 0.0);
        image->geometry.fieldOfView = 53.0;
        if (k == 0)
            image->optimizeFlags = 0;  // the reference view fixes the global rotation
    }
    for (size_t i = 0; i < truth.size(); ++i)
        for (size_t j = i + 1; j < truth.size(); ++j) {
            std::vector<ControlPoint> points;
            for (int tries = 0; tries < 4000 && points.size() < 40; ++tries) {
                const double yaw = unit(rng) * pi, pitch = unit(rng) * 60 * deg;
                const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
                double x1, y1, x2, y2;
                if (project(truth[i], w, h, d, x1, y1) && project(truth[j], w, h, d, x2, y2))
                    points.push_back(point(x1, y1, x2, y2));
            }
            if (points.size() < 10)
                continue;
            // Some wrong correspondences.
            for (int bad = 0; bad < 2; ++bad)
                points[static_cast<size_t>(bad * 7)].x2 = std::fmod(points[static_cast<size_t>(bad * 7)].x2 + 150.0, w);
            s.addPair(static_cast<int>(i), static_cast<int>(j)).controlPoints = points;
        }
    std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
    auto fit = [&](bool robust) {
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        LMOptions options;
        options.robustLoss = robust;
        options.huberDelta = 2.0;
        options.maxIterations = robust ? 100 : 50;
        int32_t status = 0;
        task.checkBounds();
        minimizeLM(task, options, status, nullptr, {});
        if (task.checkBounds())
            minimizeLM(task, options, status, nullptr, {});
        task.residualMode = 2;
        task.evaluate(task.parameters.data(), task.finalErrors.data(), -1, -1, nullptr);
        for (size_t k = 0; k < truth.size(); ++k)
            task.writeBack(static_cast<int32_t>(k));
        return task.finalErrors;
    };
    // As the bundle adjustment does: a robust fit, removal of the points
    // whose error stands out, a final fit.
    const std::vector<double> errors = fit(true);
    size_t e = 0, removed = 0;
    for (MatchingImgPair* pair : s.pairPointers) {
        std::vector<ControlPoint> kept;
        for (const ControlPoint& cp : pair->controlPoints)
            if (errors[e++] < 5.0)
                kept.push_back(cp);
            else
                ++removed;
        pair->controlPoints = kept;
    }
    EXPECT_EQ(removed, 2 * s.pairPointers.size()) << "exactly the planted wrong points stand out";
    fit(false);
    for (size_t k = 0; k < truth.size(); ++k) {
        const CameraGeometry& g = s.images[k]->geometry;
        EXPECT_NEAR(std::remainder(g.yaw - truth[k].yaw, 360.0), 0.0, 0.05) << "view " << k;
        EXPECT_NEAR(g.pitch, truth[k].pitch, 0.05) << "view " << k;
        EXPECT_NEAR(g.roll, truth[k].roll, 0.05) << "view " << k;
        const double f = focalOf(View{0, 0, 0, g.fieldOfView}, w);
        EXPECT_NEAR(f / focalOf(truth[k], w), 1.0, 0.005) << "view " << k;
    }
}

} // namespace

namespace {

TEST(MinimizePanoFeaturesTask, ResultDoesNotDependOnWorkerCount)
{
    const int w = 400, h = 300;
    const std::vector<View> truth = {{0, 0, 0, 50}, {35, 2, 1, 50}, {70, -3, -2, 50}, {20, 30, 3, 50}};
    std::vector<std::vector<double>> results;
    for (int tasks : {1, 0}) {
        Scene s;
        std::mt19937 rng(4);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (size_t k = 0; k < truth.size(); ++k) {
            InputImage* image = s.addImage(w, h, 1.0);
            image->geometry.yaw = truth[k].yaw + 1.5;
            image->geometry.pitch = truth[k].pitch - 1.0;
            image->geometry.fieldOfView = 52.0;
        }
        for (size_t i = 0; i < truth.size(); ++i)
            for (size_t j = i + 1; j < truth.size(); ++j) {
                std::vector<ControlPoint> points;
                for (int tries = 0; tries < 3000 && points.size() < 30; ++tries) {
                    const double yaw = (unit(rng) * 60 + 35) * deg, pitch = unit(rng) * 40 * deg;
                    const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                         std::cos(yaw) * std::cos(pitch)};
                    double x1, y1, x2, y2;
                    if (project(truth[i], w, h, d, x1, y1) && project(truth[j], w, h, d, x2, y2))
                        points.push_back(point(x1, y1, x2, y2));
                }
                if (points.size() >= 10)
                    s.addPair(static_cast<int>(i), static_cast<int>(j)).controlPoints = points;
            }
        std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        task.maxTasks = tasks;
        LMOptions options;
        options.maxJacobianTasks = tasks;
        int32_t status = 0;
        minimizeLM(task, options, status, nullptr, {});
        results.push_back(task.parameters);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(MinimizePanoFeaturesTask, LongLensColumnsGiveTheSameFitOnAnyTaskCount)
{
    // Enough points that the lens columns, which touch every residual, are
    // cut into pieces over the workers.
    const int w = 400, h = 300;
    std::vector<View> truth;
    for (int k = 0; k < 6; ++k)
        truth.push_back({k * 40.0, k % 2 ? 4.0 : -4.0, 0.5 * (k % 3), 50.0});
    Scene s;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (size_t k = 0; k < truth.size(); ++k) {
        InputImage* image = s.addImage(w, h, 1.0);
        image->geometry.yaw = truth[k].yaw + (k ? unit(rng) : 0.0);
        image->geometry.pitch = truth[k].pitch + (k ? unit(rng) : 0.0);
        image->geometry.fieldOfView = 52.0;
        if (k == 0)
            image->optimizeFlags = 0;
    }
    for (size_t i = 0; i < truth.size(); ++i)
        for (size_t j = i + 1; j < truth.size(); ++j) {
            std::vector<ControlPoint> points;
            for (int tries = 0; tries < 20000 && points.size() < 300; ++tries) {
                const double yaw = (truth[i].yaw + unit(rng) * 40.0) * deg, pitch = unit(rng) * 30.0 * deg;
                const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
                double x1, y1, x2, y2;
                if (project(truth[i], w, h, d, x1, y1) && project(truth[j], w, h, d, x2, y2))
                    points.push_back(point(x1, y1, x2, y2));
            }
            if (points.size() >= 100)
                s.addPair(static_cast<int>(i), static_cast<int>(j)).controlPoints = points;
        }
    ASSERT_GE(s.pairPointers.size(), 5u);
    const std::vector<double> start = [&] {
        std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        EXPECT_GE(task.residualCount, 1500);
        return task.parameters;
    }();
    std::vector<std::vector<double>> results;
    for (int tasks : {1, 2, 8, 0}) {
        std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
        MinimizePanoFeaturesTask task(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
        ASSERT_EQ(task.parameters, start);
        task.maxTasks = tasks;
        LMOptions options;
        options.maxIterations = 8;
        options.maxJacobianTasks = tasks;
        int32_t status = 0;
        minimizeLM(task, options, status, nullptr, {});
        results.push_back(task.parameters);
    }
    EXPECT_NE(results[0], start);
    for (size_t k = 1; k < results.size(); ++k)
        EXPECT_EQ(results[k], results[0]) << "run " << k;
}

} // namespace

namespace {

TEST(MinimizePanoFeaturesTask, GridBoundsAndConsistencyFactor)
{
    Scene s;
    for (int i = 0; i < 2; ++i)
        s.addImage(400, 300, 1.0)->geometry.fieldOfView = 90.0;
    s.images[1]->geometry.yaw = 180.0;
    s.addPair(0, 1).controlPoints = {point(199.5, 149.5, 199.5, 149.5)};
    GridAlign grid;
    grid.enabled = true;
    grid.rows = 1;
    grid.columns = 2;
    grid.perImageLow.assign(6, -5.0);
    grid.perImageHigh.assign(6, 5.0);
    grid.perImageMark.assign(6, 0.5);
    std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, false}};
    MinimizePanoFeaturesTask withGrid(s.images, s.pairPointers, s.slots, false, false, groups, &grid);
    MinimizePanoFeaturesTask without(s.images, s.pairPointers, s.slots, false, false, groups, nullptr);
    const int n = withGrid.parameterCount();
    std::vector<double> lo(static_cast<size_t>(n), -lmLargest), hi(static_cast<size_t>(n), lmLargest),
        rel(static_cast<size_t>(n), -1.0);
    withGrid.parameterBounds(lo.data(), hi.data(), rel.data());
    for (int p = 0; p < n; ++p) {
        EXPECT_EQ(lo[static_cast<size_t>(p)], -5.0) << p;
        EXPECT_EQ(hi[static_cast<size_t>(p)], 5.0) << p;
        EXPECT_EQ(rel[static_cast<size_t>(p)], 0.5) << p;
    }
    double a = 0.0, b = 0.0;
    withGrid.evaluate(withGrid.parameters.data(), &a, -1, -1, nullptr);
    without.evaluate(without.parameters.data(), &b, -1, -1, nullptr);
    EXPECT_GT(b, 0.0);
    EXPECT_GE(a, b) << "the grid factor is at least 1";
    withGrid.residualMode = 2;
    withGrid.evaluate(withGrid.parameters.data(), &a, -1, -1, nullptr);
    EXPECT_DOUBLE_EQ(a, b) << "image errors carry no grid factor";
}

} // namespace

} // namespace minimizepanofeaturestasktest
