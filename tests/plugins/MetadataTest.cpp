// Exif (from the tag list and as a carried raw block), XMP and ICC through
// every format that carries them.

#include "PluginDriver.h"

#include "io/XmpPacket.h"
#include "io/XmpReaders.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstring>
#include <fstream>
#include <iterator>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace metadatatest {

using namespace pluginstest;
using vdr::PluginParamBlock;
namespace command = vdr::plugin_command;

namespace {

struct CarrierCase {
    int entry;
    int32_t type;
    const char* extension;
};

const CarrierCase kExifCarriers[] = {{Jpeg, 4, ".jpg"},       {Png, 4, ".png"},      {Psd, 4, ".psd"},
                                     {Psb, 4096, ".psb"},      {JpegXl, 4096, ".jxl"}, {Tiff, 4096, ".tif"},
                                     {BigTiff, 0x400000, ".tif"}};

void fillCameraTags(Exif& exif)
{
    exif.set(271, "TestMaker");
    exif.set(272, "Model 7");
    exif.set(274, " 6");
    exif.set(282, "300", {300, 1});
    exif.set(283, "300", {300, 1});
    exif.set(306, "2024:05:06 07:08:09");
    exif.set(33434, "0.004", {1, 250});
    exif.set(33437, "2.8", {28, 10});
    exif.set(34855, "400", {400, 1});
    exif.set(36867, "2024:05:06 07:08:09");
    exif.set(37386, "50", {50, 1});
    exif.set(41989, "75", {75, 1});
    exif.set(1, "N", {'N', 1});
    exif.set(2, "48, 30, 0", {48, 1, 30, 1, 0, 1});
    exif.set(3, "E", {'E', 1});
    exif.set(4, "11, 15, 30", {11, 1, 15, 1, 30, 1});
    exif.set(5, "0", {0, 1});
    exif.set(6, "520", {520, 1});
}

void expectCameraTags(const Exif& back)
{
    ASSERT_NE(back.find(271), nullptr);
    EXPECT_EQ(back.find(271)->text, "TestMaker");
    ASSERT_NE(back.find(272), nullptr);
    EXPECT_EQ(back.find(272)->text, "Model 7");
    // The written image is upright; the record's reader skips one character.
    ASSERT_NE(back.find(274), nullptr);
    EXPECT_EQ(back.find(274)->text, " 1");
    ASSERT_NE(back.find(305), nullptr);
    EXPECT_EQ(back.find(305)->text, "Korvane test");
    ASSERT_NE(back.find(33434), nullptr);
    EXPECT_EQ(back.find(33434)->text.rfind("0.004", 0), 0u) << back.find(33434)->text;
    EXPECT_EQ(back.find(33434)->values[0], 1);
    EXPECT_EQ(back.find(33434)->values[1], 250);
    ASSERT_NE(back.find(34855), nullptr);
    EXPECT_EQ(back.find(34855)->values[0], 400);
    ASSERT_NE(back.find(41989), nullptr);
    EXPECT_EQ(back.find(41989)->values[0], 75);
    ASSERT_NE(back.find(37386), nullptr);
    EXPECT_EQ(back.find(37386)->values[0], 50);
    ASSERT_NE(back.find(36867), nullptr);
    EXPECT_EQ(back.find(36867)->text, "2024:05:06 07:08:09");
    ASSERT_NE(back.find(1), nullptr);
    EXPECT_EQ(back.find(1)->text.substr(0, 1), "N");
    ASSERT_NE(back.find(2), nullptr);
    EXPECT_EQ(back.find(2)->values[0], 48);
    EXPECT_EQ(back.find(2)->values[2], 30);
    ASSERT_NE(back.find(6), nullptr);
    EXPECT_EQ(back.find(6)->values[0], 520);
}

TEST(PluginMetadata, ExifFromTheTagListAndAsCarriedRawBlockSurvives)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    for (const CarrierCase& c : kExifCarriers) {
        SCOPED_TRACE(c.extension);
        vdr::PluginEntryFunction entry = plugins.common(c.entry);
        const Image source = pattern(24, 16, c.type, false);
        Exif tags;
        fillCameraTags(tags);
        const std::u16string first = tempPath(std::string("exif-list") + c.extension);
        ASSERT_TRUE(writeFile(entry, first, source, c.type, &tags));
        Exif back;
        ASSERT_TRUE(readFile(entry, first, c.type, &back).ok);
        expectCameraTags(back);
        // The raw block: big-endian length, the Exif header, TIFF data.
        ASSERT_NE(back.rawBlock, nullptr);
        const size_t length = size_t(back.rawBlock[0]) << 8 | back.rawBlock[1];
        EXPECT_GT(length, 16u);
        EXPECT_EQ(std::memcmp(back.rawBlock + 2, "Exif\0\0", 6), 0);
        EXPECT_TRUE(back.rawBlock[8] == 'I' || back.rawBlock[8] == 'M');

        // Carried over: only the raw block, no tags; it is written as it is,
        // with the orientation set upright.
        Exif carried;
        carried.rawBlock = static_cast<uint8_t*>(std::malloc(length));
        std::memcpy(carried.rawBlock, back.rawBlock, length);
        const std::u16string second = tempPath(std::string("exif-raw") + c.extension);
        ASSERT_TRUE(writeFile(entry, second, source, c.type, &carried));
        Exif again;
        ASSERT_TRUE(readFile(entry, second, c.type, &again).ok);
        expectCameraTags(again);
    }
}

TEST(PluginMetadata, RawBlockWithOrientationSixIsWrittenUpright)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    vdr::PluginEntryFunction jpeg = plugins.common(Jpeg);
    const Image source = pattern(16, 16, 4, false);
    // A raw block made by reading a file whose orientation tag is 6: the
    // writer sets 1 only in its copy, so patch our own block to 6 first.
    Exif tags;
    fillCameraTags(tags);
    const std::u16string path = tempPath("orientation.jpg");
    ASSERT_TRUE(writeFile(jpeg, path, source, 4, &tags));
    Exif read;
    ASSERT_TRUE(readFile(jpeg, path, 4, &read).ok);
    ASSERT_NE(read.rawBlock, nullptr);
    const size_t length = size_t(read.rawBlock[0]) << 8 | read.rawBlock[1];
    uint8_t* tiff = read.rawBlock + 8;
    const uint32_t ifd = tiff[4] | tiff[5] << 8;
    const uint32_t count = tiff[ifd] | tiff[ifd + 1] << 8;
    bool patched = false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* e = tiff + ifd + 2 + 12 * i;
        if ((e[0] | e[1] << 8) == 274)
            e[8] = 6, patched = true;
    }
    ASSERT_TRUE(patched);
    Exif carried;
    carried.rawBlock = static_cast<uint8_t*>(std::malloc(length));
    std::memcpy(carried.rawBlock, read.rawBlock, length);
    const std::u16string again = tempPath("orientation-again.jpg");
    ASSERT_TRUE(writeFile(jpeg, again, source, 4, &carried));
    // The caller's block is left as it was.
    EXPECT_EQ(std::memcmp(carried.rawBlock, read.rawBlock, length), 0);
    Exif back;
    ASSERT_TRUE(readFile(jpeg, again, 4, &back).ok);
    ASSERT_NE(back.find(274), nullptr);
    EXPECT_EQ(back.find(274)->text, " 1");
}

// A valid packet of the kind the program writes into its panoramas.
constexpr const char kPacket[] =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "    <rdf:Description rdf:about=\"\" xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\"\n"
    "    GPano:ProjectionType=\"equirectangular\"/>\n"
    "  </rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "                                                  \n"
    "<?xpacket end=\"w\"?>";

const CarrierCase kXmpCarriers[] = {{Jpeg, 4, ".jpg"}, {Tiff, 4096, ".tif"}, {BigTiff, 4, ".tif"},
                                    {Png, 4096, ".png"}, {Psd, 4, ".psd"},    {JpegXl, 4, ".jxl"}};

// Whether the plug-in reads a packet from the file, into a buffer of the
// host's size (its text then ends with a zero).
bool readXmp(vdr::PluginEntryFunction entry, const std::u16string& path, std::vector<char>& buffer)
{
    buffer.assign(vdr::kPluginXmpBufferSize, 'x');
    PluginParamBlock block = readBlock(path, nullptr, 1);
    block.xmpBuffer = buffer.data();
    block.xmpBufferSize = vdr::kPluginXmpBufferSize;
    return vdr::pluginStatusSucceeded(call(entry, command::kReadXmp, &block));
}

TEST(PluginMetadata, ReadXmpGivesTheEmbeddedPacketBack)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    for (const CarrierCase& c : kXmpCarriers) {
        SCOPED_TRACE(c.extension);
        vdr::PluginEntryFunction entry = plugins.common(c.entry);
        const std::u16string path = tempPath(std::string("xmp-") + std::to_string(c.entry) + c.extension);
        ASSERT_TRUE(writeFile(entry, path, pattern(20, 10, c.type, true), c.type, nullptr, nullptr, kPacket));
        std::vector<char> buffer;
        ASSERT_TRUE(readXmp(entry, path, buffer));
        EXPECT_STREQ(buffer.data(), kPacket);

        // A file without a packet answers failure.
        const std::u16string plain = tempPath(std::string("noxmp-") + std::to_string(c.entry) + c.extension);
        ASSERT_TRUE(writeFile(entry, plain, pattern(20, 10, c.type, true), c.type));
        EXPECT_FALSE(readXmp(entry, plain, buffer));
    }
}

// The boxes of a JPEG XL container may follow the image; a read without
// pixels passes over the frames to reach them.
TEST(PluginMetadata, JpegXlPacketBehindTheImageIsFound)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    vdr::PluginEntryFunction entry = plugins.common(JpegXl);
    const std::u16string path = tempPath("xmp-behind.jxl");
    ASSERT_TRUE(writeFile(entry, path, pattern(300, 20, 4096, true), 4096, nullptr, nullptr, kPacket));
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(narrow(path), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every box of the written file states its size; the packet's box moves
    // to the end.
    std::vector<uint8_t> front, packetBox;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const size_t size = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 |
                            size_t(bytes[at + 3]);
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, bytes.size());
        std::vector<uint8_t>& to = std::memcmp(&bytes[at + 4], "xml ", 4) == 0 ? packetBox : front;
        to.insert(to.end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
        at += size;
    }
    ASSERT_FALSE(packetBox.empty());
    front.insert(front.end(), packetBox.begin(), packetBox.end());
    ASSERT_EQ(front.size(), bytes.size());
    {
        std::ofstream out(narrow(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(front.data()), std::streamsize(front.size()));
    }
    std::vector<char> buffer;
    ASSERT_TRUE(readXmp(entry, path, buffer));
    EXPECT_STREQ(buffer.data(), kPacket);
    PluginParamBlock probe = readBlock(path, nullptr, 1);
    ASSERT_TRUE(vdr::pluginStatusSucceeded(call(entry, command::kRead, &probe)));
    EXPECT_EQ(probe.width, 300);
    EXPECT_EQ(probe.height, 20);
}

TEST(PluginMetadata, ReadXmpGivesTheProgramsOwnPacketBack)
{
    // The packet the program writes into a spherical panorama comes back
    // through command 21 and still reads as the program's own properties.
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const std::string packet = vdr::buildXmpPacket(true, vdr::kXmpProjectionSpherical, 40, 20, vdr::PanoramaExtent{}, 0.0);
    ASSERT_FALSE(packet.empty());
    for (const CarrierCase& c : kXmpCarriers) {
        SCOPED_TRACE(c.extension);
        vdr::PluginEntryFunction entry = plugins.common(c.entry);
        const std::u16string path = tempPath(std::string("ownxmp-") + std::to_string(c.entry) + c.extension);
        ASSERT_TRUE(writeFile(entry, path, pattern(20, 10, c.type, true), c.type, nullptr, nullptr, packet.c_str()));
        std::vector<char> buffer;
        ASSERT_TRUE(readXmp(entry, path, buffer));
        EXPECT_STREQ(buffer.data(), packet.c_str());
        const std::string text(buffer.data());
        double minpan = 0, maxpan = 0, mintilt = 0, maxtilt = 0;
        int projection = -2;
        EXPECT_TRUE(vdr::parseXmpProperties(std::wstring(text.begin(), text.end()), minpan, maxpan, mintilt, maxtilt,
                                            projection));
        EXPECT_EQ(projection, 0);
        EXPECT_DOUBLE_EQ(maxpan - minpan, 360.0);
    }
}

std::vector<uint8_t> realProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

TEST(PluginMetadata, EmbeddedProfileReachesTheHolder)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    Icc icc;
    icc.bytes = realProfile();
    for (const CarrierCase& c : kXmpCarriers) {
        SCOPED_TRACE(c.extension);
        vdr::PluginEntryFunction entry = plugins.common(c.entry);
        const int32_t type = c.entry == JpegXl ? 4096 : c.type; // lossless keeps the profile as it is
        const std::u16string path = tempPath(std::string("icc-") + std::to_string(c.entry) + c.extension);
        ASSERT_TRUE(writeFile(entry, path, pattern(20, 10, type, true), type, nullptr, &icc));
        Icc back;
        ASSERT_TRUE(readFile(entry, path, type, nullptr, &back).ok);
        EXPECT_EQ(back.bytes, icc.bytes);
    }
}

} // namespace

} // namespace metadatatest
