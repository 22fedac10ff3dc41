#pragma once

// The Exif record of an image as the image plug-ins deliver it: an ordered
// tag list (name, text and up to three rationals per tag) and the raw Exif
// block exactly as the file carried it. The program never parses Exif
// itself beyond the few camera values asked for here, and the two in-place
// patches of a carried-over block before it is written again.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vdr {

struct ExifTag {
    // Three rationals: numerator 0, denominator 0, numerator 1, ... A tag
    // with one integer value carries it in numerator 0.
    using Values = std::array<uint32_t, 6>;

    uint32_t tag = 0;
    std::string name;
    std::string text;
    Values values{};
};

class ExifData {
public:
    static constexpr uint32_t tagGpsLatitudeRef = 1;
    static constexpr uint32_t tagGpsLatitude = 2;
    static constexpr uint32_t tagGpsLongitudeRef = 3;
    static constexpr uint32_t tagGpsLongitude = 4;
    static constexpr uint32_t tagGpsAltitudeRef = 5;
    static constexpr uint32_t tagGpsAltitude = 6;
    static constexpr uint32_t tagMake = 271;
    static constexpr uint32_t tagModel = 272;
    static constexpr uint32_t tagOrientation = 274;
    static constexpr uint32_t tagXResolution = 282;
    static constexpr uint32_t tagYResolution = 283;
    static constexpr uint32_t tagSoftware = 305;
    static constexpr uint32_t tagExposureTime = 33434;
    static constexpr uint32_t tagFNumber = 33437;
    static constexpr uint32_t tagIso = 34855;
    static constexpr uint32_t tagDateTimeOriginal = 36867;
    static constexpr uint32_t tagFocalLength = 37386;
    static constexpr uint32_t tagFocalLength35mm = 41989;

    ExifData() = default;
    // Copies caches and tags; the raw block only when its stated length L
    // is above 6, and then its first L bytes.
    ExifData(const ExifData& other);
    ExifData& operator=(const ExifData& other);
    ExifData(ExifData&&) noexcept = default;
    ExifData& operator=(ExifData&&) noexcept = default;

    // Forgets every cached look-up.
    void resetCache();
    // Releases the raw block and the tag list; the caches are cleared too.
    void clear();

    // Replaces the text and values of the first entry with this tag (its
    // name and place stay), or appends a new entry.
    void setTag(uint32_t tag, std::string_view name, std::string_view text,
                const ExifTag::Values& values = {});
    // Erases the first entry with this tag; false when there is none.
    bool removeTag(uint32_t tag);
    const ExifTag* find(uint32_t tag) const;

    // Look-ups. Cached ones answer from their cache after the first call,
    // found or not; setTag and removeTag do not invalidate it.
    // Make and model: true only when both are present; each output is
    // written as soon as its tag is met.
    bool makeAndModel(std::string& make, std::string& model);
    bool focalLength(double& millimetres);
    bool focalLength35mm(double& millimetres);
    // Display text as "1/250 s", "1/2.5 s" or "1.30 s".
    bool exposureTimeText(double& seconds, std::string& text);
    bool isoSpeed(double& value, std::string& text);
    // Text "f / 2.8", the number in the user's locale.
    bool fNumber(double& value, std::string& text);
    bool dateTimeOriginal(std::string& text);
    // Uncached.
    bool resolution(double& dpi) const;
    // True whenever the tag is present; the number after the text's first
    // character ("x6", " 6") is stored only when the text is longer than one.
    bool orientation(int32_t& out) const;
    bool gpsLatitude(ExifTag::Values& values, char ref[2]) const;
    bool gpsLongitude(ExifTag::Values& values, char ref[2]) const;
    bool gpsAltitude(uint32_t values[2], uint8_t& ref) const;

    // The TIFF data of the raw block (from byte 8) and their length L - 8,
    // where L is the big-endian length in bytes 0-1 bounded by the block.
    // False (nothing to walk) when the block is shorter than 20 bytes.
    bool rawTiff(uint8_t*& data, uint32_t& length);
    // Just before a write: the Software value always, the resolution
    // values when dpi is 0 or more.
    void patchRawBlock(double dpi);

    std::vector<ExifTag> tags;
    // Bytes 0-1: big-endian length L of the whole block; 2-7 "Exif\0\0";
    // TIFF data from byte 8. Empty when there is none.
    std::vector<uint8_t> rawBlock;

private:
    struct Cache {
        bool lookedUp = false;
        bool found = false;
        double number = 0.0;
        std::string text;
        std::string text2;
    };
    Cache makeModelCache_, focalCache_, focal35Cache_, dateCache_, exposureCache_, isoCache_, fNumberCache_;
};

// Rewrites the Software value (tag 305, ASCII) of TIFF data with the
// software text, or the short one when the field is too small for the full
// text; leaves a field too small for the short one unchanged.
void patchExifSoftwareText(uint8_t* tiff, uint32_t length);
// Writes dpi as the rational (dpi x 10 + 0.5) / 10 into the first two
// XResolution or YResolution entries.
void patchExifResolution(uint8_t* tiff, uint32_t length, float dpi);
// The 8-byte RATIONAL value/10 at `offset` in the data's byte order; the
// caller has checked that offset + 8 lies within the data.
void writeTiffRational(uint8_t* tiff, int32_t value, int32_t offset, bool bigEndian);

} // namespace vdr
