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
