#pragma once

// One row of a seam cost image from the fine detail of two overlapping
// images: each image minus the upsampled next coarser level of itself,
// compared per pixel. 0..254 inside the overlap, 255 outside.

#include <cstdint>

namespace KvRenderer {

struct DetailDifferenceRowInputs {
    const uint8_t* mask = nullptr;   // grey; 0xC0 set marks the overlap
    const uint8_t* first = nullptr;  // row of image 1, `width` pixels
    const uint8_t* second = nullptr; // row of image 2
    // Coarse rows l and l + 1 of each image's next level; null outside it.
    const uint8_t* firstCoarseTop = nullptr;
    const uint8_t* firstCoarseBottom = nullptr;
    const uint8_t* secondCoarseTop = nullptr;
    const uint8_t* secondCoarseBottom = nullptr;
    int32_t width = 0;
    int32_t coarseWidth = 0;
    double xscale = 0.0; // coarseWidth / width
    float fy = 0.0f;     // vertical fraction between coarse rows l and l + 1
    uint32_t pixelType = 0; // 8192, half or float RGBA: how every row is read
    bool wrap = false;
};

// Writes `width` bytes. Its column loop is the program's one parallel region
// of the OpenMP runtime (static schedule); it takes no locks.
void detailDifferenceRow(const DetailDifferenceRowInputs& in, uint8_t* energy);

// The odd extension of the blend domain: T(-v) = -T(v).
float oddBlendDomain(float v);

} // namespace KvRenderer
