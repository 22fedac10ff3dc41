#pragma once

// Small helpers used all over the system: number formatting for display,
// wide-path helpers, string conversion, a monotonic timer, the job log and
// pixel helpers.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "image/PixelTypes.h"

namespace vdr::KvRegistration {
class ExposureCorrection;
}

namespace vdr {

// ---- Formatting for display -----------------------------------------------
// Texts the user reads ("%.2fmm", "+%.2f EV"): numbers follow the user's
// regional settings (a decimal comma under German ones). The process-wide
// locale is never switched, so these are safe on every thread.
//
// Each returns the number of characters written. When the text does not fit
// into the capacity (or formatting fails) it returns -1 and the buffer holds
// the text cut to capacity - 1 characters, terminated (empty on a format
// error). A capacity of 0 writes nothing.
int vsprintfC(char* buffer, size_t capacity, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
int sprintfC(char* buffer, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The array form takes its capacity from the array.
template <size_t N>
int sprintfC(char (&buffer)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));

int vswprintfC(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args);
int swprintfC(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);

template <size_t N>
int sprintfC(char (&buffer)[N], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = vsprintfC(buffer, N, format, args);
    va_end(args);
    return written;
}

// ---- Files and paths ----------------------------------------------------------
// Paths use "/"; names that came from Windows-made data may hold "\", so both
// count as separators here.

// Deletes a file through the platform file layer; true when it was deleted.
bool deleteFile(const std::wstring& path);
// The part after the last separator. A path without a separator, or whose only
// separator is its first character, comes back unchanged.
std::wstring fileNamePart(const std::wstring& path);
// The characters after the last dot of the file name (empty without one).
std::wstring fileSuffix(const std::wstring& path);
// fileSuffix lower-cased, in UTF-8: what file extensions are matched against.
std::string fileSuffixLower(const std::wstring& path);
// Removes the dot and the suffix when the path has one, then appends
// newSuffix unchanged (it brings its own dot: ".tif").
std::wstring replaceFileSuffix(const std::wstring& path, const std::wstring& newSuffix);
// The directory part with "/" separators, always ending in "/"; empty for a
// bare file name.
std::wstring directoryOfPath(const std::wstring& path);

// The bytes between the read position of a binary stream and its end, or -1
// when the stream cannot tell (it cannot seek, or it has already failed).
// The read position and the stream's state are as they were.
int64_t streamBytesLeft(std::istream& in);

// ---- Numbers ------------------------------------------------------------------
// A double toward zero as an int32_t, saturated at the type's ends; not a
// number and the infinities, which no size or position can be, give 0.
inline int32_t finiteInt32(double value)
{
    if (!(value - value == 0.0))
        return 0;
    return value <= -2147483648.0 ? INT32_MIN : value >= 2147483647.0 ? INT32_MAX : int32_t(value);
}

// ---- Strings ------------------------------------------------------------------
// Each stops at the first NUL character; invalid input becomes U+FFFD.
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);
std::wstring fromLatin1(const std::string& text);

// ---- Monotonic clock --------------------------------------------------------------
// A counter reading converted to nanoseconds, exact and free of overflow for
// any uptime (no counter x 10^9 product is ever formed).
int64_t counterToNanoseconds(int64_t counter, int64_t frequency);
// Nanoseconds of the monotonic clock.
int64_t nowNs();
// Whole milliseconds since the clock's origin.
double nowMs();

class Timer {
public:
    Timer() : startNs_(nowNs()) {}
    // Starts again; returns the new start time in nanoseconds.
    int64_t restart()
    {
        startNs_ = nowNs();
        return startNs_;
    }
    // Whole milliseconds (or microseconds) since the start, truncated.
    double elapsedMs() const { return static_cast<double>((nowNs() - startNs_) / 1000000); }
    double elapsedUs() const { return static_cast<double>((nowNs() - startNs_) / 1000); }

private:
    int64_t startNs_;
};

namespace testing {
// Test-only: replaces the clock's source of nanoseconds (nullptr restores the
// real counter). Call only while no other thread reads the clock.
void setClockSource(int64_t (*nowNanoseconds)());
} // namespace testing

// ---- Job log ---------------------------------------------------------------------
// Diagnostic and timing lines ("load images: %.0f ms") for the logMessage
// entry of the callback table. Each formats into a fixed local buffer of
// 10,008 bytes, cutting longer texts, and allocates nothing.
// jobLog acts only on the controlling (GUI) thread and returns at once
// elsewhere, so parallel loops may call it freely; it passes mode 0.
void jobLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same on any thread, with mode 1; the entry must be safe to call there.
void jobLogAnyThread(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr size_t kJobLogBufferSize = 10008;

// ---- Pixels -----------------------------------------------------------------------
// The fourth channel a becomes 1 - a (truncating to half); colour untouched.
void invertOpacityHalf(PixelRgbaHalf& pixel);

// Runs the colour channels of an RGBA 8-bit pixel through the correction's
// 8-bit tables (memory channels blue, green, red through the blue, green and
// red tables); the fourth channel is copied. With the correction's
// vignetting flag set, the radius (distance from the centre over the
// half-diagonal) picks the table row trunc(radius * 256), limited to 0..255
// (NaN gives row 0). Tables that were never built leave the colour as it is.
// Source and destination may be the same pixel.
void applyRgbLut8(const KvRegistration::ExposureCorrection& correction, const PixelRgba8& source,
                  PixelRgba8& destination, float radius);

} // namespace vdr
