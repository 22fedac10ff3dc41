// Records the swap writer codes for blocks of each element size: runs,
// literals and both mixed, behind the target's three selector bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/ImageSystem.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(swap_record)
{
    // Indices into the target's bytes-per-pixel table {1, 2, 3, 4, 6, 8, 12, 16}.
    const struct {
        uint8_t selector;
        int bytesPerPixel;
        const char* label;
    } kinds[] = {{0, 1, "grey8"}, {1, 2, "grey-half"}, {3, 4, "rgba8"}, {4, 6, "rgb16"}, {5, 8, "rgba16"},
                 {7, 16, "float"}};
    for (const auto& kind : kinds) {
        const int pixels = 300;
        std::vector<uint8_t> block(size_t(pixels) * size_t(kind.bytesPerPixel));
        for (size_t i = 0; i < block.size(); ++i) {
            const size_t pixel = i / size_t(kind.bytesPerPixel);
            // A run, noise, a long run, noise.
            block[i] = pixel < 40 ? 7 : pixel < 100 ? uint8_t(i * 31 + 5) : pixel < 250 ? 200 : uint8_t(i * 7);
        }
        const int elementSize = vdr::swapElementSize(kind.bytesPerPixel);
        std::vector<uint8_t> coded(size_t(vdr::swapCodedBound(int64_t(block.size()))));
        const uint32_t n = uint32_t(vdr::encodeSwapRecord(block.data(), block.size(), elementSize, coded.data()));
        std::string seed;
        seed.push_back(char(kind.selector));
        seed.push_back(char((pixels - 1) % 256));
        seed.push_back(char((pixels - 1) / 256));
        for (int i = 0; i < 4; ++i)
            seed.push_back(char(n >> (8 * i)));
        seed.append(reinterpret_cast<const char*>(coded.data()), n);
        sink(kind.label, seed);
    }
}
