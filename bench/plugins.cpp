// The image plug-ins' reading and writing of a 40-megapixel image against
// calls of the same libraries with the same settings (TIFF: LZW with
// horizontal prediction; PNG: zlib level 6; JPEG: quality 95, accurate
// integer transform), for RGBA 8- and 16-bit. The plug-in side includes what
// the program pays for: the row callbacks and the conversion between the
// program's pixels (B, G, R, transparency) and the file's (R, G, B, alpha).

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "io/PluginProtocol.h"
#include "platform/DynamicLibrary.h"

namespace {

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 5000; // 40 megapixels

enum Entry { Jpeg = 0, Tiff = 1, Png = 4 };

struct Image {
    int32_t bytesPerPixel = 4;
    std::vector<uint8_t> pixels;
    uint8_t* row(int32_t y) { return pixels.data() + size_t(y) * size_t(kWidth) * size_t(bytesPerPixel); }
};

// Smooth gradients with some noise: compresses like a photograph would,
// neither like flat colour nor like random bytes.
void fill(Image& image, int32_t bytesPerPixel, bool fileOrder)
{
    image.bytesPerPixel = bytesPerPixel;
    image.pixels.resize(size_t(kWidth) * kHeight * size_t(bytesPerPixel));
    uint32_t seed = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = seed >> 28;
            const uint32_t v[3] = {(uint32_t(x) / 32 + noise) & 255, (uint32_t(y) / 20 + noise) & 255,
                                   (uint32_t(x + y) / 50 + noise) & 255};
            const uint32_t fourth = fileOrder ? 255 : 0; // opaque
            for (int c = 0; c < 4; ++c) {
                const uint32_t value = c == 3 ? fourth : v[fileOrder ? c : 2 - c];
                if (bytesPerPixel == 4)
                    row[4 * x + c] = uint8_t(value);
                else
                    reinterpret_cast<uint16_t*>(row)[4 * x + c] = uint16_t(value * 257 + (noise << 2));
            }
        }
    }
}

std::string tempFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("korvane-bench-") + name)).string();
}

vdr::PluginEntryFunction entry(int index)
{
    static std::vector<vdr::PluginEntryFunction> entries = [] {
        std::vector<vdr::PluginEntryFunction> list;
        auto& loader = vdr::platform::dynamicLibraryLoader();
        std::string error;
        void* library = loader.open(vdr::platform::programFolder() + L"io/common.pio", error);
        for (int n = 1; library; ++n) {
            const std::string name = n == 1 ? "IOEntry" : "IOEntry" + std::to_string(n);
            void* symbol = loader.symbol(library, name.c_str());
            if (!symbol)
                break;
            list.push_back(reinterpret_cast<vdr::PluginEntryFunction>(symbol));
        }
        return list;
    }();
    return size_t(index) < entries.size() ? entries[size_t(index)] : nullptr;
}

extern "C" uint8_t* imageRow(void* image, int32_t row) { return static_cast<Image*>(image)->row(row); }
extern "C" uint8_t* lockImageRow(void* image, int32_t row, int32_t) { return static_cast<Image*>(image)->row(row); }
extern "C" void releaseImageRow(void*, int32_t) {}

Image& programImage(int32_t bytesPerPixel)
{
    static Image images[2];
    Image& image = images[bytesPerPixel == 8];
    if (image.pixels.empty())
        fill(image, bytesPerPixel, false);
    return image;
}

Image& fileImage(int32_t bytesPerPixel)
{
    static Image images[2];
    Image& image = images[bytesPerPixel == 8];
    if (image.pixels.empty())
        fill(image, bytesPerPixel, true);
    return image;
}

int32_t typeOf(int32_t bytesPerPixel) { return bytesPerPixel == 4 ? 4 : 4096; }

bool pluginWrite(int index, const std::string& path, int32_t bytesPerPixel)
{
    Image& source = programImage(bytesPerPixel);
    const std::u16string wide = std::filesystem::path(path).u16string();
    vdr::PluginParamBlock b;
    b.path = wide.c_str();
    b.filePixelType = b.targetPixelType = b.outputPixelType = typeOf(bytesPerPixel);
    b.width = kWidth;
    b.height = kHeight;
    b.horizontalResolution = b.verticalResolution = 0x480000;
    b.lockRow = lockImageRow;
    b.releaseRow = releaseImageRow;
    b.sourceImage = &source;
    b.xmpText = "";
    vdr::PluginOutSlot out = 0;
    entry(index)(vdr::plugin_command::kWrite, &b, &out);
    return out != 0;
}

bool pluginRead(int index, const std::string& path, int32_t bytesPerPixel)
{
    Image& target = programImage(bytesPerPixel);
    const std::u16string wide = std::filesystem::path(path).u16string();
    vdr::PluginParamBlock b;
    b.path = wide.c_str();
    b.targetPixelType = typeOf(bytesPerPixel);
    b.width = b.auxWidth = kWidth;
    b.height = b.auxHeight = kHeight;
    b.targetRow = imageRow;
    b.targetImage = &target;
    vdr::PluginOutSlot out = 0;
    entry(index)(vdr::plugin_command::kRead, &b, &out);
    return vdr::pluginStatusSucceeded(out);
}

// ---- the libraries called directly

int onTiffMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* openTiff(const std::string& path, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffMessage, nullptr);
    TIFF* tif = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

bool directTiffWrite(const std::string& path, int32_t bytesPerPixel)
{
    Image& image = fileImage(bytesPerPixel);
    TIFF* tif = openTiff(path, "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bytesPerPixel * 2));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    for (int32_t y = 0; y < kHeight && ok; ++y)
        ok = TIFFWriteScanline(tif, image.row(y), uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

bool directTiffRead(const std::string& path, int32_t bytesPerPixel)
{
    Image& image = fileImage(bytesPerPixel);
    TIFF* tif = openTiff(path, "r");
    if (!tif)
        return false;
    bool ok = true;
    const tmsize_t stripSize = TIFFStripSize(tif);
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tif) && ok; ++strip)
        ok = TIFFReadEncodedStrip(tif, strip, image.row(int32_t(strip * rowsPerStrip)), stripSize) >= 0;
    TIFFClose(tif);
    return ok;
}

bool directPngWrite(const std::string& path, int32_t bytesPerPixel)
{
    Image& image = fileImage(bytesPerPixel);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, kWidth, kHeight, bytesPerPixel * 2, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (bytesPerPixel == 8)
        png_set_swap(png);
    for (int32_t y = 0; y < kHeight; ++y)
        png_write_row(png, image.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

bool directPngRead(const std::string& path, int32_t bytesPerPixel)
{
    Image& image = fileImage(bytesPerPixel);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    if (bytesPerPixel == 8)
        png_set_swap(png);
    png_read_update_info(png, info);
    for (int32_t y = 0; y < kHeight; ++y)
        png_read_row(png, image.row(y), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

bool directJpegWrite(const std::string& path)
{
    Image& image = programImage(4); // B, G, R, X: the layout the library takes as it is
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    for (int32_t y = 0; y < kHeight; ++y) {
        JSAMPROW rows[1] = {image.row(y)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

bool directJpegRead(const std::string& path)
{
    Image& image = fileImage(4);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {image.row(int32_t(info.output_scanline))};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// ---- benchmarks: range(0) is the bytes per pixel, 4 or 8

void run(benchmark::State& state, bool (*step)(const std::string&, int32_t), const char* file)
{
    const int32_t bytes = int32_t(state.range(0));
    const std::string path = tempFile((std::to_string(bytes) + "-" + file).c_str());
    for (auto _ : state)
        if (!step(path, bytes))
            state.SkipWithError("the step failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * bytes);
}

template <int Index>
bool pluginWriteStep(const std::string& path, int32_t bytes) { return pluginWrite(Index, path, bytes); }
template <int Index>
bool pluginReadStep(const std::string& path, int32_t bytes) { return pluginRead(Index, path, bytes); }

void BM_TiffWritePlugin(benchmark::State& s) { run(s, pluginWriteStep<Tiff>, "plugin.tif"); }
void BM_TiffWriteDirect(benchmark::State& s) { run(s, directTiffWrite, "direct.tif"); }
void BM_TiffReadPlugin(benchmark::State& s) { run(s, pluginReadStep<Tiff>, "plugin.tif"); }
void BM_TiffReadDirect(benchmark::State& s) { run(s, directTiffRead, "direct.tif"); }
void BM_PngWritePlugin(benchmark::State& s) { run(s, pluginWriteStep<Png>, "plugin.png"); }
void BM_PngWriteDirect(benchmark::State& s) { run(s, directPngWrite, "direct.png"); }
void BM_PngReadPlugin(benchmark::State& s) { run(s, pluginReadStep<Png>, "plugin.png"); }
void BM_PngReadDirect(benchmark::State& s) { run(s, directPngRead, "direct.png"); }
void BM_JpegWritePlugin(benchmark::State& s) { run(s, pluginWriteStep<Jpeg>, "plugin.jpg"); }
void BM_JpegWriteDirect(benchmark::State& s)
{
    run(s, [](const std::string& p, int32_t) { return directJpegWrite(p); }, "direct.jpg");
}
void BM_JpegReadPlugin(benchmark::State& s) { run(s, pluginReadStep<Jpeg>, "plugin.jpg"); }
void BM_JpegReadDirect(benchmark::State& s)
{
    run(s, [](const std::string& p, int32_t) { return directJpegRead(p); }, "direct.jpg");
}

// Each write runs before the read of the file it makes.
#define KV_PAIR(name, ...) BENCHMARK(name)->__VA_ARGS__->Iterations(2)->Unit(benchmark::kMillisecond)
KV_PAIR(BM_TiffWritePlugin, Arg(4)->Arg(8));
KV_PAIR(BM_TiffReadPlugin, Arg(4)->Arg(8));
KV_PAIR(BM_TiffWriteDirect, Arg(4)->Arg(8));
KV_PAIR(BM_TiffReadDirect, Arg(4)->Arg(8));
KV_PAIR(BM_PngWritePlugin, Arg(4)->Arg(8));
KV_PAIR(BM_PngReadPlugin, Arg(4)->Arg(8));
KV_PAIR(BM_PngWriteDirect, Arg(4)->Arg(8));
KV_PAIR(BM_PngReadDirect, Arg(4)->Arg(8));
KV_PAIR(BM_JpegWritePlugin, Arg(4));
KV_PAIR(BM_JpegReadPlugin, Arg(4));
KV_PAIR(BM_JpegWriteDirect, Arg(4));
KV_PAIR(BM_JpegReadDirect, Arg(4));

} // namespace

BENCHMARK_MAIN();
