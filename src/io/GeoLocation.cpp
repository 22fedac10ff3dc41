#include "io/GeoLocation.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vdr {

namespace {

constexpr wchar_t kDegreeSign = L'\u00B0';

// The integer part of a non-negative value as a rational's numerator; values
// read from Exif or a stored block may lie beyond its range.
uint32_t numerator(double value)
{
    if (!(value > 0.0))
        return 0;
    return value < 4294967295.0 ? uint32_t(value) : 4294967295u;
}

std::locale userLocale()
{
    // Building the user's locale reads the system's locale files, and every
    // document makes several records. The locale follows the environment
    // alone, so it is built again only when the variables that choose it
    // have changed.
    static const char* const names[] = {"LC_ALL",     "LC_CTYPE",          "LC_NUMERIC",   "LC_TIME",
                                        "LC_COLLATE", "LC_MONETARY",       "LC_MESSAGES",  "LC_PAPER",
                                        "LC_NAME",    "LC_ADDRESS",        "LC_TELEPHONE", "LC_MEASUREMENT",
                                        "LC_IDENTIFICATION", "LANG",       "LOCPATH"};
    std::string key;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An unset variable differs from an empty one.
        key += value ? '=' : '-';
        if (value)
            key += value;
        key += '\0';
    }
    static std::mutex lock;
    static std::string builtFor;
    static std::optional<std::locale> built;
    std::lock_guard guard(lock);
    if (built && key == builtFor)
        return *built;
    // A locale name in the environment that the system lacks makes the
    // constructor throw; numbers are then read and shown the classic way.
    try {
        built = std::locale("");
    } catch (const std::runtime_error&) {
        built = std::locale::classic();
    }
    builtFor = std::move(key);
    return *built;
}

// One number read as the stream of `locale` reads it; false (and nothing
// written) when the read fails, also when the locale's grouping rejects it.
bool readNumber(std::wistream& in, double& out)
{
    double value = 0.0;
    if (!(in >> value))
        return false;
    out = value;
    return true;
}

bool parseDms(const std::wstring& text, const std::locale& locale, bool latitude, double& angle)
{
    const wchar_t positive = latitude ? L'N' : L'E';
    const wchar_t negative = latitude ? L'S' : L'W';
    std::wstring work;
    work.reserve(text.size());
    wchar_t hemisphere = 0;
    bool degreeSeen = false;
    int marks = 0;
    for (wchar_t c : text) {
        int mark = 0;
        if (c == positive || c == negative) {
            hemisphere = c;
        } else if (c == kDegreeSign) {
            degreeSeen = true;
        } else if (c == L'\'' || c == L'\u2032') {
            mark = 1;
        } else if (c == L'"' || c == L'\u2033') {
            // The typographic primes that map services show count as the
            // marks they stand for.
            mark = 2;
        } else {
            work += c;
            continue;
        }
        if (mark != 0) {
            if (!degreeSeen)
                return false;
            marks += mark;
        }
        work += L' ';
    }
    if (hemisphere == 0 || (marks != 0 && marks != 1 && marks != 3))
        return false;

    std::wistringstream in(work);
    in.imbue(locale);
    double degrees = 0.0, minutes = 0.0, seconds = 0.0;
    if (!readNumber(in, degrees))
        return false;
    if (marks == 0) {
        if (readNumber(in, minutes))
            readNumber(in, seconds);
    } else if (!readNumber(in, minutes) || (marks == 3 && !readNumber(in, seconds))) {
        return false;
    }
    angle = degrees + minutes / 60.0 + seconds / 3600.0;
    if (hemisphere == negative)
        angle = -angle;
    return true;
}

bool parseDecimal(const std::wstring& text, const std::locale& locale, double& angle)
{
    std::wistringstream in(text);
    in.imbue(locale);
    return readNumber(in, angle);
}

// The number after `key` in the text, read with a decimal point.
bool numberAfter(const std::wstring& text, std::wstring_view key, double& value)
{
    const size_t at = text.find(key);
    return at != std::wstring::npos && parseDecimal(text.substr(at + key.size()), std::locale::classic(), value);
}

bool pairAfter(const std::wstring& text, size_t at, wchar_t separator, double& latitude, double& longitude)
{
    double a = 0.0, b = 0.0;
    if (!parseNumberPair(text.substr(at), separator, a, b))
        return false;
    latitude = a;
    longitude = b;
    return true;
}

void replaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool contains(const std::wstring& text, std::wstring_view part)
{
    return text.find(part) != std::wstring::npos;
}

// A Google Maps "place/" link: the place part as two degree/minute/second
// texts, else the "/@" position after it.
bool parseGooglePlace(const std::wstring& text, size_t placeEnd, double& latitude, double& longitude)
{
    const std::wstring after = text.substr(placeEnd);
    const size_t slash = after.find(L'/');
    std::wstring place = after.substr(0, slash);
    replaceAll(place, L"%C2%B0", std::wstring_view(&kDegreeSign, 1));
    replaceAll(place, L"%22", L"\"");
    const size_t plus = place.find(L'+');
    if (place.find(kDegreeSign) != std::wstring::npos && plus != std::wstring::npos) {
        const bool hasLatitude = parseDms(place.substr(0, plus), std::locale::classic(), true, latitude);
        const bool hasLongitude = parseDms(place.substr(plus + 1), std::locale::classic(), false, longitude);
        return hasLatitude || hasLongitude;
    }
    if (slash == std::wstring::npos)
        return false;
    const std::wstring rest = after.substr(slash);
    const size_t at = rest.find(L"/@");
    return at != std::wstring::npos && pairAfter(rest, at + 2, L',', latitude, longitude);
}

// Whole and fractional parts of |value| as the degree, minute and second
// fields of a display text.
std::wstring dmsText(const std::locale& locale, double value, wchar_t positive, wchar_t negative)
{
    constexpr double maxPart = 59.99999999;
    const double a = std::fabs(value);
    const double degrees = std::trunc(a);
    const double minutes = std::min((a - degrees) * 60.0, maxPart);
    const double shownMinutes = minutes > 0.0 ? std::trunc(minutes) : 0.0;
    const double seconds = std::min((minutes - shownMinutes) * 60.0, maxPart);
    std::wostringstream out;
    out.imbue(locale);
    out << numerator(degrees) << kDegreeSign << L' ' << numerator(shownMinutes) << L"' ";
    out.setf(std::ios::fixed);
    out.precision(2);
    out << (seconds > 0.0 ? seconds : 0.0) << L"\" " << (value >= 0.0 ? positive : negative) << L' ';
    return out.str();
}

std::wstring fixedText(const std::locale& locale, double value, int decimals, std::wstring_view unit)
{
    std::wostringstream out;
    out.imbue(locale);
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value << unit;
    return out.str();
}

// Degrees, minutes and thousandths of a second of |value| as Exif rationals.
GeoLocation::Dms exifDms(double value)
{
    const double a = std::fabs(value);
    const double degrees = std::floor(a);
    const double minutesFull = (a - degrees) * 60.0;
    const double minutes = std::floor(minutesFull);
    const double thousandths = (minutesFull - minutes) * 60000.0;
    return {numerator(degrees), 1, numerator(minutes), 1, numerator(thousandths), 1000};
}

ExifTag::Values firstValue(uint32_t value)
{
    return {value, 0, 0, 0, 0, 0};
}

// ---- The stored block, little-endian.

class BlockWriter {
public:
    explicit BlockWriter(GeoLocation::Block& block) : block_(block) {}
    void u8(uint8_t v) { block_[at_++] = v; }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    void f64(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            u8(uint8_t(bits >> (8 * i)));
    }
private:
    GeoLocation::Block& block_;
    size_t at_ = 0;
};

class BlockReader {
public:
    explicit BlockReader(const GeoLocation::Block& block) : block_(block) {}
    uint8_t u8() { return block_[at_++]; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(u8()) << (8 * i);
        return v;
    }
    double f64()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= uint64_t(u8()) << (8 * i);
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
private:
    const GeoLocation::Block& block_;
    size_t at_ = 0;
};

} // namespace

GeoLocation::GeoLocation() : locale(userLocale()) {}

void GeoLocation::assign(const GeoLocation& other)
{
    if (this != &other)
        *this = other;
}

bool parseDmsAngle(const GeoLocation& record, const std::wstring& text, bool useRecordLocale, bool latitude,
                   double& angle)
{
    return parseDms(text, useRecordLocale ? record.locale : std::locale::classic(), latitude, angle);
}

bool parseDecimalAngle(const GeoLocation& record, const std::wstring& text, bool useRecordLocale, double& angle)
{
    return parseDecimal(text, useRecordLocale ? record.locale : std::locale::classic(), angle);
}

bool parseNumberPair(const std::wstring& text, wchar_t separator, double& first, double& second)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    double a = 0.0, b = 0.0;
    wchar_t between = 0;
    if (!readNumber(in, a) || !in.get(between) || between != separator || !readNumber(in, b))
        return false;
    first = a;
    second = b;
    return true;
}

bool GeoLocation::parseMapLink(const std::wstring& text, double& latitude, double& longitude)
{
    if (contains(text, L"google.")) {
        const size_t place = text.find(L"place/");
        if (place != std::wstring::npos)
            return parseGooglePlace(text, place + 6, latitude, longitude);
        for (std::wstring_view key : {L"ll=", L"/@", L"q=", L"saddr="}) {
            const size_t at = text.find(key);
            if (at != std::wstring::npos)
                return pairAfter(text, at + key.size(), L',', latitude, longitude);
        }
    }
    if (contains(text, L"bing.")) {
        const size_t at = text.find(L"cp=");
        if (at != std::wstring::npos)
            return pairAfter(text, at + 3, L'~', latitude, longitude);
    }
    if (contains(text, L"yahoo.") && contains(text, L"lat=")) {
        double lat = 0.0, lon = 0.0;
        if (!numberAfter(text, L"lat=", lat))
            return false;
        const bool hasLongitude = contains(text, L"lon=");
        if (hasLongitude && !numberAfter(text, L"lon=", lon))
            return false;
        latitude = lat;
        if (hasLongitude)
            longitude = lon;
        return true;
    }
    return false;
}

namespace {

bool parseCoordinate(GeoLocation& g, const std::wstring& text, bool latitudeField)
{
    double& target = latitudeField ? g.latitude : g.longitude;
    if (text.empty()) {
        target = 0.0;
        g.positionValid = false;
        g.positionChanged = true;
        return true;
    }
    // Coordinates are taken as entered, whatever their range. Only a reading
    // in the record's locale that went through its grouping mark and left
    // the range is refused: that is a decimal point read as a grouping mark
    // ("48.858" as 48858 under a German locale), and the reading with a
    // decimal point follows.
    const double limit = latitudeField ? 90.0 : 180.0;
    const auto& numbers = std::use_facet<std::numpunct<wchar_t>>(g.locale);
    const bool grouped = !numbers.grouping().empty() && text.find(numbers.thousands_sep()) != std::wstring::npos;
    double v = 0.0;
    auto usable = [&](bool read, bool recordLocale) {
        return read && !(recordLocale && grouped && std::fabs(v) > limit);
    };
    if (usable(parseDmsAngle(g, text, true, latitudeField, v), true) ||
        usable(parseDmsAngle(g, text, false, latitudeField, v), false) ||
        usable(parseDecimalAngle(g, text, true, v), true) || usable(parseDecimalAngle(g, text, false, v), false)) {
        target = v;
    } else {
        // A coordinate the link does not give becomes 0.
        double lat = 0.0, lon = 0.0;
        if (!GeoLocation::parseMapLink(text, lat, lon))
            return false;
        g.latitude = lat;
        g.longitude = lon;
    }
    g.positionValid = true;
    g.positionChanged = true;
    return true;
}

} // namespace

bool GeoLocation::parseLongitude(const std::wstring& text)
{
    return parseCoordinate(*this, text, false);
}

bool GeoLocation::parseLatitude(const std::wstring& text)
{
    return parseCoordinate(*this, text, true);
}

std::wstring GeoLocation::longitudeText() const
{
    return positionValid ? fixedText(locale, longitude, 8, L"\u00B0") : std::wstring();
}

std::wstring GeoLocation::latitudeText() const
{
    return positionValid ? fixedText(locale, latitude, 8, L"\u00B0") : std::wstring();
}

std::wstring GeoLocation::longitudeDmsText() const
{
    return positionValid ? dmsText(locale, longitude, L'E', L'W') : std::wstring();
}

std::wstring GeoLocation::latitudeDmsText() const
{
    return positionValid ? dmsText(locale, latitude, L'N', L'S') : std::wstring();
}

std::wstring GeoLocation::altitudeText() const
{
    return altitudeValid ? fixedText(locale, altitude, 2, L" m") : std::wstring();
}

std::wstring GeoLocation::directionDegreesText() const
{
    return directionValid ? fixedText(locale, direction, 2, L"\u00B0") : std::wstring();
}

std::wstring GeoLocation::directionText() const
{
    if (!directionValid)
        return {};
    static constexpr const char* names[8] = {
        QT_TRANSLATE_NOOP("GeoLocation", "Norden"), QT_TRANSLATE_NOOP("GeoLocation", "Nordost"),
        QT_TRANSLATE_NOOP("GeoLocation", "Osten"),  QT_TRANSLATE_NOOP("GeoLocation", "Südost"),
        QT_TRANSLATE_NOOP("GeoLocation", "Süden"),  QT_TRANSLATE_NOOP("GeoLocation", "Südwest"),
        QT_TRANSLATE_NOOP("GeoLocation", "Westen"), QT_TRANSLATE_NOOP("GeoLocation", "Nordwest")};
    // Sectors of 45 degrees centred on the eight directions; from 337.5 on
    // (and for anything unreadable) north again.
    const char* name = names[0];
    for (int i = 0; i < 8; ++i)
        if (direction < 22.5 + 45.0 * i) {
            name = names[i];
            break;
        }
    return QCoreApplication::translate("GeoLocation", name).toStdWString();
}

void GeoLocation::writeToExif(ExifData& exif)
{
    if (!positionChanged && !altitudeChanged && !directionChanged)
        return;
    exif.rawBlock.clear();
    exif.rawBlock.shrink_to_fit();

    if (positionChanged && positionValid) {
        latitudeRef[0] = latitude >= 0.0 ? 'N' : 'S';
        longitudeRef[0] = longitude >= 0.0 ? 'E' : 'W';
        latitudeDms = exifDms(latitude);
        longitudeDms = exifDms(longitude);
        exif.setTag(ExifData::tagGpsLatitudeRef, "North or South Latitude", std::string(1, latitudeRef[0]),
                    firstValue(uint8_t(latitudeRef[0])));
        exif.setTag(ExifData::tagGpsLatitude, "Latitude", "", latitudeDms);
        exif.setTag(ExifData::tagGpsLongitudeRef, "East or West Longitude", std::string(1, longitudeRef[0]),
                    firstValue(uint8_t(longitudeRef[0])));
        exif.setTag(ExifData::tagGpsLongitude, "Longitude", "", longitudeDms);
    } else if (positionChanged) {
        for (uint32_t tag : {ExifData::tagGpsLatitudeRef, ExifData::tagGpsLatitude, ExifData::tagGpsLongitudeRef,
                             ExifData::tagGpsLongitude})
            exif.removeTag(tag);
    }

    if (altitudeChanged && altitudeValid) {
        altitudeRef = altitude < 0.0 ? 1 : 0;
        altitudeRational[0] = numerator(std::fabs(altitude) * 100.0 + 0.5);
        altitudeRational[1] = 100;
        exif.setTag(ExifData::tagGpsAltitudeRef, "Altitude reference", "", firstValue(altitudeRef));
        exif.setTag(ExifData::tagGpsAltitude, "Altitude", "", {altitudeRational[0], altitudeRational[1], 0, 0, 0, 0});
    } else if (altitudeChanged) {
        exif.removeTag(ExifData::tagGpsAltitudeRef);
        exif.removeTag(ExifData::tagGpsAltitude);
    }

    if (directionChanged && directionValid) {
        // Rounded hundredths of a degree within one turn: 359.999 becomes 0.
        // The direction is brought into 0 ... 360 first, so that a negative
        // one rounds like its positive twin.
        double turn = std::isfinite(direction) ? std::fmod(direction, 360.0) : 0.0;
        if (turn < 0.0)
            turn += 360.0;
        directionRational[0] = numerator(std::fmod(std::trunc(turn * 100.0 + 0.5), 36000.0));
        directionRational[1] = 100;
        exif.setTag(kExifTagGpsImageDirectionRef, "Reference for direction of image", "T", firstValue('T'));
        exif.setTag(kExifTagGpsImageDirection, "Direction of image", "",
                    {directionRational[0], directionRational[1], 0, 0, 0, 0});
    } else if (directionChanged) {
        exif.removeTag(kExifTagGpsImageDirectionRef);
        exif.removeTag(kExifTagGpsImageDirection);
    }
}

GeoLocation::Block GeoLocation::toBlock() const
{
    Block block{};
    BlockWriter w(block);
    w.f64(longitude);
    w.f64(latitude);
    w.f64(direction);
    w.f64(altitude);
    for (uint32_t v : longitudeDms)
        w.u32(v);
    for (uint32_t v : latitudeDms)
        w.u32(v);
    w.u8(uint8_t(longitudeRef[0]));
    w.u8(uint8_t(longitudeRef[1]));
    w.u8(uint8_t(latitudeRef[0]));
    w.u8(uint8_t(latitudeRef[1]));
    w.u8(positionValid);
    w.u8(positionChanged);
    w.u32(directionRational[0]);
    w.u32(directionRational[1]);
    w.u8(directionValid);
    w.u8(directionChanged);
    w.u32(altitudeRational[0]);
    w.u32(altitudeRational[1]);
    w.u8(altitudeRef);
    w.u8(altitudeValid);
    w.u8(altitudeChanged);
    for (uint8_t v : reserved)
        w.u8(v);
    return block;
}

void GeoLocation::fromBlock(const Block& block)
{
    BlockReader r(block);
    longitude = r.f64();
    latitude = r.f64();
    direction = r.f64();
    altitude = r.f64();
    for (uint32_t& v : longitudeDms)
        v = r.u32();
    for (uint32_t& v : latitudeDms)
        v = r.u32();
    longitudeRef[0] = char(r.u8());
    longitudeRef[1] = char(r.u8());
    latitudeRef[0] = char(r.u8());
    latitudeRef[1] = char(r.u8());
    positionValid = r.u8() != 0;
    positionChanged = r.u8() != 0;
    directionRational[0] = r.u32();
    directionRational[1] = r.u32();
    directionValid = r.u8() != 0;
    directionChanged = r.u8() != 0;
    altitudeRational[0] = r.u32();
    altitudeRational[1] = r.u32();
    altitudeRef = r.u8();
    altitudeValid = r.u8() != 0;
    altitudeChanged = r.u8() != 0;
    for (uint8_t& v : reserved)
        v = r.u8();
}

} // namespace vdr
