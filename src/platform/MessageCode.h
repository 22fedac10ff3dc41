#pragma once

// SHA-256 and the keyed code built on it (HMAC-SHA-256): what proves that a
// file's mark was made with the installation's secret. Plain C++, so that
// the file layer's copies in other libraries have it too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdr::platform {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);
// The keyed code of `message` under `key` (any length).
Sha256Digest hmacSha256(std::string_view key, std::string_view message);

// Codes as marks and lists write them: two lower-case hexadecimal digits a
// byte.
std::string hexDigits(const uint8_t* bytes, size_t count);
// Reads `count` bytes from the first 2 * count characters of `hex`; false
// when there are fewer or one is not a lower-case hexadecimal digit.
bool readHexDigits(std::string_view hex, uint8_t* into, size_t count);

} // namespace vdr::platform
