// Kernel selection and the render path: render types, weight modes, pixel
// types, borrowed HDR kernels, the weight-mode-3 guard, the release of
// finished inputs and the highest-row record.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "RenderInTestSupport.h"
#include "image/PanoImage.h"
#include "render/renderin/RenderInSelectors.h"
#include "threading/ThreadPool.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinselectiontest {

using namespace renderintest;
using vdr::RenderInKernel;
using vdr::RenderPath;
using vdr::selectRenderInKernel;
using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;

namespace {

constexpr int32_t kSources[4] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat};

RenderInKernel pick(int32_t source, bool correct, int32_t weightMode, FlagGroup group = FlagGroup::Plain,
                    bool fade = false, int32_t dest = vdr::kPixelRgba8, bool range15 = false)
{
    const auto f = kFlagGroupTraits[int(group)];
    RenderInKernel k = nullptr;
    selectRenderInKernel(&k, source, dest, correct, range15, f.background, f.opaque, f.fade || fade, weightMode);
    return k;
}

TEST(RenderInSelection, PlainKernelCopiesAnRgba8SampleUnchanged)
{
    Rgba8Scene scene;
    const uint8_t px[4] = {10, 20, 30, 0};
    scene.samples.set(0, px);
    scene.context.blendMode = vdr::blendReplace;
    auto points = pointsRow(1);
    pick(vdr::kPixelRgba8, false, 0)(0, 0, 0, 1, points.data(), &scene.context);
    EXPECT_EQ(0, std::memcmp(scene.pixel(0), px, 4));
}

TEST(RenderInSelection, WeightModesMapOntoTheirGroups)
{
    for (int32_t source : kSources)
        for (bool correct : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "source " << source << " correct " << correct);
            const RenderInKernel single = pick(source, correct, 0);
            EXPECT_EQ(pick(source, correct, 7), single);
            EXPECT_EQ(pick(source, correct, -1), single);
            EXPECT_EQ(pick(source, correct, 5), pick(source, correct, 4));
            EXPECT_EQ(pick(source, correct, 6), pick(source, correct, 4));
            for (int32_t a = 0; a <= 4; ++a)
                for (int32_t b = a + 1; b <= 4; ++b)
                    EXPECT_NE(pick(source, correct, a), pick(source, correct, b)) << a << " " << b;
        }
}

TEST(RenderInSelection, PlainSelectorsBorrowTheCorrectedHdrKernels)
{
    for (int32_t source : kSources)
        for (int g = 0; g < 6; ++g) {
            const FlagGroup group = FlagGroup(g);
            SCOPED_TRACE(::testing::Message() << "source " << source << " group " << g);
            EXPECT_EQ(pick(source, false, 2, group), pick(source, true, 2, group));
            for (int32_t mode : {0, 1, 3, 4})
                EXPECT_NE(pick(source, false, mode, group), pick(source, true, mode, group)) << mode;
        }
}

TEST(RenderInSelection, OpaqueIgnoresFadeAndRange15ChangesNothingForRgba8)
{
    for (int32_t source : kSources)
        for (bool correct : {false, true})
            for (int32_t mode = 0; mode <= 6; ++mode) {
                EXPECT_EQ(pick(source, correct, mode, FlagGroup::Opaque, true),
                          pick(source, correct, mode, FlagGroup::Opaque));
                EXPECT_EQ(pick(source, correct, mode, FlagGroup::BackgroundOpaque, true),
                          pick(source, correct, mode, FlagGroup::BackgroundOpaque));
                EXPECT_EQ(pick(source, correct, mode, FlagGroup::Fade, false, vdr::kPixelRgba8, true),
                          pick(source, correct, mode, FlagGroup::Fade));
            }
}

TEST(RenderInSelection, GreyTypesLeaveTheSlotUntouched)
{
    const RenderInKernel marker = pick(vdr::kPixelRgba8, true, 0);
    const std::pair<int32_t, int32_t> pairs[] = {
        {vdr::kPixelGray8, vdr::kPixelRgba8},
        {vdr::kPixelRgba8, vdr::kPixelGray8},
        {vdr::kPixelRgba15, vdr::kPixelRgba8}, // callers pass 8192 as 4096
    };
    for (auto [source, dest] : pairs) {
        RenderInKernel k = marker;
        selectRenderInKernel(&k, source, dest, true, false, false, false, false, 0);
        EXPECT_EQ(k, marker) << source << " into " << dest;
    }
}

// A render path over one record whose data is given by `type` (0: none).
struct PathScene {
    Rgba8Scene scene;
    std::unique_ptr<vdr::PanoImage> image;

    explicit PathScene(uint32_t type)
    {
        if (type) {
            image = std::make_unique<vdr::PanoImage>(2, 2, type);
            scene.records[0].image = image.get();
        }
    }
    RenderInKernel kernelOf(int32_t renderType)
    {
        RenderPath path(&scene.records, &scene.destination, renderType, 1, &scene.context);
        return path.kernels.at(0);
    }
};

TEST(RenderInPath, RenderTypesAndSourceTypesPickTheirKernels)
{
    PathScene rgba8(vdr::kPixelRgba8);
    EXPECT_EQ(rgba8.kernelOf(0), pick(vdr::kPixelRgba8, true, 0));
    EXPECT_EQ(rgba8.kernelOf(2), pick(vdr::kPixelRgba8, true, 0, FlagGroup::Fade));
    EXPECT_EQ(rgba8.kernelOf(4), pick(vdr::kPixelRgba8, false, 0));
    EXPECT_EQ(rgba8.kernelOf(5), pick(vdr::kPixelRgba8, false, 0, FlagGroup::Background));
    EXPECT_EQ(rgba8.kernelOf(6), pick(vdr::kPixelRgba8, false, 0, FlagGroup::BackgroundOpaque));
    EXPECT_EQ(rgba8.kernelOf(7), nullptr);
    EXPECT_EQ(rgba8.kernelOf(-1), nullptr);

    PathScene none(0);
    EXPECT_EQ(none.kernelOf(0), pick(vdr::kPixelRgba8, true, 0)) << "a record without data renders as RGBA8";
    PathScene fifteen(vdr::kPixelRgba15);
    EXPECT_EQ(fifteen.kernelOf(0), pick(vdr::kPixelRgba16, true, 0)) << "8192 is read as 4096";
    PathScene halfImage(vdr::kPixelRgbaHalf);
    EXPECT_EQ(halfImage.kernelOf(3), pick(vdr::kPixelRgbaHalf, true, 0, FlagGroup::Fade));
}

TEST(RenderInPath, WeightModeNeedsAMaskRow)
{
    PathScene withMask(vdr::kPixelRgba8);
    withMask.scene.context.weightMode = 1;
    EXPECT_EQ(withMask.kernelOf(0), pick(vdr::kPixelRgba8, true, 1));

    PathScene noMask(vdr::kPixelRgba8);
    noMask.scene.destination.mask = nullptr;
    noMask.scene.context.weightMode = 1;
    EXPECT_EQ(noMask.kernelOf(0), pick(vdr::kPixelRgba8, true, 0));
    noMask.scene.context.weightMode = 3;
    EXPECT_EQ(noMask.kernelOf(0), pick(vdr::kPixelRgba8, true, 0)) << "no mask: weight mode 0, no layers needed";
}

TEST(RenderInPath, KindsInstallTheReleaseCallback)
{
    Rgba8Scene scene;
    for (int32_t kind : {0, 1, 2, 3}) {
        RenderPath path(&scene.records, &scene.destination, 0, kind, &scene.context);
        const bool installs = kind == 1 || kind == 2;
        EXPECT_EQ(path.release != nullptr, installs) << kind;
        EXPECT_EQ(path.hook != nullptr, installs) << kind;
    }
}

TEST(RenderInPath, WeightMode3NeedsTwoLayersWithMasks)
{
    Rgba8Scene memory;
    memory.context.weightMode = 3;
    EXPECT_THROW(RenderPath(&memory.records, &memory.destination, 0, 1, &memory.context), std::logic_error);

    korvane::test::ensureImageSystem();
    KvRenderer::StreamImage target(4, 1, vdr::kPixelRgba8, true, 3);
    KvRenderer::StreamImage mask(4, 1, vdr::kPixelGrayFloat, true, 0);
    KvRenderer::StreamImage layer1(4, 1, vdr::kPixelRgba8, true, 3);
    KvRenderer::StreamImage layerMask1(4, 1, vdr::kPixelGrayFloat, true, 0);
    vdr::RenderInStreamImage stream(&target, &mask);
    EXPECT_EQ(stream.lockLayerRow(0, 1), nullptr) << "an unset layer gives no row";
    stream.unlockLayerRow(0, 1);
    stream.layers[1] = &layer1;
    stream.layerMasks[1] = &layerMask1;
    EXPECT_THROW((void)vdr::renderInWeightMode(stream, 3), std::logic_error) << "layer 2 missing";
    stream.layers[2] = &layer1;
    EXPECT_THROW((void)vdr::renderInWeightMode(stream, 3), std::logic_error) << "layer mask 2 missing";
    stream.layerMasks[2] = &layerMask1;
    EXPECT_EQ(vdr::renderInWeightMode(stream, 3), 3);
    try {
        (void)vdr::renderInWeightMode(memory.destination, 3);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "weight mode 3 needs two layers with masks");
    }
}

// A stream image that counts its destructions.
std::atomic<int> streamsDeleted{0};
struct CountingStream : KvRenderer::StreamImage {
    CountingStream() : StreamImage(2, 2, vdr::kPixelRgba8, true, 3) {}
    ~CountingStream() override { streamsDeleted.fetch_add(1); }
};

TEST(RenderInPath, ReleaseFreesOnlyFinishedOwnedStreams)
{
    korvane::test::ensureImageSystem();
    struct Case {
        int32_t bottom;
        int32_t row;
        bool streamBacked;
        bool owns;
        bool freed;
    };
    const Case cases[] = {
        {40, 39, true, true, false}, // the box still needs row 39
        {40, 40, true, true, true},  // bottom exclusive: done at 40
        {40, 64, true, true, true},
        {-1, 0, true, true, true},   // box never computed
        {-1, 64, true, true, true},
        {40, 64, true, false, false}, // not owned
        {40, 64, false, true, false}, // not streamed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bottom " << c.bottom << " row " << c.row << " streamed "
                                          << c.streamBacked << " owns " << c.owns);
        std::vector<RenderImage> records(1);
        RenderImage& r = records[0];
        auto* stream = new CountingStream;
        r.streamImage.store(stream);
        r.streamBacked = c.streamBacked;
        r.ownsStreamImage = c.owns;
        r.bounds.bottom = c.bottom;
        streamsDeleted = 0;
        RenderPath::releaseFinishedInput(c.row, 0, &records);
        EXPECT_EQ(streamsDeleted.load(), c.freed ? 1 : 0);
        EXPECT_EQ(r.streamImage.load() == nullptr, c.freed);
        if (c.freed) {
            EXPECT_FALSE(r.ownsStreamImage);
        } else {
            r.streamImage.store(nullptr);
            r.ownsStreamImage = false;
            delete stream;
        }
    }
}

// Counts the row operations of an in-memory destination.
struct CountingDestination : vdr::RenderInImgData {
    using RenderInImgData::RenderInImgData;
    int locks = 0;
    int unlocks = 0;
    uint8_t* lockRow(int32_t row, bool ro) override
    {
        ++locks;
        return RenderInImgData::lockRow(row, ro);
    }
    void unlockRow(int32_t row) override
    {
        ++unlocks;
        RenderInImgData::unlockRow(row);
    }
    uint8_t* lockMaskRow(int32_t row, bool ro) override
    {
        ++locks;
        return RenderInImgData::lockMaskRow(row, ro);
    }
    void unlockMaskRow(int32_t row) override
    {
        ++unlocks;
        RenderInImgData::unlockMaskRow(row);
    }
};

TEST(RenderInPath, EmptySegmentsAndOutsideRowsLeaveHighestRow)
{
    Rgba8Scene scene;
    CountingDestination dest(&scene.target, &scene.mask);
    scene.context.destination = &dest;
    scene.records[0].streamBacked = true;
    scene.records[0].highestRow = -100;
    scene.context.offsetY = -5; // kernel row 5 is destination row 0
    auto points = pointsRow(8);
    for (int32_t mode : {0, 1}) {
        dest.locks = dest.unlocks = 0;
        pick(vdr::kPixelRgba8, true, mode)(0, 5, 3, 3, points.data(), &scene.context);
        EXPECT_EQ(dest.locks, mode == 0 ? 1 : 2);
        EXPECT_EQ(dest.unlocks, dest.locks);
        EXPECT_EQ(scene.records[0].highestRow, -100);
    }
    for (auto& p : points)
        p.x = -1.0;
    pick(vdr::kPixelRgba8, true, 0, FlagGroup::Background)(0, 5, 0, 8, points.data(), &scene.context);
    EXPECT_EQ(scene.records[0].highestRow, -100) << "outside points do not count as sampled";
    EXPECT_EQ(scene.samples.calls, 0);
}

TEST(RenderInPath, HighestRowTakesTheKernelRowOnlyForStreamedRecords)
{
    for (bool streamed : {true, false}) {
        Rgba8Scene scene;
        const uint8_t emptySample[4] = {0, 0, 0, 255};
        scene.samples.set(0, emptySample);
        scene.records[0].streamBacked = streamed;
        scene.records[0].highestRow = -100;
        scene.context.offsetY = 96;
        auto points = pointsRow(1);
        pick(vdr::kPixelRgba8, false, 0)(0, -96, 0, 1, points.data(), &scene.context);
        EXPECT_EQ(scene.records[0].highestRow, streamed ? -96 : -100) << "an empty sample still counts";
        scene.context.offsetY = 99;
        pick(vdr::kPixelRgba8, false, 0)(0, -99, 0, 1, points.data(), &scene.context);
        EXPECT_EQ(scene.records[0].highestRow, streamed ? -96 : -100) << "only raised";
    }
}

TEST(RenderInPath, MaskRowsTakeThePointColumnColourTheOffsetOne)
{
    Rgba8Scene scene;
    const uint8_t px[4] = {100, 150, 200, 0};
    for (int k = 0; k < 6; ++k)
        scene.samples.set(k, px);
    scene.context.offsetX = 3;
    scene.context.blendMode = vdr::blendReplace;
    auto points = pointsRow(6);
    pick(vdr::kPixelRgba8, false, 1)(0, 0, 2, 5, points.data(), &scene.context);
    for (int c = 0; c < Rgba8Scene::width; ++c) {
        const bool colour = c >= 5 && c < 8;
        const bool weight = c >= 2 && c < 5;
        EXPECT_EQ(std::memcmp(scene.pixel(c), px, 4) == 0, colour) << c;
        EXPECT_EQ(scene.weight(c) != 0.25f, weight) << c;
    }
}

TEST(RenderInPath, ManyWorkersRaiseOneHighestRow)
{
    korvane::test::ensureImageSystem();
    constexpr int rows = 64, width = 8;
    for (int32_t destType : {vdr::kPixelRgba8, vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf}) {
        KvRenderer::StreamImage target(width, rows, uint32_t(destType), true, 3);
        vdr::RenderInStreamImage dest(&target);
        std::vector<RenderImage> records(1);
        bindBoard(records[0]);
        vdr::CameraGeometry geometry;
        makeLinearModel(*geometry.correction());
        records[0].geometry = &geometry;
        records[0].streamBacked = true;
        records[0].highestRow = -100;
        RenderInContext ctx;
        ctx.images = &records;
        ctx.destination = &dest;
        ctx.blendMode = vdr::blendReplace;
        const RenderInKernel k = pick(vdr::kPixelRgba8, true, 0, FlagGroup::Plain, false, destType);
        vdr::mainPool.loop(
            0, rows,
            [&](int row) {
                SampleBoard samples;
                const uint8_t px[4] = {1, 2, 3, 0};
                for (int i = 0; i < width; ++i)
                    samples.set(i, px);
                board = &samples;
                auto points = pointsRow(width);
                k(0, row, 0, width, points.data(), &ctx);
                board = nullptr;
            },
            vdr::LoopPerIndex, nullptr, 0, 0, 0);
        EXPECT_EQ(records[0].highestRow, rows - 1) << destType;
    }
}

} // namespace

} // namespace renderinselectiontest
