// Documents saved by the project writer and loaded back by the readers,
// through the panorama's own image loader over the stand-in image plug-in:
// the loaded document saves to the same bytes, and the fields a save level
// carries are back. The single-row stitch and the re-render are the test's
// (they only set the stage the real ones reach).

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CoreUiCallbacks.h"
#include "io/OlderHotspotRecords.h"
#include "io/ProjectDocument.h"
#include "io/ProjectFormat.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "matching/MatchingImgPair.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using vdr::ProjectDocument;

using korvane::test::fileBytes;

class ProjectRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    }
    static void TearDownTestSuite()
    {
        host.reset();
    }

    void SetUp() override
    {
        static int counter = 0;
        folder = korvane::test::testTempFolder() + L"round-trip-" + std::to_wstring(++counter) + L"/";
        fs::create_directories(vdr::platform::toNativePath(folder));
        savedFolder = vdr::projectImageFolder;
        vdr::testing::ProjectLoadHooks hooks;
        hooks.stitch = [this](vdr::singlerow::PanoramaSingleRow& panorama, bool fullCircle, bool, 
                              const std::vector<const char*>* tiles, const std::vector<const char*>*, bool) {
            ++stitches;
            stitchFullCircle = fullCircle;
            stitchPairs = tiles ? tiles->size() : 0;
            panorama.state->stage = 10;
            return true;
        };
        hooks.render = [this](vdr::PanoramaBase& panorama) {
            ++renders;
            panorama.state->stage = 12;
            return true;
        };
        scopedHooks = std::make_unique<vdr::testing::ScopedProjectLoadHooks>(std::move(hooks));
    }
    void TearDown() override
    {
        scopedHooks.reset();
        vdr::projectImageFolder = savedFolder;
        std::error_code ignored;
        fs::remove_all(vdr::platform::toNativePath(folder), ignored);
    }

    // A document of `kind` holding `count` stand-in images of the folder.
    std::unique_ptr<ProjectDocument> document(int32_t kind, int count)
    {
        auto doc = std::make_unique<ProjectDocument>(L"test", 0, kind, nullptr);
        std::vector<std::wstring> files;
        for (int i = 0; i < count; ++i) {
            const std::wstring path = folder + std::wstring(1, wchar_t(L'a' + i)) + L".tif";
            std::ofstream(vdr::platform::toNativePath(path))
                << "KVTEST " << 40 + i << " " << 30 << " 4 1\n";
            files.push_back(path);
        }
        if (count > 0) {
            EXPECT_TRUE(doc->panorama->loadImages(files, false, nullptr, -1, true));
        }
        return doc;
    }

    // Saves, loads into a fresh document and saves that one again.
    std::unique_ptr<ProjectDocument> roundTrip(ProjectDocument& original, bool noRender = true)
    {
        const std::wstring first = folder + L"first.krv";
        const std::wstring second = folder + L"second.krv";
        EXPECT_TRUE(vdr::saveProject(first, &original));
        auto loaded = std::make_unique<ProjectDocument>(L"loaded", 0, vdr::projectIsMultiRow(first) ? 2 : 0, nullptr);
        int level = -1;
        std::wstring missing;
        code = vdr::loadProject(first, loaded.get(), level, &missing, {}, noRender);
        savedLevel = level;
        EXPECT_EQ(code, 0) << "missing " << std::string(missing.begin(), missing.end());
        if (code != 0)
            return loaded;
        EXPECT_TRUE(vdr::saveProject(second, loaded.get()));
        firstBytes = fileBytes(first);
        secondBytes = fileBytes(second);
        return loaded;
    }

    static void addHotspot(vdr::PanoramaBase& panorama, double x)
    {
        auto entry = std::make_unique<vdr::HotspotEntry>();
        entry->kind = 1;
        entry->x = x;
        entry->width = 0.1;
        entry->height = 0.1;
        entry->title = "spot";
        panorama.hotspots->add(std::move(entry));
    }

    // Values the aligned state carries, distinct per image.
    static void align(vdr::PanoramaBase& panorama)
    {
        for (size_t i = 0; i < panorama.images.size(); ++i) {
            vdr::InputImage& image = *panorama.images[i];
            image.geometry.yaw = 10.0 * double(i + 1);
            image.geometry.pitch = 2.5;
            image.geometry.roll = 1.0;
            image.geometry.fieldOfView = 55.0;
            image.geometry.tiltX = 0.125;
            image.lensGroup = int32_t(i);
            image.geometry.circleCentreX = 0.25 + double(i);
            const double shifts[4] = {0.5, 0.25, 0.125, 0.0625};
            image.setDistortion(0.01, -0.02, 0.03, 1.0, shifts, 1, false);
            image.geometry.setExposure(vdr::KvRegistration::ExposureParams{});
        }
        // The corrections take the panorama-wide exposure settings.
        panorama.updateAllExposureLUTs();
    }

    void expectSameFiles()
    {
        ASSERT_FALSE(firstBytes.empty());
        EXPECT_EQ(firstBytes.size(), secondBytes.size());
        if (firstBytes != secondBytes) {
            size_t at = 0;
            while (at < firstBytes.size() && at < secondBytes.size() && firstBytes[at] == secondBytes[at])
                ++at;
            const auto hex = [&](const std::string& bytes) {
                std::string text;
                for (size_t i = at >= 8 ? at - 8 : 0; i < bytes.size() && i < at + 16; ++i) {
                    char digits[4];
                    std::snprintf(digits, sizeof digits, "%02x ", static_cast<uint8_t>(bytes[i]));
                    text += digits;
                }
                return text;
            };
            ADD_FAILURE() << "the loaded document saves differently from byte " << at << " of "
                          << firstBytes.size() << "\n  saved:    " << hex(firstBytes)
                          << "\n  reloaded: " << hex(secondBytes);
        }
    }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    std::wstring folder;
    std::wstring savedFolder;
    std::unique_ptr<vdr::testing::ScopedProjectLoadHooks> scopedHooks;
    int code = -1;
    int savedLevel = -1;
    int stitches = 0;
    bool stitchFullCircle = false;
    size_t stitchPairs = 0;
    int renders = 0;
    std::string firstBytes;
    std::string secondBytes;
};

std::unique_ptr<korvane::test::InstalledPluginHost> ProjectRoundTrip::host;

// The stage and extras that give each save level.
struct LevelSetup {
    uint8_t level;
    int32_t stage;
    bool layoutValid;
    bool hotspot;
};
constexpr LevelSetup kLevels[] = {
    {0, 1, false, false}, {1, 1, true, false}, {2, 10, true, false}, {3, 11, true, false}, {4, 10, true, true},
};

TEST_F(ProjectRoundTrip, MultiRowAtEverySaveLevel)
{
    for (const LevelSetup& s : kLevels) {
        SCOPED_TRACE("save level " + std::to_string(s.level));
        auto doc = document(2, 3);
        auto& multiRow = dynamic_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
        doc->state.stage = s.stage;
        doc->options.layout.layoutValid = s.layoutValid ? 1 : 0;
        doc->options.layout.layoutFocalLength = 28.0;
        doc->options.detectionQuality = 2;
        doc->options.exposureValue = 0.75;
        doc->options.colourFactors[1] = 1.25;
        doc->options.fillGaps = 1;
        doc->options.completionColor = 0x102030;
        doc->outputSettings.imagePath = L"/out/x.jpg";
        doc->metadata.geotag.latitude = 12.5;
        multiRow.gridAlign.rows = 2;
        multiRow.images[1]->stackIndex = 4;
        if (s.level >= 2) {
            // What an aligned panorama's focal search is.
            doc->options.layout.focalSearch = 2;
            align(multiRow);
            auto pair = std::make_unique<vdr::MatchingImgPair>();
            pair->index1 = 0;
            pair->index2 = 2;
            pair->addControlPoint(1, 2, 3, 4, true, 0);
            multiRow.imageMatch.pairs.append(std::move(pair));
            // What an aligned panorama has: its groups and selection.
            multiRow.imageMatch.updateGroups();
            multiRow.resetOrientations(false);
            multiRow.selectedImages.clear();
            multiRow.selectedImages.append(multiRow.images[0]);
            multiRow.selectedImages.append(multiRow.images[2]);
            multiRow.updateAllExposureLUTs();
            // And the bounds with the render angles they give.
            multiRow.updateBounds(0);
            multiRow.takeRenderAngles();
        }
        if (s.stage >= 11) {
            // What a render of these bounds leaves besides its image.
            multiRow.panoramaRange.extent[0] = -20.0;
            multiRow.panoramaRange.extent[1] = 300.0;
            multiRow.panoramaRange.extent[2] = -40.0;
            multiRow.panoramaRange.extent[3] = 60.0;
            multiRow.renderedRange = multiRow.panoramaRange;
            multiRow.takeRenderAngles();
        }
        if (s.hotspot)
            addHotspot(multiRow, 0.3);
        doc->state.stage = s.stage;

        auto loaded = roundTrip(*doc);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(savedLevel, s.level);
        expectSameFiles();
        auto& back = dynamic_cast<vdr::PanoramaMultiRow&>(*loaded->panorama);
        ASSERT_EQ(back.images.size(), 3u);
        EXPECT_EQ(back.images[1]->stackIndex, 4);
        EXPECT_EQ(back.gridAlign.rows, 2);
        EXPECT_EQ(loaded->outputSettings.imagePath, L"/out/x.jpg");
        EXPECT_EQ(loaded->metadata.geotag.latitude, 12.5);
        EXPECT_EQ(loaded->options.layout.layoutValid, s.layoutValid ? 1 : 0);
        if (s.level >= 2) {
            EXPECT_EQ(loaded->state.stage, s.level == 3 ? 11 : 10);
            EXPECT_DOUBLE_EQ(back.images[1]->geometry.yaw, 20.0);
            EXPECT_EQ(back.images[2]->lensGroup, 2);
            ASSERT_NE(back.images[0]->geometry.distortion, nullptr);
            EXPECT_EQ(back.images[0]->geometry.distortion->shiftY, 0.25);
            ASSERT_EQ(back.imageMatch.pairs.size(), 1u);
            EXPECT_EQ(back.imageMatch.pairs[0]->index2, 2);
            ASSERT_EQ(back.selectedImages.size(), 2u);
            EXPECT_EQ(back.selectedImages[1], back.images[2]);
            EXPECT_EQ(loaded->options.exposureValue, 0.75);
            EXPECT_EQ(loaded->options.colourFactors[1], 1.25);
        }
        if (s.level == 3) {
            EXPECT_EQ(double(back.renderedRange.extent[1]), 300.0);
            EXPECT_EQ(double(back.renderedRange.extent[2]), -40.0);
            EXPECT_EQ(loaded->options.completionColor, 0x102030);
        }
        EXPECT_EQ(back.hotspots->items.size(), s.hotspot ? 1u : 0u);
        EXPECT_EQ(renders, 0);
    }
}

TEST_F(ProjectRoundTrip, AnAlignedMultiRowProjectKeepsItsRenderAngles)
{
    // Twelve views in four columns and three rows over about 120 x 60
    // degrees, aligned and bounded, saved before any render.
    auto doc = document(2, 12);
    auto& multiRow = dynamic_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
    doc->options.layout.layoutValid = 1;
    doc->options.layout.focalSearch = 2;
    multiRow.selectedImages.clear();
    for (size_t i = 0; i < multiRow.images.size(); ++i) {
        vdr::CameraGeometry& g = multiRow.images[i]->geometry;
        g.yaw = 20.0 + 30.0 * double(i % 4);
        g.pitch = -20.0 + 20.0 * double(i / 4);
        g.roll = 0.0;
        g.fieldOfView = 34.0;
        multiRow.selectedImages.append(multiRow.images[i]);
    }
    multiRow.updateAllExposureLUTs();
    multiRow.updateBounds(0);
    multiRow.takeRenderAngles();
    const vdr::tFOVSection angles = multiRow.angleRange;
    ASSERT_NEAR(double(angles.extent[1]), 120.0, 12.0);
    ASSERT_GT(double(angles.extent[3] - angles.extent[2]), 40.0);
    doc->state.stage = 10;
    // What a stage-10 file holds of the angles is not read back: the
    // reader derives them as a render would.
    multiRow.angleRange = vdr::noAngleRange();

    auto loaded = roundTrip(*doc);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(loaded->state.stage, 10);
    const vdr::tFOVSection& back = loaded->panorama->angleRange;
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(double(back.extent[k]), double(angles.extent[k])) << k;
    // Saved again, the layout block holds that pan extent.
    EXPECT_DOUBLE_EQ(loaded->options.layout.panExtent, double(angles.extent[1]));
    EXPECT_DOUBLE_EQ(loaded->options.layout.tiltExtent, double(angles.extent[3] - angles.extent[2]));
}

TEST_F(ProjectRoundTrip, SingleRowAtEverySaveLevel)
{
    for (const LevelSetup& s : kLevels) {
        SCOPED_TRACE("save level " + std::to_string(s.level));
        stitches = 0;
        auto doc = document(0, 3);
        auto& singleRow = dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(*doc->panorama);
        doc->options.layout.layoutValid = s.layoutValid ? 1 : 0;
        doc->options.layout.panExtent = 150.0;
        // What the reader makes of a stored layout: a pan range from 0.
        singleRow.angleRange.extent[0] = 0.0;
        singleRow.angleRange.extent[1] = 150.0;
        singleRow.angleRange.extent[2] = singleRow.angleRange.extent[3] = 0.0;
        doc->options.srBarrelMode = 128;
        doc->options.carriedValuesB[6] = 3.5;
        doc->options.exposureValue = 0.5;
        // Gaps filled by the renderer: the colour is white then.
        doc->options.fillGaps = 2;
        doc->options.completionColor = 0xFFFFFF;
        if (s.level >= 2) {
            doc->options.layout.focalSearch = 2;
            align(singleRow);
            for (size_t i = 0; i < singleRow.images.size(); ++i) {
                singleRow.images[i]->workImage->overlapWidth = 5 + int32_t(i);
                singleRow.images[i]->workImage->offsetY = -int32_t(i);
            }
        }
        if (s.level >= 3) {
            const int32_t fixed[8] = {256, 512, 2560, 512, 2560, 1280, 256, 1280};
            vdr::singlerow::PanoramaSingleRow::cropQuadFromFixed(singleRow.renderedCropQuad, fixed);
            vdr::singlerow::PanoramaSingleRow::cropQuadFromFixed(singleRow.cropQuad, fixed);
            singleRow.renderedShift = singleRow.outputShift = 7;
        }
        if (s.hotspot)
            addHotspot(singleRow, 0.6);
        doc->state.stage = s.stage;

        auto loaded = roundTrip(*doc);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(savedLevel, s.level);
        expectSameFiles();
        auto& back = dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(*loaded->panorama);
        ASSERT_EQ(back.images.size(), 3u);
        EXPECT_EQ(loaded->options.srBarrelMode, 128);
        EXPECT_EQ(loaded->options.carriedValuesB[6], 3.5);
        EXPECT_EQ(stitches, s.level >= 2 ? 1 : 0);
        if (s.level >= 2) {
            EXPECT_EQ(stitchPairs, 2u);
            EXPECT_EQ(back.images[2]->workImage->overlapWidth, 7);
            EXPECT_EQ(back.images[1]->geometry.tiltX, 0.125);
            EXPECT_EQ(loaded->options.exposureValue, 0.5);
        }
        if (s.level == 3) { // level 4 by a hotspot holds no result
            EXPECT_EQ(back.cropQuad[2].y, 5.0);
            EXPECT_EQ(back.outputShift, 7);
            EXPECT_EQ(loaded->options.completionColor, 0xFFFFFF);
        }
        EXPECT_EQ(back.hotspots->items.size(), s.hotspot ? 1u : 0u);
    }
}

TEST_F(ProjectRoundTrip, DocumentWithoutImages)
{
    for (int32_t kind : {0, 1, 2}) {
        auto doc = document(kind, 0);
        doc->options.layout.layoutValid = 1;
        auto loaded = roundTrip(*doc);
        ASSERT_EQ(code, 0) << kind;
        EXPECT_EQ(savedLevel, 1);
        expectSameFiles();
        EXPECT_TRUE(loaded->panorama->images.empty());
        EXPECT_EQ(loaded->panorama->kind, kind);
    }
}

TEST_F(ProjectRoundTrip, SingleRowLevelsZeroOneAndThreeLoad)
{
    for (const LevelSetup& s : {kLevels[0], kLevels[1], kLevels[3]}) {
        auto doc = document(0, 2);
        doc->options.layout.layoutValid = s.layoutValid ? 1 : 0;
        doc->state.stage = s.stage;
        if (s.level == 3)
            align(*doc->panorama);
        auto loaded = roundTrip(*doc);
        EXPECT_EQ(code, 0) << int(s.level);
        EXPECT_EQ(savedLevel, s.level);
    }
}

TEST_F(ProjectRoundTrip, HotspotsOfUnrenderedAndUneditedProjects)
{
    // A stage-10 project with one hotspot is saved at level 4 without a
    // result; a stage-12 project without an edited result keeps its hotspots.
    for (bool multiRow : {false, true}) {
        for (int32_t stage : {10, 12}) {
            auto doc = document(multiRow ? 2 : 0, 2);
            doc->options.layout.layoutValid = 1;
            align(*doc->panorama);
            addHotspot(*doc->panorama, 0.2);
            if (stage == 12)
                addHotspot(*doc->panorama, 0.8);
            doc->state.stage = stage;
            auto loaded = roundTrip(*doc, false);
            ASSERT_EQ(code, 0) << multiRow << " stage " << stage;
            EXPECT_EQ(savedLevel, 4);
            ASSERT_EQ(loaded->panorama->hotspots->items.size(), stage == 12 ? 2u : 1u);
            EXPECT_EQ(loaded->panorama->hotspots->items[0]->x, 0.2);
            // No result was stored, so nothing was rendered.
            EXPECT_EQ(renders, 0);
        }
    }
}

} // namespace

namespace {

// The project's identity: a project gets a random one when first saved,
// keeps it through a load and the next save (both body layouts), and a file
// of an earlier writer, whose format block holds zeros there, reads as the
// identity of where it lies, the same on every load.
TEST_F(ProjectRoundTrip, AProjectKeepsItsIdentity)
{
    for (int32_t kind : {0, 2}) {
        SCOPED_TRACE(kind);
        auto doc = document(kind, 2);
        ASSERT_TRUE(vdr::isNoProjectId(doc->options.projectId));
        auto loaded = roundTrip(*doc);
        ASSERT_EQ(code, 0);
        EXPECT_FALSE(vdr::isNoProjectId(doc->options.projectId)) << "given on the first save";
        EXPECT_EQ(loaded->options.projectId, doc->options.projectId);
        expectSameFiles();
        const std::array<uint8_t, 16> stored = doc->options.projectId;
        EXPECT_EQ(firstBytes.compare(16 + vdr::kProjectIdOffset, 16, reinterpret_cast<const char*>(stored.data()), 16),
                  0)
            << "the format block's last bytes";
        auto other = document(kind, 2);
        ASSERT_TRUE(vdr::saveProject(folder + L"other.krv", other.get()));
        EXPECT_NE(other->options.projectId, stored) << "each project its own";

        // An earlier writer's file: the same bytes with zeros there.
        std::string earlier = firstBytes;
        earlier.replace(16 + vdr::kProjectIdOffset, 16, 16, '\0');
        const std::wstring path = folder + L"earlier.krv";
        std::ofstream(vdr::platform::toNativePath(path), std::ios::binary) << earlier;
        std::array<uint8_t, 16> first{};
        for (int load = 0; load < 2; ++load) {
            auto again = std::make_unique<ProjectDocument>(L"again", 0, kind, nullptr);
            int level = -1;
            ASSERT_EQ(vdr::loadProject(path, again.get(), level, nullptr, {}, true), 0);
            EXPECT_FALSE(vdr::isNoProjectId(again->options.projectId));
            EXPECT_NE(again->options.projectId, stored);
            if (load == 0)
                first = again->options.projectId;
            EXPECT_EQ(again->options.projectId, first) << "the same file, the same project";
        }
    }
}

} // namespace
