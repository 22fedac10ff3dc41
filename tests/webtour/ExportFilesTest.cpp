#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>

#include "platform/FileSystem.h"
#include "support/TableTranslator.h"
#include "WebtourTestFiles.h"
#include "ui/Prompt.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/Text.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace exportfilestest {

namespace {

using namespace webtour;

using webtour::testing::exists;
using webtour::testing::readBytes;
using webtour::testing::wide;
using webtour::testing::writeBytes;



class WebtourExportFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "webtour-out-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl + "/";
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        params_.pagePathInOut = pageIn_;
        params_.pagePathOut = pageOut_;
        params_.programFolder = program_.c_str();
        params_.maxPan = 360;
        params_.minTilt = -90;
        params_.maxTilt = 90;
        params_.noDialog = 1;
        vdr::setPromptHandler([this](const vdr::PromptRequest& request) {
            prompts_.push_back(request.title.toStdString() + ": " + request.text.toStdString());
            return vdr::PromptAnswer{QMessageBox::Ok};
        });
    }
    void TearDown() override
    {
        vdr::setPromptHandler({});
        std::system(("chmod -R u+w '" + folder_ + "'; rm -rf '" + folder_ + "'").c_str());
    }
    intptr_t call(int32_t operation, intptr_t slot = 0)
    {
        intptr_t inout = slot;
        exportApplet(operation, &params_, &inout);
        return inout;
    }
    intptr_t exportTo(const std::string& page)
    {
        EXPECT_TRUE(vdr::copyExportPath(pageIn_, wide(page)));
        call(0);
        return call(1);
    }

    std::string folder_;
    std::wstring program_ = wide(KORVANE_WEBTOUR_FIXTURES);
    vdr::ExportParams params_;
    wchar_t pageIn_[vdr::kExportPathCapacity] = {};
    wchar_t pageOut_[vdr::kExportPathCapacity] = {};
    std::vector<std::string> prompts_;
};

TEST(WebtourNames, OutputNamesFollowTheExtension)
{
    const OutputNames json = makeOutputNames(L"tour", L".json");
    EXPECT_EQ(json.page, L"tour.html");
    EXPECT_EQ(json.params, L"tour.json");
    EXPECT_EQ(json.controls, L"tour_controls.json");
    EXPECT_EQ(galleryFileName(true), L"korvaViewerGallery.json");
    EXPECT_EQ(tilesFolderName(L"/out/", json.params), L"/out/tour_tiles");
    const OutputNames js = makeOutputNames(L"tour", L".js");
    EXPECT_EQ(js.params, L"tour.js");
    EXPECT_EQ(js.controls, L"tour_controls.js");
    EXPECT_EQ(galleryFileName(false), L"korvaViewerGallery.js");
    EXPECT_EQ(makeOutputNames(L"a.b", L".js").params, L"a.b.js");
    EXPECT_EQ(viewerScriptPath(L"/opt/k"), L"/opt/k/KorvaneViewer/korvaViewer.js");
    EXPECT_EQ(viewerScriptPath(L"C:\\k\\"), L"C:/k/KorvaneViewer/korvaViewer.js");
}

TEST(WebtourNames, TagsAreStripped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"<b>Bold</b> text", "Bold text"}, {"<i></i><br/>", ""}, {"a <> b", "a <> b"},
        {"1 < 2", "1 < 2"}, {"x<y", "x<y"}};
    for (auto [in, out] : cases)
        EXPECT_EQ(stripHtmlTags(in), out) << in;
}

TEST(WebtourNames, FileNamesAreEscapedForTheirPlaceInThePage)
{
    EXPECT_EQ(urlAttributeOf(L"a\"b<c>#1_tiles/x y.jpg"), "a%22b%3Cc%3E%231_tiles/x%20y.jpg");
    EXPECT_EQ(urlAttributeOf(L"\u00E9"), "%C3%A9");
    EXPECT_EQ(jsStringContentOf(L"a\"b<c>\\#1\u2028\u2029\n"), "a\\\"b\\u003Cc>\\\\#1\\u2028\\u2029\\n");
}

// Translators need an application; this test program has none of its own.
std::unique_ptr<QCoreApplication> applicationForTranslators()
{
    static int argc = 1;
    static char name[] = "korvane_tests_webtour";
    static char* argv[] = {name, nullptr};
    return QCoreApplication::instance() ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
}

TEST_F(WebtourExportFiles, SizesCountEveryByteAbove2GiB)
{
    const std::string big = folder_ + "big.bin";
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, int64_t{3} << 30), 0); // sparse: no disk space used
    ::close(fd);
    writeBytes(folder_ + "small.txt", "0123456789");
    ASSERT_EQ(::mkdir((folder_ + "sub").c_str(), 0700), 0);
    writeBytes(folder_ + "sub/inner.txt", "not counted");
    EXPECT_EQ(fileSize(wide(big)), int64_t{3} << 30);
    EXPECT_EQ(fileSize(wide(folder_ + "missing")), 0);
    EXPECT_EQ(folderSize(wide(folder_)), (int64_t{3} << 30) + 10);
    EXPECT_EQ(folderSize(wide(folder_ + "missing/")), 0);
}

TEST_F(WebtourExportFiles, TheReportCountsThePageFilesAsAtLeastOneKilobyte)
{
    const OutputNames names = makeOutputNames(L"tour", L".js");
    writeBytes(folder_ + "korvaViewer.js", std::string(900, 'x'));
    writeBytes(folder_ + "tour.html", std::string(3000, 'h'));
    writeBytes(folder_ + "tour.js", std::string(10, 'j'));
    writeBytes(folder_ + "tour_controls.js", std::string(2100, 'c'));
    ASSERT_EQ(::mkdir((folder_ + "tour_tiles").c_str(), 0700), 0);
    writeBytes(folder_ + "tour_tiles/0.jpg", std::string(5000, 't'));
    AppletSettings settings;
    int64_t total = 0;
    const std::wstring report = exportReport(wide(folder_), names, settings, &total);
    // Every file the page is made of, its controls' file too.
    EXPECT_EQ(report, L"korvaViewer            (0 KB)\n"
                      L"tour.html            (2 KB)\n"
                      L"tour.js            (1 KB)\n"
                      L"tour_controls.js            (2 KB)\n"
                      L"Bilddaten:             (4 KB)\n");
    EXPECT_EQ(total, (900 + 3000 + 1024 + 2100 + 5000) / 1024);
}

TEST_F(WebtourExportFiles, TheReportSpeaksTheUsersLanguageUnitsIncluded)
{
    const OutputNames names = makeOutputNames(L"tour", L".js");
    writeBytes(folder_ + "korvaViewer.js", std::string(2048, 'x'));
    writeBytes(folder_ + "tour.html", std::string(3000, 'h'));
    writeBytes(folder_ + "tour.js", std::string(10, 'j'));
    ASSERT_EQ(::mkdir((folder_ + "tour_tiles").c_str(), 0700), 0);
    writeBytes(folder_ + "tour_tiles/0.jpg", std::string(5000, 't'));
    const std::unique_ptr<QCoreApplication> application = applicationForTranslators();
    // The report's two texts as the French translation file holds them.
    korvane::test::TableTranslator french("QObject", {
        {"Bilddaten:", QStringLiteral("Données d'image :")},
        {"(%1 KB)", QStringLiteral("(%1 Ko)")},
    });
    ASSERT_TRUE(QCoreApplication::installTranslator(&french));
    const std::wstring report = exportReport(wide(folder_), names, AppletSettings(), nullptr);
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(report, L"korvaViewer            (2 Ko)\n"
                      L"tour.html            (2 Ko)\n"
                      L"tour.js            (1 Ko)\n"
                      L"tour_controls.js            (1 Ko)\n"
                      L"Donn\u00e9es d'image :             (4 Ko)\n");
}

TEST_F(WebtourExportFiles, CheckingThePageLeavesNoEmptyFileAndReportsAFailure)
{
    const std::string page = folder_ + "tour.html";
    EXPECT_TRUE(checkWritable(wide(page), nullptr));
    EXPECT_FALSE(exists(page));
    writeBytes(page, "old");
    EXPECT_TRUE(checkWritable(wide(page), nullptr));
    EXPECT_EQ(readBytes(page), "old");
    QWidget* parent = reinterpret_cast<QWidget*>(&params_); // only handed to the recorder
    EXPECT_FALSE(checkWritable(wide(folder_ + "missing/tour.html"), parent));
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0], "Fehler: Die Datei " + folder_ + "missing/tour.html kann nicht geschrieben werden!");
}

TEST_F(WebtourExportFiles, OperationOneAnswersForTheScriptAndThePage)
{
    params_.programFolder = L"/nonexistent/";
    EXPECT_EQ(exportTo(folder_ + "tour.html"), 5);
    EXPECT_FALSE(exists(folder_ + "korvaViewer.js"));

    params_.programFolder = program_.c_str();
    params_.mainWindow = reinterpret_cast<QWidget*>(&params_);
    EXPECT_EQ(exportTo(folder_ + "missing/tour.html"), 1);
    EXPECT_EQ(prompts_.size(), 1u);

    // Without a tile callback no image is written: the export fails and
    // puts nothing in place, not even the script.
    params_.mainWindow = nullptr;
    EXPECT_EQ(exportTo(folder_ + "tour.html"), 2);
    EXPECT_FALSE(exists(folder_ + "korvaViewer.js"));
    EXPECT_FALSE(exists(folder_ + "tour.html"));
    EXPECT_EQ(call(1, 77), 0);
}

// Operation 8 checks the armed export's names without writing anything;
// operation 9 tells which of the project's own scripts the page carries.
TEST_F(WebtourExportFiles, TheArmedExportsNamesAndScriptsAreToldAhead)
{
    wchar_t failure[vdr::kExportPathCapacity] = {};
    params_.failureOut = failure;
    EXPECT_EQ(call(8, 77), 0) << "nothing armed";
    ASSERT_TRUE(vdr::copyExportPath(pageIn_, wide(folder_ + "tour.html")));
    call(0);
    EXPECT_EQ(call(8), 0);
    EXPECT_STREQ(failure, L"");
    writeBytes(folder_ + "tour_controls.js", "mine");
    EXPECT_EQ(call(8), 1);
    EXPECT_EQ(vdr::platform::toNativePath(failure), folder_ + "tour_controls.js");
    writeBytes(folder_ + "tour_controls.js", "KorvaneViewerParams = {\n}");
    EXPECT_EQ(call(8), 0) << "an earlier export's controls file";
    EXPECT_FALSE(exists(folder_ + "tour.html"));
    EXPECT_FALSE(exists(folder_ + "tour.js"));

    const struct {
        const char* name;
        bool close;
        int action;
        const wchar_t* script;
        const wchar_t* menuAction;
        intptr_t scripts;
    } rows[] = {
        {"none", false, 2, L"x();", nullptr, 0},
        {"the close button's", true, 2, L"x();", nullptr, 1},
        {"an empty close script", true, 2, L"", nullptr, 0},
        {"the close button going back", true, 0, L"x();", nullptr, 0},
        {"a menu entry's", false, 2, L"", L"y();", 2},
        {"an empty menu action", false, 2, L"", L"", 0},
        {"both", true, 2, L"x();", L"y();", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        AppletSettings& s = entryState().settings;
        s.AddCloseButton = r.close;
        s.CloseButtonAction = r.action;
        s.CloseButtonJavaScript = r.script;
        s.AddContextMenu = true;
        s.contextMenu.clear();
        if (r.menuAction)
            s.contextMenu.push_back({7, L"Eintrag", r.menuAction});
        EXPECT_EQ(call(9), r.scripts);
    }
}

TEST_F(WebtourExportFiles, PublishedFilesAreCopiedOnlyWhenOfTheirKind)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string png = folder_ + "logo.png";
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    writeBytes(folder_ + "secret.txt", "user=me\npassword=x\n");
    writeBytes(folder_ + "fake.png", "not an image");
    ASSERT_EQ(::mkdir((folder_ + "out").c_str(), 0700), 0);

    EXPECT_TRUE(copyPublishedFile(wide(png), wide(folder_ + "out/logo.png"), PublishedKind::Image));
    EXPECT_EQ(readBytes(folder_ + "out/logo.png"), readBytes(png));
    EXPECT_FALSE(copyPublishedFile(wide(folder_ + "secret.txt"), wide(folder_ + "out/s.png"), PublishedKind::Image));
    EXPECT_FALSE(copyPublishedFile(wide(folder_ + "fake.png"), wide(folder_ + "out/f.png"), PublishedKind::Image));
    EXPECT_FALSE(copyPublishedFile(wide(folder_ + "secret.txt"), wide(folder_ + "out/s.mp3"), PublishedKind::Sound));
    EXPECT_FALSE(exists(folder_ + "out/s.png"));
    EXPECT_FALSE(copyPublishedFile(wide(folder_ + "none.png"), wide(folder_ + "out/n.png"), PublishedKind::Image));

    // Onto itself: untouched, also when write-protected.
    ASSERT_EQ(::chmod(png.c_str(), 0444), 0);
    EXPECT_TRUE(copyPublishedFile(wide(png), wide(png), PublishedKind::Image));
    EXPECT_EQ(readBytes(png), readBytes(folder_ + "out/logo.png"));
    // A read-only source gives a copy its owner can write.
    EXPECT_TRUE(copyPublishedFile(wide(png), wide(folder_ + "out/again.png"), PublishedKind::Image));
    struct stat info;
    ASSERT_EQ(::stat((folder_ + "out/again.png").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);

    const std::pair<std::string, bool> sounds[] = {
        {std::string("ID3\x03\0\0\0\0\0\0", 10), true}, {"\xFF\xFB\x90\x64rest", true},
        {"OggS\0\x02rest", true}, {std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true},
        {"fLaC\0\0\0\x22", true}, {std::string("\0\0\0\x20" "ftypM4A ", 12), true},
        {"RIFF\x24\0\0\0AVI LIST", false}, {"<html>", false}, {"ID", false}};
    for (const auto& [bytes, sound] : sounds) {
        writeBytes(folder_ + "s.bin", bytes);
        EXPECT_EQ(isOfKind(wide(folder_ + "s.bin"), PublishedKind::Sound), sound) << bytes;
    }
}

TEST_F(WebtourExportFiles, PagesForBothTemplates)
{
    struct Case {
        int32_t winAdjust;
        uint8_t unit;
        const char* title;
        bool webGlWarning;
        const char* golden;
    };
    const Case cases[] = {
        {1, 0, "<b>My</b> Tour", false, "page-window.html"},
        {0, 1, "<br><i></i>", true, "page-percent.html"},
        {0, 0, "", false, "page-pixels.html"},
    };
    for (const Case& c : cases) {
        params_.winAdjust = c.winAdjust;
        params_.winSizeUnit = c.unit;
        params_.winX = 1024;
        params_.winY = 768;
        params_.winXPct = 80;
        params_.winYPct = 60;
        AppletSettings settings;
        settings.Title = wide(c.title);
        settings.ShowWebGLWarning = c.webGlWarning;
        const std::string page = folder_ + c.golden;
        ASSERT_TRUE(writeHtmlPage(wide(page), L"tour.js", params_, settings));
        const std::string expected = readBytes(std::string(KORVANE_WEBTOUR_FIXTURES) + c.golden);
        EXPECT_EQ(readBytes(page), expected) << c.golden;
    }
    EXPECT_EQ(readBytes(folder_ + "page-percent.html").find("<title>"), std::string::npos);
    EXPECT_NE(readBytes(folder_ + "page-percent.html").find("width: 80%; height: 60vh"), std::string::npos);
    EXPECT_FALSE(writeHtmlPage(wide(folder_ + "missing/p.html"), L"tour.js", params_, AppletSettings{}));
}

// The page names its language: the one the program speaks as it writes it
// (German without a translation), so that the viewer's own texts and a
// reader's tools take the page's.
TEST_F(WebtourExportFiles, ThePageNamesTheLanguageItIsWrittenIn)
{
    const std::unique_ptr<QCoreApplication> application = applicationForTranslators();
    const std::string page = folder_ + "page.html";
    const struct {
        const char* translation; // none: the source language
        const char* lang;
    } cases[] = {{nullptr, "de"}, {"en", "en"}, {"fr", "fr"}, {"\"><script>", "script"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        korvane::test::TableTranslator translator("ExportFiles", {{"de", QString::fromUtf8(c.translation ? c.translation : "")}});
        if (c.translation)
            ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        ASSERT_TRUE(writeHtmlPage(wide(page), L"tour.js", params_, AppletSettings{}));
        QCoreApplication::removeTranslator(&translator);
        EXPECT_NE(readBytes(page).find(std::string("<html lang=\"") + c.lang + "\"><head>"), std::string::npos)
            << readBytes(page).substr(0, 80);
    }
}

TEST_F(WebtourExportFiles, AHostileParameterFileNameStaysAStringOfThePage)
{
    const std::string page = folder_ + "page.html";
    ASSERT_TRUE(writeHtmlPage(wide(page), L"a\"b<c>#1.js", params_, AppletSettings{}));
    const std::string html = readBytes(page);
    EXPECT_NE(html.find("content=\"a%22b%3Cc%3E%231_tiles/a%22b%3Cc%3E%231_thumb.jpg\""), std::string::npos);
    const std::string open = "<script>korvaViewer.insert(";
    const size_t at = html.find(open);
    ASSERT_NE(at, std::string::npos);
    const size_t end = html.find("</script>", at);
    const std::string script = html.substr(at + 8, end - at - 8);
    EXPECT_EQ(script, "korvaViewer.insert(\"korvaViewerID\",\"a\\\"b\\u003Cc>#1.js\","
                      "{html5:\"viewport_fit_cover|disable_webgl_warning\"});");
    // The script is valid JavaScript.
    const std::string js = folder_ + "insert.js";
    writeBytes(js, script + "\n");
    if (std::system("node --version > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("node --check '" + js + "'").c_str()), 0);
    }
}

} // namespace

} // namespace exportfilestest
