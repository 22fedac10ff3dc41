#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "image/BaseImage.h"
#include "image/RenderDestination.h"
#include "render/PanoramaProjection.h"
#include "render/Projection.h"
#include "render/RenderTestSupport.h"
#include "support/StreamImageTestSupport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace projectiontest {

using KvRenderer::Projection;
using vdr::trect;
using namespace rendertest;

namespace {

// A projection over n records whose kernels record their rows.
struct TileRig {
    std::vector<RenderImage> images;
    vdr::tbaseImageData target{1, 1, vdr::kPixelRgba8};
    vdr::RenderInImgData destination{&target};
    vdr::RenderInContext context;
    std::unique_ptr<vdr::RenderPath> path;
    Projection projection{false};

    TileRig(int n, int32_t w, int32_t h, int32_t pathKind = 0)
    {
        images.resize(size_t(n));
        context.images = &images;
        context.destination = &destination;
        path = std::make_unique<vdr::RenderPath>(&images, &destination, 4, pathKind, &context);
        for (auto& k : path->kernels)
            k = &recordingKernel;
        projection.prepare(n, w, h);
        recorder.clear();
    }
    void cover(int image, const trect& r) { projection.coverage[size_t(image)] = {r}; }
    void map(const trect& r, int32_t last = -1, bool reverse = false)
    {
        projection.map(r, path.get(), last, reverse, nullptr, nullptr, nullptr);
    }
    std::vector<int32_t> imageOrderOfRow(int32_t row)
    {
        std::vector<int32_t> order;
        for (const RecordedRow& r : recorder.rows)
            if (r.row == row)
                order.push_back(r.image);
        return order;
    }
};

TEST(TileRenderer, TilesOfA130By64Rectangle)
{
    TileRig rig(1, 130, 64);
    rig.cover(0, {0, 0, 130, 64});
    rig.map({0, 0, 130, 64});
    EXPECT_EQ(rig.projection.totalTiles, 3);
    std::set<std::pair<int32_t, int32_t>> spans;
    for (const RecordedRow& r : recorder.rows)
        if (r.row == 0)
            spans.insert({r.xStart, r.xEnd});
    EXPECT_EQ(spans, (std::set<std::pair<int32_t, int32_t>>{{0, 64}, {64, 128}, {128, 130}}));
    EXPECT_EQ(recorder.rows.size(), 3u * 64u);
}

TEST(TileRenderer, BandOrderFollowsLastImageAndReverse)
{
    const struct {
        int32_t last;
        bool reverse;
        std::vector<int32_t> order;
    } cases[] = {{2, false, {0, 1, 2}}, {0, false, {1, 2, 0}}, {0, true, {0, 2, 1}}, {-1, true, {2, 1, 0}}};
    for (const auto& c : cases) {
        TileRig rig(4, 64, 64);
        for (int i = 0; i < 3; ++i)
            rig.cover(i, {0, 0, 64, 64});
        rig.cover(3, {0, 64, 64, 128}); // below the only band
        rig.map({0, 0, 64, 64}, c.last, c.reverse);
        EXPECT_EQ(rig.projection.bandImages, c.order) << "last " << c.last << " reverse " << c.reverse;
        EXPECT_EQ(rig.imageOrderOfRow(0), c.order) << "last " << c.last << " reverse " << c.reverse;
    }
}

TEST(TileRenderer, CancelFromTheStartMakesNoJob)
{
    TileRig rig(2, 256, 128);
    rig.cover(0, {0, 0, 256, 128});
    rig.cover(1, {0, 0, 256, 128});
    int asked = 0;
    rig.projection.cancel = [&] {
        ++asked;
        return true;
    };
    rig.map({0, 0, 256, 128});
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_TRUE(rig.projection.tiles.empty());
}

TEST(TileRenderer, ProgressWindowAndFraction)
{
    const struct {
        bool window;
        int32_t scale;
        double last;
    } cases[] = {{true, 20, 0.5}, {false, 10, 1.0}};
    for (const auto& c : cases) {
        TileRig rig(1, 640, 64);
        rig.cover(0, {0, 0, 640, 64});
        std::mutex m;
        std::vector<double> values;
        const vdr::_tprogress_info info{0.0, 50.0, 100.0};
        rig.projection.map({0, 0, 640, 64}, rig.path.get(), -1, false, nullptr,
                           [&](double v) {
                               std::lock_guard<std::mutex> lock(m);
                               values.push_back(v);
                           },
                           c.window ? &info : nullptr);
        EXPECT_EQ(rig.projection.totalTiles, 10);
        EXPECT_EQ(rig.projection.progressScale, c.scale) << "window " << c.window;
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.front(), 0.0);
        EXPECT_EQ(values.back(), c.last);
        for (double v : values) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, c.last);
        }
    }
}

// A rectilinear view seen from a spherical panorama: a mapping that is not
// linear, so interpolated points differ from exact ones.
struct SampledRig : TileRig {
    std::unique_ptr<vdr::InputImage> input = makeView({180, 0, 0, 90}, 400, 300, 1);
    vdr::tProjectionParams panorama;

    SampledRig() : TileRig(1, 720, 360)
    {
        images[0].attach(input.get(), 2, false, false, vdr::Bilinear, nullptr);
        const double extent[4] = {0, 360, -90, 90};
        vdr::initPanoramaProjection(panorama, 720, 360, extent, vdr::projectionSpherical);
        projection.setImages(images, 720, 360, panorama, panorama, vdr::Matrix4(vdr::identityMatrix4), false);
        projection.sampled = true;
        for (auto& k : path->kernels)
            k = &recordingKernel;
    }
    MappedPoint exact(double x, double y) const
    {
        MappedPoint p{x, y, 0.0};
        projection.mappers[0].mapBackward(p);
        return p;
    }
    const RecordedRow& row(int32_t y) const
    {
        for (const RecordedRow& r : recorder.rows)
            if (r.row == y)
                return r;
        throw std::runtime_error("row not rendered");
    }
};

void expectNear(const MappedPoint& a, const MappedPoint& b, double tolerance, const char* what, int column)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what << " column " << column;
    EXPECT_NEAR(a.y, b.y, tolerance) << what << " column " << column;
}

MappedPoint lerp(const MappedPoint& a, const MappedPoint& b, double t)
{
    return MappedPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.radius + (b.radius - a.radius) * t};
}

TEST(TileRenderer, SampledTileMapsGridColumnsAndTheLastExactly)
{
    SampledRig rig;
    const int32_t L = 320, T = 160;
    rig.cover(0, {L, T, L + 64, T + 64});
    rig.map({L, T, L + 64, T + 64});
    const RecordedRow& r = rig.row(T);
    ASSERT_EQ(r.xStart, L);
    ASSERT_EQ(r.xEnd, L + 64);
    const auto at = [&](int c) { return r.points[size_t(c)]; };
    for (int c : {0, 8, 16, 24, 32, 40, 48, 56, 63})
        expectNear(at(c), rig.exact(L + c, T), 1e-7, "exact", c);
    for (int c = 57; c <= 62; ++c)
        expectNear(at(c), lerp(at(56), at(63), (c - 56) / 7.0), 1e-9, "interpolated", c);
    for (int c = 1; c <= 7; ++c)
        expectNear(at(c), lerp(at(0), at(8), c / 8.0), 1e-9, "interpolated", c);
    // Rows between key rows come from the column refinement.
    const RecordedRow& mid = rig.row(T + 4);
    expectNear(mid.points[0], lerp(rig.row(T).points[0], rig.row(T + 8).points[0], 0.5), 1e-9, "column", 0);
}

TEST(TileRenderer, ShortJobSamplesRowsOnly)
{
    SampledRig rig;
    const int32_t L = 320, T = 160;
    rig.cover(0, {L, T, L + 64, T + 5});
    rig.map({L, T, L + 64, T + 5});
    ASSERT_EQ(recorder.rows.size(), 5u);
    for (int32_t y = T; y < T + 5; ++y) {
        const RecordedRow& r = rig.row(y);
        expectNear(r.points[0], rig.exact(L, y), 1e-7, "row start", 0);
        expectNear(r.points[4], lerp(r.points[0], r.points[8], 0.5), 1e-9, "along the row", 4);
    }
}

TEST(TileRenderer, SpanWithBothEndsOutsideIsFilledWithoutMapping)
{
    SampledRig rig;
    rig.cover(0, {0, 0, 64, 64}); // the view looks the other way
    rig.map({0, 0, 64, 64});
    ASSERT_EQ(recorder.rows.size(), 64u);
    for (const RecordedRow& r : recorder.rows)
        for (size_t c = 0; c < r.points.size(); ++c) {
            const MappedPoint& p = r.points[c];
            EXPECT_LE(p.x, -1.0);
            const bool mapped = (c % 8 == 0 || c == 63) && (r.row % 8 == 0 || r.row == 63);
            if (!mapped) {
                EXPECT_EQ(p.radius, -100.0) << "row " << r.row << " column " << c;
            }
        }
}

// Records that own a counted stream image, with the box each covers.
struct ReleaseRig : TileRig {
    explicit ReleaseRig(const std::vector<trect>& boxes, int32_t pathKind)
        : TileRig(int(boxes.size()), 64, 192, pathKind)
    {
        for (size_t i = 0; i < boxes.size(); ++i) {
            RenderImage& r = images[i];
            r.streamBacked = true;
            r.streamImage.store(new CountingStreamImage(4, 4));
            r.ownsStreamImage = true;
            r.bounds = vdr::RenderBounds{boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom};
            cover(int(i), boxes[i]);
        }
    }
    bool holds(int i) const { return images[size_t(i)].streamImage.load() != nullptr; }
};

TEST(TileRenderer, StripeRenderFreesOnlyImagesEndingInTheStripe)
{
    korvane::test::ensureImageSystem();
    CountingStreamImage::destroyed = 0;
    ReleaseRig rig({{0, 0, 64, 128}, {0, 0, 64, 64}}, 2);
    rig.projection.map(trect{0, 0, 64, 64}, rig.path.get(), nullptr, nullptr);
    EXPECT_TRUE(rig.holds(0)) << "spans both stripes";
    EXPECT_FALSE(rig.holds(1)) << "ends in the first stripe";
    EXPECT_EQ(CountingStreamImage::destroyed, 1);
    rig.projection.map(trect{0, 64, 64, 128}, rig.path.get(), nullptr, nullptr);
    EXPECT_FALSE(rig.holds(0));
    EXPECT_EQ(CountingStreamImage::destroyed, 2);
}

TEST(TileRenderer, MapFreesEveryOwnedStreamImageAfterItsLastTile)
{
    korvane::test::ensureImageSystem();
    CountingStreamImage::destroyed = 0;
    // Boxes that end in different bands: freeing by the band top of the last
    // job would keep all of them.
    ReleaseRig rig({{0, 0, 64, 100}, {0, 30, 64, 192}, {0, 70, 64, 150}}, 1);
    trect covered{};
    rig.projection.map(trect{0, 0, 64, 192}, rig.path.get(), -1, false, &covered, nullptr, nullptr);
    EXPECT_EQ(covered.bottom, 192);
    EXPECT_EQ(CountingStreamImage::destroyed, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(rig.holds(i)) << i;
}

TEST(TileRenderer, CoveredRectIsTheBoxOfAllCoverage)
{
    TileRig rig(2, 300, 200);
    rig.projection.coverage[0] = {{10, 20, 50, 60}, {250, 0, 300, 30}};
    rig.cover(1, {40, 100, 90, 150});
    trect out;
    rig.projection.coveredRect({0, 0, 300, 200}, out);
    EXPECT_EQ(out.left, 10);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 300);
    EXPECT_EQ(out.bottom, 150);
    rig.projection.coveredRect({100, 160, 200, 200}, out);
    EXPECT_EQ(out.left, -1);
    EXPECT_EQ(out.bottom, -1);
}

} // namespace

} // namespace projectiontest
