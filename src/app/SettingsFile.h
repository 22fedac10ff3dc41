#pragma once

// The main settings file, Korvane.INI: one table of its keys drives the
// read at start-up, the write when the main window closes and the tests.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/AppSettings.h"

namespace vdr {

enum class SettingType {
    Bool,          // boolean rule; one byte
    Bool32,        // boolean rule; a 32-bit 0 or 1
    Int,           // the profile integer reader, then the clamp
    Int8,          // an integer kept in a signed byte (written sign-extended)
    UInt8,         // the low byte of the integer
    Float,         // read and written as a double with four decimals
    Double,
    String,        // at most 1023 characters
    ByteBool,      // an integer that is on when its low 8 bits are not all zero
    JpegQuality,   // low half of the applet's JPEG word
    JpegType,      // high half of the word; written as 1 only when it is 1
    Interpolation, // through interpolationSetting with BicubicCrop
    LastUsedView,  // one projection-extraction view as 25 fields
    AlwaysOne,     // written as 1, never read
};

// When a key is read: the order of these groups matters (the view scheme
// gives a default, the folders set up the temp folder, the image system
// starts before the last group).
enum class ReadStage { Design, Scheme, Folders, Main, Last, Never };

// Where a default that depends on the session comes from.
enum class DefaultFrom { Fixed, Documents, TempBase, SchemeBackground, DpiWidth, DpiHeight };

enum class Clamp {
    None,
    Range,          // into low..high
    OutsideBecomes, // outside low..high becomes replacement
    HdrFormat,      // negative becomes 0, high or more becomes replacement
};

using SettingField = std::variant<bool*, int32_t*, int8_t*, uint8_t*, float*, double*, std::wstring*,
                                  std::atomic<bool>*, ViewSettings*>;

struct SettingKey {
    const wchar_t* section;
    const wchar_t* key;
    SettingType type;
    ReadStage stage;
    double defaultValue = 0.0; // numbers and booleans
    const wchar_t* defaultText = L"";
    DefaultFrom defaultFrom = DefaultFrom::Fixed;
    Clamp clamp = Clamp::None;
    int32_t low = 0;
    int32_t high = 0;
    int32_t replacement = 0;
    bool written = true;
    SettingField (*field)() = nullptr;
};

// Every key of the file that this table reads or writes, in the order they
// are written ([ColorManagement] last). The window geometry and the
// language keys are not in it: readWindowGeometry and the language code
// read them, writeAllSettings writes them first.
const std::vector<SettingKey>& settingsTable();

// What the read needs from the running program.
struct SettingsReadContext {
    std::wstring documentsFolder; // default of the [RecentFiles] folders
    std::wstring tempBase;        // default of [Temp] TempDir
    double dpiFactor = 1.0;       // the screen's logical DPI / 96
    // After the folders: the temp folder set-up, the single-instance claim
    // and the auto-fit mode.
    std::function<void()> afterFolders;
    // Before the last keys: the start of the image system.
    std::function<void()> startImageSystem;
    // Test hook, called after each key read with the number of keys read.
    std::function<void(int)> afterKey;
};

// Reads the whole file into appSettings, the last-used lists, rawSettings,
// the display-colour flag and the view colour scheme. A failed allocation
// part-way leaves the remaining values at what they were and clears
// appSettings.readComplete; false then.
bool readAllSettings(const std::wstring& file, const SettingsReadContext& context);

struct WindowPlacement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool maximised = false;
};

// Writes every key once, through one batch: the geometry (negative
// positions raised to 0) and LanguageLocale first. Writes nothing and
// returns false for a record whose read did not finish; false too when
// the file could not be written.
bool writeAllSettings(const std::wstring& file, const WindowPlacement& window, const std::wstring& languageLocale);

struct WindowGeometry {
    WindowPlacement window {0, 0, 1024, 720, true};
    int32_t screen = 0; // the screen that holds the window's centre
};

// The main window's stored geometry, replaced by a default from the first
// screen when its corner or its centre lies on no screen.
WindowGeometry readWindowGeometry(const std::wstring& file);

// The stored form of a last-used view: 25 fields separated by ";". An empty
// text leaves the record as it is; exactly 25 fields mark it set, other
// counts store the fields there are and leave the flag as it was.
void readLastUsedEntry(const std::wstring& text, ViewSettings& view);
// An unset record gives the empty text.
std::wstring formatLastUsedEntry(const ViewSettings& view);

} // namespace vdr
