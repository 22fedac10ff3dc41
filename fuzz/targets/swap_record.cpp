// One record of a stream image's swap file: a 4-byte length and that many
// bytes of packets, decoded into a block of a known size. The first byte
// picks the image's bytes per pixel, the next two the block's pixel count;
// the rest is the record as the file holds it. A record that decodes is
// coded again and must decode to the same block.

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/ImageSystem.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    static constexpr int kBytesPerPixel[] = {1, 2, 3, 4, 6, 8, 12, 16};
    const int bytesPerPixel = kBytesPerPixel[data[0] % 8];
    const int elementSize = vdr::swapElementSize(bytesPerPixel);
    const size_t blockBytes = size_t(bytesPerPixel) * (1 + data[1] + 256 * (data[2] % 16));
    const int64_t length = int64_t(uint32_t(data[3]) | uint32_t(data[4]) << 8 | uint32_t(data[5]) << 16 |
                                   uint32_t(data[6]) << 24);
    const uint8_t* coded = data + 7;
    const size_t codedBytes = size - 7;
    // The checks the swap reader makes before it decodes.
    if (length <= 0 || length > vdr::swapCodedBound(int64_t(blockBytes)) || size_t(length) > codedBytes)
        return 0;

    std::vector<uint8_t> block(blockBytes);
    if (!vdr::decodeSwapRecord(coded, size_t(length), elementSize, block.data(), blockBytes))
        return 0;

    std::vector<uint8_t> recoded(static_cast<size_t>(vdr::swapCodedBound(int64_t(blockBytes))));
    const size_t n = vdr::encodeSwapRecord(block.data(), blockBytes, elementSize, recoded.data());
    check(n > 0 && n <= recoded.size(), "the coded block does not fit its bound");
    std::vector<uint8_t> again(blockBytes);
    check(vdr::decodeSwapRecord(recoded.data(), n, elementSize, again.data(), blockBytes),
          "the coded block does not decode");
    check(again == block, "the coded block decodes to other bytes");
    return 0;
}
