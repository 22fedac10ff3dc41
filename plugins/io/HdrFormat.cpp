// Radiance HDR: RGBE pixels, flat, old-style or adaptive run-length rows.

#include "Formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vdr::pio {

namespace {

void rgbeToFloat(const uint8_t* rgbe, float* rgb)
{
    if (rgbe[3] == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    const float scale = std::ldexp(1.0f, int(rgbe[3]) - (128 + 8));
    for (int c = 0; c < 3; ++c)
        rgb[c] = (float(rgbe[c]) + 0.5f) * scale;
}

void floatToRgbe(const float* rgb, uint8_t* rgbe)
{
    float r = rgb[0] > 0 ? rgb[0] : 0, g = rgb[1] > 0 ? rgb[1] : 0, b = rgb[2] > 0 ? rgb[2] : 0;
    const float v = std::max(r, std::max(g, b));
    if (!(v >= 1e-32f) || !std::isfinite(v)) {
        std::memset(rgbe, 0, 4);
        if (std::isinf(v))
            rgbe[0] = rgbe[1] = rgbe[2] = 255, rgbe[3] = 255;
        return;
    }
    int exponent = 0;
    const float mantissa = std::frexp(v, &exponent);
    const float scale = mantissa * 256.0f / v;
    rgbe[0] = uint8_t(r * scale);
    rgbe[1] = uint8_t(g * scale);
    rgbe[2] = uint8_t(b * scale);
    rgbe[3] = uint8_t(exponent + 128);
}

struct Cursor {
    const uint8_t* p;
    const uint8_t* end;
    bool take(uint8_t& v)
    {
        if (p >= end)
            return false;
        v = *p++;
        return true;
    }
};

bool decodeRow(Cursor& in, int32_t width, uint8_t* rgbe)
{
    if (width >= 8 && width < 32768 && in.end - in.p >= 4 && in.p[0] == 2 && in.p[1] == 2 && !(in.p[2] & 0x80)) {
        if ((int32_t(in.p[2]) << 8 | in.p[3]) != width)
            return false;
        in.p += 4;
        for (int c = 0; c < 4; ++c) {
            int32_t x = 0;
            while (x < width) {
                uint8_t count;
                if (!in.take(count))
                    return false;
                if (count > 128) {
                    uint8_t value;
                    count &= 0x7F;
                    if (!in.take(value) || count == 0 || x + count > width)
                        return false;
                    for (int i = 0; i < count; ++i)
                        rgbe[4 * (x++) + c] = value;
                } else {
                    if (count == 0 || x + count > width)
                        return false;
                    for (int i = 0; i < count; ++i)
                        if (!in.take(rgbe[4 * (x++) + c]))
                            return false;
                }
            }
        }
        return true;
    }
    // Flat pixels, with old-style repeats (1, 1, 1, count).
    int shift = 0;
    for (int32_t x = 0; x < width;) {
        if (in.end - in.p < 4)
            return false;
        const uint8_t* q = in.p;
        in.p += 4;
        if (q[0] == 1 && q[1] == 1 && q[2] == 1) {
            if (x == 0)
                return false;
            const int64_t count = int64_t(q[3]) << shift;
            if (x + count > width)
                return false;
            for (int64_t i = 0; i < count; ++i, ++x)
                std::memcpy(&rgbe[4 * x], &rgbe[4 * (x - 1)], 4);
            shift += 8;
            if (shift > 24)
                return false;
        } else {
            std::memcpy(&rgbe[4 * x++], q, 4);
            shift = 0;
        }
    }
    return true;
}

void encodeRow(const uint8_t* rgbe, int32_t width, std::vector<uint8_t>& out)
{
    out.clear();
    if (width < 8 || width >= 32768) {
        out.assign(rgbe, rgbe + 4 * size_t(width));
        return;
    }
    out.push_back(2), out.push_back(2), out.push_back(uint8_t(width >> 8)), out.push_back(uint8_t(width & 0xFF));
    for (int c = 0; c < 4; ++c) {
        int32_t x = 0;
        while (x < width) {
            // A run of at least 4 equal values is worth a repeat code.
            int32_t run = 1;
            while (x + run < width && run < 127 && rgbe[4 * (x + run) + c] == rgbe[4 * x + c])
                ++run;
            if (run >= 4) {
                out.push_back(uint8_t(128 + run));
                out.push_back(rgbe[4 * x + c]);
                x += run;
                continue;
            }
            int32_t literal = 0;
            while (x + literal < width && literal < 128) {
                int32_t ahead = 1;
                while (x + literal + ahead < width && ahead < 4 &&
                       rgbe[4 * (x + literal + ahead) + c] == rgbe[4 * (x + literal) + c])
                    ++ahead;
                if (ahead >= 4)
                    break;
                ++literal;
            }
            out.push_back(uint8_t(literal));
            for (int32_t i = 0; i < literal; ++i)
                out.push_back(rgbe[4 * (x + i) + c]);
            x += literal;
        }
    }
}

} // namespace

int32_t readHdr(ReadCall& call)
{
    // The header first, from its window alone: a file that is none is
    // refused without reading on, and a probe reads nothing more.
    std::vector<uint8_t> file(65536);
    FILE* f = std::fopen(call.path.c_str(), "rb");
    if (!f)
        return kStatusFailed;
    file.resize(std::fread(file.data(), 1, file.size(), f));
    if (file.size() < 11 || file[0] != '#' || file[1] != '?') {
        std::fclose(f);
        call.failure = "the file does not begin with the Radiance signature";
        return kStatusFailed;
    }
    const bool seekable = fseeko(f, 0, SEEK_END) == 0;
    const int64_t fileSize = seekable ? int64_t(ftello(f)) : -1;
    std::fclose(f);
    if (fileSize < int64_t(file.size()))
        return kStatusFailed;
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    size_t at = 0;
    bool formatOk = true;
    for (;;) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            return kStatusFailed;
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            break;
        if (line.substr(0, 7) == "FORMAT=")
            formatOk = line == "FORMAT=32-bit_rle_rgbe" || line == "FORMAT=32-bit_rle_xyze";
    }
    if (!formatOk)
        return kStatusFailed;
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        return kStatusFailed;
    const std::string line(text.substr(at, end - at));
    at = end + 1;
    char ySign = 0, yAxis = 0, xSign = 0, xAxis = 0;
    long height = 0, width = 0;
    if (std::sscanf(line.c_str(), "%c%c %ld %c%c %ld", &ySign, &yAxis, &height, &xSign, &xAxis, &width) != 6 ||
        yAxis != 'Y' || xAxis != 'X' || xSign != '+' || width <= 0 || height <= 0 || width > 0x7FFFFFFF ||
        height > 0x7FFFFFFF)
        return kStatusFailed;
    const bool bottomUp = ySign == '+';
    const RowLayout layout{3, Sample::F32};
    if (!call.setFile(int32_t(width), int32_t(height), layout))
        return kStatusFailed;
    // The pixels are decoded from the file in memory, at most as many of its
    // bytes as the longest rows of the image take (a run-length row of
    // literals is a 128th longer than a flat one): a tail after them codes
    // no pixel.
    const uint64_t mostData = uint64_t(height) * (4 * uint64_t(width) + uint64_t(width) / 32 + 8);
    const uint64_t wanted = std::min<uint64_t>(uint64_t(fileSize), at + mostData);
    call.setWorkingBytes(wanted + 28 * uint64_t(width));
    if (!call.wantsPixels())
        return kStatusOk;
    if (!readWholeFile(call.path, file, wanted, true))
        return kStatusFailed;
    Cursor in{file.data() + at, file.data() + file.size()};
    std::vector<uint8_t> rgbe(size_t(width) * 4);
    std::vector<float> row(size_t(width) * 3);
    for (long y = 0; y < height; ++y) {
        if (!decodeRow(in, int32_t(width), rgbe.data()))
            return kStatusFailed;
        for (long x = 0; x < width; ++x)
            rgbeToFloat(&rgbe[4 * x], &row[3 * x]);
        call.deliver(int32_t(bottomUp ? height - 1 - y : y), row.data(), layout);
        call.progress(int32_t(y + 1), int32_t(height));
    }
    return kStatusOk;
}

bool writeHdr(PluginParamBlock& block)
{
    const int32_t width = block.width, height = block.height;
    if (width <= 0 || height <= 0)
        return false;
    const int32_t outputType = chooseOutputType(block, kRgbaHalf | kRgbaFloat);
    RowSource source = RowSource::fromBlock(block, outputType);
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    // The header's variables, the writing software's among them (one line:
    // a line break in it would end the header).
    std::string software(softwareToEmbed(block));
    software.erase(std::remove(software.begin(), software.end(), '\n'), software.end());
    const std::string header = "#?RADIANCE\n" + (software.empty() ? std::string() : "SOFTWARE=" + software + "\n") +
                               "FORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                               std::to_string(width) + "\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    const RowLayout layout{3, Sample::F32};
    std::vector<float> row(size_t(width) * 3);
    std::vector<uint8_t> rgbe(size_t(width) * 4), encoded;
    for (int32_t y = 0; y < height && ok; ++y) {
        source.fileRow(y, row.data(), layout);
        for (int32_t x = 0; x < width; ++x)
            floatToRgbe(&row[3 * size_t(x)], &rgbe[4 * size_t(x)]);
        encodeRow(rgbe.data(), width, encoded);
        ok = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace vdr::pio
