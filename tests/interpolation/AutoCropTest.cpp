#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "interpolation/AutoCrop.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/InitialArrangement.h"
#include "render/RenderTestSupport.h"

namespace {

using vdr::CoverageRect;
using vdr::PanoImage;

// A map whose pixels are covered (fourth byte 0) where covered(x, y) says so
// and empty (all bytes 255) elsewhere.
template <typename Covered>
std::unique_ptr<PanoImage> makeMap(int32_t w, int32_t h, Covered covered)
{
    auto map = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = map->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            if (covered(x, y))
                std::memset(row + 4 * x, 0, 4);
            else
                std::memset(row + 4 * x, 255, 4);
        }
    }
    return map;
}

bool emptyAt(const PanoImage& map, int32_t x, int32_t y)
{
    return map.getRow(y)[4 * x + 3] == 255;
}

void expectRect(const CoverageRect& r, CoverageRect want)
{
    EXPECT_EQ(r.left, want.left);
    EXPECT_EQ(r.top, want.top);
    EXPECT_EQ(r.right, want.right);
    EXPECT_EQ(r.bottom, want.bottom);
}

struct MapSizeCase {
    double yaw, pitch;
    bool ok;
    int32_t w, h;
};

TEST(AutoCropMapSize, CoarseMapRaisedToOneHundredPixelsOnTheShorterSide)
{
    const MapSizeCase cases[] = {
        {360.0, 180.0, true, 256, 128}, // a full sphere
        {90.0, 30.0, true, 300, 100},   // 64 x 21.3 raised to 100 x 33.3, then to 300 x 100
        {0.05, 10.0, false, 0, 0},      // too narrow: nothing is written
        {-360.0, -180.0, false, 0, 0},  // the empty extent of no images
    };
    for (const MapSizeCase& c : cases) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(vdr::autoCropMapSize(c.yaw, c.pitch, w, h), c.ok) << c.yaw << " x " << c.pitch;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.yaw << " x " << c.pitch;
            EXPECT_EQ(h, c.h) << c.yaw << " x " << c.pitch;
        }
    }
}

TEST(EdgeEmptyFraction, CountsEachSideAndIgnoresOthers)
{
    // 6 x 4: column 0 empty, row 3 empty in columns 2..5.
    auto map = makeMap(6, 4, [](int32_t x, int32_t y) { return x != 0 && !(y == 3 && x >= 2); });
    const CoverageRect r{0, 0, 5, 3};
    struct Case {
        int32_t side;
        double fraction;
        int32_t length, covered;
    };
    const Case cases[] = {{0, 1.0, 4, 0}, {1, 0.25, 4, 3}, {2, 1.0 / 6.0, 6, 5}, {3, 5.0 / 6.0, 6, 1}};
    for (const Case& c : cases) {
        int32_t length = -1, covered = -1;
        EXPECT_DOUBLE_EQ(vdr::edgeEmptyFraction(*map, r, c.side, length, covered), c.fraction) << c.side;
        EXPECT_EQ(length, c.length) << c.side;
        EXPECT_EQ(covered, c.covered) << c.side;
    }
    int32_t length = -7, covered = -7;
    EXPECT_EQ(vdr::edgeEmptyFraction(*map, r, 4, length, covered), 0.0);
    EXPECT_EQ(length, -7);
    EXPECT_EQ(covered, -7);
}

TEST(ErodeCoverage, LoneCoveredPixelVanishes)
{
    auto map = makeMap(7, 7, [](int32_t x, int32_t y) { return x == 3 && y == 3; });
    vdr::erodeCoverage(*map, false);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x)
            ASSERT_TRUE(emptyAt(*map, x, y)) << x << "," << y;
}

TEST(ErodeCoverage, BorderColumnsErodeUnlessTheMapWrapsAndRowsBeyondAreNotLookedAt)
{
    for (const bool wraps : {false, true}) {
        auto map = makeMap(8, 5, [](int32_t, int32_t) { return true; });
        vdr::erodeCoverage(*map, wraps);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const bool borderColumn = x == 0 || x == 7;
                ASSERT_EQ(emptyAt(*map, x, y), borderColumn && !wraps) << "wraps " << wraps << " " << x << "," << y;
            }
    }
    // With wraps an empty last column erodes the first one.
    auto map = makeMap(8, 3, [](int32_t x, int32_t) { return x != 7; });
    vdr::erodeCoverage(*map, true);
    EXPECT_TRUE(emptyAt(*map, 0, 1));
    EXPECT_FALSE(emptyAt(*map, 1, 1));
    EXPECT_TRUE(emptyAt(*map, 6, 1));
}

TEST(ErodeCoverage, EmptiesExactlyThePixelsWithAnEmptyNeighbourInScatteredMaps)
{
    // Each pixel checked against its 3 x 3 neighbourhood in the map before
    // the erosion, on maps down to one column and one row; an eroded pixel
    // has all four bytes 255 and a kept one keeps its bytes.
    struct Case {
        int32_t w, h;
        uint32_t seed;
    };
    const Case cases[] = {{1, 1, 1u}, {1, 5, 2u}, {2, 3, 3u}, {5, 1, 4u}, {9, 7, 5u}, {31, 17, 6u}};
    for (const Case& c : cases)
        for (const bool wraps : {false, true}) {
            uint32_t state = c.seed;
            std::vector<uint8_t> coveredFlags(size_t(c.w) * size_t(c.h));
            for (uint8_t& f : coveredFlags) {
                state = state * 1103515245u + 12345u;
                f = (state >> 16) % 5 != 0 ? 1 : 0; // mostly covered
            }
            auto covered = [&](int32_t x, int32_t y) { return coveredFlags[size_t(y) * size_t(c.w) + size_t(x)] != 0; };
            auto map = makeMap(c.w, c.h, covered);
            vdr::erodeCoverage(*map, wraps);
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x) {
                    bool erode = false;
                    for (int32_t dy = -1; dy <= 1; ++dy)
                        for (int32_t dx = -1; dx <= 1; ++dx) {
                            const int32_t yy = y + dy;
                            int32_t xx = x + dx;
                            if (yy < 0 || yy >= c.h)
                                continue;
                            if (xx < 0 || xx >= c.w) {
                                if (!wraps) {
                                    erode = true;
                                    continue;
                                }
                                xx = xx < 0 ? xx + c.w : xx - c.w;
                            }
                            erode = erode || !covered(xx, yy);
                        }
                    const uint8_t* p = map->getRow(y) + 4 * x;
                    const uint8_t want = erode ? 255 : 0;
                    for (int b = 0; b < 4; ++b)
                        ASSERT_EQ(p[b], want) << c.w << "x" << c.h << " wraps " << wraps << " at " << x << "," << y;
                }
        }
}

TEST(ShrinkToCoverage, EqualSideFractionsRemoveTheLeftColumnFirstAndThreeColumnsStop)
{
    // 4 columns, the outer two empty: left goes first (0 -> 1); taking the
    // right one as well would leave fewer than three columns, which ends it.
    auto map = makeMap(4, 20, [](int32_t x, int32_t) { return x == 1 || x == 2; });
    expectRect(vdr::shrinkToCoverage(*map, false), {1, 0, 3, 19});
}

TEST(ShrinkToCoverage, WrappingMapNeverMovesItsLeftAndRightEdges)
{
    // A full sphere's map with empty columns at both ends and empty polar rows.
    auto map = makeMap(256, 128, [](int32_t x, int32_t y) { return x > 0 && x < 255 && y >= 20 && y < 110; });
    const CoverageRect r = vdr::shrinkToCoverage(*map, true);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 255);
    EXPECT_GE(r.top, 20);
    EXPECT_LE(r.bottom, 109);
    // Without wraps the empty columns go first.
    const CoverageRect open = vdr::shrinkToCoverage(*map, false);
    EXPECT_EQ(open.left, 1);
    EXPECT_EQ(open.right, 254);
    // A fully covered band between empty polar caps loses exactly the caps.
    auto band = makeMap(256, 128, [](int32_t, int32_t y) { return y >= 20 && y < 110; });
    expectRect(vdr::shrinkToCoverage(*band, true), {0, 20, 255, 109});
}

struct StopCase {
    const char* name;
    int32_t emptyPerTopRow; // of 100, rows 0 .. rows - 1
    int32_t rows;
    int32_t top; // where the shrinking stops
};

TEST(ShrinkToCoverage, StopsAtTheCoveredFloorTheAreaFloorAndAnAlmostFullRun)
{
    const StopCase cases[] = {
        // 60 half-empty rows over 40 full ones: covered 7000, floor 5250, reached after 35 rows.
        {"covered 75 %", 50, 60, 35},
        // 80 rows of one covered pixel: the area reaches 30 % after 70 rows.
        {"area 30 %", 99, 80, 70},
        // Rows with one empty pixel: 11 rows reach a length of 0.1 with an
        // empty share below 1 %, and the 11th is not removed.
        {"almost full run", 1, 60, 10},
    };
    for (const StopCase& c : cases) {
        auto map = makeMap(100, 100, [&](int32_t x, int32_t y) { return y >= c.rows || x >= c.emptyPerTopRow; });
        const CoverageRect r = vdr::shrinkToCoverage(*map, true);
        EXPECT_EQ(r.top, c.top) << c.name;
        EXPECT_EQ(r.bottom, 99) << c.name;
    }
}

TEST(ShrinkToCoverage, MapWithoutCoveredPixelsOrWithoutEmptyEdgesKeepsTheWholeMap)
{
    auto none = makeMap(10, 10, [](int32_t, int32_t) { return false; });
    expectRect(vdr::shrinkToCoverage(*none, false), {0, 0, 9, 9});
    auto full = makeMap(10, 10, [](int32_t x, int32_t y) { return !(x == 5 && y == 5); });
    expectRect(vdr::shrinkToCoverage(*full, false), {0, 0, 9, 9});
}

TEST(CropOfCoverage, GivesTheRectangleOfTheErodedAndShrunkMap)
{
    // Against erosion and shrinking of a copy: maps without a covered pixel
    // (also the long thin map of a degenerate extent), with one covered
    // pixel and scattered ones.
    struct Case {
        const char* name;
        int32_t w, h;
        uint32_t seed; // 0: no covered pixel; 1: one covered pixel
    };
    const Case cases[] = {{"empty", 40, 30, 0},         {"empty thin", 2560, 10, 0}, {"one pixel", 40, 30, 1},
                          {"one pixel thin", 2560, 10, 1}, {"scattered", 61, 37, 7},   {"scattered wide", 300, 100, 9}};
    for (const Case& c : cases)
        for (const bool wraps : {false, true}) {
            uint32_t state = c.seed;
            auto covered = [&](int32_t x, int32_t y) {
                if (c.seed == 0)
                    return false;
                if (c.seed == 1)
                    return x == c.w / 2 && y == c.h / 3;
                state = state * 1103515245u + 12345u;
                // A covered block in the middle with a ragged border.
                const bool inside = x > c.w / 6 && x < c.w - c.w / 5 && y > c.h / 7 && y < c.h - c.h / 4;
                return inside && (state >> 16) % 9 != 0;
            };
            auto map = makeMap(c.w, c.h, covered);
            PanoImage copy(*map);
            vdr::erodeCoverage(copy, wraps);
            const CoverageRect want = vdr::shrinkToCoverage(copy, wraps);
            const CoverageRect got = vdr::cropOfCoverage(*map, wraps);
            EXPECT_EQ(got.left, want.left) << c.name << " wraps " << wraps;
            EXPECT_EQ(got.top, want.top) << c.name << " wraps " << wraps;
            EXPECT_EQ(got.right, want.right) << c.name << " wraps " << wraps;
            EXPECT_EQ(got.bottom, want.bottom) << c.name << " wraps " << wraps;
        }
}

// Views with work images (the version the crop renders).
struct CropScene {
    vdr::InputImages images;

    explicit CropScene(const std::vector<korvane::test::PinholeView>& views)
    {
        for (size_t i = 0; i < views.size(); ++i) {
            auto view = rendertest::makeView(views[i], 240, 180, int(i));
            view->workImage = std::make_unique<PanoImage>(*view->image);
            images.append(view.release());
        }
    }
};

// Whether some view sees the direction (yaw, pitch) in degrees.
bool seen(const std::vector<korvane::test::PinholeView>& views, double yaw, double pitch)
{
    const double d = korvane::test::pinholeDegree;
    const double dir[3] = {std::sin(yaw * d) * std::cos(pitch * d), std::sin(pitch * d),
                           std::cos(yaw * d) * std::cos(pitch * d)};
    for (const auto& v : views) {
        double px, py;
        if (korvane::test::project(v, 240, 180, dir, px, py))
            return true;
    }
    return false;
}

TEST(ComputeAutoCrop, CropOfARowOfViewsLiesInsideTheirCoverage)
{
    const std::vector<korvane::test::PinholeView> views{{150, 0, 0, 60}, {190, 6, 0, 60}, {230, -6, 0, 60}};
    CropScene scene(views);
    vdr::PanoramaBounds b{1, 2, 3, 4};
    ASSERT_TRUE(vdr::computeAutoCrop(scene.images, b, 0, nullptr));
    EXPECT_LT(b.yawMin, b.yawMax);
    EXPECT_LT(b.pitchMin, b.pitchMax);
    // The extent is about 120 x 60 degrees; a good crop keeps most of it.
    EXPECT_GT(b.yawMax - b.yawMin, 80.0);
    EXPECT_GT(b.pitchMax - b.pitchMin, 25.0);
    // Corners pulled in by one map pixel lie inside the coverage.
    const double inset = 1.5 / vdr::autoCropPixelsPerDegree;
    for (double yaw : {b.yawMin + inset, b.yawMax - inset})
        for (double pitch : {b.pitchMin + inset, b.pitchMax - inset})
            EXPECT_TRUE(seen(views, yaw, pitch)) << yaw << "," << pitch;

    // The arrangement's bounds with coverage take the crop.
    vdr::InputImages all = scene.images;
    vdr::InitialArrangement arrangement(scene.images, all);
    vdr::PanoramaBounds fromArrangement;
    arrangement.panoramaBounds(fromArrangement, 0, nullptr, true);
    EXPECT_DOUBLE_EQ(fromArrangement.yawMin, b.yawMin);
    EXPECT_DOUBLE_EQ(fromArrangement.yawMax, b.yawMax);
    EXPECT_DOUBLE_EQ(fromArrangement.pitchMin, b.pitchMin);
    EXPECT_DOUBLE_EQ(fromArrangement.pitchMax, b.pitchMax);
}

TEST(ComputeAutoCrop, NoImagesOrAHairlineViewLeaveTheCallersBounds)
{
    vdr::InputImages none;
    vdr::PanoramaBounds b{10, 20, -5, 5};
    EXPECT_FALSE(vdr::computeAutoCrop(none, b, 0, nullptr));
    EXPECT_EQ(b.yawMin, 10);
    EXPECT_EQ(b.yawMax, 20);
    EXPECT_EQ(b.pitchMin, -5);
    EXPECT_EQ(b.pitchMax, 5);

    CropScene hairline({{100, 0, 0, 0.04}});
    EXPECT_FALSE(vdr::computeAutoCrop(hairline.images, b, 0, nullptr));
    EXPECT_EQ(b.yawMin, 10);
    EXPECT_EQ(b.pitchMax, 5);
}

} // namespace
