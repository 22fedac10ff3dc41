#pragma once

// The outputs of one render: the image, HDR image and interactive page
// paths with their formats, pixel types, colour spaces, the keep-Exif flag
// and the resolution. Every document holds one, project files store it,
// every batch job copies it, and the command line and the save dialog fill
// it. An output is wanted exactly when its path is not empty.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "image/PixelTypes.h"

namespace vdr {

struct RenderOutputSettings {
    std::wstring imagePath;
    std::wstring hdrImagePath;
    std::wstring html5Path;
    // Indices into the image plug-in host's list of save formats.
    int32_t ldrFormat = 0;
    int32_t hdrFormat = 0;
    int32_t ldrPixelType = kPixelRgba8;
    int32_t hdrPixelType = kPixelRgbaHalf;
    // Output colour-space ids (11 keeps the source's colour space).
    int32_t ldrColorSpace = 0;
    int32_t hdrColorSpace = 0;
    // Copy the first input image's Exif data, with the panorama's geotag as
    // GPS tags, into the image outputs.
    bool keepExif = true;
    // Dots per inch written into the image outputs.
    int32_t resolution = 300;

    // Every field at its default, the paths empty.
    void reset();
    // Every field the same, the paths compared exactly.
    bool equals(const RenderOutputSettings& other) const;
    // Copies every field; the paths only from another record.
    void assign(const RenderOutputSettings& other);

    // The stored form: the seven int32 fields in declaration order (keepExif
    // as 0 or 1), the resolution as a float32, then the three paths as
    // counted strings.
    bool write(std::ostream& out) const;
    // Reads the stored form. Any non-zero keepExif is true; the resolution is
    // truncated toward zero. The record changes only when the whole form
    // was read; a resolution that no int32 holds fails the read.
    bool read(std::istream& in);
};

} // namespace vdr
