#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "GermanLocale.h"
#include "io/ExifData.h"
#include "io/GeoLocation.h"
#include "io/PanoramaMetadata.h"

namespace {

using vdr::ExifData;
using vdr::ExifTag;
using vdr::GeoLocation;

// A record whose locale is German, made while the environment names it.
class GermanGeoLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!german.ok())
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (install locales-all)";
        ASSERT_TRUE(vdr::testing::GermanLocale::threadWritesComma());
        geo.emplace();
    }
    GeoLocation& g() { return *geo; }

    vdr::testing::GermanLocale german;
    std::optional<GeoLocation> geo;
};

TEST_F(GermanGeoLocation, ParsesCoordinateTexts)
{
    struct Case {
        const wchar_t* text;
        bool latitude;
        double expected;
    };
    const Case cases[] = {
        {L"N40\u00B0 41' 21,3\"", true, 40.68925},
        {L"N40\u00B0 41' 21,3\u2033", true, 40.68925},
        {L"N40\u00B0 41' 21.3\"", true, 40.68925}, // decimal point: the classic reading
        {L"N 40 41 21,3", true, 40.68925},         // no marks
        {L"74\u00B0 2,670' W", false, -74.0445},
        {L"W74\u00B0 2' 40,2\"", false, -74.04450},
        {L"40\u00B0 41' 21\"", true, 40.0}, // no hemisphere: the number at its start
        {L"S 33,5", true, -33.5},
        {L"-12,25", false, -12.25},
        {L"48.858", true, 48.858}, // not 48858 through German grouping
        {L"E 8\u00B0 30'", false, 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        GeoLocation& geo = g();
        geo.positionValid = false;
        geo.positionChanged = false;
        ASSERT_TRUE(c.latitude ? geo.parseLatitude(c.text) : geo.parseLongitude(c.text));
        EXPECT_NEAR(c.latitude ? geo.latitude : geo.longitude, c.expected, 1e-9);
        EXPECT_TRUE(geo.positionValid);
        EXPECT_TRUE(geo.positionChanged);
    }
}

TEST_F(GermanGeoLocation, DmsRules)
{
    struct Case {
        const wchar_t* text;
        bool latitude;
        bool ok;
        double angle;
    };
    const Case cases[] = {
        {L"N 40' 41", true, false, 0},          // a mark before the degree sign
        {L"40\u00B0 41' 21\"", true, false, 0}, // no hemisphere letter
        {L"N40\u00B0 41'' 21", true, false, 0}, // two minute marks
        {L"n40\u00B0 41'", true, false, 0},     // lower case is no letter
        {L"N40\u00B0 41\"", true, false, 0},  // a second mark alone: count 2
        {L"W40", true, false, 0},                // a longitude letter in a latitude
        {L"N40\u00B0 x'", true, false, 0},      // minutes marked but unreadable
        {L"N40 x", true, true, 40},             // unmarked minutes that fail count as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        double angle = -1;
        const bool ok = vdr::parseDmsAngle(g(), c.text, true, c.latitude, angle);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_NEAR(angle, c.angle, 1e-12);
        }
    }
}

TEST_F(GermanGeoLocation, EmptyTextClearsAndUnreadableTextChangesNothing)
{
    GeoLocation& geo = g();
    ASSERT_TRUE(geo.parseLongitude(L"10,5"));
    EXPECT_FALSE(geo.parseLongitude(L"abc"));
    EXPECT_EQ(geo.longitude, 10.5);
    // No range check: a latitude of 95 is kept as entered.
    ASSERT_TRUE(geo.parseLatitude(L"95"));
    EXPECT_EQ(geo.latitude, 95.0);
    geo.positionChanged = false;
    ASSERT_TRUE(geo.parseLongitude(L""));
    EXPECT_EQ(geo.longitude, 0.0);
    EXPECT_FALSE(geo.positionValid);
    EXPECT_TRUE(geo.positionChanged);
}

TEST_F(GermanGeoLocation, MapLinks)
{
    struct Case {
        const char* name;
        std::wstring link;
        bool ok;
        double latitude, longitude;
    };
    const double unset = -999;
    const Case cases[] = {
        {"google /@", L"https://www.google.com/maps/@48.8583,2.2945,17z", true, 48.8583, 2.2945},
        {"google ll=", L"https://maps.google.de/maps?ll=-33.8688,151.2093&z=10", true, -33.8688, 151.2093},
        {"google q=", L"https://maps.google.com/?q=40.5,-74.25", true, 40.5, -74.25},
        {"google saddr=", L"https://maps.google.com/?saddr=1.5,2.5", true, 1.5, 2.5},
        {"google place, degrees",
         L"https://www.google.com/maps/place/40%C2%B041'21.3%22N+74%C2%B002'40.2%22W/@40.6,-74.0,17z",
         true, 40.68925, -74.0445},
        {"google place, position", L"https://www.google.com/maps/place/Eiffel+Tower/@48.85,2.29,17z/data", true, 48.85,
         2.29},
        {"google place without position", L"https://www.google.com/maps/place/Eiffel+Tower", false, unset, unset},
        {"google without a key", L"https://www.google.com/maps", false, unset, unset},
        {"google pair broken", L"https://www.google.com/maps/@48.85;2.29", false, unset, unset},
        {"bing", L"https://www.bing.com/maps?cp=47.6~-122.3&lvl=11", true, 47.6, -122.3},
        {"yahoo", L"https://maps.yahoo.com/?lat=51.5&lon=-0.125&zoom=3", true, 51.5, -0.125},
        {"yahoo latitude only", L"https://maps.yahoo.com/?lat=51.5", true, 51.5, unset},
        {"yahoo bad longitude", L"https://maps.yahoo.com/?lat=51.5&lon=x", false, unset, unset},
        {"other site", L"https://example.org/?lat=1&lon=2", false, unset, unset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double latitude = unset, longitude = unset;
        EXPECT_EQ(GeoLocation::parseMapLink(c.link, latitude, longitude), c.ok);
        EXPECT_NEAR(latitude, c.latitude, 1e-9);
        EXPECT_NEAR(longitude, c.longitude, 1e-9);
    }
}

TEST_F(GermanGeoLocation, MapLinkInEitherFieldSetsBoth)
{
    for (bool latitudeField : {true, false}) {
        GeoLocation& geo = g();
        geo.latitude = geo.longitude = 7.0;
        const std::wstring link = L"https://www.google.com/maps/@48.8583,2.2945,17z";
        ASSERT_TRUE(latitudeField ? geo.parseLatitude(link) : geo.parseLongitude(link));
        EXPECT_EQ(geo.latitude, 48.8583);
        EXPECT_EQ(geo.longitude, 2.2945);
        // A link that gives one coordinate sets the other to 0.
        ASSERT_TRUE(geo.parseLongitude(L"https://maps.yahoo.com/?lat=51.5"));
        EXPECT_EQ(geo.latitude, 51.5);
        EXPECT_EQ(geo.longitude, 0.0);
    }
}

TEST_F(GermanGeoLocation, DisplayTexts)
{
    GeoLocation& geo = g();
    EXPECT_EQ(geo.latitudeText(), L"");
    EXPECT_EQ(geo.longitudeDmsText(), L"");
    EXPECT_EQ(geo.altitudeText(), L"");
    EXPECT_EQ(geo.directionText(), L"");
    geo.positionValid = geo.altitudeValid = geo.directionValid = true;
    geo.latitude = 40.68925;
    geo.longitude = -74.0445;
    geo.altitude = -12.345;
    geo.direction = 359.0;
    EXPECT_EQ(geo.latitudeText(), L"40,68925000\u00B0");
    EXPECT_EQ(geo.longitudeText(), L"-74,04450000\u00B0");
    EXPECT_EQ(geo.latitudeDmsText(), L"40\u00B0 41' 21,30\" N ");
    EXPECT_EQ(geo.longitudeDmsText(), L"74\u00B0 2' 40,20\" W ");
    EXPECT_EQ(geo.altitudeText(), L"-12,35 m");
    EXPECT_EQ(geo.directionDegreesText(), L"359,00\u00B0");

    struct Case {
        double direction;
        const wchar_t* name;
    };
    const Case compass[] = {{0, L"Norden"},      {22.4, L"Norden"},   {22.5, L"Nordost"}, {90, L"Osten"},
                            {157.5, L"Süden"},   {200, L"Süden"},     {247.5, L"Westen"}, {337.4, L"Nordwest"},
                            {337.5, L"Norden"},  {-5, L"Norden"},     {120, L"Südost"},   {230, L"Südwest"}};
    for (const Case& c : compass) {
        geo.direction = c.direction;
        EXPECT_EQ(geo.directionText(), c.name) << c.direction;
    }
}

TEST(GeoLocation, UnknownUserLocaleFallsBackToClassic)
{
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    GeoLocation geo;
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    geo.positionValid = true;
    geo.latitude = 1.5;
    EXPECT_EQ(geo.latitudeText(), L"1.50000000\u00B0");
}

// The user's locale is built once per environment: a record made while the
// environment names another locale takes that one, and the next record made
// after the change back takes the first again.
TEST(GeoLocation, EachRecordTakesTheLocaleOfTheEnvironmentItWasMadeIn)
{
    const auto latitudeText = [](GeoLocation& geo) {
        geo.positionValid = true;
        geo.latitude = 1.5;
        return geo.latitudeText();
    };
    GeoLocation first;
    const std::wstring before = latitudeText(first);
    EXPECT_EQ(before, L"1.50000000\u00B0");
    std::optional<GeoLocation> made;
    {
        KORVANE_GERMAN_LOCALE(german);
        made.emplace();
    }
    EXPECT_EQ(latitudeText(*made), L"1,50000000\u00B0");
    GeoLocation after;
    EXPECT_EQ(latitudeText(after), before);
}

TEST_F(GermanGeoLocation, WritesChangedValuesToExif)
{
    GeoLocation& geo = g();
    ExifData exif;
    exif.rawBlock.assign(40, 1);
    geo.writeToExif(exif);
    EXPECT_EQ(exif.rawBlock.size(), 40u) << "nothing changed: nothing done";

    geo.latitude = -40.68925;
    geo.longitude = 74.0445;
    geo.positionValid = geo.positionChanged = true;
    geo.altitude = -12.345;
    geo.altitudeValid = geo.altitudeChanged = true;
    geo.direction = 359.999;
    geo.directionValid = geo.directionChanged = true;
    geo.writeToExif(exif);
    EXPECT_TRUE(exif.rawBlock.empty());

    struct Expected {
        uint32_t tag;
        const char* name;
        const char* text;
        ExifTag::Values values;
    };
    const Expected expected[] = {
        {1, "North or South Latitude", "S", {'S', 0, 0, 0, 0, 0}},
        {2, "Latitude", "", {40, 1, 41, 1, 21300, 1000}},
        {3, "East or West Longitude", "E", {'E', 0, 0, 0, 0, 0}},
        // 2.67 minutes leave 0.67 x 60,000 = 40199.99...: the seconds are cut,
        // not rounded.
        {4, "Longitude", "", {74, 1, 2, 1, 40199, 1000}},
        {5, "Altitude reference", "", {1, 0, 0, 0, 0, 0}},
        {6, "Altitude", "", {1235, 100, 0, 0, 0, 0}},
        {16, "Reference for direction of image", "T", {'T', 0, 0, 0, 0, 0}},
        {17, "Direction of image", "", {0, 100, 0, 0, 0, 0}},
    };
    ASSERT_EQ(exif.tags.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.tag);
        const ExifTag* t = exif.find(e.tag);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, e.name);
        EXPECT_EQ(t->text, e.text);
        EXPECT_EQ(t->values, e.values);
    }
    EXPECT_STREQ(geo.latitudeRef, "S");
    EXPECT_STREQ(geo.longitudeRef, "E");
    EXPECT_EQ(geo.altitudeRef, 1);

    // Cleared values remove their tags; the flags stay set.
    geo.positionValid = false;
    geo.altitudeValid = false;
    geo.directionValid = false;
    geo.writeToExif(exif);
    EXPECT_TRUE(exif.tags.empty());
    EXPECT_TRUE(geo.positionChanged && geo.altitudeChanged && geo.directionChanged);
}

TEST_F(GermanGeoLocation, DirectionRoundsWithinOneTurn)
{
    struct Case {
        double direction;
        uint32_t hundredths;
    };
    const Case cases[] = {{359.999, 0}, {359.994, 35999}, {0.0, 0}, {90.125, 9013}, {-90.0, 27000}};
    for (const Case& c : cases) {
        GeoLocation& geo = g();
        geo.direction = c.direction;
        geo.directionValid = geo.directionChanged = true;
        ExifData exif;
        geo.writeToExif(exif);
        ASSERT_NE(exif.find(17), nullptr);
        EXPECT_EQ(exif.find(17)->values[0], c.hundredths) << c.direction;
    }
}

TEST_F(GermanGeoLocation, GpsRoundTripThroughExif)
{
    GeoLocation& geo = g();
    geo.latitude = 47.3769;
    geo.longitude = -8.5417;
    geo.altitude = 408.25;
    geo.direction = 123.45;
    geo.positionValid = geo.positionChanged = true;
    geo.altitudeValid = geo.altitudeChanged = true;
    geo.directionValid = geo.directionChanged = true;
    ExifData exif;
    geo.writeToExif(exif);

    vdr::PanoramaMetadata metadata;
    metadata.readGps(exif);
    const GeoLocation& back = metadata.geotag;
    EXPECT_NEAR(back.latitude, 47.3769, 1e-6); // thousandths of a second
    EXPECT_NEAR(back.longitude, -8.5417, 1e-6);
    EXPECT_DOUBLE_EQ(back.altitude, 408.25);
    EXPECT_DOUBLE_EQ(back.direction, 123.45);
    EXPECT_STREQ(back.latitudeRef, "N");
    EXPECT_STREQ(back.longitudeRef, "W");
    EXPECT_TRUE(back.positionValid && back.altitudeValid && back.directionValid);
    EXPECT_FALSE(back.positionChanged || back.altitudeChanged || back.directionChanged);
    EXPECT_EQ(back.latitudeDms, geo.latitudeDms);
    EXPECT_EQ(back.longitudeDms, geo.longitudeDms);
}

TEST(GeoLocation, ReadGpsTakesZeroDenominatorsAsOne)
{
    ExifData exif;
    exif.setTag(1, "North or South Latitude", "N", {'N'});
    exif.setTag(2, "Latitude", "", {10, 1, 30, 0, 0, 0});
    exif.setTag(5, "Altitude reference", "", {1});
    exif.setTag(6, "Altitude", "", {7, 0});
    vdr::PanoramaMetadata metadata;
    metadata.readGps(exif);
    const GeoLocation& g = metadata.geotag;
    EXPECT_DOUBLE_EQ(g.latitude, 10.5);
    EXPECT_EQ(g.latitudeDms, (ExifTag::Values{10, 1, 30, 1, 0, 1}));
    EXPECT_TRUE(g.positionValid);
    EXPECT_EQ(g.longitude, 0.0) << "no longitude tags: untouched";
    EXPECT_DOUBLE_EQ(g.altitude, -7.0);
    EXPECT_EQ(g.altitudeRational[1], 1u);
    EXPECT_FALSE(g.directionValid);

    vdr::PanoramaMetadata untouched;
    untouched.readGps(ExifData());
    EXPECT_FALSE(untouched.geotag.positionValid || untouched.geotag.altitudeValid);
}

TEST(GeoLocation, StoredBlockLayout)
{
    GeoLocation g;
    const GeoLocation::Block defaults = g.toBlock();
    EXPECT_EQ(defaults[80], 'W');
    EXPECT_EQ(defaults[82], 'N');
    EXPECT_EQ(defaults[36], 1); // denominators of the rationals read 1
    EXPECT_EQ(defaults[90], 1);
    EXPECT_EQ(defaults[100], 1);

    g.longitude = -1.5;
    g.latitude = 2.25;
    g.direction = 3.0;
    g.altitude = -4.0;
    g.longitudeDms = {1, 2, 3, 4, 5, 6};
    g.latitudeDms = {7, 8, 9, 10, 11, 12};
    g.longitudeRef[0] = 'E';
    g.latitudeRef[0] = 'S';
    g.positionValid = true;
    g.directionRational[0] = 300;
    g.directionValid = true;
    g.altitudeRational[0] = 400;
    g.altitudeRef = 1;
    g.altitudeChanged = true;
    g.reserved[27] = 0xAB;
    const GeoLocation::Block b = g.toBlock();
    double lon = 0;
    std::memcpy(&lon, b.data(), 8); // little-endian machine
    EXPECT_EQ(lon, -1.5);
    EXPECT_EQ(b[56], 7);
    EXPECT_EQ(b[80], 'E');
    EXPECT_EQ(b[82], 'S');
    EXPECT_EQ(b[84], 1);
    EXPECT_EQ(b[85], 0);
    EXPECT_EQ(b[86], 300 & 0xFF);
    EXPECT_EQ(b[87], 300 >> 8);
    EXPECT_EQ(b[94], 1);
    EXPECT_EQ(b[96], 400 & 0xFF);
    EXPECT_EQ(b[104], 1);
    EXPECT_EQ(b[106], 1);
    EXPECT_EQ(b[134], 0xAB);

    GeoLocation back;
    back.fromBlock(b);
    EXPECT_EQ(back.toBlock(), b);
    EXPECT_EQ(back.altitude, -4.0);
    EXPECT_EQ(back.latitudeDms, g.latitudeDms);
}

TEST(GeoLocation, AssignKeepsTheTargetsStrings)
{
    vdr::PanoramaMetadata source, target;
    source.geotag.latitude = 12.0;
    source.geotag.positionValid = true;
    source.exifMake = "SourceMake";
    source.cameraDbModel = "SourceModel";
    source.focalLengthMm = 50;
    target.exifMake = "TargetMake";
    target.cameraDbModel = "TargetModel";
    target.focalLengthMm = 24;
    target.geotag.assign(source.geotag);
    EXPECT_EQ(target.geotag.toBlock(), source.geotag.toBlock());
    EXPECT_EQ(target.exifMake, "TargetMake");
    EXPECT_EQ(target.cameraDbModel, "TargetModel");
    EXPECT_EQ(target.focalLengthMm, 24);
}

} // namespace
