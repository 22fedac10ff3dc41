#include "JpegTestFile.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/FileSystem.h"

namespace korvane::test {

std::vector<uint8_t> encodeJpeg(const JpegContent& content)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(content.width);
    cinfo.image_height = JDIMENSION(content.height);
    cinfo.input_components = content.components;
    cinfo.in_color_space = content.components == 1 ? JCS_GRAYSCALE : content.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, content.quality, TRUE);
    cinfo.arith_code = content.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    for (const std::vector<uint8_t>& segment : content.app1)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, segment.data(), unsigned(segment.size()));
    for (const std::vector<uint8_t>& segment : content.app2)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 2, segment.data(), unsigned(segment.size()));
    const size_t stride = size_t(content.width) * size_t(content.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(content.pixels.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<std::vector<uint8_t>> iccChunks(const uint8_t* profile, size_t size, size_t chunk)
{
    std::vector<std::vector<uint8_t>> out;
    const size_t count = (size + chunk - 1) / chunk;
    for (size_t i = 0; i < count; ++i) {
        std::vector<uint8_t> segment = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0,
                                        uint8_t(i + 1), uint8_t(count)};
        const size_t n = std::min(chunk, size - i * chunk);
        segment.insert(segment.end(), profile + i * chunk, profile + i * chunk + n);
        out.push_back(std::move(segment));
    }
    return out;
}

std::vector<uint8_t> exifPayload(const ExifFields& f)
{
    std::vector<uint8_t> t = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto u16 = [&](uint32_t v) {
        t.push_back(uint8_t(v));
        t.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t tiff = 6; // offsets count from the TIFF header
    // IFD0: the Exif pointer alone.
    u16(1);
    u16(34665), u16(4), u32(1), u32(8 + 2 + 12 + 4);
    u32(0);
    // The Exif IFD: six entries (five without a capture time), then their
    // values.
    const bool dated = f.second >= 0;
    const uint32_t entries = dated ? 6 : 5;
    const uint32_t values = uint32_t(t.size() - tiff) + 2 + entries * 12 + 4;
    const uint32_t focalAt = values + (dated ? 36 : 16);
    u16(entries);
    u16(33434), u16(5), u32(1), u32(values);     // ExposureTime
    u16(33437), u16(5), u32(1), u32(values + 8); // FNumber
    u16(34855), u16(3), u32(1), u32(100);        // ISO
    if (dated)
        u16(36867), u16(2), u32(20), u32(values + 16); // DateTimeOriginal
    u16(37386), u16(5), u32(1), u32(focalAt);          // FocalLength
    u16(41989), u16(3), u32(1), u32(f.focal35);        // FocalLengthIn35mmFilm
    u32(0);
    u32(f.exposureNumerator), u32(f.exposureDenominator);
    u32(8), u32(1);
    if (dated) {
        char when[32];
        std::snprintf(when, sizeof when, "2026:05:04 10:%02d:%02d", f.second / 60 % 60, f.second % 60);
        t.insert(t.end(), when, when + 20);
    }
    u32(f.focal35), u32(1);
    return t;
}

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace korvane::test
