// What a load of an outside file costs is bounded before the pixels are
// decoded. Honest large files, made here (sparse on disk where the format
// lets them be), load under the image system's memory budget or are refused
// at their header with the size, the need and the budget; damaged files
// with gigabytes of zeros, whichever reader meets them, are refused within
// two seconds. Each load runs through the plug-in host in a child process
// whose address space may grow by no more than the budget and a margin.

#include "PluginDriver.h"

#include "image/BaseImage.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "io/ImagePluginHost.h"
#include "support/JpegTestFile.h"
#include "support/ReaderBombFiles.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

namespace loadboundstest {

using namespace pluginstest;
using korvane::test::Bytes;

namespace {

void append16le(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void append32le(Bytes& b, uint32_t v)
{
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// A little-endian TIFF's header and the start of its one directory of
// `count` entries, which entry() appends.
struct TiffDirectory {
    Bytes b = {'I', 'I', 42, 0};
    uint32_t afterDirectory;

    explicit TiffDirectory(uint16_t count) : afterDirectory(8 + 2 + count * 12u + 4)
    {
        append32le(b, 8);
        append16le(b, count);
    }
    void entry(uint16_t tag, uint16_t type, uint32_t n, uint32_t value)
    {
        append16le(b, tag), append16le(b, type), append32le(b, n);
        if (type == 3 && n == 1)
            append16le(b, value), append16le(b, 0);
        else
            append32le(b, value);
    }
};

// An uncompressed RGB TIFF of one strip: its header and directory; the
// strip's bytes (zeros) follow as the file's sparse extension.
Bytes oneStripTiff(uint32_t width, uint32_t height, uint64_t& stripBytes)
{
    stripBytes = uint64_t(width) * height * 3;
    TiffDirectory d(10);
    const uint32_t extra = d.afterDirectory; // the bits-per-sample triple
    const uint32_t strip = extra + 6;
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t n, uint32_t value) { d.entry(tag, type, n, value); };
    Bytes& b = d.b;
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, extra);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, strip);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, height);
    entry(279, 4, 1, uint32_t(stripBytes));
    entry(284, 3, 1, 1);
    append32le(b, 0);
    append16le(b, 8), append16le(b, 8), append16le(b, 8);
    return std::move(b);
}

// A Radiance file of one grey whose rows are coded in runs, as its writers
// code a flat image: a few kilobytes a row.
Bytes runLengthRadiance(uint32_t width, uint32_t height)
{
    const std::string header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                               std::to_string(width) + "\n";
    Bytes row = {2, 2, uint8_t(width >> 8), uint8_t(width)};
    for (const uint8_t value : {uint8_t(128), uint8_t(128), uint8_t(128), uint8_t(129)})
        for (uint32_t x = 0; x < width; x += 127) {
            row.push_back(uint8_t(128 + std::min<uint32_t>(127, width - x)));
            row.push_back(value);
        }
    Bytes b(header.begin(), header.end());
    b.reserve(b.size() + row.size() * height);
    for (uint32_t y = 0; y < height; ++y)
        b.insert(b.end(), row.begin(), row.end());
    return b;
}

// A flat JPEG XL image written by the plug-in's own writer.
Bytes flatJpegXl(int32_t width, int32_t height)
{
    Image image(width, height, 4);
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t(90));
    const std::u16string path = tempPath("flat.jxl");
    if (!writeFile(Plugins::instance().common(JpegXl), path, image, 4))
        return {};
    std::ifstream in(narrow(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A baseline JPEG cut inside its scan: what follows is the file's sparse
// extension of zeros.
Bytes cutJpeg()
{
    Bytes j = korvane::test::photoJpeg(false);
    j.resize(j.size() / 2);
    return j;
}

// ---- The tables -------------------------------------------------------------------

enum class Outcome { Loaded, Refused };

struct LoadCase {
    const char* name;
    const char* extension;
    Bytes (*make)(uint64_t& tail); // sets the zero bytes to add as a sparse extension
    int64_t budget;                // the image system's budget in the child; 0: the machine's
    Outcome outcome;
    const char* reason; // part of the refusal's text
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

constexpr int64_t kGiB = int64_t(1) << 30;

// Honest files under the pixel limit: each either fits the budget with
// the decoder's working memory, or is refused at its header naming both.
const LoadCase kHonestFiles[] = {
    {"ProgressiveJpeg32000", "jpg", [](uint64_t&) { return korvane::test::flatJpeg(32000, 32000, true); }, kGiB,
     Outcome::Refused, "32000 x 32000"},
    {"ProgressiveJpeg2000", "jpg", [](uint64_t&) { return korvane::test::flatJpeg(2000, 2000, true); }, kGiB,
     Outcome::Loaded, ""},
    {"OneStripTiff20000", "tif", [](uint64_t& tail) { return oneStripTiff(20000, 20000, tail); }, kGiB,
     Outcome::Refused, "20000 x 20000"},
    {"OneStripTiff4000", "tif", [](uint64_t& tail) { return oneStripTiff(4000, 4000, tail); }, kGiB,
     Outcome::Loaded, ""},
    {"RunLengthRadiance20000", "hdr", [](uint64_t&) { return runLengthRadiance(20000, 20000); }, kGiB,
     Outcome::Refused, "20000 x 20000"},
    // Black flat rows and a tail of 3 GB: only the rows' bytes are read.
    {"RadianceWithTail", "hdr",
     [](uint64_t& tail) {
         tail = uint64_t(3) << 30;
         const std::string h = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2000 +X 2000\n";
         return Bytes(h.begin(), h.end());
     },
     kGiB / 4, Outcome::Loaded, ""},
    {"JpegXl4000", "jxl", [](uint64_t&) { return flatJpegXl(4000, 4000); }, kGiB / 4, Outcome::Refused,
     "4000 x 4000"},
    {"JpegXl1000", "jxl", [](uint64_t&) { return flatJpegXl(1000, 1000); }, kGiB / 4, Outcome::Loaded, ""},
};

// Damaged files whose readers, or the readers tried after them, would walk
// gigabytes of zeros.
const LoadCase kSlowRefusals[] = {
    {"JpegStartThenZeros", "jpg",
     [](uint64_t& tail) {
         tail = uint64_t(10) << 30;
         return Bytes{0xFF, 0xD8};
     },
     0, Outcome::Refused, ""},
    {"JpegCutInItsScanThenZeros", "jpg",
     [](uint64_t& tail) {
         tail = uint64_t(10) << 30;
         return cutJpeg();
     },
     0, Outcome::Refused, ""},
    {"ClaimingJpegWithTail", "jpg",
     [](uint64_t& tail) {
         tail = uint64_t(2) << 30;
         return korvane::test::claimingJpeg(false, 20000, 20000);
     },
     0, Outcome::Refused, "scan data"},
    {"ZerosNamedJpeg", "jpg",
     [](uint64_t& tail) {
         tail = uint64_t(10) << 30;
         return Bytes{0};
     },
     0, Outcome::Refused, ""},
    {"PngSignatureThenZeros", "png",
     [](uint64_t& tail) {
         tail = uint64_t(10) << 30;
         return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
     },
     0, Outcome::Refused, "damaged"},
};

// Room for the plug-ins' libraries and threads beside the budget, and the
// gibibyte the loader leaves free of an address-space limit for the
// program's threads.
constexpr int64_t kMarginKilobytes = 400 * 1024;
constexpr int64_t kThreadsKilobytes = 1024 * 1024;

// The pixel type the program's loader decodes a file of this type into:
// the readers deliver rows only into those, as they do for the program.
uint32_t workingType(int32_t fileType)
{
    if (vdr::isFloatPixelType(fileType))
        return 0x400000;
    return fileType == 1024 || fileType == 4096 || fileType == 0x40000 ? 4096 : 4;
}

// In the child: the header read and, when it is admitted, the pixel read,
// as the program's loader does them; exit code 0 for the expected outcome
// within two seconds (refused) or within the budget (loaded).
[[noreturn]] void loadBounded(const LoadCase& c, const std::u16string& path)
{
    alarm(60); // a decode that runs on ends the child
    installPluginHost();
    // The swap folder exists, with the disk's room, as the program's does.
    const std::filesystem::path swap = korvane::test::testTempPath("swap");
    std::filesystem::create_directories(swap);
    vdr::initImageSystem(swap.wstring());
    if (c.budget > 0) {
        vdr::testing::setMemoryBudgetOverride(c.budget);
        vdr::updateMemoryBudget();
    }
    const int64_t budgetKilobytes = vdr::memoryBudget() / 1024;
    // The sanitizers reserve terabytes of address space up front: there the
    // resident peak is the measure.
    if (!korvane::test::kSanitized) {
        const rlim_t most =
            rlim_t(statusKilobytes("VmSize") + budgetKilobytes + kThreadsKilobytes + kMarginKilobytes) * 1024;
        const rlimit limit{most, most};
        setrlimit(RLIMIT_AS, &limit);
    }
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    const std::wstring file = std::filesystem::path(path).wstring();
    const int64_t residentBefore = statusKilobytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    bool loaded = false;
    try {
        vdr::ImageLoadInfo info;
        loaded = host->load(file, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr, false);
        if (loaded) {
            vdr::tbaseImageData target(info.width, info.height, workingType(info.pixelType));
            loaded = host->load(file, &vdr::tbaseImageData::getRowOf, nullptr, &target, info, nullptr, nullptr,
                                nullptr, false, 0, nullptr, false);
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "the memory ran out\n");
        std::_Exit(2);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64_t growth = statusKilobytes("VmHWM") - residentBefore;
    const std::string why = QString::fromStdWString(vdr::ImagePluginHost::lastReadFailure()).toStdString();
    std::fprintf(stderr, "loaded %d after %.3f s, %lld kB more, budget %lld kB, reason: %s\n", int(loaded), seconds,
                 static_cast<long long>(growth), static_cast<long long>(budgetKilobytes), why.c_str());
    bool expected = false;
    if (c.outcome == Outcome::Loaded) {
        expected = loaded && growth < budgetKilobytes + kMarginKilobytes;
    } else {
        // A refusal over the budget names the size, the need and the budget.
        const std::string budgetText = std::to_string(budgetKilobytes / 1024) + " MB";
        const bool overBudget = c.budget == 0 || why.find(budgetText) != std::string::npos;
        expected = !loaded && seconds < 2.0 && overBudget && why.find(c.reason) != std::string::npos;
    }
    std::_Exit(expected ? 0 : 1);
}

void runCase(const LoadCase& c)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    const std::u16string path = tempPath(std::string(c.name) + "." + c.extension);
    uint64_t tail = 0;
    {
        const Bytes bytes = c.make(tail);
        ASSERT_FALSE(bytes.empty());
        std::ofstream out(narrow(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out);
    }
    if (tail > 0)
        std::filesystem::resize_file(narrow(path), std::filesystem::file_size(narrow(path)) + tail);
    // The child runs this test again up to here, in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadBounded(c, path), testing::ExitedWithCode(0), "");
    std::filesystem::remove(narrow(path));
}

class HonestLargeFiles : public testing::TestWithParam<LoadCase> {};

TEST_P(HonestLargeFiles, LoadUnderTheBudgetOrAreRefusedAtTheHeader) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Files, HonestLargeFiles, testing::ValuesIn(kHonestFiles),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

class SlowRefusals : public testing::TestWithParam<LoadCase> {};

TEST_P(SlowRefusals, AreRefusedWithinTwoSeconds) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Files, SlowRefusals, testing::ValuesIn(kSlowRefusals),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Honest large files whose load the machine's installed memory would admit,
// while the memory free when the load starts is small: each is refused at
// its header within two seconds, naming its size, its need, the free memory
// and the budget. No address-space limit holds the child, only a watchdog
// that ends it when its resident memory grows by a gibibyte.
const LoadCase kUnderLittleFreeMemory[] = {
    {"ProgressiveJpeg20000", "jpg", [](uint64_t&) { return korvane::test::flatJpeg(20000, 20000, true); }, 0,
     Outcome::Refused, "20000 x 20000"},
    {"RunLengthRadiance20000", "hdr", [](uint64_t&) { return runLengthRadiance(20000, 20000); }, 0,
     Outcome::Refused, "20000 x 20000"},
    {"OneStripTiff16000", "tif", [](uint64_t& tail) { return oneStripTiff(16000, 16000, tail); }, 0,
     Outcome::Refused, "16000 x 16000"},
};

constexpr int64_t kFreeMemory = kGiB;

[[noreturn]] void loadWatched(const LoadCase& c, const std::u16string& path)
{
    alarm(60);
    installPluginHost();
    const std::filesystem::path swap = korvane::test::testTempPath("swap");
    std::filesystem::create_directories(swap);
    vdr::initImageSystem(swap.wstring());
    const int64_t budgetMegabytes = vdr::memoryBudget() >> 20;
    if (budgetMegabytes < 8 * 1024) {
        std::fprintf(stderr, "the machine's budget of %lld MB would refuse these loads itself\n",
                     static_cast<long long>(budgetMegabytes));
        std::_Exit(0);
    }
    vdr::testing::setAvailableMemoryOverride(kFreeMemory);
    const int64_t residentBefore = statusKilobytes("VmRSS");
    std::thread([residentBefore] {
        for (;;) {
            if (statusKilobytes("VmRSS") - residentBefore > kGiB / 1024) {
                std::fprintf(stderr, "the watchdog stopped the load at a gibibyte\n");
                std::_Exit(3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }).detach();
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    const std::wstring file = std::filesystem::path(path).wstring();
    const auto start = std::chrono::steady_clock::now();
    bool loaded = false;
    try {
        vdr::ImageLoadInfo info;
        loaded = host->load(file, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr, false);
        if (loaded) {
            vdr::tbaseImageData target(info.width, info.height, workingType(info.pixelType));
            loaded = host->load(file, &vdr::tbaseImageData::getRowOf, nullptr, &target, info, nullptr, nullptr,
                                nullptr, false, 0, nullptr, false);
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "the memory ran out\n");
        std::_Exit(2);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string why = QString::fromStdWString(vdr::ImagePluginHost::lastReadFailure()).toStdString();
    std::fprintf(stderr, "loaded %d after %.3f s, reason: %s\n", int(loaded), seconds, why.c_str());
    const bool named = why.find(c.reason) != std::string::npos &&
                       why.find(std::to_string(kFreeMemory >> 20) + " MB") != std::string::npos &&
                       why.find(std::to_string(budgetMegabytes) + " MB") != std::string::npos;
    std::_Exit(!loaded && seconds < 2.0 && named ? 0 : 1);
}

class UnderLittleFreeMemory : public testing::TestWithParam<LoadCase> {};

TEST_P(UnderLittleFreeMemory, AnHonestLargeFileIsRefusedWithinTwoSeconds)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    const LoadCase& c = GetParam();
    const std::u16string path = tempPath(std::string(c.name) + "-free." + c.extension);
    uint64_t tail = 0;
    {
        const Bytes bytes = c.make(tail);
        std::ofstream out(narrow(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out);
    }
    if (tail > 0)
        std::filesystem::resize_file(narrow(path), std::filesystem::file_size(narrow(path)) + tail);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadWatched(c, path), testing::ExitedWithCode(0), "");
    std::filesystem::remove(narrow(path));
}

INSTANTIATE_TEST_SUITE_P(Files, UnderLittleFreeMemory, testing::ValuesIn(kUnderLittleFreeMemory),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// The smaller reasons: each reader says why, once, in its own words, and a
// file libjpeg's own encoder writes is not taken for a claim.
TEST(LoadReasons, EachRefusalNamesItsReason)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    Bytes cutXl = flatJpegXl(64, 64);
    ASSERT_GT(cutXl.size(), 40u);
    cutXl.resize(cutXl.size() / 2);
    const struct {
        const char* name;
        int entry;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"short.psd", Psd, Bytes{'8', 'B', 'P', 'S', 0, 1}, "the file ends inside its header"},
        {"cut.jxl", JpegXl, cutXl, "the file ends before its image data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = tempPath(c.name);
        std::ofstream(narrow(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        // The reason is the reader's, once: no library prints its own.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readFile(plugins.common(c.entry), path, 4).ok);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(plugins.commonReadFailure(), c.reason);
    }
}

// Two gigabytes of zeros (sparse on disk) under the name of each format the
// readers take: refused at the header within two seconds, and the refusal
// says why, in the words of the reader its name points to.
TEST(LoadReasons, ZerosUnderEachImageNameAreRefusedWithTheirReason)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    installPluginHost();
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    const struct {
        const char* extension;
        const char* reason;
    } cases[] = {
        {"exr", "OpenEXR"}, {"bmp", "BMP"}, {"jpg", "JPEG"}, {"png", "PNG"},
        {"hdr", "Radiance"}, {"tif", "TIFF"}, {"psd", "Photoshop"}, {"jxl", "JPEG XL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::u16string path = tempPath(std::string("zeros.") + c.extension);
        std::ofstream(narrow(path), std::ios::binary).put(0);
        std::filesystem::resize_file(narrow(path), uint64_t(2) << 30);
        const std::wstring file = std::filesystem::path(path).wstring();
        const auto start = std::chrono::steady_clock::now();
        vdr::ImageLoadInfo info;
        EXPECT_FALSE(
            host->load(file, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr, false));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string why = QString::fromStdWString(vdr::ImagePluginHost::lastReadFailure()).toStdString();
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_LT(seconds, 2.0);
        std::filesystem::remove(narrow(path));
    }
    vdr::setImagePluginHost(nullptr);
}

// The program's own linear DNG of 64 x 64 pixels whose strip lies past the
// file's end.
Bytes damagedOwnDng()
{
    const uint32_t width = 64, height = 64;
    const std::string model = "Linear RGB";
    TiffDirectory d(13);
    const uint32_t extra = d.afterDirectory;
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t n, uint32_t value) { d.entry(tag, type, n, value); };
    Bytes& b = d.b;
    entry(254, 4, 1, 0);
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, extra);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 34892); // linear raw
    entry(273, 4, 1, 10000000);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, height);
    entry(279, 4, 1, width * height * 3);
    entry(284, 3, 1, 1);
    entry(50706, 1, 4, 0x00000401); // DNG version 1.4
    entry(50708, 2, uint32_t(model.size() + 1), extra + 6);
    append32le(b, 0);
    append16le(b, 8), append16le(b, 8), append16le(b, 8);
    b.insert(b.end(), model.begin(), model.end());
    b.push_back(0);
    return std::move(b);
}

// A damaged DNG is refused with the reason of the reader its extension
// names, and the other readers of its TIFF signature print nothing of
// their own.
TEST(LoadReasons, DamagedDngSaysItsReasonOnce)
{
    ASSERT_TRUE(Plugins::instance().loaded());
    const std::u16string path = tempPath("damaged.dng");
    {
        const Bytes bytes = damagedOwnDng();
        std::ofstream(narrow(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    installPluginHost();
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    const std::wstring file = std::filesystem::path(path).wstring();
    testing::internal::CaptureStderr();
    vdr::ImageLoadInfo info;
    bool loaded = host->load(file, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0, nullptr, false);
    if (loaded) {
        vdr::tbaseImageData target(info.width, info.height, uint32_t(info.pixelType));
        loaded = host->load(file, &vdr::tbaseImageData::getRowOf, nullptr, &target, info, nullptr, nullptr, nullptr,
                            false, 0, nullptr, false);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::wstring why = vdr::ImagePluginHost::lastReadFailure();
    vdr::setImagePluginHost(nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(printed, "");
}

// A strip larger than the reader's band is decoded a row at a time: a
// deflate TIFF of one strip of 2400 x 2400 reads every pixel as written.
TEST(LoadBands, OneLargeStripReadsRowByRow)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const int32_t size = 2400;
    const std::u16string path = tempPath("one-strip.tif");
    {
        TIFF* tif = TIFFOpen(narrow(path).c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(size));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(size));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(size));
        std::vector<uint8_t> row(size_t(size) * 3);
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x)
                for (int32_t c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] = uint8_t((x * (c + 1) + y * 7) & 0xFF);
            ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
        }
        TIFFClose(tif);
    }
    const ReadResult read = readFile(plugins.common(Tiff), path, 4);
    ASSERT_TRUE(read.ok) << plugins.commonReadFailure();
    ASSERT_EQ(read.image.width, size);
    int32_t wrong = 0;
    for (int32_t y = 0; y < size; y += 7)
        for (int32_t x = 0; x < size; x += 5) {
            // Type 4 holds B, G, R and a fourth byte.
            const uint8_t* p = read.image.row(y) + size_t(x) * 4;
            for (int32_t c = 0; c < 3; ++c)
                wrong += p[2 - c] != uint8_t((x * (c + 1) + y * 7) & 0xFF);
        }
    EXPECT_EQ(wrong, 0);
}

// libjpeg's arithmetic coder writes a blank gigapixel in a few bytes of
// scan data: such a file of 32768 x 32767 pixels is no claim its bytes do
// not back, and its header reads.
TEST(LoadReasons, ArithmeticCodedBlankGigapixelIsAdmitted)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    korvane::test::JpegContent content;
    content.width = content.height = 16;
    content.components = 1;
    content.arithmetic = true;
    content.pixels.assign(16 * 16, 128);
    Bytes j = korvane::test::encodeJpeg(content);
    // The same blank content at the larger size: the frame's height and width.
    for (size_t i = 2; i + 9 < j.size(); i += 2 + (size_t(j[i + 2]) << 8 | j[i + 3]))
        if (j[i + 1] == 0xC9) {
            j[i + 5] = 0x7F, j[i + 6] = 0xFF, j[i + 7] = 0x80, j[i + 8] = 0x00;
            break;
        }
    ASSERT_LT(j.size(), 400u);
    const std::u16string path = tempPath("blank-arithmetic.jpg");
    std::ofstream(narrow(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(j.data()), std::streamsize(j.size()));
    vdr::PluginParamBlock block = readBlock(path, nullptr, 1);
    EXPECT_TRUE(vdr::pluginStatusSucceeded(call(plugins.common(Jpeg), vdr::plugin_command::kRead, &block)))
        << plugins.commonReadFailure();
    EXPECT_EQ(block.width, 32768);
    EXPECT_EQ(block.height, 32767);
}

} // namespace

} // namespace loadboundstest
