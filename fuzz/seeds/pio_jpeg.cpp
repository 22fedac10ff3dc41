// Small files of every pixel type the entry writes, made by the entry, and
// the 8-bit one with headers that claim more than its data hold: 60000 x
// 60000 pixels, and twice its rows.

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
}
