// PNG through libpng. libpng reports errors by a jump back into the
// function that set it up; every object with a destructor lives outside
// those functions, in the caller's state.

#include "ExifGlue.h"
#include "Formats.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

namespace vdr::pio {

namespace {

// A read keeps the library's text in the error pointer's string.
void onPngError(png_structp png, png_const_charp message)
{
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png)); why && message)
        *why = message;
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

constexpr char kXmpKeyword[] = "XML:com.adobe.xmp";

struct PngReadState {
    std::vector<uint8_t> row;
    RowLayout layout;
};

void collectPngMetadata(png_structp png, png_infop info, ReadCall& call)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileSize) && profile && profileSize >= 128)
        call.meta.icc.assign(profile, profile + profileSize);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif && exifSize >= 8) {
        size_t size = exifSize;
        const uint8_t* tiff = skipExifHeader(exif, size);
        call.meta.exif.assign(tiff, tiff + size);
    }
    png_textp texts = nullptr;
    int count = 0;
    if (png_get_text(png, info, &texts, &count) > 0)
        for (int i = 0; i < count; ++i)
            if (texts[i].key && std::strcmp(texts[i].key, kXmpKeyword) == 0 && texts[i].text)
                call.meta.xmp.assign(texts[i].text, texts[i].compression >= 1 ? texts[i].itxt_length
                                                                               : texts[i].text_length);
    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xRes, &yRes, &unit) && unit == PNG_RESOLUTION_METER && xRes > 0) {
        call.meta.xDpi = xRes * 0.0254;
        call.meta.yDpi = (yRes > 0 ? yRes : xRes) * 0.0254;
    }
}

// Every chunk must end inside the file. libpng allocates and clears a
// chunk's stated length before it finds the file too short, which turns a
// damaged length of a few hundred megabytes into seconds of work.
//
// And the image data must be able to hold the rows the header claims:
// deflate codes at most 258 bytes in two bits (1032 to 1, which a blank
// image compressed at the highest level reaches), so a 50-kilobyte file
// that claims gigabytes of rows is refused before the rows are allocated
// and its data found missing at the end.
constexpr uint64_t kDeflateMostRatio = 1032;

//
// The walk reads the signature first and ends at the first chunk whose
// name is no name (four letters): the chunks of a file of zeros are twelve
// bytes long, and a walk over gigabytes of them would take minutes.
bool isChunkName(const uint8_t* name)
{
    for (int i = 0; i < 4; ++i)
        if (!((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z')))
            return false;
    return true;
}

bool chunksFitFile(FILE* file, std::string& why)
{
    uint8_t signature[8] = {};
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        why = "the file does not begin with the PNG signature";
        return false;
    }
    why = "a chunk runs past the end of the file";
    if (fseeko(file, 0, SEEK_END) != 0)
        return false;
    const uint64_t size = uint64_t(ftello(file));
    uint64_t at = 8, imageData = 0, rawBytes = 0;
    uint32_t width = 0, height = 0;
    while (at + 12 <= size) {
        uint8_t header[8];
        if (fseeko(file, off_t(at), SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8)
            return false;
        if (!isChunkName(header + 4)) {
            why = "the file's data are damaged: a chunk without a name";
            return false;
        }
        const uint64_t length = uint64_t(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        if (at + 12 + length > size)
            return false;
        if (std::memcmp(header + 4, "IHDR", 4) == 0 && length >= 13 && rawBytes == 0) {
            uint8_t ihdr[13];
            if (std::fread(ihdr, 1, 13, file) != 13)
                return false;
            width = uint32_t(ihdr[0]) << 24 | ihdr[1] << 16 | ihdr[2] << 8 | ihdr[3];
            height = uint32_t(ihdr[4]) << 24 | ihdr[5] << 16 | ihdr[6] << 8 | ihdr[7];
            const uint32_t depth = ihdr[8], colour = ihdr[9];
            const uint32_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            // Each row: its filter byte and its packed samples.
            rawBytes = uint64_t(height) * (1 + (uint64_t(width) * depth * channels + 7) / 8);
        }
        if (std::memcmp(header + 4, "IDAT", 4) == 0)
            imageData += length;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    // The zlib stream's own header, end and block headers: a few bytes.
    if (rawBytes / kDeflateMostRatio > imageData + 64) {
        why = "the header claims " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels, more than the file's " + std::to_string(imageData) + " bytes of image data can hold";
        return false;
    }
    why.clear();
    return fseeko(file, 0, SEEK_SET) == 0;
}

int32_t decodePng(ReadCall& call, FILE* file, PngReadState& state)
{
    if (!chunksFitFile(file, call.failure))
        return kStatusFailed;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &call.failure, onPngError, onPngWarning);
    if (!png)
        return kStatusFailed;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return kStatusFailed;
    }
    png_init_io(png, file);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    collectPngMetadata(png, info, call);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool grey = (colour & PNG_COLOR_MASK_COLOR) == 0;
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    state.layout = RowLayout{grey ? (alpha ? 2 : 1) : (alpha ? 4 : 3), depth == 16 ? Sample::U16 : Sample::U8};
    const bool withinLimit = call.setFile(int32_t(width), int32_t(height), state.layout);
    // Rows one at a time (an interlaced file's passes too) and the inflater's window.
    call.setWorkingBytes(2 * uint64_t(width) * uint64_t(state.layout.bytesPerPixel()) + (uint64_t(1) << 18));
    if (!withinLimit || !call.wantsPixels() || call.wantsXmp()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return withinLimit ? kStatusOk : kStatusFailed;
    }
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (grey && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_swap(png);
    // No interlace handling: an interlaced file's seven passes come as rows
    // of their own widths, and each pixel goes to its place in the target
    // at once. The whole image of the file's never stands in memory beside
    // the target (which the image system may keep on disk).
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != size_t(width) * size_t(state.layout.bytesPerPixel()))
        png_error(png, "unexpected row layout");
    if (interlace != PNG_INTERLACE_NONE) {
        state.row.resize(rowBytes);
        for (int pass = 0; pass < 7; ++pass) {
            const png_uint_32 columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
            if (columns == 0 || rows == 0)
                continue; // libpng passes over an empty pass
            for (png_uint_32 r = 0; r < rows; ++r) {
                png_read_row(png, state.row.data(), nullptr);
                const png_uint_32 y = PNG_PASS_START_ROW(pass) + (r << PNG_PASS_ROW_SHIFT(pass));
                call.deliverSpaced(int32_t(y), state.row.data(), state.layout, int32_t(columns),
                                   int32_t(PNG_PASS_START_COL(pass)), int32_t(1) << PNG_PASS_COL_SHIFT(pass));
            }
            call.progress(pass + 1, 7);
        }
    } else {
        state.row.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, state.row.data(), nullptr);
            call.deliver(int32_t(y), state.row.data(), state.layout);
            call.progress(int32_t(y + 1), int32_t(height));
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return kStatusOk;
}

struct PngWriteState {
    std::vector<uint8_t> icc;
    std::vector<uint8_t> exif;
    std::string xmp;
    std::string software;
    std::vector<uint8_t> row;
};

enum class PngKind { Image, Mask };

bool encodePng(PluginParamBlock& block, FILE* file, PngWriteState& state, RowSource* source, PngKind kind,
               const RowLayout& layout)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, currentOptions().pngCompression);
    const png_uint_32 width = png_uint_32(block.width), height = png_uint_32(block.height);
    if (kind == PngKind::Mask)
        png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    else
        png_set_IHDR(png, info, width, height, layout.sample == Sample::U16 ? 16 : 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!state.icc.empty())
        png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE, state.icc.data(),
                     png_uint_32(state.icc.size()));
    if (!state.exif.empty())
        png_set_eXIf_1(png, info, png_uint_32(state.exif.size()), state.exif.data());
    png_text text{};
    if (!state.xmp.empty()) {
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<char*>(kXmpKeyword);
        text.text = state.xmp.data();
        text.itxt_length = state.xmp.size();
        png_set_text(png, info, &text, 1);
    }
    if (!state.software.empty()) {
        png_text named{};
        named.compression = PNG_TEXT_COMPRESSION_NONE;
        named.key = const_cast<char*>("Software");
        named.text = state.software.data();
        named.text_length = state.software.size();
        png_set_text(png, info, &named, 1);
    }
    const double xDpi = dpiOf(block.horizontalResolution), yDpi = dpiOf(block.verticalResolution);
    if (xDpi > 0)
        png_set_pHYs(png, info, png_uint_32(xDpi / 0.0254 + 0.5), png_uint_32((yDpi > 0 ? yDpi : xDpi) / 0.0254 + 0.5),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (layout.sample == Sample::U16)
        png_set_swap(png);
    for (png_uint_32 y = 0; y < height; ++y) {
        if (kind == PngKind::Mask) {
            const uint8_t* bits = block.lockRow ? block.lockRow(block.sourceImage, int32_t(y), 0) : nullptr;
            // Set bits are masked: they are written white.
            if (bits)
                std::memcpy(state.row.data(), bits, state.row.size());
            else
                std::memset(state.row.data(), 0, state.row.size());
            if (bits && block.releaseRow)
                block.releaseRow(block.sourceImage, int32_t(y));
        } else {
            source->fileRow(int32_t(y), state.row.data(), layout);
        }
        png_write_row(png, state.row.data());
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(int32_t(y + 1), int32_t(height));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePngFile(PluginParamBlock& block, PngKind kind)
{
    if (block.width <= 0 || block.height <= 0)
        return false;
    PngWriteState state;
    RowLayout layout{4, Sample::U8};
    int32_t outputType = kRgba8;
    if (kind == PngKind::Image) {
        outputType = chooseOutputType(block, kRgba8 | kRgba16);
        layout.sample = outputType == kRgba16 ? Sample::U16 : Sample::U8;
        state.icc = iccToEmbed(block);
        state.exif = exifToEmbed(block);
        state.xmp = std::string(xmpToEmbed(block));
        state.software = std::string(softwareToEmbed(block));
        state.row.resize(size_t(block.width) * size_t(layout.bytesPerPixel()));
    } else {
        state.row.resize((size_t(block.width) + 7) / 8);
    }
    RowSource source = RowSource::fromBlock(block, outputType);
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    bool ok = encodePng(block, file, state, kind == PngKind::Image ? &source : nullptr, kind, layout);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace

int32_t readPng(ReadCall& call)
{
    FILE* file = std::fopen(call.path.c_str(), "rb");
    if (!file)
        return kStatusFailed;
    PngReadState state;
    const int32_t status = decodePng(call, file, state);
    std::fclose(file);
    return status;
}

bool writePng(PluginParamBlock& block) { return writePngFile(block, PngKind::Image); }

bool writePngMask(PluginParamBlock& block)
{
    if (block.targetPixelType != kMask1Bit && block.filePixelType != kMask1Bit)
        return false;
    return writePngFile(block, PngKind::Mask);
}

} // namespace vdr::pio
