#pragma once

// SHA-256 and the keyed code built on it (HMAC-SHA-256): what proves that a
// file's mark was made with the installation's secret. Plain C++, so that
// the file layer's copies in other libraries have it too.

#include <array>
#include <cstdint>
#include <string_view>

namespace vdr::platform {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);
// The keyed code of `message` under `key` (any length).
Sha256Digest hmacSha256(std::string_view key, std::string_view message);

} // namespace vdr::platform
