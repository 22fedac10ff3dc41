#pragma once

// The primitives every routine of the project writer and readers shares:
// little-endian values, counted UTF-8 strings and the release of a list of
// plain memory blocks. Project streams are binary std::iostreams; a routine
// reports success when the stream has not failed after its last access.

#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vdr {

// The longest text a counted string may hold. Longer stored lengths can only
// come from a damaged file.
inline constexpr int32_t kMaxProjectStringLength = 10383359;

// Writes the raw bytes of an arithmetic value, least significant first.
template <class T>
bool writeProjectValue(std::ostream& out, T value)
{
    static_assert(std::is_arithmetic_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    out.write(bytes, sizeof(T));
    return static_cast<bool>(out);
}

// Reads one value written by writeProjectValue; false (value unchanged) when
// the stream fails or ends first.
template <class T>
bool readProjectValue(std::istream& in, T& value)
{
    static_assert(std::is_arithmetic_v<T>);
    char bytes[sizeof(T)];
    if (!in.read(bytes, sizeof(T)))
        return false;
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// A counted string: the int32 byte length L, L bytes of UTF-8 text, one byte
// 0. The wide form converts to UTF-8 first. A text longer than the readers
// accept is not written: the stream is failed instead, so that no file is
// made that cannot be read back.
bool writeProjectString(std::ostream& out, const std::string& utf8);
bool writeProjectString(std::ostream& out, const std::wstring& text);

// Reads a counted string and returns its text up to the first 0 byte (UTF-8;
// callers convert). A length of 0 is the empty text. A length below 0, above
// kMaxProjectStringLength or above the bytes left in the stream, and a
// stream that cannot tell its size, fail the stream and give the empty text
// without reading further; otherwise the terminator is consumed too.
std::string readProjectString(std::istream& in);

// Releases every non-null block (from the C allocator) in list order and
// empties the list; a null list is ignored.
void freeBlockList(std::vector<void*>* blocks);

} // namespace vdr
