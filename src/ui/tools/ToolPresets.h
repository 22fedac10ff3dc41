#pragma once

// Named presets of the focal-length, HDR and post-processing panels: one
// INI file per name in a folder of the per-user settings folder, written
// and read key by key through the profile functions (a write creates the
// file and replaces only its key, a missing key reads as the caller's
// default). Nothing is cached: the preset list reads the folder each time,
// a load reads the file each time.

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

namespace vdr {

inline constexpr wchar_t kFocalPresetFolder[] = L"focalSettings";
inline constexpr wchar_t kHdrPresetFolder[] = L"hdrSettings";
inline constexpr wchar_t kPostProcessingPresetFolder[] = L"ppSettings";

// The name as the file is named: every "\" and "/" replaced by "_", nothing
// else changed.
QString presetFileName(const QString& name);
// The settings folder, the preset folder, "/", the file name and ".ini";
// empty while the settings folder is not set.
std::wstring presetFilePath(const wchar_t* folder, const QString& name);
// The preset folder inside the settings folder as a folder: a file of that
// name is replaced by a folder, missing parents are made. False when it
// cannot be made (or the settings folder is not set).
bool ensurePresetFolder(const wchar_t* folder);
// The file exists and can be opened for reading.
bool presetReadable(const std::wstring& path);

// Writes the keys of one preset; every write that fails is remembered.
class PresetWriter {
public:
    explicit PresetWriter(std::wstring file) : file_(std::move(file)) {}

    void integer(std::wstring_view section, std::wstring_view key, int32_t value);
    // "%.4f" with a decimal point.
    void real(std::wstring_view section, std::wstring_view key, double value);
    void text(std::wstring_view section, std::wstring_view key, const std::string& value);

    // Every write succeeded.
    bool ok() const { return ok_; }

private:
    std::wstring file_;
    bool ok_ = true;
};

// Reads the keys of one preset with the caller's defaults.
class PresetReader {
public:
    explicit PresetReader(std::wstring file) : file_(std::move(file)) {}

    int32_t integer(std::wstring_view section, std::wstring_view key, int32_t defaultValue) const;
    bool boolean(std::wstring_view section, std::wstring_view key, bool defaultValue) const;
    double real(std::wstring_view section, std::wstring_view key, double defaultValue) const;
    // A real number held to [low, high].
    double real(std::wstring_view section, std::wstring_view key, double defaultValue, double low,
                double high) const;
    // The same into a float field, the field's value the default.
    void clampedInto(float& field, std::wstring_view section, std::wstring_view key, double low, double high) const;
    // At most 1,023 characters, as the profile buffers hold.
    std::string text(std::wstring_view section, std::wstring_view key, const std::string& defaultValue) const;

private:
    std::wstring file_;
};

// The white point as the presets store it: log2(2^(0.04 w) / r) in single
// precision, for the settings' white point w and reference white level r;
// and back, from a stored value held to [-1000, 1000]: 25 log2(2^v r).
float normedWhitePoint(float whitepoint, float referenceWhite);
float whitePointFromNormed(double normed, float referenceWhite);

// The single-row lens kind as the focal presets store it (128 as 2, the
// kinds from 2 on one higher) and back.
int32_t storedLensKind(int32_t kind);
int32_t lensKindFromStored(int32_t stored);

} // namespace vdr
