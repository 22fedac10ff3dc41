#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "image/StreamImageFromInput.h"
#include "render/ImageRenderer.h"
#include "render/Mapper.h"
#include "render/RenderTestSupport.h"
#include "render/ViewGeometry.h"
#include "support/StreamImageTestSupport.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace imagerenderertest {

using namespace rendertest;
using korvane::test::PinholeView;
using vdr::trect;

namespace {

constexpr double pi = std::numbers::pi;
constexpr int32_t W = 720, H = 360;
constexpr int32_t viewW = 240, viewH = 180;

// Reads an RGBA8 destination of either kind into one byte vector.
std::vector<uint8_t> pixelsOf(vdr::RenderDestination& d)
{
    std::vector<uint8_t> out(size_t(d.width()) * size_t(d.height()) * 4);
    for (int32_t y = 0; y < d.height(); ++y) {
        std::memcpy(out.data() + size_t(y) * size_t(d.width()) * 4, d.lockRow(y, true), size_t(d.width()) * 4);
        d.unlockRow(y);
    }
    return out;
}

void writePng(const std::vector<uint8_t>& bgra, int32_t w, int32_t h, const char* name)
{
    const char* folder = std::getenv("KORVANE_TEST_PNG_DIR");
    if (!folder)
        return;
    QImage image(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = bgra.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            image.setPixel(x, y, qRgba(p[2], p[1], p[0], 255 - p[3]));
        }
    image.save(QString::fromStdString(std::string(folder) + "/" + name));
}

struct Scene {
    std::vector<PinholeView> views{{-20, 5, 3, 60}, {25, -4, 0, 60}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<RenderImage> records;

    explicit Scene(bool stream)
    {
        for (size_t i = 0; i < views.size(); ++i)
            inputs.push_back(makeView(views[i], viewW, viewH, int(i)));
        // A darker exposure on the second view: the tables are not the identity.
        inputs[1]->geometry.correction()->exposure = 2.0f;
        inputs[1]->geometry.correction()->updateLUTs();
        records.resize(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            records[i].attach(inputs[i].get(), 2, stream, stream, vdr::Bilinear, nullptr);
    }
};

// Double-precision reference of a spherical 720 x 360 render: the last view
// that holds a direction wins; bilinear samples through the view's byte
// tables. Pixels within 2 px of any view's border are marked -1.
struct Reference {
    std::vector<int> value; // B, G, R, fourth; -1 unknown, -2 not covered
};

Reference reference(const Scene& scene, bool feather)
{
    std::vector<std::unique_ptr<vdr::PanoImage>> sources;
    for (const auto& input : scene.inputs) {
        sources.push_back(std::make_unique<vdr::PanoImage>(*input->image));
        if (feather)
            input->mask.applyOrFeather(*sources.back());
    }
    Reference ref;
    ref.value.assign(size_t(W) * H * 4, -2);
    for (int32_t j = 0; j < H; ++j)
        for (int32_t i = 0; i < W; ++i) {
            const double yaw = (i + 0.5) * 2.0 * pi / W;
            const double tilt = -pi / 2.0 + (j + 0.5) * pi / H;
            const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
            int* out = &ref.value[(size_t(j) * W + size_t(i)) * 4];
            bool nearBorder = false;
            int winner = -1;
            double wx = 0, wy = 0;
            for (size_t v = 0; v < scene.views.size(); ++v) {
                double px, py;
                const bool inside = korvane::test::project(scene.views[v], viewW, viewH, d, px, py);
                // project answers false outside; recompute the position for the margin test.
                double r[9];
                korvane::test::rotation(scene.views[v], r);
                const double cz = r[2] * d[0] + r[5] * d[1] + r[8] * d[2];
                if (cz > 0.1) {
                    const double f = korvane::test::focalOf(scene.views[v], viewW);
                    px = f * (r[0] * d[0] + r[3] * d[1] + r[6] * d[2]) / cz + (viewW - 1) / 2.0;
                    py = f * (r[1] * d[0] + r[4] * d[1] + r[7] * d[2]) / cz + (viewH - 1) / 2.0;
                    const double edge = std::min(std::min(px, viewW - 1 - px), std::min(py, viewH - 1 - py));
                    if (std::fabs(edge) <= 2.0)
                        nearBorder = true;
                }
                if (inside) {
                    winner = int(v);
                    wx = px;
                    wy = py;
                }
            }
            if (nearBorder) {
                std::fill(out, out + 4, -1);
                continue;
            }
            if (winner < 0)
                continue;
            const vdr::PanoImage& s = *sources[size_t(winner)];
            const int x0 = int(std::floor(wx)), y0 = int(std::floor(wy));
            const double fx = wx - x0, fy = wy - y0;
            const auto* e = scene.inputs[size_t(winner)]->geometry.correction();
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int x, int y) { return double(s.getRow(y)[4 * x + c]); };
                const double v = (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
                                 fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
                const int byte = int(std::lround(v));
                // Memory order B, G, R takes the tables of channels 2, 0, 1;
                // the samplers take the fourth channel from the nearest pixel.
                static constexpr int table[3] = {2, 0, 1};
                out[c] = c < 3 ? e->channelLut8(table[c])[byte] : int(at(fx > 0.5 ? x0 + 1 : x0, fy > 0.5 ? y0 + 1 : y0));
            }
        }
    return ref;
}

// Compares every pixel the reference knows; returns the number compared.
int expectMatches(const std::vector<uint8_t>& got, const Reference& ref, const char* what)
{
    int compared = 0, bad = 0;
    for (size_t p = 0; p < size_t(W) * H; ++p) {
        const int* r = &ref.value[p * 4];
        if (r[0] == -1)
            continue;
        if (r[0] == -2) {
            if (got[p * 4 + 3] != 255 && bad++ < 5)
                ADD_FAILURE() << what << ": pixel " << p << " rendered outside every view";
            continue;
        }
        ++compared;
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(got[p * 4 + size_t(c)]) - r[c]) > 1 && bad++ < 5)
                ADD_FAILURE() << what << ": pixel (" << p % W << ", " << p / W << ") channel " << c << " got "
                              << int(got[p * 4 + size_t(c)]) << " want " << r[c];
    }
    EXPECT_EQ(bad, 0) << what;
    return compared;
}

const vdr::PanoramaProjection fullSphere{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};

TEST(ImageRenderer, TwoViewsMatchTheReferenceInMemory)
{
    Scene scene(false);
    vdr::tbaseImageData target(W, H, vdr::kPixelRgba8);
    for (int32_t y = 0; y < H; ++y)
        std::memset(target.getRow(y), 255, size_t(W) * 4);
    vdr::RenderInImgData destination(&target);
    trect covered{};
    KvRenderer::renderImages(scene.records, &destination, W, H, &covered, nullptr, fullSphere, nullptr, nullptr,
                             nullptr, nullptr);
    const std::vector<uint8_t> got = pixelsOf(destination);
    writePng(got, W, H, "two-views-memory.png");
    EXPECT_GT(expectMatches(got, reference(scene, false), "in memory"), 15000);
    EXPECT_GT(covered.right - covered.left, 100);
    for (const RenderImage& r : scene.records)
        EXPECT_GE(r.highestRow, 0) << "every view was sampled";
}

TEST(ImageRenderer, TwoViewsMatchTheReferenceStreamBackedWithFeather)
{
    korvane::test::ensureImageSystem();
    Scene scene(true);
    KvRenderer::StreamImage target(W, H, vdr::kPixelRgba8, true, 3);
    vdr::RenderInStreamImage destination(&target);
    std::vector<KvRenderer::ImageBox> boxes;
    KvRenderer::renderImages(scene.records, &destination, W, H, nullptr, &boxes, fullSphere, nullptr, nullptr,
                             nullptr, nullptr);
    const std::vector<uint8_t> got = pixelsOf(destination);
    writePng(got, W, H, "two-views-stream-feather.png");
    EXPECT_GT(expectMatches(got, reference(scene, true), "stream, feather"), 15000);
    for (const RenderImage& r : scene.records) {
        EXPECT_EQ(r.streamImage.load(), nullptr) << "freed after the render";
        EXPECT_FALSE(r.ownsStreamImage);
    }
    // The feather reached the render: alpha rises towards the view borders.
    int graded = 0;
    for (size_t p = 0; p < got.size(); p += 4)
        graded += got[p + 3] > 20 && got[p + 3] < 250;
    EXPECT_GT(graded, 1000);
}

TEST(ImageRenderer, StreamCopyFeathersAsTheInMemoryImage)
{
    korvane::test::ensureImageSystem();
    Scene scene(false);
    vdr::PanoImage& image = *scene.inputs[0]->image;
    vdr::PanoImage expected(image);
    scene.inputs[0]->mask.applyOrFeather(expected);
    auto stream = vdr::streamImageFromInput(image, scene.inputs[0]->mask, true, nullptr);
    int differing = 0;
    for (int32_t y = 0; y < viewH; ++y) {
        const uint8_t* row = stream->lockRow(y, true, 0);
        differing += std::memcmp(row, expected.getRow(y), size_t(viewW) * 4) != 0;
        stream->unlockRow(y);
    }
    EXPECT_EQ(differing, 0);
}

TEST(ImageRenderer, BoxesSortedByTopAndStoredInTheRecords)
{
    Scene scene(false);
    scene.views.push_back({100, 40, 0, 50});
    scene.inputs.push_back(makeView(scene.views.back(), viewW, viewH, 5));
    scene.records.resize(3);
    scene.records[2].attach(scene.inputs[2].get(), 2, false, false, vdr::Bilinear, nullptr);
    vdr::tbaseImageData target(W, H, vdr::kPixelRgba8);
    vdr::RenderInImgData destination(&target);
    std::vector<KvRenderer::ImageBox> boxes;
    int calls = 0;
    KvRenderer::renderImages(scene.records, &destination, W, H, nullptr, &boxes, fullSphere, nullptr, nullptr,
                             nullptr,
                             [&](std::vector<KvRenderer::ImageBox>* b, std::vector<RenderImage>& r, int32_t zero,
                                 vdr::ColorManagement* cm) {
                                 ++calls;
                                 EXPECT_EQ(b, &boxes);
                                 EXPECT_EQ(&r, &scene.records);
                                 EXPECT_EQ(zero, 0);
                                 EXPECT_EQ(cm, nullptr);
                                 EXPECT_EQ(b->size(), 3u);
                             });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].imageIndex, 2) << "the view looking up comes first";
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (k > 0) {
            EXPECT_LE(boxes[k - 1].top, boxes[k].top);
        }
        const KvRenderer::ImageBox& b = boxes[k];
        EXPECT_EQ(b.set, 0);
        EXPECT_EQ(b.layer, 0);
        const vdr::RenderBounds& r = scene.records[size_t(b.imageIndex)].bounds;
        EXPECT_EQ(r.left, b.left);
        EXPECT_EQ(r.top, b.top);
        EXPECT_EQ(r.right, b.right);
        EXPECT_EQ(r.bottom, b.bottom);
        EXPECT_LT(b.left, b.right);
        EXPECT_LT(b.top, b.bottom);
    }
}

TEST(ImageRenderer, RenderTypeFollowsTheDestination)
{
    vdr::tbaseImageData rgba8(4, 4, vdr::kPixelRgba8);
    vdr::tbaseImageData rgba16(4, 4, vdr::kPixelRgba16);
    vdr::RenderInImgData a(&rgba8), b(&rgba16);
    EXPECT_EQ(KvRenderer::imageRenderType(a), 2);
    EXPECT_EQ(KvRenderer::imageRenderType(b), 3);
}

TEST(ImageRenderer, GreySourceGetsNoJobAndTheOthersRender)
{
    Scene scene(false);
    scene.views.push_back({0, 0, 0, 60});
    scene.inputs.push_back(makeView(scene.views.back(), viewW, viewH, 0, vdr::kPixelGray8));
    scene.records.resize(3);
    scene.records[2].attach(scene.inputs[2].get(), 2, false, false, vdr::Bilinear, nullptr);
    vdr::tbaseImageData target(W, H, vdr::kPixelRgba8);
    for (int32_t y = 0; y < H; ++y)
        std::memset(target.getRow(y), 255, size_t(W) * 4);
    vdr::RenderInImgData destination(&target);
    KvRenderer::renderImages(scene.records, &destination, W, H, nullptr, nullptr, fullSphere, nullptr, nullptr,
                             nullptr, nullptr);
    EXPECT_GE(scene.records[0].highestRow, 0);
    EXPECT_GE(scene.records[1].highestRow, 0);
    EXPECT_EQ(scene.records[2].highestRow, -100) << "no kernel ran for the grey source";
    Scene colourOnly(false);
    expectMatches(pixelsOf(destination), reference(colourOnly, false), "beside a grey source");
}

TEST(ImageRenderer, RectilinearOutputPutsLandmarksWhereTheViewMapsThem)
{
    const PinholeView view{10, -8, 5, 60};
    auto input = makeView(view, viewW, viewH, 0);
    const std::vector<std::pair<int, int>> marks = {{40, 30}, {200, 30}, {120, 90}, {40, 150}, {200, 150}};
    for (int32_t y = 0; y < viewH; ++y)
        for (int32_t x = 0; x < viewW; ++x) {
            uint8_t* p = input->image->getRow(y) + 4 * x;
            bool mark = false;
            for (auto [mx, my] : marks)
                mark |= std::abs(x - mx) <= 1 && std::abs(y - my) <= 1;
            p[0] = p[1] = p[2] = mark ? 255 : 60;
            p[3] = 0;
        }
    std::vector<RenderImage> records(1);
    records[0].attach(input.get(), 2, false, false, vdr::Bilinear, nullptr);
    const int32_t w = 400, h = 300;
    const vdr::PanoramaProjection projection{vdr::projectionRectilinear, {12.0, -5.0, 2.0, 80.0}};
    vdr::tbaseImageData target(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        std::memset(target.getRow(y), 255, size_t(w) * 4);
    vdr::RenderInImgData destination(&target);
    KvRenderer::renderImages(records, &destination, w, h, nullptr, nullptr, projection, nullptr, nullptr, nullptr,
                             nullptr);
    const std::vector<uint8_t> got = pixelsOf(destination);
    writePng(got, w, h, "rectilinear-landmarks.png");

    vdr::ViewCamera camera;
    camera.set(12.0, -5.0, 2.0, 80.0);
    KvRenderer::Mapper forward;
    forward.forwardSource.reset();
    KvRenderer::Mapper::setupProjection(forward.forwardSource, true);
    camera.viewProjectionParams(forward.forwardTarget, w, h, false);
    KvRenderer::Mapper::setupProjection(forward.forwardTarget, false);
    const int threshold = records[0].inputImage->geometry.correction()->channelLut8(0)[60] + 20;
    for (auto [mx, my] : marks) {
        double d[3];
        directionOf(view, viewW, viewH, mx, my, d);
        // Far enough to pass the view's near plane.
        vdr::MappedPoint p{1000.0 * d[0], 1000.0 * d[1], 1000.0 * d[2]};
        ASSERT_TRUE(forward.mapForward(p));
        double sum = 0, sx = 0, sy = 0;
        for (int y = int(p.y) - 5; y <= int(p.y) + 5; ++y)
            for (int x = int(p.x) - 5; x <= int(p.x) + 5; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h)
                    continue;
                const double wgt = std::max(0, int(got[(size_t(y) * w + size_t(x)) * 4 + 1]) - threshold);
                sum += wgt;
                sx += wgt * x;
                sy += wgt * y;
            }
        ASSERT_GT(sum, 0.0) << "mark " << mx << ", " << my << " not found near " << p.x << ", " << p.y;
        EXPECT_NEAR(sx / sum, p.x, 1.0) << "mark " << mx << ", " << my;
        EXPECT_NEAR(sy / sum, p.y, 1.0) << "mark " << mx << ", " << my;
    }
}

TEST(ImageRenderer, StreamBackedRenderUnderEvictionMatchesInMemory)
{
    korvane::test::ensureImageSystem();
    const std::vector<PinholeView> views = {{0, 0, 0, 70}, {60, 10, 0, 70}, {120, -10, 0, 70}, {200, 0, 5, 70}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    for (size_t i = 0; i < views.size(); ++i)
        inputs.push_back(makeView(views[i], 200, 150, int(i)));
    const int32_t w = 360, h = 180;
    auto render = [&](bool stream) {
        std::vector<RenderImage> records(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            records[i].attach(inputs[i].get(), 2, stream, false, vdr::Bilinear, nullptr);
        vdr::tbaseImageData target(w, h, vdr::kPixelRgba8);
        for (int32_t y = 0; y < h; ++y)
            std::memset(target.getRow(y), 255, size_t(w) * 4);
        vdr::RenderInImgData destination(&target);
        KvRenderer::renderImages(records, &destination, w, h, nullptr, nullptr, fullSphere, nullptr, nullptr,
                                 nullptr, nullptr);
        return pixelsOf(destination);
    };
    const std::vector<uint8_t> expected = render(false);
    std::vector<uint8_t> got;
    {
        // Blocks of ten rows and room for a few of them: the stream images
        // are evicted and read back from swap while the tiles sample them.
        korvane::test::ScopedBlockLimit blocks(8000);
        korvane::test::ScopedBudget budget(96 * 1024);
        got = render(true);
    }
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

} // namespace

namespace {

constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

// Renders `inputs` (in this order) with blend mode 0 into a fresh RGBA8 map
// of mapW x mapH, offset by (ox, oy) inside it.
std::vector<uint8_t> fillEmptyRender(const std::vector<vdr::InputImage*>& inputs, int32_t mapW, int32_t mapH,
                                     int32_t ox, int32_t oy)
{
    std::vector<RenderImage> records(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        records[i].attach(inputs[i], 2, false, false, vdr::Nearest, nullptr);
    vdr::PanoImage map(mapW + ox, mapH + oy, vdr::kPixelRgba8);
    for (int32_t y = 0; y < map.height; ++y)
        std::memset(map.getRow(y), 255, size_t(map.width) * 4);
    vdr::RenderInImgData destination(&map);
    const vdr::PanoramaProjection projection{vdr::projectionSpherical, {-60.0, 300.0, -90.0, 90.0}};
    KvRenderer::renderImagesSimple(records, &destination, mapW, mapH, nullptr, projection, nullptr, nullptr, 0, 0,
                                   ox, oy);
    return pixelsOf(destination);
}

} // namespace

TEST(ImageRenderer, FillingEmptyPixelsGivesEveryPixelTheFirstImageThatCoversIt)
{
    // Overlapping views, one of them wide and one seen twice, so that most
    // pixels of the later images are covered before they reach them: each
    // pixel must hold what the first image covering it renders alone.
    const std::vector<PinholeView> views{{-20, 5, 3, 60}, {10, -4, 0, 70}, {0, 0, 0, 120}, {-20, 5, 3, 60},
                                         {170, 60, 10, 90}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::InputImage*> all;
    for (size_t i = 0; i < views.size(); ++i) {
        inputs.push_back(makeView(views[i], 160, 120, int(i)));
        all.push_back(inputs.back().get());
    }
    struct Case {
        int32_t ox, oy;
    };
    for (const Case c : {Case{0, 0}, Case{7, 3}}) {
        constexpr int32_t mapW = 360, mapH = 180;
        const std::vector<uint8_t> together = fillEmptyRender(all, mapW, mapH, c.ox, c.oy);
        std::vector<std::vector<uint8_t>> alone;
        for (vdr::InputImage* input : all)
            alone.push_back(fillEmptyRender({input}, mapW, mapH, c.ox, c.oy));
        const size_t stride = size_t(mapW + c.ox) * 4;
        int covered = 0, bad = 0;
        for (int32_t y = 0; y < mapH + c.oy; ++y)
            for (int32_t x = 0; x < mapW + c.ox; ++x) {
                const size_t at = size_t(y) * stride + size_t(x) * 4;
                const uint8_t* want = kWhite;
                for (const auto& single : alone)
                    if (single[at + 3] != 255) {
                        want = &single[at];
                        break;
                    }
                covered += want != kWhite ? 1 : 0;
                if (std::memcmp(&together[at], want, 4) != 0 && bad++ < 5)
                    ADD_FAILURE() << "offset " << c.ox << "," << c.oy << ": pixel " << x << "," << y;
            }
        EXPECT_EQ(bad, 0);
        EXPECT_GT(covered, mapW * mapH / 4);
    }
}

} // namespace imagerenderertest
