#pragma once

// A 1-bit mask: pixel (x, y) is bit 0x80 >> (x % 8) of byte y * stride + x / 8
// (the most significant bit is the leftmost pixel); a set bit excludes the pixel.

#include <cstdint>
#include <memory>

namespace vdr {

struct BitMask {
    std::unique_ptr<uint8_t[]> data;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0; // (width + 7) / 8

    bool get(int32_t x, int32_t y) const
    {
        return (data[static_cast<int64_t>(y) * stride + x / 8] & (0x80 >> (x & 7))) != 0;
    }
    void set(int32_t x, int32_t y, bool excluded)
    {
        uint8_t& byte = data[static_cast<int64_t>(y) * stride + x / 8];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        byte = excluded ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
};

// Initialises `mask` in place as an all-clear mask of width x height and
// returns it. Raises std::bad_alloc when the bytes cannot be allocated.
BitMask& bitMask(BitMask& mask, int32_t width, int32_t height);
// A new all-clear mask of width x height; null for a negative size.
// Raises std::bad_alloc when the bytes cannot be allocated.
std::unique_ptr<BitMask> bitMask(int32_t width, int32_t height);

} // namespace vdr
