#include "color/ToneCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace tonecurvetest {

namespace {

using namespace vdr;

// A table with guard entries on both sides, so that a write outside the
// table shows.
struct GuardedTable {
    static constexpr float kGuard = -123.0f;
    static constexpr int kPad = 64;
    std::vector<float> storage;
    int count;

    explicit GuardedTable(int n) : storage(size_t(n + 2 * kPad), kGuard), count(n) {}
    float* data() { return storage.data() + kPad; }
    float operator[](int k) const { return storage[size_t(k + kPad)]; }
    bool guardsIntact() const
    {
        for (int i = 0; i < kPad; ++i)
            if (storage[size_t(i)] != kGuard || storage[storage.size() - 1 - size_t(i)] != kGuard)
                return false;
        return true;
    }
};

TEST(ToneCurve, SinglePointFillsTheWholeTable)
{
    for (int mode : {kCurveModeSpline, kCurveModeStraight}) {
        GuardedTable t(257);
        sampleCurve(mode, {{0.3f, 0.7f}}, t.data(), t.count);
        for (int k = 0; k < t.count; ++k)
            ASSERT_EQ(t[k], 0.7f) << "mode " << mode << " entry " << k;
        EXPECT_TRUE(t.guardsIntact());
    }
}

TEST(ToneCurve, StraightDiagonalIsExact)
{
    GuardedTable t(257);
    sampleCurve(kCurveModeStraight, {{0.0f, 0.0f}, {1.0f, 1.0f}}, t.data(), t.count);
    for (int k = 0; k < t.count; ++k)
        ASSERT_EQ(t[k], float(k) / 256.0f) << k;
}

TEST(ToneCurve, EntriesBeforeTheFirstPointTakeItsValue)
{
    // The ends scale by count: int(257 * 0.1 + 0.5) = 26 entries.
    GuardedTable t(257);
    sampleCurve(kCurveModeStraight, {{0.1f, 0.4f}, {1.0f, 1.0f}}, t.data(), t.count);
    for (int k = 0; k < 26; ++k)
        ASSERT_EQ(t[k], 0.4f) << k;
    EXPECT_EQ(t[26], 0.4f); // the segment's own start
    EXPECT_GT(t[27], 0.4f);
}

TEST(ToneCurve, SplinePassesThroughEveryPointAndStaysInRange)
{
    const CurvePoints points = {{0.0f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.3f}, {0.75f, 1.0f}, {1.0f, 0.9f}};
    GuardedTable t(257);
    sampleCurve(kCurveModeSpline, points, t.data(), t.count);
    // Each entry keeps the last sample that maps onto it, so a point's entry
    // may hold a value from up to half an entry to its right.
    for (const CurvePoint& p : points)
        EXPECT_NEAR(t[int(p.x * 256 + 0.5f)], p.y, 0.01) << "x " << p.x;
    for (int k = 0; k < t.count; ++k) {
        ASSERT_GE(t[k], 0.0f) << k;
        ASSERT_LE(t[k], 1.0f) << k;
    }
    EXPECT_TRUE(t.guardsIntact());
}

TEST(ToneCurve, PointsOutsideTheUnitRangeNeverWriteOutsideTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<CurvePoints> damaged = {
        {{-0.5f, 0.2f}, {1.5f, 0.8f}},
        {{2.0f, 0.5f}},
        {{-3.0f, 0.5f}},
        {{0.5f, 0.5f}, {1e30f, 1.0f}},
        {{-1e30f, 0.0f}, {0.5f, 0.5f}},
        {{nan, 0.5f}, {0.7f, nan}},
        {{0.5f, 0.1f}, {0.5001f, 0.9f}}, // narrower than one entry
        {{0.9f, 0.1f}, {0.2f, 0.9f}},    // unsorted
    };
    for (int mode : {kCurveModeSpline, kCurveModeStraight}) {
        int i = 0;
        for (const CurvePoints& points : damaged) {
            for (int count : {1, 2, 257}) {
                GuardedTable t(count);
                sampleCurve(mode, points, t.data(), t.count);
                EXPECT_TRUE(t.guardsIntact()) << "mode " << mode << " case " << i << " count " << count;
                for (int k = 0; k < count; ++k)
                    EXPECT_FALSE(std::isinf(t[k])) << "mode " << mode << " case " << i << " entry " << k;
            }
            ++i;
        }
    }
    GuardedTable untouched(16);
    sampleCurve(kCurveModeSpline, {}, untouched.data(), untouched.count);
    sampleCurve(kCurveModeSpline, {{0.5f, 0.5f}}, untouched.data(), 0);
    EXPECT_EQ(untouched[0], GuardedTable::kGuard);
}

TEST(ToneCurve, NarrowStraightSegmentWritesItsStartValue)
{
    GuardedTable t(257);
    sampleCurve(kCurveModeStraight, {{0.0f, 0.0f}, {0.5f, 0.2f}, {0.5001f, 0.9f}, {1.0f, 1.0f}}, t.data(), t.count);
    EXPECT_FALSE(std::isnan(t[128]));
}

TEST(SampleCurveFromZero, GivesTheTableOfZerosSampledWhetherTheCurveWasSampledBeforeOrNot)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t mode;
        int count;
        CurvePoints points;
    };
    std::vector<Case> cases = {
        {kCurveModeSpline, 257, {{0.0f, 0.0f}, {0.3f, 0.5f}, {1.0f, 1.0f}}},
        {kCurveModeSpline, 64, {{0.1f, 0.2f}, {0.5f, 0.4f}, {0.9f, 0.95f}}},
        {kCurveModeStraight, 257, {{0.0f, 0.0f}, {0.3f, 0.5f}, {1.0f, 1.0f}}},
        {kCurveModeSpline, 257, {{-0.5f, 2.0f}, {nan, 0.5f}, {1.5f, -1.0f}}},
        {kCurveModeSpline, 257, {}},
    };
    // More distinct curves than are kept, so that the first ones are
    // sampled again after they were let go.
    for (int k = 0; k < 10; ++k)
        cases.push_back({kCurveModeSpline, 257, {{0.0f, 0.05f * float(k)}, {0.5f, 0.5f}, {1.0f, 1.0f}}});
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            std::vector<float> want(size_t(c.count), 0.0f);
            sampleCurve(c.mode, c.points, want.data(), c.count);
            GuardedTable got(c.count);
            for (int k = 0; k < c.count; ++k)
                got.data()[k] = 7.0f; // what the table held before does not show
            sampleCurveFromZero(c.mode, c.points, got.data(), c.count);
            ASSERT_TRUE(got.guardsIntact());
            for (int k = 0; k < c.count; ++k) {
                const float w = want[size_t(k)];
                ASSERT_EQ(std::memcmp(&got.data()[k], &w, sizeof w), 0)
                    << "round " << round << " mode " << c.mode << " count " << c.count << " entry " << k;
            }
        }
}

} // namespace

} // namespace tonecurvetest
