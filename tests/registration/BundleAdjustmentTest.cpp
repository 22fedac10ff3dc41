#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/BundleAdjustment.h"
#include "registration/GridAlign.h"
#include "registration/MinimizePanoFeaturesTask.h"
#include "support/PinholeViews.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace bundleadjustmenttest {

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
using KvMatching::ImageMatch;
using KvMatching::PairGroup;

using Matrix3 = std::array<double, 9>;

Matrix3 rotationOf(const View& v)
{
    Matrix3 r;
    rotation(v, r.data());
    return r;
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b, bool transposeB = false)
{
    Matrix3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[i * 3 + j] += a[i * 3 + k] * (transposeB ? b[j * 3 + k] : b[k * 3 + j]);
    return c;
}

// Angle in degrees between two rotations.
double rotationDistance(const Matrix3& a, const Matrix3& b)
{
    double trace = 0.0;
    for (int i = 0; i < 9; ++i)
        trace += a[i] * b[i];
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) / deg;
}

// Orientations are defined only up to one rotation of the whole panorama:
// the largest angle between a fitted and a reference orientation once the
// best such rotation (the polar factor of sum fitted * reference^T) is
// taken out.
double worstDeviation(const std::vector<View>& fitted, const std::vector<View>& reference)
{
    Matrix3 m{};
    for (size_t v = 0; v < fitted.size(); ++v) {
        const Matrix3 p = multiply(rotationOf(fitted[v]), rotationOf(reference[v]), true);
        for (int i = 0; i < 9; ++i)
            m[i] += p[i] / static_cast<double>(fitted.size());
    }
    for (int iteration = 0; iteration < 30; ++iteration) {
        // Newton's iteration for the polar factor: (M + M^-T) / 2, with
        // M^-T = cofactor(M) / det(M).
        Matrix3 cof;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                cof[i * 3 + j] = m[i1 * 3 + j1] * m[i2 * 3 + j2] - m[i1 * 3 + j2] * m[i2 * 3 + j1];
            }
        const double det = m[0] * cof[0] + m[1] * cof[1] + m[2] * cof[2];
        for (int i = 0; i < 9; ++i)
            m[i] = 0.5 * (m[i] + cof[i] / det);
    }
    double worst = 0.0;
    for (size_t v = 0; v < fitted.size(); ++v)
        worst = std::max(worst, rotationDistance(rotationOf(fitted[v]), multiply(m, rotationOf(reference[v]))));
    return worst;
}

std::vector<View> orientationsOf(const InputImages& images)
{
    std::vector<View> views;
    for (const InputImage* image : images)
        views.push_back({image->geometry.yaw, image->geometry.pitch, image->geometry.roll, image->geometry.fieldOfView});
    return views;
}

// A ring of views around the horizon, optionally with views above it.
std::vector<View> ringViews(int ringCount, int topCount, double fov)
{
    std::vector<View> views;
    for (int k = 0; k < ringCount; ++k)
        views.push_back({k * 360.0 / ringCount + (k % 3) * 0.7, (k % 2 ? 2.0 : -1.5), (k % 4) * 0.8 - 1.0, fov});
    for (int k = 0; k < topCount; ++k)
        views.push_back({k * 360.0 / topCount + 10.0, 35.0, k * 1.5, fov});
    return views;
}

struct RigOptions {
    // Mismatched points mixed into each pair (the second point displaced by
    // 20 to 60 pixels, as repeated texture produces).
    int32_t wrongPerPair = 0;
    // Every n-th pair holds one hand-made point (0: none).
    int32_t manualEvery = 0;
    // An image tied to the others by one tentative pair only, which holds
    // leafExact exact and leafWrong mismatched points (-1: none).
    int32_t leaf = -1;
    int32_t leafExact = 3;
    int32_t leafWrong = 3;
    // Exact points sought per pair; pairs that get fewer than 10 are left out.
    size_t pointsPerPair = 40;
    // A false pair of falsePoints points between view 0 and this view (-1:
    // none), all agreeing on one wrong place for it: view 0 turned by
    // falseTurn degrees, as two look-alike stretches of a ring are matched.
    int32_t falsePairTo = -1;
    double falseTurn = 20.0;
    size_t falsePoints = 12;
};

// Synthetic views with control points between every two that overlap, the
// pairs owned by an ImageMatch that has grouped them.
class Rig {
public:
    static constexpr int w = 400, h = 300;

    Rig(std::vector<View> views, const RigOptions& options) : truth(std::move(views))
    {
        for (size_t k = 0; k < truth.size(); ++k) {
            auto* image = new InputImage(std::make_unique<PanoImage>(w, h, kPixelRgba8));
            image->geometry.fieldOfView = truth[k].fov;
            images.append(image);
        }
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        bool leafTied = false;
        for (size_t i = 0; i < truth.size(); ++i)
            for (size_t j = i + 1; j < truth.size(); ++j) {
                const bool leafPair = static_cast<int32_t>(i) == options.leaf || static_cast<int32_t>(j) == options.leaf;
                if (leafPair && leafTied)
                    continue;
                std::vector<ControlPoint> points = sharedPoints(truth[i], truth[j], options.pointsPerPair, rng);
                if (points.size() < 10)
                    continue;
                const int32_t wrongCount = leafPair ? options.leafWrong : options.wrongPerPair;
                if (leafPair)
                    points.resize(static_cast<size_t>(options.leafExact));
                for (int32_t k = 0; k < wrongCount; ++k) {
                    ControlPoint cp = points[static_cast<size_t>(k)];
                    const double angle = unit(rng) * pi, distance = 40.0 + 20.0 * unit(rng);
                    cp.x2 = std::clamp(cp.x2 + distance * std::cos(angle), 0.0, w - 1.0);
                    cp.y2 = std::clamp(cp.y2 + distance * std::sin(angle), 0.0, h - 1.0);
                    wrong.push_back(cp);
                    points.push_back(cp);
                }
                auto pair = makePair(static_cast<int>(i), static_cast<int>(j), static_cast<int>(points.size()));
                pair->controlPoints = points;
                pair->matches = points;
                pair->size1 = {w, h};
                pair->size2 = {w, h};
                pair->tentative = leafPair ? 1 : 0;
                leafTied = leafTied || leafPair;
                if (options.manualEvery > 0 && match.pairs.size() % static_cast<size_t>(options.manualEvery) == 0) {
                    ControlPoint& manual = pair->controlPoints.front();
                    manual.flags = controlPointManual;
                    manual.error = -1.0;
                    manualPairs.push_back(pair.get());
                }
                match.pairs.append(std::move(pair));
            }
        if (options.falsePairTo > 0)
            addFalsePair(options);
        match.updateGroups();
    }

    PairGroup* group() const { return match.largestGroup(); }

    // Up to `count` points of random directions both views see.
    static std::vector<ControlPoint> sharedPoints(const View& a, const View& b, size_t count, std::mt19937& rng)
    {
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<ControlPoint> points;
        for (int tries = 0; tries < 4000 && points.size() < count; ++tries) {
            const double yaw = unit(rng) * pi, pitch = unit(rng) * 60 * deg;
            const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
            ControlPoint cp;
            cp.weight = 1.0;
            if (project(a, w, h, d, cp.x1, cp.y1) && project(b, w, h, d, cp.x2, cp.y2))
                points.push_back(cp);
        }
        return points;
    }

    void addFalsePair(const RigOptions& options)
    {
        const View from = truth[0];
        const View seen{from.yaw + options.falseTurn, from.pitch, from.roll, from.fov};
        std::mt19937 rng(29);
        const std::vector<ControlPoint> points = sharedPoints(from, seen, options.falsePoints, rng);
        auto pair = makePair(0, options.falsePairTo, static_cast<int>(points.size()));
        pair->controlPoints = points;
        pair->matches = points;
        pair->size1 = {w, h};
        pair->size2 = {w, h};
        falsePair = pair.get();
        match.pairs.append(std::move(pair));
    }

    std::vector<View> truth;
    InputImages images;
    ImageMatch match;
    std::vector<ControlPoint> wrong;
    std::vector<MatchingImgPair*> manualPairs;
    MatchingImgPair* falsePair = nullptr;
};

// How many of the wrong points the group's pairs still hold.
size_t wrongPointsKept(const PairGroup& group, const std::vector<ControlPoint>& wrong)
{
    size_t kept = 0;
    for (const MatchingImgPair* pair : group.pairs)
        for (const ControlPoint& point : wrong)
            kept += std::count_if(pair->controlPoints.begin(), pair->controlPoints.end(),
                                  [&](const ControlPoint& cp) { return cp.samePositions(point); });
    return kept;
}

bool owns(const ImageMatch& match, const MatchingImgPair* pair)
{
    return std::any_of(match.pairs.pairs.begin(), match.pairs.pairs.end(),
                       [&](const auto& owned) { return owned.get() == pair; });
}

// The group's RMS error evaluated afresh from the images' present
// orientations and fields of view, without fitting.
double recomputedGroupError(const InputImages& images, const PairGroup& group)
{
    LensGroupInfo lens;
    lens.lensKind = 1;
    MinimizePanoFeaturesTask task(images, group.pairs, ImageMatch::groupImages(&group), false, false, {lens}, nullptr);
    task.residualMode = 2;
    task.evaluate(task.parameters.data(), task.finalErrors.data(), -1, -1, nullptr);
    double sum = 0.0;
    size_t r = 0;
    for (const MatchingImgPair* pair : group.pairs)
        for (size_t k = 0; k < pair->controlPoints.size(); ++k, ++r) {
            const double error = task.finalErrors[r] / pair->size1.x * 66.66666666666666;
            sum += error * error;
        }
    return r ? std::sqrt(sum / static_cast<double>(r)) : 0.0;
}

FocalPrior wrongStartPrior(double fov)
{
    FocalPrior prior;
    prior.lensKind = 1;
    prior.focalLength = Rig::w * 0.5 / std::tan((fov / 2.0 + 2.0) * deg);
    return prior;
}

// The same with the lens held as it is, so that the residuals can be
// recomputed from the orientations and fields of view alone.
FocalPrior fixedLensPrior(double fov)
{
    FocalPrior prior = wrongStartPrior(fov);
    prior.fitLens = false;
    return prior;
}

TEST(BundleAdjustment, IncrementalAlignmentRecoversRigDespiteWrongPoints)
{
    RigOptions options;
    options.wrongPerPair = 3;
    options.manualEvery = 3;
    Rig rig(ringViews(10, 3, 50.0), options);
    ASSERT_FALSE(rig.wrong.empty());
    ASSERT_FALSE(rig.manualPairs.empty());
    PairGroup* group = rig.group();
    ASSERT_NE(group, nullptr);
    RegistrationContext context(rig.images, {wrongStartPrior(50.0)}, nullptr);
    std::vector<double> reported;
    std::vector<std::wstring> statusLines;
    const auto savedStatus = vdr::uiCallbacks->progress.setProgressStatus;
    vdr::uiCallbacks->progress.setProgressStatus = [&](const wchar_t* text) { statusLines.emplace_back(text); };
    optimizeAlignment(context, group, {70, 85, 100}, [&](double v) { reported.push_back(v); }, &rig.match, true,
                      false, true);
    vdr::uiCallbacks->progress.setProgressStatus = savedStatus;
    EXPECT_NE(std::find(statusLines.begin(), statusLines.end(), L"Bilder ausrichten - Optimierung..."),
              statusLines.end());
    ASSERT_FALSE(reported.empty());
    for (double v : reported) {
        EXPECT_GE(v, 0.7 - 1e-12);
        EXPECT_LE(v, 0.85 + 1e-12);
    }
    EXPECT_LT(group->rmsError, 0.05);
    const std::vector<View> fitted = orientationsOf(rig.images);
    EXPECT_LT(worstDeviation(fitted, rig.truth), 0.05);
    for (size_t v = 0; v < rig.truth.size(); ++v)
        EXPECT_NEAR(fitted[v].fov / rig.truth[v].fov, 1.0, 0.005) << "view " << v;
    EXPECT_EQ(wrongPointsKept(*group, rig.wrong), 0u);
    for (const MatchingImgPair* pair : rig.manualPairs) {
        ASSERT_TRUE(owns(rig.match, pair)) << "a pair with a hand-made point was destroyed";
        EXPECT_TRUE(std::any_of(pair->controlPoints.begin(), pair->controlPoints.end(),
                                [](const ControlPoint& cp) { return cp.manual(); }))
            << "pair " << pair->index1 << "-" << pair->index2;
    }
}

// Exact control points of views without distortion leave the fitted lens at
// none: the final passes fit the lens coefficients and shifts, and any
// disagreement between the residual's pixel-to-ray model and a plain pinhole
// (the centre, the focal length from the field of view, the radius
// normalisation), a wrong lens derivative or a bound step that pushes
// outwards would show as a lens the points do not ask for.
TEST(BundleAdjustment, ExactPointsOfUndistortedViewsFitNoLens)
{
    struct Case {
        const char* name;
        int ringCount, topCount;
        double fov;
    };
    const Case cases[] = {{"one row", 8, 0, 62.0}, {"a row and a top row", 10, 3, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigOptions options;
        options.pointsPerPair = 20;
        Rig rig(ringViews(c.ringCount, c.topCount, c.fov), options);
        PairGroup* group = rig.group();
        ASSERT_NE(group, nullptr);
        RegistrationContext context(rig.images, {wrongStartPrior(c.fov)}, nullptr);
        context.maxTasks = 1;
        optimizeAlignment(context, group, {}, {}, &rig.match, false, false, false);
        EXPECT_LT(group->rmsError, 0.001);
        EXPECT_LT(worstDeviation(orientationsOf(rig.images), rig.truth), 0.001);
        for (const InputImage* image : rig.images) {
            EXPECT_NEAR(image->geometry.fieldOfView, c.fov, 1e-3);
            const ImageDistortion* lens = image->geometry.distortion.get();
            ASSERT_NE(lens, nullptr) << "the final passes fit the lens";
            // 1e-5 moves a corner of these views by under 0.01 pixels.
            for (double v : {lens->a, lens->b, lens->c, lens->d, lens->shiftXWide, lens->shiftYWide})
                EXPECT_NEAR(v, 0.0, 1e-5);
        }
    }
}

// Re-optimising a group whose images were moved off their solution (as a
// drag or a control-point edit does) brings them back, and the group's error
// is that of the new fit. The rig is aligned without removing points, so the
// wrong points are still there when the group is re-optimised.
TEST(BundleAdjustment, ReoptimisingMovedGroupRecoversSolution)
{
    struct Case {
        const char* name;
        int32_t wrongPerPair;
        bool onePassRegistration;  // through registerImages rather than optimizeGroup
        bool removeBadPoints;
        bool robust;
    };
    const Case cases[] = {
        {"exact points, group", 0, false, false, false},
        {"wrong points kept, robust group", 2, false, false, true},
        {"wrong points removed, group", 2, false, true, true},
        {"exact points, one-pass registration", 0, true, false, true},
        {"wrong points removed, one-pass registration", 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigOptions options;
        options.wrongPerPair = c.wrongPerPair;
        options.pointsPerPair = 24;
        Rig rig(ringViews(8, 0, 60.0), options);
        PairGroup* group = rig.group();
        ASSERT_NE(group, nullptr);
        RegistrationContext context(rig.images, {fixedLensPrior(60.0)}, nullptr);
        // Fits this small are quicker on this thread than through the pool;
        // their results do not depend on it.
        context.maxTasks = 1;
        optimizeAlignment(context, group, {}, {}, &rig.match, false, false, false);
        const std::vector<View> aligned = orientationsOf(rig.images);
        // The wrong points still pull the robust fit a little off the rig.
        ASSERT_LT(worstDeviation(aligned, rig.truth), 0.1);
        // Without wrong points, or once they are removed, the solution is the
        // rig itself; a robust fit that keeps them returns to the aligned one.
        const std::vector<View>& solution = c.wrongPerPair > 0 && !c.removeBadPoints ? aligned : rig.truth;

        std::mt19937 rng(5);
        std::uniform_real_distribution<double> offset(-2.0, 2.0);
        for (InputImage* image : rig.images) {
            image->geometry.yaw += offset(rng);
            image->geometry.pitch += offset(rng);
            image->geometry.roll += offset(rng);
        }
        ASSERT_GT(worstDeviation(orientationsOf(rig.images), solution), 1.0);

        std::vector<double> reported;
        const auto progress = [&](double v) { reported.push_back(v); };
        if (c.onePassRegistration)
            registerImages(context, group, {}, progress, &rig.match, false, c.robust, c.removeBadPoints, true, true);
        else
            optimizeGroup(context, group, {}, progress, &rig.match, c.removeBadPoints, c.robust);
        EXPECT_EQ(reported, (std::vector<double>{0.33, 0.66}));
        EXPECT_LT(worstDeviation(orientationsOf(rig.images), solution), 0.01);
        const double recomputed = recomputedGroupError(rig.images, *group);
        EXPECT_NEAR(group->rmsError, recomputed, 1e-9 + 1e-9 * recomputed);
        if (c.removeBadPoints) {
            EXPECT_EQ(wrongPointsKept(*group, rig.wrong), 0u);
        }
    }
}

// A false pair set aside while the ring grew is tried once more in the final
// fit and fails: the undone trial leaves the points' residuals of the
// geometry it restores. The removal of bad points reads them, so residuals
// left from the trial, where the false pair pulled its views away, would
// take true points off the pairs around it and keep wrong ones.
TEST(BundleAdjustment, AFailedTrialOfARejectedPairLeavesTheResidualsOfTheRestoredFit)
{
    RigOptions options;
    options.pointsPerPair = 30;
    options.falsePairTo = 5;
    Rig rig(ringViews(10, 0, 50.0), options);
    ASSERT_NE(rig.falsePair, nullptr);
    PairGroup* group = rig.group();
    ASSERT_NE(group, nullptr);
    RegistrationContext context(rig.images, {fixedLensPrior(50.0)}, nullptr);
    context.maxTasks = 1;
    optimizeAlignment(context, group, {}, {}, &rig.match, true, false, false);
    EXPECT_FALSE(owns(rig.match, rig.falsePair)) << "the false pair was kept";
    EXPECT_LT(worstDeviation(orientationsOf(rig.images), rig.truth), 0.05);
    const double recomputed = recomputedGroupError(rig.images, *group);
    EXPECT_NEAR(group->rmsError, recomputed, 1e-6 + 1e-6 * recomputed);
}

// The growth of a bracketed ring over a hedge whose stretches look alike:
// the places are stacks of frames joined by strong links, neighbouring
// places by one link of a hundred-odd matches, and look-alike stretches two
// places apart by a weak false pair. A batch takes what the strongest links
// reach from the set: an image tied to the set by the weak pair alone waits
// while a stronger link ties its place to an image of the batch, so the
// false pair never places it alone. A trace of noise changes every count by
// a few; the choice stays the same.
TEST(BundleAdjustment, NextImagesWaitForTheStrongerLinksOfTheBatch)
{
    struct Link {
        int32_t a, b, references;
    };
    // Places of three frames: 3 = {9, 10, 11}, 4 = {12, 13, 14}, 5 = {15, 16,
    // 17}, 6 = {18, 19, 20}; 10-16 joins two look-alike stretches.
    const Link links[] = {{9, 11, 520}, {10, 11, 529}, {18, 20, 346}, {19, 20, 365}, {10, 16, 28},
                          {11, 14, 115}, {17, 20, 142}, {15, 16, 738}, {16, 17, 420}, {15, 17, 400}};
    for (int32_t noise = 0; noise < 9; ++noise) {
        SCOPED_TRACE(noise);
        std::mt19937 rng{static_cast<uint32_t>(noise)};
        std::uniform_int_distribution<int32_t> trace(-6, 6);
        std::vector<std::unique_ptr<MatchingImgPair>> owned;
        std::vector<MatchingImgPair*> remaining;
        for (const Link& link : links) {
            owned.push_back(makePair(link.a, link.b, link.references + (noise ? trace(rng) : 0)));
            remaining.push_back(owned.back().get());
        }
        if (noise)
            std::shuffle(remaining.begin(), remaining.end(), rng);
        std::vector<int32_t> next = selectNextImages({9, 10, 18, 19}, remaining, 3);
        std::sort(next.begin(), next.end());
        EXPECT_EQ(next, (std::vector<int32_t>{11, 20})) << "the weak pair placed an image alone";
        // Once its place's links are in, the image joins by them.
        next = selectNextImages({9, 10, 11, 18, 19, 20}, remaining, 3);
        EXPECT_EQ(next.front(), 17);
        EXPECT_EQ(std::count(next.begin(), next.end(), 16), 0);
    }
}

// A recording context: the image set of every fit, in order.
class WatchedContext : public RegistrationContext {
public:
    using RegistrationContext::RegistrationContext;

    void runOptimisation(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& pairs,
                         bool fitFieldOfView, bool fitLens, BatchQuality& quality, bool robust) override
    {
        sets.push_back(set);
        RegistrationContext::runOptimisation(set, pairs, fitFieldOfView, fitLens, quality, robust);
    }

    std::vector<std::vector<int32_t>> sets;
};

// Removing the bad points of a tentative pair can destroy an image's only
// link: the last fit then works on the remaining images, each once.
TEST(BundleAdjustment, RefitAfterPointRemovalTakesTheGroupsRemainingImages)
{
    const int32_t viewCount = 7;
    struct Case {
        const char* name;
        int32_t leaf;
    };
    const Case cases[] = {
        {"no image cut off", -1},
        {"first image cut off", 0},
        {"middle image cut off", 3},
        {"last image cut off", viewCount - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigOptions options;
        options.leaf = c.leaf;
        options.pointsPerPair = 24;
        Rig rig(ringViews(viewCount, 0, 70.0), options);
        PairGroup* group = rig.group();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(ImageMatch::groupImageCount(group), viewCount);
        WatchedContext context(rig.images, {wrongStartPrior(70.0)}, nullptr);
        context.maxTasks = 1;
        optimizeAlignment(context, group, {}, {}, &rig.match, false, false, true);

        std::vector<int32_t> expected;
        for (int32_t i = 0; i < viewCount; ++i)
            if (i != c.leaf)
                expected.push_back(i);
        EXPECT_EQ(ImageMatch::groupImages(group), expected) << "the group's images after the removal";
        for (const auto& pair : rig.match.pairs.pairs)
            EXPECT_TRUE(pair->index1 != c.leaf && pair->index2 != c.leaf) << "the tentative pair was kept";
        ASSERT_FALSE(context.sets.empty());
        std::vector<int32_t> last = context.sets.back();
        std::sort(last.begin(), last.end());
        EXPECT_EQ(last, expected);
    }
}

} // namespace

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

} // namespace bundleadjustmenttest
