// Small files of every pixel type the entry writes, made by the entry, and
// the 8-bit one with headers that claim more than its data hold: 60000 x
// 60000 pixels (above the readers' pixel limit), 20000 x 20000 with a tail
// of zeros after its end marker, and twice its rows. Arithmetic-coded
// files, one of them claiming 60000 x 60000 pixels; and valid flat files,
// baseline and progressive, whose scans are zero bytes (one-bit codes).

#include "support/JpegTestFile.h"
#include "support/PluginFuzz.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The frame header's height field (its width follows), or 0.
size_t frameSizeAt(const std::string& jpeg)
{
    for (size_t i = 2; i + 9 < jpeg.size();) {
        const uint8_t marker = uint8_t(jpeg[i + 1]);
        const size_t length = size_t(uint8_t(jpeg[i + 2])) << 8 | uint8_t(jpeg[i + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
            return i + 5;
        i += 2 + length;
    }
    return 0;
}

std::string withSize(std::string jpeg, uint16_t width, uint16_t height)
{
    const size_t at = frameSizeAt(jpeg);
    if (at == 0)
        return jpeg;
    jpeg[at] = char(height >> 8), jpeg[at + 1] = char(height & 0xFF);
    jpeg[at + 2] = char(width >> 8), jpeg[at + 3] = char(width & 0xFF);
    return jpeg;
}

void appendSegment(std::string& j, uint8_t marker, const std::string& data)
{
    const size_t length = data.size() + 2;
    j += {char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)};
    j += data;
}

// A grey JPEG of flat blocks: Huffman tables of one one-bit code each, so
// that the scan is zero bytes.
std::string flatJpeg(uint16_t width, uint16_t height, bool progressive)
{
    std::string j = {char(0xFF), char(0xD8)};
    appendSegment(j, 0xDB, std::string(1, '\0') + std::string(64, '\1'));
    appendSegment(j, progressive ? 0xC2 : 0xC0,
                  {8, char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF), 1, 1, 0x11, 0});
    const auto table = [&](char classAndId) {
        appendSegment(j, 0xC4, std::string{classAndId, 1} + std::string(15, '\0') + std::string(1, '\0'));
    };
    table(0x00);
    if (!progressive)
        table(0x10);
    appendSegment(j, 0xDA, {1, 1, 0, 0, char(progressive ? 0 : 63), 0});
    const size_t blocks = size_t((width + 7) / 8) * size_t((height + 7) / 8);
    j += std::string((blocks * (progressive ? 1 : 2) + 7) / 8, '\0');
    j += {char(0xFF), char(0xD9)};
    return j;
}

std::string arithmeticJpeg()
{
    korvane::test::JpegContent content;
    content.width = 24;
    content.height = 16;
    for (int i = 0; i < content.width * content.height * 3; ++i)
        content.pixels.push_back(uint8_t(i * 7));
    content.arithmetic = true;
    const std::vector<uint8_t> bytes = korvane::test::encodeJpeg(content);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

KORVANE_FUZZ_SEEDS(pio_jpeg)
{
    std::string eightBit;
    korvane::fuzz::pluginSeeds(
        [&](const std::string& label, const std::string& bytes) {
            if (label == "type-4")
                eightBit = bytes;
            sink(label, bytes);
        },
        "common.pio", 0);
    if (eightBit.empty())
        return;
    sink("claims-60000-square", withSize(eightBit, 60000, 60000));
    sink("claims-twice-its-rows", withSize(eightBit, 13, 14));
    sink("claims-20000-square-tailed", withSize(eightBit, 20000, 20000) + std::string(2048, '\0'));
    const std::string arithmetic = arithmeticJpeg();
    sink("arithmetic", arithmetic);
    std::string claim = arithmetic;
    for (size_t i = 2; i + 9 < claim.size(); ++i)
        if (uint8_t(claim[i]) == 0xFF && uint8_t(claim[i + 1]) == 0xC9) {
            claim[i + 5] = claim[i + 7] = char(0xEA); // 60000 = 0xEA60
            claim[i + 6] = claim[i + 8] = char(0x60);
            break;
        }
    sink("arithmetic-claims-60000-square", claim);
    sink("flat-baseline-256", flatJpeg(256, 256, false));
    sink("flat-progressive-256", flatJpeg(256, 256, true));
    sink("flat-baseline-claims-65500-square", withSize(flatJpeg(256, 256, false), 65500, 65500));
}
