// Damaged and hostile project files: files cut short anywhere, counts and
// lengths that the file cannot hold, out-of-range selections, and the
// result sections that a save level does or does not carry.

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "image/ImgHistory.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "io/ProjectReader.h"
#include "matching/MatchingImgPair.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"

#include "AllocationCap.h"
#include "ProjectLoadFixture.h"

namespace {

using korvane::test::buildProject;
using korvane::test::BuiltFile;
using korvane::test::OlderHotspot;
using korvane::test::ProjectBuild;
using korvane::test::ProjectLoad;
using korvane::test::ScopedAllocationCap;
using korvane::test::smallProject;

std::string pairRecord(int32_t a, int32_t b, int points)
{
    vdr::MatchingImgPair pair;
    pair.index1 = a;
    pair.index2 = b;
    for (int i = 0; i < points; ++i)
        pair.addControlPoint(i, i + 1, i + 2, i + 3, false, 0);
    std::ostringstream out;
    pair.write(out);
    return out.str();
}

OlderHotspot spot(double x)
{
    OlderHotspot h;
    h.kind = 1;
    h.x = x;
    h.title = "t";
    return h;
}

// Everything a body of that save level can hold.
ProjectBuild fullProject(bool multiRow, uint8_t level, uint8_t version = 53)
{
    ProjectBuild b = smallProject(multiRow, version, level, 3);
    b.viewerSettings = std::string("\x08\0\0\0abcd", 8);
    b.resultEdited = 1;
    b.hotspots = {spot(0.1), spot(0.2)};
    b.geometry.resize(3);
    b.geometry[1].hasDistortion = 1;
    if (multiRow) {
        b.pairRecords = {pairRecord(0, 1, 3), pairRecord(1, 2, 2)};
        b.selected = {0, 1, 2};
    } else {
        b.pairTiles = {{{1, 2, 3, 4, 5, 6}}, {{7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}}};
    }
    return b;
}

TEST(ProjectHostile, CurrentFilesCutAnywhereAreFaulty)
{
    for (bool multiRow : {false, true}) {
        for (uint8_t level = 0; level <= 4; ++level) {
            const BuiltFile file = buildProject(fullProject(multiRow, level));
            ProjectLoad whole;
            ASSERT_EQ(whole.load(file.bytes), 0) << multiRow << " level " << int(level);
            // Each section boundary, and inside the record after it.
            std::vector<size_t> cuts;
            for (size_t b : file.boundaries) {
                if (b >= file.bytes.size())
                    continue;
                cuts.push_back(b);
                cuts.push_back(b + 1);
                cuts.push_back(b + 4);
            }
            // The leading sections and the image section.
            for (size_t c = 16; c < file.boundaries.front(); c += 7)
                cuts.push_back(c);
            ProjectLoad f;
            f.reuseDocument = true;
            for (size_t cut : cuts) {
                if (cut >= file.bytes.size())
                    continue;
                EXPECT_EQ(f.load(file.bytes.substr(0, cut)), 5)
                    << (multiRow ? "multi-row" : "single-row") << " level " << int(level) << " cut at " << cut
                    << " of " << file.bytes.size();
            }
        }
    }
}

TEST(ProjectHostile, EveryCutOfALevelFourFile)
{
    for (bool multiRow : {false, true}) {
        const BuiltFile file = buildProject(fullProject(multiRow, 4));
        int wrong = 0;
        ProjectLoad f;
        f.reuseDocument = true;
        for (size_t cut = 16; cut < file.bytes.size() && wrong < 5; ++cut) {
            const int code = f.load(file.bytes.substr(0, cut));
            if (code != 5) {
                ++wrong;
                ADD_FAILURE() << (multiRow ? "multi-row" : "single-row") << " cut at " << cut << " gives " << code;
            }
        }
    }
}

TEST(ProjectHostile, OlderFilesEndingAtASectionBoundaryLoad)
{
    for (bool multiRow : {false, true}) {
        const BuiltFile file = buildProject(fullProject(multiRow, 4, 50));
        for (size_t i = 0; i + 1 < file.boundaries.size(); ++i) {
            const size_t cut = file.boundaries[i];
            ProjectLoad f;
            ASSERT_EQ(f.load(file.bytes.substr(0, cut)), 0)
                << (multiRow ? "multi-row" : "single-row") << " boundary " << i << " at " << cut;
            EXPECT_EQ(f.state().hasProjectFile, 1);
            EXPECT_EQ(f.panorama().images.size(), 3u);
            // Nothing after the cut is taken: the hotspots are the file's last section.
            EXPECT_TRUE(f.panorama().hotspots->empty());
            // Inside the record after the boundary the file is damaged.
            ProjectLoad g;
            EXPECT_EQ(g.load(file.bytes.substr(0, cut + 1)), 5) << "inside, after boundary " << i;
        }
        // The white balance (after the image section) keeps its value when
        // the file ends before it.
        ProjectBuild b = fullProject(multiRow, 2, 50);
        const BuiltFile aligned = buildProject(b);
        ProjectLoad f;
        // The boundary before the white balance is the second to last but one.
        const size_t beforeWhiteBalance = aligned.boundaries[aligned.boundaries.size() - 3];
        ASSERT_EQ(f.load(aligned.bytes.substr(0, beforeWhiteBalance)), 0);
        EXPECT_EQ(f.options().colourFactors[0], vdr::PanoramaOptions().colourFactors[0]);
        ProjectLoad g;
        ASSERT_EQ(g.load(aligned.bytes), 0);
        EXPECT_EQ(g.options().colourFactors[0], 1.1);
    }
}

// ---- Hostile counts ---------------------------------------------------------

struct HostileCase {
    const char* name;
    bool multiRow;
    uint8_t level;
    std::function<void(ProjectBuild&)> setup;
};

TEST(ProjectHostile, CountsBeyondTheFileAllocateNothingLarge)
{
    constexpr int32_t kHuge = 0x7FFFFFFF;
    constexpr int32_t kPerRecord = static_cast<int32_t>((int64_t(1) << 31) / 24);
    const HostileCase cases[] = {
        {"image count", false, 0, [](ProjectBuild& b) { b.overrideImageCount = true, b.imageCount = kHuge; }},
        {"negative image count", true, 0, [](ProjectBuild& b) { b.overrideImageCount = true, b.imageCount = -3; }},
        {"thumbnail", false, 0, [](ProjectBuild& b) { b.overrideThumbnailLength = true, b.thumbnailLength = kHuge; }},
        {"negative thumbnail", true, 0,
         [](ProjectBuild& b) { b.overrideThumbnailLength = true, b.thumbnailLength = -100; }},
        {"tile count", false, 2, [](ProjectBuild& b) { b.overrideTileCount = true, b.tileCount = kPerRecord; }},
        {"negative tile count", false, 2, [](ProjectBuild& b) { b.overrideTileCount = true, b.tileCount = -1; }},
        {"huge tile count", false, 2, [](ProjectBuild& b) { b.overrideTileCount = true, b.tileCount = kHuge; }},
        {"pair count", true, 2, [](ProjectBuild& b) { b.overridePairCount = true, b.pairCount = kHuge; }},
        {"negative pair count", true, 2, [](ProjectBuild& b) { b.overridePairCount = true, b.pairCount = -1; }},
        {"control points", true, 2,
         [](ProjectBuild& b) {
             std::string record = pairRecord(0, 1, 1);
             const int32_t points = kHuge;
             std::memcpy(record.data() + 32, &points, 4);
             b.pairRecords = {record};
         }},
        {"pair image index", true, 2, [](ProjectBuild& b) { b.pairRecords = {pairRecord(0, 9, 1)}; }},
        {"selected count", true, 2,
         [](ProjectBuild& b) { b.overrideSelectedCount = true, b.selectedCount = kHuge; }},
        {"negative selected count", true, 2,
         [](ProjectBuild& b) { b.overrideSelectedCount = true, b.selectedCount = -2; }},
        {"edit steps", false, 4, [](ProjectBuild& b) { b.resultSteps = std::string("\xff\xff\xff\x7f", 4); }},
        {"hotspot count", true, 4,
         [](ProjectBuild& b) { b.overrideHotspotCount = true, b.hotspotCount = -5; }},
        {"graphics count", true, 2, [](ProjectBuild& b) { b.graphicCount = kHuge; }},
        {"viewer block", false, 0,
         [](ProjectBuild& b) { b.viewerSettings = std::string("\xff\xff\xff\x7f", 4); }},
    };
    for (const HostileCase& c : cases) {
        ProjectBuild b = smallProject(c.multiRow, 53, c.level, 2);
        c.setup(b);
        const std::string bytes = buildProject(b).bytes;
        ProjectLoad f;
        f.allocationCap = 1 << 20;
        const int code = f.load(bytes, true);
        const bool refused = f.allocationRefused;
        const size_t largest = f.largestAllocation;
        EXPECT_EQ(code, 5) << c.name;
        EXPECT_FALSE(refused) << c.name << ": largest request " << largest;
    }
}

TEST(ProjectHostile, LongStoredNameIsRejectedBeforeReadingOn)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 0, 1);
    b.images[0].storedName = std::string(100000, 'x');
    f.allocationCap = 1 << 20;
    EXPECT_EQ(f.load(b), 5);
    EXPECT_FALSE(f.allocationRefused);
}

TEST(ProjectHostile, DamagedGridRecordIsTakenAsNone)
{
    // Found by fuzzing: stored rows and columns overflowed the grid's counts.
    for (int32_t rows : {0, -4, 673720360, 1025}) {
        ProjectLoad f;
        ProjectBuild b = smallProject(true, 53, 2, 2);
        std::memcpy(b.grid.data() + 4, &rows, 4);
        std::memcpy(b.grid.data() + 8, &rows, 4);
        ASSERT_EQ(f.load(b), 0) << rows;
        EXPECT_EQ(f.panorama().gridAlign.rows, 1) << rows;
        EXPECT_EQ(f.panorama().gridAlign.columns, 1) << rows;
    }
    ProjectLoad f;
    ProjectBuild b = smallProject(true, 53, 2, 2);
    const int32_t rows = 1024, perCell = 3;
    std::memcpy(b.grid.data() + 4, &rows, 4);
    std::memcpy(b.grid.data() + 8, &rows, 4);
    std::memcpy(b.grid.data() + 104, &perCell, 4);
    ASSERT_EQ(f.load(b), 0);
    EXPECT_EQ(f.panorama().gridAlign.rows, 1024);
}

TEST(ProjectHostile, DamagedOutputScaleGivesNoOutputSize)
{
    // Found by fuzzing: a stored scale that is not a number reached the
    // output size's conversion to pixels.
    ProjectLoad f;
    ProjectBuild b = smallProject(true, 53, 2, 2);
    b.outputScale = std::nan("");
    ASSERT_EQ(f.load(b), 0);
    int width = -1, height = -1;
    f.panorama().outputSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// ---- Selected images ------------------------------------------------------

TEST(ProjectHostile, OutOfRangeSelectionStopsTakingButStaysAligned)
{
    for (const std::vector<int32_t>& stored :
         {std::vector<int32_t>{0, 7, 1}, std::vector<int32_t>{0, -1, 1}, std::vector<int32_t>{0, 2, 1}}) {
        ProjectLoad f;
        ProjectBuild b = smallProject(true, 53, 2, 2);
        b.selected = stored;
        ASSERT_EQ(f.load(b), 0);
        auto& multiRow = dynamic_cast<vdr::PanoramaMultiRow&>(f.panorama());
        ASSERT_EQ(multiRow.selectedImages.size(), 1u);
        EXPECT_EQ(multiRow.selectedImages[0], f.panorama().images[0]);
        // The sections after the list are read where they are.
        EXPECT_EQ(f.options().exposureValue, 0.5);
        EXPECT_EQ(f.options().colourFactors[1], 1.2);
    }
}

// ---- Result presence from version 51 --------------------------------------

TEST(ProjectResultPresence, LevelFourWithoutAnEditedResultKeepsItsHotspots)
{
    for (bool multiRow : {false, true}) {
        ProjectLoad f;
        ProjectBuild b = smallProject(multiRow, 53, 4, 2);
        b.resultEdited = 0;
        b.hotspots = {spot(0.4)};
        ASSERT_EQ(f.load(b), 0) << multiRow;
        ASSERT_EQ(f.panorama().hotspots->items.size(), 1u);
        EXPECT_EQ(f.panorama().hotspots->items[0]->x, 0.4);
        EXPECT_EQ(f.renders, 0);
        if (!multiRow) {
            EXPECT_EQ(dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(f.panorama()).cropQuad[1].x, 0.0);
        }
    }
}

TEST(ProjectResultPresence, StepsAndHotspotsOnlyAtLevelFour)
{
    for (bool multiRow : {false, true}) {
        for (bool noRender : {false, true}) {
            // Level 3: result, no steps; the file ends there.
            ProjectLoad f;
            ProjectBuild b = smallProject(multiRow, 53, 3, 2);
            ASSERT_EQ(f.load(b, noRender), 0);
            EXPECT_EQ(f.renders, noRender ? 0 : 1);
            EXPECT_EQ(f.state().stage, noRender ? 11 : 12);
            // Level 4 with an edited result: steps read whether rendered or not.
            ProjectLoad g;
            ProjectBuild e = smallProject(multiRow, 53, 4, 2);
            e.resultEdited = 1;
            e.hotspots = {spot(0.7)};
            ASSERT_EQ(g.load(e, noRender), 0);
            EXPECT_EQ(g.panorama().hotspots->items.size(), 1u);
            EXPECT_EQ(g.renders, noRender ? 0 : 1);
        }
    }
}

TEST(ProjectResultPresence, OlderFilesNeedTheStage)
{
    // Below 51 the edit steps and hotspots follow only a result rendered at
    // full size, or one kept without rendering at stage 11.
    ProjectLoad f;
    ProjectBuild b = smallProject(true, 50, 4, 2);
    b.resultEdited = 0;
    b.hotspots = {spot(0.4)};
    ASSERT_EQ(f.load(b), 0);
    EXPECT_TRUE(f.panorama().hotspots->empty());
    ProjectLoad g;
    b.resultEdited = 1;
    ASSERT_EQ(g.load(b), 0);
    EXPECT_EQ(g.panorama().hotspots->items.size(), 1u);
}

std::string storedSteps(const vdr::ImgHistory& history)
{
    std::ostringstream out;
    history.write(&out);
    return out.str();
}

// A level-4 file whose edited result a load keeps without rendering it
// (stage 11, no result image) saves again at level 4 with the result marked
// edited, its edit steps and its hotspots, so that the next load still holds
// it; with the steps alone (no hotspot) the level stays 4 as well.
TEST(ProjectResultPresence, AKeptUnrenderedResultSavesAsItWasLoaded)
{
    vdr::ImgHistory rotation;
    rotation.addRotation(90);
    std::ostringstream steps;
    ASSERT_TRUE(rotation.write(&steps));
    for (bool multiRow : {false, true}) {
        for (bool withHotspot : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "multiRow " << multiRow << " hotspot " << withHotspot);
            ProjectLoad f;
            ProjectBuild b = smallProject(multiRow, 53, 4, 2);
            b.resultEdited = 1;
            b.resultSteps = steps.str();
            if (withHotspot)
                b.hotspots = {spot(0.6)};
            ASSERT_EQ(f.load(b, true), 0);
            ASSERT_EQ(f.state().stage, 11);
            ASSERT_FALSE(f.panorama().result);
            ASSERT_EQ(storedSteps(f.panorama().resultHistory), steps.str());

            const std::wstring saved = f.folder + L"saved.krv";
            ASSERT_TRUE(vdr::saveProject(saved, f.document.get()));
            ProjectLoad g;
            std::ifstream in(vdr::platform::toNativePath(saved), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_GT(bytes.size(), 16u);
            EXPECT_EQ(uint8_t(bytes[5]), 4);
            ASSERT_EQ(g.load(bytes, true), 0);
            EXPECT_EQ(g.state().stage, 11);
            EXPECT_EQ(storedSteps(g.panorama().resultHistory), steps.str());
            EXPECT_EQ(g.panorama().hotspots->items.size(), withHotspot ? 1u : 0u);
        }
    }
}

// A multi-row panorama whose output is 40,000 x 30,000 pixels.
class LargeOutputPanorama : public vdr::PanoramaMultiRow {
public:
    using PanoramaMultiRow::PanoramaMultiRow;
    bool outputSize(int& width, int& height, vdr::_tmapping*) override
    {
        width = 40000;
        height = 30000;
        return true;
    }
};

TEST(ProjectResultPresence, ResultLargerThanTheRenderLimitIsNotRendered)
{
    const int32_t saved = vdr::appSettings.images.maxInternalRenderSize;
    for (int32_t limit : {1000, 1200, 2000}) {
        vdr::appSettings.images.maxInternalRenderSize = limit;
        ProjectLoad f;
        f.prepareDocument = [](vdr::ProjectDocument& d) {
            d.panorama = std::make_unique<LargeOutputPanorama>(L"large", 0, &d.state, &d.options, &d.metadata,
                                                               vdr::PanoramaMultiRow::PreviewCallback{});
        };
        ProjectBuild b = smallProject(true, 53, 4, 2);
        b.resultEdited = 1;
        b.hotspots = {spot(0.3)};
        ASSERT_EQ(f.load(b), 0) << limit;
        const bool rendered = limit >= 1200; // the output has 1,200 megapixels
        EXPECT_EQ(f.renders, rendered ? 1 : 0) << limit;
        EXPECT_EQ(f.state().stage, rendered ? 12 : 11) << limit;
        // The edit steps and hotspots are read either way.
        EXPECT_EQ(f.panorama().hotspots->items.size(), 1u) << limit;
    }
    vdr::appSettings.images.maxInternalRenderSize = saved;
}

} // namespace
