// Settings files in both encodings the writer produces, with comments,
// quoted values and repeated names, and the main settings file as the
// program writes it when its main window closes.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "support/Seeds.h"

using vdr::platform::IniDocument;

KORVANE_FUZZ_SEEDS(ini_reader)
{
    IniDocument doc = IniDocument::parse("; user settings\r\n[Form]\r\nLeft=10\r\nunknown line\r\n");
    doc.set(L"Form", L"Top", L"-3");
    doc.set(L"Form", L"LanguageLocale", L"de-DE");
    doc.set(L"Stitch", L"Interpolation", L"\" 12\"");
    doc.set(L"Raw", L"Exposure", L"1.5000");
    doc.set(L"Projections", L"LastUsed1", L"0;10.0000;0.0000;90.0000;0.0000;1.0000;1;800;600;0;0.0000;0.0000;"
                                          L"0.0000;0.0000;0.0000;0.0000;180.0000;120.0000;0;50.0000;0.0000;"
                                          L"0.0000;0.0000;1.0000;1.0000");
    doc.set(L"RecentFiles", L"ImportDir", L"/home/user/Bilder/Grüße/");
    sink("utf8", doc.serialize());
    doc.setEncoding(IniDocument::Encoding::Utf16Le);
    doc.set(L"s", L"K", L"\U0001F600 'quoted'");
    sink("utf16", doc.serialize());
    IniDocument repeated = IniDocument::parse("[S]\nk=first\r[s]\nK=second\n[a]\nb=");
    repeated.set(L"A", L"b", L"99999999999");
    sink("repeated", repeated.serialize());

    // Every key with its built-in value, through the program's own write.
    vdr::initSettingsGlobals();
    const std::wstring file = vdr::platform::userTempFolder() + L"seed-Korvane.INI";
    if (vdr::writeAllSettings(file, vdr::WindowPlacement {-8, 20, 1280, 800, true}, L"de-DE")) {
        std::ifstream in(vdr::platform::toNativePath(file), std::ios::binary);
        sink("written", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::error_code ignored;
    std::filesystem::remove(vdr::platform::toNativePath(file), ignored);
}
