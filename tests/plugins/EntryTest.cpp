// The plug-ins' fixed entry list, texts and capabilities, the pixel types
// their probes report, and failures that must come back as status 0.

#include "PluginDriver.h"
#include "support/CpuTime.h"

#include <gtest/gtest.h>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <tiffio.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace entrytest {

using namespace pluginstest;
using vdr::PluginParamBlock;
namespace command = vdr::plugin_command;

namespace {

struct EntryCase {
    bool raw;
    int index;
    const char* name;
    const char* firstPattern;
    bool write;
    uint32_t types;
    bool exif, resolution, options, rawConverter;
};

const EntryCase kEntries[] = {
    {false, Jpeg, "JPEG Image", "*.jpg", true, 4, true, true, true, false},
    {false, Tiff, "Tagged Image File Format (TIFF)", "*.tif", true, 0x501004, true, true, true, false},
    {false, BigTiff, "BigTIFF", "*.tif", true, 0x501004, true, true, true, false},
    {false, JpegXl, "JPEG XL", "*.jxl", true, 0x501004, true, false, false, false},
    {false, Png, "Portable Network Graphics (PNG)", "*.png", true, 0x1004, true, true, true, false},
    {false, Psd, "Adobe Photoshop", "*.psd", true, 0x1004, true, true, false, false},
    {false, Psb, "Photoshop Large Document", "*.psb", true, 0x1004, true, true, false, false},
    {false, Bmp, "Windows Bitmap", "*.bmp", true, 4, false, true, false, false},
    {false, Exr, "OpenEXR", "*.exr", true, 0x100000, false, false, false, false},
    {false, Hdr, "Radiance HDR", "*.hdr", true, 0x500000, false, false, false, false},
    {true, Dng, "DNG (Digital Negative)", "*.dng", true, 0x401004, true, true, false, true},
    {true, Raw, "RAW Camera File", "*.cr2", false, 0, false, false, false, true},
};

TEST(PluginEntries, AnswerTheirNamesFiltersAndCapabilitiesInTheFixedOrder)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded()) << plugins.folder();
    for (const EntryCase& e : kEntries) {
        SCOPED_TRACE(e.name);
        vdr::PluginEntryFunction entry = e.raw ? plugins.raw(e.index) : plugins.common(e.index);
        EXPECT_STREQ(reinterpret_cast<const char*>(call(entry, command::kDisplayName, nullptr)), e.name);
        const std::string filter = reinterpret_cast<const char*>(call(entry, command::kFilterText, nullptr));
        const size_t bar = filter.find('|');
        ASSERT_NE(bar, std::string::npos);
        EXPECT_EQ(filter.find('|', bar + 1), std::string::npos);
        EXPECT_EQ(filter.substr(bar + 1, std::strlen(e.firstPattern)), e.firstPattern);
        EXPECT_EQ(filter.substr(0, bar), std::string(e.name) + " (" + filter.substr(bar + 1) + ")");
        // Only the DNG entry lists DNG files.
        EXPECT_EQ(filter.find("*.dng") != std::string::npos, e.raw && e.index == Dng);
        PluginParamBlock block;
        call(entry, command::kCapabilities, &block);
        EXPECT_EQ(block.capabilities.canRead, 1);
        EXPECT_EQ(block.capabilities.canWrite, e.write ? 1 : 0);
        EXPECT_EQ(block.capabilities.writePixelTypes, e.types);
        EXPECT_EQ(block.capabilities.carriesExif, e.exif ? 1 : 0);
        EXPECT_EQ(block.capabilities.storesResolution, e.resolution ? 1 : 0);
        EXPECT_EQ(block.capabilities.threadSafeRead, 1);
        EXPECT_EQ(call(entry, command::kHasOptionsDialog, &block) != 0, e.options);
        EXPECT_EQ(call(entry, command::kIsRawConverter, nullptr) != 0, e.rawConverter);
    }
}

void writeGrey16Tiff(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    uint16_t row[16];
    for (uint32_t y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            row[x] = uint16_t(x * 4000 + y + 1);
        TIFFWriteScanline(tif, row, y, 0);
    }
    TIFFClose(tif);
}

TEST(PluginProbe, ReportsTheTypeThatKeepsTheFileDepth)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const std::u16string rgb8 = tempPath("probe-rgb8.jpg"), grey16 = tempPath("probe-grey16.tif"),
                         float32 = tempPath("probe-float.hdr"), rgba16 = tempPath("probe-rgba16.png");
    ASSERT_TRUE(writeFile(plugins.common(Jpeg), rgb8, pattern(16, 8, 4, false), 4));
    writeGrey16Tiff(narrow(grey16));
    ASSERT_TRUE(writeFile(plugins.common(Hdr), float32, pattern(16, 8, 0x400000, false), 0x400000));
    ASSERT_TRUE(writeFile(plugins.common(Png), rgba16, pattern(16, 8, 4096, true), 4096));
    struct {
        int entry;
        std::u16string path;
        int32_t code;
    } cases[] = {{Jpeg, rgb8, 1}, {Tiff, grey16, 0x40000}, {Hdr, float32, 0x400000}, {Png, rgba16, 4096}};
    for (const auto& c : cases) {
        PluginParamBlock probe = readBlock(c.path, nullptr, 1);
        ASSERT_TRUE(vdr::pluginStatusSucceeded(call(plugins.common(c.entry), command::kRead, &probe)));
        EXPECT_EQ(probe.filePixelType, c.code) << narrow(c.path);
        EXPECT_EQ(probe.width, 16);
        EXPECT_EQ(probe.height, 8);
    }
    // The grey 16-bit file keeps its depth when read as RGBA 16-bit.
    const ReadResult grey = readFile(plugins.common(Tiff), grey16, 4096);
    ASSERT_TRUE(grey.ok);
    const uint16_t* p = reinterpret_cast<const uint16_t*>(grey.image.row(3)) + 4 * 5;
    EXPECT_EQ(p[0], 5 * 4000 + 4);
    EXPECT_EQ(p[1], p[0]);
    EXPECT_EQ(p[2], p[0]);
    EXPECT_EQ(p[3], 0); // opaque
}

struct TruncationCase {
    int entry;
    int32_t type;
    const char* extension;
};

TEST(PluginFailures, TruncatedAndForeignFilesGiveStatusZero)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const TruncationCase cases[] = {{Jpeg, 4, ".jpg"},       {Tiff, 4096, ".tif"}, {BigTiff, 4, ".tif"},
                                    {JpegXl, 4096, ".jxl"},  {Png, 4096, ".png"},  {Psd, 4, ".psd"},
                                    {Psb, 4096, ".psb"},     {Bmp, 4, ".bmp"},     {Exr, 0x100000, ".exr"},
                                    {Hdr, 0x400000, ".hdr"}};
    const std::u16string foreign = tempPath("foreign.txt");
    std::ofstream(narrow(foreign)) << "not an image at all, just some text that is long enough to be read";
    for (const TruncationCase& c : cases) {
        SCOPED_TRACE(c.extension);
        vdr::PluginEntryFunction entry = plugins.common(c.entry);
        const std::u16string path = tempPath(std::string("truncated-") + std::to_string(c.entry) + c.extension);
        ASSERT_TRUE(writeFile(entry, path, pattern(200, 150, c.type, true), c.type));
        const auto full = std::filesystem::file_size(narrow(path));
        for (double keep : {0.6, 0.0}) {
            std::filesystem::resize_file(narrow(path), keep > 0 ? uintmax_t(double(full) * keep) : 30);
            Image target(200, 150, c.type);
            PluginParamBlock read = readBlock(path, &target, 0);
            EXPECT_FALSE(vdr::pluginStatusSucceeded(call(entry, command::kRead, &read))) << keep;
        }
        PluginParamBlock probe = readBlock(foreign, nullptr, 1);
        EXPECT_FALSE(vdr::pluginStatusSucceeded(call(entry, command::kRead, &probe)));
        const std::u16string absent = tempPath("missing.file");
        PluginParamBlock missing = readBlock(absent, nullptr, 1);
        EXPECT_FALSE(vdr::pluginStatusSucceeded(call(entry, command::kRead, &missing)));
    }
}

// A large Photoshop file (version 2) of packed rows whose first row count
// points past the end of the file: the reader sized its row buffer from
// that count (3 GB cleared before the short read, a fuzzing find). The same
// file with true counts reads, so the refusal is the count's.
TEST(PluginFailures, PsdRowCountsBeyondTheFileFailAtOnce)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const auto file = [](uint32_t firstCount) {
        std::string b("8BPS", 4);
        const auto be = [&b](uint64_t v, int bytes) {
            for (int i = bytes - 1; i >= 0; --i)
                b.push_back(char(uint8_t(v >> (8 * i))));
        };
        be(2, 2), be(0, 6), be(1, 2), be(2, 4), be(2, 4), be(8, 2), be(1, 2); // 2 x 2 grey
        be(0, 4), be(0, 4), be(0, 8); // no colour data, resources or layers
        be(1, 2);                     // packed rows
        be(firstCount, 4), be(3, 4);
        b += std::string("\x01\x10\x20\x01\x30\x40", 6);
        return b;
    };
    const std::u16string path = tempPath("row-counts.psb");
    std::ofstream(narrow(path), std::ios::binary) << file(3);
    const ReadResult good = readFile(plugins.common(Psd), path, 4);
    ASSERT_TRUE(good.ok);
    std::ofstream(narrow(path), std::ios::binary) << file(0xC0000000u);
    const auto start = korvane::test::processCpuTime();
    EXPECT_FALSE(readFile(plugins.common(Psd), path, 4).ok);
    EXPECT_LT(korvane::test::processCpuTime() - start, std::chrono::seconds(1));
}

// A length field that states far more than the file holds: the libraries
// would allocate and clear it before finding the file short.
TEST(PluginFailures, LengthsBeyondTheFileFailAtOnce)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    struct {
        int entry;
        int32_t type;
        const char* extension;
        size_t at;
        std::string inserted;
    } cases[] = {
        // A 384 MiB text chunk right after the PNG header chunk.
        {Png, 4, ".png", 33, std::string("\x18\x00\x00\x80iTXtXML", 11)},
        // A 300 MiB attribute first in the OpenEXR header.
        {Exr, 0x100000, ".exr", 8, std::string("big\0opaque\0\x00\x00\xC0\x12", 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::u16string path = tempPath(std::string("long-length") + c.extension);
        ASSERT_TRUE(writeFile(plugins.common(c.entry), path, pattern(13, 7, c.type, true), c.type));
        std::string bytes;
        {
            std::ifstream in(narrow(path), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        bytes.insert(c.at, c.inserted);
        std::ofstream(narrow(path), std::ios::binary) << bytes;
        const auto start = korvane::test::processCpuTime();
        PluginParamBlock probe = readBlock(path, nullptr, 1);
        EXPECT_FALSE(vdr::pluginStatusSucceeded(call(plugins.common(c.entry), command::kRead, &probe)));
        EXPECT_LT(korvane::test::processCpuTime() - start, std::chrono::seconds(1));
    }
}

// OpenEXR headers whose stated attribute sizes disagree with what the library
// reads: it reads a channel list or a fixed-size value by its own layout,
// lands inside other bytes and takes them for the size of the next
// attribute, which it allocates before reading (1.7 GB for the first case,
// a fuzzing find). The plug-in walks the header as the library does and
// refuses the file before the library allocates anything.
TEST(PluginFailures, ExrHeadersThatMisstateTheirSizesFailAtOnce)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const std::string prefix("v/1\x01\x02\0\0\0", 8);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a channel list of 73 stated bytes",
         std::string("\x76\x2F\x31\x01\x02\x00\x00\x00\x6E\x6C\x00\x63\x68\x6C\x69\x73\x74\x00\x49\x00\x00\x00\x64\x6F"
                     "\x77\x00\x62\x6F\x78\x32\x69\x00\x10\x01\x00\x00\x00\x00\x01\x00\x00\x2F\x00\xF6\xF3\xFF\xFF\x00"
                     "\x63\x68\x61\x6E\x6E\xFF\xFF\xFF\x32\x42\xB0\x09\x15\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xAB\x90"
                     "\x00\x00\x00\x00\x2C\xC3\xAB\x90\xC3\xC3\xC3\xC3\xC3\xAB\x90\x00\x00\x00\x00\x2C\xC3\xAB\x90",
                     95)},
        // A float stated as 1 byte ends the header there, but the library
        // reads 4 and then an attribute of 2 GB.
        {"a float of 1 stated byte",
         prefix + std::string("f\0float\0\x01\0\0\0\0\0\0\0n\0blob\0\x00\xFF\xFF\x7F", 27) + std::string(32, 'x')},
        // A preview of 16000 x 16000 pixels (1 GB) in a file of 71 bytes.
        {"a preview larger than the file",
         prefix + std::string("p\0preview\0\x08\0\0\0\x80\x3E\0\0\x80\x3E\0\0\0", 23) + std::string(40, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = tempPath("misstated.exr");
        std::ofstream(narrow(path), std::ios::binary) << c.bytes;
        const auto start = korvane::test::processCpuTime();
        PluginParamBlock probe = readBlock(path, nullptr, 1);
        EXPECT_FALSE(vdr::pluginStatusSucceeded(call(plugins.common(Exr), command::kRead, &probe)));
        EXPECT_LT(korvane::test::processCpuTime() - start, std::chrono::seconds(1));
    }
}

// An OpenEXR attribute: name, type, stated size, value.
std::string exrAttribute(const std::string& name, const std::string& type, const std::string& value)
{
    const uint32_t n = uint32_t(value.size());
    return name + '\0' + type + '\0' + std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + value;
}

std::string le32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    return {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}

// A single-part scan-line file of one line of `width` float pixels of one
// channel, ZIP-compressed, whose only chunk holds 8 bytes.
std::string oneLineExr(int32_t width)
{
    const std::string window = le32(0) + le32(0) + le32(width - 1) + le32(0);
    std::string file = std::string("v/1\x01\x02\0\0\0", 8);
    file += exrAttribute("channels", "chlist", std::string("Y\0", 2) + le32(2) + std::string(4, '\0') + le32(1) +
                                                   le32(1) + std::string(1, '\0'));
    file += exrAttribute("compression", "compression", std::string(1, '\x03'));
    file += exrAttribute("dataWindow", "box2i", window);
    file += exrAttribute("displayWindow", "box2i", window);
    file += exrAttribute("lineOrder", "lineOrder", std::string(1, '\0'));
    file += exrAttribute("pixelAspectRatio", "float", std::string("\0\0\x80\x3F", 4));
    file += exrAttribute("screenWindowCenter", "v2f", std::string(8, '\0'));
    file += exrAttribute("screenWindowWidth", "float", std::string("\0\0\x80\x3F", 4));
    file += '\0';
    const uint32_t chunk = uint32_t(file.size() + 8);
    file += le32(int32_t(chunk)) + le32(0);
    file += le32(0) + le32(8) + std::string("\x78\x9C\x03\0\0\0\0\x01", 8);
    return file;
}

// The library sizes its line and compressor buffers from the header before
// it reads a chunk: a 301-byte file stating one line of 33,554,431 floats
// made it ask for 2.2 GB at once (a fuzzing find). The plug-in refuses
// pixels that no file of that size can hold at the compression's largest
// expansion, and still reads a line as wide as its bytes can back.
TEST(PluginFailures, ExrLinesLargerThanTheFileCanBackFailAtOnce)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const struct {
        int32_t width;
        bool probes;
    } cases[] = {
        {33554431, false}, // the find: 134 MB a line, 2.2 GB of compressor buffers
        {1 << 20, false},  // 4 MB a line from 301 bytes: beyond zlib's 1032 to 1
        {64, true},        // small enough for the bytes; the probe reads only the header
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string bytes = oneLineExr(c.width);
        ASSERT_EQ(bytes.size(), 301u);
        const std::u16string path = tempPath("wide-line.exr");
        std::ofstream(narrow(path), std::ios::binary) << bytes;
        const auto start = korvane::test::processCpuTime();
        PluginParamBlock probe = readBlock(path, nullptr, 1);
        EXPECT_EQ(vdr::pluginStatusSucceeded(call(plugins.common(Exr), command::kRead, &probe)), c.probes);
        EXPECT_LT(korvane::test::processCpuTime() - start, std::chrono::seconds(1));
    }
}

// The bound must leave every readable file alone: images of one flat value,
// the most a compression can shrink, in every compression the library
// writes, read back whole.
TEST(PluginEntries, FlatExrImagesOfEveryCompressionRead)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    constexpr int width = 2048, height = 32;
    for (int compression = Imf::NO_COMPRESSION; compression < Imf::NUM_COMPRESSION_METHODS; ++compression) {
        for (const Imf::PixelType type : {Imf::HALF, Imf::FLOAT}) {
            SCOPED_TRACE(testing::Message() << "compression " << compression << ", type " << int(type));
            const std::u16string path = tempPath("flat.exr");
            {
                Imf::Header header(width, height);
                header.compression() = Imf::Compression(compression);
                const char* names[] = {"R", "G", "B", "A"};
                for (const char* name : names)
                    header.channels().insert(name, Imf::Channel(type));
                std::vector<float> pixels(size_t(width) * height * 4, 0.0f);
                Imf::FrameBuffer frame;
                for (int c = 0; c < 4; ++c)
                    frame.insert(names[c], Imf::Slice(type, reinterpret_cast<char*>(pixels.data() + c), 16,
                                                      16 * size_t(width)));
                Imf::OutputFile file(narrow(path).c_str(), header);
                file.setFrameBuffer(frame);
                file.writePixels(height);
            }
            const int32_t target = type == Imf::HALF ? 0x100000 : 0x400000;
            const ReadResult read = readFile(plugins.common(Exr), path, target);
            ASSERT_TRUE(read.ok);
            EXPECT_EQ(read.image.width, width);
            EXPECT_EQ(read.image.height, height);
        }
    }
}

// A data window far from the origin on both axes (its coordinates are the
// file's to choose): every pixel lands where it belongs. The band's base for
// the library was once a pointer moved back by those coordinates, out of the
// band and past the address space (a fuzzing find).
TEST(PluginEntries, ExrDataWindowsFarFromTheOriginRead)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    // As far out as the library allows, and wide enough that the rows times
    // the first row's number leave the address space.
    constexpr int width = 16384, height = 2, far = 1000000000;
    const Imath::Box2i window(Imath::V2i(-far, far), Imath::V2i(-far + width - 1, far + height - 1));
    const std::u16string path = tempPath("far-window.exr");
    {
        Imf::Header header(Imath::Box2i(Imath::V2i(0, 0), Imath::V2i(width - 1, height - 1)), window);
        const char* names[] = {"R", "G", "B", "A"};
        for (const char* name : names)
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        std::vector<float> pixels(size_t(width) * height * 4, 1.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[4 * size_t(y * width + x)] = float(x + 10 * y);
        Imf::FrameBuffer frame;
        for (int c = 0; c < 4; ++c)
            frame.insert(names[c], Imf::Slice::Make(Imf::FLOAT, pixels.data() + c, window, 16, 16 * size_t(width)));
        Imf::OutputFile file(narrow(path).c_str(), header);
        file.setFrameBuffer(frame);
        file.writePixels(height);
    }
    const ReadResult read = readFile(plugins.common(Exr), path, 0x400000);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.image.width, width);
    ASSERT_EQ(read.image.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float red;
            std::memcpy(&red, read.image.row(y) + 16 * x + 8, sizeof red); // B, G, R, A
            EXPECT_EQ(red, float(x + 10 * y)) << x << ", " << y;
        }
}

// Capability byte 18 lets the host read through one entry from several
// threads at once: nothing a read uses may be shared.
TEST(PluginEntries, ParallelReadsThroughOneEntryAgree)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    for (int e : {Jpeg, Tiff, Png, Psd, Exr, JpegXl}) {
        SCOPED_TRACE(e);
        const int32_t type = e == Exr ? 0x100000 : 4096;
        const std::u16string path = tempPath("parallel-" + std::to_string(e) + ".img");
        ASSERT_TRUE(writeFile(plugins.common(e), path, pattern(96, 64, e == Jpeg ? 4 : type, false),
                              e == Jpeg ? 4 : type));
        const ReadResult reference = readFile(plugins.common(e), path, type);
        ASSERT_TRUE(reference.ok);
        std::vector<ReadResult> results(4);
        std::vector<std::thread> threads;
        for (ReadResult& r : results)
            threads.emplace_back([&, entry = plugins.common(e)] { r = readFile(entry, path, type); });
        for (std::thread& t : threads)
            t.join();
        for (const ReadResult& r : results) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.image.pixels, reference.image.pixels);
        }
    }
}

TEST(PluginFailures, WritesIntoAMissingFolderFail)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const Image source = pattern(8, 8, 4, false);
    for (int e = 0; e < kCommonCount; ++e) {
        const int32_t type = e == Exr ? 0x100000 : e == Hdr ? 0x400000 : 4;
        const Image typed = pattern(8, 8, type, false);
        EXPECT_FALSE(writeFile(plugins.common(e), u"/nonexistent-folder/x.img", typed, type)) << e;
    }
}

} // namespace

} // namespace entrytest
