#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/ExifData.h"
#include "io/SoftwareTexts.h"
#include "TiffBlockBuilder.h"

namespace {

using vdr::ExifData;
using vdr::ExifTag;
using vdr::testing::TiffBlockBuilder;

TEST(ExifData, MakeWithoutModelStaysFalseFromTheCache)
{
    ExifData exif;
    exif.setTag(ExifData::tagMake, "Make", "Acme");
    std::string make, model;
    EXPECT_FALSE(exif.makeAndModel(make, model));
    EXPECT_EQ(make, "Acme"); // written as soon as the tag is met
    exif.setTag(ExifData::tagModel, "Model", "Z1");
    make.clear();
    EXPECT_FALSE(exif.makeAndModel(make, model)); // cached: not found
    EXPECT_TRUE(make.empty());
    exif.resetCache();
    EXPECT_TRUE(exif.makeAndModel(make, model));
    EXPECT_EQ(model, "Z1");
}

TEST(ExifData, FocalLengthSkipsAnEntryWithDenominatorZero)
{
    ExifData exif;
    // Entries added other than through setTag may repeat a number.
    exif.tags.push_back(ExifTag{ExifData::tagFocalLength, "FocalLength", "", {50, 0}});
    exif.tags.push_back(ExifTag{ExifData::tagFocalLength, "FocalLength", "", {245, 10}});
    double f = 0;
    ASSERT_TRUE(exif.focalLength(f));
    EXPECT_DOUBLE_EQ(f, 24.5);
    exif.tags.clear();
    f = 0;
    EXPECT_TRUE(exif.focalLength(f)); // from the cache
    EXPECT_DOUBLE_EQ(f, 24.5);
}

TEST(ExifData, ExposureTexts)
{
    struct Case {
        uint32_t n, d;
        const char* text;
    };
    const Case cases[] = {
        {1, 250, "1/250 s"}, {10, 40, "1/4 s"},  {10, 25, "1/2.5 s"}, {2, 1, "2.00 s"},
        {13, 10, "1.30 s"},  {1, 3, "1/3 s"},    {3, 10, "1/3.3 s"},  {1, 1, "1.00 s"},
        // Ten times this numerator does not fit 32 bits; the ratio is ~2.
        {500000000u, 1000000000u, "1/2 s"},
    };
    for (const Case& c : cases) {
        ExifData exif;
        exif.setTag(ExifData::tagExposureTime, "ExposureTime", "x", {c.n, c.d});
        double seconds = 0;
        std::string text;
        ASSERT_TRUE(exif.exposureTimeText(seconds, text)) << c.n << "/" << c.d;
        EXPECT_EQ(text, c.text) << c.n << "/" << c.d;
        EXPECT_DOUBLE_EQ(seconds, double(c.n) / c.d);
    }
}

TEST(ExifData, ExposureWithDenominatorZeroGivesTheTextValueOnce)
{
    ExifData exif;
    exif.setTag(ExifData::tagExposureTime, "ExposureTime", "0.004", {4, 0});
    double seconds = -1;
    std::string text = "kept";
    EXPECT_FALSE(exif.exposureTimeText(seconds, text));
    EXPECT_DOUBLE_EQ(seconds, 0.004);
    EXPECT_FALSE(exif.exposureTimeText(seconds, text));
    EXPECT_EQ(seconds, 0.0);
    EXPECT_EQ(text, "kept");
}

TEST(ExifData, IsoAndFNumber)
{
    ExifData exif;
    exif.setTag(ExifData::tagIso, "ISOSpeedRatings", "200", {200});
    exif.setTag(ExifData::tagFNumber, "FNumber", "", {28, 10});
    double v = 0;
    std::string text;
    ASSERT_TRUE(exif.isoSpeed(v, text));
    EXPECT_EQ(v, 200);
    EXPECT_EQ(text, "200");
    ASSERT_TRUE(exif.fNumber(v, text));
    EXPECT_DOUBLE_EQ(v, 2.8);
    // Two significant digits; the separator is the user's.
    EXPECT_TRUE(text == "f / 2.8" || text == "f / 2,8") << text;

    ExifData missing;
    v = 5;
    EXPECT_FALSE(missing.fNumber(v, text));
    EXPECT_EQ(v, 0.0);
    missing.setTag(ExifData::tagIso, "ISOSpeedRatings", "0", {0});
    v = 5;
    EXPECT_FALSE(missing.isoSpeed(v, text));
    EXPECT_EQ(v, 0.0);
}

TEST(ExifData, OrientationReadsAfterTheFirstCharacter)
{
    struct Case {
        const char* text;
        int32_t expected; // -1: left unchanged
    };
    const Case cases[] = {{" 6", 6}, {"x8", 8}, {"  3 rotated", 3}, {"6", -1}, {"", -1}};
    for (const Case& c : cases) {
        ExifData exif;
        exif.setTag(ExifData::tagOrientation, "Orientation", c.text);
        int32_t out = -1;
        EXPECT_TRUE(exif.orientation(out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    ExifData none;
    int32_t out = 0;
    EXPECT_FALSE(none.orientation(out));
}

TEST(ExifData, SetTagKeepsNameAndPlaceRemoveKeepsOrder)
{
    ExifData exif;
    exif.setTag(ExifData::tagMake, "Make", "A");
    exif.setTag(ExifData::tagModel, "Model", "B");
    exif.setTag(ExifData::tagIso, "ISOSpeedRatings", "100", {100});
    exif.setTag(ExifData::tagMake, "Other", "C", {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(exif.tags.size(), 3u);
    EXPECT_EQ(exif.tags[0].tag, ExifData::tagMake);
    EXPECT_EQ(exif.tags[0].name, "Make");
    EXPECT_EQ(exif.tags[0].text, "C");
    EXPECT_EQ(exif.tags[0].values[5], 6u);
    EXPECT_TRUE(exif.removeTag(ExifData::tagModel));
    EXPECT_FALSE(exif.removeTag(ExifData::tagModel));
    ASSERT_EQ(exif.tags.size(), 2u);
    EXPECT_EQ(exif.tags[1].tag, ExifData::tagIso);
}

TEST(ExifData, GpsPairsValueAndReference)
{
    ExifData exif;
    ExifTag::Values values{};
    char ref[2] = {'?', '?'};
    exif.setTag(ExifData::tagGpsLatitude, "GPSLatitude", "", {48, 1, 8, 1, 30, 1});
    EXPECT_FALSE(exif.gpsLatitude(values, ref));
    exif.setTag(ExifData::tagGpsLatitudeRef, "GPSLatitudeRef", "North", {'N'});
    ASSERT_TRUE(exif.gpsLatitude(values, ref));
    EXPECT_EQ(ref[0], 'N');
    EXPECT_EQ(ref[1], '\0');
    EXPECT_EQ(values[2], 8u);
    exif.setTag(ExifData::tagGpsAltitude, "GPSAltitude", "", {5200, 10});
    exif.setTag(ExifData::tagGpsAltitudeRef, "GPSAltitudeRef", "", {0x101});
    uint32_t altitude[2] = {};
    uint8_t altitudeRef = 9;
    ASSERT_TRUE(exif.gpsAltitude(altitude, altitudeRef));
    EXPECT_EQ(altitudeRef, 1);
    EXPECT_EQ(altitude[0], 5200u);
    EXPECT_FALSE(exif.gpsLongitude(values, ref));
}

TEST(ExifData, CopyTakesTheStatedBlockLength)
{
    ExifData exif;
    exif.setTag(ExifData::tagMake, "Make", "A");
    exif.rawBlock = {0, 10, 'E', 'x', 'i', 'f', 0, 0, 1, 2, 99, 99};
    ExifData copy(exif);
    EXPECT_EQ(copy.rawBlock.size(), 10u);
    EXPECT_EQ(copy.tags.size(), 1u);
    exif.rawBlock = {0, 6, 'E', 'x', 'i', 'f', 0, 0};
    ExifData none(exif);
    EXPECT_TRUE(none.rawBlock.empty());
    exif.clear();
    EXPECT_TRUE(exif.rawBlock.empty());
    EXPECT_TRUE(exif.tags.empty());
}

// The Software counts around each text's length + 1: the longest text that
// fits whole with its terminator, so the field of the program's own earlier
// output (the full text exactly) keeps the full text.
TEST(ExifPatch, SoftwareTextChoosesByFieldSize)
{
    const uint32_t shortNeed = uint32_t(std::strlen(vdr::kShortSoftwareText)) + 1;
    const uint32_t fullNeed = uint32_t(std::strlen(vdr::kSoftwareText)) + 1;
    struct Case {
        uint32_t count;
        const char* expected; // null: unchanged
    };
    const Case cases[] = {
        {shortNeed - 1, nullptr},
        {shortNeed, vdr::kShortSoftwareText},
        {fullNeed - 1, vdr::kShortSoftwareText},
        {fullNeed, vdr::kSoftwareText},
        {fullNeed + 1, vdr::kSoftwareText},
    };
    for (bool bigEndian : {false, true})
        for (const Case& c : cases) {
            TiffBlockBuilder b(bigEndian);
            const std::string old(c.count - 1, 'o');
            b.ascii(vdr::ExifData::tagSoftware, old);
            std::vector<uint8_t> tiff = b.build();
            const uint32_t offset = b.valueOffset(0);
            vdr::patchExifSoftwareText(tiff.data(), uint32_t(tiff.size()));
            const std::string after(reinterpret_cast<const char*>(tiff.data() + offset));
            EXPECT_EQ(after, c.expected ? std::string(c.expected).substr(0, c.count - 1) : old)
                << c.count << (bigEndian ? " MM" : " II");
            EXPECT_EQ(tiff[offset + c.count - 1], 0) << c.count;
        }
}

TEST(ExifPatch, ResolutionInBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        TiffBlockBuilder b(bigEndian);
        b.rational(vdr::ExifData::tagXResolution, 72, 1);
        b.rational(vdr::ExifData::tagYResolution, 72, 1);
        b.rational(vdr::ExifData::tagXResolution, 72, 1); // a third is left alone
        std::vector<uint8_t> tiff = b.build();
        vdr::patchExifResolution(tiff.data(), uint32_t(tiff.size()), 300.0f);
        const uint8_t* x = tiff.data() + b.valueOffset(0);
        const uint8_t* third = tiff.data() + b.valueOffset(2);
        if (bigEndian) {
            const uint8_t expected[8] = {0, 0, 0x0B, 0xB8, 0, 0, 0, 10}; // 3000 / 10
            EXPECT_EQ(std::memcmp(x, expected, 8), 0);
            EXPECT_EQ(third[3], 72);
        } else {
            const uint8_t expected[8] = {0xB8, 0x0B, 0, 0, 10, 0, 0, 0};
            EXPECT_EQ(std::memcmp(x, expected, 8), 0);
            EXPECT_EQ(third[0], 72);
        }
        EXPECT_EQ(std::memcmp(x, tiff.data() + b.valueOffset(1), 8), 0);
    }
}

TEST(ExifPatch, OffsetsOutsideTheDataAndCyclesLeaveItUnharmed)
{
    // Values past the end, an entry count running past the end, a next
    // directory pointing back at the first: nothing written, no read outside
    // (the sanitizer run checks the latter).
    TiffBlockBuilder b(false);
    b.ascii(vdr::ExifData::tagSoftware, std::string(40, 'o'));
    b.rational(vdr::ExifData::tagXResolution, 72, 1);
    std::vector<uint8_t> tiff = b.build();
    b.setValueOffset(tiff, 0, uint32_t(tiff.size()) - 4);
    b.setValueOffset(tiff, 1, uint32_t(tiff.size()) - 7);
    b.setNextDirectory(tiff, 8); // cycle
    std::vector<uint8_t> exact(tiff.begin(), tiff.end());
    std::vector<uint8_t> heap(tiff.size());
    std::memcpy(heap.data(), tiff.data(), tiff.size());
    vdr::patchExifSoftwareText(heap.data(), uint32_t(heap.size()));
    vdr::patchExifResolution(heap.data(), uint32_t(heap.size()), 300.0f);
    EXPECT_EQ(heap, exact);

    // An entry count larger than the data holds.
    std::vector<uint8_t> counted = exact;
    counted[8] = 0xFF;
    counted[9] = 0x7F;
    const std::vector<uint8_t> countedCopy = counted;
    vdr::patchExifResolution(counted.data(), uint32_t(counted.size()), 300.0f);
    EXPECT_EQ(counted, countedCopy);

    // Data shorter than a header, and an unknown header.
    uint8_t tiny[4] = {'I', 'I', 42, 0};
    vdr::patchExifSoftwareText(tiny, 4);
    std::vector<uint8_t> odd = exact;
    odd[0] = 'X';
    const std::vector<uint8_t> oddCopy = odd;
    vdr::patchExifResolution(odd.data(), uint32_t(odd.size()), 300.0f);
    EXPECT_EQ(odd, oddCopy);
}

TEST(ExifPatch, RawBlockIsPatchedWithinItsStatedLength)
{
    TiffBlockBuilder b(true);
    b.ascii(vdr::ExifData::tagSoftware, std::string(40, 'o'));
    b.rational(vdr::ExifData::tagXResolution, 72, 1);
    ExifData exif;
    exif.rawBlock = TiffBlockBuilder::exifBlock(b.build());
    exif.patchRawBlock(150.0);
    const uint8_t* tiff = exif.rawBlock.data() + 8;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tiff + b.valueOffset(0))), vdr::kSoftwareText);
    EXPECT_EQ(tiff[b.valueOffset(1) + 2], 0x05); // 1500 = 0x05DC
    EXPECT_EQ(tiff[b.valueOffset(1) + 3], 0xDC);

    // A block whose stated length is below 20 is not walked.
    ExifData small;
    small.rawBlock = exif.rawBlock;
    small.rawBlock[0] = 0;
    small.rawBlock[1] = 19;
    const std::vector<uint8_t> before = small.rawBlock;
    small.patchRawBlock(300.0);
    EXPECT_EQ(small.rawBlock, before);
}

} // namespace
