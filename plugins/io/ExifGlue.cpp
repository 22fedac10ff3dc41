#include "ExifGlue.h"

#include "PluginSupport.h"

#include <libexif/exif-data.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-tag.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace vdr::pio {

namespace {

std::string decimal(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

struct TagValues {
    std::string text;
    int32_t v[6] = {0, 0, 0, 0, 0, 0};
};

TagValues valuesOf(ExifEntry* e, ExifByteOrder order)
{
    TagValues out;
    char buffer[1024] = {};
    const size_t unit = exif_format_get_size(e->format);
    const unsigned long count = unit ? std::min<unsigned long>(e->components, e->size / unit) : 0;
    switch (e->format) {
    case EXIF_FORMAT_RATIONAL:
        for (unsigned long i = 0; i < count && i < 3; ++i) {
            const ExifRational r = exif_get_rational(e->data + i * unit, order);
            out.v[2 * i] = int32_t(r.numerator);
            out.v[2 * i + 1] = int32_t(r.denominator);
        }
        break;
    case EXIF_FORMAT_SRATIONAL:
        for (unsigned long i = 0; i < count && i < 3; ++i) {
            const ExifSRational r = exif_get_srational(e->data + i * unit, order);
            out.v[2 * i] = r.numerator;
            out.v[2 * i + 1] = r.denominator;
        }
        break;
    case EXIF_FORMAT_SHORT:
        if (count)
            out.v[0] = exif_get_short(e->data, order), out.v[1] = 1;
        break;
    case EXIF_FORMAT_SSHORT:
        if (count)
            out.v[0] = exif_get_sshort(e->data, order), out.v[1] = 1;
        break;
    case EXIF_FORMAT_LONG:
        if (count)
            out.v[0] = int32_t(exif_get_long(e->data, order)), out.v[1] = 1;
        break;
    case EXIF_FORMAT_SLONG:
        if (count)
            out.v[0] = exif_get_slong(e->data, order), out.v[1] = 1;
        break;
    case EXIF_FORMAT_BYTE:
        if (count)
            out.v[0] = e->data[0], out.v[1] = 1;
        break;
    case EXIF_FORMAT_ASCII:
        // Reference letters travel as their character code too.
        if (count && e->data[0])
            out.v[0] = e->data[0], out.v[1] = 1;
        break;
    default:
        break;
    }
    exif_entry_get_value(e, buffer, sizeof buffer - 1);
    out.text = buffer;
    switch (e->tag) {
    case EXIF_TAG_ORIENTATION:
        // The record's reader skips the first character.
        out.text.assign(1, ' ');
        out.text += std::to_string(out.v[0]);
        break;
    case EXIF_TAG_EXPOSURE_TIME:
        if (out.v[1] != 0)
            out.text = decimal(double(uint32_t(out.v[0])) / double(uint32_t(out.v[1])));
        break;
    case EXIF_TAG_ISO_SPEED_RATINGS:
    case EXIF_TAG_FOCAL_LENGTH_IN_35MM_FILM:
        out.text = std::to_string(out.v[0]);
        break;
    default:
        break;
    }
    return out;
}

} // namespace

const uint8_t* skipExifHeader(const uint8_t* data, size_t& size)
{
    if (size >= 6 && std::memcmp(data, "Exif", 4) == 0) {
        size -= 6;
        return data + 6;
    }
    return data;
}

void deliverExif(PluginParamBlock& block, const uint8_t* tiff, size_t size)
{
    if (!block.exif || size < 8 || size > (size_t(1) << 28))
        return;
    ExifPtr data = loadExif(tiff, size);
    if (!data)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    if (block.exifSetTag) {
        for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS}) {
            ExifContent* content = data->ifd[ifd];
            if (!content)
                continue;
            for (unsigned i = 0; i < content->count; ++i) {
                ExifEntry* e = content->entries[i];
                if (!e || !e->data)
                    continue;
                const char* name = exif_tag_get_name_in_ifd(e->tag, ifd);
                const TagValues v = valuesOf(e, order);
                block.exifSetTag(block.exif, int32_t(e->tag), name ? name : "", v.text.c_str(), v.v[0], v.v[1],
                                 v.v[2], v.v[3], v.v[4], v.v[5]);
            }
        }
    }
    // The raw block: two bytes of length, the "Exif" header, the TIFF data.
    const size_t length = size + 8;
    if (block.exifRawBlock && block.memAllocate && length <= 65535) {
        uint8_t* raw = static_cast<uint8_t*>(block.memAllocate(uint32_t(length)));
        if (raw) {
            raw[0] = uint8_t(length >> 8);
            raw[1] = uint8_t(length & 0xFF);
            std::memcpy(raw + 2, "Exif\0\0", 6);
            std::memcpy(raw + 8, tiff, size);
            if (*block.exifRawBlock && block.memFree)
                block.memFree(*block.exifRawBlock);
            *block.exifRawBlock = raw;
        }
    }
}

bool patchOrientationToUpright(uint8_t* tiff, size_t size)
{
    if (size < 8)
        return false;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return false;
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const uint64_t ifd = u32(4);
    if (ifd + 2 > size)
        return false;
    const uint32_t count = u16(size_t(ifd));
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = ifd + 2 + 12ull * i;
        if (at + 12 > size)
            break;
        if (u16(size_t(at)) == EXIF_TAG_ORIENTATION && u16(size_t(at) + 2) == EXIF_FORMAT_SHORT) {
            uint8_t* value = tiff + at + 8;
            value[0] = little ? 1 : 0;
            value[1] = little ? 0 : 1;
            break;
        }
    }
    return true;
}

namespace {

struct ListedTag {
    uint16_t tag;
    ExifIfd ifd;
    ExifFormat format;
    int components; // 0: text length + 1
};

// The tags written when no raw block is carried.
constexpr ListedTag kListedTags[] = {
    {271, EXIF_IFD_0, EXIF_FORMAT_ASCII, 0},      {272, EXIF_IFD_0, EXIF_FORMAT_ASCII, 0},
    {274, EXIF_IFD_0, EXIF_FORMAT_SHORT, 1},      {282, EXIF_IFD_0, EXIF_FORMAT_RATIONAL, 1},
    {283, EXIF_IFD_0, EXIF_FORMAT_RATIONAL, 1},   {305, EXIF_IFD_0, EXIF_FORMAT_ASCII, 0},
    {306, EXIF_IFD_0, EXIF_FORMAT_ASCII, 0},      {33434, EXIF_IFD_EXIF, EXIF_FORMAT_RATIONAL, 1},
    {33437, EXIF_IFD_EXIF, EXIF_FORMAT_RATIONAL, 1}, {34855, EXIF_IFD_EXIF, EXIF_FORMAT_SHORT, 1},
    {36867, EXIF_IFD_EXIF, EXIF_FORMAT_ASCII, 0}, {37386, EXIF_IFD_EXIF, EXIF_FORMAT_RATIONAL, 1},
    {41989, EXIF_IFD_EXIF, EXIF_FORMAT_SHORT, 1}, {1, EXIF_IFD_GPS, EXIF_FORMAT_ASCII, 2},
    {2, EXIF_IFD_GPS, EXIF_FORMAT_RATIONAL, 3},   {3, EXIF_IFD_GPS, EXIF_FORMAT_ASCII, 2},
    {4, EXIF_IFD_GPS, EXIF_FORMAT_RATIONAL, 3},   {5, EXIF_IFD_GPS, EXIF_FORMAT_BYTE, 1},
    {6, EXIF_IFD_GPS, EXIF_FORMAT_RATIONAL, 1},   {16, EXIF_IFD_GPS, EXIF_FORMAT_ASCII, 2},
    {17, EXIF_IFD_GPS, EXIF_FORMAT_RATIONAL, 1},
};

} // namespace

std::vector<uint8_t> exifToEmbed(const PluginParamBlock& block)
{
    std::vector<uint8_t> tiff;
    if (!block.exif)
        return tiff;
    if (block.exifRawBlock && *block.exifRawBlock) {
        const uint8_t* raw = *block.exifRawBlock;
        const size_t length = size_t(raw[0]) << 8 | raw[1];
        if (length > 16) {
            tiff.assign(raw + 8, raw + length);
            patchOrientationToUpright(tiff.data(), tiff.size());
            return tiff;
        }
    }
    if (!block.exifTagText)
        return tiff;
    ExifPtr data = newExif();
    if (!data)
        return tiff;
    bool any = false;
    bool gps = false;
    for (const ListedTag& t : kListedTags) {
        char text[1024] = {};
        int32_t v[6] = {};
        const bool found = block.exifTagText(block.exif, t.tag, text, int32_t(sizeof text), v) != 0;
        if (!found && t.tag != 274)
            continue;
        const ExifByteOrder order = EXIF_BYTE_ORDER_INTEL;
        uint8_t bytes[1100] = {};
        unsigned components = unsigned(t.components);
        switch (t.format) {
        case EXIF_FORMAT_ASCII: {
            size_t n = std::strlen(text);
            if (t.components == 2) { // a reference letter
                if (n == 0 && v[0] > 0 && v[0] < 128)
                    text[0] = char(v[0]), text[1] = 0, n = 1;
                n = std::min<size_t>(n, 1);
            }
            if (n == 0)
                continue;
            std::memcpy(bytes, text, n);
            components = unsigned(n + 1);
            break;
        }
        case EXIF_FORMAT_SHORT:
            exif_set_short(bytes, order, uint16_t(t.tag == 274 ? 1 : v[0]));
            break;
        case EXIF_FORMAT_BYTE:
            bytes[0] = uint8_t(v[0]);
            break;
        default: // rationals
            for (int i = 0; i < t.components; ++i)
                exif_set_rational(bytes + 8 * i, order, ExifRational{uint32_t(v[2 * i]), uint32_t(v[2 * i + 1])});
            break;
        }
        addExifEntry(data.get(), t.ifd, t.tag, t.format, components, bytes);
        any = any || t.tag != 274;
        gps = gps || t.ifd == EXIF_IFD_GPS;
    }
    if (!any)
        return tiff;
    if (gps) {
        const uint8_t version[4] = {2, 2, 0, 0};
        addExifEntry(data.get(), EXIF_IFD_GPS, 0, EXIF_FORMAT_BYTE, 4, version);
    }
    return saveExif(data.get());
}

ExifPtr loadExif(const uint8_t* tiff, size_t size)
{
    std::vector<uint8_t> withHeader(size + 6);
    std::memcpy(withHeader.data(), "Exif\0\0", 6);
    std::memcpy(withHeader.data() + 6, tiff, size);
    ExifPtr data(exif_data_new());
    if (!data)
        return data;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), withHeader.data(), unsigned(withHeader.size()));
    return data;
}

ExifPtr newExif()
{
    ExifPtr data(exif_data_new());
    if (data) {
        exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_INTEL);
        exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    }
    return data;
}

void addExifEntry(::ExifData* data, ExifIfd ifd, uint16_t tag, ExifFormat format, unsigned components,
                  const void* bytes)
{
    ExifEntry* e = exif_entry_new();
    if (!e)
        return;
    e->tag = ExifTag(tag);
    e->format = format;
    e->components = components;
    e->size = unsigned(exif_format_get_size(format)) * components;
    // libexif frees entry data with free().
    e->data = static_cast<unsigned char*>(std::calloc(1, e->size ? e->size : 1));
    if (e->data && e->size)
        std::memcpy(e->data, bytes, e->size);
    exif_content_add_entry(data->ifd[ifd], e);
    exif_entry_unref(e);
}

std::vector<uint8_t> saveExif(::ExifData* data)
{
    std::vector<uint8_t> tiff;
    unsigned char* saved = nullptr;
    unsigned int savedSize = 0;
    exif_data_save_data(data, &saved, &savedSize);
    if (saved) {
        size_t size = savedSize;
        const uint8_t* body = skipExifHeader(saved, size);
        tiff.assign(body, body + size);
        std::free(saved);
    }
    return tiff;
}

} // namespace vdr::pio
