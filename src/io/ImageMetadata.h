#pragma once

// The file metadata an input image keeps: its Exif record, a description text
// (used as the image's XMP packet), the resolution and the cached capture time.

#include <cstdint>
#include <memory>
#include <string>

#include "io/ExifData.h"

namespace vdr {

class ImageMetadata {
public:
    ImageMetadata() = default;
    // Deep copy of the Exif record.
    ImageMetadata(const ImageMetadata& other);
    ImageMetadata& operator=(const ImageMetadata& other);

    // No Exif record, empty text, resolution 300, cache cleared, capture time -1.
    void reset();
    // Seconds from the Exif capture date and time, computed once and cached;
    // -1 when absent or unreadable.
    int64_t captureTime();
    // The Exif exposure time in seconds; 0 when absent.
    double exposureTime() const;
    // log2(N^2 x 100 / (ISO x t)) with ISO 100 and f-number 9 when absent;
    // false (value -1000) when the exposure time is not above 0.
    bool exposureValue(double& out) const;

    std::unique_ptr<ExifData> exif;
    std::wstring text;
    double resolution = 72.0;
    bool captureTimeCached = false;
    int64_t cachedCaptureTime = -1;
};

} // namespace vdr
