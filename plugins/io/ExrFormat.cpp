// OpenEXR through the library's scan-line interface. Its exceptions end in
// a failed status here.

#include "Formats.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>

#include <algorithm>

namespace vdr::pio {

namespace {

constexpr int kBandRows = 32;

int32_t readExrFile(ReadCall& call)
{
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
