// The program's plug-in host bound to the real plug-ins: every required
// format is found, and files go through the host's loads as the program
// reads them.

#include "PluginDriver.h"

#include "image/BaseImage.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace hostbindingtest {

using namespace pluginstest;

namespace {

vdr::ImagePluginHost& realHost()
{
    static std::unique_ptr<vdr::ImagePluginHost> host = [] {
        vdr::platform::setProgramFolder(programFolder().wstring() + L"/");
        auto h = std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr);
        vdr::platform::setProgramFolder(L"");
        return h;
    }();
    return *host;
}

TEST(PluginHost, BindsTheRealPluginsAndFindsEveryRequiredFormat)
{
    vdr::ImagePluginHost& host = realHost();
    EXPECT_EQ(host.entryCount, 12);
    EXPECT_EQ(host.jpegIndex, 0);
    EXPECT_EQ(host.tiffIndex, 1);
    EXPECT_EQ(host.bigTiffIndex, 2);
    EXPECT_EQ(host.jpegXlIndex, 3);
    EXPECT_EQ(host.pngIndex, 4);
    EXPECT_EQ(host.psdIndex, 5);
    EXPECT_EQ(host.psbIndex, 6);
    EXPECT_EQ(host.bmpIndex, 7);
    EXPECT_EQ(host.exrIndex, 8);
    EXPECT_EQ(host.hdrIndex, 9);
    EXPECT_EQ(host.dngIndex, 10);
    EXPECT_EQ(host.rawIndex, 11);
    // ".tif" goes to TIFF, before BigTIFF; ".dng" only to the DNG entry.
    EXPECT_EQ(host.entryForFile(L"/x/a.TIF"), host.tiffIndex);
    EXPECT_EQ(host.entryForFile(L"/x/a.dng"), host.dngIndex);
    EXPECT_EQ(host.entryForFile(L"/x/a.cr2"), host.rawIndex);
    EXPECT_TRUE(host.isRawConverter(host.dngIndex));
    EXPECT_FALSE(host.isRawConverter(host.tiffIndex));
}

TEST(PluginHost, LoadsThroughTheRealPlugins)
{
    vdr::ImagePluginHost& host = realHost();
    const std::u16string path = tempPath("host.png");
    ASSERT_TRUE(writeFile(Plugins::instance().common(Png), path, pattern(37, 19, 4096, true), 4096));
    const std::wstring wide = std::filesystem::path(path).wstring();
    vdr::ImageLoadInfo info;
    ASSERT_TRUE(host.load(wide, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr, false));
    EXPECT_EQ(info.entryIndex, host.pngIndex);
    EXPECT_EQ(info.pixelType, 4096);
    vdr::tbaseImageData image(info.width, info.height, 4096);
    ASSERT_TRUE(host.load(wide, &vdr::tbaseImageData::getRowOf, nullptr, &image, info, nullptr, nullptr, nullptr,
                          false, 0, nullptr, false));
    const Image want = pattern(37, 19, 4096, true);
    for (int32_t y = 0; y < 19; ++y)
        ASSERT_EQ(std::memcmp(image.getRow(y), want.row(y), want.rowBytes()), 0) << y;
}

// A file its reader cannot decode fails with the reader's own words, on
// the thread that loaded it; a load that succeeds leaves no reason behind.
TEST(PluginHost, AFailedLoadKeepsTheReadersReason)
{
    vdr::ImagePluginHost& host = realHost();
    struct {
        int entry;
        int32_t type;
        const char* name;
        double keep; // of the written bytes; 0: the file holds text
        const char* reason;
    } cases[] = {
        {Jpeg, 4, "cut.jpg", 0.5, "Premature end of JPEG file"},
        {Jpeg, 4, "text.jpg", 0.0, "Not a JPEG file"},
        {Png, 4096, "cut.png", 0.5, ""},
        {Tiff, 4096, "cut.tif", 0.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = tempPath(std::string("reason-") + c.name);
        ASSERT_TRUE(writeFile(Plugins::instance().common(c.entry), path, pattern(64, 48, c.type, true), c.type));
        const std::wstring wide = std::filesystem::path(path).wstring();
        vdr::ImageLoadInfo info;
        ASSERT_TRUE(host.load(wide, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr,
                              false));
        EXPECT_TRUE(vdr::ImagePluginHost::lastReadFailure().empty());
        if (c.keep > 0.0)
            std::filesystem::resize_file(narrow(path),
                                         uintmax_t(double(std::filesystem::file_size(narrow(path))) * c.keep));
        else
            std::ofstream(narrow(path)) << "no picture in here";
        vdr::tbaseImageData image(info.width, info.height, c.type);
        const bool loaded = host.load(wide, &vdr::tbaseImageData::getRowOf, nullptr, &image, info, nullptr, nullptr,
                                      nullptr, c.keep == 0.0, 0, nullptr, false);
        EXPECT_FALSE(loaded);
        const std::wstring why = vdr::ImagePluginHost::lastReadFailure();
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.rfind(std::wstring(c.reason, c.reason + std::strlen(c.reason)), 0), 0u)
            << std::string(why.begin(), why.end());
        std::wstring other = L"x";
        std::thread([&] { other = vdr::ImagePluginHost::lastReadFailure(); }).join();
        EXPECT_TRUE(other.empty()) << "another thread's load";
    }
}

TEST(PluginHost, DngDepthSettingsGiveTheReportedType16BitAndHalf)
{
    vdr::ImagePluginHost& host = realHost();
    const std::u16string path = tempPath("host8.dng");
    Image source(32, 24, 4);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            uint8_t* p = source.row(y) + 4 * x;
            p[0] = 40, p[1] = 60, p[2] = uint8_t(180 + x), p[3] = 0; // reddish
        }
    ASSERT_TRUE(writeFile(Plugins::instance().raw(Dng), path, source, 4));
    const std::wstring wide = std::filesystem::path(path).wstring();
    const int32_t expected[3] = {4, 4096, 0x100000};
    for (int32_t depth = 0; depth < 3; ++depth) {
        vdr::ImageLoadInfo info;
        info.rawOptionsGiven = 1;
        info.rawOptions.depth = depth;
        info.rawOptions.exposure = 0.0f;
        ASSERT_TRUE(host.load(wide, nullptr, nullptr, nullptr, info, nullptr, &info.rawOptions, nullptr, true, 0,
                              nullptr, false));
        EXPECT_EQ(info.entryIndex, host.dngIndex);
        EXPECT_EQ(info.pixelType, expected[depth]) << depth;
    }
    // The camera-RAW entry develops the same file.
    vdr::tbaseImageData image(32, 24, 4096);
    vdr::PluginParamBlock block;
    ASSERT_TRUE(host.readWithEntry(block, wide, &vdr::tbaseImageData::getRowOf, nullptr, &image, nullptr,
                                   host.rawIndex, nullptr, nullptr, 0, false, false, nullptr));
    const uint16_t* p = reinterpret_cast<const uint16_t*>(image.getRow(12)) + 4 * 16;
    EXPECT_GT(p[2], p[1]);
    EXPECT_GT(p[2], p[0]);
}

TEST(PluginHost, ExifOfAFileReachesTheRecordWithItsRawBlock)
{
    vdr::ImagePluginHost& host = realHost();
    Exif tags;
    tags.set(271, "HostMaker");
    tags.set(272, "HostModel");
    tags.set(33434, "0.01", {1, 100});
    const std::u16string path = tempPath("host-exif.jpg");
    ASSERT_TRUE(writeFile(Plugins::instance().common(Jpeg), path, pattern(16, 16, 4, false), 4, &tags));
    vdr::ExifData exif;
    vdr::ImageLoadInfo info;
    ASSERT_TRUE(host.load(std::filesystem::path(path).wstring(), nullptr, nullptr, nullptr, info, &exif, nullptr,
                          nullptr, true, 0, nullptr, false));
    std::string make, model;
    EXPECT_TRUE(exif.makeAndModel(make, model));
    EXPECT_EQ(make, "HostMaker");
    EXPECT_EQ(model, "HostModel");
    double seconds = 0;
    std::string text;
    EXPECT_TRUE(exif.exposureTimeText(seconds, text));
    EXPECT_EQ(text, "1/100 s");
    int orientation = 0;
    EXPECT_TRUE(exif.orientation(orientation));
    EXPECT_EQ(orientation, 1);
    EXPECT_GT(exif.rawBlock.size(), 16u);
}

} // namespace

} // namespace hostbindingtest
