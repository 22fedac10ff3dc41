#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace inifiletest {

namespace {

using namespace vdr::platform;

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A private folder per test, removed with its files afterwards.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = toNativePath(userTempFolder()) + "ini-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl + "/";
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string path(const char* name) const { return folder_ + name; }
    std::wstring file(const char* name = "Korvane.INI") const { return fromNativePath(path(name)); }
    std::wstring withContent(const std::string& bytes, const char* name = "Korvane.INI") const
    {
        writeBytes(path(name), bytes);
        return file(name);
    }

    std::string folder_;
};

TEST_F(IniFileTest, BooleanRule)
{
    const struct {
        const char* line;
        bool expected;
    } cases[] = {
        {"k=TRUE", true},  {"k=TRUEx", true}, {"k=1x", true},     {"k= 1", true},
        {"k=true", false}, {"k=yes", false},  {"k=\" 1\"", false}, {"k=0", false},
        {"k=", false},     {"k=2", false},
    };
    for (const auto& c : cases) {
        const std::wstring f = withContent(std::string("[S]\r\n") + c.line + "\r\n");
        EXPECT_EQ(readIniBool(L"S", L"k", !c.expected, f), c.expected) << c.line;
    }
    const std::wstring f = withContent("[S]\r\n");
    EXPECT_TRUE(readIniBool(L"S", L"missing", true, f));
    EXPECT_FALSE(readIniBool(L"S", L"missing", false, f));
}

TEST_F(IniFileTest, IntegerRule)
{
    const struct {
        const char* content;
        int32_t expected;
    } cases[] = {
        {"[S]\nother=5\n", 77},          // missing: default
        {"[S]\nk=\n", 77},               // empty: default
        {"[S]\nk=-12abc\n", -12},        {"[S]\nk=abc\n", 0},
        {"[S]\nk=99999999999\n", INT32_MAX}, {"[S]\nk=-99999999999\n", INT32_MIN},
        {"[S]\nk=0x1F\n", 0},            // no hexadecimal
        {"[S]\nk=\" 42\"\n", 42},        // blanks inside quotes are skipped
        {"[S]\nk=+7\n", 7},
        {"[S]\nk=-2147483648\n", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readIniInt(L"S", L"k", 77, withContent(c.content)), c.expected) << c.content;
}

TEST_F(IniFileTest, DoubleRule)
{
    const std::wstring f = withContent("[S]\nempty=\nbad=abc\ncomma=1,5\nok=-2.5\nexp=1e3\n");
    EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"missing", 0.123456, f), 0.1235);
    EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"empty", 0.123456, f), 0.123456);
    EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"bad", 3.0, f), 0.0);
    EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"ok", 3.0, f), -2.5);
    EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"exp", 3.0, f), 1000.0);
    for (const char* locale : {"", "de_DE.UTF-8"}) {
        if (*locale && !vdr::platform::testing::setUserLocale(locale))
            continue;
        ScopedThreadLocale user(ScopedThreadLocale::Kind::User);
        EXPECT_DOUBLE_EQ(readIniDouble(L"S", L"comma", 3.0, f), 0.0) << locale;
        EXPECT_TRUE(writeIniDouble(L"S", L"w", 1.5, f));
        EXPECT_EQ(readIniString(L"S", L"w", L"", f), L"1.5000") << locale;
    }
    vdr::platform::testing::setUserLocale("");
}

TEST_F(IniFileTest, StringsNamesAndQuotes)
{
    const std::wstring f = withContent("; comment\r\n[form]\r\nKEY = first \r\nkey=second\r\n"
                                       "q1=\"quoted\"\r\nq2='single'\r\nq3=\"mixed'\r\n"
                                       "[Form]\r\nkey=other section\r\n\t[Long]\t\r\nv=" +
                                       std::string(1500, 'x') + "\r\n");
    EXPECT_EQ(readIniString(L"FORM", L"key", L"d", f), L"first");
    EXPECT_EQ(readIniString(L"Form", L"q1", L"d", f), L"quoted");
    EXPECT_EQ(readIniString(L"Form", L"q2", L"d", f), L"single");
    EXPECT_EQ(readIniString(L"Form", L"q3", L"d", f), L"\"mixed'");
    EXPECT_EQ(readIniString(L"Form", L"none", L"dflt", f), L"dflt");
    EXPECT_EQ(readIniString(L"Long", L"v", L"", f).size(), 1023u);
    EXPECT_EQ(readProfileString(L"Long", L"v", L"", f, 65536).size(), 1500u);
    EXPECT_EQ(readIniString(L"Nope", L"v", L"d", withContent("", "absent.ini")), L"d");
}

TEST_F(IniFileTest, WriteReplacesOneLineAndKeepsTheRest)
{
    const std::string before = "; settings\r\n[A]\r\nx=1\r\nodd line\r\ny=2\r\n\r\n[B]\r\nz=3\n; tail";
    const std::wstring f = withContent(before);
    EXPECT_TRUE(writeProfileString(L"a", L"Y", L"20", f));
    EXPECT_TRUE(writeProfileString(L"A", L"new", L"n", f));
    EXPECT_TRUE(writeProfileString(L"B", L"w", L"4", f));
    EXPECT_TRUE(writeProfileString(L"C", L"k", L"v", f));
    EXPECT_EQ(readBytes(path("Korvane.INI")), "; settings\r\n[A]\r\nx=1\r\nodd line\r\nY=20\r\nnew=n\r\n\r\n"
                                              "[B]\r\nz=3\nw=4\r\n; tail\r\n[C]\r\nk=v\r\n");
}

TEST_F(IniFileTest, EncodingsRoundTrip)
{
    const std::wstring umlauts = L"Grüße Ä €";
    // UTF-16LE after the mark, with a character outside the basic plane.
    std::wstring f = withContent(std::string("\xFF\xFE", 2), "wide.ini");
    const std::wstring wide = umlauts + L" \U0001F600";
    EXPECT_TRUE(writeProfileString(L"S", L"k", wide, f));
    EXPECT_EQ(readBytes(path("wide.ini")).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(readIniString(L"S", L"k", L"", f), wide);
    // A missing file is created as UTF-8.
    f = file("new.ini");
    EXPECT_TRUE(writeProfileString(L"S", L"k", umlauts, f));
    EXPECT_EQ(readBytes(path("new.ini")), "[S]\r\nk=Gr\xC3\xBC\xC3\x9F" "e \xC3\x84 \xE2\x82\xAC\r\n");
    EXPECT_EQ(readIniString(L"S", L"k", L"", f), umlauts);
    // Latin-1 (not valid UTF-8), converted to UTF-16 with every value kept.
    f = withContent("[S]\nk=Gr\xFC\xDF" "e\nn=5\n", "latin.ini");
    EXPECT_EQ(readIniString(L"S", L"k", L"", f), L"Grüße");
    EXPECT_TRUE(convertToUtf16(f));
    EXPECT_EQ(readBytes(path("latin.ini")).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(readIniString(L"S", L"k", L"", f), L"Grüße");
    EXPECT_EQ(readIniInt(L"S", L"n", 0, f), 5);
    // A trailing odd byte is ignored, an unpaired surrogate becomes U+FFFD.
    f = withContent(std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x00\xD8x\0\n\0z", 21), "odd.ini");
    EXPECT_EQ(readIniString(L"S", L"k", L"", f), L"\uFFFDx");
}

TEST_F(IniFileTest, LeadingMarksOfUtf8StayText)
{
    // Marks of UTF-8 are text of the first line: a rewrite keeps every one.
    const std::string bytes = "\xEF\xBB\xBF\xEF\xBB\xBFj\r";
    const IniDocument doc = IniDocument::parse(bytes);
    EXPECT_EQ(doc.serialize(), bytes);
    EXPECT_EQ(IniDocument::parse(doc.serialize()).serialize(), bytes);
}

// Fails every write call, so that the new contents never reach the disk.
class FailingWrites : public FileSystem {
public:
    int64_t write(int, const void*, size_t) override { return -1; }
};

TEST_F(IniFileTest, FailedOrRefusedWritesLeaveTheOldFile)
{
    const std::string before = "[S]\r\nk=old\r\n";
    const std::wstring f = withContent(before);
    FailingWrites failing;
    vdr::platform::testing::setFileSystem(&failing);
    EXPECT_FALSE(writeProfileString(L"S", L"k", L"new", f));
    vdr::platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(readBytes(path("Korvane.INI")), before);

    const struct {
        const wchar_t* section;
        const wchar_t* key;
        std::wstring value;
    } refused[] = {
        {L"S", L"k", L"a\nb=c"}, {L"S", L"k", L"a\rb"}, {L"S", L"k", std::wstring(L"a\0b", 3)},
        {L"S]", L"k", L"v"},     {L"S\n", L"k", L"v"},  {L"S", L"k=x", L"v"},
        {L"S", L";k", L"v"},     {L"S", L"[k", L"v"},   {L"S", L"k\r", L"v"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(writeProfileString(r.section, r.key, r.value, f)) << r.key;
    EXPECT_EQ(readBytes(path("Korvane.INI")), before);
    // A folder in the file's place cannot be written either.
    ::mkdir(path("dir.ini").c_str(), 0700);
    EXPECT_FALSE(writeProfileString(L"S", L"k", L"v", file("dir.ini")));
}

TEST_F(IniFileTest, SymlinkStaysALinkAndModeIsKept)
{
    writeBytes(path("real.ini"), "[S]\nk=1\n");
    ::chmod(path("real.ini").c_str(), 0640);
    ASSERT_EQ(::symlink(path("real.ini").c_str(), path("Korvane.INI").c_str()), 0);
    EXPECT_TRUE(writeProfileString(L"S", L"k", L"2", file()));
    struct stat st {};
    ASSERT_EQ(::lstat(path("Korvane.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readBytes(path("real.ini")), "[S]\nk=2\n");
    ASSERT_EQ(::stat(path("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only the two files are left: the temporary file was renamed.
    EXPECT_EQ(std::system(("test $(ls -A '" + folder_ + "' | wc -l) -eq 2").c_str()), 0);
}

TEST_F(IniFileTest, BatchReadsOnceAndWritesOnce)
{
    const std::wstring f = withContent("[S]\r\nk=1\r\n");
    {
        ProfileBatch batch;
        EXPECT_EQ(readIniInt(L"S", L"k", 0, f), 1);
        writeBytes(path("Korvane.INI"), "[S]\r\nk=9\r\n"); // not seen inside the batch
        EXPECT_EQ(readIniInt(L"S", L"k", 0, f), 1);
        EXPECT_TRUE(writeIniInt(L"S", L"k", 2, f));
        EXPECT_TRUE(writeIniInt(L"S", L"j", -1, f));
        EXPECT_EQ(readIniInt(L"S", L"j", 0, f), -1);
        EXPECT_EQ(readBytes(path("Korvane.INI")), "[S]\r\nk=9\r\n");
        ProfileBatch nested; // joins the outer one
    }
    EXPECT_EQ(readBytes(path("Korvane.INI")), "[S]\r\nk=2\r\nj=-1\r\n");

    ProfileBatch batch;
    EXPECT_TRUE(createUtf16ProfileIfMissing(file("fresh.ini")));
    EXPECT_TRUE(writeIniInt(L"S", L"k", 3, file("fresh.ini")));
    FailingWrites failing;
    vdr::platform::testing::setFileSystem(&failing);
    EXPECT_FALSE(batch.commit());
    vdr::platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(::access(path("fresh.ini").c_str(), F_OK), -1);
    EXPECT_TRUE(writeIniInt(L"S", L"k", 3, file("fresh.ini")));
    EXPECT_TRUE(batch.commit());
    EXPECT_EQ(readBytes(path("fresh.ini")), std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0" "3\0\r\0\n\0", 22));
}

} // namespace

} // namespace inifiletest
