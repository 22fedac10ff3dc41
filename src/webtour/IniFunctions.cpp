#include "webtour/IniFunctions.h"

#include "platform/IniFile.h"

namespace webtour {

namespace ini = vdr::platform;

double readIniDouble(std::wstring_view key, double defaultValue, const std::wstring& file)
{
    return ini::readIniDouble(L"Applet", key, defaultValue, file);
}

std::wstring readIniString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           const std::wstring& file)
{
    return ini::readProfileString(section, key, defaultValue, file, 65536);
}

bool writeIniString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                    const std::wstring& file)
{
    // Refused before the file is touched, so that it stays as it was.
    if (!ini::isWritableEntry(section, key, value))
        return false;
    if (!ini::createUtf16ProfileIfMissing(file) || !ini::convertToUtf16(file))
        return false;
    return ini::writeProfileString(section, key, value, file);
}

} // namespace webtour
