#include "io/XmpReaders.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <string_view>

#include "platform/Locale.h"

namespace vdr {

namespace {

// The leading decimal number at `from` (0 when there is none), read by the
// C run time with a decimal point.
double numberAt(const std::wstring& text, size_t from)
{
    if (from >= text.size())
        return 0.0;
    platform::ScopedThreadLocale cLocale(platform::ScopedThreadLocale::Kind::C);
    return std::wcstod(text.c_str() + from, nullptr);
}

// The element form: the number right after the start tag.
bool readElement(const std::wstring& xmp, std::wstring_view startTag, double& value)
{
    const size_t at = xmp.find(startTag);
    if (at == std::wstring::npos)
        return false;
    value = numberAt(xmp, at + startTag.size());
    return true;
}

// The attribute form: the number after the first double quote that follows
// the name.
bool readAttribute(const std::wstring& xmp, std::wstring_view name, double& value)
{
    const size_t at = xmp.find(name);
    if (at == std::wstring::npos)
        return false;
    const size_t quote = xmp.find(L'"', at + name.size());
    if (quote == std::wstring::npos)
        return false;
    value = numberAt(xmp, quote + 1);
    return true;
}

// The element form first, then the attribute names in order: the first
// spelling present decides.
bool readAngle(const std::wstring& xmp, std::wstring_view startTag, std::initializer_list<std::wstring_view> names,
               double& out)
{
    double value = 0.0;
    bool found = readElement(xmp, startTag, value);
    for (auto name = names.begin(); !found && name != names.end(); ++name)
        found = readAttribute(xmp, *name, value);
    if (found)
        out = value;
    return found;
}

double clampOr(double value, double low, double high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

std::wstring_view withoutQuotes(std::wstring_view word)
{
    if (!word.empty() && word.front() == L'"')
        word.remove_prefix(1);
    if (!word.empty() && word.back() == L'"')
        word.remove_suffix(1);
    return word;
}

} // namespace

std::vector<std::wstring> splitProperties(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    bool inQuotes = false;
    bool afterBreak = true; // the text's start counts as a break
    for (wchar_t c : text) {
        if (c == L'"')
            inQuotes = !inQuotes;
        const bool lineBreak = c == L'\n' || (c == L' ' && !inQuotes);
        if (!lineBreak) {
            word += c;
            afterBreak = false;
        } else if (afterBreak) {
            word += L'\n';
        } else {
            words.emplace_back(withoutQuotes(word));
            word.clear();
            afterBreak = true;
        }
    }
    words.push_back(std::move(word));
    return words;
}

bool parseXmpProperties(const std::wstring& xmp, double& minpan, double& maxpan, double& mintilt, double& maxtilt,
                        int& projection)
{
    std::wstring_view startMarker = L"<KorvaXMP:properties>";
    std::wstring_view endMarker = L"</KorvaXMP:properties>";
    size_t start = xmp.find(startMarker);
    if (start == std::wstring::npos) {
        startMarker = L"KorvaXMP:properties=\"";
        endMarker = L"\"";
        start = xmp.find(startMarker);
        if (start == std::wstring::npos)
            return false;
    }
    start += startMarker.size();
    const size_t end = xmp.find(endMarker, start);
    if (end == std::wstring::npos || end == start)
        return false;
    // The property text is written into a 1024-byte packet; a longer one is
    // cut where a text of that packet would end.
    constexpr size_t maxPropertyLength = 1023;
    const std::vector<std::wstring> words = splitProperties(xmp.substr(start, std::min(end - start, maxPropertyLength)));

    // The five options in the order they are tested at each position.
    static constexpr const wchar_t* options[5] = {L"-minpan", L"-maxpan", L"-mintilt", L"-maxtilt", L"-projection"};
    double* const angles[4] = {&minpan, &maxpan, &mintilt, &maxtilt};
    bool found[5] = {};
    const size_t count = words.size();
    for (size_t pos = 0; pos + 1 < count; ++pos) {
        for (int k = 0; k < 5; ++k) {
            // A matched option moves onto its value word, which the later
            // tests of the same pass then look at.
            if (words[pos] != options[k] || pos + 1 >= count)
                continue;
            const std::wstring& value = words[++pos];
            if (k == 4) {
                projection = value == L"spherical" ? 0 : value == L"cylindrical" ? 1 : -1;
                found[k] = projection != -1;
            } else {
                const bool pan = k < 2;
                *angles[k] = clampOr(numberAt(value, 0), pan ? 0.0 : -90.0, pan ? 360.0 : 90.0);
                found[k] = true;
            }
        }
    }
    return found[0] && found[1] && found[2] && found[3] && found[4];
}

bool readGPanoPose(const std::wstring& xmp, double& heading, double& pitch, double& roll)
{
    if (xmp.empty())
        return false;
    const bool hasRoll = readAngle(xmp, L"<GPano:PoseRollDegrees>", {L"GPano:PoseRollDegrees"}, roll);
    const bool hasPitch = readAngle(xmp, L"<GPano:PosePitchDegrees>", {L"GPano:PosePitchDegrees"}, pitch);
    readAngle(xmp, L"<GPano:PoseHeadingDegrees>", {L"GPano:PoseHeadingDegrees"}, heading);
    return hasRoll && hasPitch;
}

bool readDroneAttitude(const std::wstring& xmp, double& yaw, double& pitch, double& roll)
{
    if (xmp.empty())
        return false;
    const bool hasRoll = readAngle(xmp, L"<drone-dji:GimbalRollDegree>",
                                   {L"drone-dji:GimbalRollDegree", L"drone-dji_1_:GimbalRollDegree",
                                    L"dji:GimbalRollDegree"},
                                   roll);
    const bool hasPitch = readAngle(xmp, L"<drone-dji:GimbalPitchDegree>",
                                    {L"drone-dji:GimbalPitchDegree", L"drone-dji_1_:GimbalPitchDegree",
                                     L"dji:GimbalPitchDegree"},
                                    pitch);
    const bool hasYaw = readAngle(xmp, L"<drone-dji:GimbalYawDegree>",
                                  {L"drone-dji:GimbalYawDegree", L"drone-dji_1_:GimbalYawDegree",
                                   L"dji:GimbalYawDegree"},
                                  yaw);
    if (hasPitch && (pitch == 90.0 || pitch == 270.0 || pitch == -90.0))
        roll = 0.0;
    return hasRoll && hasPitch && hasYaw;
}

} // namespace vdr
