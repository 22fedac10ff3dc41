#pragma once

// The file metadata an input image keeps next to its pixels: its Exif
// record, the XMP packet text of the file, the resolution and the capture
// time once computed. The camera values the system derives from Exif for
// bracket detection and exposure handling are answered here.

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

    // No Exif record, empty XMP text, resolution 300, capture time unknown.
    void reset();
    // Seconds since 1970-01-01 00:00:00 of the Exif capture date (no time
    // zone), computed on the first call and answered from the record after
    // that; -1 without Exif record, without the tag or for a text that does
    // not start with four digits.
    int64_t captureTime();
    // The Exif exposure time in seconds; 0 when absent or unusable.
    double exposureTime() const;
    // ev = log2(N^2 x 100 / (ISO x t)), with f-number 9 and ISO 100 standing
    // in for missing values; ev is -1000 and the result false when the
    // exposure time is not above 0. True only when both the f-number and the
    // ISO came from Exif.
    bool exposureValue(double& ev) const;

    std::unique_ptr<ExifData> exif;
    // The XMP packet of the file (the metadata alignment counts its
    // characters and drops a large one after use).
    std::wstring text;
    // 72 in a fresh record; a reset (every load) makes it 300.
    double resolution = 72.0;
    bool captureTimeKnown = false;
    int64_t cachedCaptureTime = -1;
};

// The Exif date form "YYYY:MM:DD HH:MM:SS" as seconds since 1970-01-01
// 00:00:00, read field by field with white space skipped before each number
// or separator. -1 when one of the first four characters is not a digit or
// the month lies above 12; fields that cannot be read count as 0, so the
// placeholder of zeros gives -86,400.
int64_t parseExifDateTime(const std::string& text);

} // namespace vdr
