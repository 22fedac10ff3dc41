#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "../fixtures/io-plugin/TestImagePluginControl.h"
#include "TiffBlockBuilder.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/OutputDither.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DialogState.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "io/OutputMark.h"
#include "io/PluginCallbacks.h"
#include "io/RawImportSettings.h"
#include "io/BmpWriter.h"
#include "io/SoftwareTexts.h"
#include "panorama/ImageFileSource.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "support/TableTranslator.h"
#include "platform/SystemInfo.h"
#include "threading/ThreadPool.h"

namespace {

// These tests bind the stand-in plug-in, staged in fixtures/io below the test
// executables; the real plug-ins keep io/ beside them for the other tests.
class StandInPluginFolder : public ::testing::Environment {
public:
    void SetUp() override { vdr::platform::setProgramFolder(vdr::platform::programFolder() + L"fixtures/"); }
    void TearDown() override { vdr::platform::setProgramFolder(L""); }
};
[[maybe_unused]] const ::testing::Environment* const standInPluginFolder =
    ::testing::AddGlobalTestEnvironment(new StandInPluginFolder);

using vdr::ImageLoadInfo;
using vdr::ImagePluginHost;
using vdr::PluginOutSlot;
using vdr::PluginParamBlock;
using vdr::testing::TestPluginControl;

std::wstring tempPath(const std::wstring& name)
{
    return vdr::platform::userTempFolder() + L"host-" + std::to_wstring(vdr::platform::processId()) + L"-" + name;
}

// A test file of the stand-in plug-in.
std::wstring testFile(const std::wstring& name, const std::string& line)
{
    const std::wstring path = tempPath(name);
    FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
    return path;
}

TestPluginControl& control()
{
    const std::wstring plugin = vdr::platform::programFolder() + L"io/common.pio";
    void* library = dlopen(vdr::platform::toNativePath(plugin).c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    auto get = reinterpret_cast<TestPluginControl* (*)()>(dlsym(library, "ioTestPluginControl"));
    return *get();
}

// One host over the staged plug-in, with the records it fills.
struct HostRecords {
    vdr::SaveImageDialogState save{false};
    vdr::OpenDialogState import = vdr::makeImportDialogState();
    vdr::SaveFormatLists lists;
    std::unique_ptr<ImagePluginHost> host;

    HostRecords() { host = std::make_unique<ImagePluginHost>(&save, &import, &lists); }
};

HostRecords& shared()
{
    static HostRecords records;
    return records;
}

ImagePluginHost& host() { return *shared().host; }

// ---- A fake loader: libraries made of functions of this executable ---------

struct FakeFormat {
    std::string name;
    const char* filter;
    bool read = true;
    bool write = true;
};
std::vector<FakeFormat> fakeFormats;

template <int I>
void fakeEntry(uint32_t command, PluginParamBlock* b, PluginOutSlot* out)
{
    const FakeFormat& f = fakeFormats[size_t(I)];
    if (command == vdr::plugin_command::kFilterText)
        *out = reinterpret_cast<PluginOutSlot>(f.filter);
    else if (command == vdr::plugin_command::kDisplayName)
        *out = reinterpret_cast<PluginOutSlot>(f.name.c_str());
    else if (command == vdr::plugin_command::kCapabilities && b) {
        b->capabilities.canRead = f.read;
        b->capabilities.canWrite = f.write;
    }
}

template <size_t... I>
constexpr std::array<vdr::PluginEntryFunction, sizeof...(I)> fakeTable(std::index_sequence<I...>)
{
    return {&fakeEntry<int(I)>...};
}
constexpr auto kFakeEntries = fakeTable(std::make_index_sequence<16>());

class FakeLoader : public vdr::platform::DynamicLibraryLoader {
public:
    // Exported names of the fake "common.pio", each bound to fake entry i.
    explicit FakeLoader(std::map<std::string, int> exports) : exports_(std::move(exports))
    {
        vdr::platform::testing::setDynamicLibraryLoader(this);
    }
    ~FakeLoader() override { vdr::platform::testing::setDynamicLibraryLoader(nullptr); }

    void* open(const std::wstring& path, std::string& error) override
    {
        if (path.size() >= 10 && path.compare(path.size() - 10, 10, L"common.pio") == 0)
            return this;
        error = "not present";
        return nullptr;
    }
    void* symbol(void*, const char* name) override
    {
        const auto it = exports_.find(name);
        return it == exports_.end() ? nullptr : reinterpret_cast<void*>(kFakeEntries[size_t(it->second)]);
    }

private:
    std::map<std::string, int> exports_;
};

// The required formats, the TIFF entry matching only "*.tiff", and one
// entry without filter text.
std::vector<FakeFormat> requiredFakeFormats()
{
    return {
        {"Tagged Image File Format (TIFF)", "TIFF (*.tiff)|*.tiff"},
        {"JPEG Image", "JPEG (*.jpg)|*.jpg"},
        {"Portable Network Graphics (PNG)", "PNG|*.png"},
        {"JPEG XL", "JPEG XL|*.jxl"},
        {"BigTIFF", "BigTIFF|*.btf"},
        {"Adobe Photoshop", "PSD|*.psd"},
        {"Windows Bitmap", "BMP|*.bmp"},
        {"RAW Camera File", "RAW|*.cr2", true, false},
        {"OpenEXR", "EXR|*.exr"},
        {"Radiance HDR", "HDR|*.hdr"},
        {"DNG (Digital Negative)", "DNG|*.dng"},
        {"Unnamed", nullptr},
    };
}

std::map<std::string, int> numberedExports(size_t count)
{
    std::map<std::string, int> names{{"IOEntry", 0}};
    for (size_t i = 1; i < count; ++i)
        names["IOEntry" + std::to_string(i + 1)] = int(i);
    return names;
}

// ---- Binding and construction ------------------------------------------------

TEST(ImagePluginHostBinding, InitialisesEachEntryOnceThenAsksItsFilter)
{
    TestPluginControl& c = control();
    const int32_t before = c.callCount.load();
    HostRecords fresh;
    const int32_t after = c.callCount.load();
    const int entries = 15;
    ASSERT_GE(after - before, 2 * entries);
    for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(c.calls[before + 2 * i].entry, i);
        EXPECT_EQ(c.calls[before + 2 * i].command, vdr::plugin_command::kInitialise) << i;
        EXPECT_EQ(c.calls[before + 2 * i + 1].command, vdr::plugin_command::kFilterText) << i;
    }
    for (int32_t k = before + 2 * entries; k < after; ++k)
        EXPECT_NE(c.calls[k].command, vdr::plugin_command::kInitialise);
    EXPECT_EQ(fresh.host->entryCount, entries);
}

TEST(ImagePluginHostBinding, NumberedNamesBindWithoutGaps)
{
    ImagePluginHost& h = host(); // bound to the staged plug-in before the fake goes in
    fakeFormats = requiredFakeFormats();
    struct Case {
        const char* what;
        std::map<std::string, int> exports;
        int32_t bound;
    };
    const Case cases[] = {
        {"plain first, third without second", {{"IOEntry", 0}, {"IOEntry3", 2}}, 1},
        {"decorated first, second", {{"_IOEntry@12", 0}, {"IOEntry2", 1}}, 2},
        {"no first entry", {{"IOEntry2", 1}}, 0},
    };
    for (const Case& c : cases) {
        FakeLoader loader(c.exports);
        const size_t size = h.entries.size();
        EXPECT_EQ(h.bindEntries(L"/nowhere/io/common.pio"), c.bound) << c.what;
        h.entries.resize(size);
    }
    EXPECT_EQ(h.bindEntries(L"/nowhere/io/missing.pio"), 0);
}

TEST(ImagePluginHostBinding, JpegXlListedSixthBecomesFourth)
{
    ImagePluginHost& h = host();
    EXPECT_EQ(h.jpegXlIndex, 3);
    const char* expected[] = {"Tagged Image File Format (TIFF)", "JPEG Image", "Portable Network Graphics (PNG)",
                              "JPEG XL", "Adobe Photoshop", "Photoshop Large Document", "BigTIFF",
                              "Windows Bitmap"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(h.formatName(i), expected[i]) << i;
    EXPECT_EQ(h.psdIndex, 4);
    EXPECT_EQ(h.psbIndex, 5);
    EXPECT_EQ(h.bigTiffIndex, 6);
    EXPECT_EQ(h.bmpIndex, 7);
    EXPECT_EQ(h.formatName(h.dngIndex), "DNG (Digital Negative)");
    EXPECT_EQ(h.formatName(h.rawIndex), "RAW Camera File");
    // The import filter: all files first, then every readable format.
    EXPECT_EQ(shared().import.filterText.rfind(L"Alle Dateien (*.*)|*.*|TIFF (*.tif;*.tiff)|", 0), 0u);
    EXPECT_EQ(h.entries[0].openPosition, 2);
    EXPECT_EQ(h.entries[0].savePosition, 1);
    EXPECT_EQ(h.entries[size_t(h.rawIndex)].savePosition, -1);
    // tif, tiff, jpg, jpeg, ... from the patterns.
    ASSERT_GE(h.extensions.size(), 3u);
    EXPECT_EQ(h.extensions[0], "tif");
    EXPECT_EQ(h.extensions[1], "tiff");
}

TEST(ImagePluginHostDeathTest, MissingRequiredFormatEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<FakeFormat> formats = requiredFakeFormats();
    formats.erase(formats.begin() + 8); // OpenEXR
    EXPECT_EXIT(
        {
            // The exit ends the child without the test environment's
            // shutdown: close the colour profiles the start-up opened, so the
            // leak check at exit reports nothing of the environment's.
            vdr::shutdownColorManagement();
            fakeFormats = formats;
            FakeLoader loader(numberedExports(formats.size()));
            ImagePluginHost h(nullptr, nullptr, nullptr);
        },
        ::testing::ExitedWithCode(vdr::kMissingImageFormatExitCode), "required image format 'OpenEXR' not found");
}

// ---- Extension matching -------------------------------------------------------

TEST(ImagePluginHostExtensions, MatchesCaseAndPrefixNeverANullFilter)
{
    fakeFormats = requiredFakeFormats();
    FakeLoader loader(numberedExports(fakeFormats.size()));
    ImagePluginHost h(nullptr, nullptr, nullptr);
    EXPECT_EQ(h.entryForFile(L"/a/B.TIF"), h.tiffIndex);    // capitals
    EXPECT_EQ(h.entryForFile(L"/a/b.tif"), h.tiffIndex);    // "tif" against "*.tiff"
    EXPECT_EQ(h.entryForFile(L"/a.jpg/file"), -1);          // the folder's dot is no extension
    EXPECT_EQ(h.entryForFile(L"/a/b.unnamed"), -1);
    EXPECT_EQ(h.filterText(11), "");                         // a null filter text is empty
    EXPECT_EQ(h.entryForFile(L"/a/b"), -1);
}

TEST(ImagePluginHostExtensions, FileWithoutExtensionIsOfferedToEveryReadableEntry)
{
    TestPluginControl& c = control();
    const std::wstring path = testFile(L"noext", "KVTEST 4 4 4 0\n");
    const int32_t before = c.callCount.load();
    ImageLoadInfo info;
    EXPECT_FALSE(host().load(path, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr,
                             false));
    EXPECT_EQ(info.entryIndex, -1);
    std::vector<int> reads;
    for (int32_t k = before; k < c.callCount.load(); ++k)
        if (c.calls[k].command == vdr::plugin_command::kRead)
            reads.push_back(c.calls[k].entry);
    EXPECT_EQ(reads.size(), 15u);
    vdr::platform::fileSystem().remove(path);
}

// ---- Loading --------------------------------------------------------------------

TEST(ImagePluginHostLoad, ReadsIntoEachWorkingType)
{
    for (uint32_t type : {4u, 4096u, 0x100000u, 0x400000u}) {
        const std::wstring path = testFile(L"types.tif", "KVTEST 5 3 " + std::to_string(type) + " 1\n");
        ImageLoadInfo info;
        ASSERT_TRUE(host().load(path, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr,
                                false));
        EXPECT_EQ(info.width, 5);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.pixelType, int32_t(type));
        EXPECT_EQ(info.entryIndex, host().tiffIndex);
        EXPECT_EQ(info.horizontalResolution, 300 << 16);
        EXPECT_EQ(info.pluginValue1, 11);
        EXPECT_EQ(host().lastFileCode.load(), 7);
        vdr::tbaseImageData image(5, 3, type);
        ASSERT_TRUE(host().load(path, &vdr::tbaseImageData::getRowOf, nullptr, &image, info, nullptr, nullptr,
                                nullptr, false, 0, nullptr, false));
        const uint8_t* p = image.getRow(2) + 4 * image.bytesPerPixel; // pixel (4, 2)
        if (type == 4) {
            EXPECT_EQ(p[0], 4);
            EXPECT_EQ(p[1], 2);
        } else if (type == 4096) {
            uint16_t v[2];
            std::memcpy(v, p, 4);
            EXPECT_EQ(v[0], 4 * 257);
            EXPECT_EQ(v[1], 2 * 257);
        } else if (type == 0x100000) {
            uint16_t v[3];
            std::memcpy(v, p, 6);
            EXPECT_EQ(v[0], 0x3800);
            EXPECT_EQ(v[2], 0x3C00);
        } else {
            float v[2];
            std::memcpy(v, p, 8);
            EXPECT_EQ(v[0], 4.5f);
            EXPECT_EQ(v[1], 2.25f);
        }
        vdr::platform::fileSystem().remove(path);
    }
}

TEST(ImagePluginHostLoad, StatusZeroAndThreeThousandFail)
{
    const struct {
        int status;
        bool ok;
    } cases[] = {{0, false}, {3000, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        const std::wstring path = testFile(L"status.tif", "KVTEST 2 2 4 " + std::to_string(c.status) + "\n");
        ImageLoadInfo info;
        EXPECT_EQ(host().load(path, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr,
                              false),
                  c.ok)
            << c.status;
        EXPECT_EQ(info.entryIndex >= 0, c.ok) << c.status;
        if (!c.ok) {
            EXPECT_EQ(info.width, 0);
        }
        vdr::platform::fileSystem().remove(path);
    }
}

TEST(ImagePluginHostLoad, RawDepthDecidesThePixelType)
{
    struct Case {
        const wchar_t* name;
        const char* line;
        bool options;
        int32_t depth;
        int32_t expected;
    };
    const Case cases[] = {
        {L"a.cr2", "KVTEST 2 2 4096 1\n", true, 2, 0x100000},
        {L"b.cr2", "KVTEST 2 2 4096 1\n", true, 0, 4},
        {L"c.cr2", "KVTEST 2 2 4096 1\n", true, 7, 0x400000},
        {L"d.dng", "KVTEST 2 2 4194304 1\n", true, 0, 0x400000}, // DNG keeps the reported type
        {L"e.dng", "KVTEST 2 2 4 1\n", true, 1, 4096},
        {L"f.dng", "KVTEST 2 2 4194304 1\n", false, 0, 0x400000}, // from the settings
    };
    const vdr::RawImportSettings saved = vdr::rawSettings;
    vdr::rawSettings.dngDepth = 0;
    vdr::rawSettings.exposure = 0.75f;
    for (const Case& c : cases) {
        const std::wstring path = testFile(c.name, c.line);
        vdr::RawLoadOptions raw;
        raw.depth = c.depth;
        raw.exposure = 1.5f;
        ImageLoadInfo info;
        ASSERT_TRUE(host().load(path, nullptr, nullptr, nullptr, info, nullptr, c.options ? &raw : nullptr, nullptr,
                                true, 0, nullptr, false));
        EXPECT_EQ(info.pixelType, c.expected) << c.line;
        EXPECT_EQ(info.rawOptions.depth, c.depth);
        EXPECT_EQ(info.rawOptions.exposure, c.options ? 1.5f : 0.75f);
        vdr::platform::fileSystem().remove(path);
    }
    vdr::rawSettings = saved;
}

TEST(ImagePluginHostLoad, SerialReaderNeverRunsTwiceAtOnce)
{
    TestPluginControl& c = control();
    ASSERT_GE(vdr::mainPool.threadCount(), 8);
    const std::wstring serial = testFile(L"s.tsr", "KVTEST 2 2 4 1 sleep\n");
    const std::wstring parallel = testFile(L"p.tpa", "KVTEST 2 2 4 1 sleep\n");
    for (const std::wstring* path : {&serial, &parallel})
        vdr::mainPool.loop(
            0, 8,
            [&](int) {
                ImageLoadInfo info;
                EXPECT_TRUE(host().load(*path, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0,
                                        nullptr, false));
            },
            vdr::LoopChunked, {}, 0, 8, 1);
    EXPECT_EQ(c.serialMax.load(), 1);
    EXPECT_GT(c.parallelMax.load(), 1);
    vdr::platform::fileSystem().remove(serial);
    vdr::platform::fileSystem().remove(parallel);
}

std::atomic<void*> lastReleased{nullptr};
void countingRelease(void* block)
{
    lastReleased.store(block);
    vdr::memRelease(block);
}

TEST(ImagePluginHostLoad, ExifBlockIsCopiedAndReleasedAtOnce)
{
    const vdr::MemReleaseFn saved = vdr::coreUiCallbacks.memRelease;
    vdr::coreUiCallbacks.memRelease = &countingRelease;
    const std::wstring path = testFile(L"exif.tif", "KVTEST 2 2 4 1 exif icc\n");
    vdr::ExifData exif;
    vdr::IccProfileData profile;
    ImageLoadInfo info;
    ASSERT_TRUE(host().load(path, nullptr, nullptr, nullptr, info, &exif, nullptr, nullptr, true, 0, &profile, false));
    vdr::coreUiCallbacks.memRelease = saved;
    void* handed = control().lastExifBlock.load();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(lastReleased.load(), handed);
    ASSERT_EQ(exif.rawBlock.size(), 8u + 32u);
    EXPECT_EQ(std::memcmp(exif.rawBlock.data() + 2, "Exif\0\0", 6), 0);
    std::string make, model;
    EXPECT_FALSE(exif.makeAndModel(make, model));
    EXPECT_EQ(make, "Acme");
    EXPECT_EQ(profile.length, 4);
    vdr::platform::fileSystem().remove(path);
}

TEST(ImagePluginHostLoad, XmpAndInMemoryJpeg)
{
    const std::wstring with = testFile(L"x.psd", "KVTEST 2 2 4 1 xmp\n");
    const std::wstring without = testFile(L"y.psd", "KVTEST 2 2 4 1\n");
    std::wstring xmp;
    ASSERT_TRUE(host().readXmp(with, xmp));
    EXPECT_EQ(xmp, L"<x:xmpmeta entry=\"3\"/>"); // the plug-in's own number of its PSD entry
    EXPECT_FALSE(host().readXmp(without, xmp));
    EXPECT_TRUE(xmp.empty());

    uint8_t pixels[16] = {};
    int32_t size = 0;
    void* bytes = host().encodeJpeg(pixels, 2, 2, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(static_cast<uint8_t*>(bytes)[0], 0xFF);
    host().freeJpeg(bytes);
    vdr::platform::fileSystem().remove(with);
    vdr::platform::fileSystem().remove(without);
}

// ---- Saving -----------------------------------------------------------------------

TEST(ImagePluginHostSave, BmpUsesColourSpaceZeroAndNullCmsHandsNothing)
{
    const TestPluginControl& c = control();
    const std::wstring path = tempPath(L"saved.bmp");
    ASSERT_TRUE(host().save(nullptr, nullptr, 300.0, path, host().bmpIndex, "empty", 4, 6, nullptr, nullptr, true,
                            false));
    EXPECT_EQ(c.writeColorSpace, 0);
    EXPECT_FALSE(c.writeHadTransform8);
    EXPECT_FALSE(c.writeHadTransform16);
    EXPECT_FALSE(c.writeHadConversionTables);
    EXPECT_STREQ(c.writeXmp, "");
    // A run without a project: the program's text with the output's code.
    EXPECT_EQ(std::string(c.writeSoftware), vdr::outputSoftwareText({}, path));
    EXPECT_EQ(std::string(c.writeSoftware).rfind(vdr::kSoftwareText, 0), 0u);
    EXPECT_EQ(c.writeResolution, 72 << 16); // no source image

    ASSERT_TRUE(host().save(nullptr, nullptr, 300.0, path, host().tiffIndex, "<xmp/>", 4096, 6, nullptr, nullptr,
                            true, false));
    EXPECT_EQ(c.writeColorSpace, 6);
    EXPECT_EQ(c.writeOutputPixelType, 4096);
    EXPECT_STREQ(c.writeXmp, "<xmp/>");
    EXPECT_GT(c.writeIccBytes, 0u); // the built-in profile of space 6

    EXPECT_FALSE(host().save(nullptr, nullptr, 300.0, tempPath(L"fail.tif"), host().tiffIndex, nullptr, 4, 0,
                             nullptr, nullptr, true, false));
    EXPECT_FALSE(host().save(nullptr, nullptr, 300.0, path, -1, nullptr, 4, 0, nullptr, nullptr, true, false));
    vdr::platform::fileSystem().remove(path);
}

TEST(ImagePluginHostSave, CarriedOverExifBlockIsPatched)
{
    vdr::testing::TiffBlockBuilder b(false);
    b.ascii(vdr::ExifData::tagSoftware, std::string(60, 'o'));
    b.rational(vdr::ExifData::tagXResolution, 72, 1);
    vdr::ExifData exif;
    exif.rawBlock = vdr::testing::TiffBlockBuilder::exifBlock(b.build());
    const std::wstring path = tempPath(L"exif-saved.tif");
    ASSERT_TRUE(host().save(nullptr, &exif, 240.0, path, host().tiffIndex, nullptr, 4, 0, nullptr, nullptr, true,
                            false));
    const TestPluginControl& c = control();
    ASSERT_EQ(c.writeExifLength, exif.rawBlock.size());
    const uint8_t* tiff = c.writeExifBlock + 8;
    EXPECT_STREQ(reinterpret_cast<const char*>(tiff + b.valueOffset(0)), vdr::kSoftwareText);
    uint32_t numerator;
    std::memcpy(&numerator, tiff + b.valueOffset(1), 4);
    EXPECT_EQ(numerator, 2400u);
    vdr::platform::fileSystem().remove(path);
}

// ---- Callbacks -----------------------------------------------------------------------

TEST(PluginCallbacks, TagTextWithOutSizeOne)
{
    namespace cb = vdr::plugin_callbacks;
    vdr::ExifData exif;
    exif.setTag(271, "Make", "Acme", {1, 2, 3, 4, 5, 6});
    exif.setTag(272, "Model", "");
    char out[64] = "x";
    int32_t values[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(cb::exifTagText(&exif, 271, out, 1, values), 0);
    EXPECT_EQ(cb::exifTagText(&exif, vdr::ExifData::tagSoftware, out, 1, values), 0);
    EXPECT_EQ(cb::exifTagText(&exif, 272, out, 1, values), 1); // the empty text fits
    EXPECT_EQ(cb::exifTagText(&exif, 271, out, 64, values), 1);
    EXPECT_STREQ(out, "Acme");
    EXPECT_EQ(values[5], 6);
    values[0] = -7;
    EXPECT_EQ(cb::exifTagText(&exif, vdr::ExifData::tagSoftware, out, 64, values), 1);
    EXPECT_STREQ(out, vdr::kSoftwareText);
    EXPECT_EQ(values[0], -7); // untouched
    EXPECT_EQ(cb::exifTagText(nullptr, 271, out, 64, values), 0);
    EXPECT_EQ(cb::exifTagText(&exif, 999, out, 64, values), 0);
    EXPECT_EQ(cb::exifTagCount(&exif), 2);
    EXPECT_EQ(cb::exifTagCount(nullptr), 0);
    EXPECT_EQ(cb::exifSetTag(nullptr, 1, "", "", 0, 0, 0, 0, 0, 0), 0);
}

TEST(PluginCallbacks, ReplaceDropsContentsAppendOnEmptySets)
{
    namespace cb = vdr::plugin_callbacks;
    auto* block = static_cast<uint8_t*>(vdr::memAllocate(4096));
    std::memset(block, 0xAB, 4096);
    auto* replaced = static_cast<uint8_t*>(cb::memReplace(block, 1 << 20));
    ASSERT_NE(replaced, nullptr);
    vdr::memRelease(replaced);
    // The contract: the caller may not rely on the old bytes; a fresh block
    // from null behaves the same way.
    void* fresh = cb::memReplace(nullptr, 16);
    EXPECT_NE(fresh, nullptr);
    vdr::memRelease(fresh);

    const uint8_t a[3] = {1, 2, 3}, b[2] = {4, 5};
    vdr::IccProfileData appended, set;
    cb::iccAppend(&appended, a, 3);
    cb::iccSet(&set, a, 3);
    ASSERT_EQ(appended.length, set.length);
    EXPECT_EQ(std::memcmp(appended.bytes, set.bytes, 3), 0);
    cb::iccAppend(&appended, b, 2);
    ASSERT_EQ(appended.length, 5);
    EXPECT_EQ(appended.bytes[4], 5);
    cb::iccAppend(&appended, nullptr, 2);
    EXPECT_EQ(appended.length, 5);
    cb::iccSet(&appended, nullptr, 0);
    EXPECT_TRUE(appended.empty());
}

TEST(PluginCallbacks, WriteBlockWithoutSourceCarries72Dpi)
{
    PluginParamBlock b;
    vdr::initWriteBlock(b, nullptr, 300.0);
    EXPECT_EQ(b.horizontalResolution, 0x480000);
    EXPECT_EQ(b.verticalResolution, 0x480000);
    EXPECT_EQ(b.version, 3);
    EXPECT_EQ(b.probe, 1);
    EXPECT_NE(b.pageSupplier, nullptr);
    vdr::PluginPageRecord page;
    page.lockRow = [](void*, int32_t, int32_t) -> uint8_t* { return nullptr; };
    page.releaseRow = [](void*, int32_t) {};
    EXPECT_EQ(b.pageSupplier(&page), 0);
    EXPECT_EQ(page.lockRow, nullptr);
    EXPECT_EQ(page.releaseRow, nullptr);
    PluginParamBlock r;
    vdr::initReadBlock(r);
    EXPECT_EQ(r.colorSpace, 5);
    EXPECT_EQ(r.outputPixelType, 4);
    EXPECT_EQ(r.fixedValue, vdr::rawSettings.settingsSet);
}

// A long row's tone mapping through the writers' row callback, spread over
// the pool in pieces, gives the bytes of one pass over the row: at the piece
// edges, with an offset start, with and without forced opacity, and from a
// pool worker, where it converts in place.
TEST(PluginCallbacks, LongToneMappedRowsConvertAsOnePass)
{
    vdr::TonemapSettings settings;
    settings.setDefaults();
    int32_t hdrMode = 2;
    vdr::InternalCMS cms;
    cms.selectColorSpace(1);
    vdr::hdr::PostProcessTonemap tonemap(&settings, &hdrMode, &cms);
    PluginParamBlock b;
    vdr::initWriteBlock(b, nullptr, 300.0);
    ASSERT_NE(b.convertRow, nullptr);

    struct Case {
        int32_t first, end;
        uint8_t opaque;
    };
    const Case cases[] = {{0, 1, 0}, {0, 2048, 0}, {0, 2049, 1}, {3, 6150, 0}, {5, 20001, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.end << " opaque " << int(c.opaque));
        std::vector<uint16_t> source(size_t(c.end) * 4);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = vdr::clampedFloatToHalf(float((i * 7919) % 4001) / 1000.0f).bits;
        std::vector<uint8_t> expected(size_t(c.end) * 4, 0xA5), pooled = expected, nested = expected;
        tonemap.convertRow(source.data(), vdr::kPixelRgbaHalf, expected.data(), vdr::kPixelRgba8, c.first, c.end,
                           c.opaque != 0);
        b.convertRow(source.data(), vdr::kPixelRgbaHalf, pooled.data(), vdr::kPixelRgba8, c.first, c.end, c.opaque,
                     nullptr, &tonemap);
        EXPECT_TRUE(pooled == expected);
        vdr::mainPool.loop(
            0, 1,
            [&](int) {
                b.convertRow(source.data(), vdr::kPixelRgbaHalf, nested.data(), vdr::kPixelRgba8, c.first, c.end,
                             c.opaque, nullptr, &tonemap);
            },
            vdr::LoopPerIndex, {}, 0, 0, 0);
        EXPECT_TRUE(nested == expected);
    }
}

// A writer locks each row through the block and then hands its pixels to
// the row callback: written as 8 bits, the row rounds with the thresholds
// of its own number (tone mapped or not, in pieces over the pool or not),
// and pixels the block did not lock round plainly.
TEST(PluginCallbacks, LockedRowsRoundWithTheirRowsThresholds)
{
    vdr::TonemapSettings settings;
    settings.setDefaults();
    int32_t hdrMode = 2;
    vdr::InternalCMS cms;
    cms.selectColorSpace(1);
    vdr::hdr::PostProcessTonemap tonemap(&settings, &hdrMode, &cms);
    PluginParamBlock b;
    vdr::initWriteBlock(b, nullptr, 300.0);
    constexpr int32_t w = 3000, h = 3;
    vdr::StreamImage image(w, h, vdr::kPixelRgbaHalf, true, 0);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(image.lockRow(y, false, 0));
        for (int32_t i = 0; i < w * 4; ++i)
            row[i] = vdr::clampedFloatToHalf(i % 4 == 3 ? 1.0f : 0.4f + 0.0001f * float(i / 4 + 7 * y)).bits;
        image.unlockRow(y);
    }
    for (vdr::hdr::PostProcessTonemap* tm : {&tonemap, static_cast<vdr::hdr::PostProcessTonemap*>(nullptr)})
        for (int32_t y : {2, 0, 1}) {
            SCOPED_TRACE(testing::Message() << "row " << y << (tm ? " tone mapped" : ""));
            const uint8_t* pixels = b.lockRow(&image, y, 1);
            ASSERT_NE(pixels, nullptr);
            std::vector<uint8_t> written(size_t(w) * 4), expected(written.size()), plain(written.size());
            b.convertRow(pixels, vdr::kPixelRgbaHalf, written.data(), vdr::kPixelRgba8, 0, w, 0, &cms, tm);
            ASSERT_TRUE(vdr::convertRowDithered(&cms, tm, pixels, vdr::kPixelRgbaHalf, expected.data(),
                                                vdr::kPixelRgba8, 0, w, false, y));
            EXPECT_TRUE(written == expected);
            const std::vector<uint8_t> copy(pixels, pixels + size_t(w) * 8);
            b.releaseRow(&image, y);
            std::vector<uint8_t> unlocked(written.size());
            b.convertRow(copy.data(), vdr::kPixelRgbaHalf, unlocked.data(), vdr::kPixelRgba8, 0, w, 0, &cms, tm);
            if (tm)
                tm->convertRow(copy.data(), vdr::kPixelRgbaHalf, plain.data(), vdr::kPixelRgba8, 0, w, false);
            else
                vdr::InternalCMS::convertRow(&cms, copy.data(), vdr::kPixelRgbaHalf, plain.data(), vdr::kPixelRgba8,
                                             0, w, false);
            EXPECT_TRUE(unlocked == plain);
            EXPECT_FALSE(written == plain) << "the thresholds round some pixels the other way";
        }
}

// ---- Size rule and save filters ----------------------------------------------------------

TEST(ImagePluginHostSaveFilters, SizeRule)
{
    ImagePluginHost& h = host();
    struct Case {
        int32_t width, height;
        uint32_t type;
        std::vector<int32_t> writable, refused;
    };
    const Case cases[] = {
        {40000, 20000, 4,
         {h.tiffIndex, h.bigTiffIndex, h.psbIndex, h.jpegIndex, h.jpegXlIndex, h.exrIndex, h.hdrIndex, h.dngIndex},
         {h.pngIndex, h.psdIndex, h.bmpIndex}},
        {70000, 1000, 4, {h.tiffIndex, h.jpegXlIndex}, {h.jpegIndex, h.pngIndex}},
        {40000, 40000, 4, {h.bigTiffIndex, h.jpegIndex, h.dngIndex}, {h.tiffIndex, h.pngIndex}},
        {1000, 1000, 4, {h.pngIndex, h.bmpIndex, h.psdIndex}, {}},
    };
    for (const Case& c : cases) {
        for (int32_t e : c.writable)
            EXPECT_TRUE(h.passesSizeLimits(e, c.width, c.height, c.type)) << c.width << "x" << c.height << " " << h.formatName(e);
        for (int32_t e : c.refused)
            EXPECT_FALSE(h.passesSizeLimits(e, c.width, c.height, c.type)) << c.width << "x" << c.height << " " << h.formatName(e);
    }
    EXPECT_EQ(h.entryForSaveFilter(1000, 1000, 4, 1), 0);
    EXPECT_EQ(h.entryForSaveFilter(1000, 1000, 4, 99), 1);
}

TEST(ImagePluginHostSaveFilters, LdrAndHdrLists)
{
    ImagePluginHost& h = host();
    vdr::SaveFormatLists& lists = shared().lists;
    std::vector<int32_t> hdr;
    for (const vdr::FormatItem& item : lists.hdrFileTypeBox)
        hdr.push_back(item.entry);
    EXPECT_EQ(hdr, (std::vector<int32_t>{h.tiffIndex, h.jpegXlIndex, h.bigTiffIndex, h.exrIndex, h.hdrIndex,
                                         h.dngIndex}));
    for (const vdr::FormatItem& item : lists.ldrFileTypeBox) {
        EXPECT_NE(item.entry, h.exrIndex);
        EXPECT_NE(item.entry, h.hdrIndex);
    }
    int writable = 0;
    for (const auto& e : h.entries)
        writable += e.savePosition > 0;
    EXPECT_EQ(int(lists.ldrFileTypeBox.size()), writable - 2);
    EXPECT_EQ(lists.ldrFormatFilters.size(), lists.ldrFileTypeBox.size());
    EXPECT_EQ(lists.ldrFileTypeBox[0].text, "TIFF (*.tif)");
    EXPECT_EQ(shared().save.filterText.rfind(L"TIFF (*.tif;*.tiff)|*.tif;*.tiff|JPEG", 0), 0u);

    // Limits shrink the lists; no limit restores them.
    h.buildSaveFilters(true, true, true, true);
    EXPECT_EQ(lists.hdrFileTypeBox.size(), 5u); // every HDR format but TIFF
    h.buildSaveFilters(false, false, false, false);
    EXPECT_EQ(lists.hdrFileTypeBox.size(), 6u);
}

TEST(DialogState, FormatItemText)
{
    EXPECT_EQ(vdr::formatItemText("TIFF (*.tif;*.tiff)|*.tif;*.tiff"), "TIFF (*.tif)");
    EXPECT_EQ(vdr::formatItemText("Plain description"), "Plain description)");
    EXPECT_EQ(vdr::formatItemText(""), "");
    EXPECT_EQ(vdr::formatItemText("  |*.x"), "");
}

// The plug-ins name their formats in English; the names made of words are
// shown in the user's language, the patterns as they are.
TEST(DialogState, FormatNamesInTheUsersLanguage)
{
    int argc = 1;
    char name[] = "korvane_tests_io";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    const struct {
        const char* filter;
        const char* german;
        const char* french;
    } cases[] = {
        {"JPEG Image (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe", "JPEG-Bild (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe",
         "Image JPEG (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe"},
        {"Windows Bitmap (*.bmp)|*.bmp", "Windows-Bitmap (*.bmp)|*.bmp", "Bitmap Windows (*.bmp)|*.bmp"},
        // A name with brackets of its own.
        {"DNG (Digital Negative) (*.dng)|*.dng", "DNG (Digitales Negativ) (*.dng)|*.dng",
         "DNG (n\u00e9gatif num\u00e9rique) (*.dng)|*.dng"},
        // A format's own name stays.
        {"OpenEXR (*.exr)|*.exr", "OpenEXR (*.exr)|*.exr", "OpenEXR (*.exr)|*.exr"},
        {"Tagged Image File Format (TIFF) (*.tif;*.tiff)|*.tif;*.tiff",
         "Tagged Image File Format (TIFF) (*.tif;*.tiff)|*.tif;*.tiff",
         "Tagged Image File Format (TIFF) (*.tif;*.tiff)|*.tif;*.tiff"},
        // No description in front of the patterns: nothing to translate.
        {"BMP|*.bmp", "BMP|*.bmp", "BMP|*.bmp"},
    };
    korvane::test::TableTranslator french("ImageFormats", {
        {"JPEG-Bild", QStringLiteral("Image JPEG")},
        {"Windows-Bitmap", QStringLiteral("Bitmap Windows")},
        {"DNG (Digitales Negativ)", QStringLiteral("DNG (n\u00e9gatif num\u00e9rique)")},
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(vdr::displayFilterText(c.filter), c.german);
        ASSERT_TRUE(QCoreApplication::installTranslator(&french));
        EXPECT_EQ(vdr::displayFilterText(c.filter), c.french);
        EXPECT_EQ(vdr::formatItemText(vdr::displayFilterText(c.filter)),
                  vdr::formatItemText(c.french));
        QCoreApplication::removeTranslator(&french);
    }
    EXPECT_EQ(vdr::formatDisplayName("JPEG Image"), "JPEG-Bild");
    EXPECT_EQ(vdr::formatDisplayName("BigTIFF"), "BigTIFF");
}

TEST(DialogState, FileTypesPairTheFilterParts)
{
    const struct {
        const wchar_t* filter;
        int result;
        size_t parts;
    } cases[] = {
        {L"A (*.a)|*.a|B (*.b)", 0, 3},
        {L"A (*.a)|*.a|B (*.b)|*.b", 2, 4},
        {L"A (*.a)|*.a|", 1, 2}, // a trailing bar adds no part
        {L"A||B|*.b", 2, 4},     // an empty part between two bars stays
    };
    for (const auto& c : cases) {
        vdr::OpenDialogState open;
        open.filterText = c.filter;
        vdr::SaveImageDialogState save{true};
        save.filterText = c.filter;
        EXPECT_EQ(open.applyFileTypes(), c.result) << vdr::toUtf8(c.filter);
        EXPECT_EQ(save.applyFileTypes(), c.result) << vdr::toUtf8(c.filter);
        EXPECT_EQ(open.filterParts.size(), c.parts) << vdr::toUtf8(c.filter);
        EXPECT_EQ(open.fileTypes != nullptr, c.result > 0) << vdr::toUtf8(c.filter);
        for (int i = 0; i < c.result; ++i) {
            EXPECT_EQ(open.fileTypes[size_t(i)].first, &open.filterParts[size_t(2 * i)]);
            EXPECT_EQ(open.fileTypes[size_t(i)].second, &open.filterParts[size_t(2 * i + 1)]);
        }
    }
    // An empty filter leaves the parts and the types as they were.
    vdr::OpenDialogState open;
    open.filterText = L"A|*.a";
    ASSERT_EQ(open.applyFileTypes(), 1);
    open.filterText.clear();
    EXPECT_EQ(open.applyFileTypes(), vdr::kFileTypesUnchanged);
    EXPECT_EQ(open.filterParts.size(), 2u);
    EXPECT_NE(open.fileTypes, nullptr);
}

TEST(DialogState, DefaultExtensionOfTheTypeIndex)
{
    vdr::SaveImageDialogState save{true};
    save.filterText = L"A (*.a)|*.a|TIFF (*.tif;*.tiff)|*.tif;*.tiff";
    save.applyFileTypes();
    EXPECT_EQ(save.defaultExtension(0), L"");
    EXPECT_EQ(save.defaultExtension(1), L"a");
    EXPECT_EQ(save.defaultExtension(2), L"tif");
    EXPECT_EQ(save.defaultExtension(3), L"");
}

TEST(ImagePluginHostQueries, OptionsDialogsAndIndexChecks)
{
    ImagePluginHost& h = host();
    EXPECT_TRUE(h.hasOptionsDialog(h.jpegIndex));
    EXPECT_FALSE(h.hasOptionsDialog(h.tiffIndex));
    EXPECT_FALSE(h.hasOptionsDialog(-1));
    EXPECT_TRUE(h.showTargetOptions(h.jpegIndex, true, nullptr));
    EXPECT_FALSE(h.showTargetOptions(h.jpegIndex, false, nullptr));
    EXPECT_FALSE(h.showTargetOptions(1000, true, nullptr));
    EXPECT_FALSE(h.canRead(-1));
    EXPECT_EQ(h.formatName(-1), "");
}

} // namespace

namespace {

// ---- The installed host behind the landed callers ---------------------------------

TEST(ImagePluginHostInstalled, HeaderProbesAndJpegPairGoThroughTheInstalledHost)
{
    const std::wstring path = testFile(L"installed.png", "KVTEST 7 5 4096 1\n");
    vdr::ImageFileSource source(path, nullptr, true, true, 0);
    EXPECT_FALSE(source.readHeader()); // no host yet
    EXPECT_EQ(source.status, vdr::ImageFileSource::statusHeaderFailed);

    vdr::setImagePluginHost(std::make_unique<ImagePluginHost>(nullptr, nullptr, nullptr));
    vdr::ImageFileSource probed(path, nullptr, true, true, 0);
    ASSERT_TRUE(probed.readHeader());
    EXPECT_EQ(probed.header.width, 7);
    EXPECT_EQ(probed.sourcePixelType, 4096);
    uint8_t pixels[16] = {};
    int32_t size = 0;
    void* bytes = vdr::uiCallbacks->ui.encodeJpeg(pixels, 2, 2, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3);
    vdr::uiCallbacks->ui.freeJpeg(bytes);

    vdr::setImagePluginHost(nullptr);
    EXPECT_EQ(vdr::uiCallbacks->ui.encodeJpeg(pixels, 2, 2, &size), nullptr);
    vdr::platform::fileSystem().remove(path);
}

// ---- Boxes of the BMP writers ---------------------------------------------------------

// The titles of the boxes shown, recorded from the box entry while a
// RecordedBoxes lives (each case starts with none).
std::vector<std::wstring> boxTitles;

class RecordedBoxes {
public:
    RecordedBoxes() : saved_(vdr::coreUiCallbacks.ui.criticalBox)
    {
        boxTitles.clear();
        vdr::coreUiCallbacks.ui.criticalBox = [](const wchar_t*, const wchar_t* title) {
            boxTitles.push_back(title);
            return 0;
        };
    }
    ~RecordedBoxes()
    {
        vdr::coreUiCallbacks.ui.criticalBox = saved_;
        boxTitles.clear();
    }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

private:
    decltype(vdr::coreUiCallbacks.ui.criticalBox) saved_;
};

TEST(BmpWriterBox, WriteFailureShowsTheBoxOnTheGuiThreadOnly)
{
    const RecordedBoxes boxes;
    vdr::tbaseImageData image(2, 2, vdr::kPixelRgba8);
    std::memset(image.getRow(0), 0, 8);
    std::memset(image.getRow(1), 0, 8);
    EXPECT_FALSE(vdr::saveBmp(image, L"/nonexistent-folder/x.bmp", true));
    ASSERT_EQ(boxTitles.size(), 1u);
    EXPECT_EQ(boxTitles[0], L"Fehler!");
    // A pool worker's failure goes to the job log instead. A queued task
    // always runs on a worker (a loop may run on the calling thread when
    // the pool is busy).
    bool workerFailed = false;
    bool onWorker = false;
    vdr::mainPool.enqueue([&] {
        onWorker = !vdr::ThreadPool::isControllingThread();
        workerFailed = !vdr::saveBmp(image, L"/nonexistent-folder/y.bmp", true);
    });
    vdr::mainPool.waitAll();
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(workerFailed);
    EXPECT_EQ(boxTitles.size(), 1u);
    vdr::tbaseImageData grey(2, 2, vdr::kPixelGray8);
    EXPECT_FALSE(vdr::saveBmp(grey, tempPath(L"grey.bmp"), true)); // no box for a refused depth
    EXPECT_EQ(boxTitles.size(), 1u);
}

} // namespace
