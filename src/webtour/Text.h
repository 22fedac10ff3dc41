#pragma once

// Text conversions of the web export: wide strings to and from the UTF-8
// bytes of its files and blobs, without Qt and without the process locale.

#include <string>
#include <string_view>

namespace webtour {

// UTF-8 of a wide string; a character that is no Unicode scalar value (a
// lone surrogate, a value above U+10FFFF) becomes U+FFFD.
std::string toUtf8(std::wstring_view text);
// The wide string of UTF-8 bytes; every byte of an invalid sequence becomes
// U+FFFD.
std::wstring fromUtf8(std::string_view bytes);

} // namespace webtour
