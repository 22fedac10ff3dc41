#pragma once

// The geotag of a panorama: latitude, longitude, altitude and the compass
// direction of its centre. Read from the Exif GPS tags of the input images,
// edited as text by the user (decimal degrees, degrees/minutes/seconds with
// a hemisphere letter, or a link copied from a web map), stored in the
// project as a fixed block of 135 bytes and written into the Exif GPS tags
// of every saved image.
//
// The changed flags say that the user edited a value since it was read from
// Exif: only changed values are written back. An edit that empties a field
// clears its valid flag and sets its changed flag, which removes the tags
// from the saved image.

#include <array>
#include <cstdint>
#include <locale>
#include <string>

#include "io/ExifData.h"

namespace vdr {

// The GPS tags of the image direction (reference "T": true north).
inline constexpr uint32_t kExifTagGpsImageDirectionRef = 16;
inline constexpr uint32_t kExifTagGpsImageDirection = 17;

class GeoLocation {
public:
    static constexpr size_t kBlockSize = 135;
    using Block = std::array<uint8_t, kBlockSize>;
    // Degrees, minutes, seconds as three rationals (numerator, denominator).
    using Dms = ExifTag::Values;

    // The defaults below and the user's locale (the classic one when the
    // environment names a locale the system lacks).
    GeoLocation();

    // Copies another record's locale and geotag values; what surrounds the
    // record in its owner is not touched.
    void assign(const GeoLocation& other);

    // The location dialog's fields. An empty text clears the position; a
    // text no form can read returns false and changes nothing. A map link
    // sets both coordinates.
    bool parseLongitude(const std::wstring& text);
    bool parseLatitude(const std::wstring& text);
    // Google, Bing and Yahoo map links; only the coordinates the link holds
    // are written. Numbers use a decimal point.
    static bool parseMapLink(const std::wstring& text, double& latitude, double& longitude);

    // Display texts in the record's locale, empty while the value is not
    // valid: "40,68925000°", "40° 41' 21,30\" N ", "12,35 m", "359,00°" and
    // the compass name.
    std::wstring longitudeText() const;
    std::wstring latitudeText() const;
    std::wstring longitudeDmsText() const;
    std::wstring latitudeDmsText() const;
    std::wstring altitudeText() const;
    std::wstring directionDegreesText() const;
    std::wstring directionText() const;

    // Before an image is saved: puts the changed values into its Exif tags
    // (removing those of a cleared value) and drops the raw Exif block, so
    // that the writer builds the Exif from the tag list. Nothing happens when
    // no value changed; the flags stay set, so every later save writes the
    // same tags again.
    void writeToExif(ExifData& exif);

    // The stored block: the fields below, little-endian, in order.
    Block toBlock() const;
    void fromBlock(const Block& block);

    std::locale locale;

    double longitude = 0.0; // west negative
    double latitude = 0.0;  // south negative
    double direction = 0.0; // degrees
    double altitude = 0.0;  // metres, below sea level negative
    Dms longitudeDms{0, 1, 0, 1, 0, 1};
    Dms latitudeDms{0, 1, 0, 1, 0, 1};
    char longitudeRef[2] = {'W', 0};
    char latitudeRef[2] = {'N', 0};
    bool positionValid = false;
    bool positionChanged = false;
    uint32_t directionRational[2] = {0, 1};
    bool directionValid = false;
    bool directionChanged = false;
    uint32_t altitudeRational[2] = {0, 1};
    uint8_t altitudeRef = 0; // 1 below sea level
    bool altitudeValid = false;
    bool altitudeChanged = false;
    std::array<uint8_t, 28> reserved{};
};

// Degrees, minutes and seconds with a hemisphere letter (W/E for a
// longitude, N/S for a latitude; upper case), the degree sign and the
// minute and second marks optional; read with the record's locale or the
// classic one. West and south are negative.
bool parseDmsAngle(const GeoLocation& record, const std::wstring& text, bool useRecordLocale, bool latitude,
                   double& angle);
// One decimal number at the start of the text; what follows is ignored.
bool parseDecimalAngle(const GeoLocation& record, const std::wstring& text, bool useRecordLocale, double& angle);
// Two numbers with a decimal point joined by `separator` ("48.85,2.29");
// what follows the second is ignored.
bool parseNumberPair(const std::wstring& text, wchar_t separator, double& first, double& second);

} // namespace vdr
