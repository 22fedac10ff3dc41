#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/MetadataAlignment.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace metadataalignmenttest {

namespace {

using namespace vdr;
using vdr::KvRegistration::MinimizeMetadataAlign;

double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// The packet a drone camera writes for a gimbal attitude.
std::wstring dronePacket(const std::array<double, 3>& attitude)
{
    wchar_t text[512];
    std::swprintf(text, 512,
                  L"<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
                  L"drone-dji:GimbalRollDegree=\"%+.6f\" drone-dji:GimbalYawDegree=\"%+.6f\" "
                  L"drone-dji:GimbalPitchDegree=\"%+.6f\" drone-dji:FlightYawDegree=\"+1.00\"/></rdf:RDF></x:xmpmeta>",
                  attitude[2], attitude[0], attitude[1]);
    return text;
}

// Files hold drone packets by path, made from the attitude stored for the
// path when the file is read; the default reader parses them.
class MetadataFixture : public ::testing::Test {
protected:
    MetadataFixture()
    {
        reader.readXmp = [this](const std::wstring& path, std::wstring& xmp) {
            ++xmpReads[path];
            auto it = attitudes.find(path);
            if (it == attitudes.end())
                return false;
            xmp = dronePacket(it->second);
            return true;
        };
    }

    InputImage* add(const std::wstring& path, double yaw, double pitch, double roll, bool withAttitude,
                    InputImages* arrangedList)
    {
        auto* image = new InputImage(std::make_unique<PanoImage>(60, 40, kPixelRgba8));
        image->image->sourceInfo.source.path = path;
        image->geometry.yaw = yaw;
        image->geometry.pitch = pitch;
        image->geometry.roll = roll;
        image->geometry.fieldOfView = 50.0;
        images.append(image);
        if (arrangedList)
            arrangedList->append(image);
        if (withAttitude)
            attitudes[path] = {yaw, pitch, roll};
        return image;
    }

    int reads() const
    {
        int total = 0;
        for (const auto& [path, count] : xmpReads)
            total += count;
        return total;
    }

    MetadataReader reader;
    std::map<std::wstring, std::array<double, 3>> attitudes; // by path
    std::map<std::wstring, int> xmpReads;
    MetadataOrGridAlign grid;
    InputImages images;
    InputImages arranged;
};

TEST_F(MetadataFixture, SameListIsAnsweredFromTheCache)
{
    for (int i = 0; i < 3; ++i)
        add(L"/photos/DJI_" + std::to_wstring(i) + L".JPG", 10.0 * i, 0.0, 0.0, true, nullptr);
    EXPECT_TRUE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(reads(), 3);
    EXPECT_TRUE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(reads(), 3) << "a cache hit reads no XMP";
    // A renamed image changes the key.
    images[1]->image->sourceInfo.source.path = L"/photos/other.JPG";
    EXPECT_FALSE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(reads(), 5);
    EXPECT_FALSE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(reads(), 5);
}

TEST_F(MetadataFixture, ImageWithoutAttitudeStopsTheCheck)
{
    add(L"/a.jpg", 0.0, 0.0, 0.0, false, nullptr);
    add(L"/b.jpg", 0.0, 0.0, 0.0, true, nullptr);
    EXPECT_FALSE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(grid.metadataHash, metadataListHash(images));
    EXPECT_FALSE(grid.metadataResult);
}

TEST_F(MetadataFixture, LargeStoredTextIsUsedOnceThenEmptied)
{
    InputImage* big = add(L"/big.jpg", 5.0, 1.0, 2.0, true, nullptr);
    big->metadata.text = dronePacket({5.0, 1.0, 2.0});
    big->metadata.text.resize(70000, L' ');
    add(L"/small.jpg", 0.0, 0.0, 0.0, true, nullptr);
    EXPECT_TRUE(hasOrientationMetadata(grid, images, reader));
    EXPECT_TRUE(big->metadata.text.empty());
    EXPECT_EQ(xmpReads[L"/big.jpg"], 0);
    // After the list changes, the image's packet comes from its file.
    add(L"/third.jpg", 0.0, 0.0, 0.0, true, nullptr);
    EXPECT_TRUE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(xmpReads[L"/big.jpg"], 1);
}

TEST_F(MetadataFixture, SmallStoredTextIsKeptAndReadsNoFile)
{
    InputImage* image = add(L"/a.jpg", 0.0, 0.0, 0.0, false, nullptr);
    image->metadata.text = dronePacket({1.0, 2.0, 3.0});
    EXPECT_TRUE(hasOrientationMetadata(grid, images, reader));
    EXPECT_EQ(image->metadata.text, dronePacket({1.0, 2.0, 3.0}));
    EXPECT_EQ(reads(), 0);
}

TEST_F(MetadataFixture, FitTurnsTheArrangedSetOntoTheMetadata)
{
    const double registered[4][3] = {{100, 5, 1}, {140, -3, 2}, {180, 10, 0}, {220, 0, 359}};
    for (int i = 0; i < 4; ++i) {
        add(L"/r" + std::to_wstring(i), registered[i][0], registered[i][1], registered[i][2], true, &arranged);
        // The registration is 10 degrees of yaw behind the metadata.
        attitudes[L"/r" + std::to_wstring(i)][0] += 10.0;
    }
    InputImage* extra = add(L"/unmatched", 300.0, 20.0, 5.0, true, nullptr);
    extra->geometry.fieldOfView = 70.0;
    extra->geometry.yaw = 0.0;
    ASSERT_TRUE(MinimizeMetadataAlign::align(grid, images, arranged, reader));
    for (int i = 0; i < 4; ++i) {
        const CameraGeometry& g = images[static_cast<size_t>(i)]->geometry;
        EXPECT_NEAR(angleDiff(g.yaw, registered[i][0] + 10.0), 0.0, 1e-3) << "image " << i;
        EXPECT_NEAR(g.pitch, registered[i][1], 1e-3) << "image " << i;
        EXPECT_NEAR(angleDiff(g.roll, registered[i][2]), 0.0, 1e-3) << "image " << i;
    }
    EXPECT_EQ(arranged.size(), 5u);
    EXPECT_EQ(arranged.back(), extra);
    EXPECT_NEAR(extra->geometry.yaw, 300.0, 1e-9);
    EXPECT_NEAR(extra->geometry.pitch, 20.0, 1e-9);
    EXPECT_EQ(extra->geometry.fieldOfView, 50.0);
    EXPECT_TRUE(grid.metadataApplied);
}

TEST_F(MetadataFixture, TwoArrangedImagesAreNotFittedButOthersArePlaced)
{
    add(L"/a", 100.0, 0.0, 0.0, true, &arranged);
    add(L"/b", 140.0, 0.0, 0.0, true, &arranged);
    attitudes[L"/a"][0] = 150.0;
    InputImage* extra = add(L"/c", 30.0, -10.0, 0.0, true, nullptr);
    extra->geometry.yaw = 0.0;
    ASSERT_TRUE(MinimizeMetadataAlign::align(grid, images, arranged, reader));
    EXPECT_EQ(images[0]->geometry.yaw, 100.0);
    EXPECT_EQ(images[1]->geometry.yaw, 140.0);
    EXPECT_NEAR(extra->geometry.yaw, 30.0, 1e-9);
    EXPECT_NEAR(extra->geometry.pitch, -10.0, 1e-9);
    EXPECT_EQ(arranged.size(), 3u);
}

TEST_F(MetadataFixture, AlignWithoutMetadataChangesNothing)
{
    add(L"/a", 100.0, 0.0, 0.0, true, &arranged);
    add(L"/b", 140.0, 0.0, 0.0, false, nullptr);
    EXPECT_FALSE(MinimizeMetadataAlign::align(grid, images, arranged, reader));
    EXPECT_EQ(arranged.size(), 1u);
    EXPECT_FALSE(grid.metadataApplied);
}

TEST(MetadataAlignment, DefaultReaderFindsNoMetadata)
{
    MetadataOrGridAlign grid;
    InputImages images;
    images.append(new InputImage(std::make_unique<PanoImage>(8, 8, kPixelRgba8)));
    EXPECT_FALSE(hasOrientationMetadata(grid, images));
}

TEST(MetadataAlignment, DefaultReaderParsesStoredDronePackets)
{
    MetadataOrGridAlign grid;
    InputImages images;
    for (int i = 0; i < 2; ++i) {
        auto* image = new InputImage(std::make_unique<PanoImage>(8, 8, kPixelRgba8));
        image->image->sourceInfo.source.path = L"/drone" + std::to_wstring(i) + L".jpg";
        image->metadata.text = dronePacket({10.0 * i, -90.0, 3.0});
        images.append(image);
    }
    EXPECT_TRUE(hasOrientationMetadata(grid, images));
    // A packet without the yaw is no attitude.
    images[1]->metadata.text = L"drone-dji:GimbalRollDegree=\"1\" drone-dji:GimbalPitchDegree=\"2\"";
    grid = MetadataOrGridAlign();
    EXPECT_FALSE(hasOrientationMetadata(grid, images));
}

} // namespace

} // namespace metadataalignmenttest
