#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QJsonDocument>

#include "platform/FileSystem.h"
#include "WebtourTestFiles.h"
#include "webtour/Entry.h"
#include "webtour/Gallery.h"
#include "webtour/JsTextScanner.h"

namespace {

using webtour::reformatJsText;

TEST(JsTextScanner, CommentsGoFunctionsBecomeNullStringsStay)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"{\"a\":function(x){ return {y:1}; },\"b\":2}", "{\"a\":null,\"b\":2}"},
        {"{\"a\":1,/* block */\"b\":2}", "{\"a\":1,\"b\":2}"},
        {"{\"a\":1,// line\n\"b\":2}", "{\"a\":1,\"b\":2}"},
        {"{\"a\":1,// line\r\n\"b\":2}", "{\"a\":1,\"b\":2}"},
        {"{\"a\":1,// line\r\"b\":2}", "{\"a\":1,\"b\":2}"},
        {"{\"s\":\"// /* function\"}", "{\"s\":\"// /* function\"}"},
        {"{\"s\":\"say \\\"hi\\\" // x\"}", "{\"s\":\"say \\\"hi\\\" // x\"}"},
        {"{\"s\":\"end\\\\\",\"t\":function(){}}", "{\"s\":\"end\\\\\",\"t\":null}"},
        {"{\"s\":'it\\'s // x'}", "{\"s\":'it\\'s // x'}"},
        {"[function(a){return 1;},function(b){var f=function(){return {};};}]", "[null,null]"},
        {"{\"a\":functional(x){}}", "{\"a\":null}"},
        {"{\"a\":functional}", "{\"a\":null"},
        {"{\"a\":function(){ var s=\"}\"; var t=1; }}", "{\"a\":null\"; var t=1; }}"},
        {"{\"a\":function named(x, y){}}", "{\"a\":null}"},
        {"a/", "a/"},
        {"/", "/"},
        {"x/*never closed", "x"},
        {"x//never ended", "x"},
        {"\"open string", "\"open string"},
        {"{\"a\":function(x{", "{\"a\":null"},
        {"{\"\u00FC\":\"\xF0\x9F\x98\x80\"}", "{\"\u00FC\":\"\xF0\x9F\x98\x80\"}"},
        {"a / b", "a / b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(reformatJsText(in), out) << in;
}

using webtour::testing::readBytes;
using webtour::testing::writeBytes;


// A parameter file as the writer lays it out, with the viewer object.
std::string paramsFile(const std::string& version, const std::string& description, bool inNode = true)
{
    const std::string image = "\"image\": {\"type\": \"cube\"}, \"view\": {\"shortdescription\": \"" + description +
                              "\"}, \"location\": {\"lat\": 48.5}";
    const std::string body = inNode ? "\"node\": {" + image + "}" : image;
    return "KorvaneViewerParams = {\n\"korvaneViewer\":\n{\"onclick\": function(){ go(); },\n" + body +
           ",\n\"version\": " + version + "\n}\n}\n";
}

class WebtourGallery : public webtour::testing::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        webtour::entryState().settings = webtour::AppletSettings{};
    }

    QJsonArray gallery(const std::string& name = "korvaViewerGallery.json")
    {
        std::string text = readBytes(folder_ + name);
        const std::string prefix = "KorvaneViewerParams = {\n\"korvaneViewer\":\n";
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        EXPECT_EQ(text.substr(text.size() - 4), "}\n\n}");
        text = text.substr(prefix.size(), text.size() - prefix.size() - 2);
        return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().value("gallery").toArray();
    }
    QStringList hrefs(const QJsonArray& entries)
    {
        QStringList names;
        for (const QJsonValue& e : entries)
            names << e.toObject().value("href").toString();
        return names;
    }

};

TEST_F(WebtourGallery, AnEmptyFolderGivesTheCurrentPanoramaAlone)
{
    const QJsonObject include = webtour::writeGalleryFile(webtour::testing::wide(folder_), L"korvaViewerGallery.json", L"tour.json", {});
    EXPECT_EQ(include, (QJsonObject{{"src", "korvaViewerGallery.json"}}));
    const QJsonArray entries = gallery();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject(),
              (QJsonObject{{"href", "tour.json"}, {"thumbnail", "tour_tiles/tour_thumb.jpg"}}));
    const std::string text = readBytes(folder_ + "korvaViewerGallery.json");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("\n    \"gallery\": [\n"), std::string::npos) << "indented by four spaces";
}

TEST_F(WebtourGallery, OtherParameterFilesOfTheFolderAreReadBack)
{
    writeBytes(folder_ + "b.js", paramsFile("\"4.2\"", "Bee"));
    writeBytes(folder_ + "A.json", paramsFile("4", "Ay", false));
    writeBytes(folder_ + "c.jsonp", paramsFile("4", "") + "   \n");
    writeBytes(folder_ + "old.js", paramsFile("\"3.9\"", "Old"));
    writeBytes(folder_ + "text.js", paramsFile("\"x\"", "Zero"));
    writeBytes(folder_ + "boolean.js", paramsFile("true", "No"));
    writeBytes(folder_ + "plain.json", "{\"korvaneViewer\": {\"version\": 4, \"image\": {}}}");
    writeBytes(folder_ + "noimage.js", "KorvaneViewerParams = {\"korvaneViewer\": {\"version\": 4}}");
    writeBytes(folder_ + "comma.js",
               "KorvaneViewerParams = {\n\"korvaneViewer\":\n{\"version\": 4, \"image\": {},\n}\n}");
    writeBytes(folder_ + "tour.json", paramsFile("4", "Older export of the current one"));
    writeBytes(folder_ + "tour_controls.json", "KorvaneViewerParams_controls = {}");
    writeBytes(folder_ + "picture.jpg", paramsFile("4", "not a candidate"));
    ASSERT_EQ(::symlink((folder_ + "b.js").c_str(), (folder_ + "link.js").c_str()), 0);
    ASSERT_EQ(::mkdir((folder_ + "dir.js").c_str(), 0700), 0);

    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    webtour::entryState().settings.ShortDescription = L"Current";
    webtour::writeGalleryFile(webtour::testing::wide(folder_), L"korvaViewerGallery.json", L"tour.json", {{"lat", 1.0}});
    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);

    const QJsonArray entries = gallery();
    EXPECT_EQ(hrefs(entries), (QStringList{"tour.json", "A.json", "b.js", "c.jsonp", "comma.js"}));
    EXPECT_EQ(entries[0].toObject().value("text").toString(), "Current");
    EXPECT_EQ(entries[0].toObject().value("location").toObject(), (QJsonObject{{"lat", 1.0}}));
    EXPECT_EQ(entries[1].toObject().value("text").toString(), "Ay");
    EXPECT_EQ(entries[2].toObject().value("location").toObject(), (QJsonObject{{"lat", 48.5}}));
    EXPECT_EQ(entries[3].toObject(), (QJsonObject{{"href", "c.jsonp"},
                                                  {"thumbnail", "c_tiles/c_thumb.jpg"},
                                                  {"location", QJsonObject{{"lat", 48.5}}}}));
    EXPECT_FALSE(entries[4].toObject().contains("location"));
}

TEST_F(WebtourGallery, NamesAndTheirThumbnails)
{
    QJsonArray entries;
    webtour::makeGalleryEntry(entries, "tour.jsonp", "", {});
    webtour::makeGalleryEntry(entries, "noext", "t", {});
    webtour::makeGalleryEntry(entries, "a.b.longext", "", {});
    EXPECT_EQ(entries[0].toObject().value("thumbnail").toString(), "tour_tiles/tour_thumb.jpg");
    EXPECT_EQ(entries[0].toObject().value("href").toString(), "tour.jsonp");
    EXPECT_EQ(entries[1].toObject().value("thumbnail").toString(), "noext_tiles/noext_thumb.jpg");
    EXPECT_EQ(entries[2].toObject().value("thumbnail").toString(), "a.b.longext_tiles/a.b.longext_thumb.jpg");
}

// File layers that fail the gallery's writing at one step: the creation of
// its temporary file, as in a folder this user may not write to, or the
// rename that would put the written file in place.
class RefusingCreate : public vdr::platform::FileSystem {
public:
    int createExclusive(const std::wstring&) override
    {
        errno = EACCES;
        return -1;
    }
};
class FailingRename : public vdr::platform::FileSystem {
public:
    bool rename(const std::wstring&, const std::wstring&) override
    {
        errno = EIO;
        return false;
    }
};

// Runs as any user, root included: the failures come from the file layer or
// from a folder path that runs through a plain file, never from a mode.
TEST_F(WebtourGallery, AnUnwritableFolderGivesTheIncludeEntryOnly)
{
    const std::string older = "KorvaneViewerParams = {\n\"korvaneViewer\":\n{\"gallery\": []}\n}";
    writeBytes(folder_ + "plain", "a file, not a folder");
    RefusingCreate refusingCreate;
    FailingRename failingRename;
    const struct {
        const char* what;
        vdr::platform::FileSystem* layer;
        std::string folder;
        bool olderFile;
    } cases[] = {
        {"creation refused", &refusingCreate, folder_, true},
        {"rename failed", &failingRename, folder_, true},
        {"folder is a file", nullptr, folder_ + "plain/", false},
    };
    for (const auto& c : cases) {
        const std::string gallery = c.folder + "korvaViewerGallery.js";
        if (c.olderFile)
            writeBytes(gallery, older);
        vdr::platform::testing::setFileSystem(c.layer);
        const QJsonObject include = webtour::writeGalleryFile(webtour::testing::wide(c.folder), L"korvaViewerGallery.js", L"t.js", {});
        vdr::platform::testing::setFileSystem(nullptr);
        EXPECT_EQ(include, (QJsonObject{{"src", "korvaViewerGallery.js"}})) << c.what;
        if (c.olderFile)
            EXPECT_EQ(readBytes(gallery), older) << c.what << ": the older gallery stays as it was";
        else
            EXPECT_FALSE(webtour::testing::exists(gallery)) << c.what;
        // No temporary file is left behind either.
        const QStringList left = QDir(QString::fromStdString(folder_))
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(left, QStringList({"korvaViewerGallery.js", "plain"})) << c.what;
    }
}

TEST_F(WebtourGallery, AHugeCandidateIsSkipped)
{
    const std::string big = folder_ + "big.js";
    writeBytes(big, paramsFile("4", "Big"));
    ASSERT_EQ(::truncate(big.c_str(), (int64_t{16} << 20) + 1), 0);
    QJsonArray entries;
    webtour::readViewerParamsFile(entries, webtour::testing::wide(folder_), "big.js");
    EXPECT_TRUE(entries.isEmpty());
}

} // namespace
