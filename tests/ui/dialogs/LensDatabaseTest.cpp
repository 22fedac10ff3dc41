// The lens database file "lensdb.dat" as the program reads and writes it:
// the line format in the C locale, lines that are not one lens, the text
// encodings of files made elsewhere, names that would break a line, damaged
// and oversized files, and writes that fail.

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QString>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/FaultyFileSystem.h"
#include "ui/dialogs/LensDatabase.h"
#include "ui/dialogs/LensDatabaseDialog.h"

namespace {

namespace fs = std::filesystem;
using vdr::LensEntry;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::wstring wide(const fs::path& path)
{
    return vdr::platform::fromNativePath(path.string());
}

LensEntry lens(const wchar_t* name, double focal)
{
    LensEntry e;
    e.name = name;
    e.focalLength = focal;
    e.lensType = 1;
    e.a = 0.0125;
    e.b = -0.25;
    e.c = 1.0 / 3.0;
    e.d = -0.8125;
    e.shiftX = 0.015;
    e.shiftY = -0.02;
    e.v1 = 0.1;
    e.v2 = -0.2;
    e.v3 = 1.5;
    return e;
}

std::vector<std::wstring> names(const std::vector<LensEntry>& entries)
{
    std::vector<std::wstring> out;
    for (const LensEntry& e : entries)
        out.push_back(e.name);
    return out;
}

// A line of the file with the given fields after the name.
std::string line(const std::string& name, const std::string& numbers)
{
    return "\"" + name + "\"\t" + numbers + "\r\n";
}

const std::string kNumbers = "0\t24.000000000000\t0\t0.000000000000\t0.000000000000\t0.000000000000\t"
                             "0.000000000000\t0\t0.000000000000\t0.000000000000\t0.000000000000\t"
                             "0.000000000000\t0.000000000000";

class LensDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(vdr::platform::toNativePath(vdr::platform::userTempFolder())) /
               ("lensdb-" + std::to_string(vdr::platform::processId()));
        fs::remove_all(root);
        fs::create_directories(root);
        file = root / "lensdb.dat";
    }
    void TearDown() override
    {
        vdr::platform::testing::setFileSystem(nullptr);
        std::error_code reset;
        fs::permissions(root, fs::perms::owner_all, reset);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::vector<LensEntry> read()
    {
        std::vector<LensEntry> entries;
        EXPECT_EQ(vdr::readLensDatabase(wide(file), entries), vdr::LensDatabaseRead::Ok);
        return entries;
    }

    fs::path root;
    fs::path file;
};

TEST_F(LensDatabaseFile, WritesTheQuotedNameATabAndThirteenNumbersInFileOrderInTheCLocale)
{
    // The numbers never take the user's decimal comma, whatever the thread's
    // C library locale says.
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    const locale_t previous = german ? uselocale(german) : locale_t(0);
    if (!german)
        std::printf("de_DE.UTF-8 is not installed: the C locale's case only\n");
    LensEntry e = lens(L"Weitwinkel", 24.5);
    e.reserved1 = 7;
    e.reserved2 = -3;
    const std::string bytes = vdr::formatLensDatabase({e});
    if (german) {
        uselocale(previous);
        freelocale(german);
    }
    EXPECT_EQ(bytes, "\"Weitwinkel\"\t1\t24.500000000000\t7\t0.012500000000\t-0.250000000000\t0.333333333333\t"
                     "-0.812500000000\t-3\t0.100000000000\t-0.200000000000\t1.500000000000\t0.015000000000\t"
                     "-0.020000000000\r\n");
}

TEST_F(LensDatabaseFile, WriteReadWriteGivesTheSameBytes)
{
    std::vector<LensEntry> entries = {lens(L"Tele 200", 200.0), lens(L"Fisch", 8.0), lens(L"Ümlaut – ß", 50.0)};
    entries[1].reserved1 = 2147483647;
    entries[2].v3 = -1e-13; // below the written precision
    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(wide(file), entries, &error)) << error;
    const std::string first = readBytes(file);
    const std::vector<LensEntry> back = read();
    ASSERT_EQ(names(back), names(entries));
    EXPECT_EQ(back[1].reserved1, 2147483647);
    EXPECT_DOUBLE_EQ(back[0].c, 0.333333333333);
    ASSERT_TRUE(vdr::writeLensDatabase(wide(file), back, &error)) << error;
    EXPECT_EQ(readBytes(file), first);
}

TEST_F(LensDatabaseFile, ReadsOnlyLinesThatAreOneLens)
{
    const std::string twelve = kNumbers.substr(0, kNumbers.rfind('\t'));
    const struct {
        const char* what;
        std::string text;
        std::vector<std::wstring> listed;
    } cases[] = {
        {"one lens", line("A", kNumbers), {L"A"}},
        {"13 fields", line("A", twelve), {}},
        {"15 fields", line("A", kNumbers + "\t1"), {}},
        {"an empty field keeps its place", line("A", "\t" + kNumbers.substr(kNumbers.find('\t') + 1)), {L"A"}},
        {"quotes only", "\"\"\t" + kNumbers + "\n", {}},
        {"quotes inside the name are dropped", "\"Zo\"\"om\"\t" + kNumbers + "\n", {L"Zoom"}},
        {"LF, CR and CR LF, empty lines", "\"A\"\t" + kNumbers + "\n\n\"B\"\t" + kNumbers + "\r\"C\"\t" + kNumbers +
                                              "\r\n\r\n",
         {L"A", L"B", L"C"}},
        {"no line end at the end", "\"A\"\t" + kNumbers, {L"A"}},
        {"binary noise", std::string("\x00\x01\xff\t\t\"\r\n\x7f", 10), {}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(vdr::parseLensDatabase(c.text)), c.listed);
    }
}

TEST_F(LensDatabaseFile, NumbersReadAsFarAsTheyParse)
{
    const struct {
        const char* field;
        double focal;
    } doubles[] = {
        {"24.5", 24.5},   {"  24.5", 24.5}, {"+24.5", 24.5}, {"-1.5e1", -15.0}, {"24.5mm", 24.5},
        {"24,5", 24.0},   {"abc", 0.0},     {"", 0.0},       {"+-3", 0.0},      {"nan", 0.0},
        {"inf", 0.0},     {"1e999", 0.0},   {".5", 0.5},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.field);
        const std::vector<LensEntry> e =
            vdr::parseLensDatabase(line("A", std::string("0\t") + c.field + kNumbers.substr(kNumbers.find("\t0\t"))));
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].focalLength, c.focal);
    }
    const struct {
        const char* field;
        int32_t type;
    } integers[] = {{"2", 2},  {" -1", -1}, {"3.9", 3}, {"x", 0}, {"99999999999", 2147483647},
                    {"-99999999999", -2147483647 - 1}};
    for (const auto& c : integers) {
        SCOPED_TRACE(c.field);
        const std::vector<LensEntry> e =
            vdr::parseLensDatabase(line("A", std::string(c.field) + kNumbers.substr(kNumbers.find('\t'))));
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].lensType, c.type);
    }
}

TEST_F(LensDatabaseFile, ReadsTheEncodingsOfFilesMadeElsewhere)
{
    const std::wstring umlauts = L"Weitwinkel f\u00fcr Gr\u00f6\u00dfe";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"Latin-1", line("Weitwinkel f\xfcr Gr\xf6\xdf" "e", kNumbers)},
        {"UTF-8", line("Weitwinkel f\xc3\xbcr Gr\xc3\xb6\xc3\x9f" "e", kNumbers)},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + line("Weitwinkel f\xc3\xbcr Gr\xc3\xb6\xc3\x9f" "e", kNumbers)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LensEntry> e = vdr::parseLensDatabase(c.bytes);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].name, umlauts);
        EXPECT_EQ(e[0].focalLength, 24.0);
    }
    // UTF-16 little-endian with its mark.
    std::string utf16 = "\xff\xfe";
    for (wchar_t ch : L"\"Fisch \u00e4\"\t" + std::wstring(kNumbers.begin(), kNumbers.end()) + L"\r\n") {
        utf16.push_back(char(ch & 0xff));
        utf16.push_back(char(ch >> 8));
    }
    const std::vector<LensEntry> e = vdr::parseLensDatabase(utf16);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].name, L"Fisch \u00e4");
}

TEST_F(LensDatabaseFile, ANameWithATabQuotesOrALineBreakSurvives)
{
    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(wide(file), {lens(L"Tele\t\"200\"\nmm", 200.0)}, &error)) << error;
    const std::vector<LensEntry> back = read();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, L"Tele 200 mm");
    EXPECT_EQ(back[0].focalLength, 200.0);
}

TEST_F(LensDatabaseFile, MissingUnreadableAndOversizedFilesGiveNoEntries)
{
    std::vector<LensEntry> entries = {lens(L"stale", 1.0)};
    EXPECT_EQ(vdr::readLensDatabase(wide(file), entries), vdr::LensDatabaseRead::Missing);
    EXPECT_TRUE(entries.empty());

    fs::create_directory(file);
    EXPECT_EQ(vdr::readLensDatabase(wide(file), entries), vdr::LensDatabaseRead::Unreadable);
    fs::remove(file);

    // Past the bound the reader stops without reading the rest.
    std::string big = line("A", kNumbers);
    big.resize(vdr::kLensDatabaseMaxBytes + 1, '\n');
    writeBytes(file, big);
    EXPECT_EQ(vdr::readLensDatabase(wide(file), entries), vdr::LensDatabaseRead::TooLarge);
    EXPECT_TRUE(entries.empty());

    // The dialog never writes over a file it could not read.
    {
        vdr::LensDatabaseDialog dialog(nullptr, lens(L"", 35.0), wide(file));
        EXPECT_TRUE(dialog.entries.empty());
        dialog.entries.push_back(lens(L"Neu", 50.0));
        EXPECT_FALSE(dialog.saveDatabase());
    }
    EXPECT_EQ(fs::file_size(file), vdr::kLensDatabaseMaxBytes + 1);
}

TEST_F(LensDatabaseFile, AFailedWriteKeepsTheOldFileByteForByte)
{
    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(wide(file), {lens(L"Alt", 24.0), lens(L"Älter", 35.0)}, &error));
    const std::string old = readBytes(file);
    for (const korvane::test::FileFault& fault : korvane::test::kFileFaults) {
        SCOPED_TRACE(fault.name);
        korvane::test::FaultyFileSystem faulty(fault.step, fault.error, fault.limit);
        vdr::platform::testing::setFileSystem(&faulty);
        error.clear();
        EXPECT_FALSE(vdr::writeLensDatabase(wide(file), {lens(L"Neu", 50.0)}, &error));
        vdr::platform::testing::setFileSystem(nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(readBytes(file), old);
        // Nothing but the file is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    }
    // A folder that is really read-only (the superuser writes anyway).
    if (::geteuid() == 0) {
        std::printf("running as the superuser: the real read-only folder is not tried\n");
        return;
    }
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(vdr::writeLensDatabase(wide(file), {lens(L"Neu", 50.0)}, &error));
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_EQ(readBytes(file), old);
}

TEST(LensEntryOrder, NamesCompareWithLowerCaseLettersAndPrefixesFirst)
{
    const struct {
        const wchar_t* left;
        const wchar_t* right;
        bool less;
    } cases[] = {
        {L"apo", L"Bokeh", true},  {L"Bokeh", L"apo", false}, {L"Tele", L"Tele 2", true},
        {L"Tele 2", L"Tele", false}, {L"TELE", L"tele", false}, {L"tele", L"TELE", false},
        // Lowered, 'Z' (90) becomes 'z' (122) and sorts after '_' (95).
        {L"Z", L"_", false},
        // No other letter changes: U+00C4 stays above 'a'.
        {L"\u00c4", L"a", false},
        {L"", L"a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(c.left).toStdString() << " < "
                                        << QString::fromWCharArray(c.right).toStdString());
        LensEntry l, r;
        l.name = c.left;
        r.name = c.right;
        EXPECT_EQ(vdr::lensEntryLess(l, r), c.less);
    }
}

} // namespace
