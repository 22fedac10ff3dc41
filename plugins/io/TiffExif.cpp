#include "TiffExif.h"

#include "ExifGlue.h"

#include <libexif/exif-data.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vdr::pio {

namespace {

// Image-directory tags carried as Exif; the rest of the image directory
// belongs to the TIFF writer.
bool isImageDirectoryTag(uint32_t tag)
{
    return tag == 270 || tag == 271 || tag == 272 || tag == 306 || tag == 315 || tag == 33432;
}

// A rational close to a stored value: libtiff keeps rationals as floating
// point, so 1/250 comes back as 0.004.
ExifRational toRational(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return ExifRational{0, 1};
    if (v < 1) {
        const double inverse = 1.0 / v;
        if (std::fabs(inverse - std::round(inverse)) < 1e-6 * inverse && inverse < 4e9)
            return ExifRational{1, uint32_t(std::lround(inverse))};
    }
    for (uint32_t d = 1; d <= 1000000; d *= 10)
        if (std::fabs(v * d - std::round(v * d)) < 1e-6 * v * d && v * d < 4e9)
            return ExifRational{uint32_t(std::llround(v * d)), d};
    return ExifRational{uint32_t(std::llround(std::min(v, 4000.0) * 1000000)), 1000000};
}

// One tag of the current directory as Exif bytes (Intel order).
void collectTag(TIFF* tif, uint32_t tag, ::ExifData* data, ExifIfd ifd)
{
    const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);
    if (!field || tag == TIFFTAG_EXIFIFD || tag == TIFFTAG_GPSIFD || tag == 40965)
        return;
    const TIFFDataType type = TIFFFieldDataType(field);
    const int setGetSize = TIFFFieldSetGetSize(field);
    const int readCount = TIFFFieldReadCount(field);
    uint32_t count = 1;
    void* values = nullptr;
    uint16_t shortValue = 0;
    uint32_t longValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    uint8_t byteValue = 0;
    char* text = nullptr;
    if (type == TIFF_ASCII) {
        if (TIFFFieldPassCount(field)) {
            uint32_t n = 0;
            if (readCount == TIFF_VARIABLE2 ? !TIFFGetField(tif, tag, &n, &text) : !TIFFGetField(tif, tag, &shortValue, &text))
                return;
        } else if (!TIFFGetField(tif, tag, &text)) {
            return;
        }
        if (!text)
            return;
        const size_t n = strnlen(text, 65535);
        std::vector<uint8_t> bytes(text, text + n);
        bytes.push_back(0);
        addExifEntry(data, ifd, uint16_t(tag), EXIF_FORMAT_ASCII, unsigned(bytes.size()), bytes.data());
        return;
    }
    if (TIFFFieldPassCount(field)) {
        if (readCount == TIFF_VARIABLE2) {
            if (!TIFFGetField(tif, tag, &count, &values))
                return;
        } else {
            uint16_t n = 0;
            if (!TIFFGetField(tif, tag, &n, &values))
                return;
            count = n;
        }
    } else if (readCount == 1) {
        void* slot = setGetSize == 8 ? static_cast<void*>(&doubleValue)
                     : type == TIFF_SHORT || type == TIFF_SSHORT ? static_cast<void*>(&shortValue)
                     : type == TIFF_BYTE || type == TIFF_UNDEFINED || type == TIFF_SBYTE ? static_cast<void*>(&byteValue)
                     : setGetSize == 4 && (type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT)
                         ? static_cast<void*>(&floatValue)
                         : static_cast<void*>(&longValue);
        if (!TIFFGetField(tif, tag, slot))
            return;
        values = slot;
    } else if (readCount > 1) {
        count = uint32_t(readCount);
        if (!TIFFGetField(tif, tag, &values))
            return;
    } else {
        return;
    }
    if (!values || count == 0 || count > 65535)
        return;
    std::vector<uint8_t> bytes;
    ExifFormat format;
    const ExifByteOrder order = EXIF_BYTE_ORDER_INTEL;
    auto valueAt = [&](uint32_t i) -> double {
        return setGetSize == 8 ? static_cast<const double*>(values)[i] : static_cast<const float*>(values)[i];
    };
    switch (type) {
    case TIFF_SHORT:
    case TIFF_SSHORT:
        format = type == TIFF_SHORT ? EXIF_FORMAT_SHORT : EXIF_FORMAT_SSHORT;
        bytes.resize(2 * count);
        for (uint32_t i = 0; i < count; ++i)
            exif_set_short(&bytes[2 * i], order, static_cast<const uint16_t*>(values)[i]);
        break;
    case TIFF_LONG:
    case TIFF_SLONG:
        format = type == TIFF_LONG ? EXIF_FORMAT_LONG : EXIF_FORMAT_SLONG;
        bytes.resize(4 * count);
        for (uint32_t i = 0; i < count; ++i)
            exif_set_long(&bytes[4 * i], order, static_cast<const uint32_t*>(values)[i]);
        break;
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED:
        format = type == TIFF_UNDEFINED ? EXIF_FORMAT_UNDEFINED : EXIF_FORMAT_BYTE;
        bytes.assign(static_cast<const uint8_t*>(values), static_cast<const uint8_t*>(values) + count);
        break;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
        format = type == TIFF_RATIONAL ? EXIF_FORMAT_RATIONAL : EXIF_FORMAT_SRATIONAL;
        bytes.resize(8 * count);
        for (uint32_t i = 0; i < count; ++i) {
            const double v = valueAt(i);
            ExifRational r = toRational(std::fabs(v));
            if (type == TIFF_SRATIONAL && v < 0)
                exif_set_srational(&bytes[8 * i], order, ExifSRational{-int32_t(r.numerator), int32_t(r.denominator)});
            else
                exif_set_rational(&bytes[8 * i], order, r);
        }
        break;
    default:
        return;
    }
    addExifEntry(data, ifd, uint16_t(tag), format, count, bytes.data());
}

void collectDirectory(TIFF* tif, ::ExifData* data, ExifIfd ifd)
{
    const int n = TIFFGetTagListCount(tif);
    for (int i = 0; i < n; ++i)
        collectTag(tif, TIFFGetTagListEntry(tif, i), data, ifd);
}

} // namespace

void readTiffExif(TIFF* tif, FileMetadata& meta)
{
    toff_t exifOffset = 0, gpsOffset = 0;
    const bool hasExif = TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) && exifOffset;
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gpsOffset) && gpsOffset;
    // Rows come as stored: a turned or mirrored image is turned on import
    // by its orientation, as a JPEG is by its Exif one.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    const bool turned = TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation) && orientation != ORIENTATION_TOPLEFT;
    if (!hasExif && !hasGps && !turned)
        return;
    ExifPtr data = newExif();
    if (!data)
        return;
    for (uint32_t tag : {270u, 271u, 272u, 274u, 282u, 283u, 296u, 305u, 306u, 315u, 33432u})
        collectTag(tif, tag, data.get(), EXIF_IFD_0);
    if (hasExif && TIFFReadEXIFDirectory(tif, exifOffset))
        collectDirectory(tif, data.get(), EXIF_IFD_EXIF);
    if (hasGps && TIFFReadGPSDirectory(tif, gpsOffset))
        collectDirectory(tif, data.get(), EXIF_IFD_GPS);
    meta.exif = saveExif(data.get());
}

namespace {

// One Exif entry set on the current directory in the form libtiff takes.
void setTag(TIFF* tif, const ExifEntry* e, ExifByteOrder order)
{
    const TIFFField* field = TIFFFindField(tif, e->tag, TIFF_ANY);
    if (!field || !e->data || e->components == 0)
        return;
    const TIFFDataType type = TIFFFieldDataType(field);
    const int setGetSize = TIFFFieldSetGetSize(field);
    const int writeCount = TIFFFieldWriteCount(field);
    const bool passCount = TIFFFieldPassCount(field);
    const uint32_t count = uint32_t(e->components);
    if (writeCount > 1 && count != uint32_t(writeCount))
        return;
    if (type == TIFF_ASCII) {
        if (e->format != EXIF_FORMAT_ASCII)
            return;
        std::string text(reinterpret_cast<const char*>(e->data), strnlen(reinterpret_cast<const char*>(e->data), e->size));
        if (passCount)
            TIFFSetField(tif, e->tag, uint32_t(text.size() + 1), text.c_str());
        else
            TIFFSetField(tif, e->tag, text.c_str());
        return;
    }
    const size_t unit = exif_format_get_size(e->format);
    if (unit * count > e->size)
        return;
    // Values in the field's own storage type.
    std::vector<uint16_t> shorts;
    std::vector<uint32_t> longs;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<uint8_t> bytes;
    const void* array = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = e->data + i * unit;
        switch (e->format) {
        case EXIF_FORMAT_SHORT:
        case EXIF_FORMAT_SSHORT:
            shorts.push_back(exif_get_short(p, order));
            break;
        case EXIF_FORMAT_LONG:
        case EXIF_FORMAT_SLONG:
            longs.push_back(exif_get_long(p, order));
            break;
        case EXIF_FORMAT_BYTE:
        case EXIF_FORMAT_SBYTE:
        case EXIF_FORMAT_UNDEFINED:
            bytes.push_back(*p);
            break;
        case EXIF_FORMAT_RATIONAL: {
            const ExifRational r = exif_get_rational(p, order);
            const double v = r.denominator ? double(r.numerator) / r.denominator : 0.0;
            doubles.push_back(v), floats.push_back(float(v));
            break;
        }
        case EXIF_FORMAT_SRATIONAL: {
            const ExifSRational r = exif_get_srational(p, order);
            const double v = r.denominator ? double(r.numerator) / r.denominator : 0.0;
            doubles.push_back(v), floats.push_back(float(v));
            break;
        }
        default:
            return;
        }
    }
    switch (type) {
    case TIFF_SHORT:
    case TIFF_SSHORT:
        if (shorts.empty())
            return;
        array = shorts.data();
        break;
    case TIFF_LONG:
    case TIFF_SLONG:
        if (longs.empty())
            for (uint16_t s : shorts)
                longs.push_back(s);
        if (longs.empty())
            return;
        array = longs.data();
        break;
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED:
        if (bytes.empty())
            return;
        array = bytes.data();
        break;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
        if (doubles.empty())
            return;
        array = setGetSize == 8 ? static_cast<const void*>(doubles.data()) : static_cast<const void*>(floats.data());
        break;
    default:
        return;
    }
    if (passCount) {
        if (TIFFFieldReadCount(field) == TIFF_VARIABLE2)
            TIFFSetField(tif, e->tag, count, array);
        else
            TIFFSetField(tif, e->tag, uint16_t(count), array);
    } else if (writeCount == 1) {
        switch (type) {
        case TIFF_SHORT:
        case TIFF_SSHORT:
            TIFFSetField(tif, e->tag, shorts[0]);
            break;
        case TIFF_LONG:
        case TIFF_SLONG:
            TIFFSetField(tif, e->tag, longs[0]);
            break;
        case TIFF_BYTE:
        case TIFF_SBYTE:
        case TIFF_UNDEFINED:
            TIFFSetField(tif, e->tag, bytes[0]);
            break;
        default:
            TIFFSetField(tif, e->tag, doubles[0]);
            break;
        }
    } else {
        TIFFSetField(tif, e->tag, array);
    }
}

} // namespace

void setTiffImageExif(TIFF* tif, const std::vector<uint8_t>& exif)
{
    if (exif.empty())
        return;
    ExifPtr data = loadExif(exif.data(), exif.size());
    if (!data || !data->ifd[EXIF_IFD_0])
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    ExifContent* content = data->ifd[EXIF_IFD_0];
    for (unsigned i = 0; i < content->count; ++i)
        if (isImageDirectoryTag(content->entries[i]->tag))
            setTag(tif, content->entries[i], order);
}

bool writeTiffExifDirectories(TIFF* tif, const std::vector<uint8_t>& exif)
{
    if (exif.empty())
        return true;
    ExifPtr data = loadExif(exif.data(), exif.size());
    if (!data)
        return true;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    ExifContent* exifContent = data->ifd[EXIF_IFD_EXIF];
    ExifContent* gpsContent = data->ifd[EXIF_IFD_GPS];
    const bool hasExif = exifContent && exifContent->count > 0;
    const bool hasGps = gpsContent && gpsContent->count > 0;
    if (!hasExif && !hasGps)
        return true;
    uint64_t exifOffset = 0, gpsOffset = 0;
    if (hasExif) {
        if (TIFFCreateEXIFDirectory(tif) != 0) // 0 is success here
            return false;
        for (unsigned i = 0; i < exifContent->count; ++i)
            setTag(tif, exifContent->entries[i], order);
        if (!TIFFWriteCustomDirectory(tif, &exifOffset))
            return false;
        TIFFFreeDirectory(tif);
    }
    if (hasGps) {
        if (TIFFCreateGPSDirectory(tif) != 0)
            return false;
        for (unsigned i = 0; i < gpsContent->count; ++i)
            setTag(tif, gpsContent->entries[i], order);
        if (!TIFFWriteCustomDirectory(tif, &gpsOffset))
            return false;
        TIFFFreeDirectory(tif);
    }
    // Link both from the image directory, which is written again.
    if (!TIFFSetDirectory(tif, 0))
        return false;
    if (hasExif)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
    if (hasGps)
        TIFFSetField(tif, TIFFTAG_GPSIFD, gpsOffset);
    return TIFFRewriteDirectory(tif) != 0;
}

} // namespace vdr::pio
