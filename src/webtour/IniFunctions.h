#pragma once

// The profile (INI) helpers of the web export and its presets, over the
// tree's profile layer.

#include <string>
#include <string_view>

namespace webtour {

// The key in section "Applet": a missing key gives the default (rounded to
// four decimals), an empty value the default, a text that is no number 0.
// The decimal separator is the point whatever the user's locale.
double readIniDouble(std::wstring_view key, double defaultValue, const std::wstring& file);
// At most 65,535 characters; the default when the key is missing.
std::wstring readIniString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           const std::wstring& file);
// Writes the value so that every character survives: the file is first
// made UTF-16LE (a missing one created so, an existing one converted with
// its values kept). False, and the file left as it was, for a value the
// profile format cannot hold (CR, LF, NUL) or a failed write.
bool writeIniString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                    const std::wstring& file);

} // namespace webtour
