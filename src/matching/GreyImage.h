#pragma once

// The one-byte-per-pixel grey image that feature detection works on; the
// image classes create it from their pixels, and its resize and smoothing
// live beside the detector (GreyImageOps).

#include <cstdint>

namespace vdr {

class GreyImage {
public:
    // Stores the size (a 0 in either side becomes 1) and allocates
    // width x height bytes, rows one after another, the first byte 0.
    // Raises std::bad_alloc when the allocation fails.
    GreyImage(int32_t width, int32_t height);
    ~GreyImage();
    GreyImage(const GreyImage&) = delete;
    GreyImage& operator=(const GreyImage&) = delete;

    uint8_t* row(int32_t y) const { return data + static_cast<int64_t>(y) * width; }

    int32_t width = 1;
    int32_t height = 1;
    uint8_t* data = nullptr;
};

} // namespace vdr
