#include "color/ColorManagement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"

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

} // namespace
