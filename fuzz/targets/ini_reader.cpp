// The profile (INI) file reader, over the bytes of a settings file. Its
// normalised form must read back to itself, a written key must read back
// with every other key unchanged, and the file functions must agree with
// the parsed document.

#include <cstdint>
#include <string>

#include "platform/IniFile.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;
using vdr::platform::IniDocument;

namespace {

// Names the settings file and the seeds use, and ones the fuzzer can reach
// through case and blanks.
const struct {
    const wchar_t* section;
    const wchar_t* key;
} kProbes[] = {
    {L"Form", L"Left"}, {L"Form", L"LanguageLocale"}, {L"Stitch", L"Interpolation"},
    {L"Raw", L"Exposure"}, {L"Projections", L"LastUsed1"}, {L"S", L"k"}, {L"a", L"b"},
};

std::wstring valueOf(const IniDocument& doc, const wchar_t* section, const wchar_t* key)
{
    const std::wstring* v = doc.find(section, key);
    return v ? L"=" + *v : L"missing";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const IniDocument doc = IniDocument::parse(bytes);
    const std::string normal = doc.serialize();
    korvane::fuzz::checkSame(normal, IniDocument::parse(normal).serialize(), "the written file reads other lines");

    for (const auto& p : kProbes) {
        if (const std::wstring* v = doc.find(p.section, p.key)) {
            (void)vdr::platform::parseProfileInt(*v);
            (void)vdr::platform::parseIniDouble(*v);
        }
    }

    // The file functions read what the parsed document holds.
    korvane::fuzz::TemporaryFile file(data, size);
    for (const auto& p : kProbes) {
        const std::wstring* v = doc.find(p.section, p.key);
        const std::wstring read = vdr::platform::readProfileString(p.section, p.key, L"\x1F", file.path(), 65536);
        check(read == (v ? v->substr(0, 65535) : std::wstring(L"\x1F")), "the file read differs from the document");
    }

    IniDocument changed = doc;
    check(changed.set(L"Fuzz", L"Key", L"v=1 ;x"), "a plain entry was refused");
    check(!changed.set(L"Fuzz", L"Key", L"a\nb"), "a line break was written");
    const IniDocument again = IniDocument::parse(changed.serialize());
    check(valueOf(again, L"Fuzz", L"Key") == L"=v=1 ;x", "the written key does not read back");
    for (const auto& p : kProbes)
        check(valueOf(again, p.section, p.key) == valueOf(doc, p.section, p.key), "a write changed another key");
    return 0;
}
