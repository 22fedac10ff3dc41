#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/FileSystem.h"
#include "WebtourTestFiles.h"
#include "platform/Locale.h"
#include "webtour/IniFunctions.h"

namespace {

using webtour::testing::readBytes;
using webtour::testing::writeBytes;

std::wstring asciiWide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

using WebtourIni = webtour::testing::FolderTest;

TEST_F(WebtourIni, DoublesReadInSectionAppletWithAPointWhateverTheLocale)
{
    const std::string path = folder_ + "preset.ini";
    writeBytes(path, "[Applet]\nempty=\nbad=abc\nrate=1.5\n[Other]\nrate=7\n");
    const std::wstring file = asciiWide(path);
    EXPECT_DOUBLE_EQ(webtour::readIniDouble(L"empty", 2.25, file), 2.25);
    EXPECT_DOUBLE_EQ(webtour::readIniDouble(L"bad", 2.25, file), 0.0);
    EXPECT_DOUBLE_EQ(webtour::readIniDouble(L"missing", 2.25, file), 2.25);
    EXPECT_DOUBLE_EQ(webtour::readIniDouble(L"rate", 2.25, file), 1.5);
    if (vdr::platform::testing::setUserLocale("de_DE.UTF-8")) {
        vdr::platform::ScopedThreadLocale user(vdr::platform::ScopedThreadLocale::Kind::User);
        EXPECT_DOUBLE_EQ(webtour::readIniDouble(L"rate", 2.25, file), 1.5);
        vdr::platform::testing::setUserLocale("");
    }
}

TEST_F(WebtourIni, StringsAreCutAt65535Characters)
{
    const std::string path = folder_ + "long.ini";
    writeBytes(path, "[S]\nlong=" + std::string(70000, 'x') + "\nshort=" + std::string(2000, 'y') + "\n");
    const std::wstring file = asciiWide(path);
    EXPECT_EQ(webtour::readIniString(L"S", L"long", L"", file).size(), 65535u);
    EXPECT_EQ(webtour::readIniString(L"S", L"short", L"", file).size(), 2000u);
    EXPECT_EQ(webtour::readIniString(L"S", L"none", L"dflt", file), L"dflt");
}

TEST_F(WebtourIni, WritingMakesTheFileUtf16AndKeepsEveryValue)
{
    // A UTF-8 file: converted with the mark, its text kept.
    const std::string utf8 = folder_ + "utf8.ini";
    writeBytes(utf8, "[Applet]\nname=Stra\xC3\x9F" "e\nother=1\n");
    ASSERT_TRUE(webtour::writeIniString(L"Applet", L"Title", L"\u4E2D\u00E9", asciiWide(utf8)));
    const std::string converted = readBytes(utf8);
    ASSERT_GE(converted.size(), 2u);
    EXPECT_EQ(converted.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(webtour::readIniString(L"Applet", L"name", L"", asciiWide(utf8)), L"Stra\u00DFe");
    EXPECT_EQ(webtour::readIniString(L"Applet", L"other", L"", asciiWide(utf8)), L"1");
    EXPECT_EQ(webtour::readIniString(L"Applet", L"Title", L"", asciiWide(utf8)), L"\u4E2D\u00E9");

    // A UTF-16 file keeps its bytes but for the key's line.
    const std::string before = readBytes(utf8);
    ASSERT_TRUE(webtour::writeIniString(L"Applet", L"Title", L"z", asciiWide(utf8)));
    const std::string after = readBytes(utf8);
    const std::string title = std::string("T\0i\0t\0l\0e\0=\0", 12);
    const size_t at = before.find(title);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(after.substr(0, at + title.size()), before.substr(0, at + title.size()));
    EXPECT_EQ(after.substr(at + title.size(), 2), std::string("z\0", 2));

    // A missing file is created as UTF-16.
    const std::string created = folder_ + "new.ini";
    ASSERT_TRUE(webtour::writeIniString(L"Maps", L"GAPIKey", L"k\u00E9y", asciiWide(created)));
    EXPECT_EQ(readBytes(created).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(webtour::readIniString(L"Maps", L"GAPIKey", L"", asciiWide(created)), L"k\u00E9y");
}

TEST_F(WebtourIni, AValueWithALineBreakIsRefusedAndTheFileStaysAsItWas)
{
    const std::string path = folder_ + "keep.ini";
    const std::string content = "[Applet]\nname=Stra\xC3\x9F" "e\n";
    writeBytes(path, content);
    for (const wchar_t* value : {L"a\nb", L"a\rb", L"a\0b"}) {
        const std::wstring text(value, 3);
        EXPECT_FALSE(webtour::writeIniString(L"Applet", L"Title", text, asciiWide(path)));
        EXPECT_EQ(readBytes(path), content);
    }
    const std::string missing = folder_ + "missing.ini";
    EXPECT_FALSE(webtour::writeIniString(L"Applet", L"Title", L"a\nb", asciiWide(missing)));
    EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

} // namespace
