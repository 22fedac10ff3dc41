#include "io/ExifData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <unordered_set>

#include "io/SoftwareTexts.h"
#include "platform/Locale.h"

namespace vdr {

namespace {

uint32_t blockLength(const std::vector<uint8_t>& block)
{
    if (block.size() < 2)
        return 0;
    return uint32_t(block[0]) << 8 | block[1];
}

} // namespace

ExifData::ExifData(const ExifData& other)
    : tags(other.tags), makeModelCache_(other.makeModelCache_), focalCache_(other.focalCache_),
      focal35Cache_(other.focal35Cache_), dateCache_(other.dateCache_), exposureCache_(other.exposureCache_),
      isoCache_(other.isoCache_), fNumberCache_(other.fNumberCache_)
{
    const uint32_t length = blockLength(other.rawBlock);
    if (length > 6) {
        const size_t n = length < other.rawBlock.size() ? length : other.rawBlock.size();
        rawBlock.assign(other.rawBlock.begin(), other.rawBlock.begin() + std::ptrdiff_t(n));
    }
}

ExifData& ExifData::operator=(const ExifData& other)
{
    if (this != &other) {
        ExifData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void ExifData::resetCache()
{
    makeModelCache_ = focalCache_ = focal35Cache_ = dateCache_ = exposureCache_ = isoCache_ = fNumberCache_ =
        Cache{};
}

void ExifData::clear()
{
    rawBlock.clear();
    rawBlock.shrink_to_fit();
    tags.clear();
    resetCache();
}

void ExifData::setTag(uint32_t tag, std::string_view name, std::string_view text, const ExifTag::Values& values)
{
    for (ExifTag& t : tags)
        if (t.tag == tag) {
            t.text.assign(text);
            t.values = values;
            return;
        }
    tags.push_back(ExifTag{tag, std::string(name), std::string(text), values});
}

bool ExifData::removeTag(uint32_t tag)
{
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it->tag == tag) {
            tags.erase(it);
            return true;
        }
    return false;
}

const ExifTag* ExifData::find(uint32_t tag) const
{
    for (const ExifTag& t : tags)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

bool ExifData::makeAndModel(std::string& make, std::string& model)
{
    Cache& c = makeModelCache_;
    if (!c.lookedUp) {
        c.lookedUp = true;
        const ExifTag* m = find(tagMake);
        const ExifTag* n = find(tagModel);
        if (m)
            make = m->text;
        if (n)
            model = n->text;
        c.found = m && n;
        if (c.found) {
            c.text = m->text;
            c.text2 = n->text;
        }
        return c.found;
    }
    if (c.found) {
        make = c.text;
        model = c.text2;
    }
    return c.found;
}

namespace {

// The cached look-ups of one number: the first entry that `usable` accepts.
template <typename Usable, typename Value>
bool cachedNumber(const std::vector<ExifTag>& tags, uint32_t tag, bool& lookedUp, bool& found, double& number,
                  double& out, Usable usable, Value value)
{
    if (!lookedUp) {
        lookedUp = true;
        for (const ExifTag& t : tags)
            if (t.tag == tag && usable(t)) {
                found = true;
                number = value(t);
                break;
            }
    }
    if (found)
        out = number;
    return found;
}

} // namespace

bool ExifData::focalLength(double& millimetres)
{
    Cache& c = focalCache_;
    return cachedNumber(
        tags, tagFocalLength, c.lookedUp, c.found, c.number, millimetres,
        [](const ExifTag& t) { return t.values[0] != 0 && t.values[1] != 0; },
        [](const ExifTag& t) { return double(t.values[0]) / double(t.values[1]); });
}

bool ExifData::focalLength35mm(double& millimetres)
{
    Cache& c = focal35Cache_;
    return cachedNumber(
        tags, tagFocalLength35mm, c.lookedUp, c.found, c.number, millimetres,
        [](const ExifTag& t) { return t.values[0] != 0; }, [](const ExifTag& t) { return double(t.values[0]); });
}

bool ExifData::exposureTimeText(double& seconds, std::string& text)
{
    Cache& c = exposureCache_;
    if (c.lookedUp) {
        seconds = c.number;
        if (c.found)
            text = c.text;
        return c.found;
    }
    c.lookedUp = true;
    const ExifTag* t = find(tagExposureTime);
    if (!t) {
        seconds = 0.0;
        return false;
    }
    {
        platform::ScopedThreadLocale cLocale(platform::ScopedThreadLocale::Kind::C);
        seconds = std::strtod(t->text.c_str(), nullptr);
    }
    const uint32_t n = t->values[0];
    const uint32_t d = t->values[1];
    if (n == 0 || d == 0)
        return false;
    seconds = double(n) / double(d);
    char buffer[64];
    platform::ScopedThreadLocale cLocale(platform::ScopedThreadLocale::Kind::C);
    // 64 bits: ten times a numerator above 429,496,729 overflows 32.
    if (uint64_t(d) >= 10u * uint64_t(n)) {
        std::snprintf(buffer, sizeof buffer, "1/%d s", int32_t(float(d) / float(n) + 0.5f));
    } else if (d > n) {
        const uint32_t q = d / n;
        const float ratio = float(d) / float(n);
        if (ratio == float(q))
            std::snprintf(buffer, sizeof buffer, "1/%u s", q);
        else
            std::snprintf(buffer, sizeof buffer, "1/%.1f s", double(ratio));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f s", double(float(n) / float(d)));
    }
    c.found = true;
    c.number = seconds;
    c.text = buffer;
    text = c.text;
    return true;
}

bool ExifData::isoSpeed(double& value, std::string& text)
{
    Cache& c = isoCache_;
    if (!c.lookedUp) {
        c.lookedUp = true;
        const ExifTag* t = find(tagIso);
        if (t && t->values[0] != 0) {
            c.found = true;
            c.number = double(t->values[0]);
            c.text = std::to_string(t->values[0]);
        }
    }
    value = c.found ? c.number : 0.0;
    if (c.found)
        text = c.text;
    return c.found;
}

bool ExifData::fNumber(double& value, std::string& text)
{
    Cache& c = fNumberCache_;
    if (!c.lookedUp) {
        c.lookedUp = true;
        const ExifTag* t = find(tagFNumber);
        if (t && t->values[0] != 0 && t->values[1] != 0) {
            c.found = true;
            c.number = double(t->values[0]) / double(t->values[1]);
            std::ostringstream out;
            // A user locale name the system lacks makes the constructor
            // throw; the number is then shown the classic way.
            try {
                out.imbue(std::locale(""));
            } catch (const std::runtime_error&) {
                out.imbue(std::locale::classic());
            }
            out.precision(2);
            out << c.number;
            c.text = "f / " + out.str();
        }
    }
    value = c.found ? c.number : 0.0;
    if (c.found)
        text = c.text;
    return c.found;
}

bool ExifData::dateTimeOriginal(std::string& text)
{
    Cache& c = dateCache_;
    if (!c.lookedUp) {
        c.lookedUp = true;
        if (const ExifTag* t = find(tagDateTimeOriginal)) {
            c.found = true;
            c.text = t->text;
        }
    }
    if (c.found)
        text = c.text;
    return c.found;
}

bool ExifData::resolution(double& dpi) const
{
    for (const ExifTag& t : tags)
        if (t.tag == tagXResolution && t.values[0] != 0 && t.values[1] != 0) {
            dpi = double(t.values[0]) / double(t.values[1]);
            return true;
        }
    return false;
}

bool ExifData::orientation(int32_t& out) const
{
    const ExifTag* t = find(tagOrientation);
    if (!t)
        return false;
    if (t->text.size() > 1) {
        const char* p = t->text.c_str() + 1;
        while (*p == ' ' || *p == '\t')
            ++p;
        int64_t v = 0;
        for (; *p >= '0' && *p <= '9' && v < 0x7FFFFFFF; ++p)
            v = v * 10 + (*p - '0');
        out = int32_t(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
    }
    return true;
}

namespace {

bool gpsPair(const std::vector<ExifTag>& tags, uint32_t valueTag, uint32_t refTag, const ExifTag*& value,
             const ExifTag*& ref)
{
    for (const ExifTag& t : tags)
        if (t.tag == valueTag)
            for (const ExifTag& r : tags)
                if (r.tag == refTag) {
                    value = &t;
                    ref = &r;
                    return true;
                }
    return false;
}

bool gpsCoordinate(const std::vector<ExifTag>& tags, uint32_t valueTag, uint32_t refTag,
                   ExifTag::Values& values, char ref[2])
{
    const ExifTag* v = nullptr;
    const ExifTag* r = nullptr;
    if (!gpsPair(tags, valueTag, refTag, v, r))
        return false;
    ref[0] = r->text.empty() ? '\0' : r->text[0];
    ref[1] = '\0';
    values = v->values;
    return true;
}

} // namespace

bool ExifData::gpsLatitude(ExifTag::Values& values, char ref[2]) const
{
    return gpsCoordinate(tags, tagGpsLatitude, tagGpsLatitudeRef, values, ref);
}

bool ExifData::gpsLongitude(ExifTag::Values& values, char ref[2]) const
{
    return gpsCoordinate(tags, tagGpsLongitude, tagGpsLongitudeRef, values, ref);
}

bool ExifData::gpsAltitude(uint32_t values[2], uint8_t& ref) const
{
    const ExifTag* v = nullptr;
    const ExifTag* r = nullptr;
    if (!gpsPair(tags, tagGpsAltitude, tagGpsAltitudeRef, v, r))
        return false;
    ref = uint8_t(r->values[0] & 0xFF);
    values[0] = v->values[0];
    values[1] = v->values[1];
    return true;
}

bool ExifData::rawTiff(uint8_t*& data, uint32_t& length)
{
    uint32_t l = blockLength(rawBlock);
    if (l > rawBlock.size())
        l = uint32_t(rawBlock.size());
    if (l < 20)
        return false;
    data = rawBlock.data() + 8;
    length = l - 8;
    return true;
}

void ExifData::patchRawBlock(double dpi)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!rawTiff(data, length))
        return;
    patchExifSoftwareText(data, length);
    if (dpi >= 0.0)
        patchExifResolution(data, length, float(dpi));
}

// ---------------------------------------------------------------------------
// TIFF walk over the directory chain of untrusted data: every directory,
// entry and value it hands on lies inside the data, and a directory offset
// met twice ends it.

namespace {

struct TiffEntry {
    uint32_t at = 0; // offset of the 12-byte entry
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0; // value or value offset
};

class TiffWalk {
public:
    TiffWalk(const uint8_t* data, uint32_t length) : data_(data), length_(length) {}

    // Calls visit(entry) for each entry until it answers false; false when
    // the header is not recognised.
    template <typename Visit>
    bool run(Visit visit) const
    {
        if (length_ < 12)
            return false;
        const uint8_t* d = data_;
        uint32_t offset = 0;
        if (d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0 && d[6] == 0 && d[7] == 0) {
            bigEndian_ = false;
            offset = uint32_t(d[4]) + 256u * d[5];
        } else if (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42 && d[4] == 0 && d[5] == 0) {
            bigEndian_ = true;
            offset = 256u * d[6] + d[7];
        } else {
            return false;
        }
        std::unordered_set<uint32_t> visited;
        while (offset != 0 && uint64_t(offset) + 2 <= length_ && visited.insert(offset).second) {
            const uint32_t count = get16(offset);
            if (count == 0)
                break;
            uint64_t at = uint64_t(offset) + 2;
            for (uint32_t i = 0; i < count; ++i, at += 12) {
                if (at + 12 > length_)
                    return true;
                TiffEntry e;
                e.at = uint32_t(at);
                e.tag = get16(e.at);
                e.type = get16(e.at + 2);
                e.count = get32(e.at + 4);
                e.value = get32(e.at + 8);
                if (!visit(e))
                    return true;
            }
            if (at + 4 > length_)
                break;
            offset = get32(uint32_t(at));
        }
        return true;
    }

    bool bigEndian() const { return bigEndian_; }

private:
    uint16_t get16(uint32_t at) const
    {
        const uint8_t* p = data_ + at;
        return bigEndian_ ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t get32(uint32_t at) const
    {
        const uint8_t* p = data_ + at;
        return bigEndian_ ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                          : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    const uint8_t* data_;
    uint32_t length_;
    mutable bool bigEndian_ = false;
};

constexpr uint16_t kTiffAscii = 2;

} // namespace

void patchExifSoftwareText(uint8_t* tiff, uint32_t length)
{
    if (!tiff)
        return;
    const size_t fullLength = std::strlen(kSoftwareText);
    const size_t shortLength = std::strlen(kShortSoftwareText);
    TiffWalk walk(tiff, length);
    walk.run([&](const TiffEntry& e) {
        if (e.tag != ExifData::tagSoftware)
            return true;
        // The longest text that fits whole with its terminator: a field the
        // full text fills exactly (the program's own earlier output) keeps
        // the version and edition the about box names.
        if (e.type != kTiffAscii || e.count < shortLength + 1 || e.value >= 65535u ||
            uint64_t(e.value) + e.count > length)
            return false;
        uint8_t* field = tiff + e.value;
        std::memset(field, 0, e.count);
        const char* text = e.count >= fullLength + 1 ? kSoftwareText : kShortSoftwareText;
        const size_t n = std::strlen(text);
        std::memcpy(field, text, n < e.count - 1 ? n : e.count - 1);
        return false;
    });
}

void patchExifResolution(uint8_t* tiff, uint32_t length, float dpi)
{
    if (!tiff)
        return;
    const float scaled = dpi * 10.0f + 0.5f;
    const int32_t value = scaled >= 2147483520.0f ? 2147483647 : scaled > 0.0f ? int32_t(scaled) : 0;
    int patched = 0;
    TiffWalk walk(tiff, length);
    walk.run([&](const TiffEntry& e) {
        if (e.tag != ExifData::tagXResolution && e.tag != ExifData::tagYResolution)
            return true;
        if (uint64_t(e.value) + 8 > length)
            return true;
        writeTiffRational(tiff, value, int32_t(e.value), walk.bigEndian());
        return ++patched < 2;
    });
}

void writeTiffRational(uint8_t* tiff, int32_t value, int32_t offset, bool bigEndian)
{
    uint8_t* p = tiff + offset;
    const uint32_t v = uint32_t(value);
    if (bigEndian) {
        const uint8_t bytes[8] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 0, 0, 0, 10};
        std::memcpy(p, bytes, 8);
    } else {
        const uint8_t bytes[8] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24), 10, 0, 0, 0};
        std::memcpy(p, bytes, 8);
    }
}

} // namespace vdr
