// OpenEXR through the library's scan-line interface. Its exceptions end in
// a failed status here.

#include "Formats.h"
#include "io/ImagePixelLimit.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>
#include <ImfStdIO.h>
#include <ImfStringAttribute.h>
#include <ImfVersion.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace vdr::pio {

namespace {

constexpr int kBandRows = 32;

uint32_t littleEndian32(const char* p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

// The bytes the library reads for a value of a type of a fixed layout,
// whatever size the attribute states; 0 for the others.
uint32_t fixedValueSize(const std::string& type)
{
    static const std::pair<const char*, uint32_t> sizes[] = {
        {"box2i", 16},      {"box2f", 16}, {"chromaticities", 32}, {"compression", 1}, {"double", 8},
        {"envmap", 1},      {"float", 4},  {"int", 4},             {"keycode", 28},    {"lineOrder", 1},
        {"m33f", 36},       {"m33d", 72},  {"m44f", 64},           {"m44d", 128},      {"rational", 8},
        {"tiledesc", 9},    {"timecode", 8}, {"v2i", 8},           {"v2f", 8},         {"v2d", 16},
        {"v3i", 12},        {"v3f", 12},   {"v3d", 24},            {"deepImageState", 1},
    };
    for (const auto& [name, bytes] : sizes)
        if (type == name)
            return bytes;
    return 0;
}

// Every attribute of every header must end inside the file, read the way
// the library reads it: the library allocates an attribute's stated size
// (or a preview's stated pixels) before it reads them, and reads the
// values of the fixed types, and the channel list, by their own layout
// rather than by the stated size, so a false size moves it elsewhere.
// `signature` tells whether the file begins with the OpenEXR signature.
bool headerFitsFile(const std::string& path, uint64_t& size, bool& signature)
{
    signature = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<char> head(1 << 16);
    const size_t n = std::fread(head.data(), 1, head.size(), f);
    const bool ok = fseeko(f, 0, SEEK_END) == 0;
    size = ok ? uint64_t(ftello(f)) : 0;
    std::fclose(f);
    if (!ok || n < 8)
        return false;
    signature = std::memcmp(head.data(), "\x76\x2F\x31\x01", 4) == 0;
    if (!signature)
        return false;
    // A multi-part file holds one header a part, ended by an empty one.
    const bool multiPart = (uint8_t(head[5]) & 0x10) != 0;
    size_t at = 8;
    // A NUL-terminated text of at most 255 characters.
    auto text = [&] {
        const void* end = std::memchr(head.data() + at, 0, std::min<size_t>(n - at, 256));
        if (!end)
            return false;
        at = size_t(static_cast<const char*>(end) - head.data()) + 1;
        return at < n;
    };
    for (;;) {
        while (at < n && head[at] != 0) {
            if (!text())
                return false;
            const size_t typeAt = at;
            if (!text() || at + 4 > n)
                return false;
            const std::string type(head.data() + typeAt);
            const uint32_t length = littleEndian32(head.data() + at);
            at += 4;
            if (uint64_t(at) + length > size)
                return false;
            if (const uint32_t fixed = fixedValueSize(type)) {
                at += fixed;
            } else if (type == "chlist") {
                // Channels of a name and 16 bytes each, up to an empty name.
                while (at < n && head[at] != 0) {
                    if (!text())
                        return false;
                    at += 16;
                }
                ++at;
            } else if (type == "preview") {
                if (at + 8 > n)
                    return true; // past the window: the library's to check
                const uint64_t pixels = uint64_t(littleEndian32(head.data() + at)) * littleEndian32(head.data() + at + 4);
                if (uint64_t(at) + 8 + 4 * pixels > size)
                    return false;
                at += 8 + size_t(4 * pixels);
            } else {
                at += length;
            }
            if (uint64_t(at) > size)
                return false;
        }
        if (!multiPart || at + 1 >= n || head[at + 1] == 0)
            break;
        ++at;
    }
    return true; // the rest of a header longer than the window is the library's to check
}

// The most raw bytes one stored byte can stand for under each compression.
// A chunk the compressor cannot shrink is stored raw, so every chunk takes
// at least its raw size over this ratio. Each is the ratio of the
// compression's last stage, with a margin where the stages combine:
// - run-length: a run of at most 127 bytes in two;
// - zlib (both ZIP kinds): deflate's own limit, about 1032 to 1 (a match of
//   258 bytes in two bits or more);
// - PIZ: its Huffman coder sends a run of at most 256 values in at least
//   10 bits (about 410 to 1); bounded by zlib's 1032 for a margin;
// - PXR24: floats narrowed to 24 bits, then zlib: 1032 * 4 / 3;
// - B44: a 4 x 4 block of halves (32 bytes) in at least 3 bytes, the other
//   types raw: 32 for a threefold margin;
// - DWA: its channels are run-length coded and then deflated, or deflated
//   alone, or cosine-coded into at least a 2-byte value and a 2-byte end
//   code per 64 values before the deflate: at most 64 * 1032.
// Flat images written by the library itself come well inside these
// (about 63, 1008, 407, 1334, 10.7 and 4400 to 1).
uint64_t largestExpansion(Imf::Compression compression)
{
    switch (compression) {
    case Imf::NO_COMPRESSION:
        return 1;
    case Imf::RLE_COMPRESSION:
        return 64;
    case Imf::ZIPS_COMPRESSION:
    case Imf::ZIP_COMPRESSION:
    case Imf::PIZ_COMPRESSION:
        return 1032;
    case Imf::PXR24_COMPRESSION:
        return 1376;
    case Imf::B44_COMPRESSION:
    case Imf::B44A_COMPRESSION:
        return 32;
    case Imf::DWAA_COMPRESSION:
    case Imf::DWAB_COMPRESSION:
        return 64 * 1032;
    default:
        return 0; // unknown: the library refuses it
    }
}

// floor(a / b) for b > 0, as the library places sampled lines.
int64_t floorDivide(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels the first part's header states must be backed by the file's
// bytes at the compression's largest expansion. The library sizes its line
// buffers and its compressor's buffers from the header alone (up to 2 GB a
// buffer, several of them), before it reads a chunk; a header of a few
// hundred bytes can state lines of hundreds of megabytes. Refusing what no
// file of this size can hold refuses no readable file.
bool pixelsFitFile(const std::string& path, uint64_t size, std::string& why)
{
    Imf::StdIFStream stream(path.c_str());
    char head[8];
    stream.read(head, 8);
    int version = int(littleEndian32(head + 4));
    Imf::Header header;
    header.readFrom(stream, version);
    // Deep data stores sample counts, not pixels; the scan-line reader
    // refuses it before it sizes any buffer.
    if (Imf::isNonImage(version) || (header.hasType() && header.type().rfind("deep", 0) == 0))
        return true;
    const uint64_t ratio = largestExpansion(header.compression());
    const Imath::Box2i window = header.dataWindow();
    const int64_t width = int64_t(window.max.x) - window.min.x + 1;
    if (ratio == 0 || width <= 0 || window.max.y < window.min.y)
        return true; // the library refuses these
    const int64_t height = int64_t(window.max.y) - window.min.y + 1;
    if (exceedsPixelLimit(width, height)) {
        why = pixelLimitReason(width, height);
        return false;
    }
    const auto unbacked = [&] {
        why = "the header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the file's " +
              std::to_string(size) + " bytes hold at the compression's largest ratio";
        return false;
    };
    const uint64_t limit = ratio * size;
    uint64_t raw = 0;
    for (auto c = header.channels().begin(); c != header.channels().end(); ++c) {
        const Imf::Channel& channel = c.channel();
        const int64_t sampleBytes = channel.type == Imf::HALF ? 2
                                    : channel.type == Imf::FLOAT || channel.type == Imf::UINT ? 4 : 0;
        if (sampleBytes == 0 || channel.xSampling < 1 || channel.ySampling < 1) {
            why = "a channel of an unknown sample type or sampling";
            return false;
        }
        // The library counts a channel's line in an int.
        if (sampleBytes * width > 0x7FFFFFFF)
            return unbacked();
        const int64_t lineBytes = sampleBytes * width / channel.xSampling;
        const int64_t lines = floorDivide(window.max.y, channel.ySampling) -
                              floorDivide(int64_t(window.min.y) - 1, channel.ySampling);
        // Both below 2^33: the product fits in 64 bits.
        const uint64_t bytes = uint64_t(lineBytes) * uint64_t(lines);
        if (bytes > limit - raw)
            return unbacked();
        raw += bytes;
    }
    return true;
}

int32_t readExrFile(ReadCall& call)
{
    uint64_t size = 0;
    bool signature = false;
    if (!headerFitsFile(call.path, size, signature)) {
        call.failure = signature ? "no OpenEXR header, or one that runs past the end of the file"
                                 : "the file does not begin with the OpenEXR signature";
        return kStatusFailed;
    }
    if (!pixelsFitFile(call.path, size, call.failure))
        return kStatusFailed;
    Imf::InputFile file(call.path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    const int64_t width = int64_t(window.max.x) - window.min.x + 1;
    const int64_t height = int64_t(window.max.y) - window.min.y + 1;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return kStatusFailed;
    const Imf::ChannelList& channels = file.header().channels();
    const bool rgb = channels.findChannel("R") || channels.findChannel("G") || channels.findChannel("B");
    const bool grey = !rgb && channels.findChannel("Y");
    const bool alpha = channels.findChannel("A") != nullptr;
    bool floating = false;
    for (const char* name : {"R", "G", "B", "Y", "A"})
        if (const Imf::Channel* c = channels.findChannel(name))
            floating = floating || c->type != Imf::HALF;
    const Sample sample = floating ? Sample::F32 : Sample::F16;
    const RowLayout layout{grey ? (alpha ? 2 : 1) : (alpha ? 4 : 3), sample};
    if (!call.setFileType(int32_t(width), int32_t(height), floating ? kRgbaFloat : kRgbaHalf))
        return kStatusFailed;
    // A band of rows here, and the library's line buffers of a block of
    // lines (up to 256 of them), raw and uncompressed.
    call.setWorkingBytes(uint64_t(layout.bytesPerPixel()) * uint64_t(width) * (kBandRows + 2 * 256));
    if (!call.wantsPixels())
        return kStatusOk;
    const Imf::PixelType type = floating ? Imf::FLOAT : Imf::HALF;
    const size_t sampleBytes = size_t(layout.bytesPerSample());
    const size_t xStride = size_t(layout.bytesPerPixel());
    const size_t yStride = xStride * size_t(width);
    std::vector<char> band(yStride * kBandRows);
    const char* names[4] = {grey ? "Y" : "R", "G", "B", "A"};
    for (int64_t y0 = 0; y0 < height; y0 += kBandRows) {
        const int64_t rows = std::min<int64_t>(kBandRows, height - y0);
        // The library addresses pixels by their data-window coordinates; it
        // works out the slice's base from the band's first pixel itself (a
        // pointer moved back by far-off coordinates here would leave the band).
        const Imath::V2i origin(window.min.x, int(window.min.y + y0));
        Imf::FrameBuffer frame;
        int slot = 0;
        for (int c = 0; c < 4; ++c) {
            if (grey && (c == 1 || c == 2))
                continue;
            if (c == 3 && !alpha)
                continue;
            frame.insert(names[c], Imf::Slice::Make(type, band.data() + slot * sampleBytes, origin, width, rows,
                                                    xStride, yStride, 1, 1, c == 3 ? 1.0 : 0.0));
            ++slot;
        }
        file.setFrameBuffer(frame);
        file.readPixels(int(window.min.y + y0), int(window.min.y + y0 + rows - 1));
        for (int64_t r = 0; r < rows; ++r)
            call.deliver(int32_t(y0 + r), band.data() + r * int64_t(yStride), layout);
        call.progress(int32_t(y0 + rows), int32_t(height));
    }
    return kStatusOk;
}

} // namespace

int32_t readExr(ReadCall& call)
{
    try {
        return readExrFile(call);
    } catch (const std::exception& e) {
        // The library's own words, where the reader had none.
        if (call.failure.empty())
            call.failure = e.what();
        return kStatusFailed;
    } catch (...) {
        if (call.failure.empty())
            call.failure = "the OpenEXR library could not read the file";
        return kStatusFailed;
    }
}

bool writeExr(PluginParamBlock& block)
{
    const int32_t width = block.width, height = block.height;
    if (width <= 0 || height <= 0)
        return false;
    try {
        Imf::Header header(width, height);
        header.compression() = Imf::ZIP_COMPRESSION;
        for (const char* name : {"R", "G", "B", "A"})
            header.channels().insert(name, Imf::Channel(Imf::HALF));
        if (const std::string_view software = softwareToEmbed(block); !software.empty())
            header.insert("software", Imf::StringAttribute(std::string(software)));
        Imf::OutputFile file(utf8Path(block.path).c_str(), header);
        RowSource source = RowSource::fromBlock(block, kRgbaHalf);
        const RowLayout layout{4, Sample::F16};
        const size_t xStride = 8, yStride = xStride * size_t(width);
        std::vector<char> band(yStride * kBandRows);
        for (int32_t y0 = 0; y0 < height; y0 += kBandRows) {
            const int32_t rows = std::min(kBandRows, height - y0);
            for (int32_t r = 0; r < rows; ++r)
                source.fileRow(y0 + r, band.data() + size_t(r) * yStride, layout);
            char* origin = band.data() - int64_t(y0) * int64_t(yStride);
            Imf::FrameBuffer frame;
            const char* names[4] = {"R", "G", "B", "A"};
            for (int c = 0; c < 4; ++c)
                frame.insert(names[c], Imf::Slice(Imf::HALF, origin + 2 * c, xStride, yStride));
            file.setFrameBuffer(frame);
            file.writePixels(rows);
            if (block.progress)
                block.progress(y0 + rows, height);
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vdr::pio
