// The equirectangular preview of a multi-row panorama's selected images:
// the work area colour where no image reaches, the images elsewhere, and
// when its render uses HDR weights.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/AppSettings.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/SphericalPreview.h"
#include "SphericalPreviewScene.h"

namespace {

TEST(SphericalPreview, HdrWeightsNeedAMaskAFloatingTypeAndHdrMode2Or6)
{
    const struct {
        bool mask;
        int32_t type;
        int32_t hdrMode;
        int32_t expected;
    } cases[] = {
        {true, 0x100000, 2, 2},  {true, 0x400000, 6, 2},  {true, 0x4000000, 2, 2}, {true, 0x40000000, 6, 2},
        {false, 0x100000, 2, 0}, {true, 4, 2, 0},         {true, 4096, 6, 0},      {true, 0x100000, 1, 0},
        {true, 0x100000, 0, 0},  {true, 0x400000, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::sphericalPreviewWeightMode(c.mask, c.type, c.hdrMode), c.expected)
            << c.mask << " " << std::hex << c.type << " " << c.hdrMode;
}

class SphericalPreviewRender : public rendertest::SphericalPreviewScene {};

TEST_F(SphericalPreviewRender, EmptyPixelsShowTheWorkAreaAndImagesTheirPixels)
{
    const uint32_t work = vdr::workAreaColour() & 0xFFFFFFu;
    for (bool withImage : {false, true}) {
        if (withImage)
            addImage();
        vdr::tbaseImageData target(72, 36, vdr::kPixelRgba8);
        for (int y = 0; y < 36; ++y)
            std::memset(target.getRow(y), 0x11, 72 * 4);
        vdr::RenderInImgData destination(&target);
        vdr::renderSphericalPreview(panorama.get(), vdr::trect{0, 0, 72, 36}, destination, 72, 36);
        // Yaw 0 at the left edge: nothing there but the work area.
        EXPECT_EQ(pixel(target, 2, 18) & 0xFFFFFFu, work) << withImage;
        EXPECT_EQ(pixel(target, 70, 2) & 0xFFFFFFu, work) << withImage;
        // The image's centre at yaw 180 on the horizon.
        if (withImage)
            EXPECT_EQ(pixel(target, 36, 18) & 0xFFu, 90u);
        else
            EXPECT_EQ(pixel(target, 36, 18) & 0xFFFFFFu, work);
    }
}

TEST_F(SphericalPreviewRender, HalfPixelsLeftEmptyAreRefilled)
{
    addImage();
    vdr::tbaseImageData target(72, 36, vdr::kPixelRgbaHalf);
    for (int y = 0; y < 36; ++y)
        std::memset(target.getRow(y), 0, 72 * 8);
    vdr::RenderInImgData destination(&target);
    vdr::renderSphericalPreview(panorama.get(), vdr::trect{0, 0, 72, 36}, destination, 72, 36);
    vdr::tbaseImageData expected(1, 1, vdr::kPixelRgbaHalf);
    vdr::fillEmptyPixels(expected, vdr::trect{0, 0, 1, 1}, vdr::workAreaColour(), &vdr::globalCMS());
    EXPECT_EQ(std::memcmp(target.getRow(18) + 2 * 8, expected.getRow(0), 8), 0);
    uint16_t centre[4];
    std::memcpy(centre, target.getRow(18) + 36 * 8, 8);
    EXPECT_NE(std::memcmp(centre, expected.getRow(0), 8), 0);
}

} // namespace
