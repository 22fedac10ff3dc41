// Photoshop documents (version 1) and large documents (version 2): the
// composite image on reading; the composite, optionally with one layer per
// page, on writing. Channels are planar, so rows are read and written at
// their computed file offsets instead of being held in memory.

#include "CmykProfile.h"
#include "ExifGlue.h"
#include "Formats.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "io/SoftwareTexts.h"

namespace vdr::pio {

namespace {

struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileClose>;

class BigEndianFile {
public:
    explicit BigEndianFile(FILE* f) : f_(f) {}
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    uint64_t tell() const { return uint64_t(ftello(f_)); }
    uint64_t size() const
    {
        struct stat st {};
        return fstat(fileno(f_), &st) == 0 ? uint64_t(st.st_size) : 0;
    }
    void seek(uint64_t at) { ok_ = ok_ && fseeko(f_, off_t(at), SEEK_SET) == 0; }
    void skip(uint64_t n) { ok_ = ok_ && fseeko(f_, off_t(n), SEEK_CUR) == 0; }
    void bytes(void* p, size_t n) { ok_ = ok_ && std::fread(p, 1, n, f_) == n; }
    uint64_t be(int size)
    {
        uint8_t b[8] = {};
        bytes(b, size_t(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v = v << 8 | b[i];
        return ok_ ? v : 0;
    }
    void put(const void* p, size_t n) { ok_ = ok_ && std::fwrite(p, 1, n, f_) == n; }
    void putBe(uint64_t v, int size)
    {
        uint8_t b[8];
        for (int i = 0; i < size; ++i)
            b[i] = uint8_t(v >> (8 * (size - 1 - i)));
        put(b, size_t(size));
    }

private:
    FILE* f_;
    bool ok_ = true;
};

// PackBits rows.
bool unpackBits(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize)
{
    size_t i = 0, o = 0;
    while (o < outSize && i < inSize) {
        const int8_t n = int8_t(in[i++]);
        if (n >= 0) {
            const size_t count = size_t(n) + 1;
            if (i + count > inSize || o + count > outSize)
                return false;
            std::memcpy(out + o, in + i, count);
            i += count, o += count;
        } else if (n != -128) {
            const size_t count = size_t(1 - n);
            if (i >= inSize || o + count > outSize)
                return false;
            std::memset(out + o, in[i++], count);
            o += count;
        }
    }
    return o == outSize;
}

void readResources(BigEndianFile& in, uint64_t length, ReadCall& call)
{
    const uint64_t end = in.tell() + length;
    while (in.ok() && in.tell() + 12 <= end) {
        char signature[4];
        in.bytes(signature, 4);
        if (std::memcmp(signature, "8BIM", 4) != 0)
            break;
        const uint32_t id = uint32_t(in.be(2));
        const uint32_t nameLength = uint32_t(in.be(1));
        in.skip(nameLength + ((nameLength + 1) & 1));
        const uint64_t size = in.be(4);
        const uint64_t next = in.tell() + size + (size & 1);
        if (next > end)
            break;
        const bool wanted = id == 1005 || id == 1039 || id == 1058 || id == 1060;
        if (wanted && size > 0 && size < (uint64_t(1) << 28)) {
            std::vector<uint8_t> data(size_t(size), 0);
            in.bytes(data.data(), data.size());
            if (id == 1005 && size >= 16) {
                const double h = double(uint32_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]) / 65536.0;
                const double v = double(uint32_t(data[8]) << 24 | data[9] << 16 | data[10] << 8 | data[11]) / 65536.0;
                const int hUnit = data[4] << 8 | data[5], vUnit = data[12] << 8 | data[13];
                call.meta.xDpi = hUnit == 2 ? h * 2.54 : h;
                call.meta.yDpi = vUnit == 2 ? v * 2.54 : v;
            } else if (id == 1039) {
                call.meta.icc = std::move(data);
            } else if (id == 1058) {
                size_t n = data.size();
                const uint8_t* tiff = skipExifHeader(data.data(), n);
                call.meta.exif.assign(tiff, tiff + n);
            } else if (id == 1060) {
                call.meta.xmp.assign(reinterpret_cast<const char*>(data.data()), data.size());
            }
        }
        in.seek(next);
    }
    in.seek(end);
}

void swapSamples(uint8_t* p, size_t count, int bytes)
{
    for (size_t i = 0; i < count; ++i, p += bytes)
        for (int k = 0; k < bytes / 2; ++k)
            std::swap(p[k], p[bytes - 1 - k]);
}

} // namespace

int32_t readPsd(ReadCall& call)
{
    FilePtr file(std::fopen(call.path.c_str(), "rb"));
    if (!file)
        return kStatusFailed;
    BigEndianFile in(file.get());
    const auto refuse = [&](const char* why) {
        call.failure = why;
        return kStatusFailed;
    };
    char signature[4] = {};
    in.bytes(signature, 4);
    const uint32_t version = uint32_t(in.be(2));
    if (!in.ok() || std::memcmp(signature, "8BPS", 4) != 0)
        return refuse(std::memcmp(signature, "8BPS", 4) != 0 ? "the file does not begin with the Photoshop signature"
                                                              : "the file ends inside its header");
    if (version != 1 && version != 2)
        return refuse("the file is of an unknown Photoshop version");
    const bool big = version == 2;
    in.skip(6);
    const uint32_t channels = uint32_t(in.be(2));
    const uint64_t height = in.be(4), width = in.be(4);
    const uint32_t depth = uint32_t(in.be(2)), mode = uint32_t(in.be(2));
    const uint64_t sideLimit = big ? 300000 : 30000;
    if (!in.ok())
        return refuse("the file ends inside its header");
    if (channels < 1 || channels > 56 || width == 0 || height == 0 || width > sideLimit || height > sideLimit ||
        (depth != 8 && depth != 16 && depth != 32))
        return refuse("the header states a size, depth or channel count no Photoshop file has");
    const uint64_t paletteLength = in.be(4);
    std::vector<uint8_t> palette;
    if (mode == 2) {
        if (paletteLength < 768 || depth != 8)
            return refuse("the file's colour table is damaged");
        palette.resize(768);
        in.bytes(palette.data(), 768);
        in.skip(paletteLength - 768);
    } else {
        in.skip(paletteLength);
    }
    readResources(in, in.be(4), call);
    in.skip(in.be(big ? 8 : 4)); // layers: only the composite is read
    if (!in.ok())
        return refuse("the file ends before its image data");
    if (call.wantsXmp())
        return kStatusOk;
    uint32_t colour;
    switch (mode) {
    case 1: // grey
    case 2: // indexed
        colour = 1;
        break;
    case 3: // RGB
        colour = 3;
        break;
    case 4: // CMYK
        colour = 4;
        break;
    default:
        return refuse("the file's colour mode is not one the reader knows (grey, indexed, RGB or CMYK)");
    }
    if (channels < colour)
        return refuse("the file has fewer channels than its colour mode");
    const bool alpha = channels > colour && mode != 2;
    const Sample sample = depth == 8 ? Sample::U8 : depth == 16 ? Sample::U16 : Sample::F32;
    const bool rgbOut = mode == 2 || mode == 4 || mode == 3;
    RowLayout layout{rgbOut ? (alpha ? 4 : 3) : (alpha ? 2 : 1), mode == 2 || mode == 4 ? Sample::U8 : sample};
    if (mode == 4 && depth != 8)
        return refuse("the reader knows CMYK files of 8 bits only");
    if (!call.setFile(int32_t(width), int32_t(height), layout))
        return kStatusFailed;
    const uint32_t compression = uint32_t(in.be(2));
    if (!in.ok())
        return refuse("the file ends before its image data");
    if (compression > 1)
        return refuse("the file's image data are compressed in a way the reader does not know");
    const uint32_t used = colour + (alpha ? 1 : 0);
    const size_t bytes = depth / 8;
    const size_t rowBytes = size_t(width) * bytes;
    // Plain rows lie in the file whole; a file that ends before them is
    // refused at its header.
    if (compression == 0 && in.tell() + uint64_t(used) * height * rowBytes > in.size())
        return refuse("the file ends before its image data");
    if (!call.wantsPixels())
        return kStatusOk;
    // Offsets of every (channel, row) in the file.
    std::vector<uint64_t> offsets(size_t(used) * height);
    std::vector<uint32_t> packed(compression ? offsets.size() : 0);
    if (compression == 0) {
        const uint64_t base = in.tell();
        for (uint32_t c = 0; c < used; ++c)
            for (uint64_t y = 0; y < height; ++y)
                offsets[c * height + y] = base + (c * height + y) * rowBytes;
    } else {
        std::vector<uint64_t> counts(size_t(channels) * height);
        for (uint64_t& n : counts)
            n = in.be(big ? 4 : 2);
        uint64_t at = in.tell();
        for (size_t i = 0; i < counts.size(); ++i) {
            if (i < offsets.size()) {
                offsets[i] = at;
                packed[i] = uint32_t(std::min<uint64_t>(counts[i], 0xFFFFFFFFu));
            }
            at += counts[i];
        }
        // The packed rows lie in the file: a count that points past its end
        // would otherwise size the row buffer from the header alone.
        if (at > in.size())
            in.fail();
    }
    if (!in.ok())
        return refuse("the file ends before its image data");
    // CMYK with its profile goes to sRGB through it; the profile stays behind.
    const std::unique_ptr<CmykToRgb> throughProfile = mode == 4 ? cmykThroughProfile(call.meta.icc, true) : nullptr;
    std::vector<uint8_t> planes(rowBytes * used), scratch, row(size_t(width) * size_t(layout.bytesPerPixel()));
    std::vector<uint8_t> inks(throughProfile ? size_t(width) * 4 : 0), colours(inks.size() / 4 * 3);
    for (uint64_t y = 0; y < height; ++y) {
        for (uint32_t c = 0; c < used; ++c) {
            uint8_t* plane = planes.data() + c * rowBytes;
            in.seek(offsets[c * height + y]);
            if (compression == 0) {
                in.bytes(plane, rowBytes);
            } else {
                scratch.resize(packed[c * height + y]);
                in.bytes(scratch.data(), scratch.size());
                if (in.ok() && !unpackBits(scratch.data(), scratch.size(), plane, rowBytes))
                    in.fail();
            }
            if (!in.ok())
                return refuse("the file's image data are damaged or end early");
            if (bytes > 1)
                swapSamples(plane, size_t(width), int(bytes));
        }
        const uint32_t outChannels = uint32_t(layout.channels);
        if (throughProfile) {
            for (uint64_t x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    inks[4 * x + size_t(c)] = planes[size_t(c) * rowBytes + x];
            throughProfile->convert(inks.data(), colours.data(), uint32_t(width));
        }
        for (uint64_t x = 0; x < width; ++x) {
            uint8_t* p = row.data() + x * outChannels * size_t(layout.bytesPerSample());
            if (mode == 2) {
                const uint8_t i = planes[x];
                p[0] = palette[i], p[1] = palette[256 + i], p[2] = palette[512 + i];
            } else if (mode == 4) {
                // Stored as ink amounts inverted: 255 is no ink.
                const uint8_t k = planes[3 * rowBytes + x];
                for (int c = 0; c < 3; ++c)
                    p[c] = throughProfile ? colours[3 * x + size_t(c)]
                                          : uint8_t((planes[c * rowBytes + x] * k + 127) / 255);
                if (alpha)
                    p[3] = planes[4 * rowBytes + x];
            } else {
                for (uint32_t c = 0; c < used; ++c)
                    std::memcpy(p + c * bytes, planes.data() + c * rowBytes + x * bytes, bytes);
            }
        }
        call.deliver(int32_t(y), row.data(), layout);
        call.progress(int32_t(y + 1), int32_t(height));
    }
    return kStatusOk;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

struct PsdWriter {
    BigEndianFile out;
    bool big;
    int32_t outputType;
    RowLayout layout;

    size_t sampleBytes() const { return size_t(layout.bytesPerSample()); }

    void header(int32_t width, int32_t height)
    {
        out.put("8BPS", 4);
        out.putBe(big ? 2 : 1, 2);
        out.putBe(0, 6);
        out.putBe(4, 2);
        out.putBe(uint32_t(height), 4);
        out.putBe(uint32_t(width), 4);
        out.putBe(uint32_t(sampleBytes() * 8), 2);
        out.putBe(3, 2); // RGB
        out.putBe(0, 4); // no colour mode data
    }

    void resource(uint16_t id, const void* data, size_t size)
    {
        out.put("8BIM", 4);
        out.putBe(id, 2);
        out.putBe(0, 2); // empty name, padded
        out.putBe(uint32_t(size), 4);
        out.put(data, size);
        if (size & 1)
            out.putBe(0, 1);
    }

    void resources(const PluginParamBlock& block)
    {
        std::vector<uint8_t> icc = iccToEmbed(block);
        std::vector<uint8_t> exif = exifToEmbed(block);
        const std::string_view xmp = xmpToEmbed(block);
        const uint64_t lengthAt = out.tell();
        out.putBe(0, 4);
        const double h = dpiOf(block.horizontalResolution), v = dpiOf(block.verticalResolution);
        if (h > 0) {
            uint8_t info[16] = {};
            const uint32_t hf = uint32_t(h * 65536.0), vf = uint32_t((v > 0 ? v : h) * 65536.0);
            for (int i = 0; i < 4; ++i)
                info[i] = uint8_t(hf >> (24 - 8 * i)), info[8 + i] = uint8_t(vf >> (24 - 8 * i));
            info[5] = 1, info[7] = 1, info[13] = 1, info[15] = 1; // per inch, inches
            resource(1005, info, sizeof info);
        }
        if (!icc.empty())
            resource(1039, icc.data(), icc.size());
        if (!exif.empty() && exif.size() < 0x7FFFFFFF)
            resource(1058, exif.data(), exif.size());
        if (!xmp.empty())
            resource(1060, xmp.data(), xmp.size());
        // The writing software, in the resource range left to plug-ins.
        if (const std::string_view software = softwareToEmbed(block); !software.empty())
            resource(kPsdWriterResource, software.data(), software.size());
        const uint64_t end = out.tell();
        out.seek(lengthAt);
        out.putBe(end - lengthAt - 4, 4);
        out.seek(end);
    }

    // Writes one interleaved RGBA file row into four planes of rows at
    // `base`, plane c starting at base + c * planeStride; order maps a
    // plane to the row's channel.
    void planarRow(const uint8_t* row, int32_t first, int32_t count, uint64_t base, uint64_t planeStride,
                   uint64_t rowOffset, const int order[4], std::vector<uint8_t>& scratch)
    {
        const size_t bytes = sampleBytes();
        scratch.resize(size_t(count) * bytes);
        for (int c = 0; c < 4; ++c) {
            for (int32_t x = 0; x < count; ++x) {
                const uint8_t* s = row + (size_t(first + x) * 4 + size_t(order[c])) * bytes;
                uint8_t* d = scratch.data() + size_t(x) * bytes;
                if (bytes == 2)
                    d[0] = s[1], d[1] = s[0];
                else
                    d[0] = s[0];
            }
            out.seek(base + uint64_t(c) * planeStride + rowOffset);
            out.put(scratch.data(), scratch.size());
        }
    }
};

constexpr int kCompositeOrder[4] = {0, 1, 2, 3}; // R, G, B, alpha
constexpr int kLayerOrder[4] = {3, 0, 1, 2};     // transparency mask first

struct LayerRect {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

bool writeFlat(PluginParamBlock& block, PsdWriter& w)
{
    const int32_t width = block.width, height = block.height;
    w.header(width, height);
    w.resources(block);
    w.out.putBe(0, w.big ? 8 : 4); // no layers
    w.out.putBe(0, 2);             // raw image data
    const uint64_t base = w.out.tell();
    const uint64_t rowBytes = uint64_t(width) * w.sampleBytes();
    RowSource source = RowSource::fromBlock(block, w.outputType);
    std::vector<uint8_t> row(size_t(width) * size_t(w.layout.bytesPerPixel())), scratch;
    for (int32_t y = 0; y < height && w.out.ok(); ++y) {
        source.fileRow(y, row.data(), w.layout);
        w.planarRow(row.data(), 0, width, base, rowBytes * uint64_t(height), uint64_t(y) * rowBytes,
                    kCompositeOrder, scratch);
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    return w.out.ok();
}

// Runs one pass of the page supplier; `page` gets every page's rows.
template <class PerPage>
int runPass(PluginParamBlock& block, PerPage&& perPage)
{
    int pages = 0;
    for (;;) {
        PluginPageRecord page;
        block.pageSupplier(&page);
        if (!page.lockRow)
            return pages;
        if (!perPage(page, pages))
            return -1;
        ++pages;
    }
}

bool writeLayered(PluginParamBlock& block, PsdWriter& w)
{
    const int32_t width = block.width, height = block.height;
    w.header(width, height);
    w.resources(block);
    const uint64_t rowBytes = uint64_t(width) * w.sampleBytes();
    const size_t fileRowBytes = size_t(width) * size_t(w.layout.bytesPerPixel());
    std::vector<uint8_t> row(fileRowBytes), scratch;

    // Pass 0: the composite, kept in an anonymous temporary file until the
    // layers before it in the document are written. Its rows are the
    // result's own, in the program's convention; the layers' are not.
    FilePtr spool(std::tmpfile());
    if (!spool)
        return false;
    const int composites = runPass(block, [&](const PluginPageRecord& page, int index) {
        if (index > 0)
            return true;
        if (page.width != width || page.height != height)
            return false;
        RowSource source(block, page.lockRow, page.releaseRow, page.context, page.pixelType, width,
                         w.outputType);
        for (int32_t y = 0; y < height; ++y) {
            source.fileRow(y, row.data(), w.layout);
            if (std::fwrite(row.data(), 1, fileRowBytes, spool.get()) != fileRowBytes)
                return false;
        }
        return true;
    });
    // The host's supplier hands out one composite record per layer in this
    // pass; the first carries the rows, the others are passed over.
    if (composites < 1)
        return false;

    // Pass 1: the covered rectangle of every layer.
    std::vector<LayerRect> rects;
    const size_t bytes = w.sampleBytes();
    const int passOne = runPass(block, [&](const PluginPageRecord& page, int) {
        RowSource source(block, page.lockRow, page.releaseRow, page.context, page.pixelType, page.width,
                         w.outputType);
        source.takeFourthChannelInverted();
        LayerRect r{height, width, 0, 0};
        const int32_t rows = std::min(page.height, height), cols = std::min(page.width, width);
        std::vector<uint8_t> pageRow(size_t(page.width) * size_t(w.layout.bytesPerPixel()));
        for (int32_t y = 0; y < rows; ++y) {
            source.fileRow(y, pageRow.data(), w.layout);
            for (int32_t x = 0; x < cols; ++x) {
                const uint8_t* a = pageRow.data() + (size_t(x) * 4 + 3) * bytes;
                if (a[0] || (bytes == 2 && a[1])) {
                    r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y + 1);
                    r.left = std::min(r.left, x), r.right = std::max(r.right, x + 1);
                }
            }
        }
        if (r.bottom == 0)
            r = LayerRect{};
        rects.push_back(r);
        return true;
    });
    if (passOne < 0)
        return false;

    // Layer records, then room for every layer's channel data.
    const int lengthBytes = w.big ? 8 : 4;
    const uint64_t sectionAt = w.out.tell();
    w.out.putBe(0, lengthBytes); // layer and mask section length, patched below
    w.out.putBe(0, lengthBytes); // layer info length
    // A negative count: the composite's fourth channel is its transparency.
    w.out.putBe(uint16_t(-int16_t(rects.size())), 2);
    std::vector<uint64_t> dataAt(rects.size());
    uint64_t channelData = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const LayerRect& r = rects[i];
        w.out.putBe(uint32_t(r.top), 4), w.out.putBe(uint32_t(r.left), 4);
        w.out.putBe(uint32_t(r.bottom), 4), w.out.putBe(uint32_t(r.right), 4);
        w.out.putBe(4, 2);
        const uint64_t planeBytes = 2 + uint64_t(r.width()) * uint64_t(r.height()) * bytes;
        for (int id : {-1, 0, 1, 2}) {
            w.out.putBe(uint16_t(int16_t(id)), 2);
            w.out.putBe(planeBytes, lengthBytes);
        }
        w.out.put("8BIMnorm", 8);
        w.out.putBe(255, 1); // opacity
        w.out.putBe(0, 1);   // clipping
        w.out.putBe(0, 1);   // flags
        w.out.putBe(0, 1);
        std::string name = "Layer " + std::to_string(i + 1);
        const size_t nameField = (name.size() + 1 + 3) / 4 * 4;
        w.out.putBe(uint32_t(8 + nameField), 4);
        w.out.putBe(0, 4); // no layer mask
        w.out.putBe(0, 4); // no blending ranges
        w.out.putBe(name.size(), 1);
        w.out.put(name.data(), name.size());
        w.out.putBe(0, int(nameField - 1 - name.size()));
        dataAt[i] = channelData;
        channelData += 4 * planeBytes;
    }
    const uint64_t dataBase = w.out.tell();
    uint64_t end = dataBase + channelData;
    // Compression words of every plane; the rows follow each.
    for (size_t i = 0; i < rects.size(); ++i) {
        const uint64_t planeBytes = 2 + uint64_t(rects[i].width()) * uint64_t(rects[i].height()) * bytes;
        for (int c = 0; c < 4; ++c) {
            w.out.seek(dataBase + dataAt[i] + c * planeBytes);
            w.out.putBe(0, 2);
        }
    }
    // Pass 2: the layers' rows into their planes.
    size_t layer = 0;
    const int passTwo = runPass(block, [&](const PluginPageRecord& page, int index) {
        if (size_t(index) >= rects.size())
            return false;
        const LayerRect& r = rects[size_t(index)];
        ++layer;
        if (r.width() == 0)
            return true;
        RowSource source(block, page.lockRow, page.releaseRow, page.context, page.pixelType, page.width,
                         w.outputType);
        source.takeFourthChannelInverted();
        const uint64_t planeBytes = 2 + uint64_t(r.width()) * uint64_t(r.height()) * bytes;
        std::vector<uint8_t> pageRow(size_t(page.width) * size_t(w.layout.bytesPerPixel()));
        for (int32_t y = r.top; y < r.bottom; ++y) {
            source.fileRow(y, pageRow.data(), w.layout);
            w.planarRow(pageRow.data(), r.left, r.width(), dataBase + dataAt[size_t(index)] + 2, planeBytes,
                        uint64_t(y - r.top) * uint64_t(r.width()) * bytes, kLayerOrder, scratch);
        }
        return w.out.ok();
    });
    if (passTwo < 0 || layer != rects.size())
        return false;
    // Lengths, padding, the empty global mask, then the composite.
    w.out.seek(end);
    uint64_t infoLength = end - (sectionAt + 2 * lengthBytes);
    if (infoLength & 3) {
        w.out.putBe(0, int(4 - (infoLength & 3)));
        infoLength += 4 - (infoLength & 3);
        end = w.out.tell();
    }
    w.out.putBe(0, 4); // global layer mask
    const uint64_t sectionEnd = w.out.tell();
    w.out.seek(sectionAt);
    w.out.putBe(sectionEnd - sectionAt - lengthBytes, lengthBytes);
    w.out.putBe(infoLength, lengthBytes);
    w.out.seek(sectionEnd);
    w.out.putBe(0, 2);
    const uint64_t base = w.out.tell();
    std::rewind(spool.get());
    for (int32_t y = 0; y < height && w.out.ok(); ++y) {
        if (std::fread(row.data(), 1, fileRowBytes, spool.get()) != fileRowBytes)
            return false;
        w.planarRow(row.data(), 0, width, base, rowBytes * uint64_t(height), uint64_t(y) * rowBytes,
                    kCompositeOrder, scratch);
    }
    return w.out.ok();
}

bool writeDocument(PluginParamBlock& block, bool big)
{
    const int32_t limit = big ? 300000 : 30000;
    if (block.width <= 0 || block.height <= 0 || block.width > limit || block.height > limit)
        return false;
    const int32_t outputType = chooseOutputType(block, kRgba8 | kRgba16);
    FilePtr file(std::fopen(utf8Path(block.path).c_str(), "w+b"));
    if (!file)
        return false;
    PsdWriter w{BigEndianFile(file.get()), big, outputType,
                RowLayout{4, outputType == kRgba16 ? Sample::U16 : Sample::U8}};
    const bool ok = block.layered && block.pageSupplier ? writeLayered(block, w) : writeFlat(block, w);
    return ok && std::fclose(file.release()) == 0;
}

} // namespace

bool writePsd(PluginParamBlock& block) { return writeDocument(block, false); }
bool writePsb(PluginParamBlock& block) { return writeDocument(block, true); }

} // namespace vdr::pio
