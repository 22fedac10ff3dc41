#pragma once

// Profile (INI) files: sections of "key=value" lines, read and written by
// path, with no state kept between calls unless a ProfileBatch is open.
//
// Encoding: a file beginning with FF FE is UTF-16LE and is written back with
// the mark; any other file is read as UTF-8 when valid, else as Latin-1, and
// written as UTF-8 without a mark. A missing file is created by its first
// write, as UTF-8.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vdr::platform {

// One parsed profile file. Lines are kept as they were (with their line
// ends), so that a write changes only the line of its key.
class IniDocument {
public:
    enum class Encoding { Utf8, Utf16Le };

    // Decodes the bytes of a file (see the encoding rules above).
    static IniDocument parse(std::string_view bytes);
    // The bytes of the file in its encoding.
    std::string serialize() const;

    Encoding encoding() const { return encoding_; }
    void setEncoding(Encoding e) { encoding_ = e; }

    // The trimmed value of the first key of that name in the first section
    // of that name (both without ASCII case), with a matching pair of
    // quotes removed; nullptr when there is no such key.
    const std::wstring* find(std::wstring_view section, std::wstring_view key) const;
    // Replaces the first matching key's line, or appends the line after the
    // section's last key line, or appends the section and the line at the
    // end. False (and nothing changed) for names or values that would not
    // read back as one key line.
    bool set(std::wstring_view section, std::wstring_view key, std::wstring_view value);

private:
    struct Line {
        std::wstring text;
        std::wstring end; // "\r\n", "\n", "\r" or "" for the last line
        // Parsed form; kind 0 other, 1 section, 2 key.
        int kind = 0;
        std::wstring name;
        std::wstring value;
    };
    void addLine(std::wstring text, std::wstring end);
    void insertLine(size_t at, std::wstring text);

    Encoding encoding_ = Encoding::Utf8;
    std::vector<Line> lines_;
};

// True when the three could be written as one key line that reads back
// unchanged in its names: no CR, LF or NUL anywhere, no "]" in the section,
// no "=" in the key and no key starting with ";" or "[".
bool isWritableEntry(std::wstring_view section, std::wstring_view key, std::wstring_view value);

// The text of a key, or the default when the key is missing; an existing
// empty value stays empty. At most capacity - 1 characters are returned.
std::wstring readProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                               const std::wstring& file, size_t capacity = 1024);
// The default for a missing key or an empty value; otherwise leading blanks
// skipped, an optional sign and decimal digits up to the first other
// character (none: 0), saturated at the int32 range.
int32_t readProfileInt(std::wstring_view section, std::wstring_view key, int32_t defaultValue,
                       const std::wstring& file);
// Writes "key=value"; false when the entry is refused (isWritableEntry) or
// the file could not be read or written, with the old file left as it was.
bool writeProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        const std::wstring& file);
// Creates a missing file as an empty UTF-16LE file (just the mark), so that
// later writes store wide text. True when the file exists afterwards.
bool createUtf16ProfileIfMissing(const std::wstring& file);
// Rewrites a file that is not UTF-16LE with the mark, every value kept.
// True when the file is UTF-16LE afterwards.
bool convertToUtf16(const std::wstring& file);

// The integer rule of readProfileInt applied to a text.
int32_t parseProfileInt(std::wstring_view text);

// Within this scope (on the thread that opened it) every file is read once,
// reads and writes are served from memory, and each changed file is written
// once when the scope ends or commit() is called. Nested scopes join the
// outermost one.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Writes the changed files now; false when any write failed (those
    // files keep their old contents). Only the outermost scope writes.
    bool commit();

    struct Entry;

private:
    friend struct BatchAccess;
    bool outermost_ = false;
    std::map<std::string, std::unique_ptr<Entry>> files_;
};

// The settings file's helpers over the profile functions. Strings use a
// 1024-character buffer (at most 1023 characters).
bool readIniBool(std::wstring_view section, std::wstring_view key, bool defaultValue, const std::wstring& file);
int32_t readIniInt(std::wstring_view section, std::wstring_view key, int32_t defaultValue, const std::wstring& file);
std::wstring readIniString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           const std::wstring& file);
// A missing key gives the default rounded to four decimals, an empty value
// the default unchanged, a text that is not a number 0.0.
double readIniDouble(std::wstring_view section, std::wstring_view key, double defaultValue, const std::wstring& file);
// "%.4f" with a decimal point, whatever the user's locale.
bool writeIniDouble(std::wstring_view section, std::wstring_view key, double value, const std::wstring& file);
// "%d" of the value (booleans as 0 or 1).
bool writeIniInt(std::wstring_view section, std::wstring_view key, int32_t value, const std::wstring& file);

// The boolean rule: true when the text begins with "TRUE" (case-sensitive)
// or with "1".
bool iniTextIsTrue(std::wstring_view text);
// "%.4f" in the C locale, and the C-locale reading of a whole text as a
// finite decimal number (0.0 for anything else).
std::wstring formatIniDouble(double value);
double parseIniDouble(std::wstring_view text);

} // namespace vdr::platform
