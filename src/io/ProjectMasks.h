#pragma once

// The image masks of a project file: one record per image, the 1-bit mask
// bytes packed by a byte run-length code. A packet starts with a header byte
// h: with bit 7 set, (h & 127) + 1 copies (3 to 128) of the byte that
// follows; with bit 7 clear, h + 1 literal bytes (1 to 128).

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

namespace vdr {

class InputImages;

// The largest packed size of n bytes: n plus one header per 128 bytes.
inline int64_t maxPackedMaskSize(int64_t n)
{
    return n + (n + 127) / 128;
}

// Packs bytes[0..n-1]; runs need three equal bytes.
std::vector<uint8_t> packMaskBytes(const uint8_t* bytes, size_t n);
// Unpacks into out[0..outSize-1], which the caller has cleared. Never writes
// past the output nor reads past the packed bytes; a short or damaged
// packet ends the unpacking and leaves the rest as it is (not masked).
void unpackMaskBytes(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t outSize);

// For images 0 to n - 1, stopping at the first missing one: the int32 0 for
// an image without a mask (or a mask without bytes), else packedLength,
// width, height and the packed bytes.
bool writeMasksRLE(std::ostream& out, const InputImages& images, int32_t n);
// Reads the records of images 0 to n - 1 (stopping at the first missing
// image): a length of 0 removes the image's mask, any other replaces it.
// Then every image's mask is applied to its source image. False, with the
// masks read so far in place and nothing applied, for a record cut short,
// a negative length, a length beyond the bytes left, a width or height
// below 1, or a mask larger than 64 times its packed bytes (no packet
// expands further, and our writer packs the whole mask), and for a stream
// that cannot tell how many bytes it has left.
bool readMasksRLE(std::istream& in, InputImages& images, int32_t n);

} // namespace vdr
