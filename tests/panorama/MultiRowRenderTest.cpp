// The multi-row render and its output over views whose orientations are
// known (no alignment): the output geometry, the render codes and the
// disk check, the save's out slot, the layer render, the roll-backs and the
// image navigation.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/OutputDither.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/PanoramaGeometry.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "registration/ExposureCorrection.h"
#include "render/CaptionLineHeight.h"
#include "render/RenderTestSupport.h"
#include "support/CachedViews.h"
#include "support/RecordingWriter.h"
#include "support/FaultyFileSystem.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"
#include "threading/ThreadPool.h"

namespace vdr::testing {
void setTemporaryFreeSpaceQuery(int64_t (*query)());
void setSaveRowSource(vdr::StreamImage* image, int32_t outputType, const vdr::InternalCMS* converter);
} // namespace vdr::testing

namespace {

using korvane::test::PinholeView;
using vdr::PanoramaMultiRow;

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

int64_t noFreeSpace()
{
    return 0;
}

// The critical boxes the render shows, recorded.
std::vector<std::wstring> boxes;

class MultiRowRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        savedUi = vdr::uiCallbacks->ui;
        savedProgress = vdr::uiCallbacks->progress;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t*) {
            boxes.emplace_back(text);
            return 0;
        };
        records.options.adaptiveBlending = 0;
        records.options.fillGaps = 0;
        p.reset(new PanoramaMultiRow(L"render", 1, &records.state, &records.options, &records.metadata, {}));
    }
    void TearDown() override
    {
        p.reset();
        vdr::testing::setTemporaryFreeSpaceQuery(nullptr);
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
    }

    // Views with full and work images, selected, aligned: stage 10 over
    // their own extent.
    // `paint` (when given) replaces a view's smooth pixels before they are
    // cached.
    void addViews(const std::vector<PinholeView>& views, int32_t w = 160, int32_t h = 120,
                  const std::function<void(vdr::PanoImage&, const PinholeView&)>& paint = {})
    {
        for (size_t i = 0; i < views.size(); ++i) {
            auto view = rendertest::makeView(views[i], w, h, int(i));
            if (paint)
                paint(*view->image, views[i]);
            EXPECT_TRUE(korvane::test::addSelectedView(*p, std::move(view)));
        }
        p->panoramaRange.kind = vdr::kProjectionSpherical;
        p->panoramaRange.extent[0] = 0.0;
        p->panoramaRange.extent[1] = 120.0;
        p->panoramaRange.extent[2] = -30.0;
        p->panoramaRange.extent[3] = 30.0;
        records.state.stage = 10;
    }
    void addThreeViews() { addViews({{20, 0, 0, 50}, {55, 3, 0, 50}, {90, -3, 0, 50}}); }

    Records records;
    std::unique_ptr<PanoramaMultiRow> p;
    vdr::UiInterfaceCallbacks savedUi;
    vdr::UiProgressCallbacks savedProgress;
};

// ---- Output geometry -------------------------------------------------------

TEST_F(MultiRowRender, NewPanoramaWithoutSelectedImagesSizesFromTheFallbacks)
{
    // circle 10 at scale 1 over 360 degrees: 10 x 5 spherical.
    vdr::tFOVSection range;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(p->outputSizeFor(w, h, range, 1.0, vdr::kProjectionSpherical));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5);
    // Never below 2 pixels.
    ASSERT_TRUE(p->outputSizeFor(w, h, range, 0.01, vdr::kProjectionSpherical));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(p->outputSizeFor(w, h, range, 1.0, 1));
    // 1/36 pixel per degree: a full circle is 10 pixels wide.
    int ow = 0, oh = 0;
    p->outputSize(ow, oh);
    EXPECT_EQ(ow, 10);
    EXPECT_EQ(oh, 5);
    // The panorama canvas.
    records.state.viewTab = 2;
    p->canvasSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5);
    EXPECT_DOUBLE_EQ(p->fullCircleWidth(), 10.0);
}

TEST_F(MultiRowRender, FullCircleWidthIsEvenAndCylindricalTiltsAreClampedAndWrittenBack)
{
    addThreeViews();
    const double f = p->images[0]->geometry.focalLengthPixels(*p->images[0]->image);
    const double circle = 2.0 * std::numbers::pi * f;
    struct Case {
        double scale;
    };
    for (double scale : {1.0, 0.37, 0.5, 1.13}) {
        vdr::tFOVSection range;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(p->outputSizeFor(w, h, range, scale, vdr::kProjectionSpherical));
        EXPECT_EQ(w % 2, 0) << scale;
        const double raw = std::trunc(circle * scale);
        EXPECT_TRUE(w == raw || w == raw + 1) << scale;
        EXPECT_EQ(h, int32_t(std::trunc(180.0 * w / 360.0 + 0.5))) << scale;
    }
    vdr::tFOVSection range;
    range.extent[2] = -80.0;
    range.extent[3] = 80.0;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(p->outputSizeFor(w, h, range, 1.0, vdr::kProjectionCylindrical));
    EXPECT_EQ(double(range.extent[2]), -70.0);
    EXPECT_EQ(double(range.extent[3]), 70.0);
    const double expected = (180.0 / std::numbers::pi / 360.0 * w) * 2.0 * std::tan(70.0 * std::numbers::pi / 180.0);
    EXPECT_EQ(h, int32_t(std::trunc(expected + 0.5)));
}

// ---- Where the render puts a direction -------------------------------------

// A smooth scene over the unit direction, in linear light.
double placementScene(const double* d)
{
    const double v =
        0.5 + 0.2 * std::sin(23.0 * d[0] + 0.3) * std::cos(19.0 * d[2]) + 0.2 * std::cos(29.0 * d[1] + 0.7);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The sRGB-coded scene as each view sees it through its own pinhole.
void paintPlacementScene(vdr::PanoImage& image, const PinholeView& v)
{
    rendertest::paintGreyScene(image, v, [](const double* d) {
        const double linear = placementScene(d);
        return 255.0 * (linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055);
    });
}

// How far the result's content sits from the scene placed by pixel centres
// yaw = yawMin + (x + 1/2) s, tilt = tiltMin + (y + 1/2) s: the least-squares
// (dx, dy) with result(x, y) ~ a + b scene(x + dx, y + dy), in pixels.
std::array<double, 2> placementOffset(vdr::StreamImage& result, const double* e, double s)
{
    const double degree = std::numbers::pi / 180.0;
    auto scene = [&](double x, double y) {
        const double yaw = (e[0] + (x + 0.5) * s) * degree, tilt = (e[2] + (y + 0.5) * s) * degree;
        const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
        return placementScene(d);
    };
    // Normal equations of (1, t, dt/dx, dt/dy).
    double A[4][4] = {}, b[4] = {};
    for (int32_t y = 1; y + 1 < result.getHeight(); ++y) {
        const auto* row = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 1; x + 1 < result.getWidth(); ++x) {
            if (!(vdr::halfToFloatTable(row[4 * x + 3].bits) > 0.99f))
                continue;
            const double v[4] = {1.0, scene(x, y), (scene(x + 0.01, y) - scene(x - 0.01, y)) / 0.02,
                                 (scene(x, y + 0.01) - scene(x, y - 0.01)) / 0.02};
            const double value = vdr::halfToFloatTable(row[4 * x + 1].bits);
            for (int i = 0; i < 4; ++i) {
                b[i] += v[i] * value;
                for (int j = 0; j < 4; ++j)
                    A[i][j] += v[i] * v[j];
            }
        }
        result.unlockRow(y);
    }
    for (int i = 0; i < 4; ++i)
        for (int k = i + 1; k < 4; ++k) {
            const double f = A[k][i] / A[i][i];
            for (int j = i; j < 4; ++j)
                A[k][j] -= f * A[i][j];
            b[k] -= f * b[i];
        }
    double c[4];
    for (int i = 3; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < 4; ++j)
            sum -= A[i][j] * c[j];
        c[i] = sum / A[i][i];
    }
    return {c[2] / c[1], c[3] / c[1]};
}

TEST_F(MultiRowRender, PixelCentresLieOnTheSectionsSquareGridFromItsTopEdge)
{
    // Sections whose edges fall between pixels, and one whose tilt range
    // is not a whole number of the yaw's pixel steps.
    struct Case {
        double extent[4];
    };
    const Case cases[] = {{{40.0, 80.0, -17.37, 16.81}},
                          {{40.3, 80.3, -17.27, 16.91}},
                          {{38.75, 81.5, -20.1, 14.0}}};
    addViews({{60, 0, 0, 60}}, 240, 180, paintPlacementScene);
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k)
            p->panoramaRange.extent[k] = c.extent[k];
        records.state.stage = 10;
        ASSERT_TRUE(p->renderToFile());
        vdr::StreamImage& result = *p->result;
        const double s = (c.extent[1] - c.extent[0]) / result.getWidth();
        // The pixels are square: the height holds the tilt range to the
        // nearest row, counted from the top edge.
        EXPECT_LE(std::abs(c.extent[2] + result.getHeight() * s - c.extent[3]), s / 2.0 + 1e-9) << c.extent[2];
        const std::array<double, 2> offset = placementOffset(result, c.extent, s);
        EXPECT_NEAR(offset[0], 0.0, 0.1) << "columns, section from " << c.extent[0];
        EXPECT_NEAR(offset[1], 0.0, 0.1) << "rows, section from " << c.extent[2];
    }
}

TEST_F(MultiRowRender, ThumbnailCanvasInRowsAndByTheGrid)
{
    addViews({{0, 0, 0, 50}, {40, 0, 0, 50}, {80, 0, 0, 50}, {120, 0, 0, 50}, {160, 0, 0, 50}});
    records.state.viewTab = 0;
    records.state.stage = 3;
    p->thumbsPerRow = 4;
    const int32_t t = 196, line = vdr::captionLineHeight();
    int32_t w = 0, h = 0;
    p->canvasSize(w, h);
    EXPECT_EQ(w, 4 * (t + 4) + 4);
    EXPECT_EQ(h, (t + 4) * 1 + t + 8);
    EXPECT_EQ(p->lastCanvasSize[0], w);
    // Above stage 4 the overview's own size.
    records.state.stage = 5;
    p->overviewWidth = 321;
    p->overviewHeight = 123;
    p->canvasSize(w, h);
    EXPECT_EQ(w, 321);
    EXPECT_EQ(h, 123);
    // Stage 12 and above: the result's size.
    records.state.stage = 12;
    p->result = std::make_unique<vdr::StreamImage>(40, 20, vdr::kPixelRgbaHalf, true, 0);
    p->canvasSize(w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    (void)line;
}

TEST(MultiRowKinds, CylindricalFamilyTable)
{
    const int32_t family[] = {2, 4, 16, 32, 1024, 2048, 4096, 8192, 0x4000, 0x8000};
    const int32_t others[] = {0, 1, 8, 64, 128, 256, 512, 0x10000, 3, -1};
    for (int32_t k : family)
        EXPECT_TRUE(vdr::isCylindricalFamilyKind(k)) << k;
    for (int32_t k : others)
        EXPECT_FALSE(vdr::isCylindricalFamilyKind(k)) << k;
}

TEST_F(MultiRowRender, PanoramaGeometryBelowAndAboveStageTen)
{
    addThreeViews();
    vdr::PanoramaGeometry g;
    records.state.stage = 10;
    p->panoramaGeometry(g);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.projection, 0);
    EXPECT_EQ(g.panMax, 360.0);
    records.state.stage = 11;
    p->panoramaGeometry(g);
    int w = 0, h = 0;
    p->outputSize(w, h);
    EXPECT_EQ(g.width, w);
    EXPECT_EQ(g.height, h);
    EXPECT_EQ(g.projection, 4);
    EXPECT_EQ(g.panMax, 120.0);
    EXPECT_EQ(g.tiltMin, -30.0);
}

// ---- Row conversion of the save ------------------------------------------

struct ConvertCase {
    uint32_t source;
    int32_t output;
};

TEST_F(MultiRowRender, ConvertOutputRowTable)
{
    // One row of each source type through a save with an empty path: the
    // converter is exercised directly over a small image.
    const int32_t w = 5;
    const ConvertCase cases[] = {{vdr::kPixelRgba8, vdr::kPixelRgba8},       {vdr::kPixelRgba16, vdr::kPixelRgba8},
                                 {vdr::kPixelRgba8, vdr::kPixelRgba16},      {vdr::kPixelRgba16, vdr::kPixelRgba16},
                                 {vdr::kPixelRgbaHalf, vdr::kPixelRgbaHalf}, {vdr::kPixelRgba8, vdr::kPixelRgbaHalf},
                                 {vdr::kPixelRgbaHalf, vdr::kPixelRgba8}};
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.output));
        vdr::StreamImage image(w, 1, c.source, true, 0);
        uint8_t* row = image.lockRow(0, false, 0);
        for (int32_t x = 0; x < w; ++x) {
            if (c.source == vdr::kPixelRgba8) {
                for (int ch = 0; ch < 3; ++ch)
                    row[4 * x + ch] = uint8_t(40 * x + 10 * ch + 3);
                row[4 * x + 3] = 77;
            } else if (c.source == vdr::kPixelRgba16) {
                auto* r16 = reinterpret_cast<uint16_t*>(row);
                for (int ch = 0; ch < 3; ++ch)
                    r16[4 * x + ch] = uint16_t((40 * x + 10 * ch + 3) * 257 + 100);
                r16[4 * x + 3] = 999;
            } else {
                auto* rh = reinterpret_cast<uint16_t*>(row);
                for (int ch = 0; ch < 4; ++ch)
                    rh[4 * x + ch] = 0x3800; // 0.5
            }
        }
        image.unlockRow(0);
        vdr::testing::setSaveRowSource(&image, c.output, nullptr);
        const uint8_t* out = vdr::convertOutputRow(0);
        ASSERT_NE(out, nullptr);
        for (int32_t x = 0; x < w; ++x) {
            if (c.output == vdr::kPixelRgba8) {
                EXPECT_EQ(out[4 * x + 3], 0) << "opaque";
                if (c.source != vdr::kPixelRgbaHalf) {
                    // From 16 bits: rounded up when the pixel's threshold
                    // passes the rest of the code.
                    for (int ch = 0; ch < 3; ++ch) {
                        const int v = 40 * x + 10 * ch + 3;
                        const int want = c.source == vdr::kPixelRgba8
                                             ? v
                                             : int((uint32_t(v * 257 + 100) * 255u + vdr::ditherThreshold(x, 0)) /
                                                   65535u);
                        EXPECT_EQ(out[4 * x + ch], uint8_t(want)) << x << " " << ch;
                    }
                }
            } else if (c.output == vdr::kPixelRgba16) {
                const auto* o = reinterpret_cast<const uint16_t*>(out);
                EXPECT_EQ(o[4 * x + 3], 0) << "opaque";
                for (int ch = 0; ch < 3; ++ch) {
                    const uint16_t want = c.source == vdr::kPixelRgba8 ? uint16_t((40 * x + 10 * ch + 3) * 257)
                                                                        : uint16_t((40 * x + 10 * ch + 3) * 257 + 100);
                    EXPECT_EQ(o[4 * x + ch], want) << x << " " << ch;
                }
            } else {
                const auto* o = reinterpret_cast<const uint16_t*>(out);
                EXPECT_EQ(o[4 * x + 3], 15360) << "half 1.0";
                if (c.source == vdr::kPixelRgbaHalf) {
                    EXPECT_EQ(o[4 * x], 0x3800);
                }
            }
        }
        vdr::testing::setSaveRowSource(nullptr, vdr::kPixelRgba8, nullptr);
    }
}

// ---- The render and its codes ---------------------------------------------

TEST_F(MultiRowRender, RenderToFileKeepsAHalfResultAndRaisesTheStage)
{
    addThreeViews();
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    EXPECT_EQ(p->result->pixelType, vdr::kPixelRgbaHalf);
    EXPECT_EQ(records.state.stage, 12);
    EXPECT_TRUE(records.state.rendered);
    EXPECT_TRUE(boxes.empty());
    int32_t w = 0, h = 0;
    p->outputSizeFor(w, h, p->panoramaRange, 1.0, vdr::kProjectionSpherical);
    EXPECT_EQ(p->result->getWidth(), w);
    EXPECT_EQ(p->result->getHeight(), h);
    // Some pixel of the middle row is covered.
    int covered = 0;
    const uint8_t* row = p->result->lockRow(h / 2, true, 0);
    for (int32_t x = 0; x < w; ++x)
        covered += reinterpret_cast<const uint16_t*>(row)[4 * x + 3] != 0 ? 1 : 0;
    p->result->unlockRow(h / 2);
    EXPECT_GT(covered, w / 2);
    EXPECT_EQ(double(p->renderedRange.extent[1]), 120.0);
    EXPECT_EQ(records.state.lastRender.range[1], 120.0);
    // Every keypoint list is cleared and the full pixels are free again.
    for (vdr::InputImage* image : p->images) {
        EXPECT_FALSE(image->keypoints.valid);
        EXPECT_FALSE(image->image->hasStorage());
    }
}

TEST_F(MultiRowRender, LowScaleRenderLoadsReducedImagesAndGivesTheirSizesBack)
{
    addThreeViews();
    records.options.outputScale = 0.5;
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    for (vdr::InputImage* image : p->images) {
        EXPECT_EQ(image->image->width, 160);
        EXPECT_EQ(image->image->height, 120);
        EXPECT_DOUBLE_EQ(image->image->centerX, 80.0);
    }
}

struct CodeCase {
    const char* name;
    int32_t code;
    const wchar_t* messageStart; // null: no box
};

// The out slot of a save is 0 on entry, and a failed or cancelled render
// never sets it.
TEST_F(MultiRowRender, FailedOrCancelledRenderNeverReadsAsWritten)
{
    addThreeViews();
    const CodeCase cases[] = {
        {"no disk space", 2, L"Nicht ausreichend temporärer Speicher"},
        {"cancelled", 3, nullptr},
        {"out of memory", 1, L"Nicht ausreichend Speicher"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        vdr::testing::setTemporaryFreeSpaceQuery(c.code == 2 ? &noFreeSpace : nullptr);
        vdr::uiCallbacks->progress.isCancelled = [&] { return c.code == 3; };
        // Memory that runs out in the render: the first storage the render
        // asks for on this thread fails.
        std::optional<vdr::testing::ScopedStorageAllocationFailure> noMemory;
        if (c.code == 1)
            noMemory.emplace(1);
        vdr::StreamImage* out = nullptr;
        EXPECT_EQ(p->renderPanorama(out, true, false), c.code);
        if (c.code == 1) {
            EXPECT_EQ(noMemory->obtained(), noMemory->released());
            noMemory.reset();
            noMemory.emplace(1);
        }
        EXPECT_EQ(out, nullptr);

        vdr::PluginOutSlot slot = 12345;
        vdr::PluginParamBlock writer;
        const char16_t path[] = u"/nonexistent/never.jpg";
        writer.path = path;
        bool entered = false;
        auto entry = [](uint32_t, vdr::PluginParamBlock*, vdr::PluginOutSlot* o) { *o = 1; };
        EXPECT_FALSE(p->saveAsImage(entry, &writer, &slot, [&](int32_t, vdr::StreamImage*) { entered = true; }, false,
                                    false));
        EXPECT_EQ(slot, 0u);
        EXPECT_FALSE(entered);
        if (c.messageStart) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind(c.messageStart, 0), 0u);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // Quiet saves show nothing.
        boxes.clear();
        if (c.code == 1) {
            noMemory.reset();
            noMemory.emplace(1);
        }
        EXPECT_FALSE(p->saveAsImage(entry, &writer, &slot, {}, true, false));
        noMemory.reset();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(p->result, nullptr);
        vdr::uiCallbacks->progress.isCancelled = nullptr;
    }
    vdr::testing::setTemporaryFreeSpaceQuery(nullptr);
    // renderToFile: false after the disk message, true when cancelled.
    vdr::testing::setTemporaryFreeSpaceQuery(&noFreeSpace);
    EXPECT_FALSE(p->renderToFile());
    vdr::testing::setTemporaryFreeSpaceQuery(nullptr);
    vdr::uiCallbacks->progress.isCancelled = [] { return true; };
    EXPECT_TRUE(p->renderToFile());
    EXPECT_EQ(p->result, nullptr);
    EXPECT_EQ(records.state.stage, 10);
}

TEST_F(MultiRowRender, DiskCheckOfTheSeamPassComparesWholeKibibytes)
{
    addThreeViews();
    records.options.adaptiveBlending = 1;
    vdr::testing::setTemporaryFreeSpaceQuery(&noFreeSpace);
    vdr::StreamImage* out = nullptr;
    EXPECT_EQ(p->renderPanorama(out, true, false), 2);
    EXPECT_EQ(out, nullptr);
    vdr::testing::setTemporaryFreeSpaceQuery(nullptr);
    EXPECT_EQ(p->renderPanorama(out, true, false), 0);
    ASSERT_NE(out, nullptr);
    delete out;
}

TEST_F(MultiRowRender, SourceThatCannotBeReadGivesCodeFourNamingIt)
{
    addThreeViews();
    // The second view's file is gone after the alignment.
    const std::wstring path = p->images[1]->image->sourceInfo.workFile.path;
    ASSERT_TRUE(vdr::removeTemporaryFile(path));
    vdr::StreamImage* out = nullptr;
    EXPECT_EQ(p->renderPanorama(out, true, false), 4);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p->lastRenderFailedPath, path);
    EXPECT_FALSE(p->renderToFile());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fehler beim Laden von " + path + L" !");
    EXPECT_EQ(p->result, nullptr);
    EXPECT_NE(records.state.stage, 12);
    // A save names it too, unless quiet.
    boxes.clear();
    vdr::PluginOutSlot slot = 5;
    EXPECT_FALSE(p->saveAsImage(nullptr, nullptr, &slot, {}, false, false));
    EXPECT_EQ(slot, 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fehler beim Laden von " + path + L" !");
}

// Every row of a result, as bytes.
std::vector<uint8_t> resultBytes(vdr::StreamImage& image)
{
    const size_t rowBytes = size_t(image.getWidth()) * size_t(image.bytesPerPixel);
    std::vector<uint8_t> out(rowBytes * size_t(image.getHeight()));
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        const uint8_t* row = image.lockRow(y, true, 0);
        std::memcpy(out.data() + size_t(y) * rowBytes, row, rowBytes);
        image.unlockRow(y);
    }
    return out;
}

// Two rows of views, seams on: under a budget of a few blocks the result
// pyramid, the seam masks and the level images go through the swap folder,
// the resident blocks stay within the budget plus what the workers hold
// locked, and the result is the one rendered without a budget.
TEST_F(MultiRowRender, TwoRowRenderUnderATinyBudgetSwapsAndGivesTheUnbudgetedResult)
{
    addViews({{20, -12, 0, 50}, {55, -12, 0, 50}, {90, -12, 0, 50}, {35, 12, 0, 50}, {70, 12, 0, 50}});
    records.options.adaptiveBlending = 1;
    vdr::StreamImage* out = nullptr;
    ASSERT_EQ(p->renderPanorama(out, true, false), 0);
    ASSERT_NE(out, nullptr);
    const std::vector<uint8_t> expected = resultBytes(*out);
    const int32_t width = out->getWidth(), height = out->getHeight();
    delete out;
    out = nullptr;

    constexpr int64_t budget = 96 * 1024;
    constexpr uint32_t blockBytes = 8192;
    std::vector<uint8_t> budgeted;
    int64_t peak = 0;
    const int64_t writtenBefore = vdr::testing::swapRecordsWritten();
    {
        korvane::test::ScopedBlockLimit blocks(blockBytes);
        korvane::test::ScopedBudget tiny(vdr::usedMemoryBytes() + budget);
        vdr::testing::resetPeakUsedBytes();
        const int64_t usedBefore = vdr::usedMemoryBytes();
        ASSERT_EQ(p->renderPanorama(out, true, false), 0);
        ASSERT_NE(out, nullptr);
        peak = vdr::testing::peakUsedBytes() - usedBefore;
        budgeted = resultBytes(*out);
        EXPECT_EQ(out->getWidth(), width);
        EXPECT_EQ(out->getHeight(), height);
        delete out;
    }
    EXPECT_GT(vdr::testing::swapRecordsWritten(), writtenBefore);
    // Beyond the budget only the blocks the workers hold locked at once.
    EXPECT_LE(peak, budget + int64_t(korvane::test::kPoolWorkers) * 2 * blockBytes);
    ASSERT_EQ(budgeted.size(), expected.size());
    EXPECT_TRUE(budgeted == expected);
}

// The exposure fit and the seamed render of two rows of views come out the
// same, to the bit, with one worker and with eight.
TEST_F(MultiRowRender, ExposureFitAndSeamedRenderAreTheSameWithOneAndEightWorkers)
{
    struct Outcome {
        std::vector<double> exposures;
        std::vector<uint8_t> pixels;
    };
    auto run = [&](int workers) {
        vdr::stopThreadPools();
        vdr::startThreadPools(workers);
        p.reset(new PanoramaMultiRow(L"render", 1, &records.state, &records.options, &records.metadata, {}));
        addViews({{20, -12, 0, 50}, {55, -12, 0, 50}, {90, -12, 0, 50}, {35, 12, 0, 50}, {70, 12, 0, 50}});
        records.options.adaptiveBlending = 1;
        p->matchExposure(true, false);
        Outcome o;
        for (const vdr::InputImage* image : p->images) {
            const vdr::KvRegistration::ExposureCorrection* c = image->geometry.correction();
            o.exposures.push_back(c ? double(c->exposure) : -1.0);
            for (int k = 0; k < 3; ++k)
                o.exposures.push_back(c ? double(c->vignetting[k]) : -1.0);
        }
        vdr::StreamImage* out = nullptr;
        EXPECT_EQ(p->renderPanorama(out, true, false), 0);
        if (out)
            o.pixels = resultBytes(*out);
        delete out;
        return o;
    };
    const Outcome one = run(1);
    const Outcome eight = run(korvane::test::kPoolWorkers);
    vdr::stopThreadPools();
    vdr::startThreadPools(korvane::test::kPoolWorkers);
    EXPECT_EQ(one.exposures, eight.exposures);
    ASSERT_FALSE(one.pixels.empty());
    EXPECT_TRUE(one.pixels == eight.pixels);
}

TEST_F(MultiRowRender, SwapFailureDuringTheBlendGivesTheDiskCode)
{
    addViews({{20, 0, 0, 50}, {55, 3, 0, 50}, {90, -3, 0, 50}}, 320, 240);
    korvane::test::FailingFileSystem files;
    files.failing = true;
    vdr::StreamImage* out = nullptr;
    int32_t code = -1;
    {
        korvane::test::ScopedFileSystem layer(&files);
        korvane::test::ScopedBlockLimit blocks(4096);
        korvane::test::ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
        code = p->renderPanorama(out, true, false);
        delete out;
    }
    files.failing = false;
    EXPECT_EQ(code, 2);
}

// A full swap folder ends the save with the temp-folder message, the folder
// and the system's reason, and no file.
TEST_F(MultiRowRender, AFullSwapFolderNamesTheFolderAndTheReasonInItsBox)
{
    addViews({{20, 0, 0, 50}, {55, 3, 0, 50}, {90, -3, 0, 50}}, 320, 240);
    const auto swapFiles = [] {
        const std::string folder = vdr::platform::toNativePath(vdr::swapFolder());
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    const auto before = swapFiles();
    korvane::test::FaultyFileSystem files(korvane::test::FaultyFileSystem::Step::Write, ENOSPC, 4096);
    vdr::PluginOutSlot slot = 5;
    bool saved = true;
    {
        korvane::test::ScopedFileSystem layer(&files);
        korvane::test::ScopedBlockLimit blocks(4096);
        korvane::test::ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
        saved = p->saveAsImage(nullptr, nullptr, &slot, {}, false, false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(slot, 0u);
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring reason = vdr::swapFolder() + L": No space left on device";
    EXPECT_EQ(vdr::swapFailureText(), reason);
    EXPECT_EQ(boxes[0].substr(boxes[0].size() - reason.size() - 1), L"\n" + reason);
    EXPECT_EQ(boxes[0].rfind(L"Nicht ausreichend tempor", 0), 0u);
    EXPECT_EQ(swapFiles(), before);
}

// ---- Saving ---------------------------------------------------------------

using korvane::test::written;

TEST_F(MultiRowRender, SaveWritesThroughTheEntryAndAReusedResultIsKept)
{
    addThreeViews();
    p->images[0]->metadata.resolution = 240.0;
    ASSERT_TRUE(p->renderToFile());
    vdr::StreamImage* kept = p->result.get();
    ASSERT_NE(kept, nullptr);

    written = korvane::test::WrittenResult{};
    int statusCalls = 0;
    vdr::uiCallbacks->progress.setProgressStatus = [&](const wchar_t* text) {
        if (std::wstring(text).rfind(L"Überblenden", 0) == 0)
            ++statusCalls;
    };
    vdr::PluginParamBlock writer;
    const char16_t path[] = u"/somewhere/pano.jpg";
    writer.path = path;
    vdr::PluginOutSlot slot = 99;
    EXPECT_TRUE(p->saveAsImage(&korvane::test::recordingWriter, &writer, &slot, {}, false, true));
    EXPECT_EQ(slot, 7u);
    EXPECT_EQ(statusCalls, 0) << "no second render";
    EXPECT_EQ(p->result.get(), kept);
    EXPECT_EQ(written.width, kept->getWidth());
    EXPECT_EQ(written.height, kept->getHeight());
    EXPECT_EQ(written.type, vdr::kPixelRgba8);
    EXPECT_EQ(written.resolution, 240 * 65536);
    EXPECT_NE(written.xmp.find("GPano"), std::string::npos);
    ASSERT_EQ(written.firstRow.size(), size_t(kept->getWidth()) * 4);
    EXPECT_EQ(written.firstRow[3], 0) << "rows are opaque";

    // An empty path with a callback renders again, writes nothing, sets out
    // to 1 and runs the callback; no result remains.
    written = korvane::test::WrittenResult{};
    writer.path = u"";
    slot = 99;
    vdr::StreamImage* handed = nullptr;
    EXPECT_TRUE(p->saveAsImage(&korvane::test::recordingWriter, &writer, &slot,
                               [&](int32_t command, vdr::StreamImage* image) {
                                   EXPECT_EQ(command, 1);
                                   handed = image;
                               },
                               false, false));
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(written.calls, 0);
    EXPECT_NE(handed, nullptr);
    EXPECT_EQ(statusCalls, 1);
    EXPECT_EQ(p->result, nullptr);
}

TEST_F(MultiRowRender, ResolutionSeventyTwoIsReplacedByTheExifResolution)
{
    addThreeViews();
    auto exif = std::make_unique<vdr::ExifData>();
    exif->setTag(vdr::ExifData::tagXResolution, "XResolution", "180", {180, 1, 0, 0, 0, 0});
    p->images[0]->metadata.exif = std::move(exif);
    p->images[0]->metadata.resolution = 72.0;
    ASSERT_TRUE(p->renderToFile());
    EXPECT_EQ(p->images[0]->metadata.resolution, 180.0);
    EXPECT_EQ(records.metadata.resolutionValue, 180.0);
}

// ---- Layer render ---------------------------------------------------------

TEST_F(MultiRowRender, LayerRenderFillsOneLayerPerSelectedImageAndIndexPastTheSamplersStaysCleared)
{
    addThreeViews();
    ASSERT_TRUE(p->renderToFile());
    vdr::PluginPageRecord writer;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(p->beginLayerRender(&writer, &w, &h, vdr::kPixelRgba8, false));
    EXPECT_EQ(w, p->result->getWidth());
    EXPECT_EQ(writer.width, w);
    EXPECT_EQ(writer.pixelType, vdr::kPixelRgba8);
    ASSERT_NE(writer.lockRow, nullptr);
    auto coveredOf = [&](const vdr::PluginPageRecord& page) {
        int covered = 0;
        for (int32_t y = 0; y < h; y += 7) {
            const uint8_t* row = page.lockRow(page.context, y, 0);
            for (int32_t x = 0; x < w; ++x)
                covered += row[4 * x + 3] != 255 ? 1 : 0;
            page.releaseRow(page.context, y);
        }
        return covered;
    };
    vdr::PluginPageRecord page;
    EXPECT_TRUE(p->renderLayer(0, &page));
    EXPECT_GT(coveredOf(page), 0);
    // The export counts every input image: an index past the samplers
    // clears the destination and still fills the record.
    page = vdr::PluginPageRecord{};
    EXPECT_FALSE(p->renderLayer(3, &page));
    EXPECT_EQ(page.width, w);
    ASSERT_NE(page.lockRow, nullptr);
    EXPECT_EQ(coveredOf(page), 0);
    EXPECT_TRUE(p->endLayerRender());
}

TEST_F(MultiRowRender, LayerProbeThatRunsOutOfMemoryLeavesNothingAllocated)
{
    addThreeViews();
    ASSERT_TRUE(p->renderToFile());
    int64_t obtained = 0, released = 0;
    {
        vdr::testing::ScopedStorageAllocationFailure failure(1);
        EXPECT_THROW(p->beginLayerRender(nullptr, nullptr, nullptr, vdr::kPixelRgba8, false), std::bad_alloc);
        obtained = failure.obtained();
        released = failure.released();
    }
    EXPECT_EQ(obtained, released);
    // Nothing of the layer render is left: renderLayer has no destination.
    EXPECT_FALSE(p->renderLayer(0, nullptr));
    for (vdr::InputImage* image : p->images)
        EXPECT_FALSE(image->image->hasStorage());
}

// ---- Roll-back and navigation ---------------------------------------------

TEST_F(MultiRowRender, RollBackTable)
{
    addThreeViews();
    struct Case {
        const char* name;
        int32_t stage;
        bool (PanoramaMultiRow::*operation)();
        int32_t stageAfter;
        bool resultKept;
        bool tonesKept;
    };
    const Case cases[] = {
        {"stage 5 at 3", 3, &PanoramaMultiRow::rollBackToStage5, 3, true, true},
        {"stage 5 at 10", 10, &PanoramaMultiRow::rollBackToStage5, 5, false, false},
        {"stage 2 at 2", 2, &PanoramaMultiRow::rollBackToStage2, 2, true, true},
        {"stage 2 at 12", 12, &PanoramaMultiRow::rollBackToStage2, 2, false, false},
        {"stage 10 at 12", 12, &PanoramaMultiRow::rollBackToStage10, 10, false, false},
        {"discard at 11", 11, &PanoramaMultiRow::discardRenderedResult, 11, false, true},
        {"discard at 12", 12, &PanoramaMultiRow::discardRenderedResult, 10, false, false},
        {"discard at 9", 9, &PanoramaMultiRow::discardRenderedResult, 9, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.state.stage = c.stage;
        p->result = std::make_unique<vdr::StreamImage>(4, 4, vdr::kPixelRgbaHalf, true, 0);
        records.options.tonemap.contrast = 0.5f;
        const double yaw = p->images[1]->geometry.yaw;
        EXPECT_TRUE((p.get()->*c.operation)());
        EXPECT_EQ(records.state.stage, c.stageAfter);
        EXPECT_EQ(p->result != nullptr, c.resultKept);
        EXPECT_EQ(records.options.tonemap.contrast == 0.5f, c.tonesKept);
        if (c.stageAfter >= 5) {
            EXPECT_EQ(p->images[1]->geometry.yaw, yaw) << "the alignment stays";
        }
        p->images[1]->geometry.yaw = yaw;
        p->images[1]->geometry.fieldOfView = 50;
    }
}

TEST_F(MultiRowRender, BackupWritesTheWorkImagesIntoTheTempFolderAndTheirFilesGoWithThePanorama)
{
    addThreeViews();
    std::vector<std::wstring> paths;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        records.state.stage = 10;
        EXPECT_TRUE(p->backupWorkImages());
        EXPECT_EQ(records.state.stage, 2);
        paths.clear();
        for (vdr::InputImage* image : p->images) {
            const vdr::LinkedFileRef& ref = image->workImage->sourceInfo.workFile;
            EXPECT_FALSE(ref.keepFile);
            EXPECT_EQ(ref.path.rfind(vdr::uiTempFolder() + L"pan", 0), 0u);
            EXPECT_NE(ref.path.find(L"_oi_"), std::wstring::npos);
            EXPECT_TRUE(std::filesystem::exists(vdr::platform::toNativePath(ref.path)));
            paths.push_back(ref.path);
        }
    }
    // The work images read back from their records after a render freed them.
    for (vdr::InputImage* image : p->images)
        image->workImage->freeStorage();
    records.state.stage = 10;
    EXPECT_TRUE(p->rollBackToStage10());
    for (vdr::InputImage* image : p->images)
        EXPECT_TRUE(image->workImage->hasStorage());
    p.reset();
    for (const std::wstring& path : paths)
        EXPECT_FALSE(std::filesystem::exists(vdr::platform::toNativePath(path))) << "removed with the images";
}

TEST_F(MultiRowRender, NavigationOverTheSelectedImagesInInputOrder)
{
    addViews({{0, 0, 0, 50}, {40, 0, 0, 50}, {80, 0, 0, 50}, {120, 0, 0, 50}});
    // Selected: images 1 and 3, listed in that order.
    p->selectedImages.clear();
    for (size_t i = 0; i < p->images.size(); ++i)
        p->images[i]->selected = i % 2 == 1;
    p->selectedImages.append(p->images[1]);
    p->selectedImages.append(p->images[3]);
    EXPECT_EQ(p->nextSelectedImage(-1), p->images[1]);
    EXPECT_EQ(p->nextSelectedImage(0), p->images[3]);
    EXPECT_EQ(p->nextSelectedImage(1), nullptr);
    EXPECT_EQ(p->nextSelectedImage(2), nullptr);
    EXPECT_EQ(p->previousSelectedImage(0), nullptr);
    EXPECT_EQ(p->previousSelectedImage(1), p->images[1]);
    EXPECT_EQ(p->previousSelectedImage(-1), nullptr);
    EXPECT_EQ(p->indexOfImage(p->images[2]), 2);
    vdr::InputImage stranger;
    EXPECT_EQ(p->indexOfImage(&stranger), 0);
}

TEST_F(MultiRowRender, PrepareWorkImageTurnsAndMirrorsByTheExifOrientation)
{
    struct Case {
        int32_t orientation;
        bool swapped;
        size_t steps; // history entries: a turn, a mirror, or both
    };
    const Case cases[] = {{1, false, 0}, {2, false, 1}, {3, false, 1}, {4, false, 2}, {5, true, 2},
                          {6, true, 1},  {7, true, 2},  {8, true, 1},  {9, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto image = rendertest::makeView({0, 0, 0, 50}, 12, 8, 3);
        auto exif = std::make_unique<vdr::ExifData>();
        exif->setTag(vdr::ExifData::tagOrientation, "Orientation", " " + std::to_string(c.orientation));
        image->metadata.exif = std::move(exif);
        ASSERT_TRUE(p->prepareWorkImage(image.get(), true, false));
        EXPECT_EQ(image->image->width, c.swapped ? 8 : 12);
        EXPECT_EQ(image->history.size(), c.steps);
        ASSERT_NE(image->workImage, nullptr);
        EXPECT_EQ(image->workImage->width > image->workImage->height, !c.swapped);
        EXPECT_FALSE(image->image->hasStorage()) << "the full pixels are freed";
    }
    // Without applying it nothing turns; an empty Exif record is dropped.
    auto image = rendertest::makeView({0, 0, 0, 50}, 12, 8, 3);
    image->metadata.exif = std::make_unique<vdr::ExifData>();
    ASSERT_TRUE(p->prepareWorkImage(image.get(), false, false));
    EXPECT_EQ(image->image->width, 12);
    EXPECT_EQ(image->metadata.exif, nullptr);
}

TEST_F(MultiRowRender, ReplaceImageOfAnotherSizeIsRefused)
{
    addThreeViews();
    auto other = rendertest::makeView({20, 0, 0, 50}, 100, 80, 9);
    EXPECT_EQ(p->replaceImage(other.get(), 0, false), -1);
    EXPECT_EQ(p->images[0]->image->width, 160);
}

} // namespace
