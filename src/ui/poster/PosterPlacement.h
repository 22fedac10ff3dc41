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
};

} // namespace vdr
