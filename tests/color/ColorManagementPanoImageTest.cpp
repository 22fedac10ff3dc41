#include "color/ColorManagement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/JpegTestFile.h"

namespace {

using vdr::ColorManagement;
using vdr::IccProfileData;

bool sameBytes(const IccProfileData& a, const IccProfileData& b)
{
    return a.length == b.length && (a.length == 0 || std::memcmp(a.bytes, b.bytes, size_t(a.length)) == 0);
}

// Reloading with colour management labels every 8- and 16-bit image with the
// working profile, from a temporary copy or from the source file, even when
// the read itself fails; half images keep what the read gave them.
TEST(ColorManagementPanoImage, ReloadLabelsIntegerImagesWithTheWorkingProfile)
{
    vdr::initColorManagement();
    ColorManagement cm;
    cmsHPROFILE adobe = vdr::createAdobeRgbProfile();
    IccProfileData adobeBytes;
    vdr::profileToBytes(adobe, adobeBytes);
    cmsCloseProfile(adobe);
    cm.setWorkingProfile(adobeBytes.bytes, adobeBytes.length);
    ASSERT_EQ(cm.cms.colorSpace, 6);

    struct Case {
        const char* name;
        bool keepFile;
        uint32_t type;
        bool labelled;
    } cases[] = {
        {"temporary copy, 8-bit", false, vdr::kPixelRgba8, true},
        {"temporary copy, 16-bit", false, vdr::kPixelRgba16, true},
        {"source file, 8-bit", true, vdr::kPixelRgba8, true},
        {"temporary copy, half", false, vdr::kPixelRgbaHalf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vdr::PanoImage image(4, 3, c.type);
        image.sourceInfo.source.path = L"/nonexistent/korvane-colour-source.tif";
        image.sourceInfo.source.header.width = 6;
        image.sourceInfo.source.header.height = 5;
        vdr::LinkedFileRef ref;
        ref.keepFile = c.keepFile;
        ref.path = L"/nonexistent/korvane-colour-work.bmp";
        ref.width = 6;
        ref.height = 5;
        const uint8_t recorded[5] = {9, 8, 7, 6, 5};
        ref.iccProfile.assign(recorded, 5);

        EXPECT_FALSE(image.reload(ref, &cm)); // nothing can be read from these paths
        EXPECT_EQ(image.width, 6);
        EXPECT_EQ(image.height, 5);
        if (c.labelled) {
            EXPECT_TRUE(sameBytes(image.iccProfile, cm.profiles.effective));
        } else {
            // The record's profile, untouched by the conversion.
            ASSERT_EQ(image.iccProfile.length, 5);
            EXPECT_EQ(std::memcmp(image.iccProfile.bytes, recorded, 5), 0);
        }
    }
}

// A cached work image that is a JPEG with an embedded profile is read and
// converted from that profile into the working profile.
TEST(ColorManagementPanoImage, ReloadConvertsAJpegFromItsEmbeddedProfile)
{
    vdr::initColorManagement();
    ColorManagement cm; // sRGB working profile
    cmsHPROFILE adobe = vdr::createAdobeRgbProfile();
    IccProfileData adobeBytes;
    vdr::profileToBytes(adobe, adobeBytes);

    // A flat colour, so that quality 100 keeps it (nearly) exact.
    const uint8_t rgb[3] = {60, 160, 90};
    korvane::test::JpegContent content;
    content.width = 16;
    content.height = 16;
    content.quality = 100;
    for (int i = 0; i < 16 * 16; ++i)
        content.pixels.insert(content.pixels.end(), rgb, rgb + 3);
    content.app2 = korvane::test::iccChunks(adobeBytes.bytes, size_t(adobeBytes.length), 200);
    const std::wstring path = vdr::platform::userTempFolder() + L"colour-reload-" +
                              std::to_wstring(vdr::platform::processId()) + L".jpg";
    ASSERT_TRUE(korvane::test::writeBytes(path, korvane::test::encodeJpeg(content)));

    // The expected pixel: the same colour taken from Adobe RGB to sRGB.
    cmsHPROFILE srgb = vdr::createBuiltinProfile(0, false);
    cmsHTRANSFORM t = cmsCreateTransform(adobe, TYPE_BGRA_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    const uint8_t in[4] = {rgb[2], rgb[1], rgb[0], 0};
    uint8_t expected[4] = {};
    cmsDoTransform(t, in, expected, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(adobe);
    // The conversion must be visible, or the test would not tell.
    ASSERT_GT(std::abs(int(expected[2]) - int(rgb[0])) + std::abs(int(expected[1]) - int(rgb[1])), 6);

    vdr::PanoImage image(4, 4, vdr::kPixelRgba8);
    vdr::LinkedFileRef ref;
    ref.keepFile = false;
    ref.path = path;
    ref.width = 16;
    ref.height = 16;
    ASSERT_TRUE(image.reload(ref, &cm));
    for (int y : {0, 15})
        for (int x : {0, 15}) {
            const uint8_t* p = image.getRow(y) + 4 * x;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], expected[k], 3) << "channel " << k;
        }
    EXPECT_TRUE(sameBytes(image.iccProfile, cm.profiles.effective));
    vdr::platform::fileSystem().remove(path);
}

} // namespace
