#include "image/Helpers.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <istream>
#include <memory>

#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/SystemInfo.h"
#include "registration/ExposureCorrection.h"
#include "threading/ThreadPool.h"

namespace vdr {

// ---- Formatting ---------------------------------------------------------------

int vsprintfC(char* buffer, size_t capacity, const char* format, va_list args)
{
    if (!buffer || capacity == 0)
        return -1;
    platform::ScopedThreadLocale locale(platform::ScopedThreadLocale::Kind::User);
    const int n = std::vsnprintf(buffer, capacity, format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf has already cut and terminated a text that does not fit.
    return static_cast<size_t>(n) < capacity ? n : -1;
}

int sprintfC(char* buffer, size_t capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsprintfC(buffer, capacity, format, args);
    va_end(args);
    return n;
}

int vswprintfC(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args)
{
    if (!buffer || capacity == 0)
        return -1;
    platform::ScopedThreadLocale locale(platform::ScopedThreadLocale::Kind::User);
    va_list attempt;
    va_copy(attempt, args);
    const int n = std::vswprintf(buffer, capacity, format, attempt);
    va_end(attempt);
    if (n >= 0)
        return n;
    // vswprintf does not say whether the text was too long or could not be
    // formatted, nor what it left in the buffer: format into a larger buffer
    // to hand back the cut text. Display texts are short; beyond the largest
    // attempt the buffer is left empty.
    buffer[0] = L'\0';
    constexpr size_t kLargest = size_t(1) << 16;
    for (size_t size = std::max<size_t>(capacity * 2, 256); size <= kLargest; size *= 4) {
        std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[size]);
        if (!wide)
            break;
        va_copy(attempt, args);
        const int full = std::vswprintf(wide.get(), size, format, attempt);
        va_end(attempt);
        if (full >= 0) {
            std::wmemcpy(buffer, wide.get(), capacity - 1);
            buffer[capacity - 1] = L'\0';
            break;
        }
    }
    return -1;
}

int swprintfC(wchar_t* buffer, size_t capacity, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vswprintfC(buffer, capacity, format, args);
    va_end(args);
    return n;
}

// ---- Files and paths ----------------------------------------------------------

namespace {

constexpr const wchar_t* kSeparators = L"/\\";

QString toQtPath(const std::wstring& path)
{
    std::wstring p = path;
    for (wchar_t& c : p) {
        if (c == L'\\')
            c = L'/';
    }
    return QString::fromStdWString(p);
}

} // namespace

bool deleteFile(const std::wstring& path)
{
    return platform::fileSystem().remove(path);
}

std::wstring fileNamePart(const std::wstring& path)
{
    const size_t last = path.find_last_of(kSeparators);
    if (last == std::wstring::npos || last == 0)
        return path;
    return path.substr(last + 1);
}

std::wstring fileSuffix(const std::wstring& path)
{
    return QFileInfo(toQtPath(path)).suffix().toStdWString();
}

std::string fileSuffixLower(const std::wstring& path)
{
    return QFileInfo(toQtPath(path)).suffix().toLower().toStdString();
}

std::wstring replaceFileSuffix(const std::wstring& path, const std::wstring& newSuffix)
{
    std::wstring result = path;
    const std::wstring suffix = fileSuffix(path);
    if (!suffix.empty())
        result.erase(result.size() - suffix.size() - 1);
    result += newSuffix;
    return result;
}

std::wstring directoryOfPath(const std::wstring& path)
{
    const QString dir = QFileInfo(toQtPath(path)).path();
    if (dir == QLatin1String("."))
        return std::wstring();
    std::wstring result = dir.toStdWString();
    if (result.empty() || result.back() != L'/')
        result += L'/';
    return result;
}

int64_t streamBytesLeft(std::istream& in)
{
    using pos = std::istream::pos_type;
    if (in.fail())
        return -1;
    const pos here = in.tellg();
    if (here == pos(-1))
        return -1;
    // A failed seek to the end must not leave the stream failed for the
    // caller, who goes on reading from here.
    const std::ios::iostate state = in.rdstate();
    in.seekg(0, std::ios::end);
    const pos end = in.fail() ? pos(-1) : in.tellg();
    in.clear();
    in.seekg(here);
    const bool back = !in.fail();
    in.clear(back ? state : state | std::ios::failbit);
    if (!back || end == pos(-1) || end < here)
        return -1;
    return static_cast<int64_t>(end) - static_cast<int64_t>(here);
}

// ---- Strings ------------------------------------------------------------------

std::string toUtf8(const std::wstring& text)
{
    const size_t end = text.find(L'\0');
    const QString q = QString::fromStdWString(end == std::wstring::npos ? text : text.substr(0, end));
    return q.toStdString();
}

std::wstring fromUtf8(const std::string& text)
{
    const size_t end = text.find('\0');
    const size_t n = end == std::string::npos ? text.size() : end;
    return QString::fromUtf8(text.data(), static_cast<int>(std::min<size_t>(n, INT32_MAX))).toStdWString();
}

std::wstring fromLatin1(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            break;
        result += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return result;
}

// ---- Monotonic clock --------------------------------------------------------------

namespace {

std::atomic<int64_t (*)()> clockSource{nullptr};

int64_t counterFrequency()
{
    static const int64_t frequency = platform::performanceFrequency();
    return frequency;
}

} // namespace

int64_t counterToNanoseconds(int64_t counter, int64_t frequency)
{
    constexpr int64_t kNsPerSecond = 1000000000;
    if (frequency == 10000000)
        return counter * 100;
    if (frequency <= 0)
        return 0;
    const int64_t remainder = counter % frequency;
    // remainder < frequency, so the product fits 64 bits for every frequency
    // up to 9.2 GHz; a faster counter takes the 128-bit path.
    const int64_t fraction =
        frequency <= INT64_MAX / kNsPerSecond
            ? remainder * kNsPerSecond / frequency
            : static_cast<int64_t>(static_cast<__int128>(remainder) * kNsPerSecond / frequency);
    return (counter / frequency) * kNsPerSecond + fraction;
}

int64_t nowNs()
{
    if (int64_t (*source)() = clockSource.load(std::memory_order_relaxed))
        return source();
    return counterToNanoseconds(platform::performanceCounter(), counterFrequency());
}

double nowMs()
{
    return static_cast<double>(nowNs() / 1000000);
}

namespace testing {

void setClockSource(int64_t (*nowNanoseconds)())
{
    clockSource.store(nowNanoseconds, std::memory_order_relaxed);
}

} // namespace testing

// ---- Job log ---------------------------------------------------------------------

namespace {

LogMessageFn logEntry()
{
    return uiCallbacks ? uiCallbacks->ui.logMessage : nullptr;
}

// Formats into a fixed local buffer, cutting longer texts, and passes the
// text to the entry with the given mode.
void logFormatted(LogMessageFn log, int mode, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
void logFormatted(LogMessageFn log, int mode, const char* format, va_list args)
{
    char text[kJobLogBufferSize];
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
    log(text, mode);
}

} // namespace

void jobLog(const char* format, ...)
{
    if (!ThreadPool::isControllingThread())
        return;
    const LogMessageFn log = logEntry();
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    logFormatted(log, 0, format, args);
    va_end(args);
}

void jobLogAnyThread(const char* format, ...)
{
    const LogMessageFn log = logEntry();
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    logFormatted(log, 1, format, args);
    va_end(args);
}

// ---- Pixels -----------------------------------------------------------------------

void invertOpacityHalf(PixelRgbaHalf& pixel)
{
    floatToHalf(pixel.a(), 1.0f - halfToFloat(pixel.a()));
}

void applyRgbLut8(const KvRegistration::ExposureCorrection& correction, const PixelRgba8& source,
                  PixelRgba8& destination, float radius)
{
    // Table channels: 0 green, 1 red, 2 blue; memory channels: blue, green, red.
    constexpr int tableOfChannel[3] = {2, 0, 1};
    const uint8_t* tables[3];
    size_t rowOffset = 0;
    const bool radial = correction.vignettingEnabled;
    if (radial) {
        const float scaled = radius * 256.0f;
        // Written so that NaN takes the centre row.
        const int row = scaled >= 255.0f ? 255 : scaled > 0.0f ? static_cast<int>(scaled) : 0;
        rowOffset = static_cast<size_t>(row) * 256;
    }
    for (int c = 0; c < 3; ++c) {
        const int t = tableOfChannel[c];
        tables[c] = radial ? correction.channelLut8Vignetted(t) : correction.channelLut8(t);
    }
    // Read every source channel before writing: the pixels may be one.
    const uint8_t in[4] = {source.c[0], source.c[1], source.c[2], source.c[3]};
    for (int c = 0; c < 3; ++c)
        destination.c[c] = tables[c] ? tables[c][rowOffset + in[c]] : in[c];
    destination.c[3] = in[3];
}

} // namespace vdr
