#include "io/ImageMetadata.h"

#include <charconv>
#include <cmath>

namespace vdr {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool parseField(const std::string& text, size_t offset, size_t length, int64_t& value)
{
    if (offset + length > text.size())
        return false;
    const char* first = text.data() + offset;
    const auto result = std::from_chars(first, first + length, value);
    return result.ec == std::errc() && result.ptr == first + length;
}

// "YYYY:MM:DD HH:MM:SS" as seconds; false for anything else.
bool parseExifDateTime(const std::string& text, int64_t& seconds)
{
    int64_t year, month, day, hour, minute, second;
    if (!parseField(text, 0, 4, year) || !parseField(text, 5, 2, month) || !parseField(text, 8, 2, day) ||
        !parseField(text, 11, 2, hour) || !parseField(text, 14, 2, minute) || !parseField(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

} // namespace

ImageMetadata::ImageMetadata(const ImageMetadata& other)
    : exif(other.exif ? std::make_unique<ExifData>(*other.exif) : nullptr), text(other.text),
      resolution(other.resolution), captureTimeCached(other.captureTimeCached),
      cachedCaptureTime(other.cachedCaptureTime)
{
}

ImageMetadata& ImageMetadata::operator=(const ImageMetadata& other)
{
    if (this != &other) {
        exif = other.exif ? std::make_unique<ExifData>(*other.exif) : nullptr;
        text = other.text;
        resolution = other.resolution;
        captureTimeCached = other.captureTimeCached;
        cachedCaptureTime = other.cachedCaptureTime;
    }
    return *this;
}

void ImageMetadata::reset()
{
    exif.reset();
    text.clear();
    resolution = 300.0;
    captureTimeCached = false;
    cachedCaptureTime = -1;
}

int64_t ImageMetadata::captureTime()
{
    if (captureTimeCached)
        return cachedCaptureTime;
    captureTimeCached = true;
    cachedCaptureTime = -1;
    std::string when;
    int64_t seconds = 0;
    if (exif && exif->dateTimeOriginal(when) && parseExifDateTime(when, seconds))
        cachedCaptureTime = seconds;
    return cachedCaptureTime;
}

double ImageMetadata::exposureTime() const
{
    double seconds = 0.0;
    std::string text;
    return exif && exif->exposureTimeText(seconds, text) ? seconds : 0.0;
}

bool ImageMetadata::exposureValue(double& out) const
{
    const double t = exposureTime();
    if (!(t > 0.0)) {
        out = -1000.0;
        return false;
    }
    double isoValue = 0.0, n = 0.0;
    std::string text;
    if (!exif || !exif->isoSpeed(isoValue, text) || !(isoValue > 0.0))
        isoValue = 100.0;
    if (!exif || !exif->fNumber(n, text) || !(n > 0.0))
        n = 9.0;
    out = std::log2(n * n * 100.0 / (isoValue * t));
    return true;
}

} // namespace vdr
