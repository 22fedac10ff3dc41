// Every version gate of the body readers, each on both sides of its
// boundary: files of the older version are written by the test builder as
// that version's writers laid them out, loaded, and the field the gate
// decides is checked.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/GeoLocation.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectWriter.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"

#include "ProjectLoadFixture.h"

namespace {

using korvane::test::ProjectBuild;
using korvane::test::ProjectLoad;
using korvane::test::smallProject;
using vdr::singlerow::PanoramaSingleRow;

struct GateCase {
    std::string name;
    bool multiRow;
    uint8_t version;
    uint8_t level;
    std::function<void(ProjectBuild&)> setup;
    std::function<void(ProjectLoad&)> check;
    int code = 0;
};

PanoramaSingleRow& singleRow(ProjectLoad& f)
{
    return dynamic_cast<PanoramaSingleRow&>(f.panorama());
}
vdr::PanoramaMultiRow& multiRow(ProjectLoad& f)
{
    return dynamic_cast<vdr::PanoramaMultiRow&>(f.panorama());
}
vdr::InputImage& image(ProjectLoad& f, size_t i)
{
    return *f.panorama().images.at(i);
}

std::vector<GateCase> cases;

// Adds the case below the boundary (version - 1) and at it.
void gate(const std::string& name, bool mr, uint8_t version, uint8_t level, std::function<void(ProjectBuild&)> setup,
          std::function<void(ProjectLoad&)> below, std::function<void(ProjectLoad&)> at)
{
    cases.push_back({name + " below", mr, static_cast<uint8_t>(version - 1), level, setup, below});
    cases.push_back({name + " at", mr, version, level, setup, at});
}

void none(ProjectBuild&) {}

std::array<uint8_t, 135> geotagAfterReading(const std::array<uint8_t, 135>& stored, size_t bytes)
{
    vdr::GeoLocation::Block block{};
    std::copy(stored.begin(), stored.begin() + static_cast<long>(bytes), block.begin());
    vdr::GeoLocation g;
    g.fromBlock(block);
    return g.toBlock();
}

void buildTable()
{
    if (!cases.empty())
        return;
    const auto layoutRead = [](ProjectLoad& f) { EXPECT_EQ(f.options().layout.panExtent, 150.0); };

    // ---- Single-row and document bodies.
    gate("thumbnail", false, 3, 0, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(0), f.folder + L"a.jpg"); },
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(1), f.folder + L"b.jpg"); });
    gate("layout before 2", false, 2, 1,
         [](ProjectBuild& b) {
             b.layout.converterFactor = 500;
             b.layout.useExif = 1;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().layout.converterFactor, 1000);
             EXPECT_EQ(f.options().layout.useExif, 0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().layout.converterFactor, 500);
             EXPECT_EQ(f.options().layout.useExif, 1);
         });
    gate("falloff and corrections", false, 7, 0, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().srFalloffMode, 0);
             EXPECT_EQ(f.options().correctionValue1, 0.0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().srFalloffMode, 3);
             EXPECT_EQ(f.options().correctionValue2, 0.75);
         });
    gate("carried values A", false, 8, 0, none, [](ProjectLoad& f) { EXPECT_EQ(f.options().carriedValuesA[3], 0.0); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().carriedValuesA[3], 4.0); });
    gate("carried values B", false, 9, 0, none, [](ProjectLoad& f) { EXPECT_EQ(f.options().carriedValuesB[8], 0.0); },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().carriedValuesB[8], 11.0);
             EXPECT_EQ(f.options().carriedValuesB[2], 12.0);
             EXPECT_EQ(f.options().carriedValuesB[7], 19.0);
         });
    gate("source records", false, 10, 0, none, [](ProjectLoad& f) { EXPECT_FALSE(f.hadRawOptions); },
         [](ProjectLoad& f) {
             ASSERT_TRUE(f.hadRawOptions);
             EXPECT_EQ(f.rawOptions.at(1).exposure, 2.5f);
         });
    gate("options of 11", false, 11, 1, [](ProjectBuild& b) { b.flags2 = vdr::kFlags2Always; },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().outputScale, vdr::PanoramaOptions().outputScale);
             EXPECT_EQ(f.options().mrFalloffMode, 1);
             EXPECT_EQ(f.options().mrBarrelMode, 1);
             EXPECT_EQ(f.options().focalNoticeShown, 1);
             // The layout's legacy barrel fields.
             EXPECT_EQ(f.options().srBarrelMode, 1);
             EXPECT_EQ(f.options().barrelDistortion, -12);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().outputScale, 1.25);
             EXPECT_EQ(f.options().mrFalloffMode, 2);
             EXPECT_EQ(f.options().mrBarrelMode, 3);
             EXPECT_EQ(f.options().focalNoticeShown, 0);
             EXPECT_EQ(f.options().srBarrelMode, 3); // stored code 4
             EXPECT_EQ(f.options().barrelDistortion, 7);
         });
    gate("legacy barrel flag clear", false, 11, 1, [](ProjectBuild& b) { b.layout.legacyBarrelFlag = 0; },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().srBarrelMode, 128); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().srBarrelMode, 3); });
    gate("work megapixels", false, 13, 0, [](ProjectBuild& b) { b.workMegapixels = 5; },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.loadMegapixels, -1);
             EXPECT_EQ(f.options().workMegapixels, -1);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.loadMegapixels, 5);
             EXPECT_EQ(f.options().workMegapixels, 5);
         });
    gate("focal length", false, 17, 1, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().focalLength, 24.0);
             EXPECT_EQ(f.options().focalMode, 1);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().focalLength, 35.0);
             EXPECT_EQ(f.options().focalMode, 5);
         });
    gate("focal search 2 takes the layout's focal length", false, 17, 1,
         [](ProjectBuild& b) { b.layout.focalSearch = 2; },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().focalLength, 24.0); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().focalLength, 24.0); });
    gate("masks", false, 18, 1, none, layoutRead, layoutRead);
    gate("centres", false, 21, 1, none, [](ProjectLoad& f) { EXPECT_EQ(image(f, 0).geometry.circleCentreX, 0.5); },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 0).geometry.circleCentreX, 0.25);
             EXPECT_EQ(image(f, 1).geometry.circleDiameter, 1.75);
         });
    gate("image geometry of 22", false, 22, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[1].hasDistortion = 1;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 1).geometry.distortion, nullptr);
             ASSERT_EQ(f.stitches.size(), 1u);
             EXPECT_EQ(f.stitches[0].blends.size(), 1u);
         },
         [](ProjectLoad& f) {
             ASSERT_NE(image(f, 1).geometry.distortion, nullptr);
             EXPECT_EQ(image(f, 1).geometry.distortion->shiftX, 0.5);
             EXPECT_EQ(f.stitches.size(), 1u);
         });
    gate("graphics", false, 23, 2, [](ProjectBuild& b) { b.graphicCount = -1; }, [](ProjectLoad&) {},
         [](ProjectLoad&) {});
    cases.back().code = 5; // a negative count is read from 23 on
    gate("orientation angle", false, 25, 1, [](ProjectBuild& b) { b.flags1 |= vdr::kFlags1PanoramaAngle; },
         [](ProjectLoad& f) {
             EXPECT_EQ(singleRow(f).panoramaAngle, 150.0);
             EXPECT_EQ(singleRow(f).horizon, 0.3);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(singleRow(f).panoramaAngle, 120.0);
             EXPECT_EQ(singleRow(f).horizon, 0.4);
         });
    gate("source record value", false, 26, 0, none, [](ProjectLoad& f) { EXPECT_EQ(f.rawOptions.at(0).colorProfile, 1); },
         [](ProjectLoad& f) { EXPECT_EQ(f.rawOptions.at(0).colorProfile, 7); });
    gate("format block", false, 27, 0,
         [](ProjectBuild& b) {
             b.flags1 |= vdr::kFlags1HdrSingleRow;
             b.formatFlags = 0x81 | 2 | 32;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().pixelType, 4096);
             EXPECT_EQ(f.options().cylindricalOutput, 0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().pixelType, 0x100000);
             EXPECT_EQ(f.options().cylindricalOutput, 1);
             EXPECT_EQ(f.options().fixedLensGeometry, 1);
         });
    gate("format block, 8-bit", false, 27, 0, [](ProjectBuild& b) { b.formatFlags = 0x80; },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().pixelType, 4); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().pixelType, 0x400000); });
    gate("stored sizes", false, 28, 0, none, [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).image->width, 4); },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).image->width, 5); });
    gate("geometry values", false, 29, 2, none, [](ProjectLoad& f) { EXPECT_EQ(image(f, 0).geometry.tiltY, 0.0); },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 0).geometry.tiltY, 1.0);
             // A single row keeps its view's strip roll in the last value.
             ASSERT_NE(image(f, 1).workImage, nullptr);
             EXPECT_EQ(image(f, 1).workImage->roll, 8.0);
             EXPECT_EQ(image(f, 1).geometry.spareValue3, 0.0);
         });
    gate("geotag", false, 30, 0, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.document->metadata.geotag.toBlock(), vdr::GeoLocation().toBlock()); },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.document->metadata.geotag.toBlock(), geotagAfterReading(ProjectBuild().geotag, 107));
         });
    gate("geotag whole", false, 37, 0, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.document->metadata.geotag.toBlock(), geotagAfterReading(ProjectBuild().geotag, 107));
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.document->metadata.geotag.toBlock(), geotagAfterReading(ProjectBuild().geotag, 135));
         });
    gate("state word and optimisation flags", false, 32, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[0].optimizeFlags = 5;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(vdr::projectStateWordA(f.state()), 3);
             EXPECT_EQ(image(f, 0).optimizeFlags, 7u);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(vdr::projectStateWordA(f.state()), 0x5A5A);
             EXPECT_EQ(image(f, 0).optimizeFlags, 5u);
             EXPECT_EQ(image(f, 0).lensGroup, 2);
         });
    gate("viewer blocks", false, 34, 0,
         [](ProjectBuild& b) { b.viewerSettings = std::string("\x08\0\0\0wxyz", 8); },
         [](ProjectLoad& f) { EXPECT_TRUE(f.options().viewerSettings.empty()); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().viewerSettings.size(), 8u); });
    gate("names", false, 35, 0, [](ProjectBuild& b) { b.images[0].storedName = "\xE4.jpg"; },
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(0), f.folder + L"\u00e4.jpg"); },
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(0), f.folder + L"\ufffd.jpg"); });
    gate("legacy exposure scale", false, 39, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[0].tone.exposure = 8;
         },
         [](ProjectLoad& f) {
             ASSERT_NE(image(f, 0).geometry.correction(), nullptr);
             // 8 in 1/80 stop is 800 in 1/8000, folded (truncated) to 799.
             vdr::StoredToneRecord folded;
             folded.exposure = 800;
             folded.foldBlend();
             EXPECT_EQ(folded.exposure, 799);
             EXPECT_FLOAT_EQ(image(f, 0).geometry.correction()->exposureScale,
                             static_cast<float>(std::exp2(-0.000125 * folded.exposure)));
         },
         [](ProjectLoad& f) {
             ASSERT_NE(image(f, 0).geometry.correction(), nullptr);
             vdr::StoredToneRecord folded;
             folded.exposure = 8;
             folded.foldBlend();
             EXPECT_FLOAT_EQ(image(f, 0).geometry.correction()->exposureScale,
                             static_cast<float>(std::exp2(-0.000125 * folded.exposure)));
         });
    gate("colour factors and interpolation", false, 40, 2, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().colourFactors[0], vdr::PanoramaOptions().colourFactors[0]);
             EXPECT_EQ(f.options().layout.interpolationMode, 0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().colourFactors[2], 1.3);
             EXPECT_EQ(f.options().layout.interpolationMode, 3);
         });
    const auto imported = [](ProjectBuild& b) {
        b.flags1 |= vdr::kFlags1PanoramaAngle;
        b.orientation[0] = 0.0;
        b.orientation[1] = 0.0;
        b.orientation[2] = 0.0;
    };
    gate("orientation angles", false, 41, 1,
         [imported](ProjectBuild& b) {
             imported(b);
             b.orientation[1] = 5.0;
         },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 0).geometry.pitch, 0.0); },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 0).geometry.pitch, 5.0);
             EXPECT_EQ(image(f, 0).geometry.fieldOfView, 60.0);
         });
    gate("orientation yaw", false, 43, 1, imported,
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 0).geometry.yaw, 120.0); // 0 + 180 - 120 / 2
             EXPECT_NE(singleRow(f).importRotation[0][0], 1.0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 0).geometry.yaw, 0.0); // differs from 60: applied
             EXPECT_EQ(singleRow(f).importRotation[0][0], 1.0);
         });
    // A stored orientation that only says where the horizon's middle is
    // (yaw half the angle, no pitch or roll) is not applied.
    cases.push_back({"neutral orientation of 42", false, 42, 1,
                     [imported](ProjectBuild& b) {
                         imported(b);
                         b.orientation[0] = -60.0; // -60 + 180 - 60 = 60
                     },
                     [](ProjectLoad& f) {
                         EXPECT_EQ(image(f, 0).geometry.yaw, 0.0);
                         EXPECT_EQ(singleRow(f).importRotation[0][0], 1.0);
                     }});
    cases.push_back({"neutral orientation of 43", false, 43, 1,
                     [imported](ProjectBuild& b) {
                         imported(b);
                         b.orientation[0] = 60.0;
                     },
                     [](ProjectLoad& f) {
                         EXPECT_EQ(image(f, 0).geometry.yaw, 0.0);
                         EXPECT_EQ(image(f, 0).geometry.fieldOfView, vdr::CameraGeometry().fieldOfView);
                     }});
    gate("exposure value", false, 42, 2, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().exposureValue, vdr::PanoramaOptions().exposureValue); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().exposureValue, 0.5); });
    gate("exposure flag", false, 44, 2, none, [](ProjectLoad& f) { EXPECT_EQ(f.options().exposureFlag, 0); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().exposureFlag, 1); });
    gate("mask control points", false, 45, 2, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().maskControlPoints, 0); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().maskControlPoints, 1); });
    gate("white balance flags", false, 46, 2, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().autoWhiteBalance, vdr::PanoramaOptions().autoWhiteBalance); },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().autoWhiteBalance, 1);
             EXPECT_EQ(f.options().whiteBalanceFlag, 1);
         });
    gate("tone settings", false, 48, 1, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().hdrMode, vdr::PanoramaOptions().hdrMode); },
         [layoutRead](ProjectLoad& f) {
             EXPECT_EQ(f.options().hdrMode, 1);
             layoutRead(f);
         });
    gate("result presence", false, 51, 3, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.saveLevel, 4);
             EXPECT_EQ(singleRow(f).cropQuad[1].x, 0.0);
             EXPECT_NE(f.state().stage, 11);
             EXPECT_EQ(f.document->outputSettings.imagePath, L"");
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.saveLevel, 3);
             EXPECT_EQ(singleRow(f).cropQuad[1].x, 10.0);
             EXPECT_EQ(singleRow(f).outputShift, 9);
             EXPECT_EQ(f.state().stage, 12); // 11, then rendered
             EXPECT_EQ(f.options().completionColor, 0xFFFFFF); // fillGaps is not 1
             EXPECT_EQ(f.renders, 1);
             EXPECT_EQ(f.document->outputSettings.imagePath, L"/out/pano.jpg");
         });
    gate("edited result", false, 51, 4,
         [](ProjectBuild& b) {
             b.resultEdited = 1;
             b.flags1 |= vdr::kFlags1FillColour;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(singleRow(f).cropQuad[1].x, 10.0);
             EXPECT_EQ(f.options().completionColor, 0x123456);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(singleRow(f).cropQuad[1].x, 10.0);
             EXPECT_EQ(f.options().completionColor, 0x123456);
             EXPECT_EQ(f.renders, 1);
         });
    gate("geometry record", false, 52, 0, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(1), f.folder + L"b.jpg"); },
         [](ProjectLoad& f) { EXPECT_EQ(f.loadedPaths.at(1), f.folder + L"b.jpg"); });
    gate("document mode", false, 2, 0, [](ProjectBuild& b) { b.flags1 |= vdr::kFlags1Document; },
         [](ProjectLoad& f) { EXPECT_EQ(f.panorama().kind, vdr::kPanoramaPlanar); },
         [](ProjectLoad& f) { EXPECT_EQ(f.panorama().kind, vdr::kPanoramaPlanar); });
    gate("result value and colour", false, 6, 3, [](ProjectBuild& b) { b.resultEdited = 1; },
         [](ProjectLoad& f) {
             EXPECT_EQ(singleRow(f).outputShift, 9);
             EXPECT_EQ(f.options().completionColor, vdr::PanoramaOptions().completionColor);
         },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().completionColor, 0xFFFFFF); });

    // ---- Multi-row bodies.
    gate("multi-row format block", true, 24, 0,
         [](ProjectBuild& b) {
             b.flags1 |= vdr::kFlags1HdrSingleRow;
             b.formatFlags = 0x80;
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().pixelType, 4096);
             EXPECT_EQ(f.options().optimizeModeF, 1);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().pixelType, 0x400000);
             EXPECT_EQ(f.options().optimizeModeF, 0);
         });
    gate("multi-row carried values", true, 3, 0, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().carriedValuesA[0], 1.0); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().carriedValuesB[8], 11.0); });
    gate("multi-row distortion", true, 12, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[1].hasDistortion = 1;
         },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.distortion, nullptr); },
         [](ProjectLoad& f) { EXPECT_NE(image(f, 1).geometry.distortion, nullptr); });
    gate("multi-row distortion terms", true, 17, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[1].hasDistortion = 1;
         },
         [](ProjectLoad& f) {
             ASSERT_NE(image(f, 1).geometry.distortion, nullptr);
             EXPECT_EQ(image(f, 1).geometry.distortion->shiftX, 0.0);
             EXPECT_EQ(image(f, 1).geometry.distortion->lensKind, 3);
         },
         [](ProjectLoad& f) {
             ASSERT_NE(image(f, 1).geometry.distortion, nullptr);
             EXPECT_EQ(image(f, 1).geometry.distortion->shiftX, 0.5);
         });
    gate("multi-row lens model", true, 19, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[1].hasDistortion = 1;
         },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.distortion->lensKind, 3); },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.distortion->lensKind, 1); });
    gate("selected images", true, 14, 2, [](ProjectBuild& b) { b.selected = {1}; },
         [](ProjectLoad& f) { EXPECT_EQ(f.state().stage, 10); },
         [](ProjectLoad& f) {
             ASSERT_EQ(multiRow(f).selectedImages.size(), 1u);
             EXPECT_EQ(multiRow(f).selectedImages[0], &image(f, 1));
             EXPECT_EQ(f.state().stage, 10);
         });
    gate("multi-row orientation", true, 2, 2,
         [](ProjectBuild& b) {
             b.geometry.resize(2);
             b.geometry[0].pitch = 100.0;
             b.geometry[0].yaw = -10.0;
         },
         [](ProjectLoad& f) {
             EXPECT_NEAR(image(f, 0).geometry.pitch, 80.0, 1e-9);
             EXPECT_NEAR(image(f, 0).geometry.yaw, 170.0, 1e-9);
         },
         [](ProjectLoad& f) { EXPECT_NEAR(image(f, 0).geometry.fieldOfView, 50.0, 1e-12); });
    gate("multi-row masks", true, 18, 1, none, layoutRead, layoutRead);
    gate("multi-row centres", true, 21, 1, none,
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 0).geometry.circleCentreX, 0.5); },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.circleCentreY, 1.5); });
    gate("multi-row geometry values", true, 29, 2, none,
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.logScale, 0.0); },
         [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).geometry.logScale, 6.0); });
    gate("multi-row image words", true, 32, 2, none, [](ProjectLoad& f) { EXPECT_EQ(image(f, 1).spareInt2, 0); },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 1).spareInt2, 3);
             EXPECT_EQ(vdr::projectStateWordA(f.state()), 0x5A5A);
         });
    gate("grid block", true, 33, 0,
         [](ProjectBuild& b) {
             b.grid[4] = 3; // rows
         },
         [](ProjectLoad& f) { EXPECT_EQ(f.panorama().gridAlign.rows, 1); },
         [](ProjectLoad& f) { EXPECT_EQ(f.panorama().gridAlign.rows, 3); });
    gate("multi-row viewer blocks", true, 34, 1,
         [](ProjectBuild& b) { b.viewerStartView = std::string("\x05\0\0\0q", 5); },
         [](ProjectLoad& f) { EXPECT_TRUE(f.options().viewerStartView.empty()); },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().viewerStartView.size(), 5u); });
    gate("multi-row legacy tone records", true, 42, 2, none,
         [](ProjectLoad& f) { EXPECT_EQ(f.options().colourFactors[2], 1.3); },
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().exposureValue, 0.5);
             EXPECT_EQ(f.options().colourFactors[2], 1.3);
         });
    gate("multi-row exposure options", true, 45, 2, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(f.options().exposureFlag, 1);
             EXPECT_EQ(f.options().maskControlPoints, 0);
         },
         [](ProjectLoad& f) { EXPECT_EQ(f.options().maskControlPoints, 1); });
    gate("tilt flip", true, 46, 3, [](ProjectBuild& b) { b.resultEdited = 1; },
         [](ProjectLoad& f) {
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[2]), -50.0);
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[3]), 30.0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[2]), -30.0);
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[3]), 50.0);
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[1]), 200.0);
             EXPECT_EQ(f.options().autoWhiteBalance, 1);
         });
    gate("hotspots of 47", true, 47, 4,
         [](ProjectBuild& b) {
             b.resultEdited = 1; // rendered again, so the stage is 12
             korvane::test::OlderHotspot h;
             h.kind = 1;
             h.x = 0.25;
             h.title = "spot";
             b.hotspots = {h};
         },
         [](ProjectLoad& f) {
             ASSERT_EQ(f.panorama().hotspots->items.size(), 1u);
             EXPECT_EQ(f.panorama().hotspots->items[0]->x, 0.25);
             EXPECT_EQ(f.panorama().hotspots->items[0]->title, "spot");
         },
         [](ProjectLoad& f) {
             ASSERT_EQ(f.panorama().hotspots->items.size(), 1u);
             EXPECT_EQ(f.panorama().hotspots->items[0]->title, "spot");
         });
    gate("stack numbers and state word", true, 48, 1, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 1).stackIndex, -1);
             EXPECT_EQ(vdr::projectStateWordB(f.state()), 1);
             EXPECT_EQ(f.options().hdrMode, vdr::PanoramaOptions().hdrMode);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(image(f, 1).stackIndex, 1);
             EXPECT_EQ(image(f, 1).stackMember, 11);
             EXPECT_EQ(vdr::projectStateWordB(f.state()), 0x6B6B);
             EXPECT_EQ(f.options().hdrMode, 1);
         });
    gate("multi-row result presence", true, 51, 3, none,
         [](ProjectLoad& f) {
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[1]), double(vdr::tFOVSection().extent[1]));
             EXPECT_EQ(f.renders, 0);
         },
         [](ProjectLoad& f) {
             EXPECT_EQ(double(multiRow(f).renderedRange.extent[1]), 200.0);
             EXPECT_EQ(f.renders, 1);
         });
}

TEST(ProjectVersionGates, EveryGateOnBothSides)
{
    buildTable();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name + " (version " + std::to_string(c.version) + ")");
        ProjectLoad f;
        ProjectBuild b = smallProject(c.multiRow, c.version, c.level);
        c.setup(b);
        ASSERT_EQ(f.load(b), c.code);
        c.check(f);
    }
}

} // namespace
