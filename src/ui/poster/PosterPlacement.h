#pragma once

// Where a poster's image lies on the poster: the image and its size, and
// its rectangle on the poster in printer device pixels, measured from the
// poster's top-left corner (the page grid laid edge to edge without
// borders).

#include <cstdint>

#include <lcms2.h>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

struct IccProfileData;

namespace hdr {
class PostProcessTonemap;
}

struct PosterPlacement {
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    // Image resolution in 16.16 fixed point: always 72 dpi, so the aspect
    // factor of the layout is 1.
    int32_t resolutionX = 0x480000;
    int32_t resolutionY = 0x480000;
    int32_t pixelType = 0;
    KvRenderer::StreamImage* image = nullptr; // not owned
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 10;
    int32_t bottom = 10;
    cmsHTRANSFORM displayTransform = nullptr;  // not owned
    const IccProfileData* iccProfile = nullptr; // not owned

    // Columns [first, end) of one image row as 8-bit B, G, R at four bytes
    // a pixel (the fourth byte is left alone). Half and float pixels go
    // through the tone mapper's pixel operation and the working-space
    // converter; other pixel types, and a row that cannot be read, give
    // white. Nothing for a row outside the image.
    void rowToRgba8(int32_t row, uint8_t* destination, int32_t first, int32_t end,
                    const hdr::PostProcessTonemap* toneMapper) const;
};

} // namespace vdr
