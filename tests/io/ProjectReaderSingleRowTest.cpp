// The restoration of a stitched single-row panorama: the stored pair data
// handed to the stitch, the rebuilt closing image of a full circle and the
// imported-panorama branch.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/PanoImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/SingleRowExposure.h"

#include "ProjectLoadFixture.h"

namespace {

using korvane::test::buildProject;
using korvane::test::ProjectBuild;
using korvane::test::ProjectLoad;
using korvane::test::smallProject;

std::string tileBlock(const std::vector<std::array<int32_t, 6>>& tiles)
{
    std::string block(4 + 24 * tiles.size(), '\0');
    const int32_t k = static_cast<int32_t>(tiles.size());
    std::memcpy(block.data(), &k, 4);
    for (size_t i = 0; i < tiles.size(); ++i)
        std::memcpy(block.data() + 4 + 24 * i, tiles[i].data(), 24);
    return block;
}

TEST(ProjectSingleRowRestoration, StoredPairDataIsHandedToTheStitch)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 2, 3);
    b.pairTiles = {{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, {}};
    b.pairBlends = {{{5, 40}}, {{6, 41}}};
    b.geometry.resize(3);
    for (int i = 0; i < 3; ++i) {
        b.geometry[i].placementX = 1 + i;
        b.geometry[i].placementY = -i;
    }
    ASSERT_EQ(f.load(b), 0);
    ASSERT_EQ(f.stitches.size(), 1u);
    const korvane::test::StitchCall& call = f.stitches[0];
    EXPECT_FALSE(call.fullCircle);
    EXPECT_TRUE(call.fromProject);
    EXPECT_FALSE(call.importMode);
    ASSERT_EQ(call.tiles.size(), 2u);
    EXPECT_EQ(call.tiles[0], tileBlock(b.pairTiles[0]));
    EXPECT_EQ(call.tiles[1], tileBlock({}));
    ASSERT_TRUE(call.hadBlends);
    ASSERT_EQ(call.blends.size(), 2u);
    int32_t blend[2];
    std::memcpy(blend, call.blends[1].data(), 8);
    EXPECT_EQ(blend[0], 6);
    EXPECT_EQ(blend[1], 41);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.panorama().images[i]->workImage->overlapWidth, 1 + i);
        EXPECT_EQ(f.panorama().images[i]->workImage->offsetY, -i);
    }
}

TEST(ProjectSingleRowRestoration, FullCircleRebuildsTheClosingImage)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 2, 3);
    b.layout.fullCircle = 1;
    b.extraImages = 1; // the sections of all images hold the closing image too
    b.geometry.resize(4);
    for (int i = 0; i < 4; ++i)
        b.geometry[i].placementX = 1 + i;
    ASSERT_EQ(f.load(b), 0);
    auto& images = f.panorama().images;
    ASSERT_EQ(images.size(), 4u);
    const vdr::InputImage& first = *images[0];
    const vdr::InputImage& closing = *images[3];
    ASSERT_NE(closing.image, nullptr);
    ASSERT_NE(closing.workImage, nullptr);
    EXPECT_EQ(closing.image->sourceInfo.source.path, first.image->sourceInfo.source.path);
    // Its temporary-file records are its own, so that deleting one image
    // never removes the other's files.
    EXPECT_TRUE(closing.image->sourceInfo.workFile.path.empty());
    EXPECT_TRUE(closing.image->sourceInfo.singleRowFile.path.empty());
    EXPECT_EQ(closing.workImage->overlapWidth, 4);
    EXPECT_EQ(closing.image->width, first.image->width);
    ASSERT_EQ(f.stitches.size(), 1u);
    EXPECT_TRUE(f.stitches[0].fullCircle);
    EXPECT_EQ(f.stitches[0].tiles.size(), 3u);
}

TEST(ProjectSingleRowRestoration, ImportedPanoramaBranch)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 2, 1);
    b.flags1 |= vdr::kFlags1PanoramaAngle;
    b.layout.autoMatchExposure = 1;
    b.layout.autoCorrectExposure = 1;
    b.orientation[0] = 60.0; // half the angle of 120: nothing to apply
    b.orientation[1] = 0.0;
    b.orientation[2] = 0.0;
    ASSERT_EQ(f.load(b), 0);
    ASSERT_EQ(f.stitches.size(), 1u);
    EXPECT_TRUE(f.stitches[0].importMode);
    EXPECT_FALSE(f.stitches[0].fromProject);
    EXPECT_FALSE(f.stitches[0].fullCircle);
    EXPECT_TRUE(f.stitches[0].tiles.empty());
    EXPECT_FALSE(f.stitches[0].hadBlends);
    auto& singleRow = dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(f.panorama());
    EXPECT_TRUE(singleRow.importedPanorama);
    EXPECT_EQ(singleRow.panoramaAngle, 120.0);
    EXPECT_NE(f.panorama().images[0]->geometry.correction(), nullptr);
    // The exposure switches are cleared before the stitch, and the layout's
    // values from layoutValueA on are put back after it.
    EXPECT_EQ(f.options().layout.layoutValueA, 2.5);
}

TEST(ProjectSingleRowRestoration, AnEditedImportOrientationIsAppliedAgainOnReading)
{
    // Saved at the neutral yaw (half the angle of 120) and 10 degrees past it.
    for (const double yaw : {60.0, 70.0}) {
        SCOPED_TRACE(yaw);
        ProjectLoad f;
        ProjectBuild b = smallProject(false, 53, 2, 1);
        b.flags1 |= vdr::kFlags1PanoramaAngle;
        b.orientation[0] = yaw;
        b.orientation[1] = 0.0;
        b.orientation[2] = 0.0;
        ASSERT_EQ(f.load(b), 0);
        const vdr::CameraGeometry& g = f.panorama().images[0]->geometry;
        const double neutral = 0.5 * (f.panorama().angleRange.extent[1] - f.panorama().angleRange.extent[0]);
        EXPECT_EQ(f.state().orientationApplied, yaw != 60.0);
        EXPECT_DOUBLE_EQ(g.yaw, neutral);
        EXPECT_EQ(g.pitch, 0.0);
        EXPECT_EQ(g.roll, 0.0);
    }
}

TEST(ProjectSingleRowRestoration, OldFileTakesItsToneRecordsAfterThePairs)
{
    // Version 21: no image geometry or exposure parts; one 288-byte record
    // per image after the pair sections.
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 21, 2, 3);
    b.geometry.resize(3);
    for (int i = 0; i < 3; ++i)
        b.geometry[i].tone.reference = 1.5 + i;
    ASSERT_EQ(f.load(b), 0);
    ASSERT_EQ(f.panorama().images.size(), 3u);
    EXPECT_EQ(f.stitches.size(), 1u);
    // A record cut short is faulty.
    const std::string bytes = buildProject(b).bytes;
    ProjectLoad g;
    EXPECT_EQ(g.load(bytes.substr(0, bytes.size() - 100)), 5);
}

TEST(ProjectSingleRowRestoration, HugeOldToneExposureSaturates)
{
    // Found by fuzzing: a version 10 record's exposure times 100 overflowed.
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 10, 2, 2);
    b.geometry.resize(2);
    b.geometry[0].tone.exposure = 52428800;
    b.geometry[1].tone.exposure = -2147483647;
    EXPECT_EQ(f.load(b), 0);
    ASSERT_NE(f.panorama().images[0]->geometry.correction(), nullptr);
    EXPECT_TRUE(std::isfinite(f.panorama().images[0]->geometry.correction()->exposureScale));
}

TEST(ProjectSingleRowRestoration, RowPlacementBeyondItsImagesIsFaulty)
{
    // Found by fuzzing: stored placements summed past the int range in the
    // canvas size. Images of 4 x 3 and 5 x 4 pixels.
    struct Case {
        int32_t x, y;
        int code;
    };
    for (const Case& c : {Case{9, 0, 0}, Case{-9, 7, 0}, Case{10, 0, 5}, Case{0, -8, 5}, Case{1715462963, 0, 5}}) {
        ProjectLoad f;
        ProjectBuild b = smallProject(false, 53, 2, 2);
        b.geometry.resize(2);
        b.geometry[1].placementX = c.x;
        b.geometry[1].placementY = c.y;
        EXPECT_EQ(f.load(b), c.code) << c.x << ", " << c.y;
    }
}

TEST(ProjectSingleRowRestoration, DamagedLevelsPercentIsBounded)
{
    // Found by fuzzing: the layout's stored levels percentage reached an
    // int conversion out of range.
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 2, 2);
    b.layout.layoutValueB = -5.48612e+303;
    b.layout.autoCorrectExposure = 1;
    EXPECT_EQ(f.load(b), 0);
    vdr::ExposureSettings settings;
    settings.levelsEnabled = true;
    settings.blackLevel = 10;
    settings.whiteLevel = 200;
    settings.levelsPercent = 100.0;
    const vdr::LevelsRange full = vdr::levelsRange(settings);
    settings.levelsPercent = 1e300;
    EXPECT_EQ(vdr::levelsRange(settings).top, full.top);
    settings.levelsPercent = std::nan("");
    EXPECT_EQ(vdr::levelsRange(settings).outBlack, full.outBlack);
    settings.levelsPercent = -1e300;
    EXPECT_EQ(vdr::levelsRange(settings).outBlack, 0);
}

} // namespace
