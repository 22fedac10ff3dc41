#pragma once

// A multi-row panorama at stage 5 for the spherical preview's tests, with
// grey views looking at yaw 180 added on demand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"

namespace rendertest {

class SphericalPreviewScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        panorama = std::make_unique<vdr::PanoramaMultiRow>(L"Kugel", 1, &state, &options, &metadata,
                                                             vdr::PanoramaMultiRow::PreviewCallback{});
        state.stage = 5;
    }
    // One grey image looking at yaw 180 with a 60 degree field of view.
    void addImage()
    {
        auto grey = std::make_unique<vdr::PanoImage>(32, 24, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                uint8_t* p = grey->getRow(y) + 4 * x;
                p[0] = p[1] = p[2] = 90;
                p[3] = 0;
            }
        auto* image = new vdr::InputImage(std::move(grey));
        image->workImage = std::make_unique<vdr::PanoImage>(*image->image);
        image->geometry.yaw = 180.0;
        image->geometry.fieldOfView = 60.0;
        panorama->images.append(image);
        panorama->selectedImages.append(image);
    }
    static uint32_t pixel(const vdr::tbaseImageData& image, int x, int y)
    {
        uint32_t v;
        std::memcpy(&v, image.getRow(y) + 4 * x, 4);
        return v;
    }

    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
};

} // namespace rendertest
