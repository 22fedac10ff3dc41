#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/Helpers.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "registration/ExposureCorrection.h"
#include "threading/ThreadPool.h"

namespace {

// Makes a named locale the user locale for one test.
class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const char* name) : ok_(vdr::platform::testing::setUserLocale(name)) {}
    ~ScopedUserLocale() { vdr::platform::testing::setUserLocale(""); }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

TEST(HelpersFormatting, DisplayNumbersFollowTheUserLocale)
{
    struct Case {
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {{"de_DE.UTF-8", "1,50mm"}, {"en_US.UTF-8", "1.50mm"}, {"C", "1.50mm"}};
    const std::string processLocaleBefore = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedUserLocale user(c.locale);
        if (!user.ok()) {
            std::printf("locale %s is not installed (install locales-all); case skipped\n", c.locale);
            continue;
        }
        char text[512];
        EXPECT_EQ(vdr::sprintfC(text, "%.2fmm", 1.5), 6);
        EXPECT_STREQ(text, c.expected);
        wchar_t wide[64];
        EXPECT_EQ(vdr::swprintfC(wide, 64, L"%.2fmm", 1.5), 6);
        EXPECT_EQ(std::wstring(wide), vdr::fromUtf8(c.expected));

        // Only the call formats under the user locale: the thread and the
        // process keep theirs.
        char plain[32];
        std::snprintf(plain, sizeof plain, "%.2f", 1.5);
        EXPECT_STREQ(plain, "1.50");
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocaleBefore);
    }
}

TEST(HelpersFormatting, OtherThreadsKeepTheirLocaleMeanwhile)
{
    ScopedUserLocale user("de_DE.UTF-8");
    if (!user.ok())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (install locales-all)";
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread other([&] {
        char plain[32];
        while (!stop.load()) {
            std::snprintf(plain, sizeof plain, "%.1f", 2.5);
            if (std::strcmp(plain, "2.5") != 0)
                wrong.fetch_add(1);
        }
    });
    char text[32];
    for (int i = 0; i < 2000; ++i) {
        vdr::sprintfC(text, "%.1f", 2.5);
        ASSERT_STREQ(text, "2,5");
    }
    stop = true;
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(HelpersFormatting, TooLongTextIsCutTerminatedAndFails)
{
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(vdr::sprintfC(small, "%s", "abcdefghijkl"), -1);
    EXPECT_STREQ(small, "abcdefg");
    char exact[8];
    EXPECT_EQ(vdr::sprintfC(exact, "%s", "abcdefg"), 7); // 7 characters and the NUL fit
    EXPECT_STREQ(exact, "abcdefg");
    char byPointer[16];
    EXPECT_EQ(vdr::sprintfC(byPointer, 4, "%d", 123456), -1);
    EXPECT_STREQ(byPointer, "123");
    EXPECT_EQ(vdr::sprintfC(byPointer, 0, "%d", 1), -1);

    wchar_t wide[6];
    EXPECT_EQ(vdr::swprintfC(wide, 6, L"%ls", L"abcdefghij"), -1);
    EXPECT_EQ(std::wstring(wide), L"abcde");
    EXPECT_EQ(vdr::swprintfC(wide, 6, L"%ls", L"abcde"), 5);
    EXPECT_EQ(std::wstring(wide), L"abcde");
    std::wstring longText(5000, L'q');
    wchar_t mid[100];
    EXPECT_EQ(vdr::swprintfC(mid, 100, L"%ls", longText.c_str()), -1);
    EXPECT_EQ(std::wstring(mid), std::wstring(99, L'q'));
}

TEST(HelpersPaths, FileNamePart)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:/pics/a.jpg", L"a.jpg"},
        {L"C:\\pics\\a.jpg", L"a.jpg"}, // written on Windows
        {L"/home/u/pics\\b.tif", L"b.tif"},
        {L"a.jpg", L"a.jpg"},
        {L"/a.jpg", L"/a.jpg"}, // only separator first: unchanged
        {L"\\a.jpg", L"\\a.jpg"},
        {L"", L""},
        {L"dir/", L""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(vdr::fileNamePart(in), out) << vdr::toUtf8(in);
}

TEST(HelpersPaths, Suffixes)
{
    const std::pair<std::wstring, std::wstring> suffixes[] = {
        {L"IMG.JPG", L"JPG"}, {L"a.tar.gz", L"gz"}, {L"noext", L""}, {L"/old.pics/a", L""},
        {L"C:\\old.pics\\a", L""}, {L"x/y.Tif", L"Tif"},
    };
    for (const auto& [in, out] : suffixes)
        EXPECT_EQ(vdr::fileSuffix(in), out) << vdr::toUtf8(in);

    const std::pair<std::wstring, std::string> lower[] = {
        {L"IMG.JPG", "jpg"}, {L"noext", ""}, {L"C:\\pics\\b.TiFf", "tiff"}, {L"bild.\u00c4X", "\u00e4x"},
    };
    for (const auto& [in, out] : lower)
        EXPECT_EQ(vdr::fileSuffixLower(in), out) << vdr::toUtf8(in);
}

TEST(HelpersPaths, ReplaceFileSuffix)
{
    struct Case {
        std::wstring path, suffix, expected;
    };
    const Case cases[] = {
        {L"C:/pics/a.jpg", L".tif", L"C:/pics/a.tif"},
        {L"C:/pics/a", L".tif", L"C:/pics/a.tif"},
        {L"C:/old.pics/a", L".tif", L"C:/old.pics/a.tif"},
        {L"C:\\old.pics\\a", L".tif", L"C:\\old.pics\\a.tif"},
        {L"C:\\pics\\a.jpg", L".tif", L"C:\\pics\\a.tif"},
        {L"a.b.c", L"_x.png", L"a.b_x.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::replaceFileSuffix(c.path, c.suffix), c.expected) << vdr::toUtf8(c.path);
}

TEST(HelpersPaths, DirectoryOfPath)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:/pics/a.jpg", L"C:/pics/"},
        {L"C:\\pics\\a.jpg", L"C:/pics/"},
        {L"/home/u/a.jpg", L"/home/u/"},
        {L"/a.jpg", L"/"},
        {L"a.jpg", L""},
        {L"pics/", L"pics/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(vdr::directoryOfPath(in), out) << vdr::toUtf8(in);
}

TEST(HelpersPaths, DeleteFileReportsWhetherItDeleted)
{
    const std::wstring folder = vdr::platform::userTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::wstring path = folder + L"helpers-delete-test.tmp";
    std::FILE* f = std::fopen(vdr::toUtf8(path).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(vdr::deleteFile(path));
    EXPECT_FALSE(vdr::deleteFile(path));
}

TEST(HelpersStrings, ConversionsStopAtTheFirstNul)
{
    EXPECT_EQ(vdr::toUtf8(L"Gr\u00fc\u00dfe \u20ac"), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    EXPECT_EQ(vdr::toUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(vdr::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"), L"Gr\u00fc\u00dfe");
    EXPECT_EQ(vdr::fromUtf8(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(vdr::fromUtf8("a\xff" "b"), L"a\ufffdb");
    EXPECT_EQ(vdr::fromLatin1("Gr\xfc\xdf" "e"), L"Gr\u00fc\u00dfe");
    EXPECT_EQ(vdr::fromLatin1(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(vdr::toUtf8(L"\U0001F600"), "\xf0\x9f\x98\x80");
}

TEST(HelpersClock, CounterToNanoseconds)
{
    struct Case {
        int64_t counter, frequency, ns;
    };
    const Case cases[] = {
        {12345, 10000000, 1234500},
        {4500000, 3000000, 1500000000},
        {0, 3000000, 0},
        {2999999, 3000000, 999999666},
        {1000000007, 1000000000, 1000000007},
        // A year of uptime at 3 GHz: counter x 10^9 would overflow 64 bits.
        {94608000000000000, 3000000000, 31536000000000000},
        {INT64_MAX, 1000000000, INT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::counterToNanoseconds(c.counter, c.frequency), c.ns)
            << c.counter << " at " << c.frequency;
}

std::atomic<int64_t> fakeNow{0};
int64_t fakeClock()
{
    return fakeNow.load();
}

TEST(HelpersClock, TimerReportsWholeUnitsTruncated)
{
    fakeNow = 5000000000;
    vdr::testing::setClockSource(&fakeClock);
    vdr::Timer timer;
    fakeNow += 1900000;
    EXPECT_EQ(timer.elapsedMs(), 1.0);
    EXPECT_EQ(timer.elapsedUs(), 1900.0);
    fakeNow += 100400; // 2,000,400 ns in all
    EXPECT_EQ(timer.elapsedMs(), 2.0);
    EXPECT_EQ(timer.elapsedUs(), 2000.0);
    EXPECT_EQ(timer.restart(), 5002000400);
    EXPECT_EQ(timer.elapsedMs(), 0.0);
    EXPECT_EQ(vdr::nowMs(), 5002.0);
    vdr::testing::setClockSource(nullptr);

    const double a = vdr::nowMs();
    const double b = vdr::nowMs();
    EXPECT_LE(a, b);
    EXPECT_GT(a, 0.0);
}

struct LogCapture {
    static std::mutex m;
    static std::vector<std::pair<std::string, int>> lines;
    static void log(const char* text, int32_t mode)
    {
        std::lock_guard<std::mutex> lock(m);
        lines.emplace_back(text, mode);
    }
};
std::mutex LogCapture::m;
std::vector<std::pair<std::string, int>> LogCapture::lines;

class HelpersJobLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::coreUiCallbacks.ui.logMessage;
        vdr::coreUiCallbacks.ui.logMessage = &LogCapture::log;
        std::lock_guard<std::mutex> lock(LogCapture::m);
        LogCapture::lines.clear();
    }
    void TearDown() override { vdr::coreUiCallbacks.ui.logMessage = saved_; }
    std::vector<std::pair<std::string, int>> lines()
    {
        std::lock_guard<std::mutex> lock(LogCapture::m);
        return LogCapture::lines;
    }

private:
    vdr::LogMessageFn saved_ = nullptr;
};

TEST_F(HelpersJobLog, GuiThreadLogsWithModeZero)
{
    vdr::jobLog("load images: %.0f ms", 12.4);
    EXPECT_EQ(lines(), (std::vector<std::pair<std::string, int>>{{"load images: 12 ms", 0}}));
}

TEST_F(HelpersJobLog, WorkersLogOnlyThroughTheAnyThreadForm)
{
    vdr::mainPool.loop(
        0, 16,
        [](int i) {
            vdr::jobLog("dropped %d", i);
            if (i == 3)
                vdr::jobLogAnyThread("worker %d", i);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
    EXPECT_EQ(lines(), (std::vector<std::pair<std::string, int>>{{"worker 3", 1}}));
}

TEST_F(HelpersJobLog, LongLinesAreCutToTheBuffer)
{
    const std::string huge(20000, 'z');
    vdr::jobLog("%s", huge.c_str());
    const auto got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, std::string(vdr::kJobLogBufferSize - 1, 'z'));
}

TEST(HelpersJobLogTable, NothingHappensWithoutAnEntry)
{
    const vdr::LogMessageFn saved = vdr::coreUiCallbacks.ui.logMessage;
    vdr::coreUiCallbacks.ui.logMessage = nullptr;
    vdr::jobLog("x");
    vdr::jobLogAnyThread("y");
    vdr::coreUiCallbacks.ui.logMessage = saved;
}

TEST(HelpersPixels, InvertOpacityHalf)
{
    struct Case {
        float opacity, inverted;
    };
    const Case cases[] = {{1.0f, 0.0f}, {0.25f, 0.75f}, {0.0f, 1.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        vdr::PixelRgbaHalf p;
        p.b() = vdr::floatToHalf(0.1f);
        p.g() = vdr::floatToHalf(0.2f);
        p.r() = vdr::floatToHalf(3.0f);
        p.a() = vdr::floatToHalf(c.opacity);
        const vdr::PixelRgbaHalf before = p;
        vdr::invertOpacityHalf(p);
        EXPECT_EQ(vdr::halfToFloat(p.a()), c.inverted) << "opacity " << c.opacity;
        EXPECT_TRUE(p.b() == before.b() && p.g() == before.g() && p.r() == before.r());
    }
    // 1 - 0.1 is not a half value: the conversion truncates toward zero.
    vdr::PixelRgbaHalf p{};
    p.a() = vdr::floatToHalf(0.1f);
    vdr::invertOpacityHalf(p);
    EXPECT_LE(vdr::halfToFloat(p.a()), 1.0f - vdr::halfToFloat(vdr::floatToHalf(0.1f)));
}

// A correction whose three channels and whose vignetting rows all differ,
// so that a wrong table, channel or row shows.
class HelpersRgbLut : public ::testing::Test {
protected:
    // Only the tables of the current vignetting flag are built.
    void build(bool vignetting)
    {
        correction.colorBalance[0] = 1.4f;
        correction.colorBalance[2] = 0.6f;
        correction.vignetting[0] = -0.4f;
        correction.vignettingEnabled = vignetting;
        correction.updateLUTs();
        if (vignetting) {
            ASSERT_NE(correction.channelLut8Vignetted(0), nullptr);
            ASSERT_NE(std::memcmp(correction.channelLut8Vignetted(0), correction.channelLut8Vignetted(0) + 255 * 256,
                                  256),
                      0);
        } else {
            ASSERT_NE(correction.channelLut8(0), nullptr);
            ASSERT_NE(std::memcmp(correction.channelLut8(1), correction.channelLut8(2), 256), 0);
        }
    }

    // What the correction's tables give for channel (0 green, 1 red, 2 blue).
    uint8_t expected(int tableChannel, int row, uint8_t value, bool radial) const
    {
        return radial ? correction.channelLut8Vignetted(tableChannel)[row * 256 + value]
                      : correction.channelLut8(tableChannel)[value];
    }

    vdr::KvRegistration::ExposureCorrection correction;
};

TEST_F(HelpersRgbLut, PlainTablesPerChannelAndFourthCopied)
{
    build(false);
    vdr::PixelRgba8 in;
    in.b() = 10;
    in.g() = 120;
    in.r() = 200;
    in.a() = 77;
    vdr::PixelRgba8 out{};
    vdr::applyRgbLut8(correction, in, out, 0.9f);
    EXPECT_EQ(out.b(), expected(2, 0, 10, false));
    EXPECT_EQ(out.g(), expected(0, 0, 120, false));
    EXPECT_EQ(out.r(), expected(1, 0, 200, false));
    EXPECT_EQ(out.a(), 77);
}

TEST_F(HelpersRgbLut, RadiusPicksTheRowClampedToTheTable)
{
    build(true);
    struct Case {
        float radius;
        int row;
    };
    const Case cases[] = {{0.0f, 0},       {0.5f, 128},      {0.999f, 255}, {1.0f, 255},
                          {1.5f, 255},     {-0.25f, 0},      {1e30f, 255},  {-1e30f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        vdr::PixelRgba8 p;
        p.b() = 40;
        p.g() = 90;
        p.r() = 250;
        p.a() = 3;
        vdr::applyRgbLut8(correction, p, p, c.radius); // in place
        EXPECT_EQ(p.b(), expected(2, c.row, 40, true)) << "radius " << c.radius;
        EXPECT_EQ(p.g(), expected(0, c.row, 90, true)) << "radius " << c.radius;
        EXPECT_EQ(p.r(), expected(1, c.row, 250, true)) << "radius " << c.radius;
        EXPECT_EQ(p.a(), 3) << "radius " << c.radius;
    }
}

TEST(CoreUiCallbacks, DefaultsAreFilledAndHarmless)
{
    ASSERT_EQ(vdr::uiCallbacks, &vdr::coreUiCallbacks);
    const vdr::CoreUiCallbacks& t = *vdr::uiCallbacks;
    ASSERT_TRUE(t.memAllocate && t.memReallocate && t.memRelease && t.ui.logMessage);
    ASSERT_TRUE(t.progress.setProgressFraction && t.progress.isCancelled);
    void* block = t.memAllocate(64);
    ASSERT_NE(block, nullptr);
    block = t.memReallocate(block, 128);
    ASSERT_NE(block, nullptr);
    t.memRelease(block);
    t.memRelease(nullptr);
    t.ui.logMessage("ignored", 0);
    vdr::uiProgressFraction(0.5);
    EXPECT_FALSE(vdr::uiIsCancelled());
}

} // namespace
