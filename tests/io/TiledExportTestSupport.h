#pragma once

// Fixtures of the tiled export's tests: JPEG files decoded with
// libjpeg-turbo (pixels, JFIF fields, markers, scan mode, quantisation
// tables), the tables the library makes for a quality, stream images
// filled from a function of the pixel position, and a fresh folder per
// test below the run's temp folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // R, G, B per pixel
    bool jfif = false;
    int densityUnit = -1;
    int xDensity = 0;
    int yDensity = 0;
    bool progressive = false;
    bool multipleScans = false;
    std::vector<int> savedMarkers; // APP1, APP2 and COM markers found
    std::vector<uint16_t> luma;     // quantisation tables 0 and 1, natural order
    std::vector<uint16_t> chroma;

    const uint8_t* pixel(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

namespace detail {
struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
[[noreturn]] inline void jpegJump(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}
inline bool decodeInto(FILE* file, DecodedJpeg& out, std::vector<uint8_t>& rgb)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorJump errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegJump;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    out.width = int(cinfo.image_width);
    out.height = int(cinfo.image_height);
    out.jfif = cinfo.saw_JFIF_marker;
    out.densityUnit = cinfo.density_unit;
    out.xDensity = cinfo.X_density;
    out.yDensity = cinfo.Y_density;
    out.progressive = cinfo.progressive_mode;
    out.multipleScans = jpeg_has_multiple_scans(&cinfo);
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        out.savedMarkers.push_back(m->marker);
    for (int t = 0; t < 2; ++t)
        if (cinfo.quant_tbl_ptrs[t])
            (t == 0 ? out.luma : out.chroma).assign(cinfo.quant_tbl_ptrs[t]->quantval,
                                                    cinfo.quant_tbl_ptrs[t]->quantval + 64);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * size_t(out.width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
} // namespace detail

// A tile's bytes with the code of its mark blanked: the code proves the
// file's own name, so two tiles of the same pixels under two names differ
// there alone.
inline std::string withoutMarkCode(std::string bytes)
{
    const size_t at = bytes.find(" (code ");
    if (at != std::string::npos && at + 7 + 32 <= bytes.size())
        bytes.replace(at + 7, 32, std::string(32, '-'));
    return bytes;
}

inline DecodedJpeg decodeJpeg(const std::wstring& path)
{
    DecodedJpeg out;
    FILE* file = std::fopen(vdr::platform::toNativePath(path).c_str(), "rb");
    if (!file)
        return out;
    std::vector<uint8_t> rgb;
    out.ok = detail::decodeInto(file, out, rgb);
    out.rgb = std::move(rgb);
    std::fclose(file);
    return out;
}

// The luminance table libjpeg-turbo builds for a quality.
inline std::vector<uint16_t> expectedLumaTable(int quality, bool forceBaseline)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, forceBaseline ? TRUE : FALSE);
    std::vector<uint16_t> table(cinfo.quant_tbl_ptrs[0]->quantval, cinfo.quant_tbl_ptrs[0]->quantval + 64);
    jpeg_destroy_compress(&cinfo);
    return table;
}

// A stream image of the given type whose every pixel comes from fill(x, y,
// pixel bytes).
inline std::unique_ptr<KvRenderer::StreamImage> makeStream(int w, int h, uint32_t type,
                                                           const std::function<void(int, int, uint8_t*)>& fill)
{
    auto image = std::make_unique<KvRenderer::StreamImage>(w, h, type, false, 0);
    const int bpp = image->bytesPerPixel;
    vdr::mainPool.loop(
        0, h,
        [&](int y) {
            uint8_t* row = image->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
            for (int x = 0; x < w; ++x)
                fill(x, y, row + size_t(x) * size_t(bpp));
            image->unlockRow(y);
        },
        vdr::LoopChunked, vdr::ThreadPool::ProgressFn(), 0, 0, 0);
    return image;
}

// A smooth RGBA 8-bit pattern (B, G, R as triangle waves of the position,
// opaque) that JPEG keeps close: the tests compare decoded tiles with it.
inline uint8_t triangle(int t)
{
    const int m = t % 510;
    return uint8_t(m < 255 ? m : 510 - m);
}

inline void smoothPattern(int x, int y, uint8_t* p)
{
    p[0] = triangle(x / 4 + y / 8);
    p[1] = triangle(y / 4);
    p[2] = triangle(x / 8);
    p[3] = 0;
}

// A folder of its own for one test, emptied first.
inline std::wstring freshFolder(const std::wstring& name)
{
    const std::wstring folder = testTempFolder() + L"tiled/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(vdr::platform::toNativePath(folder), ignored);
    std::filesystem::create_directories(vdr::platform::toNativePath(folder), ignored);
    return folder;
}

inline bool exists(const std::wstring& path)
{
    return std::filesystem::exists(vdr::platform::toNativePath(path));
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> entries(const std::wstring& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(vdr::platform::toNativePath(folder), ignored))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace korvane::test
