#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/PixelTypes.h"
#include "render/blend/BlendTestSupport.h"
#include "render/seams/SeamCreator.h"

namespace korvane::test {
namespace {

using KvRenderer::LaplacePyramid;
using KvRenderer::SeamCreator;

class SeamCreatorTest : public BlendTest {};

TEST_F(SeamCreatorTest, EachCreatorOwnsItsOptions)
{
    KvRenderer::BlenderStatus status;
    status.cancelled = true;
    SeamCreator adaptive(&status, nullptr, true);
    EXPECT_FALSE(status.cancelled);
    SeamCreator plain(&status, nullptr, false);
    EXPECT_TRUE(adaptive.options->adaptive);
    EXPECT_FALSE(plain.options->adaptive);
    EXPECT_EQ(adaptive.options, &adaptive.ownOptions);
    EXPECT_EQ(adaptive.options->levelPixelType, uint32_t(vdr::kPixelRgbaHalf));
    EXPECT_EQ(adaptive.options->minLevelSizeAdaptive, 8);
}

TEST_F(SeamCreatorTest, EnergyLevelCount)
{
    struct Case {
        int32_t output, levelWidth, levelHeight, sizeClass, levelCount, expected;
    };
    const std::vector<Case> cases = {
        {10000, 5000, 5000, 1, 11, 6},
        {10000, 38, 5000, 1, 11, 1},
        {10000, 5000, 38, 1, 11, 1},
        {10000, 39, 39, 1, 11, 2},
        {400, 200, 200, 1, 3, 2}, // e capped at levelCount - 1: f = 2
    };
    KvRenderer::BlenderStatus status;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelWidth << " x " << c.levelHeight);
        SeamCreator creator(&status, nullptr, true);
        creator.width = creator.height = c.output;
        creator.sizeClass = c.sizeClass;
        creator.levelCount = c.levelCount;
        Image level = makeLevel(c.levelWidth, c.levelHeight, vdr::kPixelGray8, 0);
        EXPECT_EQ(creator.energyLevelCount(level.get()), c.expected);
    }
}

// Pyramids of two half levels, A and B filled per level, and a mask that
// marks the overlap everywhere but column 0.
struct EnergyFixture {
    KvRenderer::BlenderStatus status;
    SeamCreator creator{&status, nullptr, true};
    LaplacePyramid a, b;
    Image mask;
    EnergyFixture(int32_t w, int32_t h)
    {
        for (LaplacePyramid* p : {&a, &b, &creator.deltaPyramid})
            p->allocateLevels(2, w, h, vdr::kPixelRgbaHalf, 0, -1, false, 2);
        mask = makeLevel(w, h, vdr::kPixelGray8, 0);
        fillLevel(*mask, [](int32_t x, int32_t) { return std::array<double, 4>{x == 0 ? 64.0 : 192.0, 0, 0, 0}; });
    }
    void fill(LaplacePyramid& p, size_t level, std::array<double, 4> v)
    {
        fillLevel(*p.levels[level], [&](int32_t, int32_t) { return v; });
    }
    std::vector<int> energyRow(int32_t k)
    {
        std::unique_ptr<KvRenderer::StreamImage> e(creator.createEnergyImageFromLp(mask.get(), a, b, k));
        std::vector<int> row;
        for (int32_t x = 0; x < e->getWidth(); ++x)
            row.push_back(int(readPixel(*e, x, 1)[0]));
        return row;
    }
};

TEST_F(SeamCreatorTest, EnergyWorkedValues)
{
    struct Case {
        const char* name;
        std::array<double, 4> a0;
        int expected;
    };
    const std::vector<Case> cases = {
        {"green differs by 1", {0, 1.0, 0, 1}, 41},
        {"all differ by 16", {16, 16, 16, 1}, 254},
        {"identical", {0, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forEachHalfPath([&] {
            EnergyFixture f(6, 4);
            f.fill(f.a, 0, c.a0);
            f.fill(f.b, 0, {0, 0, 0, 1});
            f.fill(f.a, 1, {0, 0, 0, 1});
            f.fill(f.b, 1, {0, 0, 0, 1});
            const std::vector<int> row = f.energyRow(2);
            EXPECT_EQ(row[0], 255);
            for (size_t x = 1; x < row.size(); ++x)
                EXPECT_EQ(row[x], c.expected) << "column " << x;
        });
    }
}

TEST_F(SeamCreatorTest, OneLevelEnergyIsZeroWhateverTheDifferenceLevelHeld)
{
    EnergyFixture f(6, 4);
    f.fill(f.a, 0, {5, 5, 5, 1});
    f.fill(f.b, 0, {0, 0, 0, 0.5});
    for (int pair = 0; pair < 2; ++pair) {
        SCOPED_TRACE(pair);
        f.fill(f.creator.deltaPyramid, 0, {3, -2, 7, 0.25});
        const std::vector<int> row = f.energyRow(1);
        EXPECT_EQ(row[0], 255);
        for (size_t x = 1; x < row.size(); ++x)
            EXPECT_EQ(row[x], 0) << "column " << x;
    }
}

TEST_F(SeamCreatorTest, UnequalOpacityRaisesTheEnergy)
{
    EnergyFixture f(6, 4);
    f.fill(f.a, 0, {0, 0.5, 0, 1.0});
    f.fill(f.b, 0, {0, 0, 0, 0.5});
    f.fill(f.a, 1, {0, 0, 0, 1});
    f.fill(f.b, 1, {0, 0, 0, 1});
    // d = 0.5: fourth root 0.8409, s = 0.47 * that; t = 0.5, factor 1.0625.
    const float s = float(0.47 * double(std::sqrt(std::sqrt(0.5f))));
    const float fs = 1.0625f * s;
    EXPECT_EQ(f.energyRow(2)[3], int(186.0f * fs * fs));
}

// The joined pass leaves every byte the level difference and then the
// opacity difference leave, pixels with one side or both empty included.
TEST_F(SeamCreatorTest, JoinedLevelAndAlphaDeltaLeaveTheBytesOfTheTwoPasses)
{
    const int32_t w = 37, h = 9;
    Image a = makeLevel(w, h, vdr::kPixelRgbaHalf, 0), b = makeLevel(w, h, vdr::kPixelRgbaHalf, 0);
    auto value = [](uint32_t seed, int32_t x, int32_t y) {
        const uint32_t k = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
        return double(int(k % 2001u) - 1000) / 97.0;
    };
    fillLevel(*a, [&](int32_t x, int32_t y) {
        const double fourth = (x + y) % 5 == 0 ? 0.0 : double((x * 7 + y) % 11) / 10.0;
        return std::array<double, 4>{value(1, x, y), value(2, x, y), value(3, x, y), fourth};
    });
    fillLevel(*b, [&](int32_t x, int32_t y) {
        const double fourth = (x * 3 + y) % 7 == 0 ? 0.0 : double((x + 5 * y) % 13) / 12.0;
        return std::array<double, 4>{value(4, x, y), value(5, x, y), value(6, x, y), fourth};
    });
    forEachHalfPath([&] {
        Image twoPasses = makeLevel(w, h, vdr::kPixelRgbaHalf, 2), joined = makeLevel(w, h, vdr::kPixelRgbaHalf, 2);
        SeamCreator::levelDelta(twoPasses.get(), a.get(), b.get());
        SeamCreator::alphaDelta(twoPasses.get(), a.get(), b.get());
        SeamCreator::levelAndAlphaDelta(joined.get(), a.get(), b.get());
        int differing = 0;
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* p = twoPasses->lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
            uint8_t* q = joined->lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
            for (int32_t x = 0; x < w * 8; ++x)
                differing += p[x] != q[x] ? 1 : 0;
            twoPasses->unlockRow(y);
            joined->unlockRow(y);
        }
        EXPECT_EQ(differing, 0);
    });
}

} // namespace
} // namespace korvane::test
