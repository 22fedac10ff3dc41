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

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace korvane::test
