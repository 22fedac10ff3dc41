// A project's own scripts (the close button's and a custom context-menu
// entry's) run in the exported page only when clicked: pages of both file
// forms, one whose scripts try to close their click function early and run
// at load, one whose scripts are honest, loaded in headless Chromium. No
// text of the hostile page runs at all, at load or on its click; the
// honest page's scripts run on their click, and not before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include "BrowserExport.h"
#include "WebtourTestFiles.h"
#include "image/StreamImage.h"
#include "support/BrowserCheck.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestScreens.h"
#include "ui/Prompt.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace webpagescriptbrowsertest {

namespace {

using namespace webtour;
using namespace webtour::testing;

// Each hostile value ends its click function and marks the body as the
// page loads.
std::wstring escapingScript(const char* where)
{
    return wide("}&&(document.body.setAttribute('data-korva-ran','" + std::string(where) + "'))&&function(){");
}

const std::wstring kMenuCaption = L"Eigene Aktion";

// Once the viewer is ready: what ran so far is noted, then the close button
// and the custom menu entry are clicked; "done" after.
const char* const kDriver = R"(
(function(){
  function click(el) { el.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true})); }
  function start() {
    if (document.body.dataset.korvaViewerState !== 'ready') { setTimeout(start, 50); return; }
    setTimeout(function(){
      var b = document.body.dataset;
      b.korvaAtLoad = [b.korvaRan || '', b.korvaClose || '', b.korvaMenu || ''].join('/');
      var close = document.querySelector('[data-korva-id="closeButton"]');
      b.korvaCloseFound = close ? 'yes' : 'no';
      close && click(close);
      var root = document.querySelector('.korva-viewer');
      root.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: 300,
        clientY: 300, button: 2}));
      document.querySelectorAll('.korva-menu div').forEach(function(row){
        if (row.textContent === 'Eigene Aktion') { b.korvaMenuFound = 'yes'; click(row); } });
      setTimeout(function(){ b.korvaDriven = 'done'; }, 300);
    }, 300);
  }
  start();
})();
)";

// The driver got through (a hostile page's viewer may never show a tile).
const char* const kDriverDone = "!!document.body && document.body.dataset.korvaDriven === 'done'";

struct ScriptPage {
    bool json;
    bool hostile;
    std::string folder() const { return std::string(hostile ? "hostile" : "honest") + (json ? "-json/" : "-js/"); }
};

const std::vector<ScriptPage> kPages = {{false, true}, {true, true}, {false, false}, {true, false}};

class ViewerScriptBrowser : public BrowserSuite<ViewerScriptBrowser> {
public:
    static constexpr const char* kFolderName = "script";
    static void exportPages()
    {
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
        for (const ScriptPage& page : kPages)
            exportPage(page);
        vdr::setPromptHandler({});
    }
    static void loadPages()
    {
        korvane::test::LoopbackServer server(served_);
        ASSERT_GT(server.port(), 0);
        std::vector<korvane::test::BrowserRun> runs;
        for (const ScriptPage& page : kPages)
            runs.push_back({server.url(page.folder() + "drive.html"), served_ + page.folder() + "dom.html", false,
                            kDriverDone});
        // The honest page as it opens: the close button in its corner.
        runs.push_back({server.url(kPages[2].folder() + "page.html"), served_ + "shot.png", true});
        EXPECT_TRUE(korvane::test::runBrowsers(runs, served_));
    }

protected:
    static void exportPage(const ScriptPage& page)
    {
        const std::string folder = served_ + page.folder();
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        params_ = vdr::ExportParams{};
        auto pixels = colourImage(800, 600, [](int x, int) { return QColor(90 + x % 60, 100, 110); });
        wholeImageParams(params_, *pixels, true);
        ASSERT_TRUE(vdr::copyExportPath(params_.pagePathInOut, wide(folder + "page.html")));
        intptr_t slot = 0;
        exportApplet(0, &params_, &slot);
        AppletSettings& s = entryState().settings;
        s.ExtensionJSON = page.json;
        s.AddToolbar = true;
        s.AddCloseButton = true;
        s.CloseButtonAction = 2;
        s.CloseButtonJavaScript =
            page.hostile ? escapingScript("close")
                         : L"if (true) { document.body.dataset.korvaClose = \"geklickt \u00e9\\\"\"; }\nreturn 1;";
        s.AddContextMenu = true;
        s.contextMenu.clear();
        s.contextMenu.push_back({7, kMenuCaption,
                                 page.hostile ? escapingScript("menu")
                                              : L"document.body.dataset.korvaMenu = 'geklickt {';"});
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

    static std::string dom(const ScriptPage& page) { return readBytes(served_ + page.folder() + "dom.html"); }

    static inline vdr::ExportParams params_;
};

TEST_F(ViewerScriptBrowser, AProjectsScriptRunsOnlyOnItsClick)
{
    for (const ScriptPage& page : kPages) {
        SCOPED_TRACE(page.folder());
        const std::string d = dom(page);
        ASSERT_NE(d.find("data-korva-viewer-state=\"ready\""), std::string::npos) << d.substr(0, 2000);
        ASSERT_NE(d.find("data-korva-driven=\"done\""), std::string::npos) << "the driver got through";
        EXPECT_NE(d.find("data-korva-close-found=\"yes\""), std::string::npos) << "the close button";
        EXPECT_NE(d.find("data-korva-menu-found=\"yes\""), std::string::npos) << "the custom menu entry";
        EXPECT_NE(d.find("data-korva-at-load=\"//\""), std::string::npos) << "nothing ran before the clicks";
        const size_t mark = d.find("data-korva-ran=");
        EXPECT_EQ(mark, std::string::npos) << "a hostile text ran: " << d.substr(mark, 40);
        if (page.hostile)
            continue;
        EXPECT_NE(d.find("data-korva-close=\"geklickt \xC3\xA9&quot;\""), std::string::npos)
            << "the close button's script ran on its click";
        EXPECT_NE(d.find("data-korva-menu=\"geklickt {\""), std::string::npos)
            << "the menu entry's script ran on its click";
        const size_t errors = d.find("data-korva-viewer-errors=");
        EXPECT_EQ(errors, std::string::npos) << "the viewer recorded: " << d.substr(errors, 200);
    }
    const QImage shot(QString::fromStdString(served_ + "shot.png"));
    ASSERT_FALSE(shot.isNull());
    korvane::test::saveTestScreen(shot, "viewer-own-scripts.png");
}

} // namespace

} // namespace webpagescriptbrowsertest
