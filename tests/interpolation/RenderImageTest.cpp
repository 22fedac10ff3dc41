// The input-image record: binding, copying and its ownership rules, the
// choice of entries, loading with its two locks, and buildInputSamplers.
// The services it calls (stream copy, reload, mask) are replaced by fakes
// that count their calls.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "KernelTestSupport.h"
#include "image/PanoImage.h"
#include "image/StreamImageFromInput.h"
#include "support/StreamImageTestSupport.h"
#include "interpolation/RenderImage.h"
#include "interpolation/StreamKernels.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "threading/ThreadPool.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderimagetest {

using namespace kerneltest;
using vdr::InputImage;
using vdr::PanoImage;
using vdr::RenderImage;
using vdr::RenderImageEntry;

namespace {

// Counters and knobs of the fake services.
struct Fakes {
    std::atomic<int> builds{0};
    std::atomic<int> reloads{0};
    std::atomic<int> masks{0};
    std::atomic<int> feathered{0};
    // While set, a build waits until `release` is set.
    std::atomic<bool> holdBuilds{false};
    std::atomic<bool> release{false};
    std::atomic<bool> buildStarted{false};
};
Fakes* fakes = nullptr;

std::unique_ptr<KvRenderer::StreamImage> fakeBuild(PanoImage& image, const vdr::InputMask& mask, bool feather,
                                                   vdr::ColorManagement* cm, bool* readFailed)
{
    fakes->builds.fetch_add(1);
    fakes->buildStarted.store(true);
    while (fakes->holdBuilds.load() && !fakes->release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return vdr::streamImageFromInput(image, mask, feather, cm, readFailed);
}

void fakeReload(PanoImage& image, vdr::ColorManagement*)
{
    fakes->reloads.fetch_add(1);
    image.allocateRows();
}

void fakeMask(const vdr::InputMask&, vdr::tbaseImageData&, bool feather)
{
    fakes->masks.fetch_add(1);
    if (feather)
        fakes->feathered.fetch_add(1);
}

const vdr::testing::RenderImageServices fakeServices{&fakeBuild, &fakeReload, &fakeMask};

// Random RGBA8 content on an image of the given size.
std::unique_ptr<PanoImage> makeImage(int w, int h, uint32_t seed)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            image->getRow(y)[x] = uint8_t(rng());
    return image;
}

std::unique_ptr<InputImage> makeInput(bool withWork, uint32_t seed)
{
    auto input = std::make_unique<InputImage>();
    input->image = makeImage(40, 30, seed);
    if (withWork)
        input->workImage = makeImage(20, 15, seed + 1);
    input->thumbnail = makeImage(8, 6, seed + 2);
    return input;
}

class RenderImageTest : public korvane::test::StreamImageTestBase {
protected:
    void SetUp() override
    {
        korvane::test::StreamImageTestBase::SetUp();
        fakes = &state;
        vdr::testing::setRenderImageServices(&fakeServices);
    }
    void TearDown() override
    {
        vdr::testing::setRenderImageServices(nullptr);
        fakes = nullptr;
    }
    Fakes state;
};

std::array<uint8_t, 4> sample(RenderImageEntry entry, RenderImage& r, double x, double y)
{
    std::array<uint8_t, 4> out{0xCD, 0xCD, 0xCD, 0xCD};
    entry(&r, x, y, out.data());
    return out;
}

std::array<uint8_t, 4> sampleKernel(vdr::InterpolationKernel kernel, const vdr::InterpolationKernelTable& t,
                                    double x, double y)
{
    std::array<uint8_t, 4> out{0xCD, 0xCD, 0xCD, 0xCD};
    kernel(&t, x, y, out.data());
    return out;
}

const std::array<uint8_t, 4> untouched{0xCD, 0xCD, 0xCD, 0xCD};

bool locksAreFree()
{
    std::unique_lock<std::recursive_mutex> load(vdr::renderImageLoadLock(), std::try_to_lock);
    std::unique_lock<std::mutex> creation(vdr::renderImageCreationLock(), std::try_to_lock);
    return load.owns_lock() && creation.owns_lock();
}

// ---------------------------------------------------------------------------
// Entries

TEST(RenderImageEntries, SevenHundredFiftySixEntriesEachCallingItsLevelsKernel)
{
    std::set<RenderImageEntry> all;
    for (int kind = 0; kind < 2; ++kind)
        for (int wrap = 0; wrap < 2; ++wrap)
            for (KernelLevel level : {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar})
                for (int mode : allModes) {
                    RenderImageEntry e[4];
                    ASSERT_TRUE(vdr::renderImageEntries(kind == 0, wrap == 1, level, mode, e));
                    all.insert(e, e + 4);
                }
    EXPECT_EQ(all.size(), 756u);
    RenderImageEntry e[4] = {};
    EXPECT_FALSE(vdr::renderImageEntries(true, false, KernelLevel::F16c, 103, e));
    EXPECT_EQ(e[0], nullptr);

    // Spot checks of the naming rule against the FMA level's mixed rows.
    ASSERT_TRUE(vdr::renderImageEntries(true, true, KernelLevel::Fma, 1, e));
    EXPECT_EQ(e[1], &RenderImage::streamEntryCubicNormalRGBA16WrapFma);
    ASSERT_TRUE(vdr::renderImageEntries(false, true, KernelLevel::Fma, 0, e));
    EXPECT_EQ(e[0], &RenderImage::imageEntryBilinearRGBA8WrapF16c);
    EXPECT_EQ(e[2], &RenderImage::imageEntryBilinearRGBAHalfWrapFma);
    ASSERT_TRUE(vdr::renderImageEntries(true, true, KernelLevel::Scalar, 12, e));
    EXPECT_EQ(e[0], &RenderImage::streamEntryNearestRGBA8Wrap);
}

// ---------------------------------------------------------------------------
// Records

TEST_F(RenderImageTest, DefaultRecordIsUnboundAndSamplesLikeItsSourceAfterCopy)
{
    RenderImage fresh;
    EXPECT_EQ(fresh.entryRGBA8, nullptr);
    EXPECT_EQ(fresh.entryFloat, nullptr);
    EXPECT_EQ(fresh.mode, vdr::CubicNormal);
    EXPECT_EQ(fresh.level, 2);
    EXPECT_EQ(fresh.highestRow, -1);
    EXPECT_EQ(fresh.geometry, &vdr::defaultCameraGeometry());

    auto input = makeInput(true, 5);
    RenderImage bound;
    bound.attach(input.get(), 1, false, false, vdr::Lanczos3, nullptr);
    ASSERT_EQ(bound.image, input->workImage.get());
    ASSERT_NE(bound.entryRGBA8, nullptr);
    fresh.copyFrom(bound);
    EXPECT_EQ(fresh.entryRGBA8, bound.entryRGBA8);
    for (double x : {0.3, 5.7, 18.9})
        EXPECT_EQ(sample(fresh.entryRGBA8, fresh, x, 7.25), sample(bound.entryRGBA8, bound, x, 7.25));
    EXPECT_EQ(state.reloads.load(), 0) << "an image with pixels is not reloaded";
}

TEST_F(RenderImageTest, EntriesMatchTheKernelsOfTheForcedLevel)
{
    auto input = makeInput(true, 9);
    for (KernelLevel level : {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar}) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        for (int mode : {0, 1, 6, 12, 2}) {
            for (bool wrap : {false, true}) {
                RenderImage memory;
                memory.attach(input.get(), 2, false, false, vdr::tInterpolationMode(mode), nullptr);
                memory.setInterpolation(mode, wrap);
                RenderImage stream;
                stream.attach(input.get(), 2, true, false, vdr::tInterpolationMode(mode), nullptr);
                stream.setInterpolation(mode, wrap);

                vdr::InterpolationKernel imageKernels[8], streamKernels[8];
                ASSERT_TRUE(vdr::kernelsOfLevel(level, mode, imageKernels));
                ASSERT_TRUE(vdr::streamKernelsOfLevel(level, mode, streamKernels));
                const int slot = wrap ? 4 : 0;
                for (double x : {-0.5, 0.25, 17.6, 39.5, 41.0})
                    for (double y : {0.0, 13.3, 29.2}) {
                        const auto want = sampleKernel(imageKernels[slot], input->image->table, x, y);
                        EXPECT_EQ(sample(memory.entryRGBA8, memory, x, y), want)
                            << levelName(level) << " mode " << mode << " wrap " << wrap << " at " << x << "," << y;
                        EXPECT_EQ(sample(stream.entryRGBA8, stream, x, y), want)
                            << levelName(level) << " mode " << mode << " wrap " << wrap << " at " << x << "," << y;
                    }
                ASSERT_NE(stream.streamImage.load(), nullptr);
                EXPECT_EQ(stream.streamImage.load()->table.kernel(slot), streamKernels[slot]);
                EXPECT_TRUE(stream.ownsStreamImage);
                EXPECT_EQ(stream.highestRow, -100);
            }
        }
    }
}

TEST_F(RenderImageTest, InvalidModeKeepsEntriesButStoresModeAndWrap)
{
    auto input = makeInput(true, 3);
    for (bool streamBacked : {false, true}) {
        RenderImage r;
        r.attach(input.get(), 2, streamBacked, false, vdr::Bilinear, nullptr);
        const RenderImageEntry before[4] = {r.entryRGBA8, r.entryRGBA16, r.entryHalf, r.entryFloat};
        r.setInterpolation(103, true);
        EXPECT_EQ(r.mode, 103);
        EXPECT_TRUE(r.wrapX);
        EXPECT_EQ(r.entryRGBA8, before[0]);
        EXPECT_EQ(r.entryRGBA16, before[1]);
        EXPECT_EQ(r.entryHalf, before[2]);
        EXPECT_EQ(r.entryFloat, before[3]);
    }
}

TEST_F(RenderImageTest, OwnedStreamImageIsNeverSharedByCopies)
{
    auto input = makeInput(true, 11);
    RenderImage owner;
    owner.attach(input.get(), 2, true, true, vdr::Bilinear, nullptr);
    EXPECT_EQ(owner.streamImage.load(), nullptr) << "built on the first sample, not on attach";
    const auto first = sample(owner.entryRGBA8, owner, 3.5, 4.25);
    ASSERT_NE(first, untouched);
    ASSERT_TRUE(owner.ownsStreamImage);
    EXPECT_EQ(state.builds.load(), 1);

    RenderImage copy;
    copy.copyFrom(owner);
    EXPECT_EQ(copy.streamImage.load(), nullptr);
    EXPECT_FALSE(copy.ownsStreamImage);
    EXPECT_EQ(sample(copy.entryRGBA8, copy, 3.5, 4.25), first);
    EXPECT_EQ(state.builds.load(), 2) << "the copy builds its own stream image";
    EXPECT_TRUE(copy.ownsStreamImage);
    EXPECT_NE(copy.streamImage.load(), owner.streamImage.load());
    EXPECT_EQ(state.feathered.load(), 0) << "masks of stream copies are the stream builder's";

    // A record that does not own its stream image shares it.
    RenderImage sharer;
    sharer.attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    sharer.streamImage.store(owner.streamImage.load());
    RenderImage second;
    second.copyFrom(sharer);
    EXPECT_EQ(second.streamImage.load(), owner.streamImage.load());
    EXPECT_FALSE(second.ownsStreamImage);
    EXPECT_EQ(sample(second.entryRGBA8, second, 3.5, 4.25), first);
    EXPECT_EQ(state.builds.load(), 2);
    sharer.streamImage.store(nullptr);
}

TEST_F(RenderImageTest, StreamImageBuiltFromAnUnreadableFileRecordsTheFailureAndThePath)
{
    auto input = makeInput(true, 14);
    RenderImage good;
    good.attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    good.loadStreamImage(nullptr, good.mode);
    EXPECT_FALSE(good.loadFailed());
    EXPECT_TRUE(good.failedPath().empty());

    // The pixels are gone and their cache file cannot be read.
    input->image->freeStorage();
    vdr::LinkedFileRef& ref = input->image->sourceInfo.workFile;
    ref.path = L"/nonexistent-korvane-folder/cache.bmp";
    ref.keepFile = false;
    ref.width = input->image->width;
    ref.height = input->image->height;
    RenderImage bad;
    bad.attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    bad.loadStreamImage(nullptr, bad.mode);
    ASSERT_NE(bad.streamImage.load(), nullptr) << "a stand-in is still built";
    EXPECT_TRUE(bad.loadFailed());
    EXPECT_EQ(bad.failedPath(), ref.path);
    EXPECT_EQ(sample(bad.entryRGBA8, bad, 3.0, 3.0)[3], 255) << "the stand-in is empty";

    RenderImage moved(std::move(bad));
    EXPECT_TRUE(moved.loadFailed());
    EXPECT_EQ(moved.failedPath(), ref.path);

    // A copy builds its own stream image; its failed read reaches the
    // record it was copied from.
    RenderImage origin;
    origin.attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    RenderImage copy;
    copy.copyFrom(origin);
    EXPECT_FALSE(origin.loadFailed());
    copy.loadStreamImage(nullptr, copy.mode);
    EXPECT_TRUE(copy.loadFailed());
    EXPECT_TRUE(origin.loadFailed());
    EXPECT_EQ(origin.failedPath(), ref.path);
    ref.keepFile = true; // nothing of ours to delete
}

TEST_F(RenderImageTest, VectorGrowthKeepsOwnership)
{
    auto input = makeInput(true, 12);
    std::vector<RenderImage> records(1);
    records[0].attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    sample(records[0].entryRGBA8, records[0], 1.0, 1.0);
    KvRenderer::StreamImage* built = records[0].streamImage.load();
    ASSERT_NE(built, nullptr);
    records.resize(40);
    EXPECT_EQ(records[0].streamImage.load(), built);
    EXPECT_TRUE(records[0].ownsStreamImage);
    records.resize(0);
}

TEST_F(RenderImageTest, StreamEntryWritesNothingWhileAPreloadTaskIsBuilding)
{
    auto input = makeInput(true, 13);
    RenderImage r;
    r.attach(input.get(), 2, true, false, vdr::Bilinear, nullptr);
    state.holdBuilds.store(true);
    std::thread preload([&] { r.loadStreamImage(nullptr, r.mode); });
    while (!state.buildStarted.load())
        std::this_thread::yield();
    EXPECT_EQ(sample(r.entryRGBA8, r, 2.0, 2.0), untouched);
    std::thread second([&] { r.loadStreamImage(nullptr, r.mode); });
    second.join(); // returns at once: the first task holds the claim
    state.release.store(true);
    preload.join();
    EXPECT_EQ(state.builds.load(), 1);
    EXPECT_NE(sample(r.entryRGBA8, r, 2.0, 2.0), untouched);
    EXPECT_EQ(state.builds.load(), 1);
    EXPECT_FALSE(r.loading);
    EXPECT_TRUE(locksAreFree());
}

TEST_F(RenderImageTest, ConcurrentPreloadTasksBuildOneStreamImage)
{
    auto input = makeInput(true, 14);
    for (int round = 0; round < 20; ++round) {
        RenderImage r;
        r.attach(input.get(), 2, true, false, vdr::Lanczos3, nullptr);
        state.builds.store(0);
        std::atomic<int> go{0};
        auto task = [&] {
            go.fetch_add(1);
            while (go.load() < 2)
                std::this_thread::yield();
            r.loadStreamImage(nullptr, r.mode);
        };
        std::thread a(task), b(task);
        a.join();
        b.join();
        // The loser of the claim may have returned before the winner built;
        // a last call finds the image and builds nothing.
        r.loadStreamImage(nullptr, r.mode);
        EXPECT_EQ(state.builds.load(), 1) << "round " << round;
        EXPECT_TRUE(locksAreFree());
    }
}

TEST_F(RenderImageTest, PoolWorkersSampleOneStreamImageBuiltOnce)
{
    auto input = makeInput(true, 15);
    RenderImage r;
    r.attach(input.get(), 2, true, false, vdr::Lanczos3, nullptr);
    vdr::InterpolationKernel imageKernels[8];
    ASSERT_TRUE(vdr::kernelsOfLevel(vdr::currentKernelLevel(), vdr::Lanczos3, imageKernels));
    input->image->table.setImageMode(vdr::Lanczos3);
    const int rows = 60, cols = 50;
    std::vector<std::array<uint8_t, 4>> got(rows * cols);
    // Built during the loop with blocks of four rows, under a budget of two.
    korvane::test::ScopedBlockLimit blocks(4 * 40 * 4);
    korvane::test::ScopedBudget budget(2 * 4 * 40 * 4);
    vdr::mainPool.loop(
        0, rows,
        [&](int i) {
            for (int j = 0; j < cols; ++j)
                got[i * cols + j] = sample(r.entryRGBA8, r, j * 0.8 - 0.5, i * 0.5);
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
    EXPECT_EQ(state.builds.load(), 1);
    int missing = 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // A sample that met the build in progress writes nothing.
            if (got[i * cols + j] == untouched) {
                ++missing;
                continue;
            }
            EXPECT_EQ(got[i * cols + j], sampleKernel(imageKernels[0], input->image->table, j * 0.8 - 0.5, i * 0.5))
                << i << "," << j;
        }
    EXPECT_LT(missing, rows * cols / 2);
    KvRenderer::StreamImage* s = r.streamImage.load();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getBlockCount(), 8u);
    for (uint32_t b = 0; b < s->getBlockCount(); ++b)
        EXPECT_EQ(s->blockReferenceCount(b), 0);
    EXPECT_TRUE(locksAreFree());
}

TEST_F(RenderImageTest, InMemoryImageWithoutStorageIsReloadedOnceAndMasked)
{
    auto input = makeInput(true, 16);
    input->image->freeStorage();
    RenderImage r;
    r.attach(input.get(), 2, false, true, vdr::CubicNormal, nullptr);
    EXPECT_EQ(state.reloads.load(), 1);
    EXPECT_EQ(state.masks.load(), 1);
    EXPECT_EQ(state.feathered.load(), 1);
    EXPECT_TRUE(input->image->hasStorage());
    r.setInterpolation(vdr::Bilinear, true);
    EXPECT_EQ(state.reloads.load(), 1) << "an image with storage is not reloaded";
    EXPECT_NE(r.entryRGBA8, nullptr);

    input->image->freeStorage();
    r.setInterpolation(vdr::Bilinear, false);
    EXPECT_EQ(state.reloads.load(), 2);
    EXPECT_EQ(state.masks.load(), 2);

    r.refresh();
    EXPECT_EQ(state.masks.load(), 3) << "refresh masks an image that has pixels";
    EXPECT_TRUE(locksAreFree());
}

TEST_F(RenderImageTest, BuildInputSamplersBindsSecondVersions)
{
    auto a = makeInput(true, 20), b = makeInput(true, 21), c = makeInput(false, 22);
    b->workImage->freeStorage();
    std::vector<InputImage*> inputs = {a.get(), b.get(), c.get()};
    std::vector<RenderImage> records(5);
    vdr::buildInputSamplers(inputs, records, vdr::Nearest, nullptr);
    ASSERT_EQ(records.size(), 3u);
    RenderImageEntry e[4];
    ASSERT_TRUE(vdr::renderImageEntries(false, false, vdr::currentKernelLevel(), vdr::Nearest, e));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].inputImage, inputs[i]);
        EXPECT_EQ(records[i].level, 1);
        EXPECT_EQ(records[i].image, inputs[i]->workImage.get());
        EXPECT_FALSE(records[i].streamBacked);
        EXPECT_EQ(records[i].mode, vdr::Nearest);
        EXPECT_EQ(records[i].entryRGBA8, e[0]);
        EXPECT_EQ(records[i].entryFloat, e[3]);
        EXPECT_EQ(inputs[i]->workImage->table.mode, vdr::Nearest);
    }
    EXPECT_EQ(state.reloads.load(), 1) << "only the image without storage is reloaded";
    EXPECT_EQ(state.masks.load(), 1);
    EXPECT_TRUE(b->workImage->hasStorage());
    EXPECT_EQ(records[2].image, nullptr);
    EXPECT_EQ(records[2].entryRGBA8, nullptr);
    EXPECT_EQ(sample(records[0].entryRGBA8, records[0], 3.2, 4.6),
              sampleKernel(vdr::interpNearestRGBA8, a->workImage->table, 3.2, 4.6));

    std::vector<RenderImage> empty;
    vdr::buildInputSamplers({}, empty, vdr::Bilinear, nullptr);
    EXPECT_TRUE(empty.empty());
}

} // namespace

} // namespace renderimagetest
