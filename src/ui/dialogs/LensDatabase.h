#pragma once

// The lens database file "lensdb.dat" in the per-user settings folder: one
// lens a line, the name between double quotes, a tab, then thirteen
// tab-separated numbers in the C locale:
//   type, focal length, reserved, a, b, c, d, reserved, v1, v2, v3,
//   shift x, shift y
// (integers "%d", the rest "%.12f"; the shifts come last). No header, no
// version. Files are written as UTF-8 with CR LF line ends; a reader takes
// LF, CR LF and CR, a file with a byte-order mark in its encoding, other
// files as UTF-8 when valid and else as Latin-1 (files made on Windows).
//
// The file comes from outside: reading is bounded in size and every line
// is checked on its own; a line that is not one lens is left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/LensEntry.h"

namespace vdr {

// The settings folder followed by "lensdb.dat".
std::wstring lensDatabasePath();

// Larger files are not read: no lens list comes near it.
inline constexpr size_t kLensDatabaseMaxBytes = size_t(16) << 20;

// The file's bytes for the entries, in list order. A tab or a line break in
// a name is written as a space and double quotes are dropped, so that the
// line reads back as one lens.
std::string formatLensDatabase(const std::vector<LensEntry>& entries);
// The entries of a file's bytes, in file order. Only lines of exactly 14
// fields whose name is not empty without its quotes count; numbers read as
// far as they parse (atoi and atof in the C locale), else 0; a number that
// is not finite or beyond the double range reads as 0, an integer beyond
// the int32 range as its nearest bound.
std::vector<LensEntry> parseLensDatabase(std::string_view bytes);

enum class LensDatabaseRead {
    Ok,
    Missing,    // no file: an empty list
    Unreadable, // the file exists but could not be opened or read
    TooLarge,   // larger than kLensDatabaseMaxBytes
};
// Replaces `entries` by the file's (empty unless Ok).
LensDatabaseRead readLensDatabase(const std::wstring& path, std::vector<LensEntry>& entries);
// Writes the whole list through a replacing file, so a failure keeps the
// old file as it was. False on failure, with the reason in *error.
bool writeLensDatabase(const std::wstring& path, const std::vector<LensEntry>& entries, std::string* error);

// Names compared with A to Z as a to z (no other character changes), code
// unit by code unit; a prefix sorts first.
bool lensEntryLess(const LensEntry& left, const LensEntry& right);

} // namespace vdr
