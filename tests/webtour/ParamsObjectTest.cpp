#include <gtest/gtest.h>

#include <string>

#include <QJsonArray>
#include <QJsonObject>

#include "webtour/ParamsObject.h"

namespace {

TEST(ParamsObject, OnlyFunctionValuedKeysAreUnquoted)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\"onclick\": \"function(){ go(\\\"a\\\\b\\\"); }\"", "\"onclick\": function(){ go(\"a\\b\"); }"},
        {"\"func\": \"function(e){\\n\\treturn e;\\n}\"", "\"func\": function(e){\n\treturn e;\n}"},
        {"\"restoreControls\": \"function(){}\",\n\"onload\": \"function(){ x(); }\"",
         "\"restoreControls\": function(){},\n\"onload\": function(){ x(); }"},
        // user text under other keys stays a string
        {"\"title\": \"function(){ alert(1); }\"", "\"title\": \"function(){ alert(1); }\""},
        {"\"href\": \"function(x)\", \"onx\": \"function(){}\"", "\"href\": \"function(x)\", \"onx\": function(){}"},
        {"\"gmarkeradvanced\": \"function(){ \\u00e9 }\"", "\"gmarkeradvanced\": function(){ \\u00e9 }"},
        {"[\"function(){}\"]", "[\"function(){}\"]"},
        {"\"onclick\":\"function(){}\"", "\"onclick\":\"function(){}\""},
        {"\"onclick\": \"function(){ unterminated", "\"onclick\": function(){ unterminated"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        webtour::unquoteFunctionValues(text);
        EXPECT_EQ(text, out) << in;
    }
    EXPECT_TRUE(webtour::isFunctionValuedKey("onmouseover"));
    EXPECT_TRUE(webtour::isFunctionValuedKey("radarcontext"));
    EXPECT_TRUE(webtour::isFunctionValuedKey("gmarkeradvancedactive"));
    EXPECT_FALSE(webtour::isFunctionValuedKey("text"));
    EXPECT_FALSE(webtour::isFunctionValuedKey("o"));
}

TEST(ParamsObject, MembersOneALineTheNodeNestedAndTheImageCompact)
{
    QJsonObject node;
    node.insert("image", QJsonObject{{"type", "cube"}, {"levels", QJsonArray{1, 2}}});
    node.insert("view", QJsonObject{{"hfov", 90}});
    QJsonObject viewer;
    viewer.insert("node", node);
    viewer.insert("onclick", "function(){ go(); }");
    viewer.insert("title", "function(){ not code }");
    viewer.insert("version", "4.2");
    std::string js;
    webtour::writeParamsObject(js, viewer.keys(), viewer, false, true);
    EXPECT_EQ(js, "\"node\": {\n"
                  "\t\"image\":{\"levels\":[1,2],\"type\":\"cube\"},\n"
                  // inner lines keep the one-member document's indentation
                  "\t\"view\": {\n\t        \"hfov\": 90\n\t    }\n"
                  "},\n"
                  "\"onclick\": function(){ go(); },\n"
                  "\"title\": \"function(){ not code }\",\n"
                  "\"version\": \"4.2\"\n");
    std::string json;
    webtour::writeParamsObject(json, QStringList{"onclick"}, viewer, false, false);
    EXPECT_EQ(json, "\"onclick\": \"function(){ go(); }\"\n");
}

TEST(ParamsObject, PixelPositionsToViewAngles)
{
    struct Case {
        double posX, posY;
        bool linear;
        double pan, tilt;
    };
    const Case cases[] = {
        {0.5, 0.25, false, 180.0, -26.5651}, {0.5, 0.25, true, 180.0, -22.5},
        {0.0, 0.0, false, 0.0, -45.0},       {1.0, 1.0, false, 360.0, 45.0},
        {0.25, 0.5, false, 90.0, 0.0},       {0.0, 1.0, true, 0.0, 45.0},
    };
    for (const Case& c : cases) {
        double pan = 0, tilt = 0;
        webtour::pixelToViewAngles(c.posX, c.posY, c.linear, pan, tilt, 360.0, -45.0, 45.0, 4000.0);
        EXPECT_NEAR(pan, c.pan, 1e-9) << c.posX;
        EXPECT_NEAR(tilt, c.tilt, 5e-5) << c.posY << " " << c.linear;
    }
}

} // namespace
