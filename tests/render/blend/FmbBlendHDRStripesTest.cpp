// The fusion blender's stripe pyramids: the coarser windows a stripe makes
// computable, the column chunks, level row access, the weight reduce, the
// layer fusion, and stripes that give the result of one window.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BlendTestSupport.h"
#include "support/TestEnvironment.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LaplacePyramid.h"
#include "threading/ThreadPool.h"

namespace korvane::test {
namespace {

using KvRenderer::BlenderOptions;
using KvRenderer::BlenderStatus;
using KvRenderer::FmbBlendHDR;
using KvRenderer::FmbHDRHelper;
using KvRenderer::FmbHDRParams;
using KvRenderer::LaplaceLevelData;
using KvRenderer::LaplacePyramid;

TEST(FusionStripeWindows, CoarserWindowsFollowTheEvenRowsOfTheWindow)
{
    struct Case {
        const char* name;
        int32_t from, to, y1;
        bool top;
        int32_t levels, coarseTop, coarseBottom;
        int32_t lo, hi;
    } cases[] = {
        {"level 0 to 1", -2, 30, 1000, false, 10, 0, 500, -2, 14},
        {"level 1 to 2", -2, 14, 500, false, 10, 0, 250, -2, 6},
        // y = 102 adds 50; y = 104 (at least 101 + 2) adds 51, 52 and 54.
        {"last stripe reaches the next bottom margin", 98, 105, 101, false, 10, 0, 51, 48, 55},
        {"coarsest rows inside its rect only", -2, 12, 10, true, 4, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        const auto [lo, hi] =
            FmbBlendHDR::nextStripeWindow(c.from, c.to, c.y1, c.top, c.levels, c.coarseTop, c.coarseBottom);
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }
    const auto [oddLo, oddHi] = FmbBlendHDR::nextStripeWindow(7, 8, 100, false, 10, 0, 50);
    EXPECT_GE(oddLo, oddHi) << "a window of one odd row gives no coarser window";
    const auto [oneLo, oneHi] = FmbBlendHDR::nextStripeWindow(-2, 30, 30, true, 1, 0, 15);
    EXPECT_GE(oneLo, oneHi) << "a one-level pyramid has no coarser level";
}

TEST(FusionStripeChunks, AboutTwoPerWorkerAndAtLeast32Columns)
{
    struct Case {
        int32_t columns, count, width;
    } cases[] = {{4000, 16, 250}, {300, 8, 38}, {40, 1, 40}};
    for (const Case& c : cases) {
        const KvRenderer::ChunkLayout layout = KvRenderer::chunkLayout(c.columns, 8);
        EXPECT_EQ(layout.count, c.count) << c.columns;
        EXPECT_EQ(layout.width, c.width) << c.columns;
    }
}

class FusionStripeTest : public BlendTest {};

TEST_F(FusionStripeTest, LevelRowsAboveTheFirstRowComeFromTheCache)
{
    Image image = makeLevel(4, 8, vdr::kPixelRgbaFloat);
    LaplaceLevelData level;
    level.image = image.get();
    level.relativeRows = true;
    level.firstRow = 20;
    for (auto& row : level.rows)
        row = std::make_unique<uint8_t[]>(4 * 16);
    writePixel(*image, 1, 3, {5, 6, 7, 1});
    const vdr::trect bounds{0, 0, 4, 100};

    EXPECT_EQ(FmbBlendHDR::fetchLevelRow(level, 17, bounds, true), level.rows[1].get());
    EXPECT_EQ(FmbBlendHDR::fetchLevelRow(level, 15, bounds, true), nullptr) << "more than four rows above";
    EXPECT_EQ(FmbBlendHDR::fetchLevelRow(level, 23, {0, 24, 4, 100}, true), nullptr) << "outside the bounds";
    EXPECT_EQ(FmbBlendHDR::fetchLevelRow(level, 28, bounds, true), nullptr) << "beyond the stripe rows";
    uint8_t* row = FmbBlendHDR::fetchLevelRow(level, 23, bounds, true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(vdr::loadFloat(row + 16, 0), 5.0f) << "level row 23 is stream row 3";
    FmbBlendHDR::releaseLevelRow(level, 23);
    FmbBlendHDR::releaseLevelRow(level, 17); // a cache row: nothing to unlock
}

// A fine weight level with weights only in row 0 over a coarse one.
struct WeightScene {
    Image fine, coarse;
    LaplaceLevelData level;
    WeightScene(uint32_t type, int32_t w, int32_t h)
        : fine(makeLevel(w, h, type, 0)), coarse(makeLevel((w + 1) / 2, (h + 1) / 2, type, 0))
    {
        level.weightImage = fine.get();
        level.coarseWeightImage = coarse.get();
        level.width = w;
        level.height = h;
        level.coarseWidth = coarse->getWidth();
        level.coarseHeight = coarse->getHeight();
        level.coverRect = level.rect = {0, 0, w, h};
        KvRenderer::resetChunkFilters(level, true);
        for (int32_t x = 0; x < w; ++x)
            writeWeight(x, 0, 11.0f);
    }
    void writeWeight(int32_t x, int32_t y, float v)
    {
        uint8_t* row = fine->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
        if (fine->getPixelType() == vdr::kPixelGrayHalf)
            vdr::store16(row + 2 * size_t(x), 0, vdr::floatToHalf(v).bits);
        else
            vdr::storeFloat(row + 4 * size_t(x), 0, v);
        fine->unlockRow(y);
    }
    float coarseWeight(int32_t x, int32_t y)
    {
        uint8_t* row = coarse->lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
        const float v = coarse->getPixelType() == vdr::kPixelGrayHalf
                            ? vdr::halfToFloat(vdr::half{vdr::load16(row + 2 * size_t(x), 0)})
                            : vdr::loadFloat(row + 4 * size_t(x), 0);
        coarse->unlockRow(y);
        return v;
    }
};

TEST_F(FusionStripeTest, WeightReduceCountsRowsOutsideTheChunkAsMissing)
{
    BlenderOptions options;
    BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    auto check = [&](uint32_t type) {
        WeightScene scene(type, 16, 12);
        blender.reduceWeightRows(0, -2, 16, scene.level, scene.level.rect, 16);
        for (int32_t x : {0, 3, 7}) {
            // Rows -2 and -1 are missing (colour would repeat row 0): 11 x 6 / (6 + 4 + 1).
            EXPECT_FLOAT_EQ(scene.coarseWeight(x, 0), 6.0f) << type << " column " << x;
            EXPECT_FLOAT_EQ(scene.coarseWeight(x, 1), 11.0f / 16.0f) << type << " column " << x;
            EXPECT_FLOAT_EQ(scene.coarseWeight(x, 2), 0.0f) << type << " column " << x;
        }
    };
    check(vdr::kPixelGrayFloat);
    forEachHalfPath([&] { check(vdr::kPixelGrayHalf); });
}

TEST_F(FusionStripeTest, ChunkReducesStopOnCancel)
{
    BlenderOptions options;
    BlenderStatus status({}, [] { return true; });
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    WeightScene scene(vdr::kPixelGrayFloat, 16, 12);
    blender.reduceWeightRows(0, -2, 16, scene.level, scene.level.rect, 16);
    EXPECT_EQ(scene.coarseWeight(3, 0), 0.0f);
}

// Records of one level each over shared images: layer k's colour and weight
// rows, and the result level of record 0.
struct FusionRowScene {
    std::vector<Image> colour, weights;
    Image result;
    std::vector<FmbHDRParams> records;
    FusionRowScene(uint32_t type, int32_t layers, int32_t w) : result(makeLevel(w, 1, type))
    {
        records.resize(size_t(layers));
        for (int32_t k = 0; k < layers; ++k) {
            colour.push_back(makeLevel(w, 1, type));
            weights.push_back(makeLevel(w, 1, vdr::kPixelGrayFloat, 0));
            records[size_t(k)].levels.resize(1);
            LaplaceLevelData& l = records[size_t(k)].levels[0];
            l.image = colour.back().get();
            l.weightImage = weights.back().get();
            l.resultImage = result.get();
            l.width = w;
            l.height = 1;
            l.rect = l.coverRect = {0, 0, w, 1};
            l.sharpness = 1.0f;
        }
    }
    void set(int32_t k, int32_t x, double value, double opacity, float weight)
    {
        writePixel(*colour[size_t(k)], x, 0, {value, value, value, opacity});
        uint8_t* row = weights[size_t(k)]->lockRow(0, false, vdr::ThreadPool::currentWorkerSlot());
        vdr::storeFloat(row + 4 * size_t(x), 0, weight);
        weights[size_t(k)]->unlockRow(0);
    }
};

TEST_F(FusionStripeTest, FusionTakesTheWeightedMeanAndTheLargestOpacity)
{
    auto check = [](uint32_t type) {
        FusionRowScene scene(type, 2, 4);
        fillLevel(*scene.result, [](int32_t x, int32_t) -> std::array<double, 4> {
            return x == 2 ? std::array<double, 4>{7, 7, 7, 0.25} : std::array<double, 4>{0, 0, 0, 0};
        });
        scene.set(0, 0, 100, 0.5, 0.75);
        scene.set(1, 0, 200, 0.75, 0.25);
        scene.set(0, 1, 100, 0.0, 0.75); // no opacity: left out
        scene.set(1, 1, 200, 1.0, 0.25);
        scene.set(0, 2, 100, 0.0, 0.5); // no layer with opacity: result untouched
        scene.set(1, 2, 200, 0.0, 0.5);
        scene.set(0, 3, 100, 1.0, 0.0); // no weight anywhere: the plain mean
        scene.set(1, 3, 200, 1.0, 0.0);
        uint8_t* Q[2];
        uint8_t* P[2];
        if (type == vdr::kPixelRgbaHalf)
            FmbBlendHDR::fuseLevelRowHalf(0, scene.records, 0, Q, P);
        else
            FmbBlendHDR::fuseLevelRowFloat(0, scene.records, 0, Q, P);
        struct Expect {
            double value, opacity;
        } expect[] = {{125, 0.75}, {200, 1.0}, {7, 0.25}, {150, 1.0}};
        for (int32_t x = 0; x < 4; ++x) {
            const auto v = readPixel(*scene.result, x, 0);
            EXPECT_NEAR(v[0], expect[x].value, 1e-4 * expect[x].value) << type << " column " << x;
            EXPECT_NEAR(v[2], expect[x].value, 1e-4 * expect[x].value) << type << " column " << x;
            EXPECT_DOUBLE_EQ(v[3], expect[x].opacity) << type << " column " << x;
        }
    };
    check(vdr::kPixelRgbaFloat);
    forEachHalfPath([&] { check(vdr::kPixelRgbaHalf); });
}

// A three-level layer scene carried through the stripe pyramids with the
// windows of the stripe loop, in stripes of `stripe` rows or in one window.
struct StripeRun {
    BlenderOptions options;
    BlenderStatus status;
    LaplacePyramid result;
    std::vector<LaplacePyramid> layers, weights;
    std::vector<FmbHDRParams> records;
    int32_t w, h, levels;
    uint32_t type;
    bool wrap = false;

    StripeRun(uint32_t type, int32_t layerCount, int32_t w, int32_t h, int32_t levels, int32_t hdrMode)
        : layers(size_t(layerCount)), weights(size_t(layerCount)), w(w), h(h), levels(levels), type(type)
    {
        options.hdrMode = hdrMode;
    }

    // Layer k's level-0 pixel and weight: by default a ramp with uncovered
    // pixels per layer, and weights that repeat every five pixels.
    std::function<std::array<double, 4>(int32_t, int32_t, int32_t)> pixelOf;
    std::function<float(int32_t, int32_t, int32_t)> weightOf;

    std::array<double, 4> pixel(int32_t k, int32_t x, int32_t y) const
    {
        if (pixelOf)
            return pixelOf(k, x, y);
        const bool covered = (x + 2 * y + 7 * k) % 23 != 0 && !(k == 1 && x < 5 && y < 9);
        const double v = double((x * 37 + y * 11 + k * 101) % 97);
        if (type == vdr::kPixelRgba15)
            return covered ? std::array<double, 4>{v * 300, v * 200 + 7, 32000 - v * 100, 0}
                           : std::array<double, 4>{0, 0, 0, 65535};
        return covered ? std::array<double, 4>{v / 64, v / 32, 1.5 - v / 97, 1} : std::array<double, 4>{1, 1, 1, 0};
    }
    float weight(int32_t k, int32_t x, int32_t y) const
    {
        return weightOf ? weightOf(k, x, y) : float((x + y + 3 * k) % 5) * 0.25f;
    }

    template <int Kind, int B>
    void run(int32_t stripe)
    {
        FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
        options.limitStripeRows = stripe < h;
        result.allocateLevels(levels, w, h, type, 0, 0, wrap, 2);
        const bool weighted = options.hdrMode != 0;
        records.resize(layers.size());
        for (size_t k = 0; k < layers.size(); ++k) {
            layers[k].allocateLevels(levels, w, h, type, 0, options.limitStripeRows ? stripe : 0, wrap, 2);
            if (weighted)
                weights[k].allocateLevels(levels, w, h, vdr::kPixelGrayFloat, 0,
                                          options.limitStripeRows ? stripe : 0, wrap, 0);
            FmbHDRHelper::initLevelData(records[k], layers[k], weighted ? &weights[k] : nullptr, result,
                                        {0, 0, w, h}, levels, KvRenderer::kLevelKindLayer, wrap, options, nullptr,
                                        false, false, nullptr, -1.0);
        }
        for (int32_t top = 0; top < h; top += stripe) {
            const int32_t bottom = std::min(top + stripe, h);
            for (size_t k = 0; k < layers.size(); ++k) {
                for (int32_t j = 0; j < levels; ++j) {
                    layers[k][size_t(j)]->clear();
                    if (weighted)
                        weights[k][size_t(j)]->clear();
                }
                const int32_t first = records[k].levels[0].firstRow;
                for (int32_t y = top; y < bottom; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        writePixel(*layers[k][0], x, y - first, pixel(int32_t(k), x, y));
                        if (!weighted)
                            continue;
                        uint8_t* row = weights[k][0]->lockRow(y - first, false, 0);
                        vdr::storeFloat(row + 4 * size_t(x), 0, weight(int32_t(k), x, y));
                        weights[k][0]->unlockRow(y - first);
                    }
            }
            // The stripe loop's window at level 0 of a rect [0, h).
            const int32_t from = std::max(top, -2);
            const int32_t to = bottom < h ? bottom : h + 4;
            blender.reduceExpandStripeFusion<Kind, B>(from, to, records, 0, status.progress, options);
        }
        for (FmbHDRParams& record : records) {
            FmbHDRHelper::freeLevelData(record);
            record.levels.clear();
        }
    }

    std::vector<std::array<double, 4>> resultPixels()
    {
        std::vector<std::array<double, 4>> all;
        for (int32_t j = 0; j < levels; ++j)
            for (int32_t y = 0; y < result[size_t(j)]->getHeight(); ++y)
                for (int32_t x = 0; x < result[size_t(j)]->getWidth(); ++x)
                    all.push_back(readPixel(*result[size_t(j)], x, y));
        return all;
    }
};

template <int Kind, int B>
void expectStripesGiveOneWindow(uint32_t type, int32_t layers, int32_t hdrMode, const char* name)
{
    // 130 columns run as four chunks of 33 on the eight workers.
    StripeRun whole(type, layers, 130, 45, 3, hdrMode);
    whole.run<Kind, B>(45);
    StripeRun striped(type, layers, 130, 45, 3, hdrMode);
    striped.run<Kind, B>(8);
    const auto a = whole.resultPixels(), b = striped.resultPixels();
    ASSERT_EQ(a.size(), b.size()) << name;
    size_t differing = 0, covered = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i];
        covered += type == vdr::kPixelRgba15 ? a[i][3] < 65280 : a[i][3] > 0;
    }
    EXPECT_EQ(differing, 0u) << name;
    EXPECT_GT(covered, a.size() / 2) << name << ": the result pyramid was filled";
}

TEST_F(FusionStripeTest, StripesMergeLikeOneWindow)
{
    expectStripesGiveOneWindow<3, 0>(vdr::kPixelRgba15, 1, 0, "16-bit, merged");
    forEachHalfPath([] {
        expectStripesGiveOneWindow<3, 0>(vdr::kPixelRgbaHalf, 1, 0, "half, merged");
        expectStripesGiveOneWindow<0, 1>(vdr::kPixelRgbaHalf, 2, 1, "half, two layers fused");
    });
    expectStripesGiveOneWindow<0, 1>(vdr::kPixelRgbaFloat, 3, 2, "float, three layers fused");
}

// The chunks of every level of a merged stripe start as soon as the chunks
// next to them are done, across the levels: with eight workers the result
// pyramid must hold the bits one worker gives, wrapping or not, with the
// layers merged one after another into the same result pixels and with
// contrast weights added to the levels the reduce reads.
TEST_F(FusionStripeTest, MergedStripesAreTheSameWithOneWorkerAndWithEight)
{
    struct Case {
        const char* name;
        uint32_t type;
        int32_t layers, hdrMode;
        bool wrap;
    } cases[] = {
        {"16-bit, one layer, wrapping", vdr::kPixelRgba15, 1, 0, true},
        {"half, two weighted layers", vdr::kPixelRgbaHalf, 2, 1, false},
        {"float, three layers, wrapping", vdr::kPixelRgbaFloat, 3, 0, true},
    };
    for (const Case& c : cases) {
        auto run = [&c](int workers) {
            vdr::stopThreadPools();
            vdr::startThreadPools(workers);
            // 700 columns: 16 chunks at level 0 and 4 at the coarsest level
            // with eight workers; six stripes of 12 rows.
            StripeRun striped(c.type, c.layers, 700, 67, 5, c.hdrMode);
            striped.wrap = c.wrap;
            striped.run<3, 0>(12);
            return striped.resultPixels();
        };
        const auto one = run(1);
        const auto many = run(kPoolWorkers);
        vdr::stopThreadPools();
        vdr::startThreadPools(kPoolWorkers);
        ASSERT_EQ(one.size(), many.size()) << c.name;
        size_t differing = 0, covered = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            differing += one[i] != many[i];
            covered += c.type == vdr::kPixelRgba15 ? one[i][3] < 65280 : one[i][3] > 0;
        }
        EXPECT_EQ(differing, 0u) << c.name;
        EXPECT_GT(covered, one.size() / 2) << c.name << ": the result pyramid was filled";
    }
}

TEST_F(FusionStripeTest, FlatLayersFuseToTheirWeightedMeanAtTheCoarsestLevel)
{
    forEachHalfPath([] {
        StripeRun run(vdr::kPixelRgbaHalf, 2, 40, 45, 3, 1);
        run.pixelOf = [](int32_t k, int32_t, int32_t) -> std::array<double, 4> {
            return k == 0 ? std::array<double, 4>{0.2, 0.2, 0.2, 1} : std::array<double, 4>{0.6, 0.6, 0.6, 1};
        };
        run.weightOf = [](int32_t k, int32_t, int32_t) { return k == 0 ? 0.75f : 0.25f; };
        run.run<0, 1>(8);
        KvRenderer::StreamImage& coarsest = *run.result[2];
        for (int32_t y = 1; y + 1 < coarsest.getHeight(); ++y) {
            const auto v = readPixel(coarsest, 5, y);
            EXPECT_NEAR(v[0], 0.3, 0.003) << "row " << y << ": 0.75 x 0.2 + 0.25 x 0.6";
            // The stripe loop's first window starts at row 0, not -2: the top
            // rows of the coarser levels fade.
            if (y >= 2) {
                EXPECT_EQ(v[3], 1.0) << "row " << y;
            }
        }
        // A flat field has no detail: the finer levels hold differences near 0.
        EXPECT_NEAR(readPixel(*run.result[0], 20, 20)[0], 0.0, 1e-3);
    });
}

TEST_F(FusionStripeTest, ChunkReducesWriteOnlyTheirOwnColumns)
{
    BlenderOptions options;
    BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    Image fine = makeLevel(64, 8, vdr::kPixelRgba15), coarse = makeLevel(32, 4, vdr::kPixelRgba15);
    fillLevel(*fine, [](int32_t, int32_t) { return std::array<double, 4>{1000, 2000, 3000, 0}; });
    LaplaceLevelData level;
    level.image = fine.get();
    level.coarseImage = coarse.get();
    level.width = 64;
    level.height = 8;
    level.coarseWidth = 32;
    level.coarseHeight = 4;
    for (auto& row : level.rows)
        row = std::make_unique<uint8_t[]>(64 * 8);
    level.coverRect = level.rect = {0, 0, 64, 8};
    // Two chunks of 32 columns: only the second one runs.
    level.reduceLines.resize(2);
    level.reduceLines[1].resize(30, 36);
    blender.reduceRows(1, -2, 12, level, level.rect, 32);
    EXPECT_EQ(readPixel(*coarse, 15, 1)[3], 65535.0) << "the first chunk's columns stay empty";
    const auto v = readPixel(*coarse, 16, 1);
    EXPECT_EQ(v[0], 1000.0);
    EXPECT_EQ(v[2], 3000.0);
    EXPECT_EQ(v[3], 0.0) << "a fully covered window is opaque";
}

TEST_F(FusionStripeTest, CancelBeforeTheFirstRecordLeavesTheResultAlone)
{
    StripeRun run(vdr::kPixelRgbaHalf, 2, 40, 45, 3, 1);
    run.status.isCancelled = [] { return true; };
    run.run<0, 1>(45);
    for (const auto& p : run.resultPixels())
        ASSERT_EQ(p[3], 0.0) << "nothing merged after a cancel";
}

} // namespace
} // namespace korvane::test
