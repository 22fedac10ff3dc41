#include "io/BmpJpegAccess.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "io/BmpReader.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

// ---- JPEG ---------------------------------------------------------------------

constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr size_t kIccHeaderBytes = 14; // "ICC_PROFILE\0", sequence number, chunk count

struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// A warning (premature end of data, corrupt data) means a damaged cache
// file, which must be rebuilt rather than shown with grey rows.
void jpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void jpegSilentOutput(j_common_ptr) {}

// Appends the ICC chunks of the saved APP2 markers to the profile, in file
// order. The marker data exclude the two length bytes, so L > 16 is a data
// length above 14.
void collectIccProfile(jpeg_decompress_struct& cinfo, IccProfileData& profile)
{
    std::vector<uint8_t> bytes;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker != kIccMarker || m->data_length <= kIccHeaderBytes ||
            std::memcmp(m->data, "ICC_PROFILE", 12) != 0)
            continue;
        bytes.insert(bytes.end(), m->data + kIccHeaderBytes, m->data + m->data_length);
    }
    if (!bytes.empty())
        profile.assign(bytes.data(), uint32_t(bytes.size()));
}

void convertScanline(uint8_t* out, const uint8_t* in, int32_t width, int components)
{
    switch (components) {
    case 3:
        for (int32_t x = 0; x < width; ++x) {
            out[4 * x + 0] = in[3 * x + 2];
            out[4 * x + 1] = in[3 * x + 1];
            out[4 * x + 2] = in[3 * x + 0];
            out[4 * x + 3] = 0;
        }
        break;
    case 1:
        for (int32_t x = 0; x < width; ++x) {
            out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = in[x];
            out[4 * x + 3] = 0;
        }
        break;
    case 4:
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
            out[4 * x + 0] = uint8_t(y * k / 255);
            out[4 * x + 1] = uint8_t(m * k / 255);
            out[4 * x + 2] = uint8_t(c * k / 255);
            out[4 * x + 3] = 0;
        }
        break;
    default:
        break;
    }
}

// The decode proper. No object with a destructor lives in this frame, since
// a longjmp out of libjpeg would skip it; the scanline buffer comes from the
// decompressor's own pool, which jpeg_destroy_decompress frees.
bool decodeJpeg(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, PanoImage& target,
                void (*attach)(jpeg_decompress_struct&, void*), void* sourceContext)
{
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &jpegErrorExit;
    errors.base.emit_message = &jpegEmitMessage;
    errors.base.output_message = &jpegSilentOutput;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    attach(cinfo, sourceContext);
    jpeg_save_markers(&cinfo, kIccMarker, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // The header must fit the target before the decoder sizes anything: a
    // progressive file's coefficients take two bytes a sample of the whole
    // image, allocated when decompression starts, whatever the target.
    if (int64_t(cinfo.image_width) != target.width || int64_t(cinfo.image_height) != target.height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    collectIccProfile(cinfo, target.iccProfile);
    jpeg_start_decompress(&cinfo);
    if (int32_t(cinfo.output_width) != target.width || int32_t(cinfo.output_height) != target.height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int components = cinfo.output_components;
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 cinfo.output_width * JDIMENSION(components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int32_t y = int32_t(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
            break;
        convertScanline(target.getRow(y), line[0], target.width, components);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct MemoryRange {
    const uint8_t* data;
    size_t size;
};

void attachFile(jpeg_decompress_struct& cinfo, void* file) { jpeg_stdio_src(&cinfo, static_cast<FILE*>(file)); }

void attachMemory(jpeg_decompress_struct& cinfo, void* range)
{
    const auto* r = static_cast<const MemoryRange*>(range);
    jpeg_mem_src(&cinfo, r->data, static_cast<unsigned long>(r->size));
}

bool readJpegWith(PanoImage& target, void (*attach)(jpeg_decompress_struct&, void*), void* context,
                  ColorManagement* cm)
{
    if (target.bytesPerPixel != 4 || !target.hasStorage() || target.width <= 0 || target.height <= 0)
        return false;
    target.iccProfile.clear();
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    bool ok = false;
    try {
        ok = decodeJpeg(cinfo, errors, target, attach, context);
    } catch (const std::bad_alloc&) {
        // The profile copy ran out of memory: drop it, the pixels stand.
        jpeg_destroy_decompress(&cinfo);
        target.iccProfile.clear();
        ok = false;
    }
    if (ok && cm)
        cm->convertToWorkingProfile(target.iccProfile, target);
    return ok;
}

} // namespace

bool readJpeg(PanoImage& target, const std::wstring& path, ColorManagement* cm)
{
    FILE* file = std::fopen(platform::toNativePath(path).c_str(), "rb");
    if (!file)
        return false;
    const bool ok = readJpegWith(target, &attachFile, file, cm);
    std::fclose(file);
    return ok;
}

bool readJpegMemory(PanoImage& target, const uint8_t* data, size_t size, ColorManagement* cm)
{
    if (!data || size == 0)
        return false;
    MemoryRange range{data, size};
    return readJpegWith(target, &attachMemory, &range, cm);
}

bool readBmpOrJpeg(PanoImage& target, const std::wstring& path, ColorManagement* cm)
{
    platform::FileSystem& files = platform::fileSystem();
    const int fd = files.openRead(path);
    if (fd < 0)
        return false;
    uint8_t signature[2] = {};
    const bool bmp = platform::readFully(fd, signature, 2) && signature[0] == 'B' && signature[1] == 'M';
    if (!bmp) {
        files.close(fd);
        return readJpeg(target, path, cm);
    }
    files.close(fd);
    return readBmpWithPalette(target, path);
}

} // namespace vdr
