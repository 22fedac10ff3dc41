#include "TiffFormat.h"

#include "CmykProfile.h"
#include "ExifGlue.h"
#include "TiffExif.h"
#include "io/ImagePixelLimit.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vdr::pio {

namespace {

constexpr uint16_t kPhotometricLinearRaw = 34892;
// The camera model of the DNGs this plug-in writes: their pixels are the
// program's own, stored as they were, and read back as they are.
constexpr char kOwnDngModel[] = "Linear RGB";

// Messages stay with the handle: libtiff's process-wide handlers are never
// touched, so parallel reads and the host's own TIFF use don't interfere.
struct TiffMessages {
    bool failed = false;
    // The library's first error, "<module>: <text>".
    std::string first;
};

int onTiffError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* messages = static_cast<TiffMessages*>(user);
    if (!messages->failed && format) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        messages->first = module && *module ? std::string(module) + ": " + text : std::string(text);
    }
    messages->failed = true;
    return 1;
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffClose>;

TiffPtr openTiff(const std::string& path, const char* mode, TiffMessages& messages)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffWarning, &messages);
    // Bounds what one damaged tag or strip can make the library allocate.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(1) << 31);
    TIFF* tif = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
    return TiffPtr(tif);
}

void readTiffMetadata(TIFF* tif, FileMetadata& meta, bool wantXmp)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &count, &data) && data && count >= 128)
        meta.icc.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + count);
    if (wantXmp && TIFFGetField(tif, TIFFTAG_XMLPACKET, &count, &data) && data && count > 0)
        meta.xmp.assign(static_cast<char*>(data), strnlen(static_cast<char*>(data), count));
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && xres > 0) {
        if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) || !(yres > 0))
            yres = xres;
        const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        if (unit != RESUNIT_NONE) {
            meta.xDpi = xres * scale;
            meta.yDpi = yres * scale;
        }
    }
}

// Colour of associated (premultiplied) alpha back to straight colour, in
// place; alpha is the last channel. Fully transparent pixels keep their 0s.
template <class T>
void unpremultiplyRow(T* row, uint32_t width, int channels, double maximum)
{
    for (uint32_t x = 0; x < width; ++x) {
        T* p = row + size_t(x) * size_t(channels);
        const double alpha = double(p[channels - 1]);
        if (!(alpha > 0))
            continue;
        for (int c = 0; c + 1 < channels; ++c) {
            const double straight = double(p[c]) * maximum / alpha;
            p[c] = maximum > 0 ? T(std::min(maximum, std::floor(straight + 0.5))) : T(straight);
        }
    }
}

void unpremultiply(uint8_t* row, uint32_t width, const RowLayout& layout)
{
    if (!layout.hasAlpha())
        return;
    if (layout.sample == Sample::U8)
        unpremultiplyRow(row, width, layout.channels, 255.0);
    else if (layout.sample == Sample::U16)
        unpremultiplyRow(reinterpret_cast<uint16_t*>(row), width, layout.channels, 65535.0);
    else if (layout.sample == Sample::F32)
        unpremultiplyRow(reinterpret_cast<float*>(row), width, layout.channels, 0.0);
}

// The largest raw strip or tile of the current directory: the library
// reads one whole before it decodes it.
uint64_t largestChunkBytes(TIFF* tif)
{
    uint64_t largest = 0;
    for (uint32_t i = 0, n = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif); i < n; ++i)
        largest = std::max<uint64_t>(largest, TIFFGetStrileByteCount(tif, i));
    return largest;
}

// Rows through libtiff's RGBA interface: every photometric and depth
// libtiff knows, at 8 bits. The interface gives RGB with alpha premultiplied
// whatever the file holds, grey with alpha as stored: `premultiplied` says
// which, and alpha leaves here straight. Rows come as stored (the
// Orientation tag is the caller's, as Exif).
int32_t readThroughRgba(ReadCall& call, TIFF* tif, uint32_t width, uint32_t height, bool alpha, bool premultiplied)
{
    const RowLayout layout{alpha ? 4 : 3, Sample::U8};
    if (!call.setFile(int32_t(width), int32_t(height), layout))
        return kStatusFailed;
    // The interface decodes a whole strip or tile at a time, beside its raw
    // bytes, into the band of 64 rows below.
    call.setWorkingBytes(uint64_t(TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif)) +
                         largestChunkBytes(tif) + uint64_t(width) * 65 * 4);
    if (!call.wantsPixels())
        return kStatusOk;
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message))
        return kStatusFailed;
    image.req_orientation = image.orientation;
    const uint32_t band = 64;
    std::vector<uint32_t> raster(size_t(width) * band);
    std::vector<uint8_t> row(size_t(width) * 4);
    bool ok = true;
    for (uint32_t y = 0; y < height && ok; y += band) {
        const uint32_t rows = std::min(band, height - y);
        image.row_offset = int(y);
        image.col_offset = 0;
        ok = TIFFRGBAImageGet(&image, raster.data(), width, rows) != 0;
        for (uint32_t r = 0; r < rows && ok; ++r) {
            const uint32_t* src = raster.data() + size_t(r) * width;
            for (uint32_t x = 0; x < width; ++x) {
                row[4 * x] = uint8_t(TIFFGetR(src[x]));
                row[4 * x + 1] = uint8_t(TIFFGetG(src[x]));
                row[4 * x + 2] = uint8_t(TIFFGetB(src[x]));
                row[4 * x + 3] = uint8_t(TIFFGetA(src[x]));
            }
            if (alpha && premultiplied)
                unpremultiply(row.data(), width, layout);
            if (!alpha) // pack to RGB
                for (uint32_t x = 0; x < width; ++x)
                    std::memmove(&row[3 * x], &row[4 * x], 3);
            call.deliver(int32_t(y + r), row.data(), layout);
        }
        call.progress(int32_t(y + rows), int32_t(height));
    }
    TIFFRGBAImageEnd(&image);
    return ok ? kStatusOk : kStatusFailed;
}

struct TiffImageInfo {
    uint32_t width = 0, height = 0;
    uint16_t spp = 1, bps = 8, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool alpha = false;
    bool associatedAlpha = false;
};

bool directLayout(const TiffImageInfo& info, RowLayout& layout)
{
    const bool grey = info.photometric == PHOTOMETRIC_MINISBLACK;
    const bool rgb = info.photometric == PHOTOMETRIC_RGB || info.photometric == kPhotometricLinearRaw;
    if (!grey && !rgb)
        return false;
    if (info.format == SAMPLEFORMAT_IEEEFP) {
        if (info.bps != 16 && info.bps != 32)
            return false;
        layout.sample = info.bps == 16 ? Sample::F16 : Sample::F32;
    } else if (info.format == SAMPLEFORMAT_UINT || info.format == SAMPLEFORMAT_VOID) {
        if (info.bps != 8 && info.bps != 16)
            return false;
        layout.sample = info.bps == 8 ? Sample::U8 : Sample::U16;
    } else {
        return false;
    }
    if (grey && info.spp >= 1)
        layout.channels = info.alpha && info.spp >= 2 ? 2 : 1;
    else if (rgb && info.spp >= 3)
        layout.channels = info.alpha && info.spp >= 4 ? 4 : 3;
    else
        return false;
    return true;
}

// How the direct read goes through the current directory's strips or
// tiles: a band of rows at a time, a strip or a row of tiles high. A strip
// of interleaved samples larger than kLargestStripBand is decoded a row at
// a time instead (every codec of the library decodes strips row by row): a
// file of one strip would otherwise stand in memory whole, decoded, beside
// the image it becomes.
constexpr uint64_t kLargestStripBand = uint64_t(16) << 20;

struct DirectBands {
    bool tiled = false;
    bool separate = false;
    bool byRow = false;
    uint32_t height = 0; // rows of a band
    uint32_t tileWidth = 0;
    size_t planeRowBytes = 0;
    size_t planes = 1;
    uint64_t workingBytes = 0; // band, tile and the library's raw chunk
};

bool directBands(TIFF* tif, const TiffImageInfo& info, DirectBands& bands)
{
    const uint64_t bytesPerSample = info.bps / 8;
    const uint64_t fileRowBytes = uint64_t(info.width) * info.spp * bytesPerSample;
    bands.tiled = TIFFIsTiled(tif);
    bands.separate = info.planar == PLANARCONFIG_SEPARATE && info.spp > 1;
    bands.planes = bands.separate ? info.spp : 1;
    if (bands.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &bands.tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &bands.height);
        if (bands.tileWidth == 0 || bands.height == 0 || bands.tileWidth > 65536 || bands.height > 65536)
            return false;
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &bands.height);
        bands.height = std::clamp<uint32_t>(bands.height, 1, info.height);
        bands.byRow = !bands.separate && fileRowBytes * bands.height > kLargestStripBand;
        if (bands.byRow)
            bands.height = 1;
    }
    if (fileRowBytes * bands.height > (uint64_t(1) << 31))
        return false;
    bands.planeRowBytes = size_t(info.width) * (bands.separate ? 1 : info.spp) * bytesPerSample;
    bands.workingBytes = uint64_t(bands.planeRowBytes) * bands.height * bands.planes + 2 * fileRowBytes +
                         (bands.tiled ? uint64_t(TIFFTileSize64(tif)) : 0) + largestChunkBytes(tif);
    return true;
}

// Decoded rows of the current directory from strip or tile bands in either
// planar configuration, interleaved and cut down to the layout's channels;
// with `cmyk` the four ink channels go on as RGB through it.
int32_t readBands(ReadCall& call, TIFF* tif, const TiffImageInfo& info, const DirectBands& bands,
                  const RowLayout& layout, const CmykToRgb* cmyk)
{
    const size_t bytesPerSample = info.bps / 8;
    const size_t spp = info.spp;
    const size_t fileRowBytes = size_t(info.width) * spp * bytesPerSample;
    const bool tiled = bands.tiled, separate = bands.separate;
    const size_t planes = bands.planes, planeRowBytes = bands.planeRowBytes;
    const uint32_t bandHeight = bands.height, tileWidth = bands.tileWidth;
    std::vector<uint8_t> band(planeRowBytes * bandHeight * planes);
    std::vector<uint8_t> chunk(tiled ? size_t(TIFFTileSize(tif)) : 0);
    std::vector<uint8_t> interleaved(fileRowBytes);
    std::vector<uint8_t> row(size_t(info.width) * size_t(layout.bytesPerPixel()));
    std::vector<uint8_t> colours(cmyk ? size_t(info.width) * 3 : 0);
    for (uint32_t y0 = 0; y0 < info.height; y0 += bandHeight) {
        const uint32_t rows = std::min(bandHeight, info.height - y0);
        for (size_t p = 0; p < planes; ++p) {
            uint8_t* plane = band.data() + p * planeRowBytes * bandHeight;
            if (bands.byRow) {
                if (TIFFReadScanline(tif, plane, y0, 0) < 0)
                    return kStatusFailed;
                continue;
            }
            if (!tiled) {
                const uint32_t strip = TIFFComputeStrip(tif, y0, uint16_t(p));
                if (TIFFReadEncodedStrip(tif, strip, plane, tmsize_t(planeRowBytes * rows)) < 0)
                    return kStatusFailed;
                continue;
            }
            const size_t pixelBytes = (separate ? 1 : spp) * bytesPerSample;
            for (uint32_t x0 = 0; x0 < info.width; x0 += tileWidth) {
                if (TIFFReadTile(tif, chunk.data(), x0, y0, 0, uint16_t(p)) < 0)
                    return kStatusFailed;
                const uint32_t cols = std::min(tileWidth, info.width - x0);
                for (uint32_t r = 0; r < rows; ++r)
                    std::memcpy(plane + r * planeRowBytes + x0 * pixelBytes,
                                chunk.data() + size_t(r) * tileWidth * pixelBytes, cols * pixelBytes);
            }
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t* source;
            if (separate) {
                for (size_t p = 0; p < planes; ++p) {
                    const uint8_t* plane = band.data() + p * planeRowBytes * bandHeight + r * planeRowBytes;
                    for (uint32_t x = 0; x < info.width; ++x)
                        std::memcpy(&interleaved[(x * spp + p) * bytesPerSample], plane + x * bytesPerSample,
                                    bytesPerSample);
                }
                source = interleaved.data();
            } else {
                source = band.data() + r * planeRowBytes;
            }
            // Keep only the channels the layout names (extra samples dropped).
            const size_t keep = size_t(layout.channels);
            const uint8_t* pixels = source;
            // Four CMYK channels are no colour with alpha.
            const bool straighten = info.associatedAlpha && !cmyk;
            if (keep != spp || straighten) {
                for (uint32_t x = 0; x < info.width; ++x)
                    std::memcpy(&row[x * keep * bytesPerSample], source + x * spp * bytesPerSample,
                                keep * bytesPerSample);
                if (straighten)
                    unpremultiply(row.data(), info.width, layout);
                pixels = row.data();
            }
            if (cmyk) {
                cmyk->convert(pixels, colours.data(), info.width);
                call.deliver(int32_t(y0 + r), colours.data(), RowLayout{3, Sample::U8});
                continue;
            }
            call.deliver(int32_t(y0 + r), pixels, layout);
        }
        call.progress(int32_t(y0 + rows), int32_t(info.height));
    }
    return kStatusOk;
}

// The direct read of the current directory: its size as `delivered` rows
// and its working memory at the header, then, for a pixel read, the rows
// of `layout` through readBands.
int32_t readDirect(ReadCall& call, TIFF* tif, const TiffImageInfo& info, const RowLayout& delivered,
                   const RowLayout& layout, const CmykToRgb* cmyk = nullptr)
{
    if (!call.setFile(int32_t(info.width), int32_t(info.height), delivered))
        return kStatusFailed;
    DirectBands bands;
    const bool banded = directBands(tif, info, bands);
    if (banded)
        call.setWorkingBytes(bands.workingBytes);
    if (!call.wantsPixels())
        return kStatusOk;
    return banded ? readBands(call, tif, info, bands, layout, cmyk) : kStatusFailed;
}

int32_t readPalette(ReadCall& call, TIFF* tif, const TiffImageInfo& info)
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (info.bps != 8 || info.spp != 1 || !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
        return -1;
    const RowLayout layout{3, Sample::U8};
    if (!call.setFile(int32_t(info.width), int32_t(info.height), layout))
        return kStatusFailed;
    if (!call.wantsPixels())
        return kStatusOk;
    // Old writers stored 8-bit maps; a map with nothing above 255 is one.
    bool eightBit = true;
    for (int i = 0; i < 256; ++i)
        eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const int shift = eightBit ? 0 : 8;
    std::vector<uint8_t> indices(size_t(TIFFScanlineSize(tif)));
    std::vector<uint8_t> row(size_t(info.width) * 3);
    for (uint32_t y = 0; y < info.height; ++y) {
        if (TIFFReadScanline(tif, indices.data(), y, 0) < 0)
            return kStatusFailed;
        for (uint32_t x = 0; x < info.width; ++x) {
            const uint8_t i = indices[x];
            row[3 * x] = uint8_t(red[i] >> shift);
            row[3 * x + 1] = uint8_t(green[i] >> shift);
            row[3 * x + 2] = uint8_t(blue[i] >> shift);
        }
        call.deliver(int32_t(y), row.data(), layout);
        call.progress(int32_t(y + 1), int32_t(info.height));
    }
    return kStatusOk;
}

// Tiles or strips whose data are another's. Every writer gives each tile
// bytes of its own; a file whose tile table points a thousand times at one
// small tile claims an image its bytes do not hold, which costs the reader
// as much as a real one of that size. Tiles that share their data may
// claim no more than 16 megapixels between them.
constexpr uint64_t kMostSharedPixels = uint64_t(1) << 24;

bool sharesTileData(TIFF* tif, const TiffImageInfo& info, std::string& why)
{
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t chunkPixels = 0;
    if (tiled) {
        uint32_t tileWidth = 0, tileLength = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
        chunkPixels = uint64_t(tileWidth) * tileLength;
    } else {
        uint32_t rows = info.height;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        chunkPixels = uint64_t(info.width) * std::min(rows, info.height);
    }
    if (count < 2 || chunkPixels == 0)
        return false;
    std::vector<uint64_t> offsets;
    offsets.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        if (TIFFGetStrileByteCount(tif, i) > 0)
            offsets.push_back(TIFFGetStrileOffset(tif, i));
    std::sort(offsets.begin(), offsets.end());
    const uint64_t distinct = uint64_t(std::unique(offsets.begin(), offsets.end()) - offsets.begin());
    const uint64_t shared = offsets.size() - distinct;
    if (shared == 0 || shared * chunkPixels <= kMostSharedPixels)
        return false;
    why = "the header claims " + std::to_string(info.width) + " x " + std::to_string(info.height) + " pixels, but " +
          std::to_string(shared) + " of its " + std::to_string(count) + (tiled ? " tiles" : " strips") +
          " point at the data of another";
    return true;
}

int32_t readCurrentDirectory(ReadCall& call, TIFF* tif)
{
    TiffImageInfo info;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &info.width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &info.height) ||
        info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFF || info.height > 0x7FFFFFFF)
        return kStatusFailed;
    if (exceedsPixelLimit(info.width, info.height)) {
        call.failure = pixelLimitReason(info.width, info.height);
        return kStatusFailed;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &info.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &info.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &info.format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &info.planar);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &info.photometric))
        info.photometric = info.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra) {
        info.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        info.associatedAlpha = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    if (info.spp == 0 || info.spp > 64)
        return kStatusFailed;
    readTiffMetadata(tif, call.meta, call.wantsXmp());
    if (call.wantsXmp())
        return kStatusOk;
    if (sharesTileData(tif, info, call.failure))
        return kStatusFailed;
    RowLayout layout;
    if (directLayout(info, layout))
        return readDirect(call, tif, info, layout, layout);
    // 8-bit CMYK with its profile goes to sRGB through it; the profile stays
    // behind. Without one, libtiff's plain conversion below.
    uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
    if (info.photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK && info.spp >= 4 && info.bps == 8 &&
        (info.format == SAMPLEFORMAT_UINT || info.format == SAMPLEFORMAT_VOID)) {
        if (const std::unique_ptr<CmykToRgb> cmyk = cmykThroughProfile(call.meta.icc, false))
            return readDirect(call, tif, info, RowLayout{3, Sample::U8}, RowLayout{4, Sample::U8}, cmyk.get());
    }
    if (info.photometric == PHOTOMETRIC_PALETTE) {
        const int32_t status = readPalette(call, tif, info);
        if (status >= 0)
            return status;
    }
    const bool grey = info.photometric == PHOTOMETRIC_MINISBLACK || info.photometric == PHOTOMETRIC_MINISWHITE;
    return readThroughRgba(call, tif, info.width, info.height, info.alpha || info.spp == 2 || info.spp >= 4,
                           info.photometric == PHOTOMETRIC_RGB || (info.associatedAlpha && !grey));
}

} // namespace

namespace {

bool isDng(TIFF* tif)
{
    void* version = nullptr;
    return TIFFGetField(tif, TIFFTAG_DNGVERSION, &version) && version;
}

int32_t readTiffFile(ReadCall& call, bool acceptDng)
{
    TiffMessages messages;
    TiffPtr tif = openTiff(call.path, "r", messages);
    if (!tif) {
        call.failure = messages.first;
        return kStatusFailed;
    }
    // Metadata may still come from here: the RAW converter reads none.
    if (!acceptDng && !call.wantsXmp() && isDng(tif.get()))
        return kStatusFailed;
    int32_t status = readCurrentDirectory(call, tif.get());
    // Last: reading the Exif directories leaves the image directory.
    if (status == kStatusOk && call.block.exif && !call.wantsXmp())
        readTiffExif(tif.get(), call.meta);
    if (messages.failed && status == kStatusOk && call.wantsPixels())
        status = kStatusFailed;
    if (status == kStatusFailed && call.failure.empty())
        call.failure = messages.first;
    return status;
}

} // namespace

// A DNG's pixels are developed by the RAW plug-in, whatever its inner
// layout.
int32_t readTiff(ReadCall& call) { return readTiffFile(call, false); }

bool isOwnLinearDng(const std::string& path)
{
    TiffMessages messages;
    TiffPtr tif = openTiff(path, "r", messages);
    if (!tif)
        return false;
    uint16_t photometric = 0, spp = 0;
    uint32_t subfile = 0;
    char* model = nullptr;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SUBFILETYPE, &subfile);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    return isDng(tif.get()) && subfile == 0 && TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric) &&
           photometric == kPhotometricLinearRaw && spp >= 3 &&
           TIFFGetField(tif.get(), TIFFTAG_UNIQUECAMERAMODEL, &model) && model &&
           std::strcmp(model, kOwnDngModel) == 0;
}

int32_t readOwnLinearDng(ReadCall& call) { return readTiffFile(call, true); }

// ---------------------------------------------------------------------------
// Writing

namespace {

constexpr uint32_t kTiffTypes = kRgba8 | kRgba16 | kRgbaHalf | kRgbaFloat;
constexpr uint32_t kDngTypes = kRgba8 | kRgba16 | kRgbaFloat;

RowLayout layoutForType(int32_t type, int channels)
{
    const Sample sample = type == kRgba8 ? Sample::U8
                          : type == kRgba16 ? Sample::U16
                          : type == kRgbaHalf ? Sample::F16
                                              : Sample::F32;
    return RowLayout{channels, sample};
}

void setCompression(TIFF* tif, const RowLayout& layout)
{
    const int choice = currentOptions().tiffCompression;
    if (choice == 0) {
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        return;
    }
    TIFFSetField(tif, TIFFTAG_COMPRESSION, choice == 2 ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_LZW);
    const bool floating = layout.sample == Sample::F16 || layout.sample == Sample::F32;
    TIFFSetField(tif, TIFFTAG_PREDICTOR, floating ? PREDICTOR_FLOATINGPOINT : PREDICTOR_HORIZONTAL);
}

void setImageFields(TIFF* tif, const PluginParamBlock& block, int32_t width, int32_t height,
                    const RowLayout& layout, bool dng)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bytesPerSample() * 8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.channels));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(layout.sample == Sample::F16 || layout.sample == Sample::F32
                                                         ? SAMPLEFORMAT_IEEEFP
                                                         : SAMPLEFORMAT_UINT));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, dng ? kPhotometricLinearRaw : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (layout.hasAlpha()) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (dng)
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    else
        setCompression(tif, layout);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const double xDpi = dpiOf(block.horizontalResolution), yDpi = dpiOf(block.verticalResolution);
    if (xDpi > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(xDpi));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(yDpi > 0 ? yDpi : xDpi));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    if (block.softwareText && *block.softwareText)
        TIFFSetField(tif, TIFFTAG_SOFTWARE, block.softwareText);
}

void setMetadataFields(TIFF* tif, const PluginParamBlock& block)
{
    const std::vector<uint8_t> icc = iccToEmbed(block);
    if (!icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.data());
    const std::string_view xmp = xmpToEmbed(block);
    if (!xmp.empty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.data());
}

void setDngFields(TIFF* tif, const RowLayout& layout)
{
    static const uint8_t version[4] = {1, 4, 0, 0};
    static const uint8_t backward[4] = {1, 1, 0, 0};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, kOwnDngModel);
    // The data is linear sRGB: the matrix maps XYZ (D65) to it.
    static const float xyzToCamera[9] = {3.2404542f, -1.5371385f, -0.4985314f, -0.9692660f, 1.8760108f,
                                         0.0415560f, 0.0556434f,  -0.2040259f, 1.0572252f};
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, xyzToCamera);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
    static const float neutral[3] = {1.0f, 1.0f, 1.0f};
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    if (layout.sample != Sample::F32) {
        const uint32_t white[1] = {layout.sample == Sample::U8 ? 255u : 65535u};
        TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
    }
}

bool writeRows(TIFF* tif, RowSource& source, int32_t height, const RowLayout& layout,
               const PluginParamBlock& block)
{
    std::vector<uint8_t> row(size_t(source.width()) * size_t(layout.bytesPerPixel()));
    for (int32_t y = 0; y < height; ++y) {
        source.fileRow(y, row.data(), layout);
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return false;
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    return true;
}

bool validSize(int32_t width, int32_t height) { return width > 0 && height > 0; }

} // namespace

bool writeTiff(PluginParamBlock& block, TiffFlavour flavour)
{
    if (!validSize(block.width, block.height))
        return false;
    const bool dng = flavour == TiffFlavour::Dng;
    const int32_t outputType = chooseOutputType(block, dng ? kDngTypes : kTiffTypes);
    const RowLayout layout = layoutForType(outputType, dng ? 3 : 4);
    TiffMessages messages;
    TiffPtr tif = openTiff(utf8Path(block.path), flavour == TiffFlavour::Big ? "w8" : "w", messages);
    if (!tif)
        return false;
    setImageFields(tif.get(), block, block.width, block.height, layout, dng);
    if (dng)
        setDngFields(tif.get(), layout);
    setMetadataFields(tif.get(), block);
    const std::vector<uint8_t> exif = exifToEmbed(block);
    setTiffImageExif(tif.get(), exif);
    RowSource source = RowSource::fromBlock(block, outputType);
    bool ok = writeRows(tif.get(), source, block.height, layout, block);
    ok = ok && TIFFWriteDirectory(tif.get()) != 0;
    ok = ok && writeTiffExifDirectories(tif.get(), exif);
    tif.reset();
    return ok && !messages.failed;
}

bool writeMultipageTiff(PluginParamBlock& block)
{
    if (!block.pageSupplier)
        return false;
    const int32_t outputType = chooseOutputType(block, kTiffTypes);
    const RowLayout layout = layoutForType(outputType, 4);
    TiffMessages messages;
    TiffPtr tif = openTiff(utf8Path(block.path), "w", messages);
    if (!tif)
        return false;
    int pages = 0;
    bool ok = true;
    while (ok) {
        PluginPageRecord page;
        block.pageSupplier(&page);
        if (!page.lockRow)
            break;
        if (!validSize(page.width, page.height)) {
            ok = false;
            break;
        }
        setImageFields(tif.get(), block, page.width, page.height, layout, false);
        TIFFSetField(tif.get(), TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        if (pages == 0)
            setMetadataFields(tif.get(), block);
        RowSource source(block, page.lockRow, page.releaseRow, page.context, page.pixelType, page.width,
                         outputType);
        source.takeFourthChannelInverted();
        ok = writeRows(tif.get(), source, page.height, layout, block) && TIFFWriteDirectory(tif.get()) != 0;
        ++pages;
    }
    tif.reset();
    return ok && pages > 0 && !messages.failed;
}

} // namespace vdr::pio
