// OpenEXR through the library's scan-line interface. Its exceptions end in
// a failed status here.

#include "Formats.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>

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
bool headerFitsFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<char> head(1 << 16);
    const size_t n = std::fread(head.data(), 1, head.size(), f);
    const bool ok = fseeko(f, 0, SEEK_END) == 0;
    const uint64_t size = ok ? uint64_t(ftello(f)) : 0;
    std::fclose(f);
    if (!ok || n < 8)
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

int32_t readExrFile(ReadCall& call)
{
    if (!headerFitsFile(call.path))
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
    call.setFileType(int32_t(width), int32_t(height), floating ? kRgbaFloat : kRgbaHalf);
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
        // The library addresses pixels by their data-window coordinates.
        char* origin = band.data() - (int64_t(window.min.x) * int64_t(xStride)) -
                       (int64_t(window.min.y) + y0) * int64_t(yStride);
        Imf::FrameBuffer frame;
        int slot = 0;
        for (int c = 0; c < 4; ++c) {
            if (grey && (c == 1 || c == 2))
                continue;
            if (c == 3 && !alpha)
                continue;
            frame.insert(names[c], Imf::Slice(type, origin + slot * sampleBytes, xStride, yStride, 1, 1,
                                              c == 3 ? 1.0 : 0.0));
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
    } catch (...) {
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
