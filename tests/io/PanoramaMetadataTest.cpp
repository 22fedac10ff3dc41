#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "panorama/CameraDatabase.h"

namespace {

using vdr::CameraDatabase;
using vdr::CameraDatabaseEntry;
using vdr::ExifData;
using vdr::PanoramaMetadata;

// Installs a camera database for one test and removes it again.
class InstalledCameraDatabase {
public:
    explicit InstalledCameraDatabase(std::vector<CameraDatabaseEntry> entries)
    {
        auto database = std::make_unique<CameraDatabase>();
        database->entries = std::move(entries);
        vdr::setGlobalCameraDatabase(std::move(database));
    }
    // Back to the empty database the start-up installs.
    ~InstalledCameraDatabase() { vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>()); }
};

std::unique_ptr<ExifData> cameraExif(const char* make, const char* model, uint32_t focalTenths, uint32_t focal35)
{
    auto exif = std::make_unique<ExifData>();
    if (make)
        exif->setTag(ExifData::tagMake, "Make", make);
    if (model)
        exif->setTag(ExifData::tagModel, "Model", model);
    if (focalTenths)
        exif->setTag(ExifData::tagFocalLength, "FocalLength", "", {focalTenths, 10});
    if (focal35)
        exif->setTag(ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", "", {focal35});
    return exif;
}

struct CameraCase {
    const char* name;
    const char* make;
    const char* model;
    uint32_t focalTenths, focal35;
    // Expected record.
    const char* dbMaker;
    const char* dbModel;
    const char* exifMake;
    const char* exifModel;
    double focal, focalEquivalent;
};

void expectCamera(const CameraCase& c)
{
    SCOPED_TRACE(c.name);
    PanoramaMetadata m;
    m.cameraDbMaker = m.exifModel = "old";
    m.focalLength35mm = 99;
    auto exif = cameraExif(c.make, c.model, c.focalTenths, c.focal35);
    m.readCamera(exif.get());
    EXPECT_EQ(m.cameraDbMaker, c.dbMaker);
    EXPECT_EQ(m.cameraDbModel, c.dbModel);
    EXPECT_EQ(m.exifMake, c.exifMake);
    EXPECT_EQ(m.exifModel, c.exifModel);
    EXPECT_DOUBLE_EQ(m.focalLengthMm, c.focal);
    EXPECT_DOUBLE_EQ(m.focalLength35mm, c.focalEquivalent);
}

TEST(PanoramaMetadata, ConstructionDefaults)
{
    PanoramaMetadata m;
    EXPECT_TRUE(m.cameraDbMaker.empty() && m.cameraDbModel.empty() && m.exifMake.empty() && m.exifModel.empty());
    EXPECT_EQ(m.focalLengthMm, 0.0);
    EXPECT_EQ(m.focalLength35mm, 0.0);
    EXPECT_EQ(m.resolutionValue, 300.0);
    EXPECT_EQ(m.geotag.toBlock(), vdr::GeoLocation().toBlock());
}

TEST(PanoramaMetadata, ReadCameraWithoutDatabase)
{
    // A run without any database, as before start-up installs one.
    struct NoDatabase {
        NoDatabase() { vdr::setGlobalCameraDatabase(nullptr); }
        ~NoDatabase() { vdr::setGlobalCameraDatabase(std::make_unique<vdr::CameraDatabase>()); }
    } noDatabase;
    const CameraCase cases[] = {
        {"make, model, both focal lengths", "Acme", "Z1", 245, 36, "", "", "Acme", "Z1", 24.5, 36},
        {"no 35 mm tag", "Acme", "Z1", 245, 0, "", "", "Acme", "Z1", 24.5, 0},
        {"lone make", "Acme", nullptr, 500, 75, "", "", "Acme", "", 50, 75},
        {"nothing", nullptr, nullptr, 0, 0, "", "", "", "", 0, 0},
    };
    for (const CameraCase& c : cases)
        expectCamera(c);

    PanoramaMetadata m;
    m.exifMake = "old";
    m.focalLengthMm = 5;
    m.readCamera(nullptr);
    EXPECT_TRUE(m.exifMake.empty());
    EXPECT_EQ(m.focalLengthMm, 0.0);
}

TEST(PanoramaMetadata, ReadCameraWithDatabase)
{
    InstalledCameraDatabase installed({
        {"Acme", "Zoom One", "Acme", "Z1", 10, 30, 15, 45, 1.5, 0},
        {"Acme", "Crop Two", "Acme", "Z2", 0, 0, 0, 0, 2.0, 1},
        {"Acme", "Fixed Three", "Acme", "Z3", 20, 20, 35, 35, 1.0, 0},
    });
    const CameraCase cases[] = {
        // The database's ratio of the first focal lengths: 24.5 x 1.5.
        {"known camera", "Acme", "Z1", 245, 99, "Acme", "Zoom One", "Acme", "Z1", 24.5, 36.75},
        {"crop factor", "Acme", "Z2", 100, 0, "Acme", "Crop Two", "Acme", "Z2", 10, 20},
        // The fixed lens gives its 35 mm value, but without an Exif focal
        // length the names stay empty.
        {"fixed lens, no focal length", "Acme", "Z3", 0, 0, "", "", "Acme", "Z3", 0, 35},
        {"unknown camera", "Other", "Q", 245, 36, "", "", "Other", "Q", 24.5, 36},
        {"unknown camera, no 35 mm tag", "Other", "Q", 245, 0, "", "", "Other", "Q", 24.5, 0},
        // The look-up needs both texts and answers false; the make comes through.
        {"lone make", "Acme", nullptr, 245, 40, "", "", "Acme", "", 24.5, 40},
    };
    for (const CameraCase& c : cases)
        expectCamera(c);
}

TEST(PanoramaMetadata, ExifFocalInfo)
{
    double focal = 7, focal35 = 7;
    EXPECT_FALSE(vdr::exifFocalInfo(focal, focal35, nullptr));
    EXPECT_EQ(focal, 7);

    auto withoutFocal = cameraExif("Acme", "Z1", 0, 28);
    focal = 12;
    ASSERT_TRUE(vdr::exifFocalInfo(focal, focal35, withoutFocal.get()));
    EXPECT_EQ(focal, 12) << "the caller's value stays without the tag";
    EXPECT_EQ(focal35, 28) << "no database: the Exif value";

    InstalledCameraDatabase installed({{"Acme", "Zoom One", "Acme", "Z1", 10, 30, 15, 45, 1.5, 0}});
    auto exif = cameraExif("Acme", "Z1", 200, 99);
    ASSERT_TRUE(vdr::exifFocalInfo(focal, focal35, exif.get()));
    EXPECT_EQ(focal, 20);
    EXPECT_EQ(focal35, 30);
    auto other = cameraExif("Other", "Q", 0, 0);
    focal = 0;
    ASSERT_TRUE(vdr::exifFocalInfo(focal, focal35, other.get()));
    EXPECT_EQ(focal35, 0);
}

} // namespace
