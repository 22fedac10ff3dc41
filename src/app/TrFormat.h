#pragma once

// Messages formatted from translated printf-style wide formats. A
// translation is used only when its conversions ("%ls", "%d", "%.1f", "%%",
// ...) match the source's in number and order; otherwise the German source
// text is, so a faulty translation can never read the wrong argument.

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/Locale.h"

namespace vdr {

// The conversions of a format, each as its length modifier and conversion
// letter ("ls", "d", "%"); flags, width and precision do not count.
std::vector<std::string> formatConversions(const std::wstring& format);

// The translation of the source in the context when its conversions match
// the source's, else the source.
std::wstring translatedFormat(const char* context, const char* source);

// Formats into a string of at most capacity - 1 characters (the fixed
// buffers of 256, 512 or 1024 wide characters the messages use).
template <class... Args>
std::wstring formatBounded(size_t capacity, const std::wstring& format, Args... args)
{
    std::vector<wchar_t> buffer(std::max<size_t>(capacity, 1) * 2);
    for (;;) {
        const int n = std::swprintf(buffer.data(), buffer.size(), format.c_str(), args...);
        if (n >= 0 && size_t(n) < buffer.size()) {
            std::wstring text(buffer.data(), size_t(n));
            if (capacity > 0 && text.size() > capacity - 1)
                text.resize(capacity - 1);
            return capacity > 0 ? text : std::wstring();
        }
        if (buffer.size() > (size_t(1) << 24))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

// A format cut at its conversions that take an argument: each segment is the
// literal text before one ("%%" stays in it) and the conversion itself;
// `floating` for a floating-point one. `rest` is the text after the last.
struct FormatSplit {
    struct Segment {
        std::wstring literal, conversion;
        bool floating = false;
    };
    std::vector<Segment> segments;
    std::wstring rest;
    // A conversion this cut cannot hand its argument alone ("*" widths).
    bool plain = true;
};
FormatSplit splitFormat(const std::wstring& format);

// As formatBounded, with the decimal point of every floating-point number
// written as `point` (the decimal point of the locale the text is shown in,
// the French comma): the numbers are formatted one by one under the C
// numbers of this thread, whatever locale the caller's thread holds, so no
// point of the format's own text changes, and the process's locale stays
// as it is.
template <class... Args>
std::wstring formatWithDecimalPoint(size_t capacity, wchar_t point, const std::wstring& format, Args... args)
{
    const platform::ScopedThreadLocale numbers(platform::ScopedThreadLocale::Kind::C);
    const FormatSplit cut = splitFormat(format);
    if (point == L'.' || !cut.plain || cut.segments.size() != sizeof...(args))
        return formatBounded(capacity, format, args...);
    std::wstring text;
    size_t i = 0;
    const auto add = [&](auto arg) {
        const FormatSplit::Segment& segment = cut.segments[i++];
        text += formatBounded(capacity, segment.literal);
        std::wstring number = formatBounded(capacity, segment.conversion, arg);
        if (segment.floating)
            std::replace(number.begin(), number.end(), L'.', point);
        text += number;
    };
    (add(args), ...);
    text += formatBounded(capacity, cut.rest);
    if (capacity > 0 && text.size() > capacity - 1)
        text.resize(capacity - 1);
    return capacity > 0 ? text : std::wstring();
}

// "float" or "integer" in the user's language, as colour depths name the
// kind of their samples ("%d Bit/Kanal (%s)"). The translations are plain
// ASCII words, so the narrow text fits every "%s" of those formats.
std::string sampleKindText(bool floating);

template <class... Args>
std::wstring trFormat(const char* context, const char* source, size_t capacity, Args... args)
{
    return formatBounded(capacity, translatedFormat(context, source), args...);
}

} // namespace vdr
