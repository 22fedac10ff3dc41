// Small files of every pixel type the entry writes, made by the entry, and
// tiled 1-bit files whose tile tables point every tile at one block: at
// 60000 x 60000 pixels (above the readers' pixel limit), at 20000 x 20000
// (more sharing than the reader takes) and at 1024 x 1024 (little enough
// to read).

#include "support/PluginFuzz.h"

#include <cstdint>
#include <string>

namespace {

void append16(std::string& s, uint32_t v) { s += {char(v), char(v >> 8)}; }
void append32(std::string& s, uint32_t v) { append16(s, v & 0xFFFF), append16(s, v >> 16); }

// A claim's tiles keep `stored` bytes of data: the reader refuses the file
// before it reads any.
std::string sharedTileTiff(uint32_t width, uint32_t height, uint32_t tile, uint32_t stored)
{
    const uint32_t tiles = ((width + tile - 1) / tile) * ((height + tile - 1) / tile);
    const uint16_t kEntries = 10;
    const uint32_t offsets = 8 + 2 + 12 * kEntries + 4, counts = offsets + 4 * tiles, data = counts + 4 * tiles;
    const uint32_t tileBytes = stored;
    std::string b = {'I', 'I', 42, 0};
    append32(b, 8);
    append16(b, kEntries);
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        append16(b, tag);
        append16(b, type);
        append32(b, count);
        append32(b, value);
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 1, 1);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(277, 3, 1, 1);
    entry(322, 3, 1, tile);
    entry(323, 3, 1, tile);
    entry(324, 4, tiles, offsets);
    entry(325, 4, tiles, counts);
    append32(b, 0);
    for (uint32_t i = 0; i < tiles; ++i)
        append32(b, data);
    for (uint32_t i = 0; i < tiles; ++i)
        append32(b, tileBytes);
    b += std::string(tileBytes, char(0x55));
    return b;
}

} // namespace

KORVANE_FUZZ_SEEDS(pio_tiff)
{
    korvane::fuzz::pluginSeeds(sink, "common.pio", 1);
    sink("shared-tiles-claims-60000-square", sharedTileTiff(60000, 60000, 4096, 64));
    sink("shared-tiles-claims-20000-square", sharedTileTiff(20000, 20000, 2048, 64));
    sink("shared-tiles-1024-square", sharedTileTiff(1024, 1024, 256, 256 * 256 / 8));
}
