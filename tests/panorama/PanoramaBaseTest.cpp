#include "panorama/PanoramaBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/PixelTypes.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/ImagePluginHost.h"
#include "panorama/PanoramaState.h"
#include "panorama/TemporaryFiles.h"
#include "platform/DynamicLibrary.h"
#include "render/blend/InsertedGraphics.h"
#include "platform/FileSystem.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"
#include "support/TestPanorama.h"
#include "threading/ThreadPool.h"

namespace {

using korvane::test::TestPanorama;
namespace fs = std::filesystem;

// The error boxes the loading shows, recorded.
std::vector<std::wstring> boxes;

int32_t recordBox(const wchar_t* text, const wchar_t*)
{
    boxes.emplace_back(text);
    return 0;
}

// Files are read through the plug-in host over the stand-in plug-in staged
// in fixtures/io below the test binaries; one text line describes each image.
class PanoramaLoading : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vdr::platform::setProgramFolder(vdr::platform::programFolder() + L"fixtures/");
        host = std::make_unique<korvane::test::InstalledPluginHost>();
        vdr::platform::setProgramFolder(L"");
    }
    static void TearDownTestSuite()
    {
        host.reset();
    }

    void SetUp() override
    {
        boxes.clear();
        savedProgress = vdr::uiCallbacks->progress;
        vdr::uiCallbacks->progress.errorOverProgress = &recordBox;
    }
    void TearDown() override
    {
        vdr::testing::setLoadFileHook(nullptr);
        vdr::uiCallbacks->progress = savedProgress;
        for (const std::wstring& path : made)
            vdr::platform::fileSystem().remove(path);
    }

    // extra: the stand-in's further words (" icc", " date=...", " gps=...").
    std::wstring file(const std::wstring& name, int width = 8, int height = 6, const char* extra = "",
                      int pixelType = 4)
    {
        const std::wstring path = korvane::test::testTempFolder() + L"load-" + name;
        FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fprintf(f, "KVTEST %d %d %d 1%s\n", width, height, pixelType, extra);
            std::fclose(f);
        }
        made.push_back(path);
        return path;
    }

    std::wstring missing(const std::wstring& name) { return korvane::test::testTempFolder() + L"missing-" + name; }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    vdr::UiProgressCallbacks savedProgress;
    std::vector<std::wstring> made;
};

std::unique_ptr<korvane::test::InstalledPluginHost> PanoramaLoading::host;

TEST(PanoramaBase, ANewPanoramaIsEmpty)
{
    TestPanorama panorama(7);
    EXPECT_TRUE(panorama.images.empty());
    EXPECT_EQ(panorama.state->stage, 0);
    EXPECT_EQ(panorama.state->documentNumber, 7);
    EXPECT_EQ(panorama.kind, vdr::kPanoramaSingleRow);
    EXPECT_EQ(panorama.lastCanvasSize[0], 0);
    EXPECT_EQ(panorama.lastCanvasSize[1], 0);
    EXPECT_EQ(double(panorama.angleRange.extent[0]), 0.0);
    EXPECT_EQ(double(panorama.angleRange.extent[1]), 0.0);
    EXPECT_EQ(double(panorama.angleRange.extent[2]), 0.0);
    EXPECT_EQ(double(panorama.angleRange.extent[3]), 0.0);
    ASSERT_NE(panorama.graphics, nullptr);
    EXPECT_TRUE(panorama.graphics->items.empty());
    EXPECT_TRUE(panorama.graphics->enabled);
    EXPECT_EQ(panorama.graphics->currentIndex, -1);
    ASSERT_NE(panorama.hotspots, nullptr);
    EXPECT_EQ(panorama.hotspotsSecond, nullptr);
}

TEST(PanoramaBase, OutputProjectionByKind)
{
    TestPanorama panorama;
    const struct {
        int32_t kind;
        int32_t cylindrical;
        uint8_t spherical;
        int32_t projection;
    } cases[] = {
        {vdr::kPanoramaMultiRow, 0, 0, vdr::kProjectionSpherical},
        {vdr::kPanoramaMultiRow, 1, 1, vdr::kProjectionCylindrical},
        {vdr::kPanoramaPlanar, 1, 1, vdr::kProjectionPlanar},
        {vdr::kPanoramaSingleRow, 1, 0, vdr::kProjectionCylindrical},
        {vdr::kPanoramaSingleRow, 0, 1, vdr::kProjectionSpherical},
    };
    for (const auto& c : cases) {
        panorama.kind = c.kind;
        panorama.options->cylindricalOutput = c.cylindrical;
        panorama.options->layout.spherical = c.spherical;
        EXPECT_EQ(panorama.outputProjection(), c.projection) << c.kind << " " << c.cylindrical;
    }
}

TEST(PanoramaState, ResetKeepsTheDocumentFieldsAndSetsStageOne)
{
    vdr::PanoramaState state;
    EXPECT_EQ(state.documentNumber, -1);
    EXPECT_EQ(state.lastLdrFormat, -1);
    EXPECT_EQ(state.lastHdrFormat, -1);
    EXPECT_EQ(state.hdrKind, 3);
    EXPECT_EQ(state.flags, 1);
    state.documentNumber = 4;
    state.lastLdrFormat = 2;
    state.lastHdrFormat = 1;
    state.hasProjectFile = 1;
    state.modified = 1;
    state.imagesPresent = true;
    state.classicAlignment = true;
    state.renderStale = state.renderedExtentValid = state.realignPending = 1;
    state.stage = 12;
    state.viewTab = 2;
    state.flags = vdr::PanoramaState::kReferenceLock;
    state.stacksChecked = state.renderStarted = true;
    state.lastRender.shift = 5;
    state.lastRender.range[3] = 90.0;
    state.reset();
    EXPECT_EQ(state.documentNumber, 4);
    EXPECT_EQ(state.lastLdrFormat, 2);
    EXPECT_EQ(state.lastHdrFormat, 1);
    EXPECT_EQ(state.hasProjectFile, 1);
    EXPECT_EQ(state.modified, 1);
    EXPECT_TRUE(state.imagesPresent);
    EXPECT_TRUE(state.classicAlignment);
    EXPECT_EQ(state.renderStale + state.renderedExtentValid + state.realignPending, 0);
    EXPECT_EQ(state.stage, 1);
    EXPECT_EQ(state.viewTab, 0);
    EXPECT_EQ(state.flags, 1);
    EXPECT_FALSE(state.stacksChecked || state.renderStarted);
    EXPECT_EQ(state.lastRender.shift, 0);
    EXPECT_EQ(state.lastRender.range[3], 0.0);
}

TEST_F(PanoramaLoading, AnEmptyListGivesStageOne)
{
    TestPanorama panorama;
    std::vector<std::wstring> files;
    EXPECT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
    EXPECT_EQ(panorama.state->stage, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PanoramaLoading, LaterStagesRefuse)
{
    TestPanorama panorama;
    panorama.state->stage = 2;
    std::vector<std::wstring> files{file(L"a.tif")};
    EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
    EXPECT_TRUE(panorama.images.empty());
    EXPECT_EQ(panorama.state->stage, 2);
}

TEST_F(PanoramaLoading, AnEarlierFileStillLoadsWhenALaterOneFailsFirst)
{
    // File 1 starts late, after the missing file 2 has been found: every
    // readable file is still added, in list order.
    vdr::testing::setLoadFileHook([](int32_t index, const std::wstring&) {
        if (index == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    TestPanorama panorama;
    std::vector<std::wstring> files{file(L"e.tif", 8, 6), file(L"f.tif", 10, 4), missing(L"g.tif"),
                                    file(L"h.tif", 12, 6)};
    EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
    ASSERT_EQ(panorama.images.size(), 3u);
    EXPECT_EQ(panorama.images[1]->workImage->width, 10);
    EXPECT_EQ(panorama.images[2]->workImage->width, 12);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Datei " + files[2] + L" nicht gefunden!");
}

TEST_F(PanoramaLoading, KeepsTheFilesAroundAMissingThirdFile)
{
    TestPanorama panorama;
    std::vector<std::wstring> files{file(L"a.tif", 8, 6), file(L"b.tif", 10, 4), missing(L"c.tif"), file(L"d.tif")};
    EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
    ASSERT_EQ(panorama.images.size(), 3u);
    EXPECT_EQ(panorama.images[0]->workImage->width, 8);
    EXPECT_EQ(panorama.images[1]->workImage->width, 10);
    EXPECT_EQ(panorama.images[2]->workImage->width, 8);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Datei " + files[2] + L" nicht gefunden!");
    EXPECT_EQ(panorama.lastLoadFailure, boxes[0]);
    EXPECT_EQ(panorama.state->stage, 1);
    EXPECT_EQ(panorama.lastCanvasSize[0], 26);
    EXPECT_EQ(panorama.lastCanvasSize[1], 6);
    EXPECT_TRUE(panorama.state->modified);

    // Quiet runs show nothing, but keep the texts.
    TestPanorama quiet;
    EXPECT_FALSE(quiet.loadImages(files, true, nullptr, 3, true));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(quiet.images.size(), 3u);
    ASSERT_EQ(quiet.loadFailures.size(), 1u);
    EXPECT_EQ(quiet.loadFailures[0], L"Datei " + files[2] + L" nicht gefunden!");
}

TEST_F(PanoramaLoading, EveryReadableFileIsKeptAndEveryUnreadableOneNamedInOneBox)
{
    // "good" files are images; "bad" ones are no image of a known format,
    // "gone" ones are missing.
    const struct {
        const char* name;
        std::vector<const char*> list;
    } cases[] = {
        {"a bad first file", {"bad", "good", "good"}},
        {"a bad file between two good ones", {"good", "bad", "good"}},
        {"a bad last file", {"good", "good", "bad"}},
        {"a missing first file", {"gone", "good"}},
        {"two bad and one missing", {"bad", "good", "gone", "bad", "good"}},
        {"nothing readable", {"bad", "gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        std::vector<std::wstring> files;
        std::vector<int> goodWidths;
        std::wstring expected;
        for (size_t i = 0; i < c.list.size(); ++i) {
            const std::string kind = c.list[i];
            const std::wstring name = std::to_wstring(i) + L".tif";
            if (kind == "good") {
                goodWidths.push_back(int(8 + i));
                files.push_back(file(L"good-" + name, goodWidths.back(), 6));
                continue;
            }
            if (kind == "gone") {
                files.push_back(missing(name));
            } else {
                files.push_back(file(L"bad-" + name));
                std::ofstream(vdr::platform::toNativePath(files.back()), std::ios::trunc) << "no image\n";
            }
            if (!expected.empty())
                expected += L"\n\n";
            expected += kind == "gone" ? L"Datei " + files.back() + L" nicht gefunden!"
                                       : L"Unbekanntes Bildformat in Datei " + files.back() + L" !";
        }
        TestPanorama panorama;
        EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
        ASSERT_EQ(panorama.images.size(), goodWidths.size());
        for (size_t i = 0; i < goodWidths.size(); ++i)
            EXPECT_EQ(panorama.images[i]->workImage->width, goodWidths[i]);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], expected);
        EXPECT_EQ(panorama.state->stage, 1);
    }
}

TEST_F(PanoramaLoading, AFailedRunNamesItsFirstFilesAndCountsTheRest)
{
    const size_t named = vdr::PanoramaBase::kNamedLoadFailures;
    std::vector<std::wstring> files{file(L"kept.tif")};
    for (size_t i = 0; i < named + 3; ++i)
        files.push_back(missing(std::to_wstring(i) + L".tif"));
    TestPanorama panorama;
    EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
    EXPECT_EQ(panorama.images.size(), 1u);
    EXPECT_EQ(panorama.loadFailures.size(), named + 3);
    ASSERT_EQ(boxes.size(), 1u);
    std::wstring expected;
    for (size_t i = 0; i < named; ++i)
        expected += (i ? L"\n\n" : L"") + (L"Datei " + files[i + 1] + L" nicht gefunden!");
    expected += L"\n\nWeitere 3 Dateien konnten nicht geladen werden.";
    EXPECT_EQ(boxes[0], expected);
}

TEST_F(PanoramaLoading, WorkScaleOfASingleRowPanoramaFromItsFirstImage)
{
    const struct {
        int width, height, megapixels;
        double scale;
    } cases[] = {
        {1000, 1000, 3, 1.0},       // below the limit
        {1000, 1000, 1, 1.0},       // at the limit: 1 / sqrt(1)
        {2000, 1000, 1, 0.70710678118654752},
        {1000, 1000, 0, 0.5},       // no limit: the scale is left alone
        {6000, 4000, 3, 0.35355339059327373}, // 24 megapixels at 3: 1 / sqrt(8)
    };
    for (const auto& c : cases) {
        TestPanorama panorama;
        panorama.options->workScale = 0.5;
        std::vector<std::wstring> files{file(L"big.tif", c.width, c.height)};
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, c.megapixels, false));
        EXPECT_DOUBLE_EQ(panorama.options->workScale, c.scale) << c.width << "x" << c.height << " " << c.megapixels;
    }
}

TEST_F(PanoramaLoading, ReloadReadsTheSameFilesAtStageOneOnly)
{
    TestPanorama panorama;
    std::vector<std::wstring> files{file(L"r1.tif", 5, 4), file(L"r2.tif", 7, 4)};
    ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
    // Held, so that the reload's new image cannot be made in the memory the
    // old one freed: the allocator may hand it out again, depending on
    // which thread makes the new one.
    vdr::InputImage* before = panorama.images[0];
    before->addReference();
    const bool reloaded = panorama.reloadImages();
    const bool fresh = panorama.images.size() == 2u && panorama.images[0] != before;
    const bool oldOneFreed = vdr::InputImage::releaseReference(before);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(oldOneFreed) << "the reload lets the old image go";
    ASSERT_EQ(panorama.images.size(), 2u);
    EXPECT_TRUE(fresh) << "the first file is read into a new image";
    EXPECT_EQ(panorama.images[0]->workImage->width, 5);
    EXPECT_EQ(panorama.images[1]->workImage->width, 7);
    EXPECT_EQ(panorama.state->stage, 1);
    panorama.state->stage = 2;
    EXPECT_FALSE(panorama.reloadImages());
}

TEST_F(PanoramaLoading, DefaultSaveFormatsFromTheDocumentTheFirstImageAndTheSettings)
{
    const vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const vdr::AppSettings saved = vdr::appSettings;
    const struct {
        const wchar_t* first;
        int32_t pixelType;
        int32_t ldrSetting, hdrSetting;
        int32_t lastLdr, lastHdr;
        int32_t ldr, hdr;
    } cases[] = {
        {L"p.png", vdr::kPixelRgba8, 0, 1, -1, -1, host.jpegIndex, host.exrIndex},
        {L"p.png", vdr::kPixelRgba16, 0, 0, -1, -1, host.tiffIndex, host.tiffIndex},
        {L"p.psd", vdr::kPixelRgba8, 0, 2, -1, -1, host.psdIndex, host.hdrIndex},
        {L"p.psd", vdr::kPixelRgba8, 4, 1, -1, -1, host.pngIndex, host.exrIndex},
        {L"p.png", vdr::kPixelRgba8, 5, 1, 3, 9, 3, 9},
    };
    for (const auto& c : cases) {
        vdr::appSettings.exportFormats.ldrOutputFormat = c.ldrSetting;
        vdr::appSettings.exportFormats.hdrOutputFormat = c.hdrSetting;
        TestPanorama panorama;
        std::vector<std::wstring> files{file(c.first)};
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
        panorama.state->lastLdrFormat = c.lastLdr;
        panorama.state->lastHdrFormat = c.lastHdr;
        int32_t ldr = -2, hdr = -2;
        panorama.defaultSaveFormats(c.pixelType, ldr, hdr);
        EXPECT_EQ(ldr, c.ldr) << c.first << " " << c.ldrSetting;
        EXPECT_EQ(hdr, c.hdr) << c.first << " " << c.hdrSetting;
    }
    vdr::appSettings = saved;
}

// Task 0 settles the panorama's first file; whatever happens to it, the other
// tasks waiting for it are released and the run ends.
TEST_F(PanoramaLoading, NeverHangsWhenTheFirstFileIsLateOrFails)
{
    const struct {
        const char* name;
        int workers;
        const wchar_t* extension;
        bool throwFirst;
    } cases[] = {
        {"one worker", 1, L".tif", false},
        {"eight workers", 8, L".tif", false},
        {"chunked DNG set", 8, L".dng", false},
        {"first file throws", 8, L".tif", true},
        {"first file throws, one worker", 1, L".tif", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        vdr::stopThreadPools();
        vdr::startThreadPools(c.workers);
        std::vector<std::wstring> files;
        for (int i = 0; i < 10; ++i)
            files.push_back(i == 1 ? missing(std::to_wstring(i) + c.extension)
                                   : file(std::to_wstring(i) + c.extension));
        const bool throwFirst = c.throwFirst;
        vdr::testing::setLoadFileHook([throwFirst](int32_t index, const std::wstring&) {
            if (index != 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (throwFirst)
                throw std::runtime_error("reader failed");
        });
        TestPanorama panorama;
        EXPECT_FALSE(panorama.loadImages(files, true, nullptr, 3, false));
        EXPECT_EQ(panorama.images.size(), throwFirst ? 8u : 9u);
        EXPECT_TRUE(panorama.state->imagesPresent);
        EXPECT_EQ(panorama.state->stage, 1);
        ASSERT_EQ(boxes.size(), 1u);
        // One box names every file that failed, in list order.
        const std::wstring gone = L"Datei " + files[1] + L" nicht gefunden!";
        EXPECT_EQ(boxes[0], throwFirst ? L"Fehler beim Laden von " + files[0] + L" !\n\n" + gone : gone);
        vdr::testing::setLoadFileHook(nullptr);
    }
    vdr::stopThreadPools();
    vdr::startThreadPools(korvane::test::kPoolWorkers);
}

TEST_F(PanoramaLoading, DestroyingRemovesOnlyItsOwnCacheFiles)
{
    const std::wstring folder = korvane::test::testTempFolder();
    const std::wstring cache = folder + L"pan-cache.bmp";
    const std::wstring kept = folder + L"pan-kept.bmp";
    const std::wstring foreign = folder + L"pan-foreign.bmp";
    const fs::path outsideFolder = fs::path(vdr::platform::toNativePath(folder)).parent_path().parent_path();
    const std::wstring outside = vdr::platform::fromNativePath((outsideFolder / "pan-outside.bmp").native());
    for (const std::wstring& path : {cache, kept, foreign, outside}) {
        std::FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        made.push_back(path);
    }
    vdr::noteCreatedTemporaryFile(cache);
    vdr::noteCreatedTemporaryFile(kept);
    vdr::noteCreatedTemporaryFile(outside);
    {
        TestPanorama panorama;
        std::vector<std::wstring> files{file(L"x.tif"), file(L"y.tif")};
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
        vdr::PanoImage& first = *panorama.images[0]->workImage;
        first.sourceInfo.workFile.path = cache;
        first.sourceInfo.workFile.keepFile = false;
        first.sourceInfo.singleRowFile.path = kept;
        first.sourceInfo.singleRowFile.keepFile = true;
        vdr::PanoImage& second = *panorama.images[1]->workImage;
        second.sourceInfo.workFile.path = foreign;
        second.sourceInfo.workFile.keepFile = false;
        second.sourceInfo.singleRowFile.path = outside;
        second.sourceInfo.singleRowFile.keepFile = false;
    }
    EXPECT_FALSE(fs::exists(vdr::platform::toNativePath(cache)));
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(kept)));
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(foreign)));
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(outside)));
}


TEST_F(PanoramaLoading, OnlyTheFirstRunOfANewPanoramaSetsTheWorkingProfile)
{
    // A Lab profile stands for whatever the document held before a run: the
    // first file of a new panorama replaces it (the stand-in's files carry
    // no usable profile, so that gives sRGB), a later run leaves it.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(lab, nullptr, &size));
    std::vector<uint8_t> labBytes(size);
    ASSERT_TRUE(cmsSaveProfileToMem(lab, labBytes.data(), &size));
    cmsCloseProfile(lab);
    auto holdsLab = [&](const TestPanorama& p) {
        const vdr::IccProfileData& e = p.colorManagement->profiles.embedded;
        return e.length == int32_t(labBytes.size()) && std::equal(labBytes.begin(), labBytes.end(), e.bytes);
    };
    const struct {
        const char* first;
        const char* second;
        bool setBeforeSecond; // else before the first run
        bool labAfter;
    } cases[] = {
        {" icc", "", false, false},
        {"", "", false, false},
        {"", " icc", true, true},
        {" icc", "", true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        TestPanorama panorama;
        if (!c.setBeforeSecond)
            panorama.colorManagement->setWorkingProfile(labBytes.data(), int32_t(labBytes.size()));
        std::vector<std::wstring> files{file(L"wp" + std::to_wstring(n) + L"a.tif", 8, 6, c.first)};
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
        if (c.setBeforeSecond) {
            EXPECT_FALSE(holdsLab(panorama));
            panorama.colorManagement->setWorkingProfile(labBytes.data(), int32_t(labBytes.size()));
            std::vector<std::wstring> more{file(L"wp" + std::to_wstring(n) + L"b.tif", 8, 6, c.second)};
            ASSERT_TRUE(panorama.loadImages(more, true, nullptr, 3, false));
            EXPECT_EQ(panorama.images.size(), 2u);
        }
        EXPECT_EQ(holdsLab(panorama), c.labAfter);
        ++n;
    }
}

TEST_F(PanoramaLoading, TheFirstImageWithAPositionGivesThePanoramaItsLocation)
{
    TestPanorama panorama;
    std::vector<std::wstring> files{file(L"g1.tif", 8, 6, " exif"), file(L"g2.tif", 8, 6, " gps=10"),
                                    file(L"g3.tif", 8, 6, " gps=20")};
    ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
    EXPECT_TRUE(panorama.metadata->geotag.positionValid);
    EXPECT_DOUBLE_EQ(panorama.metadata->geotag.latitude, 10.0);
    std::vector<std::wstring> more{file(L"g4.tif", 8, 6, " gps=30")};
    ASSERT_TRUE(panorama.loadImages(more, true, nullptr, 3, false));
    EXPECT_DOUBLE_EQ(panorama.metadata->geotag.latitude, 10.0);

    TestPanorama without;
    std::vector<std::wstring> plain{file(L"g5.tif", 8, 6, " exif")};
    ASSERT_TRUE(without.loadImages(plain, true, nullptr, 3, false));
    EXPECT_FALSE(without.metadata->geotag.positionValid);
}

// Replacement: three loaded images of 8 x 6, some selected, and new files.
class PanoramaReplacing : public PanoramaLoading {
protected:
    void SetUp() override
    {
        PanoramaLoading::SetUp();
        panorama = std::make_unique<TestPanorama>();
        std::vector<std::wstring> files{file(L"o0.tif", 8, 6, dates[0]), file(L"o1.tif", 8, 6, dates[1]),
                                        file(L"o2.tif", 8, 6, dates[2])};
        ASSERT_TRUE(panorama->loadImages(files, true, nullptr, 3, false));
        originals = files;
    }
    void TearDown() override
    {
        panorama.reset();
        PanoramaLoading::TearDown();
    }
    std::wstring pathOf(size_t i) const { return panorama->images[i]->image->sourceInfo.source.path; }

    const char* dates[3] = {" date=2021:05:01_10:00:00", " date=2021:05:01_11:00:00", " date=2021:05:01_12:00:00"};
    std::unique_ptr<TestPanorama> panorama;
    std::vector<std::wstring> originals;
};

TEST_F(PanoramaReplacing, ConsumesOneFilePerSelectedImage)
{
    const struct {
        std::vector<int> selected;
        int files;
        int32_t result;
        std::vector<int> replacedBy; // per image: index of its new file, -1 unchanged
    } cases[] = {
        {{0, 2}, 3, 2, {0, -1, 1}},
        {{0, 2}, 1, 1, {0, -1, -1}},
        {{1}, 2, 1, {-1, 0, -1}},
        {{}, 2, 0, {-1, -1, -1}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        SetUp();
        for (const int i : c.selected)
            panorama->images[size_t(i)]->selected = true;
        std::vector<std::wstring> files;
        for (int k = 0; k < c.files; ++k)
            files.push_back(file(L"n" + std::to_wstring(n) + L"_" + std::to_wstring(k) + L".tif"));
        const std::vector<std::wstring> given = files;
        EXPECT_EQ(panorama->replaceImages(files), c.result);
        for (size_t i = 0; i < 3; ++i) {
            const std::wstring expected = c.replacedBy[i] < 0 ? originals[i] : given[size_t(c.replacedBy[i])];
            EXPECT_EQ(pathOf(i), expected) << i;
            EXPECT_EQ(panorama->images[i]->workImage->sourceInfo.source.path, expected) << i;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(panorama->state->modified);
        TearDown();
        ++n;
    }
    SetUp();
}

TEST_F(PanoramaReplacing, SwappedCaptureTimesAreAppliedInMatchingOrder)
{
    panorama->images[0]->selected = true;
    panorama->images[1]->selected = true;
    const std::wstring late = file(L"late.tif", 8, 6, " date=2021:05:01_11:01:00");
    const std::wstring early = file(L"early.tif", 8, 6, " date=2021:05:01_10:01:00");
    std::vector<std::wstring> files{late, early};
    EXPECT_EQ(panorama->replaceImages(files), 2);
    EXPECT_EQ(files, (std::vector<std::wstring>{early, late}));
    EXPECT_EQ(pathOf(0), early);
    EXPECT_EQ(pathOf(1), late);
    // The listed images carry the new files' metadata.
    std::string when;
    ASSERT_NE(panorama->images[0]->metadata.exif, nullptr);
    ASSERT_TRUE(panorama->images[0]->metadata.exif->dateTimeOriginal(when));
    EXPECT_EQ(when, "2021:05:01 10:01:00");

    // A file without a date leaves the order as given.
    const std::wstring undated = file(L"undated.tif");
    std::vector<std::wstring> mixed{late, undated};
    const std::vector<std::wstring> given = mixed;
    panorama->orderFilesByCaptureTime(mixed);
    EXPECT_EQ(mixed, given);
}

TEST_F(PanoramaReplacing, AnotherSizeIsRefusedAndTheImageKeepsEverything)
{
    panorama->images[0]->selected = true;
    ASSERT_TRUE(panorama->backupAll(panorama->workBackupPrefix(), false));
    const std::wstring cache = panorama->images[0]->workImage->sourceInfo.workFile.path;
    std::vector<std::wstring> files{file(L"wide.tif", 10, 6)};
    EXPECT_EQ(panorama->replaceImages(files), -1);
    EXPECT_EQ(pathOf(0), originals[0]);
    EXPECT_EQ(panorama->images[0]->image->width, 8);
    EXPECT_EQ(panorama->images[0]->workImage->sourceInfo.workFile.path, cache);
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(cache)));
}

TEST_F(PanoramaReplacing, AMissingFileIsNamedAndTheOthersStillReplace)
{
    panorama->images[0]->selected = true;
    panorama->images[1]->selected = true;
    std::vector<std::wstring> files{missing(L"r.tif"), file(L"r2.tif")};
    const std::vector<std::wstring> given = files;
    EXPECT_EQ(panorama->replaceImages(files), 2);
    EXPECT_EQ(pathOf(0), originals[0]);
    EXPECT_EQ(pathOf(1), given[1]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fehler beim Laden von " + given[0] + L" !");
}

TEST_F(PanoramaReplacing, ACancelStopsAtOnce)
{
    panorama->images[0]->selected = true;
    vdr::uiCallbacks->progress.isCancelled = [] { return true; };
    std::vector<std::wstring> files{file(L"c.tif")};
    EXPECT_EQ(panorama->replaceImages(files), -3);
    EXPECT_EQ(pathOf(0), originals[0]);
}

TEST_F(PanoramaReplacing, PairsToRedoOnceTheDetailsAreAligned)
{
    // Each case replaces one image twice into the same list: a pair is
    // listed once.
    const struct {
        int32_t stage;
        int32_t index;
        std::vector<int32_t> pairs;
    } cases[] = {{8, 1, {0, 1}}, {8, 0, {0}}, {8, 2, {1}}, {7, 1, {}}, {9, 2, {1}}, {5, 1, {}}};
    for (const auto& c : cases) {
        panorama->state->stage = c.stage;
        std::vector<int32_t> pairs;
        for (int round = 0; round < 2; ++round) {
            auto fresh = std::make_unique<vdr::InputImage>(file(L"p.tif"), nullptr, false, 0,
                                                           &panorama->colorManagement->cms);
            EXPECT_EQ(panorama->replaceImage(fresh.get(), c.index, true, &pairs), 1);
        }
        EXPECT_EQ(pairs, c.pairs) << c.stage << " " << c.index;
    }
}

TEST_F(PanoramaReplacing, AtStageTwoTheWorkImageBackupIsWrittenAgain)
{
    const std::wstring prefix = panorama->workBackupPrefix();
    ASSERT_TRUE(panorama->backupAll(prefix, false));
    panorama->state->stage = 2;
    const std::wstring backup = panorama->images[1]->workImage->sourceInfo.workFile.path;
    EXPECT_EQ(backup, prefix + L"1.bmp");
    auto bytes = [](const std::wstring& path) {
        std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(backup);
    ASSERT_FALSE(before.empty());
    // 16-bit pixels of the stand-in differ from its 8-bit ones in blue.
    auto fresh = std::make_unique<vdr::InputImage>(file(L"deep.tif", 8, 6, "", 4096), nullptr, false, 0,
                                                   &panorama->colorManagement->cms);
    ASSERT_EQ(fresh->loadStatus, vdr::inputLoadOk);
    EXPECT_EQ(panorama->replaceImage(fresh.get(), 1, true), 1);
    EXPECT_EQ(panorama->images[1]->workImage->sourceInfo.workFile.path, backup);
    EXPECT_NE(bytes(backup), before);
    EXPECT_TRUE(vdr::isOwnTemporaryFile(backup));
}

TEST_F(PanoramaReplacing, WorkImageBackupsAndSourceCachesLiveInTheTempFolderUntilThePanoramaGoes)
{
    const std::wstring prefix = panorama->workBackupPrefix();
    char expected[128];
    std::snprintf(expected, sizeof expected, "pan%llx_%d_%llx_oi_",
                  static_cast<unsigned long long>(vdr::uiProcessId()), panorama->state->documentNumber,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(panorama.get())));
    EXPECT_EQ(prefix, vdr::uiTempFolder() + vdr::fromUtf8(expected));
    ASSERT_TRUE(panorama->backupAll(prefix, true));
    std::vector<std::wstring> written;
    for (size_t i = 0; i < 3; ++i) {
        const vdr::LinkedFileRef& ref = panorama->images[i]->workImage->sourceInfo.singleRowFile;
        EXPECT_EQ(ref.path, prefix + std::to_wstring(i) + L".bmp");
        EXPECT_FALSE(ref.keepFile);
        EXPECT_EQ(ref.orientation, 0);
        EXPECT_EQ(ref.extra, -1);
        EXPECT_EQ(ref.width, 8);
        EXPECT_EQ(ref.height, 6);
        EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(ref.path)));
        written.push_back(ref.path);
    }

    // A file of an ordinary format is read back from itself; a DNG source
    // is cached once as a BMP of its own.
    vdr::PanoImage& plain = *panorama->images[0]->image;
    EXPECT_TRUE(panorama->cacheSourceImage(&plain, 6));
    EXPECT_TRUE(plain.sourceInfo.workFile.keepFile);
    EXPECT_TRUE(plain.sourceInfo.workFile.path.empty());
    EXPECT_EQ(plain.sourceInfo.workFile.orientation, 6);
    std::vector<std::wstring> dng{file(L"s.dng")};
    ASSERT_TRUE(panorama->loadImages(dng, true, nullptr, 3, false));
    vdr::PanoImage& raw = *panorama->images[3]->image;
    EXPECT_TRUE(panorama->cacheSourceImage(&raw, 6));
    const vdr::LinkedFileRef& cached = raw.sourceInfo.workFile;
    EXPECT_FALSE(cached.keepFile);
    EXPECT_EQ(cached.orientation, 0);
    EXPECT_EQ(cached.width, 8);
    EXPECT_NE(cached.path.find(L"_ffs_"), std::wstring::npos);
    EXPECT_EQ(cached.path.rfind(vdr::uiTempFolder() + L"pan", 0), 0u);
    EXPECT_TRUE(fs::exists(vdr::platform::toNativePath(cached.path)));
    written.push_back(cached.path);

    panorama.reset();
    for (const std::wstring& path : written)
        EXPECT_FALSE(fs::exists(vdr::platform::toNativePath(path))) << vdr::toUtf8(path);
}

} // namespace

namespace {

TEST_F(PanoramaReplacing, ResetReturnsToTheLoadedImages)
{
    TestPanorama& p = *panorama;
    ASSERT_TRUE(p.backupAll(p.workBackupPrefix(), false));
    std::vector<std::wstring> backups;
    for (vdr::InputImage* image : p.images)
        backups.push_back(image->workImage->sourceInfo.workFile.path);
    p.state->stage = 10;
    p.state->hdrKind = 1;
    p.state->viewTab = 2;
    p.state->flags = vdr::PanoramaState::kReferenceLock;
    p.state->classicAlignment = true;
    p.angleRange.extent[1] = 360.0;
    p.resultHistory.addScaleStep(10, 10);
    p.images[0]->geometry.fieldOfView = 80.0;
    p.options->viewerStartView.assign(48, 1);

    p.angleSet = true; // an imported panorama image is left as it is
    p.reset();
    EXPECT_EQ(p.state->stage, 10);
    p.angleSet = false;

    p.reset();
    EXPECT_EQ(p.state->stage, 1);
    EXPECT_EQ(p.state->hdrKind, 3);
    EXPECT_EQ(p.state->viewTab, 0);
    EXPECT_EQ(p.state->flags, 1);
    EXPECT_TRUE(p.state->classicAlignment);
    EXPECT_TRUE(p.state->imagesPresent);
    EXPECT_EQ(p.images.size(), 3u);
    EXPECT_EQ(double(p.angleRange.extent[1]), 0.0); // a copy: the record is packed
    EXPECT_TRUE(p.resultHistory.empty());
    EXPECT_EQ(p.images[0]->geometry.fieldOfView, 45.0);
    EXPECT_TRUE(p.options->viewerStartView.empty());
    EXPECT_EQ(p.lastCanvasSize[0], 24);
    for (size_t i = 0; i < backups.size(); ++i) {
        EXPECT_TRUE(p.images[i]->workImage->sourceInfo.workFile.path.empty());
        EXPECT_FALSE(fs::exists(vdr::platform::toNativePath(backups[i]))) << i;
    }
}

TEST_F(PanoramaLoading, HdrInputOfAnImportedPanoramaSetsTheMaximumGain)
{
    // The stand-in's float pixels are x + 0.5 in blue: up to 7.5 over 8 columns.
    const struct {
        bool angleSet;
        int pixelType;
        bool gainSet;
    } cases[] = {{true, 0x400000, true}, {false, 0x400000, false}, {true, 4, false}};
    for (const auto& c : cases) {
        TestPanorama panorama;
        panorama.angleSet = c.angleSet;
        panorama.options->maximumGain = 1.0;
        std::vector<std::wstring> files{file(L"hdr.tif", 8, 6, "", c.pixelType)};
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 0, false));
        EXPECT_EQ(panorama.options->maximumGain > 1.0, c.gainSet) << c.angleSet << " " << c.pixelType;
    }
}

} // namespace

TEST_F(PanoramaLoading, CaptureOrderByDateTextsElseByFileNames)
{
    const struct {
        const char* name;
        std::vector<std::pair<const wchar_t*, const char*>> files; // name, extra words
        std::vector<int32_t> order;
    } cases[] = {
        {"dates against the list order",
         {{L"o1.tif", " date=2021:05:01_12:00:00"},
          {L"o2.tif", " date=2021:05:01_10:00:00"},
          {L"o3.tif", " date=2021:05:01_11:00:00"}},
         {2, 0, 1}},
        {"no dates: names by code units ('-' before '.')",
         {{L"nb.tif", ""}, {L"na-1.tif", ""}, {L"na.tif", ""}},
         {2, 0, 1}},
        {"one image undated: names decide its place",
         {{L"u2.tif", " date=2021:05:01_10:00:00"}, {L"u1.tif", ""}},
         {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPanorama panorama;
        std::vector<std::wstring> files;
        for (const auto& [name, extra] : c.files)
            files.push_back(file(name, 8, 6, extra));
        ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
        ASSERT_EQ(panorama.images.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(panorama.images[i]->captureOrder, c.order[i]) << "image " << i;
    }
}

TEST_F(PanoramaLoading, CaptureOrderIsUnknownWhenAnImageLacksItsPixels)
{
    TestPanorama panorama;
    std::vector<std::wstring> files{file(L"p1.tif"), file(L"p2.tif")};
    ASSERT_TRUE(panorama.loadImages(files, true, nullptr, 3, false));
    std::unique_ptr<vdr::PanoImage> kept = std::move(panorama.images[1]->image);
    panorama.assignCaptureOrder();
    EXPECT_EQ(panorama.images[0]->captureOrder, -1);
    EXPECT_EQ(panorama.images[1]->captureOrder, -1);
    panorama.images[1]->image = std::move(kept);
    panorama.assignCaptureOrder();
    EXPECT_EQ(panorama.images[0]->captureOrder, 0);
    EXPECT_EQ(panorama.images[1]->captureOrder, 1);
}

TEST_F(PanoramaReplacing, AFullCircleReplacesTheFirstImageAndItsClosingCopyTogether)
{
    // The last image is the copy of the first that a full-circle stitch
    // appends.
    const struct {
        size_t selected;
        int32_t stage;
        std::vector<bool> replaced;
    } cases[] = {{0, 3, {true, false, true}}, {2, 3, {true, false, true}}, {1, 3, {false, true, false}},
                 {0, 1, {true, false, false}}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        SetUp();
        panorama->options->layout.fullCircle = 1;
        panorama->state->stage = c.stage;
        panorama->images[c.selected]->selected = true;
        std::vector<std::wstring> files{file(L"circle" + std::to_wstring(n) + L".tif")};
        const std::wstring fresh = files[0];
        EXPECT_EQ(panorama->replaceImages(files), 1);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(pathOf(i), c.replaced[i] ? fresh : originals[i]) << i;
        TearDown();
        ++n;
    }
    SetUp();
}

TEST_F(PanoramaReplacing, FromStageFiveTheReplacedImageIsAlignedAgain)
{
    for (const int32_t stage : {3, 5}) {
        SCOPED_TRACE(stage);
        SetUp();
        panorama->options->layout.focalSearch = 2;
        panorama->options->focalLength = 30.0;
        panorama->options->layout.filmWidth = 36.0;
        panorama->options->layout.filmHeight = 24.0;
        panorama->state->stage = stage;
        auto fresh = std::make_unique<vdr::InputImage>(file(L"align.tif", 8, 6), nullptr, false, 0,
                                                       &panorama->colorManagement->cms);
        EXPECT_EQ(panorama->replaceImage(fresh.get(), 1, true, nullptr), 1);
        // The aligner warps the single image into its strip.
        EXPECT_EQ(panorama->images[1]->workImage->warped, stage >= 5);
        EXPECT_FALSE(panorama->images[0]->workImage->warped);
        TearDown();
    }
    SetUp();
}
