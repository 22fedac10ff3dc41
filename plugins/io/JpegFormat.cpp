// JPEG through libjpeg-turbo. Library errors leave through a jump back into
// the function that started the work, never through exit().

#include "CmykProfile.h"
#include "ExifGlue.h"
#include "Formats.h"

#include <cerrno>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include <jpeglib.h>
#include <jerror.h>

namespace vdr::pio {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
    // The library's text of the error or of the early end.
    char message[JMSG_LENGTH_MAX] = {};
};

void onJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// The warnings by which the library says that scan data are missing or
// damaged. It decodes on with grey or garbled rows; for the caller that is
// a failed read. A few bytes skipped before the end-of-image marker are the
// padding some cameras write after complete data, and pass; more mean that
// the decoder lost its way in damaged data and finished early.
constexpr int kMostPaddingBytes = 16;

bool meansDamagedData(const jpeg_error_mgr& err)
{
    switch (err.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        return true;
    case JWRN_EXTRANEOUS_DATA:
        return err.msg_parm.i[1] != 0xD9 || err.msg_parm.i[0] > kMostPaddingBytes;
    default:
        return false;
    }
}

// A file that ends early or whose scan data are damaged decodes with only
// a warning: for the caller that is a failed read.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && meansDamagedData(*info->err)) {
        auto* error = reinterpret_cast<JpegError*>(info->err);
        if (!error->truncated)
            info->err->format_message(info, error->message);
        error->truncated = true;
    }
}

void installErrors(JpegError& error, jpeg_common_struct& info)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.emit_message = onJpegMessage;
}

constexpr char kXmpSignature[] = "http://ns.adobe.com/xap/1.0/"; // followed by a NUL
constexpr size_t kXmpSignatureSize = sizeof kXmpSignature;         // with the NUL

// Everything of a decode that owns memory, kept by the caller: a library
// error jumps out of decode() past any destructor there.
struct JpegReadState {
    std::vector<uint8_t> row;
    std::vector<uint8_t> converted;
    std::unique_ptr<CmykToRgb> cmyk;
};

void collectMarkers(jpeg_decompress_struct& info, ReadCall& call)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        if (m->data_length > 6 && std::memcmp(m->data, "Exif\0", 5) == 0 && call.meta.exif.empty())
            call.meta.exif.assign(m->data + 6, m->data + m->data_length);
        else if (m->data_length > kXmpSignatureSize && std::memcmp(m->data, kXmpSignature, kXmpSignatureSize) == 0)
            call.meta.xmp.assign(reinterpret_cast<const char*>(m->data) + kXmpSignatureSize,
                                 m->data_length - kXmpSignatureSize);
    }
    JOCTET* icc = nullptr;
    unsigned int iccSize = 0;
    if (jpeg_read_icc_profile(&info, &icc, &iccSize) && icc) {
        call.meta.icc.assign(icc, icc + iccSize);
        std::free(icc);
    }
    if (info.saw_JFIF_marker && info.X_density > 0 && info.density_unit != 0) {
        const double scale = info.density_unit == 2 ? 2.54 : 1.0;
        call.meta.xDpi = info.X_density * scale;
        call.meta.yDpi = (info.Y_density > 0 ? info.Y_density : info.X_density) * scale;
    }
}

// Bytes of a file read through a buffer of its own; the decoder's reads
// from the same file go on where they were.
class ByteReader {
public:
    explicit ByteReader(FILE* file) : file_(file) {}
    int next()
    {
        if (at_ == size_) {
            size_ = std::fread(buffer_, 1, sizeof buffer_, file_);
            at_ = 0;
            if (size_ == 0)
                return -1;
        }
        return buffer_[at_++];
    }
    bool skip(uint64_t count)
    {
        const uint64_t buffered = std::min<uint64_t>(count, size_ - at_);
        at_ += size_t(buffered);
        count -= buffered;
        return count == 0 || fseeko(file_, off_t(count), SEEK_CUR) == 0;
    }

private:
    FILE* file_;
    uint8_t buffer_[65536];
    size_t size_ = 0, at_ = 0;
};

// What one pass over the file's markers finds before the decoder sees it.
// The decoder walks any run of bytes between markers one byte at a time
// and decodes every scan whatever it holds, so a damaged file with
// gigabytes of zeros in a scan or between two markers (sparse on disk in a
// few kilobytes) would keep it busy for minutes; the pass reads each byte
// once, fast, and ends at the end-of-image marker: what follows it codes no
// pixel and is never read.
struct JpegStructure {
    std::string damage;     // why the file is damaged, empty when it is not
    uint64_t scanBytes = 0; // entropy-coded bytes of all scans (stuffed 0xFF counted, restarts not)
};

// No encoder writes more scans: a progressive file has about ten, and each
// scan costs the decoder a pass over the image's coefficients.
constexpr int kMostScans = 1000;
// The most bytes one 8 x 8 block can take in a scan. Huffman coding: a DC
// code of 16 bits and 15 bits of value, 63 AC codes of 16 bits and 14 bits
// of value, every byte stuffed: 482 bytes. The arithmetic coder spends at
// most about 16 bits on a decision and a block needs some 2,200 decisions
// at the most.
constexpr uint64_t kMostHuffmanBlockBytes = 512;
constexpr uint64_t kMostArithmeticBlockBytes = 8192;

// The blocks of every component of a frame header's image.
uint64_t frameBlocks(const uint8_t* frame, size_t length)
{
    if (length < 6)
        return 0;
    const uint64_t height = uint64_t(frame[1]) << 8 | frame[2];
    const uint64_t width = uint64_t(frame[3]) << 8 | frame[4];
    const size_t count = frame[5];
    if (length < 6 + 3 * count || count == 0)
        return 0;
    uint64_t hMax = 1, vMax = 1;
    for (size_t c = 0; c < count; ++c) {
        hMax = std::max<uint64_t>(hMax, frame[6 + 3 * c + 1] >> 4);
        vMax = std::max<uint64_t>(vMax, frame[6 + 3 * c + 1] & 15);
    }
    uint64_t blocks = 0;
    for (size_t c = 0; c < count; ++c) {
        const uint64_t h = std::max(frame[6 + 3 * c + 1] >> 4, 1), v = std::max(frame[6 + 3 * c + 1] & 15, 1);
        // Whole MCUs: the encoder codes the padding blocks of a row too.
        const uint64_t w = (width * h + hMax * 8 - 1) / (hMax * 8) + h;
        const uint64_t r = (height * v + vMax * 8 - 1) / (vMax * 8) + v;
        blocks += w * r;
    }
    return blocks;
}

JpegStructure walkStructure(FILE* file)
{
    JpegStructure found;
    ByteReader in(file);
    if (in.next() != 0xFF || in.next() != 0xD8)
        return found; // the decoder says what it is not at once
    uint64_t mostScanBytes = 0; // 0: no frame header yet
    int scans = 0;
    int marker = -1; // a marker already read, or -1
    for (;;) {
        if (marker < 0) {
            // Between segments: find the next marker, skipping fill bytes.
            int c = in.next();
            int stray = 0;
            while (c >= 0 && c != 0xFF) {
                if (++stray > kMostPaddingBytes) {
                    found.damage = "the file's data are damaged: more than " + std::to_string(kMostPaddingBytes) +
                                   " bytes stand between two of its markers";
                    return found;
                }
                c = in.next();
            }
            while (c == 0xFF)
                c = in.next();
            marker = c;
        }
        if (marker < 0 || marker == 0xD9)
            return found;
        const int code = marker;
        marker = -1;
        if (code == 0x01 || code == 0x00 || (code >= 0xD0 && code <= 0xD8))
            continue; // no length
        const int high = in.next(), low = in.next();
        const int length = high << 8 | low;
        if (low < 0 || length < 2)
            return found;
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame && mostScanBytes == 0) {
            uint8_t header[2 + 3 * 255] = {};
            size_t got = 0;
            while (got < std::min<size_t>(size_t(length) - 2, sizeof header)) {
                const int c = in.next();
                if (c < 0)
                    return found;
                header[got++] = uint8_t(c);
            }
            if (!in.skip(uint64_t(length) - 2 - got))
                return found;
            const bool arithmetic = code >= 0xC9;
            mostScanBytes = frameBlocks(header, got) *
                                (arithmetic ? kMostArithmeticBlockBytes : kMostHuffmanBlockBytes) +
                            65536;
            continue;
        }
        if (!in.skip(uint64_t(length) - 2))
            return found;
        if (code != 0xDA)
            continue;
        if (mostScanBytes == 0 || ++scans > kMostScans) {
            if (mostScanBytes != 0)
                found.damage = "the file has more than " + std::to_string(kMostScans) + " scans";
            return found; // without a frame the decoder refuses the scan itself
        }
        // The scan's data run to the first marker that is no restart.
        uint64_t scanBytes = 0;
        while (marker < 0) {
            int c = in.next();
            if (c < 0)
                break;
            if (c == 0xFF) {
                while (c == 0xFF)
                    c = in.next();
                if (c < 0)
                    break;
                if (c != 0x00) {
                    if (c < 0xD0 || c > 0xD7)
                        marker = c;
                    continue;
                }
            }
            if (++scanBytes > mostScanBytes) {
                found.damage = "the file's data are damaged: a scan holds more bytes than its image can use";
                return found;
            }
        }
        found.scanBytes += scanBytes;
        if (marker < 0)
            return found;
    }
}

// Every 8 x 8 block of a component costs at least one bit of Huffman-coded
// data (its DC code is one to sixteen bits long), sequential or
// progressive. A header that claims more blocks than its scans' bytes can
// code is not a picture of that size: decoding it would fill memory with
// grey rows for minutes. The bytes are those of the scans alone: a tail of
// zeros after the end of the image, or large metadata, code no block.
// Arithmetic coding has no such floor: its coder stacks the zero bytes of a
// flat image's data and drops them at the end, so that an encoder writes a
// blank image of a gigapixel in a few bytes.
bool claimsMoreThanTheScansHold(const jpeg_decompress_struct& info, const JpegStructure& structure)
{
    if (info.arith_code || info.num_components <= 0 || info.max_h_samp_factor <= 0 ||
        info.max_v_samp_factor <= 0)
        return false;
    uint64_t mostBlocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const uint64_t w = (uint64_t(info.image_width) * uint64_t(component.h_samp_factor) +
                            uint64_t(info.max_h_samp_factor) - 1) / uint64_t(info.max_h_samp_factor);
        const uint64_t h = (uint64_t(info.image_height) * uint64_t(component.v_samp_factor) +
                            uint64_t(info.max_v_samp_factor) - 1) / uint64_t(info.max_v_samp_factor);
        mostBlocks = std::max(mostBlocks, ((w + 7) / 8) * ((h + 7) / 8));
    }
    return structure.scanBytes < (mostBlocks + 7) / 8;
}

// The decoder's own memory for the pixels: a file of several scans
// (progressive, or sequential with a scan per component) keeps every
// block's 64 coefficients of two bytes until its last scan; one scan is
// decoded a row of blocks at a time.
uint64_t decoderWorkingBytes(const jpeg_decompress_struct& info)
{
    const uint64_t rows = uint64_t(info.image_width) * 64 * uint64_t(std::max(info.num_components, 1));
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components)
        return rows;
    uint64_t coefficients = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const uint64_t h = uint64_t(std::max(component.h_samp_factor, 1));
        const uint64_t v = uint64_t(std::max(component.v_samp_factor, 1));
        coefficients += (uint64_t(component.width_in_blocks) + h - 1) / h * h *
                        ((uint64_t(component.height_in_blocks) + v - 1) / v * v) * DCTSIZE2 * sizeof(JCOEF);
    }
    return coefficients + rows;
}

int32_t decode(ReadCall& call, FILE* file, JpegReadState& state)
{
    const JpegStructure structure = walkStructure(file);
    if (!structure.damage.empty()) {
        call.failure = structure.damage;
        return kStatusFailed;
    }
    if (fseeko(file, 0, SEEK_SET) != 0)
        return kStatusFailed;
    jpeg_decompress_struct info;
    JpegError error;
    installErrors(error, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        call.failure = error.message;
        return kStatusFailed;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const RowLayout layout{grey ? 1 : 3, Sample::U8};
    if (!call.setFile(int32_t(info.image_width), int32_t(info.image_height), layout)) {
        jpeg_destroy_decompress(&info);
        return kStatusFailed;
    }
    if (claimsMoreThanTheScansHold(info, structure)) {
        std::snprintf(error.message, sizeof error.message,
                      "the header claims %u x %u pixels, more than the file's scan data can hold",
                      info.image_width, info.image_height);
        call.failure = error.message;
        jpeg_destroy_decompress(&info);
        return kStatusFailed;
    }
    call.setWorkingBytes(decoderWorkingBytes(info));
    collectMarkers(info, call);
    if (!call.wantsPixels()) {
        jpeg_destroy_decompress(&info);
        return kStatusOk;
    }
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    state.row.resize(size_t(info.output_width) * size_t(info.output_components));
    state.converted.resize(size_t(info.output_width) * 3);
    // Files of this kind store inverted CMYK. With its CMYK profile the
    // pixels go to sRGB through it, and the profile stays behind.
    if (cmyk)
        state.cmyk = cmykThroughProfile(call.meta.icc, true);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {state.row.data()};
        const int32_t y = int32_t(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        const uint8_t* pixels = state.row.data();
        if (state.cmyk) {
            state.cmyk->convert(state.row.data(), state.converted.data(), info.output_width);
            pixels = state.converted.data();
        } else if (cmyk) {
            for (size_t x = 0; x < info.output_width; ++x) {
                const uint8_t* p = &state.row[4 * x];
                for (int c = 0; c < 3; ++c)
                    state.converted[3 * x + c] = uint8_t((p[c] * p[3] + 127) / 255);
            }
            pixels = state.converted.data();
        }
        call.deliver(y, pixels, layout);
        call.progress(y + 1, int32_t(info.output_height));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (error.truncated)
        call.failure = error.message;
    return error.truncated ? kStatusFailed : kStatusOk;
}

struct Markers {
    std::vector<uint8_t> exif; // with its "Exif" header
    std::vector<uint8_t> icc;
    std::vector<uint8_t> xmp; // with its signature
    std::string software;     // the comment naming the writer
};

Markers markersToWrite(const PluginParamBlock& block)
{
    Markers m;
    const std::vector<uint8_t> tiff = exifToEmbed(block);
    if (!tiff.empty() && tiff.size() + 6 <= 65533) {
        m.exif.assign(reinterpret_cast<const uint8_t*>("Exif\0\0"), reinterpret_cast<const uint8_t*>("Exif\0\0") + 6);
        m.exif.insert(m.exif.end(), tiff.begin(), tiff.end());
    }
    m.icc = iccToEmbed(block);
    const std::string_view xmp = xmpToEmbed(block);
    if (!xmp.empty() && xmp.size() + kXmpSignatureSize <= 65533) {
        m.xmp.assign(kXmpSignature, kXmpSignature + kXmpSignatureSize);
        m.xmp.insert(m.xmp.end(), xmp.begin(), xmp.end());
    }
    m.software = std::string(softwareToEmbed(block).substr(0, 65533));
    return m;
}

// Rows come from `rowOf`; markers, density and quality from the block; the
// destination is set on the fresh compressor by `setDestination`.
template <class SetDestination, class RowOf>
bool compress(const PluginParamBlock& block, const Markers& markers, int32_t width, int32_t height,
              SetDestination&& setDestination, RowOf&& rowOf)
{
    jpeg_compress_struct info;
    JpegError error;
    installErrors(error, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    setDestination(info);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, currentOptions().jpegQuality, TRUE);
    info.dct_method = JDCT_ISLOW;
    const double xDpi = dpiOf(block.horizontalResolution), yDpi = dpiOf(block.verticalResolution);
    if (xDpi > 0 && xDpi < 65535) {
        info.density_unit = 1;
        info.X_density = uint16_t(xDpi + 0.5);
        info.Y_density = uint16_t((yDpi > 0 && yDpi < 65535 ? yDpi : xDpi) + 0.5);
    }
    jpeg_start_compress(&info, TRUE);
    if (!markers.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, markers.exif.data(), unsigned(markers.exif.size()));
    if (!markers.icc.empty())
        jpeg_write_icc_profile(&info, markers.icc.data(), unsigned(markers.icc.size()));
    if (!markers.xmp.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, markers.xmp.data(), unsigned(markers.xmp.size()));
    if (!markers.software.empty())
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(markers.software.data()),
                          unsigned(markers.software.size()));
    for (int32_t y = 0; y < height; ++y) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(rowOf(y))};
        jpeg_write_scanlines(&info, rows, 1);
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct MemoryResult {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

} // namespace

int32_t readJpeg(ReadCall& call)
{
    FILE* file = std::fopen(call.path.c_str(), "rb");
    if (!file) {
        call.failure = std::generic_category().message(errno);
        return kStatusFailed;
    }
    JpegReadState state;
    const int32_t status = decode(call, file, state);
    std::fclose(file);
    return status;
}

bool writeJpeg(PluginParamBlock& block)
{
    if (block.width <= 0 || block.height <= 0 || block.width > 65500 || block.height > 65500)
        return false;
    const Markers markers = markersToWrite(block);
    RowSource source = RowSource::fromBlock(block, kRgba8);
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    bool ok = compress(
        block, markers, block.width, block.height, [&](jpeg_compress_struct& info) { jpeg_stdio_dest(&info, file); },
        [&](int32_t y) { return source.row(y); });
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool encodeJpegMemory(PluginParamBlock& block)
{
    if (!block.auxData || block.auxWidth <= 0 || block.auxHeight <= 0 || block.auxWidth > 65500 ||
        block.auxHeight > 65500)
        return false;
    MemoryResult result;
    const uint8_t* pixels = static_cast<const uint8_t*>(block.auxData);
    const size_t rowBytes = size_t(block.auxWidth) * 4;
    const PluginParamBlock plain; // no density, no progress
    const bool ok = compress(
        plain, Markers{}, block.auxWidth, block.auxHeight,
        [&](jpeg_compress_struct& info) { jpeg_mem_dest(&info, &result.bytes, &result.size); },
        [&](int32_t y) { return pixels + size_t(y) * rowBytes; });
    if (!ok || !result.bytes || result.size == 0 || result.size > 0x7FFFFFFF) {
        std::free(result.bytes);
        return false;
    }
    block.auxData = result.bytes;
    block.auxWidth = int32_t(result.size);
    return true;
}

void freeJpegMemory(PluginParamBlock& block)
{
    std::free(block.auxData);
    block.auxData = nullptr;
}

} // namespace vdr::pio
