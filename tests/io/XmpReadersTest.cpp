#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GermanLocale.h"
#include "io/XmpReaders.h"

namespace {

using vdr::parseXmpProperties;
using vdr::readDroneAttitude;
using vdr::readGPanoPose;
using vdr::splitProperties;

constexpr double kUnset = -12345.0;

struct Properties {
    double minpan = kUnset, maxpan = kUnset, mintilt = kUnset, maxtilt = kUnset;
    int projection = -99;
    bool result = false;
};

Properties parse(const std::wstring& xmp)
{
    Properties p;
    p.result = parseXmpProperties(xmp, p.minpan, p.maxpan, p.mintilt, p.maxtilt, p.projection);
    return p;
}

std::wstring element(const std::wstring& text)
{
    return L"<rdf:Description><KorvaXMP:properties>" + text + L"</KorvaXMP:properties></rdf:Description>";
}

std::wstring attributeForm(const std::wstring& text)
{
    return L"<rdf:Description KorvaXMP:properties=\"" + text + L"\" />";
}

TEST(XmpReaders, OwnProperties)
{
    KORVANE_GERMAN_LOCALE(german);
    struct Case {
        const char* name;
        std::wstring xmp;
        Properties expected;
    };
    const std::wstring plain = L"-minpan 0.0000 -maxpan 360.0000 -mintilt -90.0000 -maxtilt 90.0000 -projection spherical";
    const Case cases[] = {
        {"element form", element(plain), {0, 360, -90, 90, 0, true}},
        {"attribute form", attributeForm(plain), {0, 360, -90, 90, 0, true}},
        {"projection first", element(L"-projection cylindrical -maxtilt 12.5 -mintilt -3 -maxpan 90 -minpan 10"),
         {10, 90, -3, 12.5, 1, true}},
        {"values held to their ranges",
         element(L"-minpan -5 -maxpan 400 -mintilt -100 -maxtilt abc -projection spherical"), {0, 360, -90, 0, 0, true}},
        {"other projection word", element(L"-minpan 1 -maxpan 2 -mintilt 3 -maxtilt 4 -projection planar"),
         {1, 2, 3, 4, -1, false}},
        {"later value stands", element(L"-minpan 1 -maxpan 2 -mintilt 3 -maxtilt 4 -projection spherical -minpan 7"),
         {7, 2, 3, 4, 0, true}},
        {"later projection word stands",
         element(L"-projection spherical -minpan 1 -maxpan 2 -mintilt 3 -maxtilt 4 -projection planar"),
         {1, 2, 3, 4, -1, false}},
        {"option in the last position has no value", element(L"-minpan 1 -maxpan 2 -mintilt 3 -maxtilt 4 -projection"),
         {1, 2, 3, 4, -99, false}},
        {"missing option", element(L"-minpan 1 -maxpan 2 -mintilt 3 -projection spherical"),
         {1, 2, 3, kUnset, 0, false}},
        {"quoted words", element(L"\"-minpan\" 5 -maxpan \"6\" -projection \"cylindrical\" -mintilt 7 -maxtilt 8"),
         {5, 6, 7, 8, 1, true}},
        {"the last word keeps its quotes", element(L"-minpan 5 -maxpan 6 -mintilt 7 -maxtilt 8 -projection \"spherical\""),
         {5, 6, 7, 8, -1, false}},
        // A second blank keeps a line break in front of the next word, which
        // then matches no option.
        {"double blank", element(L"-minpan 1  -maxpan 2 -mintilt 3 -maxtilt 4 -projection spherical"),
         {1, kUnset, 3, 4, 0, false}},
        {"decimal comma is not a decimal point", element(L"-minpan 1,5 -maxpan 2 -mintilt 3 -maxtilt 4 -projection spherical"),
         {1, 2, 3, 4, 0, true}},
        {"no end marker", L"<KorvaXMP:properties>-minpan 1", {}},
        {"nothing between the markers", element(L""), {}},
        {"no marker", L"<x:xmpmeta/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Properties p = parse(c.xmp);
        EXPECT_EQ(p.result, c.expected.result);
        EXPECT_EQ(p.minpan, c.expected.minpan);
        EXPECT_EQ(p.maxpan, c.expected.maxpan);
        EXPECT_EQ(p.mintilt, c.expected.mintilt);
        EXPECT_EQ(p.maxtilt, c.expected.maxtilt);
        EXPECT_EQ(p.projection, c.expected.projection);
    }
}

TEST(XmpReaders, PropertyTextIsCutAfter1023Characters)
{
    std::wstring text = L"-minpan 1 -maxpan 2 -mintilt 3 -maxtilt 4 ";
    text += std::wstring(1023 - text.size() - 12, L'x') + L" -projection spherical";
    EXPECT_FALSE(parse(element(text)).result) << "the projection word lies beyond the cut";
    text.erase(text.find(L"xx"), 10);
    EXPECT_TRUE(parse(element(text)).result);
}

TEST(XmpReaders, SplitProperties)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> words;
    };
    const Case cases[] = {
        {L"a b c", {L"a", L"b", L"c"}},
        {L"\"a b\" c", {L"a b", L"c"}},
        {L"a \"c\"", {L"a", L"\"c\""}}, // the last word comes unchanged
        {L" a b", {L"\na", L"b"}},
        {L"a  b", {L"a", L"\nb"}},
        {L"a b ", {L"a", L"b", L""}},
        {L"a\nb", {L"a", L"b"}},
        {L"", {L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitProperties(c.text), c.words);
}

TEST(XmpReaders, GPanoPose)
{
    KORVANE_GERMAN_LOCALE(german);
    struct Case {
        const char* name;
        std::wstring xmp;
        bool result;
        double heading, pitch, roll;
    };
    const Case cases[] = {
        {"attributes", L"GPano:PoseHeadingDegrees=\"12.5\" GPano:PosePitchDegrees=\"-3.25\" GPano:PoseRollDegrees=\"1.5\"",
         true, 12.5, -3.25, 1.5},
        {"elements", L"<GPano:PoseRollDegrees>2</GPano:PoseRollDegrees><GPano:PosePitchDegrees> 4.5</GPano:PosePitchDegrees>"
                     L"<GPano:PoseHeadingDegrees>180</GPano:PoseHeadingDegrees>",
         true, 180, 4.5, 2},
        {"no heading", L"GPano:PosePitchDegrees=\"1\" GPano:PoseRollDegrees=\"2\"", true, kUnset, 1, 2},
        {"no roll", L"GPano:PosePitchDegrees=\"1\" GPano:PoseHeadingDegrees=\"2\"", false, 2, 1, kUnset},
        {"no number", L"GPano:PosePitchDegrees=\"x\" GPano:PoseRollDegrees=\"\"", true, kUnset, 0, 0},
        {"value after the next quote", L"GPano:PosePitchDegrees GPano:PoseRollDegrees=\"2\"", true, kUnset, 2, 2},
        {"no quote after the name", L"GPano:PoseRollDegrees=\"2\" GPano:PosePitchDegrees", false, kUnset, kUnset, 2},
        {"empty", L"", false, kUnset, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double heading = kUnset, pitch = kUnset, roll = kUnset;
        EXPECT_EQ(readGPanoPose(c.xmp, heading, pitch, roll), c.result);
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(pitch, c.pitch);
        EXPECT_EQ(roll, c.roll);
    }
}

TEST(XmpReaders, DroneAttitude)
{
    KORVANE_GERMAN_LOCALE(german);
    struct Case {
        const char* name;
        std::wstring xmp;
        bool result;
        double yaw, pitch, roll;
    };
    const Case cases[] = {
        {"attributes", L"drone-dji:GimbalRollDegree=\"+0.50\" drone-dji:GimbalYawDegree=\"-120.30\" "
                       L"drone-dji:GimbalPitchDegree=\"-30.10\" drone-dji:FlightYawDegree=\"77\"",
         true, -120.3, -30.1, 0.5},
        {"elements", L"<drone-dji:GimbalRollDegree>1</drone-dji:GimbalRollDegree>"
                     L"<drone-dji:GimbalPitchDegree>2</drone-dji:GimbalPitchDegree>"
                     L"<drone-dji:GimbalYawDegree>3</drone-dji:GimbalYawDegree>",
         true, 3, 2, 1},
        {"straight down", L"drone-dji:GimbalRollDegree=\"5\" drone-dji:GimbalYawDegree=\"10\" "
                          L"drone-dji:GimbalPitchDegree=\"-90\"",
         true, 10, -90, 0},
        {"straight up", L"drone-dji:GimbalRollDegree=\"5\" drone-dji:GimbalYawDegree=\"10\" "
                        L"drone-dji:GimbalPitchDegree=\"90\"",
         true, 10, 90, 0},
        {"270", L"drone-dji:GimbalRollDegree=\"5\" drone-dji:GimbalYawDegree=\"10\" drone-dji:GimbalPitchDegree=\"270\"",
         true, 10, 270, 0},
        {"nearly straight down", L"drone-dji:GimbalRollDegree=\"5\" drone-dji:GimbalYawDegree=\"10\" "
                                 L"drone-dji:GimbalPitchDegree=\"-89.9\"",
         true, 10, -89.9, 5},
        {"yaw only in the short spelling", L"drone-dji:GimbalRollDegree=\"1\" drone-dji:GimbalPitchDegree=\"2\" "
                                           L"dji:GimbalYawDegree=\"33\"",
         true, 33, 2, 1},
        {"numbered namespace", L"drone-dji_1_:GimbalRollDegree=\"1\" drone-dji_1_:GimbalPitchDegree=\"2\" "
                               L"drone-dji_1_:GimbalYawDegree=\"3\"",
         true, 3, 2, 1},
        {"no yaw", L"drone-dji:GimbalRollDegree=\"1\" drone-dji:GimbalPitchDegree=\"-90\"", false, kUnset, -90, 0},
        {"empty", L"", false, kUnset, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double yaw = kUnset, pitch = kUnset, roll = kUnset;
        EXPECT_EQ(readDroneAttitude(c.xmp, yaw, pitch, roll), c.result);
        EXPECT_DOUBLE_EQ(yaw, c.yaw);
        EXPECT_DOUBLE_EQ(pitch, c.pitch);
        EXPECT_DOUBLE_EQ(roll, c.roll);
    }
}

} // namespace
