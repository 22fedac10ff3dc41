// The single-row stitch, headless, on real pixels: synthetic JPEG views of a
// textured sphere turned about the vertical axis are loaded through the
// plug-in host, stitched to stage 10, and the pairs' overlaps, tiles and
// blends are checked; then the stitch's failure paths (cancels, stored pair
// data, the full circle's closing copy).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "registration/ExposureCorrection.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "support/SphereTexture.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names (the views' sizes of the other single-row tests among them).
namespace singlerowstitchtest {

namespace {

using vdr::PanoImage;
using vdr::singlerow::DetailTile;
using vdr::singlerow::PanoramaSingleRow;

// Smaller views under the sanitizers: the same steps on fewer pixels.
constexpr int32_t viewW = korvane::test::kSanitized ? 240 : 600, viewH = viewW * 2 / 3;
constexpr double viewFov = 62.0;

struct RowScene {
    std::vector<double> yaw, pitch, exposure; // degrees, degrees, EV
};

// Yaw steps of about 40 degrees (a third of a view's width overlaps), a
// small pitch drift and exposure steps.
RowScene partialRow(int32_t n)
{
    RowScene s;
    const double pitch[] = {0.0, 0.3, 0.6, 0.4, 0.1, -0.2, 0.2, 0.5, 0.3, 0.0};
    const double ev[] = {0.0, 0.25, -0.2, 0.1, 0.3, -0.15, 0.0, 0.2, -0.1, 0.15};
    for (int32_t k = 0; k < n; ++k) {
        s.yaw.push_back(k * 40.0);
        s.pitch.push_back(pitch[k % 10]);
        s.exposure.push_back(ev[k % 10]);
    }
    return s;
}

// Writes the views as JPEG files through the host, one exposure each.
std::vector<std::wstring> writeViews(const RowScene& scene, const std::wstring& folder)
{
    std::vector<korvane::test::PinholeView> views;
    for (size_t k = 0; k < scene.yaw.size(); ++k)
        views.push_back({scene.yaw[k], scene.pitch[k], 0.0, viewFov});
    return korvane::test::writeSphereJpegViews(views, viewW, viewH, 5, folder, scene.exposure);
}

double trueFocalMm()
{
    const korvane::test::PinholeView probe{0, 0, 0, viewFov};
    return korvane::test::focalOf(probe, viewW) * 36.0 / viewW;
}

// Puts the progress callbacks back after a test changes them.
struct ScopedCallbacks {
    ScopedCallbacks() : ui(vdr::uiCallbacks->ui), progress(vdr::uiCallbacks->progress) {}
    ~ScopedCallbacks()
    {
        vdr::uiCallbacks->ui = ui;
        vdr::uiCallbacks->progress = progress;
    }
    vdr::UiInterfaceCallbacks ui;
    vdr::UiProgressCallbacks progress;
};

class SingleRowStitch : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        if (setUpHost(L"sr-stitch/", folder)) {
            fiveViews = writeViews(partialRow(5), folder + L"five-");
            twoViews = {fiveViews[0], fiveViews[1]};
            RowScene level = partialRow(2);
            level.exposure.assign(2, 0.0);
            levelViews = writeViews(level, folder + L"level-");
        }
    }

    // A panorama over the files, loaded (stage 1) with the fixed true focal
    // length.
    std::unique_ptr<PanoramaSingleRow> load(std::vector<std::wstring> files)
    {
        // Records of an earlier panorama of the test stay until the test
        // ends: that panorama still uses them.
        if (options) {
            earlierOptions.push_back(std::move(options));
            earlierStates.push_back(std::move(state));
            earlierMetadata.push_back(std::move(metadata));
        }
        options = std::make_unique<vdr::PanoramaOptions>();
        state = std::make_unique<vdr::PanoramaState>();
        metadata = std::make_unique<vdr::PanoramaMetadata>();
        auto p = std::make_unique<PanoramaSingleRow>(L"row", 1, state.get(), options.get(), metadata.get());
        EXPECT_TRUE(p->loadImages(files, true, nullptr, 3, true));
        options->layout.focalType = 0;
        options->layout.focalSearch = 2;
        options->focalLength = trueFocalMm();
        options->layout.spherical = 0;
        options->outputScale = 1.0;
        p->sixteenBit = p->countUsableImages() > 0;
        return p;
    }

    static std::wstring folder;
    static std::vector<std::wstring> fiveViews;
    static std::vector<std::wstring> twoViews;
    // Two neighbours shot at one exposure.
    static std::vector<std::wstring> levelViews;
    std::vector<std::unique_ptr<vdr::PanoramaOptions>> earlierOptions;
    std::vector<std::unique_ptr<vdr::PanoramaState>> earlierStates;
    std::vector<std::unique_ptr<vdr::PanoramaMetadata>> earlierMetadata;
    std::unique_ptr<vdr::PanoramaOptions> options;
    std::unique_ptr<vdr::PanoramaState> state;
    std::unique_ptr<vdr::PanoramaMetadata> metadata;
};

std::wstring SingleRowStitch::folder;
std::vector<std::wstring> SingleRowStitch::fiveViews;
std::vector<std::wstring> SingleRowStitch::twoViews;
std::vector<std::wstring> SingleRowStitch::levelViews;

// The blended work images laid out on the canvas, RGB, for a look.
void writeCanvasPng(PanoramaSingleRow& p, const std::wstring& path)
{
    int32_t w = 0, h = 0;
    p.canvasSize(w, h);
    vdr::StreamImage canvas(std::max(w, 1), std::max(h, 1), vdr::kPixelRgba8, true, 0);
    for (int32_t y = 0; y < canvas.height; ++y) {
        uint8_t* row = canvas.lockRow(y, false, 0);
        std::memset(row, 0, size_t(canvas.width) * 4);
        canvas.unlockRow(y);
    }
    for (vdr::InputImage* image : p.images) {
        const PanoImage& work = *image->workImage;
        const bool sixteen = work.bytesPerPixel == 8;
        for (int32_t y = 0; y < work.height; ++y) {
            const int32_t cy = work.positionY + y;
            if (cy < 0 || cy >= canvas.height)
                continue;
            uint8_t* row = canvas.lockRow(cy, false, 0);
            const uint8_t* in = work.getRow(y);
            for (int32_t x = 0; x < work.width; ++x) {
                const int32_t cx = work.positionX + x;
                if (cx < 0 || cx >= canvas.width)
                    continue;
                const uint8_t* q = in + size_t(x) * work.bytesPerPixel;
                const int fourth = sixteen ? q[7] : q[3];
                if (fourth == 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    row[4 * cx + c] = sixteen ? q[2 * c + 1] : q[c];
                row[4 * cx + 3] = 0;
            }
            canvas.unlockRow(cy);
        }
    }
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const int32_t png = host.pngIndex;
    if (png >= 0)
        host.save(&canvas, nullptr, 72.0, path, png, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr, true, false);
}

TEST_F(SingleRowStitch, RowOfFiveViewsReachesStage10WithSanePairs)
{
    auto p = load(fiveViews);
    ASSERT_EQ(p->images.size(), 5u);
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    ASSERT_EQ(p->pairs.size(), 4u);
    for (size_t i = 0; i < p->pairs.size(); ++i) {
        const auto& pair = *p->pairs[i];
        const PanoImage& right = *p->images[i + 1]->workImage;
        SCOPED_TRACE("pair " + std::to_string(i));
        // The overlap is shared between the two images after the cut.
        EXPECT_GT(pair.overlapWidth, 10);
        EXPECT_LT(pair.overlapWidth, right.width);
        EXPECT_EQ(pair.overlapWidth, right.overlapWidth);
        EXPECT_GT(pair.overlapHeight, viewH - 20);
        EXPECT_TRUE(right.overlapBlended);
        ASSERT_FALSE(pair.tiles.empty());
        for (const DetailTile& t : pair.tiles) {
            EXPECT_TRUE(t.x0 >= 0 && t.x0 < t.x1 && t.x1 <= pair.overlapWidth);
            EXPECT_TRUE(t.y0 >= 0 && t.y0 < t.y1 && t.y1 <= pair.overlapHeight);
            // The aligner found the overlap: what is left is small.
            EXPECT_LE(std::abs(t.dx), 6);
            EXPECT_LE(std::abs(t.dy), 6);
        }
        ASSERT_NE(pair.seamMask, nullptr);
        EXPECT_EQ(pair.seamMask->width, pair.blendEnd - pair.blendStart);
        EXPECT_EQ(pair.seamMask->height, pair.overlapHeight);
    }
    // Every image's gain is back to 1 and the exposure tables are built.
    for (vdr::InputImage* image : p->images) {
        ASSERT_NE(image->geometry.correction(), nullptr);
        EXPECT_FALSE(image->workImage->useImageGain);
        EXPECT_TRUE(image->workImage->toneTableValid);
    }
    if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR"))
        writeCanvasPng(*p, vdr::platform::fromNativePath(out) + L"/singlerow-canvas.png");
    p->reset();
    EXPECT_EQ(state->stage, 1);
    EXPECT_TRUE(p->pairs.empty());
}

} // namespace

namespace {

// Answers the stitch's cancel checks: from the `cancelAt`-th check on the
// request stands until the stitch clears it (as the progress window does).
struct CancelProbe {
    CancelProbe()
    {
        vdr::uiCallbacks->progress.isCancelled = [this] {
            const int n = ++calls;
            if (when ? when() : n >= cancelAt)
                requested = true;
            return requested.load();
        };
        vdr::uiCallbacks->progress.clearCancel = [this] {
            requested = false;
            ++cleared;
        };
    }
    ScopedCallbacks restore;
    std::atomic<int> calls{0};
    std::atomic<int> cleared{0};
    std::atomic<bool> requested{false};
    int cancelAt = 1 << 30;
    std::function<bool()> when;
};

// A stored block of tiles (an int32 count, then six int32 per tile) and a
// blend range, as a project hands them over.
struct StoredBlock {
    std::vector<int32_t> words;
    static StoredBlock tiles(const std::vector<DetailTile>& list)
    {
        StoredBlock b;
        b.words.push_back(int32_t(list.size()));
        for (const DetailTile& t : list)
            b.words.insert(b.words.end(), {t.x0, t.y0, t.x1, t.y1, t.dx, t.dy});
        return b;
    }
    static StoredBlock range(int32_t start, int32_t end) { return StoredBlock{{start, end}}; }
    const char* bytes() const { return reinterpret_cast<const char*>(words.data()); }
};

std::vector<const char*> pointers(const std::vector<StoredBlock>& blocks)
{
    std::vector<const char*> out;
    for (const StoredBlock& b : blocks)
        out.push_back(b.bytes());
    return out;
}

TEST_F(SingleRowStitch, OneImageEndsAtStageTenWithGainsOne)
{
    auto p = load({fiveViews[2]});
    EXPECT_TRUE(p->alignAndBlendPairs(nullptr, nullptr));
    EXPECT_EQ(state->stage, 9);
    state->stage = 1;
    options->layout.levelBlack = 12;
    options->layout.levelWhite = 200;
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    EXPECT_TRUE(p->pairs.empty());
    ASSERT_NE(p->images[0]->geometry.correction(), nullptr);
    EXPECT_EQ(p->images[0]->geometry.correction()->exposure, 1.0f);
    EXPECT_EQ(options->layout.levelBlack, 0);
    EXPECT_EQ(options->layout.levelWhite, 255);
    EXPECT_EQ(options->layout.layoutValueC, 1.0);
}

TEST_F(SingleRowStitch, ACancelAtEveryStepResetsAndFails)
{
    int total = 0;
    {
        CancelProbe probe;
        auto p = load(twoViews);
        ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
        total = probe.calls.load();
    }
    ASSERT_GT(total, 5);
    // Checks spread over the whole run, the first and the last among them.
    // Every cancelled run repeats the steps before its check, so the
    // sanitizer runs take half as many of them; the release run takes the
    // finer spread.
    const int spread = korvane::test::kSanitized ? 6 : 12;
    std::vector<int> at;
    for (int k = 1; k <= total; k += std::max(1, total / spread))
        at.push_back(k);
    at.push_back(total);
    for (int k : at) {
        SCOPED_TRACE("cancel at check " + std::to_string(k) + " of " + std::to_string(total));
        CancelProbe probe;
        probe.cancelAt = k;
        auto p = load(twoViews);
        EXPECT_FALSE(p->stitch(false, false, nullptr, nullptr, true));
        EXPECT_EQ(state->stage, 1);
        EXPECT_EQ(p->images.size(), 2u);
        EXPECT_TRUE(p->pairs.empty());
        EXPECT_GE(probe.cleared.load(), 1);
        EXPECT_FALSE(probe.requested.load());
    }
}

TEST_F(SingleRowStitch, ACancelDuringTheExposureStepResetsAndFails)
{
    CancelProbe probe;
    auto p = load(twoViews);
    probe.when = [this] { return state->stage == 10; };
    EXPECT_FALSE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 1);
    EXPECT_TRUE(p->pairs.empty());
    EXPECT_EQ(probe.cleared.load(), 1);
}

TEST_F(SingleRowStitch, AFullCircleOfTwoAppendsACopyWithFilesOfItsOwn)
{
    CancelProbe probe;
    auto p = load(twoViews);
    size_t countAtCheck = 0;
    std::wstring copyBackup, firstBackup, copySaved;
    probe.when = [&] {
        if (countAtCheck == 0) {
            countAtCheck = p->images.size();
            firstBackup = p->images[0]->workImage->sourceInfo.workFile.path;
            copyBackup = p->images.back()->workImage->sourceInfo.workFile.path;
            copySaved = p->images.back()->workImage->sourceInfo.singleRowFile.path;
        }
        return true;
    };
    EXPECT_FALSE(p->stitch(true, false, nullptr, nullptr, true));
    EXPECT_EQ(countAtCheck, 3u);
    // The copy saved its own work image; it names none of image 0's files.
    EXPECT_FALSE(copyBackup.empty());
    EXPECT_NE(copyBackup, firstBackup);
    EXPECT_TRUE(copySaved.empty());
    // The failed stitch's reset removed the copy and the flag.
    EXPECT_EQ(p->images.size(), 2u);
    EXPECT_EQ(options->layout.fullCircle, 0);
    EXPECT_EQ(state->stage, 1);
}

TEST_F(SingleRowStitch, AFullCircleClosesWithAnOverlapAndResetRemovesTheCopy)
{
    RowScene scene;
    for (int k = 0; k < 9; ++k) {
        scene.yaw.push_back(k * 40.0);
        scene.pitch.push_back(0.3 * std::sin(k));
        scene.exposure.push_back(k % 2 ? 0.2 : 0.0);
    }
    const std::vector<std::wstring> files = writeViews(scene, folder + L"circle-");
    auto p = load(files);
    ASSERT_TRUE(p->stitch(true, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    ASSERT_EQ(p->images.size(), 10u);
    ASSERT_EQ(p->pairs.size(), 9u);
    // The closing pair joins image 8 to the copy of image 0.
    const auto& closing = *p->pairs.back();
    EXPECT_GT(closing.overlapWidth, 10);
    EXPECT_FALSE(closing.tiles.empty());
    EXPECT_TRUE(p->images.back()->workImage->overlapBlended);
    EXPECT_EQ(options->layout.fullCircle, 1);
    p->reset();
    EXPECT_EQ(p->images.size(), 9u);
    EXPECT_EQ(options->layout.fullCircle, 0);
}

TEST_F(SingleRowStitch, StoredTilesAreUsedWithoutASearch)
{
    // The overlaps the stitch finds for these views.
    std::vector<std::pair<int32_t, int32_t>> overlaps;
    {
        auto p = load(fiveViews);
        ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
        for (const auto& pair : p->pairs)
            overlaps.emplace_back(pair->overlapWidth, pair->overlapHeight);
    }
    ASSERT_EQ(overlaps.size(), 4u);
    // Tiles no search would give: one per overlap, displaced.
    std::vector<StoredBlock> tiles, ranges;
    for (size_t i = 0; i < overlaps.size(); ++i) {
        const auto [ow, oh] = overlaps[i];
        tiles.push_back(StoredBlock::tiles({{0, 0, ow / 2, oh, 2, -1}, {ow / 2, 0, ow, oh, int32_t(i), 1}}));
        ranges.push_back(StoredBlock::range(5, ow - 7));
    }
    const std::vector<const char*> offsets = pointers(tiles), blends = pointers(ranges);
    auto p = load(fiveViews);
    ASSERT_TRUE(p->stitch(false, false, &offsets, &blends, false));
    EXPECT_EQ(state->stage, 10);
    for (size_t i = 0; i < p->pairs.size(); ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const auto& pair = *p->pairs[i];
        ASSERT_EQ(pair.tiles.size(), 2u);
        EXPECT_EQ(pair.tiles[0].dx, 2);
        EXPECT_EQ(pair.tiles[0].dy, -1);
        EXPECT_EQ(pair.tiles[1].dx, int32_t(i));
        EXPECT_EQ(pair.tiles[1].x1, pair.overlapWidth);
        EXPECT_EQ(pair.expectedLeaves, 2);
        EXPECT_EQ(pair.progressCount, 0);
        EXPECT_EQ(pair.blendStart, 5);
        EXPECT_EQ(pair.blendEnd, pair.overlapWidth - 7);
        ASSERT_NE(pair.seamMask, nullptr);
        EXPECT_EQ(pair.seamMask->width, pair.overlapWidth - 12);
    }

    // Hostile entries: the pair drops its stored data and searches with the
    // full blend range; the other pairs keep theirs.
    const int32_t ow = overlaps[1].first, oh = overlaps[1].second;
    const struct {
        const char* name;
        std::vector<int32_t> tileWords;
        std::vector<int32_t> rangeWords;
    } cases[] = {
        {"x0 below 0", {1, -1, 0, 10, 10, 0, 0}, {0, ow}},
        {"x1 beyond the overlap", {1, 0, 0, ow + 1, 10, 0, 0}, {0, ow}},
        {"empty rectangle", {1, 5, 5, 5, 10, 0, 0}, {0, ow}},
        {"y1 beyond the overlap", {1, 0, 0, 10, oh + 1, 0, 0}, {0, ow}},
        {"huge dx", {1, 0, 0, 10, 10, INT32_MIN, 0}, {0, ow}},
        {"huge dy", {1, 0, 0, 10, 10, 0, oh + 1}, {0, ow}},
        {"negative count", {-3}, {0, ow}},
        {"blendEnd above overlapWidth", {1, 0, 0, 10, 10, 0, 0}, {0, ow + 1}},
        {"blendStart above blendEnd", {1, 0, 0, 10, 10, 0, 0}, {20, 10}},
        {"blendStart below 0", {1, 0, 0, 10, 10, 0, 0}, {-1, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StoredBlock> t = tiles, r = ranges;
        t[1] = StoredBlock{c.tileWords};
        r[1] = StoredBlock{c.rangeWords};
        const std::vector<const char*> o = pointers(t), b = pointers(r);
        for (const auto& pair : p->pairs)
            pair->tiles.clear();
        ASSERT_TRUE(p->AlignDetailsAll(&o, &b));
        EXPECT_EQ(state->stage, 8);
        const auto& hostile = *p->pairs[1];
        EXPECT_EQ(hostile.tiles.size(), size_t(hostile.leafCount(16, 6)));
        for (const DetailTile& tile : hostile.tiles) {
            EXPECT_TRUE(tile.x0 >= 0 && tile.x1 <= ow && tile.y0 >= 0 && tile.y1 <= oh);
            EXPECT_LE(std::abs(tile.dx), 8);
        }
        EXPECT_EQ(hostile.blendStart, 0);
        EXPECT_EQ(hostile.blendEnd, ow);
        EXPECT_EQ(p->pairs[0]->tiles.size(), 2u);
        EXPECT_EQ(p->pairs[2]->tiles.size(), 2u);
    }

    // A missing entry, and a missing blend range beside a stored block.
    for (const bool tilesMissing : {true, false}) {
        std::vector<const char*> o = offsets, b = blends;
        (tilesMissing ? o : b)[1] = nullptr;
        for (const auto& pair : p->pairs)
            pair->tiles.clear();
        ASSERT_TRUE(p->AlignDetailsAll(&o, &b));
        EXPECT_EQ(p->pairs[1]->tiles.size(), size_t(p->pairs[1]->leafCount(16, 6))) << tilesMissing;
        EXPECT_EQ(p->pairs[1]->blendEnd, ow) << tilesMissing;
        EXPECT_EQ(p->pairs[0]->tiles.size(), 2u);
    }

    // Fewer entries than pairs: the pairs without one search; the stitch
    // still ends at stage 10.
    {
        std::vector<const char*> shortOffsets(offsets.begin(), offsets.begin() + 2);
        std::vector<const char*> shortBlends(blends.begin(), blends.begin() + 2);
        auto q = load(fiveViews);
        ASSERT_TRUE(q->stitch(false, false, &shortOffsets, &shortBlends, false));
        EXPECT_EQ(q->pairs[1]->tiles.size(), 2u);
        EXPECT_EQ(q->pairs[2]->tiles.size(), size_t(q->pairs[2]->leafCount(16, 6)));
        EXPECT_EQ(q->pairs[3]->blendEnd, q->pairs[3]->overlapWidth);
    }
}

TEST_F(SingleRowStitch, AFailedPairStepFailsTheStitchAndResets)
{
    const struct {
        const char* name;
        bool missingRecord; // else the pair's warp fails
    } cases[] = {{"a pair record is missing", true}, {"a pair cannot be warped", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancelProbe probe;
        auto p = load(twoViews);
        ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
        ASSERT_TRUE(p->rollBackToStage5());
        ASSERT_EQ(state->stage, 5);
        if (c.missingRecord) {
            p->pairs[0].reset();
        } else {
            // An overlap wider than the left image: nothing to sample.
            p->pairs[0]->overlapWidth = p->pairs[0]->left->width + 5;
            p->pairs[0]->right->overlapBlended = false;
        }
        EXPECT_FALSE(p->alignAndBlendPairs(nullptr, nullptr));
        EXPECT_EQ(state->stage, 1);
        EXPECT_TRUE(p->pairs.empty());
        EXPECT_EQ(probe.cleared.load(), 1);
    }
}

} // namespace

namespace {

TEST_F(SingleRowStitch, RollBacksAboveStageSevenBlendThePairsAgain)
{
    auto p = load(fiveViews);
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    // In memory: the blended images stay as they are.
    const PanoImage blended(*p->images[2]->workImage);
    EXPECT_TRUE(p->rollBackToStage10());
    EXPECT_EQ(state->stage, 10);
    EXPECT_TRUE(p->discardRenderedResult());
    EXPECT_EQ(state->stage, 10);
    EXPECT_EQ(std::memcmp(p->images[2]->workImage->getRow(100), blended.getRow(100), size_t(blended.width) * 4), 0);
    EXPECT_TRUE(p->rollBackToStage8());
    EXPECT_EQ(state->stage, 8);
    state->stage = 10;

    // Released for a render: read back at full width from the saved aligned
    // images, cut and blended again.
    std::vector<int32_t> widths;
    for (vdr::InputImage* image : p->images) {
        widths.push_back(image->workImage->width);
        image->workImage->freeStorage();
    }
    EXPECT_TRUE(p->rollBackToStage10());
    EXPECT_EQ(state->stage, 10);
    for (size_t i = 0; i < p->images.size(); ++i) {
        const PanoImage& work = *p->images[i]->workImage;
        EXPECT_TRUE(work.hasStorage()) << i;
        EXPECT_EQ(work.width, widths[i]) << i;
        if (i > 0) {
            EXPECT_TRUE(work.overlapBlended) << i;
            EXPECT_EQ(work.overlapWidth, p->pairs[i - 1]->overlapWidth) << i;
        }
    }
    // The same blend again, up to the merge's dither.
    const uint8_t* a = p->images[2]->workImage->getRow(100);
    const uint8_t* b = blended.getRow(100);
    int largest = 0;
    for (int32_t k = 0; k < blended.width * 4; ++k)
        largest = std::max(largest, std::abs(int(a[k]) - int(b[k])));
    EXPECT_LE(largest, 2);
    EXPECT_TRUE(p->resetBlend(true));
}

TEST_F(SingleRowStitch, TheDetailToolEditsAPairAndTheBlendToolBlendsItAgain)
{
    auto p = load(twoViews);
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    ASSERT_TRUE(p->rollBackToStage8());
    ASSERT_TRUE(p->selectDetailPair(0));
    auto& pair = *p->pairs[0];
    EXPECT_NE(pair.savedStrip, nullptr);
    EXPECT_FALSE(pair.right->overlapBlended);
    // Selecting it again keeps the edit.
    ASSERT_TRUE(p->selectDetailPair(0));
    EXPECT_NE(pair.savedStrip, nullptr);
    ASSERT_TRUE(pair.endTileEdit());
    EXPECT_EQ(pair.savedStrip, nullptr);
    EXPECT_TRUE(pair.right->overlapBlended);

    ASSERT_TRUE(p->resetBlend(false));
    pair.blendStart = 10;
    pair.blendEnd = pair.overlapWidth - 10;
    ASSERT_TRUE(p->selectBlendPair(0));
    ASSERT_NE(pair.leftStrip, nullptr);
    ASSERT_NE(pair.rightStrip, nullptr);
    ASSERT_NE(pair.seamMask, nullptr);
    EXPECT_EQ(pair.seamMask->width, pair.overlapWidth - 20);
    ASSERT_GT(pair.right->height, viewH / 2);
    EXPECT_EQ(pair.right->getRow(viewH / 2)[3], 255); // outside the blend range
}

} // namespace

namespace {

TEST_F(SingleRowStitch, AnImportedPanoramaIsOneUnwarpedImage)
{
    options = std::make_unique<vdr::PanoramaOptions>();
    state = std::make_unique<vdr::PanoramaState>();
    metadata = std::make_unique<vdr::PanoramaMetadata>();
    auto p = std::make_unique<PanoramaSingleRow>(L"row", 1, state.get(), options.get(), metadata.get());
    p->importedPanorama = true;
    std::vector<std::wstring> files{fiveViews[0]};
    ASSERT_TRUE(p->loadImages(files, true, nullptr, 3, true));
    ASSERT_NE(p->images[0]->workImage, nullptr);
    EXPECT_EQ(p->images[0]->image, nullptr);
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    const PanoImage& work = *p->images[0]->workImage;
    EXPECT_FALSE(work.warped);
    EXPECT_EQ(work.width, viewW);
    EXPECT_EQ(work.outline[2][0], double(viewW));
    EXPECT_EQ(work.outline[2][1], double(viewH));
    // Its saved aligned image is the saved work image.
    EXPECT_EQ(work.sourceInfo.singleRowFile.path, work.sourceInfo.workFile.path);
}

} // namespace

namespace {

TEST_F(SingleRowStitch, SixteenBitWorkImagesStitchAsWell)
{
    // Views of one exposure: each then holds the blend at the same levels
    // (views of different exposures hold it each at its own exposure).
    auto p = load(levelViews);
    p->sixteenBit = true;
    ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
    EXPECT_EQ(state->stage, 10);
    for (vdr::InputImage* image : p->images) {
        EXPECT_EQ(image->workImage->pixelType, vdr::kPixelRgba16);
        // The saved work image moved with the pixels.
        EXPECT_FALSE(image->workImage->sourceInfo.workFile.path.empty());
    }
    const auto& pair = *p->pairs[0];
    ASSERT_NE(pair.seamMask, nullptr);
    const PanoImage& left = *pair.left;
    const PanoImage& right = *pair.right;
    const int32_t y = pair.overlapHeight / 2;
    int32_t same = 0;
    for (int32_t c = 0; c < pair.overlapWidth; ++c) {
        const auto* a = reinterpret_cast<const uint16_t*>(left.getRow(y + std::max(right.offsetY, 0))) +
                        size_t(left.width - pair.overlapWidth + c) * 4;
        const auto* b = reinterpret_cast<const uint16_t*>(right.getRow(y + std::max(-right.offsetY, 0))) + size_t(c) * 4;
        if (b[3] != 65535 && a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
            ++same;
    }
    // Both images hold the blend across the overlap.
    EXPECT_GE(same, pair.overlapWidth - 4);
}

} // namespace

namespace {

TEST_F(SingleRowStitch, AProjectReloadTakesItsStoredPairDataWithoutSearching)
{
    // What a project stores: the focal length, each image's overlap and
    // offset, and the pairs' tiles and blend ranges.
    double focal = 0.0;
    std::vector<std::pair<int32_t, int32_t>> placement;
    std::vector<StoredBlock> tiles, ranges;
    {
        auto p = load(fiveViews);
        ASSERT_TRUE(p->stitch(false, false, nullptr, nullptr, true));
        focal = options->layout.layoutFocalLength;
        for (vdr::InputImage* image : p->images)
            placement.emplace_back(image->workImage->overlapWidth, image->workImage->offsetY);
        for (const auto& pair : p->pairs) {
            std::vector<DetailTile> stored = pair->tiles;
            for (DetailTile& t : stored)
                t.dx += 1; // no search finds these
            tiles.push_back(StoredBlock::tiles(stored));
            ranges.push_back(StoredBlock::range(3, pair->overlapWidth - 3));
        }
    }
    const std::vector<const char*> offsets = pointers(tiles), blends = pointers(ranges);
    auto p = load(fiveViews);
    options->layout.layoutFocalLength = focal;
    for (size_t i = 0; i < p->images.size(); ++i) {
        p->images[i]->workImage->overlapWidth = placement[i].first;
        p->images[i]->workImage->offsetY = placement[i].second;
    }
    ASSERT_TRUE(p->stitch(false, true, &offsets, &blends, false));
    EXPECT_EQ(state->stage, 10);
    ASSERT_EQ(p->pairs.size(), tiles.size());
    for (size_t i = 0; i < p->pairs.size(); ++i) {
        const auto& pair = *p->pairs[i];
        EXPECT_EQ(pair.overlapWidth, placement[i + 1].first);
        ASSERT_EQ(int32_t(pair.tiles.size()), tiles[i].words[0]);
        for (size_t k = 0; k < pair.tiles.size(); ++k)
            EXPECT_EQ(pair.tiles[k].dx, tiles[i].words[1 + 6 * k + 4]);
        EXPECT_EQ(pair.blendStart, 3);
        EXPECT_EQ(pair.progressCount, 0);
    }
}

} // namespace

} // namespace singlerowstitchtest
