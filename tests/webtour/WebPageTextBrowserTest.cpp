// A project's texts are text in the exported page: a title, hotspot
// captions, information texts, a logo link, a context menu entry and
// gallery captions that carry markup with script handlers, script elements
// and script addresses, exported in both file forms and loaded in headless
// Chromium. No handler
// may run (each would mark the page's body), the title and the captions
// show their markup as text, and the information boxes keep only their
// formatting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QJsonObject>

#include "BrowserExport.h"
#include "WebtourTestFiles.h"
#include "image/StreamImage.h"
#include "io/HotspotEntry.h"
#include "support/BrowserCheck.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestScreens.h"
#include "ui/Prompt.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace webpagetextbrowsertest {

namespace {

using namespace webtour;
using namespace webtour::testing;

// Every handler marks the body with where it came from.
std::string ran(const char* where) { return "document.body.dataset.korvaRan='" + std::string(where) + "'"; }
std::string handler(const char* where) { return "<img src=x onerror=\"" + ran(where) + "\">"; }

const std::string kTitle = handler("title") + "Titel";
const std::string kCaption = handler("caption") + "Turm";

// Once the viewer is ready: a copy of every text box shown (the
// information box), the first hotspot clicked (its information box shows)
// and the boxes copied again, the context menu opened, then every link of
// the page clicked, the logo's too; "done" after.
const char* const kDriver = R"(
(function(){
  function click(el) { el.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true})); }
  function keep() {
    var seen = document.getElementById('korva-seen') || document.body.appendChild(document.createElement('div'));
    seen.id = 'korva-seen';
    document.querySelectorAll('.korva-viewer .korva-textbox').forEach(function(b){
      seen.appendChild(b.cloneNode(true)); });
  }
  function start() {
    if (document.body.dataset.korvaViewerState !== 'ready') { setTimeout(start, 50); return; }
    setTimeout(function(){
      keep();
      var h = document.querySelector('.korva-hotspot');
      h && click(h);
      setTimeout(function(){
        keep();
        var root = document.querySelector('.korva-viewer');
        root.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: 300,
          clientY: 300, button: 2}));
        keep();
        document.querySelectorAll('.korva-viewer a').forEach(click);
        setTimeout(function(){ document.body.dataset.korvaDriven = 'done'; }, 300);
      }, 300);
    }, 300);
  }
  start();
})();
)";

class ViewerTextBrowser : public BrowserSuite<ViewerTextBrowser> {
public:
    static constexpr const char* kFolderName = "text";
    static void exportPages()
    {
        QImage spot(24, 24, QImage::Format_ARGB32);
        spot.fill(QColor(255, 230, 0));
        ASSERT_TRUE(spot.save(QString::fromStdString(served_ + "spot.png"), "PNG"));
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
        for (bool json : {false, true})
            exportPage(json);
        vdr::setPromptHandler({});
    }
    static void loadPages()
    {
        korvane::test::LoopbackServer server(served_);
        ASSERT_GT(server.port(), 0);
        std::vector<korvane::test::BrowserRun> runs;
        for (bool json : {false, true})
            runs.push_back({server.url(folderOf(json) + "drive.html"), served_ + folderOf(json) + "dom.html", false,
                            korvane::test::kDrivenDone});
        runs.push_back({server.url(folderOf(false) + "drive.html"), served_ + "shot.png", true});
        EXPECT_TRUE(korvane::test::runBrowsers(runs, served_));
    }

protected:

    static std::string folderOf(bool json) { return json ? "json/" : "js/"; }

    static void exportPage(bool json)
    {
        const std::string folder = served_ + folderOf(json);
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        params_ = vdr::ExportParams{};
        // Grey stripes a few pixels wide.
        auto pixels = colourImage(800, 600, [](int x, int) {
            const int level = 90 + x % 60;
            return QColor(level, level, level);
        });
        wholeImageParams(params_, *pixels, true);
        hotspots_.clear();
        const auto spot = [&](double x, int action) -> vdr::HotspotEntry& {
            hotspots_.push_back(std::make_unique<vdr::HotspotEntry>());
            vdr::HotspotEntry& h = *hotspots_.back();
            h.kind = 0;
            h.bitmapPath = wide(served_ + "spot.png");
            h.x = x;
            h.y = 0.5;
            h.action = action;
            return h;
        };
        vdr::HotspotEntry& info = spot(0.3, 1);
        info.title = kCaption;
        info.message = "<b>fett</b>" + handler("hsinfo") + "<a href=\"javascript:" + ran("hslink") +
                       "\">Link</a><script>" + ran("hsscript") + "</script>";
        vdr::HotspotEntry& link = spot(0.7, 0);
        link.title = "function(){ " + ran("function") + "; }";
        link.href = "javascript:" + ran("hotspotlink");
        params_.hotspots = &hotspots_;
        ASSERT_TRUE(vdr::copyExportPath(params_.pagePathInOut, wide(folder + "page.html")));
        intptr_t slot = 0;
        exportApplet(0, &params_, &slot);
        AppletSettings& s = entryState().settings;
        s.ExtensionJSON = json;
        s.Title = wide(kTitle);
        s.ShortDescription = wide(handler("gallery"));
        s.AddToolbar = true;
        s.ShowInfoBox = true;
        s.InfoHTML = wide("<p>Info <i>kursiv</i></p>" + handler("infobox") + "<script>" + ran("script") + "</script>");
        s.AddGallery = true;
        s.LogoImage = wide(served_ + "spot.png");
        s.LogoURL = wide("javascript:" + ran("logo"));
        s.contextMenu.push_back({7, wide(handler("menu") + "</textarea>" + handler("menu2") + "Eintrag"), L"void 0;"});
        entryState().view = StartView{0, 0, 90, 5, 140};
        slot = 0;
        exportApplet(1, &params_, &slot);
        EXPECT_EQ(slot, 0) << folder;
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        const std::string html = withScript(readBytes(folder + "page.html"), "drive.js");
        ASSERT_FALSE(html.empty()) << "the page has no body's end";
        writeBytes(folder + "drive.html", html);
        writeBytes(folder + "drive.js", kDriver);
    }

    static std::string dom(bool json) { return readBytes(served_ + folderOf(json) + "dom.html"); }

    static inline vdr::ExportParams params_;
    static inline std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots_;
};

// Text as the DOM dump writes a text node: "<" and ">" escaped, quotes not.
std::string asText(std::string text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    return out;
}

TEST_F(ViewerTextBrowser, NoScriptOfTheProjectRunsInThePage)
{
    for (bool json : {false, true}) {
        SCOPED_TRACE(folderOf(json));
        const std::string d = dom(json);
        ASSERT_NE(d.find("data-korva-viewer-state=\"ready\""), std::string::npos) << d.substr(0, 2000);
        EXPECT_NE(d.find("data-korva-driven=\"done\""), std::string::npos) << "the driver got through";
        const size_t errors = d.find("data-korva-viewer-errors=");
        EXPECT_EQ(errors, std::string::npos) << "the viewer recorded: " << d.substr(errors, 200);
        const size_t mark = d.find("data-korva-ran=");
        EXPECT_EQ(mark, std::string::npos) << "a handler ran: " << d.substr(mark, 40);
        // "onerror" stands only in text, never as an attribute.
        for (size_t at = d.find("onerror="); at != std::string::npos; at = d.find("onerror=", at + 1))
            EXPECT_TRUE(at >= 14 && d.compare(at - 14, 14, "&lt;img src=x ") == 0) << d.substr(at - 200, 300);
        EXPECT_EQ(d.find("href=\"javascript"), std::string::npos);
        EXPECT_EQ(d.find("<script>document"), std::string::npos);
    }
}

TEST_F(ViewerTextBrowser, TitlesAndCaptionsShowTheirMarkupAsText)
{
    for (bool json : {false, true}) {
        SCOPED_TRACE(folderOf(json));
        const std::string d = dom(json);
        EXPECT_NE(d.find(asText(kTitle)), std::string::npos) << "the title";
        EXPECT_NE(d.find(asText(kCaption)), std::string::npos) << "the hotspot's caption";
        EXPECT_NE(d.find("function(){ document.body.dataset.korvaRan='function'; }"), std::string::npos)
            << "a caption that looks like a function is text as well";
        EXPECT_NE(d.find(asText(handler("menu") + "</textarea>" + handler("menu2") + "Eintrag")), std::string::npos)
            << "the context menu's own entry";
    }
}

TEST_F(ViewerTextBrowser, InformationBoxesKeepOnlyTheirFormatting)
{
    for (bool json : {false, true}) {
        SCOPED_TRACE(folderOf(json));
        const std::string d = dom(json);
        EXPECT_NE(d.find("<p>Info <i>kursiv</i></p><img src=\"x\">"), std::string::npos) << "the information box";
        EXPECT_NE(d.find("<b>fett</b><img src=\"x\"><a>Link</a>"), std::string::npos) << "the hotspot's box";
    }
    const QImage shot(QString::fromStdString(served_ + "shot.png"));
    ASSERT_FALSE(shot.isNull());
    korvane::test::saveTestScreen(shot, "viewer-hostile-texts.png");
}

} // namespace

} // namespace webpagetextbrowsertest
