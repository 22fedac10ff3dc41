// The single-row output over hand-built stitched rows (stage 10, strips,
// overlaps and pairs set directly): the drawing of images into pyramid
// levels, the blender's image groups and mask helpers, the render codes,
// the render into the result, the save's out slot, the layer render and
// the crop of single images.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/BitMask.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/WarpContext.h"
#include "platform/FileSystem.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/LevelAccess.h"
#include "support/CachedViews.h"
#include "support/RecordingWriter.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace singlerowrendertest {

namespace {

using KvRenderer::StreamImage;
using vdr::InputImage;
using vdr::PanoImage;
using vdr::singlerow::DiskBlendingSR;
using vdr::singlerow::PanoramaSingleRow;

struct Colour {
    uint8_t b, g, r;
};

std::unique_ptr<PanoImage> solid(int32_t w, int32_t h, Colour c, uint8_t fourth = 0)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image->getRow(y) + size_t(x) * 4;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = fourth;
        }
    return image;
}

const uint16_t* pixel16(StreamImage& image, int32_t x, int32_t y, std::vector<uint16_t>& keep)
{
    KvRenderer::LockedRow row(&image, y, true);
    keep.assign(4, 0);
    std::memcpy(keep.data(), row.get() + size_t(x) * 8, 8);
    return keep.data();
}

std::vector<uint8_t> pixel8(StreamImage& image, int32_t x, int32_t y)
{
    KvRenderer::LockedRow row(&image, y, true);
    return {row.get() + size_t(x) * 4, row.get() + size_t(x) * 4 + 4};
}

// With KORVANE_TEST_PNG_DIR set, writes an RGBA 8-bit result for a look.
void writePng(StreamImage& image, const char* name)
{
    const char* folder = std::getenv("KORVANE_TEST_PNG_DIR");
    if (!folder)
        return;
    QImage png(image.getWidth(), image.getHeight(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        for (int32_t x = 0; x < image.getWidth(); ++x) {
            const std::vector<uint8_t> v = pixel8(image, x, y);
            png.setPixel(x, y, qRgb(v[2], v[1], v[0]));
        }
    }
    png.save(QString::fromStdString(std::string(folder) + "/" + name));
}

// An output map of w x h over the canvas rectangle (x0, y0) .. (x1, y1).
vdr::_tmapping mapOf(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    vdr::_tmapping m;
    const int32_t v[10] = {w, h, x0, y0, x1, y0, x0, y1, x1, y1};
    std::memcpy(m.values, v, sizeof v);
    return m;
}

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

std::vector<std::wstring> boxes;
std::vector<std::string> logLines;

// A file layer on which only the swap files fail: creating and writing.
class FailingSwapFiles : public vdr::platform::FileSystem {
public:
    bool failing = true;
    int createExclusive(const std::wstring& path) override
    {
        return failing ? -1 : FileSystem::createExclusive(path);
    }
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        return failing ? -1 : FileSystem::write(fd, buffer, size);
    }
};

class SingleRowRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { korvane::test::ensureImageSystem(); }

    void SetUp() override
    {
        boxes.clear();
        logLines.clear();
        savedUi = vdr::uiCallbacks->ui;
        savedProgress = vdr::uiCallbacks->progress;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
            boxes.emplace_back(std::wstring(title) + L": " + text);
            return 0;
        };
        vdr::uiCallbacks->ui.logMessage = [](const char* text, int32_t) { logLines.emplace_back(text); };
        fresh();
    }
    // A new panorama over new records.
    void fresh()
    {
        p.reset();
        records = std::make_unique<Records>();
        vdr::PanoramaOptions& o = records->options;
        // A focal length so long that every strip is its image.
        o.layout.layoutFocalLength = 1.0e6;
        o.layout.filmWidth = 36.0;
        o.layout.filmHeight = 24.0;
        o.outputScale = 1.0;
        o.workScale = 1.0;
        o.fillGaps = 1;
        p = std::make_unique<PanoramaSingleRow>(L"row", 1, &records->state, &records->options, &records->metadata);
    }
    void TearDown() override
    {
        p.reset();
        records.reset();
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
    }

    // Appends an image whose full image (w x h, cached in a temporary BMP)
    // is `c`, its work image cut by cutLeft and cutRight columns.
    InputImage& add(int32_t w, int32_t h, Colour c, int32_t cutLeft, int32_t cutRight, int32_t overlap)
    {
        auto full = solid(w, h, c);
        EXPECT_TRUE(korvane::test::cacheAsWorkFile(*full));
        auto* input = new InputImage(std::move(full));
        input->workImage = solid(w - cutLeft - cutRight, h, c);
        PanoImage& work = *input->workImage;
        work.cutLeft = cutLeft;
        work.cutRight = cutRight;
        work.overlapWidth = overlap;
        p->images.append(input);
        return *input;
    }

    // Two 60 x 40 images, 10 columns cut from each side of their overlap of
    // 20: a canvas of 100 x 40, cropped whole; stage 10.
    void addPair(Colour a = {200, 50, 50}, Colour b = {40, 60, 220})
    {
        add(60, 40, a, 0, 5, 0);
        add(60, 40, b, 5, 0, 10);
        int32_t w = 0, h = 0;
        p->canvasSize(w, h);
        p->buildPairs();
        setCrop(w, h);
        records->state.stage = 10;
    }
    void setCrop(double w, double h)
    {
        p->cropQuad[0] = {0, 0};
        p->cropQuad[1] = {w, 0};
        p->cropQuad[2] = {w, h};
        p->cropQuad[3] = {0, h};
    }

    std::unique_ptr<Records> records;
    std::unique_ptr<PanoramaSingleRow> p;
    vdr::UiInterfaceCallbacks savedUi;
    vdr::UiProgressCallbacks savedProgress;
};

// ---- Drawing images into levels --------------------------------------------

TEST_F(SingleRowRender, WhiteBecomes32640InTheWarpedDrawAnd65535InThePlainOne)
{
    addPair({255, 255, 255}, {255, 255, 255});
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    vdr::tFOVSection section;
    DiskBlendingSR blender(section, 100, 40, false, &options, &status);
    const vdr::_tmapping map = mapOf(100, 40, 0, 0, 100, 40);
    std::vector<uint16_t> keep;

    vdr::singlerow::WarpContext context(p.get());
    vdr::singlerow::WarpJob* job = context.prepareImage(0, vdr::Bilinear);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->fullWidth, 55);
    StreamImage level(100, 40, vdr::kPixelRgba15, true, 3);
    blender.map2pyramid(job->image, &level, &map, nullptr, &context, {});
    const uint16_t* inside = pixel16(level, 20, 20, keep);
    EXPECT_EQ(inside[0], 32640);
    EXPECT_EQ(inside[2], 32640);
    EXPECT_EQ(inside[3], 0);
    // Right of the first image's share nothing is covered.
    EXPECT_EQ(pixel16(level, 80, 20, keep)[3], 65535);

    auto white = solid(30, 20, {255, 255, 255});
    StreamImage plain(40, 20, vdr::kPixelRgba15, true, 3);
    blender.map2pyramidSingle(white.get(), &plain, &map, vdr::Bilinear, nullptr, false, nullptr, nullptr);
    // The map is 100 x 40 over a 40 x 20 level: only its rows and columns count.
    const vdr::_tmapping small = mapOf(40, 20, 0, 0, 40, 20);
    blender.map2pyramidSingle(white.get(), &plain, &small, vdr::Bilinear, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(pixel16(plain, 10, 10, keep)[0], 65535);
    EXPECT_EQ(pixel16(plain, 10, 10, keep)[3], 0);
    // Halving for the filling blend.
    StreamImage halved(40, 20, vdr::kPixelRgba15, true, 3);
    blender.map2pyramidSingle(white.get(), &halved, &small, vdr::Bilinear, nullptr, true, nullptr, nullptr);
    EXPECT_EQ(pixel16(halved, 10, 10, keep)[0], 32767);
    EXPECT_EQ(pixel16(halved, 10, 10, keep)[3], 0);
    // Beyond the image (x >= 30) the level stays empty.
    EXPECT_EQ(pixel16(plain, 35, 10, keep)[3], 65535);
}

TEST_F(SingleRowRender, EmptySourcePixelsWriteOnlyTheFourthChannelOrNothing)
{
    auto empty = solid(30, 20, {10, 20, 30}, 255);
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    vdr::tFOVSection section;
    DiskBlendingSR blender(section, 40, 20, false, &options, &status);
    const vdr::_tmapping map = mapOf(40, 20, 0, 0, 40, 20);
    StreamImage plain(40, 20, vdr::kPixelRgba15, true, 3);
    blender.map2pyramidSingle(empty.get(), &plain, &map, vdr::Bilinear, nullptr, false, nullptr, nullptr);
    std::vector<uint16_t> keep;
    const uint16_t* p0 = pixel16(plain, 5, 5, keep);
    EXPECT_EQ(p0[0], 32767); // the level's own empty pixel, untouched
    EXPECT_EQ(p0[3], 65535);

    // An image entirely outside the quadrilateral writes nothing.
    empty->positionX = 500;
    auto white = solid(30, 20, {255, 255, 255});
    white->positionX = 500;
    blender.map2pyramidSingle(white.get(), &plain, &map, vdr::Bilinear, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(pixel16(plain, 5, 5, keep)[3], 65535);
}

// ---- Groups, seams and mask smoothing ----------------------------------------

TEST(SingleRowDiskBlend, WrapGroupsNeverHoldNeighbours)
{
    const struct {
        int32_t n;
        std::vector<int32_t> groups[3];
    } cases[] = {
        {8, {{0, 3, 7}, {1, 4, 6}, {2, 5}}},
        {5, {{0, 4}, {1, 3}, {2}}},
        {2, {{0}, {1}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const auto groups = vdr::singlerow::wrapImageGroups(c.n);
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(groups[size_t(g)], c.groups[g]) << g;
    }
}

TEST(SingleRowDiskBlend, WrapPassesPaintTheirPairs)
{
    // 8 images, 7 pairs.
    const struct {
        int32_t pass, pair;
        bool paints, inverted;
    } cases[] = {
        {0, 0, true, false}, {0, 3, true, false}, {0, 6, true, true}, {0, 1, false, false},
        {1, 0, false, false}, {1, 1, true, false}, {1, 2, true, true}, {1, 5, true, true},
    };
    for (const auto& c : cases) {
        bool inverted = false;
        EXPECT_EQ(vdr::singlerow::wrapPassPaintsPair(c.pass, c.pair, 7, 8, inverted), c.paints)
            << c.pass << " " << c.pair;
        if (c.paints) {
            EXPECT_EQ(inverted, c.inverted) << c.pass << " " << c.pair;
        }
    }
    // With n a multiple of 3 the second pass leaves the last pair alone.
    bool inverted = false;
    EXPECT_FALSE(vdr::singlerow::wrapPassPaintsPair(1, 4, 5, 6, inverted));
}

TEST(SingleRowDiskBlend, LevelsAndBaseLevelFollowTheSize)
{
    const struct {
        int32_t w, h;
        bool wrap;
        int32_t levels, base;
    } cases[] = {
        {7, 100, false, 1, 0},    // narrower than 8: one level
        {16, 16, false, 2, 0},
        {100, 40, false, 3, 1},
        {1000, 500, true, 7, 1},
    };
    for (const auto& c : cases) {
        KvRenderer::BlenderOptions options;
        vdr::tFOVSection section;
        DiskBlendingSR blender(section, c.w, c.h, c.wrap, &options, nullptr);
        EXPECT_EQ(blender.levelCount, c.levels) << c.w;
        EXPECT_EQ(blender.baseLevel, c.base) << c.w;
        EXPECT_EQ(options.minLevelSize, 8);
    }
}

TEST(SingleRowDiskBlend, SmoothingLeavesFullValuesAndKeepsThemOut)
{
    korvane::test::ensureImageSystem();
    StreamImage level(3, 3, vdr::kPixelGray8, true, 0);
    const uint8_t values[3][3] = {{0, 0, 0}, {0, 160, 0}, {0, 0, 255}};
    for (int32_t y = 0; y < 3; ++y) {
        KvRenderer::LockedRow row(&level, y, false);
        std::memcpy(row.get(), values[y], 3);
    }
    DiskBlendingSR::smoothMaskLevel(&level);
    KvRenderer::LockedRow centre(&level, 1, true);
    // (4 * 160 + 0 ...) / 15, the 255 neighbour left out: (640 + 7) / 15.
    EXPECT_EQ(centre.get()[1], 43);
    KvRenderer::LockedRow last(&level, 2, true);
    EXPECT_EQ(last.get()[2], 255);
}

TEST_F(SingleRowRender, PairSeamsPaintedInvertedGive255MinusTheValue)
{
    addPair();
    KvRenderer::BlenderOptions options;
    vdr::tFOVSection section;
    DiskBlendingSR blender(section, 100, 40, false, &options, nullptr);
    auto seam = vdr::bitMask(10, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 10; ++x)
            seam->set(x, y, x < 5);
    const vdr::_tmapping map = mapOf(100, 40, 0, 0, 100, 40);
    for (const bool invert : {false, true}) {
        StreamImage mask(100, 40, vdr::kPixelGray8, true, 0);
        blender.applyPairSeam(*p->pairs[0], seam.get(), 0, &mask, &map, invert, 1.0);
        KvRenderer::LockedRow row(&mask, 10, true);
        // The pair's area starts at canvas column 45.
        EXPECT_EQ(row.get()[46], invert ? 0 : 255);
        EXPECT_EQ(row.get()[52], invert ? 255 : 0);
        EXPECT_EQ(row.get()[30], 0); // left of the area: untouched
    }
}

// ---- Render codes and the render into the result ----------------------------

TEST_F(SingleRowRender, AnEmptyCropIsCodeThreeAndChangesNothing)
{
    addPair();
    setCrop(0, 0);
    int w = -1, h = -1;
    ASSERT_TRUE(p->outputSize(w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    StreamImage* out = reinterpret_cast<StreamImage*>(1);
    EXPECT_EQ(p->renderPanorama(out, true, false), 3);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(records->state.rendered);
    EXPECT_TRUE(p->images[0]->workImage->hasStorage());
}

TEST_F(SingleRowRender, TheRowRendersIntoTheResultAtStageTwelve)
{
    addPair();
    ASSERT_TRUE(p->renderToFile(L""));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(records->state.stage, 12);
    ASSERT_TRUE(p->result);
    EXPECT_EQ(p->result->getWidth(), 100);
    EXPECT_EQ(p->result->getHeight(), 40);
    EXPECT_EQ(p->result->getPixelType(), uint32_t(vdr::kPixelRgba8));
    writePng(*p->result, "single-row-pair.png");
    // The left image's colour on the left, the right one's on the right,
    // a blend between, every pixel covered.
    const std::vector<uint8_t> left = pixel8(*p->result, 5, 20);
    const std::vector<uint8_t> right = pixel8(*p->result, 95, 20);
    const std::vector<uint8_t> middle = pixel8(*p->result, 50, 20);
    EXPECT_NEAR(left[0], 200, 2);
    EXPECT_NEAR(left[2], 50, 2);
    EXPECT_NEAR(right[0], 40, 2);
    EXPECT_NEAR(right[2], 220, 2);
    EXPECT_GT(middle[0], 40);
    EXPECT_LT(middle[0], 200);
    EXPECT_EQ(left[3], 0);
    EXPECT_EQ(middle[3], 0);
    // The render record and the rendered crop.
    EXPECT_EQ(p->renderSize.values[0], 100);
    EXPECT_TRUE(records->state.rendered);
    EXPECT_EQ(p->renderedCropQuad[1].x, 100.0);
    // With two images the work images' pixels went; the next roll-back
    // brings them back.
    EXPECT_FALSE(p->images[0]->workImage->hasStorage());
}

// A flat graphic placed on the canvas is drawn into the result at the
// same point of the (whole) crop, over the blend.
TEST_F(SingleRowRender, AGraphicIsDrawnAtItsPlaceInTheResult)
{
    addPair();
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = new InputImage(solid(10, 5, {0, 255, 0}));
    item->image->addReference();
    item->position[0] = 0.5;
    item->position[1] = 0.5;
    item->size[0] = 0.2;
    p->graphics->items.push_back(std::move(item));
    ASSERT_TRUE(p->renderToFile(L""));
    ASSERT_TRUE(p->result);
    writePng(*p->result, "single-row-graphic.png");
    // 20 x 10 result pixels about (50, 20).
    const vdr::InsertedGraphic& placed = *p->graphics->items[0];
    EXPECT_DOUBLE_EQ(placed.position2[0], 0.5);
    EXPECT_DOUBLE_EQ(placed.position2[1], 0.5);
    for (const auto& [x, y] : {std::pair{50, 20}, std::pair{42, 17}, std::pair{58, 23}}) {
        const std::vector<uint8_t> v = pixel8(*p->result, x, y);
        EXPECT_EQ(v[0], 0) << x << "," << y;
        EXPECT_EQ(v[1], 255) << x << "," << y;
        EXPECT_EQ(v[2], 0) << x << "," << y;
    }
    const std::vector<uint8_t> left = pixel8(*p->result, 5, 20);
    EXPECT_NEAR(left[0], 200, 2);
    EXPECT_NEAR(left[2], 50, 2);
}

TEST_F(SingleRowRender, AFullCircleIsRolledToItsStartColumn)
{
    // Shift 100 at output scale 1 and work scale 0.5: width - 199.
    records->options.workScale = 0.5;
    records->options.layout.fullCircle = 1;
    p->outputShift = 100;
    StreamImage raw(1000, 2, vdr::kPixelRgba15, true, 3);
    for (int32_t y = 0; y < 2; ++y) {
        KvRenderer::LockedRow row(&raw, y, false);
        auto* v = reinterpret_cast<uint16_t*>(row.get());
        for (int32_t x = 0; x < 1000; ++x) {
            v[4 * x] = uint16_t(x * 64);
            v[4 * x + 3] = 0;
        }
    }
    std::unique_ptr<StreamImage> converted(p->convertRenderedResult(&raw));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getPixelType(), uint32_t(vdr::kPixelRgba8));
    // Source column 0 lands at column 801.
    EXPECT_EQ(pixel8(*converted, 801, 1)[0], 0);
    EXPECT_EQ(pixel8(*converted, 0, 1)[0], uint8_t((199 * 64) >> 8));
    EXPECT_EQ(p->convertRenderedResult(nullptr), nullptr);
}

TEST_F(SingleRowRender, AnOutputBelowTenPixelsIsRenderedAtTen)
{
    addPair();
    setCrop(6, 4);
    StreamImage* out = nullptr;
    ASSERT_EQ(p->renderPanorama(out, true, false), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getWidth(), 10);
    EXPECT_EQ(out->getHeight(), 10);
    EXPECT_EQ(p->renderSize.values[0], 10);
    EXPECT_EQ(p->renderSize.values[1], 10);
    delete out;
}

TEST_F(SingleRowRender, ASourceDeletedBeforeTheRenderFailsWithItsName)
{
    addPair();
    const std::wstring path = p->images[1]->image->sourceInfo.workFile.path;
    ASSERT_TRUE(vdr::platform::fileSystem().remove(path));
    StreamImage* out = nullptr;
    EXPECT_EQ(p->renderPanorama(out, true, false), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p->lastRenderFailure.path, path);
    EXPECT_FALSE(p->lastRenderFailure.cancelled);

    boxes.clear();
    records->state.stage = 10;
    EXPECT_FALSE(p->renderToFile(L""));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fehler: Fehler beim Laden von " + path + L" !");
    EXPECT_EQ(records->state.stage, 10);
    EXPECT_FALSE(p->result);
    ASSERT_FALSE(logLines.empty());
}

TEST_F(SingleRowRender, ACancelStaysACancel)
{
    addPair();
    vdr::uiCallbacks->progress.isCancelled = [] { return true; };
    EXPECT_TRUE(p->renderToFile(L""));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(records->state.stage, 10);
    EXPECT_FALSE(p->result);
    EXPECT_TRUE(p->lastRenderFailure.cancelled);
}

TEST_F(SingleRowRender, AForcedSwapFailureIsTheDiskText)
{
    addPair();
    FailingSwapFiles files;
    bool ok = true;
    {
        korvane::test::ScopedFileSystem layer(&files);
        korvane::test::ScopedBlockLimit blocks(4096);
        korvane::test::ScopedBudget budget(vdr::usedMemoryBytes() + 16 * 1024);
        ok = p->renderToFile(L"");
        files.failing = false;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p->lastRenderFailure.ioError);
    EXPECT_TRUE(p->lastRenderFailure.path.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"temporärer Speicher auf der Festplatte"), std::wstring::npos);
    EXPECT_EQ(records->state.stage, 10);
    EXPECT_FALSE(p->result);
}

TEST_F(SingleRowRender, OneImageIsDrawnPlainlyAndItsGapsFilledByTheFillMode)
{
    // One 60 x 40 image, the crop 20 columns wider: those columns are gaps.
    add(60, 40, {200, 50, 50}, 0, 0, 0);
    InputImage& only = *p->images[0];
    only.workImage = solid(60, 40, {200, 50, 50});
    int32_t w = 0, h = 0;
    p->canvasSize(w, h);
    setCrop(80, 40);
    records->options.completionColor = 0x00102030; // B 0x30, G 0x20, R 0x10
    records->state.stage = 10;
    const struct {
        int32_t fill;
        bool gapFilledWithColour;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        records->options.fillGaps = c.fill;
        StreamImage* out = nullptr;
        ASSERT_EQ(p->renderPanorama(out, true, false), 0);
        std::unique_ptr<StreamImage> owned(out);
        ASSERT_TRUE(owned);
        std::vector<uint16_t> keep;
        const uint16_t* inside = pixel16(*owned, 10, 20, keep);
        EXPECT_NEAR(inside[0], 200 * 257, 2 * 257);
        EXPECT_EQ(inside[3], 0);
        const uint16_t* gap = pixel16(*owned, 75, 20, keep);
        EXPECT_EQ(gap[3], 0); // every pixel ends opaque
        if (c.gapFilledWithColour) {
            EXPECT_EQ(gap[0], 0x30 * 256);
            EXPECT_EQ(gap[2], 0x10 * 256);
        } else {
            // Filled from the coarse levels: the image's colour.
            EXPECT_NEAR(gap[0], 200 * 257, 8 * 257);
        }
        // One image keeps its work pixels.
        EXPECT_TRUE(only.workImage->hasStorage());
    }

    // A single image whose pixels went and whose file is gone fails with
    // its name.
    only.workImage->freeStorage();
    only.workImage->sourceInfo.workFile = only.image->sourceInfo.workFile;
    const std::wstring path = only.image->sourceInfo.workFile.path;
    ASSERT_TRUE(vdr::platform::fileSystem().remove(path));
    StreamImage* out = nullptr;
    EXPECT_EQ(p->renderPanorama(out, true, false), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p->lastRenderFailure.path, path);
    only.workImage->sourceInfo.workFile = vdr::LinkedFileRef();
}

TEST_F(SingleRowRender, AnImportedPanoramaRendersFromItsWorkImageInHalves)
{
    // The work image is the imported panorama itself: 8-bit, then half.
    for (const bool hdr : {false, true}) {
        SCOPED_TRACE(hdr);
        fresh();
        add(60, 40, {200, 50, 50}, 0, 0, 0);
        InputImage& only = *p->images[0];
        if (hdr) {
            only.workImage = std::make_unique<PanoImage>(60, 40, vdr::kPixelRgbaHalf);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 60; ++x) {
                    auto* h = reinterpret_cast<vdr::half*>(only.workImage->getRow(y) + size_t(x) * 8);
                    h[0] = vdr::floatToHalf(2.0f);
                    h[1] = vdr::floatToHalf(0.5f);
                    h[2] = vdr::floatToHalf(0.25f);
                    h[3] = vdr::kHalfOne;
                }
        }
        p->importedPanorama = true;
        int32_t w = 0, h = 0;
        p->canvasSize(w, h);
        setCrop(60, 40);
        records->state.stage = 10;
        StreamImage* out = nullptr;
        ASSERT_EQ(p->renderPanorama(out, true, false), 0);
        std::unique_ptr<StreamImage> owned(out);
        ASSERT_TRUE(owned);
        EXPECT_EQ(owned->getPixelType(), uint32_t(vdr::kPixelRgbaHalf));
        std::vector<uint16_t> keep;
        const uint16_t* v = pixel16(*owned, 30, 20, keep);
        const float b = vdr::halfToFloat(vdr::half{v[0]}), r = vdr::halfToFloat(vdr::half{v[2]});
        EXPECT_GT(b, r); // blue stays the strongest channel
        EXPECT_EQ(vdr::half{v[3]}, vdr::kHalfOne);
        if (hdr) {
            EXPECT_GT(b, 1.0f); // values above white survive
        }
    }
}

// ---- Saving ------------------------------------------------------------------

using korvane::test::written;

TEST_F(SingleRowRender, TheSaveOutSlotCarriesOnlyAWriteOrASuccessfulRender)
{
    addPair();
    vdr::PluginParamBlock writer;
    const char16_t path[] = u"/somewhere/row.jpg";
    writer.path = path;
    vdr::PluginOutSlot slot = 99;
    written = korvane::test::WrittenResult{};
    ASSERT_TRUE(p->saveAsImage(&korvane::test::recordingWriter, &writer, &slot, {}, true, false));
    EXPECT_EQ(slot, 7u);
    EXPECT_EQ(written.width, 100);
    EXPECT_EQ(written.type, vdr::kPixelRgba8);
    EXPECT_NEAR(written.firstRow[0], 200, 2);
    EXPECT_NE(written.xmp.find("-projection cylindrical"), std::string::npos);
    EXPECT_EQ(records->state.stage, 10);

    // An empty path: the render's success.
    vdr::PluginParamBlock noPath;
    slot = 99;
    int shown = 0;
    records->state.stage = 10;
    ASSERT_TRUE(p->saveAsImage(&korvane::test::recordingWriter, &noPath, &slot,
                               [&](int32_t command, StreamImage* image) { shown += image && command == 1; }, true,
                               false));
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(shown, 1);

    // A failed render: 0, false, the box unless quiet.
    vdr::platform::fileSystem().remove(p->images[0]->image->sourceInfo.workFile.path);
    for (const bool quiet : {true, false}) {
        boxes.clear();
        slot = 99;
        records->state.stage = 10;
        EXPECT_FALSE(p->saveAsImage(&korvane::test::recordingWriter, &writer, &slot, {}, quiet, false));
        EXPECT_EQ(slot, 0u);
        EXPECT_EQ(boxes.size(), quiet ? 0u : 1u);
    }
}

TEST_F(SingleRowRender, ASaveReusingAKeptResultKeepsIt)
{
    addPair();
    ASSERT_TRUE(p->renderToFile(L""));
    StreamImage* kept = p->result.get();
    ASSERT_NE(kept, nullptr);
    vdr::PluginParamBlock writer;
    const char16_t path[] = u"/somewhere/row.tif";
    writer.path = path;
    for (int save = 0; save < 2; ++save) {
        vdr::PluginOutSlot slot = 0;
        written = korvane::test::WrittenResult{};
        ASSERT_TRUE(p->saveAsImage(&korvane::test::recordingWriter, &writer, &slot, {}, true, true)) << save;
        EXPECT_EQ(slot, 7u);
        EXPECT_EQ(written.calls, 1);
        ASSERT_EQ(p->result.get(), kept) << save;
    }
}

// ---- The layer render -----------------------------------------------------------

TEST_F(SingleRowRender, LayersRenderOneImageEachAndAnUnreadableOneStaysCleared)
{
    addPair();
    ASSERT_TRUE(p->renderToFile(L""));
    vdr::PluginPageRecord record;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(p->beginLayerRender(&record, &w, &h, vdr::kPixelRgba16, true));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(record.width, 100);
    ASSERT_NE(record.context, nullptr);
    auto* layer = static_cast<StreamImage*>(record.context);
    std::vector<uint16_t> keep;

    ASSERT_TRUE(p->renderLayer(1, &record));
    EXPECT_EQ(pixel16(*layer, 5, 20, keep)[3], 65535);   // not the second image's
    EXPECT_LT(pixel16(*layer, 95, 20, keep)[3], 65280);  // the second image
    EXPECT_EQ(pixel16(*layer, 95, 20, keep)[2], 220 * 128);

    const std::wstring path = p->images[0]->image->sourceInfo.workFile.path;
    ASSERT_TRUE(vdr::platform::fileSystem().remove(path));
    logLines.clear();
    vdr::PluginPageRecord again;
    EXPECT_FALSE(p->renderLayer(0, &again));
    EXPECT_EQ(again.width, 100);
    EXPECT_EQ(again.context, layer);
    for (const int32_t x : {5, 50, 95}) {
        const uint16_t* v = pixel16(*layer, x, 20, keep);
        EXPECT_EQ(v[0], 65535);
        EXPECT_EQ(v[3], 65535);
    }
    ASSERT_EQ(logLines.size(), 1u);
    const std::string name = vdr::platform::toNativePath(path.substr(path.rfind(L'/') + 1));
    EXPECT_NE(logLines[0].find(name), std::string::npos) << "the log names the file it could not read";
    EXPECT_TRUE(p->endLayerRender());
    EXPECT_FALSE(p->renderLayer(1, nullptr));
}

TEST_F(SingleRowRender, LayerRowsHandOutTheImagesColours)
{
    // One image drawn plainly and two warped ones: the rows the writer gets
    // carry the images' own 8-bit colours either way.
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single);
        fresh();
        if (single) {
            add(60, 40, {200, 50, 50}, 0, 0, 0);
            int32_t w = 0, h = 0;
            p->canvasSize(w, h);
            setCrop(60, 40);
            records->state.stage = 10;
        } else {
            addPair();
        }
        ASSERT_TRUE(p->renderToFile(L""));
        vdr::PluginPageRecord record;
        ASSERT_TRUE(p->beginLayerRender(&record, nullptr, nullptr, vdr::kPixelRgba8, true));
        ASSERT_TRUE(p->renderLayer(0, &record));
        const uint8_t* row = record.lockRow(record.context, 20, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row[4 * 5 + 0], 200, 2);
        EXPECT_NEAR(row[4 * 5 + 2], 50, 2);
        EXPECT_EQ(row[4 * 5 + 3], 255); // opacity, as the flag asks
        record.releaseRow(record.context, 20);
        EXPECT_TRUE(p->endLayerRender());
    }
}

TEST_F(SingleRowRender, TheLayerProbeReleasesAndRethrowsWhenMemoryRunsOut)
{
    addPair();
    ASSERT_TRUE(p->renderToFile(L""));
    int64_t obtained = 0, released = 0;
    {
        vdr::testing::ScopedStorageAllocationFailure failure(1);
        EXPECT_THROW(p->beginLayerRender(nullptr, nullptr, nullptr, vdr::kPixelRgba8, false), std::bad_alloc);
        obtained = failure.obtained();
        released = failure.released();
    }
    EXPECT_EQ(obtained, released);
    EXPECT_FALSE(p->renderLayer(0, nullptr));
}

// ---- Crop of single images ---------------------------------------------------------

TEST(SingleRowCrop, CropsToTheQuadrilateralAndRefusesAnEmptyOne)
{
    auto image = solid(40, 30, {1, 2, 3});
    const double none[8] = {};
    EXPECT_FALSE(vdr::cropImage(image.get(), nullptr, none, false));
    EXPECT_FALSE(vdr::cropImage(nullptr, nullptr, none, false));
    EXPECT_EQ(image->width, 40);
    auto second = solid(80, 60, {1, 2, 3});
    const double quad[8] = {5, 5, 25, 5, 25, 20, 5, 20};
    ASSERT_TRUE(vdr::cropImage(image.get(), second.get(), quad, false));
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 15);
    EXPECT_EQ(second->width, 40);
    EXPECT_EQ(second->height, 30);
}

} // namespace

} // namespace singlerowrendertest
