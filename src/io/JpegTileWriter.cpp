#include "io/JpegTileWriter.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/OwnershipCode.h"
#include "io/SoftwareTexts.h"
#include "platform/InstallationSecret.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

// Fills the scratch row (width pixels of RGBA 8-bit) with line `line` of the
// region; false when the row cannot be had.
using RowFetch = bool (*)(void* context, int line, uint8_t* scratch);

struct EncodeJob {
    int width = 0;
    int height = 0;
    int quality = 0;
    bool forceBaseline = true;
    bool progressive = true;
    RowFetch fetch = nullptr;
    void* context = nullptr;
    // The program's mark, written as a comment ahead of the pixels.
    const char* mark = nullptr;
    unsigned markLength = 0;
};

// libjpeg's own error manager ends the process; this one jumps back into
// compressRows instead, with the library's message and the system's error
// number of the moment (a failed write's), for the export's message rather
// than for standard error.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int error;
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JumpingErrors*>(cinfo->err);
    errors->error = errno;
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

thread_local std::string tileFailure;

// Compressed bytes go to the descriptor through the file layer, so a failed
// write becomes a library error like any other.
constexpr size_t kOutputChunk = 16384;

struct DescriptorDestination {
    jpeg_destination_mgr manager;
    int fd;
    JOCTET buffer[kOutputChunk];
};

void startOutput(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DescriptorDestination*>(cinfo->dest);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kOutputChunk;
}

boolean flushOutput(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DescriptorDestination*>(cinfo->dest);
    if (!platform::writeFully(d->fd, d->buffer, kOutputChunk))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    startOutput(cinfo);
    return TRUE;
}

void finishOutput(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DescriptorDestination*>(cinfo->dest);
    const size_t used = kOutputChunk - d->manager.free_in_buffer;
    if (used > 0 && !platform::writeFully(d->fd, d->buffer, used))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// The compression itself. Every local is trivially destructible, so the
// jump back from a library error skips no destructor; the compressor is
// destroyed on every path.
bool compressRows(const EncodeJob& job, int fd, uint8_t* rgb, uint8_t* scratch)
{
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JumpingErrors errors;
    errors.message[0] = '\0';
    errors.error = 0;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        tileFailure = errors.message;
        errno = errors.error;
        return false;
    }
    jpeg_create_compress(&cinfo);
    auto* dest = static_cast<DescriptorDestination*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT,
                                  sizeof(DescriptorDestination)));
    dest->fd = fd;
    dest->manager.init_destination = startOutput;
    dest->manager.empty_output_buffer = flushOutput;
    dest->manager.term_destination = finishOutput;
    cinfo.dest = &dest->manager;

    cinfo.image_width = JDIMENSION(job.width);
    cinfo.image_height = JDIMENSION(job.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, job.forceBaseline ? TRUE : FALSE);
    if (job.progressive)
        jpeg_simple_progression(&cinfo);
    // After the defaults, which would reset them.
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    jpeg_start_compress(&cinfo, TRUE);
    if (job.mark)
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(job.mark), job.markLength);
    while (cinfo.next_scanline < cinfo.image_height) {
        if (!job.fetch(job.context, int(cinfo.next_scanline), scratch)) {
            jpeg_destroy_compress(&cinfo);
            return false;
        }
        for (int i = 0; i < job.width; ++i) {
            rgb[3 * i] = scratch[4 * i + 2];
            rgb[3 * i + 1] = scratch[4 * i + 1];
            rgb[3 * i + 2] = scratch[4 * i];
        }
        JSAMPROW row = rgb;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Every file of the writers is made here, in one place.
int writeJpegFile(const std::wstring& fileName, const EncodeJob& unmarked)
{
    // The mark proves the file the program's: an earlier export's tile
    // folder whose list is lost is still known by its files.
    const std::string mark = std::string(kSoftwareText) + " (code " + codeHex(platform::tileMarkCode()) + ")";
    EncodeJob job = unmarked;
    job.mark = mark.data();
    job.markLength = unsigned(mark.size());
    tileFailure.clear();
    platform::ReplacingFile file;
    if (!file.open(fileName)) {
        // The caller names the file with the system's reason, in errno.
        const int error = errno;
        std::fprintf(stderr, "can't open %s\n", platform::toNativePath(fileName).c_str());
        errno = error;
        return 0;
    }
    auto* rgb = static_cast<uint8_t*>(std::malloc(size_t(job.width) * 3));
    auto* scratch = static_cast<uint8_t*>(std::calloc(size_t(job.width), 4));
    errno = 0;
    const bool compressed = rgb && scratch && compressRows(job, file.fd(), rgb, scratch);
    // Freeing and removing the temporary must not lose the write's reason.
    const int error = errno;
    std::free(rgb);
    std::free(scratch);
    // Without a commit the temporary file goes when `file` does.
    const bool ok = compressed && file.commit();
    if (!compressed)
        errno = error;
    return ok ? 1 : 0;
}

// One row of the region into the scratch row, by pixel type.
template <int32_t PixelType>
void toScratch(const uint8_t* row, int x, int width, const InternalCMS* cms, uint8_t* scratch)
{
    if constexpr (PixelType == kPixelRgba8) {
        std::memcpy(scratch, row + size_t(x) * 4, size_t(width) * 4);
    } else if constexpr (PixelType == kPixelRgba16) {
        for (int i = 0; i < width; ++i)
            pixelRgba16ToRgba8(row + size_t(x + i) * 8, scratch + size_t(i) * 4);
    } else if constexpr (PixelType == kPixelRgbaHalf) {
        for (int i = 0; i < width; ++i)
            InternalCMS::pixelHalfToRgba8(cms, row + size_t(x + i) * 8, scratch + size_t(i) * 4);
    } else {
        static_assert(PixelType == kPixelRgbaFloat);
        for (int i = 0; i < width; ++i)
            InternalCMS::pixelFloatToRgba8(cms, row + size_t(x + i) * 16, scratch + size_t(i) * 4);
    }
}

template <class Image, int32_t PixelType>
struct RegionSource {
    Image* image;
    int x;
    int y;
    int width;
    const InternalCMS* cms;

    static bool fetch(void* context, int line, uint8_t* scratch)
    {
        auto* s = static_cast<RegionSource*>(context);
        const int row = s->y + line;
        if constexpr (std::is_same_v<Image, KvRenderer::StreamImage>) {
            const uint8_t* pixels = nullptr;
            try {
                pixels = s->image->lockRow(row, true, ThreadPool::currentWorkerSlot());
            } catch (...) {
                return false;
            }
            // Given back before the row goes to the compressor.
            toScratch<PixelType>(pixels, s->x, s->width, s->cms, scratch);
            s->image->unlockRow(row);
        } else {
            toScratch<PixelType>(s->image->getRow(row), s->x, s->width, s->cms, scratch);
        }
        return true;
    }
};

template <class Image, int32_t PixelType>
int writeRegion(const std::wstring& fileName, int width, int height, int quality, bool forceBaseline,
                Image* image, int x, int y, const InternalCMS* cms, bool progressive)
{
    RegionSource<Image, PixelType> source{image, x, y, width, cms};
    EncodeJob job;
    job.width = width;
    job.height = height;
    job.quality = quality;
    job.forceBaseline = forceBaseline;
    job.progressive = progressive;
    job.fetch = &RegionSource<Image, PixelType>::fetch;
    job.context = &source;
    return writeJpegFile(fileName, job);
}

} // namespace

std::string lastJpegTileFailure() { return tileFailure; }

template <class Image, int32_t PixelType>
int writeJpegTile(const std::wstring& fileName, int width, int height, uint32_t quality, Image* image, int x,
                  int y, const InternalCMS* cms, bool progressive)
{
    if ((quality >> 16) == 1)
        return writeJpegTileJpegli<Image, PixelType>(fileName, width, height, quality & 0xFFFF, image, x, y, cms,
                                                     progressive);
    // The library clamps the quality to 1..100 itself.
    return writeRegion<Image, PixelType>(fileName, width, height, int(quality & 0xFFFF), true, image, x, y, cms,
                                         progressive);
}

// The jpegli encoder is not available on this platform, so its settings
// (a slightly higher quality, quantisation values not held to 8 bits) are
// applied to the libjpeg-turbo encoder: the selector still yields the
// quality its users chose it for.
template <class Image, int32_t PixelType>
int writeJpegTileJpegli(const std::wstring& fileName, int width, int height, uint32_t quality, Image* image,
                        int x, int y, const InternalCMS* cms, bool progressive)
{
    const int q = std::min(int(quality & 0xFFFF) + 3, 100);
    return writeRegion<Image, PixelType>(fileName, width, height, q, false, image, x, y, cms, progressive);
}

#define KORVANE_JPEG_TILE_INSTANCE(I, T)                                                                  \
    template int writeJpegTile<I, T>(const std::wstring&, int, int, uint32_t, I*, int, int,              \
                                     const InternalCMS*, bool);                                          \
    template int writeJpegTileJpegli<I, T>(const std::wstring&, int, int, uint32_t, I*, int, int,        \
                                           const InternalCMS*, bool);
#define KORVANE_JPEG_TILE_TYPES(I)                                                                        \
    KORVANE_JPEG_TILE_INSTANCE(I, kPixelRgba8)                                                            \
    KORVANE_JPEG_TILE_INSTANCE(I, kPixelRgba16)                                                           \
    KORVANE_JPEG_TILE_INSTANCE(I, kPixelRgbaHalf)                                                         \
    KORVANE_JPEG_TILE_INSTANCE(I, kPixelRgbaFloat)

KORVANE_JPEG_TILE_TYPES(PanoImage)
KORVANE_JPEG_TILE_TYPES(KvRenderer::StreamImage)

} // namespace vdr
