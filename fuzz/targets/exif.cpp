// The Exif record: the patches' walk over a raw block handed over by a
// plug-in, and the look-ups over tags a plug-in set. The input is the raw
// block itself (its first two bytes state its length); the tags are cut from
// the same bytes. A patch must stay inside the TIFF data and leave the block
// header alone.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/ExifData.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65535)
        return 0;
    vdr::ExifData exif;
    exif.rawBlock.assign(data, data + size);

    // Tags from 16-byte pieces: tag (2 bytes), values (12 bytes as six
    // 16-bit numbers), two text bytes.
    static const uint32_t kTags[] = {1, 2, 3, 4, 5, 6, 271, 272, 274, 282, 33434, 33437, 34855, 36867, 37386, 41989};
    for (size_t at = 8; at + 16 <= size && exif.tags.size() < 24; at += 16) {
        const uint8_t* p = data + at;
        vdr::ExifTag::Values values{};
        for (int i = 0; i < 6; ++i)
            values[size_t(i)] = uint32_t(p[2 + 2 * i]) | uint32_t(p[3 + 2 * i]) << 8;
        const std::string text(reinterpret_cast<const char*>(p + 14), 2);
        exif.setTag(kTags[p[0] & 15], "Tag", text, values);
        if (p[1] & 1)
            exif.removeTag(kTags[p[1] >> 4]);
    }
    std::string a, b;
    double v = 0;
    int32_t orientation = 0;
    exif.makeAndModel(a, b);
    exif.focalLength(v);
    exif.focalLength35mm(v);
    exif.exposureTimeText(v, a);
    exif.isoSpeed(v, a);
    exif.fNumber(v, a);
    exif.dateTimeOriginal(a);
    exif.resolution(v);
    exif.orientation(orientation);
    vdr::ExifTag::Values gps{};
    char ref[2];
    exif.gpsLatitude(gps, ref);
    exif.gpsLongitude(gps, ref);
    uint32_t altitude[2];
    uint8_t altitudeRef = 0;
    exif.gpsAltitude(altitude, altitudeRef);

    vdr::ExifData copy(exif);
    const uint32_t stated = size >= 2 ? uint32_t(data[0]) << 8 | data[1] : 0;
    check(copy.rawBlock.size() <= size && (copy.rawBlock.empty() || copy.rawBlock.size() == std::min<size_t>(stated, size)),
          "the copy took other bytes than the stated length");
    const std::vector<uint8_t> before = copy.rawBlock;
    copy.patchRawBlock(size > 2 ? double(data[2]) : 72.0);
    check(copy.rawBlock.size() == before.size(), "a patch changed the block size");
    check(before.size() < 8 || std::memcmp(copy.rawBlock.data(), before.data(), 8) == 0,
          "a patch wrote into the block header");
    return 0;
}
