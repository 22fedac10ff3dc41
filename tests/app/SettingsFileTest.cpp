#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>

#include <unistd.h>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "app/GuiApplication.h"
#include "color/ColorManagement.h"
#include "io/RawImportSettings.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace settingsfiletest {

namespace {

using namespace vdr;

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void resetAll()
{
    initSettingsGlobals();
    rawSettings = RawImportSettings();
    displayColorManagementEnabled = true;
    setViewColourScheme(1);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = platform::toNativePath(platform::userTempFolder()) + "settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl + "/";
        resetAll();
        context_.documentsFolder = L"/home/u/Documents/";
        context_.tempBase = L"/tmp/korvane-1/";
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + folder_ + "'").c_str());
        resetAll();
    }

    std::wstring file(const char* name = "Korvane.INI") const
    {
        return platform::fromNativePath(folder_ + name);
    }
    std::string bytes(const char* name = "Korvane.INI") const { return readBytes(folder_ + name); }
    std::wstring withContent(const std::string& content)
    {
        std::ofstream(folder_ + "Korvane.INI", std::ios::binary | std::ios::trunc) << content;
        return file();
    }
    std::wstring stored(const wchar_t* section, const wchar_t* key, const char* name = "Korvane.INI")
    {
        return platform::readProfileString(section, key, L"<missing>", file(name));
    }

    std::string folder_;
    SettingsReadContext context_;
};

TEST_F(SettingsFileTest, ReadClampsAndReplacesAsTheTableSays)
{
    const struct {
        const char* content;
        std::function<double()> value;
        double expected;
    } cases[] = {
        {"[Form]\nThumbnailSize=10", [] { return appSettings.form.thumbnailSize; }, 32},
        {"[Form]\nThumbnailSize=9999", [] { return appSettings.form.thumbnailSize; }, 512},
        {"[Stitch]\nMinOverlap=50", [] { return appSettings.stitch.minOverlap; }, 40},
        {"[Stitch]\nMaxOverlap=20", [] { return appSettings.stitch.maxOverlap; }, 40},
        {"[Stitch]\nProposedRenderSize=0", [] { return appSettings.stitch.proposedRenderSize; }, 10},
        {"[Images]\nPreviewSize42=100", [] { return appSettings.images.previewSize42; }, 200000},
        {"[Stitch]\nBicubicCrop=1", [] { return appSettings.stitch.interpolation; }, 1},
        {"[Stitch]\nBicubicCrop=0", [] { return appSettings.stitch.interpolation; }, 0},
        {"[Stitch]\nInterpolation=2", [] { return appSettings.stitch.interpolation; }, 0},
        {"[Stitch]\nInterpolation=13", [] { return appSettings.stitch.interpolation; }, 1},
        {"[Stitch]\nInterpolation=-5", [] { return appSettings.stitch.interpolation; }, 1},
        {"[Stitch]\nInterpolation=7\nBicubicCrop=1", [] { return appSettings.stitch.interpolation; }, 7},
        {"[Export]\nHdrOutputFormat=-1", [] { return appSettings.exportFormats.hdrOutputFormat; }, 0},
        {"[Export]\nHdrOutputFormat=7", [] { return appSettings.exportFormats.hdrOutputFormat; }, 1},
        {"[Export]\nHdrOutputFormat=2", [] { return appSettings.exportFormats.hdrOutputFormat; }, 2},
        {"[Export]\nLdrOutputFormat=6", [] { return appSettings.exportFormats.ldrOutputFormat; }, 0},
        {"[Raw]\n16Bit=3", [] { return rawSettings.rawDepth; }, 1},
        {"[Dng]\n16Bit=-1", [] { return rawSettings.dngDepth; }, 1},
        {"[Raw]\nExposure=", [] { return rawSettings.exposure; }, 0.0},
        {"[Raw]\nExposure=abc", [] { return rawSettings.exposure; }, 0.0},
        {"[Raw]\nExposure=1,5", [] { return rawSettings.exposure; }, 0.0},
        {"[Raw]\nExposure=-1.2500", [] { return rawSettings.exposure; }, -1.25},
        {"[Images]\nMaxInternalRenderSize=999", [] { return appSettings.images.maxInternalRenderSize; }, 1000},
        {"[HDR]\nhdrStrategy=7", [] { return appSettings.hdr.hdrStrategy; }, 3},
        {"[HDR]\nhdrStrategy=-2", [] { return appSettings.hdr.hdrStrategy; }, 0},
        {"[Form]\nWorkSpaceProfile=-1", [] { return appSettings.form.workSpaceProfile; }, 0},
        {"[Form]\nWorkSpaceProfile=-1", [] { return appSettings.stitch.completionColor; }, 0xFFFFFF},
        {"[Form]\nWorkSpaceProfile=3", [] { return appSettings.stitch.completionColor; }, 0xFFFFFF},
        {"[Form]\nWorkSpaceProfile=3", [] { return viewColourScheme(); }, 0},
        {"[Form]\nWorkSpaceProfile=1", [] { return appSettings.stitch.completionColor; }, 0x444444},
        {"[Form]\nWorkSpaceProfile=2", [] { return appSettings.stitch.completionColor; }, 0x000000},
        {"[Form]\nWorkSpaceProfile=2\n[Stitch]\nCompletionColor=255",
         [] { return appSettings.stitch.completionColor; }, 255},
        {"[ColorManagement]\ndisplayCMSEnabled=256", [] { return displayColorManagementEnabled.load(); }, 0},
        {"[ColorManagement]\ndisplayCMSEnabled=257", [] { return displayColorManagementEnabled.load(); }, 1},
        {"[Raw]\nPreprocessing=257", [] { return rawSettings.preprocessing; }, 1},
        {"[Stitch]\noptimizeModeR=-1", [] { return appSettings.stitch.optimizeModeR; }, -1},
        {"[Stitch]\noptimizeModeF=384", [] { return appSettings.stitch.optimizeModeF; }, -128},
        {"", [] { return appSettings.applet.jpegWord; }, 0x00000050},
        {"[Applet]\nJPEG=95\nJPEGType=2", [] { return appSettings.applet.jpegWord; }, 0x0002005F},
        {"", [] { return appSettings.imageManager.width; }, 332},
        {"", [] { return appSettings.imageManager.height; }, 180},
        {"[Stitch]\nFillGaps=3", [] { return appSettings.stitch.fillGaps; }, 0},
        {"[Stitch]\nIterations=1", [] { return appSettings.stitch.iterations; }, 2},
        {"[Form]\nWinDarkMode4=true", [] { return appSettings.form.winDarkMode4; }, 0},
        {"[Form]\nShowProjectDialog=0", [] { return appSettings.form.showProjectDialog; }, 1},
        {"", [] { return appSettings.recentFiles.maskSaveDir == L"/home/u/Documents/"; }, 1},
        {"", [] { return appSettings.temp.tempDir == L"/tmp/korvane-1/"; }, 1},
    };
    const bool german = platform::testing::setUserLocale("de_DE.UTF-8");
    platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
    for (const auto& c : cases) {
        resetAll();
        EXPECT_TRUE(readAllSettings(withContent(c.content), context_));
        EXPECT_EQ(c.value(), c.expected) << c.content << (german ? " (de_DE)" : "");
    }
    platform::testing::setUserLocale("");
    // The image manager's default follows the screen's DPI factor.
    resetAll();
    context_.dpiFactor = 1.5;
    readAllSettings(withContent(""), context_);
    EXPECT_EQ(appSettings.imageManager.width, 498);
    EXPECT_EQ(appSettings.imageManager.height, 270);
}

TEST_F(SettingsFileTest, ReadRunsTheHooksInOrder)
{
    std::string order;
    context_.afterFolders = [&] {
        order += appSettings.temp.tempDir == L"/own/" ? "folders," : "early,";
        order += appSettings.stitch.minOverlap == 10 ? "before-main," : "late,";
    };
    context_.startImageSystem = [&] {
        order += appSettings.stitch.minOverlap == 20 ? "main," : "no-main,";
        order += appSettings.stitch.iterations == 6 ? "before-last" : "late";
    };
    EXPECT_TRUE(readAllSettings(withContent("[Temp]\nTempDir=/own/\n[Stitch]\nMinOverlap=20\nIterations=3\n"),
                                context_));
    EXPECT_EQ(order, "folders,before-main,main,before-last");
    EXPECT_EQ(appSettings.stitch.iterations, 3);
    EXPECT_EQ(appSettings.processId, static_cast<int64_t>(::getpid()));
}

TEST_F(SettingsFileTest, FirstWriteCreatesAWideFileWithEveryKey)
{
    appSettings.stitch.optimizeModeR = -1;
    const WindowPlacement window {-5, -3, 900, 700, true};
    ASSERT_TRUE(writeAllSettings(file(), window, L"de-DE"));
    EXPECT_EQ(bytes().substr(0, 2), "\xFF\xFE");
    for (const SettingKey& k : settingsTable()) {
        const std::wstring v = stored(k.section, k.key);
        const bool never = std::wstring(k.key) == L"BicubicCrop";
        EXPECT_EQ(v == L"<missing>", never) << "[" << platform::toNativePath(k.section) << "] "
                                            << platform::toNativePath(k.key);
    }
    EXPECT_EQ(stored(L"Form", L"Language"), L"<missing>");
    EXPECT_EQ(stored(L"Form", L"ShowProjectDialog"), L"1");
    EXPECT_EQ(stored(L"ColorManagement", L"cmsEnabled"), L"1");
    EXPECT_EQ(stored(L"Form", L"Left"), L"0");
    EXPECT_EQ(stored(L"Form", L"Top"), L"0");
    EXPECT_EQ(stored(L"Form", L"Width"), L"900");
    EXPECT_EQ(stored(L"Form", L"InitMax"), L"1");
    EXPECT_EQ(stored(L"Form", L"LanguageLocale"), L"de-DE");
    EXPECT_EQ(stored(L"Stitch", L"optimizeModeR"), L"-1");
    EXPECT_EQ(stored(L"Applet", L"JPEG"), L"80");
    EXPECT_EQ(stored(L"Applet", L"JPEGType"), L"0");
    EXPECT_EQ(stored(L"Raw", L"Exposure"), L"0.0000");
    EXPECT_EQ(stored(L"Projections", L"LastUsed1"), L"");
}

TEST_F(SettingsFileTest, WriteThenReadGivesTheSameRecord)
{
    appSettings.form.winDarkMode4 = false;
    appSettings.form.workSpaceProfile = 2;
    appSettings.form.thumbnailSize = 300;
    appSettings.recentFiles.importDir = L"/home/u/Bilder/Grüße/";
    appSettings.temp.useWinTemp = 0;
    appSettings.temp.tempDir = L"/data/tmp/";
    appSettings.stitch.interpolation = 12;
    appSettings.stitch.completionColor = 0x123456;
    appSettings.stitch.optimizeModeR = -3;
    appSettings.hdr.hdrStrategy = 1;
    appSettings.applet.jpegWord = 0x00000042;
    appSettings.images.maxInternalRenderSize = 4000;
    appSettings.imageManager.width = 500;
    graphicsLastUsed[1] = L"/g/b.png";
    hotspotsLastUsed[3] = L"circle;1;2";
    lastUsedViewSettings[0].isSet = true;
    lastUsedViewSettings[0].pan = 12.5;
    rawSettings.exposure = -0.75f;
    rawSettings.preprocessing = 0x23;
    displayColorManagementEnabled = false;
    const WindowPlacement window {10, 20, 640, 480, false};
    ASSERT_TRUE(writeAllSettings(file(), window, L"fr-FR"));
    const std::string first = bytes();

    resetAll();
    ASSERT_TRUE(readAllSettings(file(), context_));
    EXPECT_EQ(appSettings.recentFiles.importDir, L"/home/u/Bilder/Grüße/");
    EXPECT_EQ(appSettings.stitch.optimizeModeR, -3);
    EXPECT_EQ(appSettings.applet.jpegWord, 0x00000042);
    EXPECT_EQ(rawSettings.preprocessing, 0x23);
    EXPECT_FALSE(displayColorManagementEnabled.load());
    EXPECT_TRUE(lastUsedViewSettings[0].isSet);
    EXPECT_EQ(viewColourScheme(), 2);
    ASSERT_TRUE(writeAllSettings(file("again.ini"), window, L"fr-FR"));
    EXPECT_EQ(bytes("again.ini"), first);
}

TEST_F(SettingsFileTest, InterruptedReadIsNeverWrittenBack)
{
    ASSERT_TRUE(writeAllSettings(file(), WindowPlacement {1, 2, 300, 200, false}, L"0"));
    const std::string original = bytes();
    for (int stopAfter : {1, 20, 120}) {
        resetAll();
        context_.afterKey = [stopAfter](int n) {
            if (n == stopAfter)
                throw std::bad_alloc();
        };
        EXPECT_FALSE(readAllSettings(file(), context_)) << stopAfter;
        EXPECT_FALSE(appSettings.readComplete);
        EXPECT_FALSE(writeAllSettings(file(), WindowPlacement {}, L"0"));
        EXPECT_EQ(bytes(), original) << "stopped after key " << stopAfter;
    }
}

// Fails every write call: a settings file that cannot be saved.
class FailingWrites : public platform::FileSystem {
public:
    int64_t write(int, const void*, size_t) override { return -1; }
};

TEST_F(SettingsFileTest, FailedWriteIsReported)
{
    withContent("[Form]\r\nLeft=5\r\n");
    FailingWrites failing;
    platform::testing::setFileSystem(&failing);
    EXPECT_FALSE(writeAllSettings(file(), WindowPlacement {}, L"0"));
    platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(bytes(), "[Form]\r\nLeft=5\r\n");
    // A folder name with a line break is refused, the other keys are saved.
    appSettings.recentFiles.importDir = L"/a\n[Form]\nLeft=999";
    EXPECT_FALSE(writeAllSettings(file(), WindowPlacement {7, 8, 100, 100, false}, L"0"));
    EXPECT_EQ(stored(L"Form", L"Left"), L"7");
    EXPECT_EQ(stored(L"RecentFiles", L"ImportDir"), L"<missing>");
}

TEST_F(SettingsFileTest, WindowGeometryFallsBackToTheFirstScreen)
{
    korvane::test::ensureGuiApplication();
    const struct {
        const char* content;
        WindowGeometry expected;
    } cases[] = {
        {"", {{80, 60, 560, 420, true}, 0}},
        {"[Form]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nInitMax=0", {{10, 20, 300, 200, false}, 0}},
        {"[Form]\nLeft=-2000\nTop=20\nWidth=300\nHeight=200", {{80, 60, 560, 420, true}, 0}},
        {"[Form]\nLeft=700\nTop=500\nWidth=2000\nHeight=2000", {{80, 60, 560, 420, true}, 0}},
        {"[Form]\nLeft=2147483000\nTop=0\nWidth=2147483000\nHeight=10", {{80, 60, 560, 420, true}, 0}},
    };
    for (const auto& c : cases) {
        const WindowGeometry g = readWindowGeometry(withContent(c.content));
        EXPECT_EQ(g.window.left, c.expected.window.left) << c.content;
        EXPECT_EQ(g.window.top, c.expected.window.top) << c.content;
        EXPECT_EQ(g.window.width, c.expected.window.width) << c.content;
        EXPECT_EQ(g.window.height, c.expected.window.height) << c.content;
        EXPECT_EQ(g.window.maximised, c.expected.window.maximised) << c.content;
        EXPECT_EQ(g.screen, c.expected.screen) << c.content;
    }
    std::remove((folder_ + "Korvane.INI").c_str());
    const WindowGeometry none = readWindowGeometry(file());
    EXPECT_EQ(none.window.width, 560);
}

std::wstring fields(int count, const std::wstring& field = L"1")
{
    std::wstring out;
    for (int i = 0; i < count; ++i)
        out += (i ? L";" : L"") + field;
    return out;
}

TEST_F(SettingsFileTest, LastUsedViewKeepsWidePanniniViewsAndZeroFisheyeStrength)
{
    const struct {
        const wchar_t* text;
        double hfov;
        double fisheyeEffect;
    } cases[] = {
        {L"64;0;0;180;0;1;1;2000;1000;0;0.5;0.5;360;0;0;0;180;305;0;1;0;0;0;1;1", 180.0, 1.0},
        {L"64;0;0;400;0;1;1;2000;1000;0;0.5;0.5;360;0;0;0;180;305;0;1;0;0;0;1;1", 360.0, 1.0},
        {L"1;0;0;180;0;1;1;2000;1000;0;0.5;0.5;360;0;0;0;180;305;0;1;0;0;0;1;1", 160.0, 1.0},
        {L"65536;0;0;90;0;0;1;2000;1000;0;0.5;0.5;360;0;0;0;180;305;0;1;0;0;0;1;1", 90.0, 0.0},
        {L"65536;0;0;90;0;-0.5;1;2000;1000;0;0.5;0.5;360;0;0;0;180;305;0;1;0;0;0;1;1", 90.0, 0.0},
    };
    for (const auto& c : cases) {
        ViewSettings v;
        readLastUsedEntry(c.text, v);
        EXPECT_TRUE(v.isSet) << c.text;
        EXPECT_EQ(v.hfov, c.hfov) << c.text;
        EXPECT_EQ(v.fisheyeEffect, c.fisheyeEffect) << c.text;
    }
}

TEST_F(SettingsFileTest, LastUsedViewStoredForm)
{
    const struct {
        std::wstring text;
        bool set;
    } counts[] = {{fields(25), true}, {fields(24), false}, {fields(26), false}, {L"", false}};
    for (const auto& c : counts) {
        ViewSettings v;
        readLastUsedEntry(c.text, v);
        EXPECT_EQ(v.isSet, c.set) << c.text.size();
        EXPECT_EQ(v.pan, c.text.empty() ? 0.0 : 1.0) << "fields are stored whatever the count";
    }
    ViewSettings wasSet;
    wasSet.isSet = true;
    readLastUsedEntry(fields(3, L"7"), wasSet);
    EXPECT_TRUE(wasSet.isSet) << "the flag stays as it was";
    EXPECT_EQ(wasSet.tilt, 7.0);

    ViewSettings v;
    readLastUsedEntry(L"1;0;0;90;0;1;13;5;400;0;0;0;360;0;0;0;180;360;1;1;0;0;0;1;1", v);
    EXPECT_EQ(v.interpolation, 12);
    EXPECT_EQ(v.outputWidth, 10.0);
    EXPECT_EQ(v.planetFov, 359.0);
    EXPECT_TRUE(v.fisheyeFullFrame);
    readLastUsedEntry(L"1;-5;x;0.5;0;0;-1;400000;400;2;-999;0;0;0;0;0;0;0;0;200;-2;0;0;3;-1", v);
    EXPECT_EQ(v.pan, 0.0);
    EXPECT_EQ(v.tilt, 0.0);
    EXPECT_EQ(v.hfov, 1.0);
    EXPECT_EQ(v.fisheyeEffect, 0.0) << "no fisheye effect is a strength the edit offers";
    EXPECT_EQ(v.interpolation, 0);
    EXPECT_EQ(v.outputWidth, 300000.0);
    EXPECT_TRUE(v.validArea);
    EXPECT_EQ(v.centreX, -360.0);
    EXPECT_EQ(v.paniniDistance, 100.0);
    EXPECT_EQ(v.paniniShiftY, 0.0);

    ViewSettings record;
    record.isSet = true;
    record.projection = 0x10000;
    record.pan = 123.4567;
    record.tilt = -12.25;
    record.outputWidth = 1234.9;
    record.paniniTopCompression = -0.5;
    const bool german = platform::testing::setUserLocale("de_DE.UTF-8");
    platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
    const std::wstring text = formatLastUsedEntry(record);
    EXPECT_NE(text.find(L"123.4567"), std::wstring::npos) << german;
    ViewSettings back;
    readLastUsedEntry(text, back);
    platform::testing::setUserLocale("");
    EXPECT_TRUE(back.isSet);
    EXPECT_EQ(back.projection, 0x10000);
    EXPECT_EQ(back.pan, 123.4567);
    EXPECT_EQ(back.tilt, -12.25);
    EXPECT_EQ(back.outputWidth, 1234.0);
    EXPECT_EQ(back.paniniTopCompression, -0.5);
    EXPECT_EQ(formatLastUsedEntry(back), text);
    EXPECT_EQ(formatLastUsedEntry(ViewSettings()), L"");
}

} // namespace

} // namespace settingsfiletest
