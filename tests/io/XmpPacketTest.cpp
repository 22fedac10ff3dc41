#include <gtest/gtest.h>

#include <string>

#include "GermanLocale.h"
#include "image/Helpers.h"
#include "app/Version.h"
#include "io/SoftwareTexts.h"
#include "io/XmpPacket.h"
#include "io/XmpReaders.h"

namespace {

using vdr::buildXmpPacket;
using vdr::PanoramaExtent;

// The value of attribute `name` in the packet; empty when absent.
std::string attribute(const std::string& packet, const std::string& name)
{
    const size_t at = packet.find(name + "=\"");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 2;
    return packet.substr(start, packet.find('"', start) - start);
}

void expectFramed(const std::string& packet)
{
    ASSERT_EQ(packet.size(), vdr::kXmpPacketSize);
    EXPECT_EQ(packet.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>", 0), 0u);
    const std::string end = "</x:xmpmeta>";
    const size_t close = packet.find(end);
    ASSERT_NE(close, std::string::npos);
    const std::string tail = "<?xpacket end=\"w\"?>";
    EXPECT_EQ(packet.substr(packet.size() - tail.size()), tail);
    const size_t gap = close + end.size();
    EXPECT_EQ(packet.find_first_not_of(' ', gap), packet.size() - tail.size()) << "blank fill up to the end";
}

// The texts the written files name the program with carry the version the
// about box shows: the full one, or the major number where a carried-over
// Software field is too short.
TEST(SoftwareTexts, NameTheProgramsVersion)
{
    const std::string version = vdr::versionText();
    const std::string major = std::to_string(vdr::kProgramVersion.major);
    const struct {
        const char* name;
        const char* text;
        std::string expected;
    } cases[] = {
        {"software", vdr::kSoftwareText, "Korvane " + version + " Studio Edition"},
        {"short software", vdr::kShortSoftwareText, "Korvane " + major + " Studio"},
        {"stitching software", vdr::kStitchingSoftwareText, "Korvane " + version},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
    EXPECT_EQ(version, std::to_string(vdr::kProgramVersion.major) + "." + std::to_string(vdr::kProgramVersion.minor) +
                           "." + std::to_string(vdr::kProgramVersion.patch));
}

TEST(XmpPacket, GPanoNumbers)
{
    KORVANE_GERMAN_LOCALE(german);
    struct Case {
        const char* name;
        int width, height;
        PanoramaExtent extent;
        int fullWidth, fullHeight, left, top;
    };
    const Case cases[] = {
        {"full sphere", 8000, 4000, {0, 360, -90, 90}, 8000, 4000, 0, 0},
        {"partial sphere", 6000, 2000, {0, 180, -40, 60}, 12000, 3600, 3000, 1000},
        {"rounded height not below the height", 2000, 1001, {0, 360, -90, 90}, 2000, 1001, 0, 0},
        {"top edge 30 degrees above the horizon", 3600, 600, {10, 370, -30, 30}, 3600, 1800, 0, 600},
        {"no pan extent", 100, 50, {20, 20, -90, 90}, 100, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packet = buildXmpPacket(true, 4, c.width, c.height, c.extent, 12.34);
        expectFramed(packet);
        EXPECT_EQ(attribute(packet, "GPano:CroppedAreaImageWidthPixels"), std::to_string(c.width));
        EXPECT_EQ(attribute(packet, "GPano:CroppedAreaImageHeightPixels"), std::to_string(c.height));
        EXPECT_EQ(attribute(packet, "GPano:FullPanoWidthPixels"), std::to_string(c.fullWidth));
        EXPECT_EQ(attribute(packet, "GPano:FullPanoHeightPixels"), std::to_string(c.fullHeight));
        EXPECT_EQ(attribute(packet, "GPano:CroppedAreaLeftPixels"), std::to_string(c.left));
        EXPECT_EQ(attribute(packet, "GPano:CroppedAreaTopPixels"), std::to_string(c.top));
        EXPECT_EQ(attribute(packet, "GPano:PoseHeadingDegrees"), "12.3");
        EXPECT_EQ(attribute(packet, "GPano:ProjectionType"), "equirectangular");
    }
}

TEST(XmpPacket, LongFormLines)
{
    KORVANE_GERMAN_LOCALE(german);
    const std::string packet = buildXmpPacket(true, 4, 8000, 4000, {0, 360, -90, 90}, 0.0);
    expectFramed(packet);
    const std::string head = packet.substr(0, packet.find("</x:xmpmeta>"));
    std::vector<std::string> lines;
    for (size_t at = 0; at <= head.size();) {
        const size_t end = std::min(head.find('\n', at), head.size());
        lines.push_back(head.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1], "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.1.0-jc003\">");
    EXPECT_EQ(lines[2], "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">");
    EXPECT_EQ(lines[3], "    <rdf:Description rdf:about=\"\"");
    EXPECT_EQ(lines[4], std::string("      xmlns:KorvaXMP=\"") + vdr::kKorvaXmpNamespace + "\"");
    EXPECT_EQ(lines[5], "      xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\"");
    EXPECT_EQ(lines[6], "    KorvaXMP:properties=\"-minpan 0.0000 -maxpan 360.0000 -mintilt -90.0000 -maxtilt 90.0000 "
                        "-projection spherical\"");
    EXPECT_EQ(lines[8], "    GPano:UsePanoramaViewer=\"True\"");
    EXPECT_EQ(lines[9], std::string("    GPano:StitchingSoftware=\"") + vdr::kStitchingSoftwareText + "\"");
    EXPECT_EQ(lines[16], "    GPano:PoseHeadingDegrees=\"0.0\"/>");
    EXPECT_EQ(lines[17], "  </rdf:RDF>");
    EXPECT_EQ(lines[18], "");
}

TEST(XmpPacket, ShortFormAndNoPacket)
{
    KORVANE_GERMAN_LOCALE(german);
    struct Case {
        const char* name;
        bool gpano;
        int projection;
        const char* word;
    };
    const Case cases[] = {
        {"spherical without GPano", false, 4, "spherical"},
        {"cylindrical with GPano on", true, 2, "cylindrical"},
        {"cylindrical", false, 2, "cylindrical"},
    };
    const PanoramaExtent extent{30.5, 200.25, -20.125, 35};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packet = buildXmpPacket(c.gpano, c.projection, 1000, 300, extent, 90.0);
        expectFramed(packet);
        EXPECT_EQ(packet.find('\n'), std::string::npos);
        EXPECT_EQ(packet.find("GPano"), std::string::npos);
        const std::string properties = std::string("-minpan 0.0000 -maxpan 169.7500 -mintilt -20.1250 -maxtilt "
                                                   "35.0000 -projection ") + c.word;
        EXPECT_NE(packet.find(std::string("<rdf:Description rdf:about=\"\" xmlns:KorvaXMP=\"") +
                              vdr::kKorvaXmpNamespace + "\" KorvaXMP:properties=\"" + properties +
                              "\" /></rdf:RDF></x:xmpmeta>"),
                  std::string::npos);
    }
    EXPECT_TRUE(buildXmpPacket(true, 512, 100, 100, {}, 0.0).empty()) << "document mode";
    EXPECT_TRUE(buildXmpPacket(true, 0, 100, 100, {}, 0.0).empty());
    // An extent whose text would not fit the packet gives none rather than
    // an oversized one.
    EXPECT_TRUE(buildXmpPacket(true, 4, 100, 100, {0, 1e300, -1e300, 1e300}, 1e300).empty());
}

TEST(XmpPacket, ReadsBackItsOwnProperties)
{
    KORVANE_GERMAN_LOCALE(german);
    for (bool gpano : {true, false}) {
        const std::string packet = buildXmpPacket(gpano, 4, 6000, 2000, {0, 180, -40, 60}, 0.0);
        double minpan = -1, maxpan = -1, mintilt = -1, maxtilt = -1;
        int projection = -2;
        ASSERT_TRUE(vdr::parseXmpProperties(vdr::fromUtf8(packet), minpan, maxpan, mintilt, maxtilt, projection));
        EXPECT_EQ(minpan, 0.0);
        EXPECT_EQ(maxpan, 180.0);
        EXPECT_EQ(mintilt, -40.0);
        EXPECT_EQ(maxtilt, 60.0);
        EXPECT_EQ(projection, 0);
    }
}

} // namespace
