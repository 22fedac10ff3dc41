#pragma once

// The Exif record of an image: the raw Exif block and the decoded tags the
// program reads. The metadata readers fill it; until they exist a record
// stays empty and every query reports that the tag is absent.

#include <cstdint>
#include <string>
#include <vector>

namespace vdr {

class ExifData {
public:
    struct Tag {
        uint16_t id = 0;
        std::string text;  // ASCII tags
        double value = 0.0; // numeric and rational tags
    };

    static constexpr uint16_t tagOrientation = 274;
    static constexpr uint16_t tagXResolution = 282;
    static constexpr uint16_t tagExposureTime = 33434;
    static constexpr uint16_t tagFNumber = 33437;
    static constexpr uint16_t tagIso = 34855;
    static constexpr uint16_t tagDateTimeOriginal = 36867;

    ExifData() = default;
    ExifData(const ExifData&) = default;
    ExifData& operator=(const ExifData&) = default;

    // Frees the raw block and the tag list.
    void clear();
    void setText(uint16_t id, std::string text);
    void setNumber(uint16_t id, double value);
    const Tag* find(uint16_t id) const;

    // True when tag 36867 is present.
    bool dateTimeOriginal(std::string& out) const;
    // True when the record holds tag 274 (1 upright, 2..8 turned or mirrored).
    bool orientation(int32_t& out) const;
    // The Exif X resolution.
    bool resolution(double& out) const;

    std::vector<uint8_t> rawBlock;
    std::vector<Tag> tags;
};

} // namespace vdr
