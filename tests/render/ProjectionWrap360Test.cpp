#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "interpolation/RenderImage.h"
#include "render/renderin/RenderPath.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "io/ViewSettings.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "render/Mapper.h"
#include "render/ProjectionWrap360.h"
#include "support/StreamImageTestSupport.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace projectionwrap360test {

using KvRenderer::ProjectionWrap360;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

// A stream image only for its size: no block is touched, so no memory is taken.
struct SizedSource {
    std::unique_ptr<KvRenderer::StreamImage> image;
    std::unique_ptr<ProjectionWrap360> wrap;

    SizedSource(int32_t w, int32_t h, double yaw0, double yaw1, double pitch0, double pitch1, int32_t kind = 4)
    {
        korvane::test::ensureImageSystem();
        image = std::make_unique<KvRenderer::StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
        const double ranges[4] = {yaw0, yaw1, pitch0, pitch1};
        wrap = std::make_unique<ProjectionWrap360>(image.get(), 1, nullptr, ranges, kind, nullptr, nullptr);
    }
};

TEST(ProjectionWrap360, Defaults)
{
    SizedSource s(4000, 2000, 0, 2 * pi, -pi / 2, pi / 2);
    const ProjectionWrap360& w = *s.wrap;
    EXPECT_EQ(w.outputKind, 1);
    EXPECT_EQ(w.outputWidth, 100);
    EXPECT_EQ(w.outputHeight, 100);
    EXPECT_EQ(w.view.yaw, 0.0);
    EXPECT_EQ(w.view.pitch, 0.0);
    EXPECT_EQ(w.view.roll, 0.0);
    EXPECT_EQ(w.view.fov, 45.0);
    EXPECT_EQ(w.view.fovMin, 1.0);
    EXPECT_EQ(w.view.fovMax, 160.0);
    EXPECT_EQ(w.pixelScale, 1.0);
    EXPECT_FALSE(w.sampled);
}

TEST(ProjectionWrap360, SetViewClampsAndNegatesThePitch)
{
    SizedSource s(4000, 2000, 0, 2 * pi, -pi / 2, pi / 2);
    ProjectionWrap360& w = *s.wrap;
    w.setView(370, 30, 0, 200);
    EXPECT_EQ(w.view.yaw, 360.0);
    EXPECT_EQ(w.view.pitch, -30.0);
    EXPECT_EQ(w.view.fov, 160.0);
    EXPECT_EQ(w.panniniFov, 200.0);
    w.setView(-10, -100, 5, 0.5);
    EXPECT_EQ(w.view.yaw, 0.0);
    EXPECT_EQ(w.view.pitch, 90.0);
    EXPECT_EQ(w.view.roll, 5.0);
    EXPECT_EQ(w.view.fov, 1.0);
    w.setFisheyeView(8, 20, 70, 250, 2.0, true);
    w.setFisheyeView(8, 20, 70, 250, 2.0, true);
    EXPECT_EQ(w.view.pitch, 90.0) << "the little planet leaves the pitch";
    EXPECT_EQ(w.planetTilt, 70.0);
    EXPECT_EQ(w.fisheyeMix, 1.0);
}

TEST(ProjectionWrap360, FullTurnWithinAFewMicroradians)
{
    SizedSource closes(1000, 500, 0, 2 * pi - 1e-6, -pi / 2, pi / 2);
    SizedSource opens(1000, 500, 0, 2 * pi - 1e-5, -pi / 2, pi / 2);
    EXPECT_TRUE(closes.wrap->sourceWraps);
    EXPECT_FALSE(opens.wrap->sourceWraps);
}

TEST(ProjectionWrap360, StripSizesAndRanges)
{
    const struct {
        int32_t kind, width, height;
        double pitch; // degrees of the top edge, 0 to skip
    } cases[] = {{4, 800, 400, 90.0}, {4096, 300, 600, 0.0}, {2, 800, 600, 67.003}};
    for (const auto& c : cases) {
        SizedSource s(4000, 2000, 0, 2 * pi, -pi / 2, pi / 2);
        s.wrap->setKind(c.kind);
        int32_t w = 800, h = 600;
        s.wrap->render(w, h, false, true);
        EXPECT_EQ(w, c.width) << c.kind;
        EXPECT_EQ(h, c.height) << c.kind;
        ASSERT_EQ(s.wrap->imageCount, 1) << c.kind;
        if (c.pitch > 0.0) {
            EXPECT_NEAR(s.wrap->mappers[0].backwardSource.param1, -c.pitch * deg, 1e-4) << c.kind;
            EXPECT_NEAR(s.wrap->mappers[0].backwardSource.param2, c.pitch * deg, 1e-4) << c.kind;
        }
    }
}

TEST(ProjectionWrap360, FitViewToExtent)
{
    int32_t size[2] = {7, 7};
    EXPECT_TRUE(vdr::fitViewToExtent(2, pi, 1000, 700, size));
    EXPECT_EQ(size[0], 1999);
    EXPECT_EQ(size[1], 3610);
    size[0] = size[1] = 7;
    EXPECT_FALSE(vdr::fitViewToExtent(64, pi, 1000, 700, size));
    EXPECT_EQ(size[0], 7);
    EXPECT_EQ(size[1], 7);
}

TEST(ProjectionWrap360, FovScale)
{
    SizedSource s(4000, 2000, 0, 2 * pi, -pi / 2, pi / 2);
    ProjectionWrap360& w = *s.wrap;
    bool vertical = true;
    for (int32_t kind : {2, 4, 16, 1024, 2048}) {
        w.setKind(kind);
        EXPECT_NEAR(w.fovScale(vertical), 4000.0, 1e-9) << kind;
        EXPECT_FALSE(vertical);
    }
    w.setKind(1);
    w.setView(0, 0, 0, 60);
    EXPECT_NEAR(w.fovScale(vertical), 735.1, 0.05);
    w.setKind(512);
    EXPECT_EQ(w.fovScale(vertical), -1.0);
}

TEST(ProjectionWrap360, ValidRowRangeOfAPerspectiveView)
{
    SizedSource s(4000, 1000, 0, 2 * pi, -pi / 4, pi / 4);
    ProjectionWrap360& w = *s.wrap;
    w.setOutputSize(800, 600);
    const struct {
        double pitch;
        bool validOnly;
        int32_t first, last, count;
    } cases[] = {{-60, true, 408, 599, 192}, {60, true, 0, 192, 193}, {-60, false, 0, 599, 600}};
    for (const auto& c : cases) {
        w.validAreaOnly = c.validOnly;
        w.setView(0, c.pitch, 0, 90);
        int32_t first = -5, last = -5, count = -5;
        w.validRowRange(first, last, count);
        EXPECT_EQ(first, c.first) << c.pitch;
        EXPECT_EQ(last, c.last) << c.pitch;
        EXPECT_EQ(count, c.count) << c.pitch;
    }
}

TEST(ProjectionWrap360, ConstrainViewKeepsThePerspectiveInsideTheSource)
{
    {
        SizedSource s(4000, 2000, 0, 2 * pi, -pi / 2, pi / 2);
        s.wrap->setOutputSize(800, 600);
        double yaw = 1.0, pitch = 0.3, fov = 3.0;
        s.wrap->constrainView(yaw, pitch, fov);
        EXPECT_NEAR(fov, 2.79253, 1e-5);
        EXPECT_EQ(pitch, 0.3);
    }
    {
        SizedSource s(4000, 1000, 0, 2 * pi, -pi / 4, pi / 4);
        s.wrap->setOutputSize(800, 600);
        for (double p : {1.0, -1.0}) {
            double yaw = 1.0, pitch = p, fov = 1.0;
            s.wrap->constrainView(yaw, pitch, fov);
            EXPECT_NEAR(pitch, 0.39653 * p, 1e-5) << p;
            EXPECT_EQ(s.wrap->pixelScale, s.wrap->setOutputSize(800, 600)) << "restored";
        }
    }
    {
        SizedSource s(2000, 1000, 0, pi, -pi / 4, pi / 4);
        s.wrap->setOutputSize(800, 600);
        const struct {
            double in, out;
        } cases[] = {{0.1, 0.50105}, {3.0, 2.64107}};
        for (const auto& c : cases) {
            double yaw = c.in, pitch = 0.0, fov = 1.0;
            s.wrap->constrainView(yaw, pitch, fov);
            EXPECT_NEAR(yaw, c.out, 5e-5) << c.in;
        }
    }
}

// An equirectangular chart of 720 x 360 over the full sphere: grey with
// white 3 x 3 marks every 30 degrees of yaw and tilt.
struct Chart {
    std::unique_ptr<vdr::PanoImage> image = std::make_unique<vdr::PanoImage>(720, 360, vdr::kPixelRgba8);
    std::vector<std::pair<int, int>> marks;

    Chart()
    {
        for (int y = 30; y < 360; y += 60)
            for (int x = 10; x < 720; x += 60)
                marks.push_back({x, y});
        for (int32_t y = 0; y < 360; ++y)
            for (int32_t x = 0; x < 720; ++x) {
                uint8_t* p = image->getRow(y) + 4 * x;
                bool mark = false;
                for (auto [mx, my] : marks)
                    mark |= std::abs(x - mx) <= 1 && std::abs(y - my) <= 1;
                p[0] = p[1] = p[2] = mark ? 255 : uint8_t(50 + x / 12);
                p[3] = 0;
            }
    }
};

void dumpPng(const vdr::PanoImage& image, const std::string& name)
{
    const char* folder = std::getenv("KORVANE_TEST_PNG_DIR");
    if (!folder)
        return;
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.getRow(y) + 4 * x;
            out.setPixel(x, y, qRgba(p[2], p[1], p[0], 255 - p[3]));
        }
    out.save(QString::fromStdString(std::string(folder) + "/wrap-" + name + ".png"));
}

std::unique_ptr<ProjectionWrap360> wrapOver(vdr::PanoImage& image)
{
    const double ranges[4] = {0, 2 * pi, -pi / 2, pi / 2};
    return std::make_unique<ProjectionWrap360>(&image, 0, nullptr, ranges, 4, nullptr, nullptr);
}

// The centroid of the bright pixels within 4 px of (x, y), or false.
bool brightCentroid(const vdr::PanoImage& out, double x, double y, double& cx, double& cy)
{
    double sum = 0, sx = 0, sy = 0;
    for (int j = int(y) - 4; j <= int(y) + 4; ++j)
        for (int i = int(x) - 4; i <= int(x) + 4; ++i) {
            if (i < 0 || j < 0 || i >= out.width || j >= out.height)
                continue;
            const double wgt = std::max(0, int(out.getRow(j)[4 * i + 1]) - 200);
            sum += wgt;
            sx += wgt * i;
            sy += wgt * j;
        }
    if (!(sum > 0.0))
        return false;
    cx = sx / sum;
    cy = sy / sum;
    return true;
}

struct ViewCase {
    const char* name;
    int32_t kind;
    double yaw, pitch, fov;
};

std::unique_ptr<vdr::PanoImage> renderView(ProjectionWrap360& wrap, const ViewCase& c)
{
    wrap.setKind(c.kind);
    wrap.setOutputSize(400, 300);
    if (c.kind == 8 || c.kind == 0x10000)
        wrap.setFisheyeView(c.kind, c.yaw, c.pitch, c.fov, 1.0, false);
    else
        wrap.setView(c.yaw, c.pitch, 0, c.fov);
    std::unique_ptr<vdr::PanoImage> out = wrap.renderToImage();
    dumpPng(*out, c.name);
    EXPECT_EQ(out->width, 400);
    EXPECT_EQ(out->pixelType, vdr::kPixelRgba8);
    return out;
}

TEST(ProjectionWrap360, ViewsPutTheChartsMarksWhereTheForwardBlockMapsThem)
{
    Chart chart;
    const ViewCase cases[] = {{"perspective", 1, 200, 10, 90}, {"fisheye", 0x10000, 50, 20, 180}};
    for (const auto& c : cases) {
        auto wrap = wrapOver(*chart.image);
        std::unique_ptr<vdr::PanoImage> out = renderView(*wrap, c);
        KvRenderer::Mapper forward;
        forward.forwardSource = wrap->forwardSourceBlock;
        forward.forwardTarget = wrap->forwardOutputBlock;
        KvRenderer::Mapper::setupProjection(forward.forwardSource, true);
        KvRenderer::Mapper::setupProjection(forward.forwardTarget, false);
        int found = 0;
        for (auto [mx, my] : chart.marks) {
            vdr::MappedPoint p{double(mx), double(my), 0.0};
            if (!forward.mapForward(p) || !(p.x > 8 && p.x < 392 && p.y > 8 && p.y < 292))
                continue;
            double cx, cy;
            ASSERT_TRUE(brightCentroid(*out, p.x, p.y, cx, cy))
                << c.name << ": mark " << mx << ", " << my << " not near " << p.x << ", " << p.y;
            EXPECT_NEAR(cx, p.x, 1.0) << c.name << ": mark " << mx << ", " << my;
            EXPECT_NEAR(cy, p.y, 1.0) << c.name << ": mark " << mx << ", " << my;
            ++found;
        }
        EXPECT_GE(found, 3) << c.name;
    }
}

// The little planet and Pannini forward targets of the Mapper read other
// parameters than these views' blocks carry, so their marks are checked
// against the backward block: the output pixels that map onto a mark's 3 x 3
// square must be the bright ones.
TEST(ProjectionWrap360, PlanetAndPanniniMarksLieWhereTheBackwardBlockMapsThem)
{
    Chart chart;
    const ViewCase cases[] = {{"little planet", 8, 30, 90, 220}, {"pannini", 64, 100, 0, 150}};
    for (const auto& c : cases) {
        auto wrap = wrapOver(*chart.image);
        std::unique_ptr<vdr::PanoImage> out = renderView(*wrap, c);
        const KvRenderer::Mapper& backward = wrap->mappers.at(0);
        std::vector<double> sx(chart.marks.size()), sy(chart.marks.size()), n(chart.marks.size());
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                vdr::MappedPoint p{double(x), double(y), 0.0};
                if (!backward.mapBackward(p))
                    continue;
                const double px = std::fmod(p.x + 720.0, 720.0);
                for (size_t k = 0; k < chart.marks.size(); ++k)
                    if (std::fabs(px - chart.marks[k].first) <= 1.5 && std::fabs(p.y - chart.marks[k].second) <= 1.5) {
                        sx[k] += x;
                        sy[k] += y;
                        n[k] += 1;
                    }
            }
        int found = 0;
        for (size_t k = 0; k < chart.marks.size(); ++k) {
            if (n[k] < 1)
                continue;
            const double ex = sx[k] / n[k], ey = sy[k] / n[k];
            if (!(ex > 8 && ex < 392 && ey > 8 && ey < 292))
                continue;
            double cx, cy;
            ASSERT_TRUE(brightCentroid(*out, ex, ey, cx, cy)) << c.name << ": mark " << k;
            EXPECT_NEAR(cx, ex, 1.0) << c.name << ": mark " << k;
            EXPECT_NEAR(cy, ey, 1.0) << c.name << ": mark " << k;
            ++found;
        }
        EXPECT_GE(found, 3) << c.name;
    }
}

TEST(ProjectionWrap360, SampledMappingAcrossTheSeamMatchesExact)
{
    korvane::test::ensureImageSystem();
    Chart chart;
    auto wrap = wrapOver(*chart.image);
    wrap->setOutputSize(400, 300);
    wrap->setView(0, 0, 0, 100); // straight at the source's seam
    std::vector<uint8_t> exact(400 * 300 * 4);
    {
        KvRenderer::StreamImage target(400, 300, vdr::kPixelRgba8, true, 3);
        wrap->renderInto(&target, vdr::Bilinear, nullptr);
        for (int32_t y = 0; y < 300; ++y) {
            std::memcpy(exact.data() + size_t(y) * 1600, target.lockRow(y, true, 0), 1600);
            target.unlockRow(y);
        }
    }
    // Sampled: the same path, with the tile mapping of the view renderer.
    KvRenderer::StreamImage target(400, 300, vdr::kPixelRgba8, true, 3);
    vdr::RenderInStreamImage destination(&target);
    std::vector<vdr::RenderImage> records(1);
    vdr::InputImage input;
    input.image.reset(chart.image.get());
    records[0].attach(&input, 2, false, false, vdr::Bilinear, nullptr);
    records[0].setInterpolation(vdr::Bilinear, true);
    vdr::RenderInContext context;
    context.images = &records;
    context.destination = &destination;
    context.blendMode = vdr::blendReplace;
    vdr::RenderPath path(&records, &destination, 5, 0, &context);
    wrap->renderPath(&path, 400, 300, true, true);
    (void)input.image.release();
    int off = 0;
    for (int32_t y = 0; y < 300; ++y) {
        const uint8_t* row = target.lockRow(y, true, 0);
        for (int32_t x = 0; x < 400; ++x)
            for (int k = 0; k < 3; ++k)
                off += std::abs(int(row[4 * x + k]) - int(exact[size_t(y) * 1600 + 4 * x + size_t(k)])) > 8;
        target.unlockRow(y);
    }
    EXPECT_LT(off, 400 * 300 * 3 / 200) << "sampled mapping strays from the exact one";
}

TEST(ProjectionWrap360, StreamImageIsRgba8AndOpaqueWhiteOutsideTheSource)
{
    korvane::test::ensureImageSystem();
    // A 16-bit source over a quarter turn of yaw and 60 degrees of pitch.
    auto source = std::make_unique<vdr::PanoImage>(180, 120, vdr::kPixelRgba16);
    for (int32_t y = 0; y < 120; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(source->getRow(y));
        for (int32_t x = 0; x < 180 * 4; ++x)
            row[x] = (x % 4 == 3) ? 0 : 20000;
    }
    const double ranges[4] = {0, pi / 2, -pi / 6, pi / 6};
    ProjectionWrap360 wrap(source.get(), 0, nullptr, ranges, 4, nullptr, nullptr);
    wrap.setOutputSize(200, 150);
    wrap.setView(45, 0, 0, 120);
    std::unique_ptr<KvRenderer::StreamImage> out = wrap.renderToStreamImage(vdr::Bilinear, false);
    ASSERT_EQ(out->pixelType, vdr::kPixelRgba8);
    int white = 0, inside = 0;
    for (int32_t y = 0; y < 150; ++y) {
        const uint8_t* row = out->lockRow(y, true, 0);
        for (int32_t x = 0; x < 200; ++x) {
            const uint8_t* p = row + 4 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                white += p[3] == 0;
            else
                inside += p[3] == 0 && p[0] == 78;
        }
        out->unlockRow(y);
    }
    EXPECT_GT(white, 1000) << "opaque white outside";
    EXPECT_GT(inside, 1000) << "the source's pixels inside";
    EXPECT_EQ(white + inside, 200 * 150);

    // An unsupported kind registers no image and leaves the destination alone.
    wrap.setKind(512);
    KvRenderer::StreamImage target(60, 40, vdr::kPixelRgba8, true, 0);
    ASSERT_TRUE(wrap.renderInto(&target, vdr::Bilinear, nullptr));
    EXPECT_EQ(wrap.imageCount, 0);
    for (int32_t y = 0; y < 40; ++y) {
        const uint8_t* row = target.lockRow(y, true, 0);
        for (int32_t x = 0; x < 60 * 4; ++x)
            ASSERT_EQ(row[x], 0) << "the opaque black fill stays";
        target.unlockRow(y);
    }
}

TEST(ProjectionWrap360, InputPanoramaIsReprojectedIntoItsTiltRange)
{
    // 1 px per degree over tilt -60 .. 30: row j shows tilt -60 + j + 0.5.
    vdr::InputImage input;
    input.workImage = std::make_unique<vdr::PanoImage>(360, 90, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 360; ++x) {
            uint8_t* p = input.workImage->getRow(y) + 4 * x;
            p[0] = uint8_t(x / 2);
            p[1] = y == 30 ? 250 : 40;
            p[2] = 90;
            p[3] = (x >= 100 && x < 120) ? 255 : 0; // an empty band
        }
    const vdr::AngleRange range{0, 360, -60, 30};
    ASSERT_TRUE(input.createProjectionWrap360(range, 4));
    const vdr::PanoImage& out = *input.workImage;
    EXPECT_EQ(out.width, 360);
    EXPECT_EQ(out.height, 90);
    EXPECT_EQ(out.pixelType, vdr::kPixelRgba8);
    // The horizon fraction 1/3 keeps every tilt on its row.
    int brightest = -1, best = -1;
    for (int32_t y = 0; y < 90; ++y) {
        const int g = out.getRow(y)[4 * 200 + 1];
        if (g > best) {
            best = g;
            brightest = y;
        }
    }
    EXPECT_EQ(brightest, 30);
    // Strips place the source's centre, yaw 0 of the image, at the edges.
    EXPECT_NEAR(out.getRow(60)[4 * 20 + 0], 100, 2);
    // Empty source pixels became the white empty background.
    const uint8_t* p = out.getRow(45) + 4 * 290;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);
}

} // namespace

} // namespace projectionwrap360test
