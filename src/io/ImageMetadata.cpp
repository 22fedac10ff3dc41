#include "io/ImageMetadata.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace vdr {

namespace {

bool isLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Leap years among 1 ... y (y >= 0).
int64_t leapYearsUpTo(int64_t y)
{
    return y / 4 - y / 100 + y / 400;
}

} // namespace

int64_t parseExifDateTime(const std::string& text)
{
    if (text.size() < 4)
        return -1;
    for (size_t i = 0; i < 4; ++i)
        if (text[i] < '0' || text[i] > '9')
            return -1;

    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // A failed read stores 0 (or the limit on overflow) in its field and
    // stops the stream, so every later field stays 0.
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    in >> year >> separator >> month >> separator >> day >> hour >> separator >> minute >> separator >> second;
    if (month > 12)
        return -1;

    constexpr int64_t dayLength = 86400;
    int64_t t = 0;
    // The sum over the years 1970 ... year - 1 in closed form, so that a
    // huge year answers at once.
    if (year > 1970) {
        const int64_t years = int64_t(year) - 1970;
        const int64_t leapDays = leapYearsUpTo(int64_t(year) - 1) - leapYearsUpTo(1969);
        t += years * 365 * dayLength + leapDays * dayLength;
    }
    static constexpr int32_t monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t m = 1; m < month; ++m)
        t += dayLength * (monthDays[m - 1] + (m == 2 && isLeapYear(year) ? 1 : 0));
    t += dayLength * (int64_t(day) - 1) + 3600 * int64_t(hour) + 60 * int64_t(minute) + int64_t(second);
    return t;
}

ImageMetadata::ImageMetadata(const ImageMetadata& other)
    : exif(other.exif ? std::make_unique<ExifData>(*other.exif) : nullptr), text(other.text),
      resolution(other.resolution), captureTimeKnown(other.captureTimeKnown),
      cachedCaptureTime(other.cachedCaptureTime)
{
}

ImageMetadata& ImageMetadata::operator=(const ImageMetadata& other)
{
    if (this != &other) {
        exif = other.exif ? std::make_unique<ExifData>(*other.exif) : nullptr;
        text = other.text;
        resolution = other.resolution;
        captureTimeKnown = other.captureTimeKnown;
        cachedCaptureTime = other.cachedCaptureTime;
    }
    return *this;
}

void ImageMetadata::reset()
{
    exif.reset();
    text.clear();
    resolution = 300.0;
    captureTimeKnown = false;
    cachedCaptureTime = -1;
}

int64_t ImageMetadata::captureTime()
{
    if (captureTimeKnown)
        return cachedCaptureTime;
    captureTimeKnown = true;
    cachedCaptureTime = -1;
    std::string when;
    if (exif && exif->dateTimeOriginal(when))
        cachedCaptureTime = parseExifDateTime(when);
    return cachedCaptureTime;
}

double ImageMetadata::exposureTime() const
{
    double seconds = 0.0;
    std::string shown;
    return exif && exif->exposureTimeText(seconds, shown) ? seconds : 0.0;
}

bool ImageMetadata::exposureValue(double& ev) const
{
    const double t = exposureTime();
    if (!(t > 0.0)) {
        ev = -1000.0;
        return false;
    }
    double iso = 0.0, fNumber = 0.0;
    std::string shown;
    // exposureTime found the record, so exif is set here.
    exif->isoSpeed(iso, shown);
    exif->fNumber(fNumber, shown);
    const double n = fNumber > 0.0 ? fNumber : 9.0;
    const double isoUsed = iso > 0.0 ? iso : 100.0;
    ev = std::log2(n * 100.0 * n / (isoUsed * t));
    return fNumber > 0.0 && iso > 0.0;
}

} // namespace vdr
