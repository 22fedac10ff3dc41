// The JavaScript text scanner that reads the viewer's parameter files back
// as JSON, over any text. Its output is never longer than the input plus
// the four letters of null per function expression, and a text without
// comments, functions or slashes passes unchanged.

#include <cstdint>
#include <string>

#include "support/FuzzSupport.h"
#include "webtour/JsTextScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string out = webtour::reformatJsText(text);
    // Decoded and re-encoded, invalid input may grow to three bytes a byte.
    korvane::fuzz::check(out.size() <= 3 * size + 4 * (size / 8 + 1), "the output grew beyond its bound");
    const bool plain = text.find('/') == std::string::npos && text.find("function") == std::string::npos;
    if (plain && QString::fromUtf8(text.data(), static_cast<int>(text.size())).toStdString() == text)
        korvane::fuzz::check(out == text, "a plain text was changed");
    return 0;
}
