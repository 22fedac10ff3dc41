// The exported pages as their visitor meets them: headless Chromium driven
// through its own input (mouse, keys, fingers and the device's sensors by
// the DevTools protocol), never by calls into the page's scripts, which are
// only read back. Pages exported through operations 0 and 1 with the real
// tiled export and served on the loopback interface: a map whose service
// cannot be reached, the little planet under the automatic rotation, a
// link followed inside a gallery, a phone with a notch, a late gyroscope,
// the frames a rotation draws, a partial panorama's tiles, every layout of
// the thumbnails with no control on another, a ".json" page opened from
// disk, a French page's menu and the pause button. A set
// KORVANE_KEEP_VIEWER_PAGES keeps the served folder (and pictures of the
// layouts) for a look.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include "BrowserExport.h"
#include "WebtourTestFiles.h"
#include "image/StreamImage.h"
#include "io/HotspotEntry.h"
#include "support/BrowserCheck.h"
#include "support/DevToolsPage.h"
#include "support/StreamImageTestSupport.h"
#include "ui/Prompt.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace viewervisitortest {

namespace {

using namespace webtour;
using namespace webtour::testing;
using korvane::test::DevToolsPage;
using korvane::test::LoopbackServer;

using Hotspots = std::vector<std::unique_ptr<vdr::HotspotEntry>>;

QColor sceneColour(int x, int y, int w)
{
    const double pan = (x + 0.5) * 360.0 / w, tilt = (y + 0.5) * 360.0 / w - 90;
    if (tilt < -25)
        return QColor(250, 250, 130);
    return pan < 30 ? QColor(220, 40, 40) : pan >= 330 ? QColor(40, 200, 60) : QColor(60, 60, 170);
}

// One page to export: its folder below the served one, its page name, its
// settings, its hotspots; `partial` exports 160 x 72 degrees instead of the
// full sphere.
struct Page {
    std::string folder;
    std::string name;
    std::function<void(AppletSettings&)> settings;
    std::function<void(Hotspots&)> hotspots = {};
    bool partial = false;
    bool logo = false; // the spot as the page's logo
    bool framed = false; // a page of 100 % x 60 % of the window, not the whole window
};

void linkTo(Hotspots& list, const std::string& href, double pan)
{
    list.push_back(std::make_unique<vdr::HotspotEntry>());
    vdr::HotspotEntry& h = *list.back();
    h.bitmapPath = L"spot.png";
    h.x = pan / 360;
    h.y = 0.5;
    h.href = href;
}

void galleryTour(AppletSettings& s)
{
    s.AddGallery = true;
    s.GalleryButtons = 1;
    s.GalleryThumbnailVisible = true;
    s.HotspotsButton = true;
}

// The tour on a phone: its toolbar also holds the information button.
void phoneTour(AppletSettings& s)
{
    galleryTour(s);
    s.ShowInfoBox = true;
    s.InfoHTML = L"<p>Berge</p>";
    // Without the full-screen button the right group is narrower than the
    // left one, and the middle of the bar is not the middle between them.
    s.ShowToolbarFullscreen = false;
}

// A title of 48 characters, wider than a phone leaves between the close
// button at the left and the logo at the right.
const wchar_t* const kLongTitle = L"Unterwegs zwischen Gletschern, Graten und Almen.";

void withLongTitleAndClose(AppletSettings& s)
{
    s.Title = kLongTitle;
    s.AddCloseButton = true;
    s.CloseButtonAction = 1;
    s.CloseButtonUrl = L"https://example.invalid/";
}

const std::vector<Page>& pages()
{
    static const std::vector<Page> list = {
        {"map/", "tour.html",
         [](AppletSettings& s) {
             s.AddMap = s.MapVisible = true;
             s.GmAPIKey = L"stand-in-key-0123";
             s.MapPosition = 0;
         },
         [](Hotspots& h) { linkTo(h, "", 0); }},
        {"planet/", "tour.html",
         [](AppletSettings& s) {
             s.AddToolbar = false;
             s.AutoPlay = true;
             s.ReturnToLevel = true;
             s.Restart = 1;
         }},
        // The gallery lists north first; tour's link leads there.
        {"gallery/", "north.html", galleryTour},
        {"gallery/", "tour.html", galleryTour, [](Hotspots& h) { linkTo(h, "north.js", 20); }},
        {"phone/", "north.html",
         [](AppletSettings& s) {
             phoneTour(s);
             s.Title = L"Nord";
         }},
        {"phone/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
         },
         [](Hotspots& h) { linkTo(h, "north.js", 20); }, false, true},
        // The title's other places: the strip at the bottom leaves the
        // title the top edge beside the close button and the logo; a page
        // without toolbar or strip, and one framed in the window.
        {"phone-strip-below/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.GalleryPosition = 1;
         },
         {}, false, true},
        {"phone-bare/", "tour.html",
         [](AppletSettings& s) {
             s.AddToolbar = false;
             withLongTitleAndClose(s);
         },
         {}, false, true},
        {"phone-framed/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
         },
         {}, false, true, true},
        {"gyro/", "tour.html", [](AppletSettings& s) { s.AddGyro = s.GyroButton = true; }},
        {"frames/", "tour.html",
         [](AppletSettings& s) {
             s.AddToolbar = false;
             s.AutoPlay = true;
         }},
        {"still/", "tour.html", [](AppletSettings& s) { s.AddToolbar = false; }},
        {"partial/", "tour.html", [](AppletSettings& s) { s.AddToolbar = false; }, {}, true},
        {"buttons/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             s.AddCloseButton = true;
             s.CloseButtonAction = 1;
             s.CloseButtonUrl = L"https://example.invalid/";
         }},
        // A gallery of six: the strip full from edge to edge, above the
        // controls at the top of the screen and below them at the bottom.
        {"full/", "p1.html", galleryTour},
        {"full/", "p2.html", galleryTour},
        {"full/", "p3.html", galleryTour},
        {"full/", "p4.html", galleryTour},
        {"full/", "top.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.GalleryPosition = 0;
         },
         {}, false, true},
        {"full/", "bottom.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.GalleryPosition = 1;
         },
         {}, false, true},
        // The same gallery (of seven now) with its buttons at the image's
        // edges and a compass in the bottom-right corner.
        {"full/", "edges.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.GalleryPosition = 1;
             s.GalleryButtons = 0;
             s.AddOrientation = true;
             s.OrientationElement = 0;
             s.OrientationElementPosition = 0;
         },
         {}, false, true},
        {"two-below/", "north.html", galleryTour},
        {"two-below/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.GalleryPosition = 1;
         },
         {}, false, true},
        {"phone-long/", "tour.html",
         [](AppletSettings& s) {
             phoneTour(s);
             withLongTitleAndClose(s);
             s.Title = L"Unterwegs zwischen Gletschern, Graten und Almen, von der Hütte am See bis hinauf zum Gipfelkreuz "
                       L"über dem Tal.";
         },
         {}, false, true},
        {"json/", "tour.html", [](AppletSettings& s) { s.ExtensionJSON = true; }},
        {"menu/", "tour.html", [](AppletSettings& s) { s.AddToolbar = false; }},
        {"pause/", "tour.html",
         [](AppletSettings& s) {
             s.AutoPlay = true;
             s.Restart = 1;
             s.PlayButton = true;
         }},
    };
    return list;
}

// Counts, before the page's scripts run, the draws of every WebGL context
// and whether each came inside an animation frame's callback.
const char* const kCountDraws = R"(
window.korvaDraws = {inFrame: 0, outside: 0, frames: 0, framesWithDraws: 0, perFrameMax: 0};
(function(){
  var inFrame = false, thisFrame = 0, raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function(fn){
    return raf(function(t){
      inFrame = true; thisFrame = 0; ++korvaDraws.frames;
      try { fn(t); } finally {
        inFrame = false;
        if (thisFrame) ++korvaDraws.framesWithDraws;
      }
    });
  };
  [window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function(C){
    if (!C) return;
    ['drawArrays', 'drawElements'].forEach(function(name){
      var f = C.prototype[name];
      C.prototype[name] = function(){
        if (inFrame) { ++korvaDraws.inFrame; ++thisFrame; } else ++korvaDraws.outside;
        return f.apply(this, arguments);
      };
    });
  });
})();
)";

const char* const kViewer = "korvaViewer.viewers[0]";
const char* const kReady = "document.body && document.body.dataset.korvaViewerState === 'ready'";

class ViewerVisitor : public BrowserSuite<ViewerVisitor> {
public:
    static constexpr const char* kFolderName = "visitor";
    static void exportPages()
    {
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
        QImage spot(24, 24, QImage::Format_ARGB32);
        spot.fill(QColor(255, 230, 0));
        for (const Page& p : pages()) {
            ASSERT_EQ(std::system(("mkdir -p '" + served_ + p.folder + "'").c_str()), 0);
            ASSERT_TRUE(spot.save(QString::fromStdString(served_ + p.folder + "spot.png"), "PNG"));
            exportPage(p);
        }
        vdr::setPromptHandler({});
    }
    static void loadPages() {}

protected:
    static void exportPage(const Page& p)
    {
        const int w = 1024;
        auto pixels = p.partial ? colourImage(455, 205, [](int x, int y) { return sceneColour(x, y + 26, 1024); })
                                : colourImage(w, w / 2, [](int x, int y) { return sceneColour(x, y, 1024); });
        entryState() = EntryState{};
        vdr::ExportParams params{};
        wholeImageParams(params, *pixels, false);
        if (p.partial) {
            params.maxPan = 160;
            params.minTilt = -36;
            params.maxTilt = 36;
            params.full360 = 0;
        }
        Hotspots hotspots;
        if (p.hotspots)
            p.hotspots(hotspots);
        for (auto& h : hotspots)
            h->bitmapPath = wide(served_ + p.folder) + h->bitmapPath;
        params.hotspots = &hotspots;
        if (p.framed) {
            params.winAdjust = 0;
            params.winSizeUnit = 1;
            params.winXPct = 100;
            params.winYPct = 60;
        }
        ASSERT_TRUE(vdr::copyExportPath(params.pagePathInOut, wide(served_ + p.folder + p.name)));
        intptr_t slot = 0;
        exportApplet(0, &params, &slot);
        AppletSettings& s = entryState().settings;
        s.ExtensionJSON = false;
        if (p.settings)
            p.settings(s);
        if (p.logo)
            s.LogoImage = wide(served_ + p.folder + "spot.png");
        entryState().view = StartView{0, 0, 90, 5, 140};
        slot = 0;
        exportApplet(1, &params, &slot);
        EXPECT_EQ(slot, 0) << p.folder << p.name;
        exportApplet(3, &params, nullptr);
        exportApplet(5, &params, nullptr);
    }

    // A browser of w x h on the page, its viewer ready; `fromDisk` opens
    // the page's file as a double click in the file manager does.
    std::unique_ptr<DevToolsPage> open(const std::string& page, int w = 1280, int h = 800,
                                       const std::function<void(DevToolsPage&)>& before = {}, bool fromDisk = false)
    {
        server_ = std::make_unique<LoopbackServer>(served_, 90);
        auto browser = std::make_unique<DevToolsPage>(served_, w, h);
        if (!browser->ok())
            return nullptr;
        if (before)
            before(*browser);
        const std::string url = fromDisk ? fileUrl(page) : server_->url(page);
        if (!browser->open(url) || !browser->waitFor(kReady))
            return nullptr;
        return browser;
    }
    static std::string fileUrl(const std::string& page)
    {
        return QUrl::fromLocalFile(QString::fromStdString(served_ + page)).toString(QUrl::FullyEncoded).toStdString();
    }
    // A phone of 390 x 844, touch, with a notch of 47 pixels at the top and
    // 34 at the bottom.
    static void asAPhone(DevToolsPage& b)
    {
        b.call("Emulation.setDeviceMetricsOverride",
               {{"width", 390}, {"height", 844}, {"deviceScaleFactor", 1}, {"mobile", true}});
        b.call("Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 5}});
        b.call("Emulation.setSafeAreaInsetsOverride",
               {{"insets", QJsonObject{{"top", 47}, {"bottom", 34}, {"left", 0}, {"right", 0}}}});
    }
    std::unique_ptr<DevToolsPage> openOnAPhone(const std::string& page, bool fromDisk = false)
    {
        return open(page, 390, 844, asAPhone, fromDisk);
    }
    // Keeps a picture of the page where KORVANE_KEEP_VIEWER_PAGES is set.
    static void keepPicture(DevToolsPage& b, const std::string& name)
    {
        if (!std::getenv("KORVANE_KEEP_VIEWER_PAGES"))
            return;
        const QJsonObject shot = b.call("Page.captureScreenshot", {{"format", "png"}});
        QFile file(QString::fromStdString(served_ + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) &&
                    file.write(QByteArray::fromBase64(shot["data"].toString().toLatin1())) > 0);
    }
    // The shown buttons' ids and rectangles.
    static std::vector<std::pair<std::string, std::vector<double>>> shownButtons(DevToolsPage& b)
    {
        const QJsonArray buttons =
            b.evaluate("Array.prototype.map.call(document.querySelectorAll('.korva-button'), "
                       "function(e){ var r = e.getBoundingClientRect(); "
                       "return [e.dataset.korvaId, r.left, r.top, r.right, r.bottom, "
                       "e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden']; "
                       "})")
                .toArray();
        std::vector<std::pair<std::string, std::vector<double>>> shown;
        for (const QJsonValue& v : buttons) {
            const QJsonArray a = v.toArray();
            if (a[5].toBool() && a[3].toDouble() > a[1].toDouble())
                shown.push_back({a[0].toString().toStdString(),
                                 {a[1].toDouble(), a[2].toDouble(), a[3].toDouble(), a[4].toDouble()}});
        }
        return shown;
    }
    static double number(DevToolsPage& b, const std::string& expression) { return b.evaluate(expression).toDouble(); }
    // The page's rectangle of the first element a selector finds: left,
    // top, right, bottom; none when it is not shown.
    static std::vector<double> box(DevToolsPage& b, const std::string& selector)
    {
        return boxOf(b, "document.querySelector('" + selector + "')");
    }
    // The same of the element an expression gives.
    static std::vector<double> boxOf(DevToolsPage& b, const std::string& element)
    {
        const QJsonArray a = b.evaluate("(function(){ var e = " + element +
                                        "; if (!e || !e.offsetParent) return []; var r = e.getBoundingClientRect(); "
                                        "return [r.left, r.top, r.right, r.bottom]; })()")
                                  .toArray();
        std::vector<double> r;
        for (const QJsonValue& v : a)
            r.push_back(v.toDouble());
        return r;
    }
    static bool overlap(const std::vector<double>& a, const std::vector<double>& b)
    {
        return a.size() == 4 && b.size() == 4 && a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    }
    static std::string errors(DevToolsPage& b)
    {
        std::string all = b.evaluate("document.body.dataset.korvaViewerErrors || ''").toString().toStdString();
        for (const std::string& line : b.console())
            if (line.rfind("exception", 0) == 0 || line.rfind("error", 0) == 0)
                all += " | " + line;
        return all;
    }

    std::unique_ptr<LoopbackServer> server_;
};

// The map visible at start whose service cannot be reached leaves nothing
// over the panorama: a click where its panel was reaches the viewer, a
// drag there turns the view as far as one below, and the console says why
// once.
TEST_F(ViewerVisitor, AMapThatCannotLoadLeavesNothingOverThePanorama)
{
    auto b = open("map/tour.html");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->waitFor("!document.querySelector('.korva-map') || "
                           "document.querySelector('.korva-map').getAttribute('data-korva-map') === 'failed'"));
    b->pause(300);
    EXPECT_EQ(b->text("(function(){ var e = document.elementFromPoint(640, 200); "
                      "return !!e && !!e.closest && !!e.closest('.korva-map'); })()"),
              "false");
    // 200 pixels at hfov 90 over 1280 pixels are 14 degrees, up there as below.
    const double before = number(*b, std::string(kViewer) + ".getView().pan");
    b->drag(800, 200, 600, 200);
    const double upper = number(*b, std::string(kViewer) + ".getView().pan") - before;
    b->drag(800, 600, 600, 600);
    const double lower = number(*b, std::string(kViewer) + ".getView().pan") - before - upper;
    EXPECT_NEAR(upper, 14.1, 1.0);
    EXPECT_NEAR(lower, 14.1, 1.0);
    b->pause(500);
    EXPECT_EQ(b->consoleLines("map"), 1);
    EXPECT_EQ(errors(*b), "");
}

// A right click stops the rotation, and the little planet chosen from its
// menu keeps its tilt however long the rotation runs again.
TEST_F(ViewerVisitor, TheLittlePlanetHoldsItsTiltUnderTheAutomaticRotation)
{
    auto b = open("planet/tour.html");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".isPlaying()"));
    b->mouse("mouseMoved", 640, 400, "none", 0);
    b->mouse("mousePressed", 640, 400, "right");
    EXPECT_EQ(b->text(std::string(kViewer) + ".isPlaying()"), "false") << "the right button stops the rotation";
    b->mouse("mouseReleased", 640, 400, "right");
    ASSERT_TRUE(b->waitFor("document.querySelector('.korva-menu')"));
    const std::vector<double> entry =
        boxOf(*b, "Array.prototype.filter.call(document.querySelectorAll('.korva-menu > div'), function(d){ "
                  "return d.textContent === " + std::string(kViewer) + ".menu.getItem('littlePlanetView').caption; "
                  "})[0]");
    ASSERT_EQ(entry.size(), 4u);
    b->click((entry[0] + entry[2]) / 2, (entry[1] + entry[3]) / 2);
    ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".fisheyeDistortion() > 0.99 && !" + kViewer + ".panAnimation"));
    const double tilt = number(*b, std::string(kViewer) + ".getView().tilt");
    EXPECT_NEAR(tilt, 90, 1);
    // The rotation comes back after a second without input and runs on.
    ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".isPlaying()", 5000));
    b->pause(4000);
    EXPECT_NEAR(number(*b, std::string(kViewer) + ".getView().tilt"), tilt, 1);
    EXPECT_GT(number(*b, std::string(kViewer) + ".fisheyeDistortion()"), 0.99);
    EXPECT_EQ(errors(*b), "");
}

// The gallery follows a scene that a link hotspot brought: "next" then
// leads on to the other panorama, and the current one's thumbnail is
// the one that does nothing.
TEST_F(ViewerVisitor, TheGalleryFollowsALinkHotspot)
{
    auto b = open("gallery/tour.html");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->text(std::string(kViewer) + ".node.id"), "\"tour\"");
    ASSERT_TRUE(b->waitFor("!" + std::string(kViewer) + ".locked"));
    const std::vector<double> spot = box(*b, ".korva-hotspot");
    ASSERT_EQ(spot.size(), 4u);
    b->click((spot[0] + spot[2]) / 2, (spot[1] + spot[3]) / 2);
    ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".node.id === 'north' && !" + kViewer + ".transition"));
    b->pause(300);
    const std::vector<double> next = box(*b, "[data-korva-id=\"navRightButton\"]");
    ASSERT_EQ(next.size(), 4u);
    b->click((next[0] + next[2]) / 2, (next[1] + next[3]) / 2);
    EXPECT_TRUE(b->waitFor(std::string(kViewer) + ".node.id === 'tour'", 4000))
        << "next opened " << b->text(std::string(kViewer) + ".node.id");
    EXPECT_EQ(errors(*b), "");
}

// A phone of 390 x 844 with a notch of 47 pixels at the top and 34 at the
// bottom: no two buttons overlap, the title keeps clear of the thumbnail
// strip, and the strip, the title and the toolbar lie inside the safe area
// (less the 8 pixels the page's settings let them reach into it).
TEST_F(ViewerVisitor, APhoneKeepsButtonsAndTitleApartInsideTheSafeArea)
{
    auto b = openOnAPhone("phone/tour.html");
    ASSERT_TRUE(b);
    b->pause(1500);
    ASSERT_EQ(number(*b, "window.innerWidth"), 390);
    // The page's settings let the edge elements reach 8 pixels into the insets.
    EXPECT_EQ(number(*b, std::string(kViewer) + ".safe.top"), 47 - 8) << "the browser's inset reaches the viewer";
    const std::vector<std::pair<std::string, std::vector<double>>> shown = shownButtons(*b);
    std::string shownText;
    for (const auto& [id, r] : shown)
        shownText += id + " " + std::to_string(int(r[0])) + "-" + std::to_string(int(r[2])) + " " + std::to_string(int(r[1])) + "; ";
    EXPECT_GE(shown.size(), 6u) << shownText;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
                << shown[i].first << " and " << shown[j].first << ": " << shownText;
    const std::vector<double> strip = box(*b, ".korva-gallery");
    const std::vector<double> title = box(*b, ".korva-textbox");
    const std::vector<double> toolbar = box(*b, ".korva-toolbar");
    ASSERT_EQ(strip.size(), 4u);
    ASSERT_EQ(title.size(), 4u);
    ASSERT_EQ(toolbar.size(), 4u);
    EXPECT_FALSE(overlap(strip, title)) << "title " << title[1] << " to " << title[3] << ", strip " << strip[1]
                                        << " to " << strip[3];
    const std::vector<double> logo = box(*b, "[data-korva-id=\"logo\"]");
    ASSERT_EQ(logo.size(), 4u);
    EXPECT_FALSE(overlap(strip, logo)) << "logo " << logo[1] << " to " << logo[3];
    EXPECT_GE(strip[1], 47 - 8);
    EXPECT_GE(title[1], 47 - 8);
    EXPECT_GE(logo[1], 47 - 8);
    EXPECT_LE(toolbar[3], 844 - 34 + 8);
    EXPECT_EQ(errors(*b), "");
}

// A title of 48 characters with a logo and a close button on that phone:
// in every layout (the strip above or below, no toolbar, a page framed in
// the window) it wraps or shortens inside the room the logo and the
// buttons leave, overlapping none of them, inside the screen, and still
// reads. A set KORVANE_KEEP_VIEWER_PAGES keeps a picture of each.
TEST_F(ViewerVisitor, ALongTitleOnAPhoneYieldsToTheLogoAndTheButtonsInEveryLayout)
{
    for (const std::string page : {"phone/", "phone-strip-below/", "phone-bare/", "phone-framed/"}) {
        SCOPED_TRACE(page);
        auto b = openOnAPhone(page + "tour.html");
        ASSERT_TRUE(b);
        // The logo places the title once its picture has come.
        ASSERT_TRUE(b->waitFor("(function(){ var l = document.querySelector('[data-korva-id=\"logo\"] img'); "
                               "return !!l && l.complete && l.naturalWidth > 0; })()"));
        b->pause(500);
        const std::vector<double> title = box(*b, ".korva-textbox");
        const std::vector<double> logo = box(*b, "[data-korva-id=\"logo\"]");
        const std::vector<double> viewer = box(*b, ".korva-viewer");
        ASSERT_EQ(title.size(), 4u);
        ASSERT_EQ(logo.size(), 4u);
        ASSERT_EQ(viewer.size(), 4u);
        EXPECT_EQ(b->text("document.querySelector('.korva-textbox').textContent"),
                  "\"Unterwegs zwischen Gletschern, Graten und Almen.\"");
        const auto text = [](const std::vector<double>& r) {
            return std::to_string(int(r[0])) + "," + std::to_string(int(r[1])) + " to " + std::to_string(int(r[2])) +
                   "," + std::to_string(int(r[3]));
        };
        EXPECT_FALSE(overlap(title, logo)) << "title " << text(title) << ", logo " << text(logo);
        bool close = false;
        for (const auto& [id, r] : shownButtons(*b)) {
            close = close || id == "closeButton";
            EXPECT_FALSE(overlap(title, r)) << "title " << text(title) << ", " << id << " " << text(r);
        }
        EXPECT_TRUE(close) << "the close button shows";
        EXPECT_GE(title[0], viewer[0]);
        EXPECT_LE(title[2], viewer[2]);
        // Two lines of 12-pixel text at most, and wide enough to read.
        EXPECT_LE(title[3] - title[1], 2 * 16 + 8) << text(title);
        EXPECT_GE(title[2] - title[0], 150) << text(title);
        EXPECT_EQ(errors(*b), "");
        if (std::getenv("KORVANE_KEEP_VIEWER_PAGES")) {
            const QJsonObject shot = b->call("Page.captureScreenshot", {{"format", "png"}});
            QFile file(QString::fromStdString(served_ + page + "phone.png"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) &&
                        file.write(QByteArray::fromBase64(shot["data"].toString().toLatin1())) > 0);
        }
    }
}

// The device's first reading comes after two seconds: the gyroscope is
// found then, and its button shows.
TEST_F(ViewerVisitor, AGyroscopeWhoseFirstReadingComesLateIsFound)
{
    auto b = open("gyro/tour.html");
    ASSERT_TRUE(b);
    b->pause(2000);
    EXPECT_EQ(b->text("!!" + std::string(kViewer) + ".gyroAvailable"), "false");
    b->call("DeviceOrientation.setDeviceOrientationOverride", {{"alpha", 10}, {"beta", 90}, {"gamma", 0}});
    EXPECT_TRUE(b->waitFor("!!" + std::string(kViewer) + ".gyroAvailable", 3000));
    EXPECT_TRUE(b->waitFor("(function(){ var g = document.querySelector('[data-korva-id=\"gyrobutton\"]'); "
                           "return !!g && g.offsetParent !== null; })()",
                           2000))
        << "the gyroscope's button";
    EXPECT_EQ(errors(*b), "");
}

// While the view turns, every draw comes in an animation frame, one
// picture a frame; a view that stands still draws nothing.
TEST_F(ViewerVisitor, FramesAreDrawnOnlyOnChangeAndInAnimationFrames)
{
    const auto counting = [](DevToolsPage& page) { page.beforeEveryDocument(kCountDraws); };
    {
        auto b = open("frames/tour.html", 1280, 800, counting);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".isPlaying()"));
        b->pause(500);
        b->evaluate("korvaDraws.outside = 0; korvaDraws.inFrame = 0; korvaDraws.frames = 0; "
                    "korvaDraws.framesWithDraws = 0; 0");
        b->pause(2000);
        const std::string counts = b->text("korvaDraws");
        EXPECT_EQ(number(*b, "korvaDraws.outside"), 0) << counts;
        EXPECT_GT(number(*b, "korvaDraws.framesWithDraws"), 0) << counts;
        EXPECT_EQ(errors(*b), "");
    }
    auto b = open("still/tour.html", 1280, 800, counting);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->waitFor("document.body.dataset.korvaTiles === 'loaded'"));
    b->pause(1000);
    b->evaluate("korvaDraws.outside = 0; korvaDraws.inFrame = 0; 0");
    b->pause(1500);
    EXPECT_EQ(number(*b, "korvaDraws.outside + korvaDraws.inFrame"), 0) << b->text("korvaDraws");
}

// A page at rest asks for no animation frames: none in five seconds of a
// still panorama whose tiles have come. A drag wakes it (the view turns
// and is drawn), and once the view stands still it rests again.
TEST_F(ViewerVisitor, AStillPageAsksForNoFramesUntilItsNextInput)
{
    auto b = open("still/tour.html", 1280, 800, [](DevToolsPage& page) { page.beforeEveryDocument(kCountDraws); });
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->waitFor("document.body.dataset.korvaTiles === 'loaded'"));
    b->pause(1000);
    b->evaluate("korvaDraws.frames = 0; 0");
    b->pause(5000);
    EXPECT_EQ(number(*b, "korvaDraws.frames"), 0) << b->text("korvaDraws");
    const double before = number(*b, std::string(kViewer) + ".getView().pan");
    b->evaluate("korvaDraws.frames = 0; korvaDraws.inFrame = 0; 0");
    b->drag(700, 400, 500, 400);
    EXPECT_TRUE(b->waitFor("korvaDraws.frames > 0 && korvaDraws.inFrame > 0")) << b->text("korvaDraws");
    EXPECT_GT(std::abs(number(*b, std::string(kViewer) + ".getView().pan") - before), 5);
    ASSERT_TRUE(b->waitFor(std::string(kViewer) + ".resting === true"));
    b->evaluate("korvaDraws.frames = 0; 0");
    b->pause(2000);
    EXPECT_EQ(number(*b, "korvaDraws.frames"), 0) << b->text("korvaDraws");
    EXPECT_EQ(errors(*b), "");
}

// The page names its language, and opened from disk (a double click in
// the file manager) it says in one line of that language that the full
// viewer needs a web server; served, it says nothing of the kind.
TEST_F(ViewerVisitor, OpenedFromDiskThePageSaysInItsLanguageThatItNeedsAWebServer)
{
    const char* const kNote = "(function(){ var n = document.querySelector('.korva-disk-note'); "
                              "return n ? n.textContent : ''; })()";
    {
        auto b = open("still/tour.html");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text("document.documentElement.lang"), "\"de\"");
        EXPECT_EQ(b->text(kNote), "\"\"");
    }
    DevToolsPage b(served_, 1280, 800);
    ASSERT_TRUE(b.ok());
    const std::string page =
        QUrl::fromLocalFile(QString::fromStdString(served_ + "still/tour.html")).toString(QUrl::FullyEncoded).toStdString();
    ASSERT_TRUE(b.open(page));
    ASSERT_TRUE(b.waitFor(kReady));
    ASSERT_TRUE(b.waitFor("!!document.querySelector('.korva-disk-note')"));
    EXPECT_EQ(b.text(kNote), "\"Von der Festplatte geöffnet, zeigt die Seite eine einfachere Ansicht: Der volle Viewer "
                             "braucht sie von einem Webserver.\"");
    // One line on a screen of this width, and nothing else says it.
    const std::vector<double> note = box(b, ".korva-disk-note");
    ASSERT_EQ(note.size(), 4u);
    EXPECT_LE(note[3] - note[1], 40) << "the note is one line";
    EXPECT_EQ(number(b, "document.querySelectorAll('.korva-webgl-note').length"), 0);
    // A click closes it.
    b.click((note[0] + note[2]) / 2, (note[1] + note[3]) / 2);
    EXPECT_TRUE(b.waitFor("!document.querySelector('.korva-disk-note')"));
}

// A panorama of 160 x 72 degrees: the page asks for no file that the
// export did not write, and gets to its tiles.
TEST_F(ViewerVisitor, APartialPanoramaAsksForNoTileNeverWritten)
{
    auto b = open("partial/tour.html");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->waitFor("document.body.dataset.korvaTiles === 'loaded'"));
    b->pause(500);
    int tiles = 0;
    for (const DevToolsPage::Request& r : b->requests()) {
        // The browser's own request for an icon is none of the page's.
        if (r.url.find("127.0.0.1") == std::string::npos || r.url.find("/favicon.ico") != std::string::npos)
            continue;
        tiles += r.url.find("_tiles/") != std::string::npos ? 1 : 0;
        EXPECT_EQ(r.status, 200) << r.url << " " << r.failure;
    }
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(errors(*b), "");
}

// Every button the page shows draws its icon: the toolbar's, the
// gallery's and the close button's skins all find their sprite cells.
TEST_F(ViewerVisitor, EveryShownButtonDrawsItsIcon)
{
    auto b = open("buttons/tour.html");
    ASSERT_TRUE(b);
    b->pause(1000);
    // Each shown button's id and the opaque pixels of its canvases.
    const QJsonArray buttons =
        b->evaluate("Array.prototype.filter.call(document.querySelectorAll('.korva-button'), function(e){ "
                    "return e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden'; })"
                    ".map(function(e){ var ink = 0; e.querySelectorAll('canvas').forEach(function(c){ "
                    "var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; "
                    "for (var i = 3; i < d.length; i += 4) if (d[i] > 128) ++ink; }); "
                    "return [e.dataset.korvaId, ink]; })")
            .toArray();
    bool close = false;
    for (const QJsonValue& v : buttons) {
        const QJsonArray a = v.toArray();
        const std::string id = a[0].toString().toStdString();
        close = close || id == "closeButton";
        EXPECT_GT(a[1].toInt(), 20) << id << " shows no icon";
    }
    EXPECT_TRUE(close) << "the close button shows";
    EXPECT_GE(buttons.size(), 6);
    EXPECT_EQ(errors(*b), "");
}


// Every control the page shows, with its rectangle and the group it
// belongs to (a toolbar's buttons lie in their toolbar, thumbnails in
// their strip), and the pairs of two groups that overlap.
const char* const kOverlaps = R"((function(){
  var items = [];
  function shown(e) {
    if (!e || e.offsetParent === null || getComputedStyle(e).visibility === 'hidden') return null;
    var r = e.getBoundingClientRect();
    return r.right > r.left && r.bottom > r.top ? r : null;
  }
  function add(name, e, group) { var r = shown(e); if (r) items.push({name: name, r: r, group: group}); }
  document.querySelectorAll('.korva-button').forEach(function(e){
    var tb = e.closest('.korva-toolbar');
    add(e.dataset.korvaId, e, tb ? 'toolbar' : e.dataset.korvaId);
  });
  add('toolbar', document.querySelector('.korva-toolbar'), 'toolbar');
  var strip = document.querySelector('.korva-gallery'), sr = shown(strip);
  if (sr) {
    add('strip', strip, 'strip');
    strip.querySelectorAll('img').forEach(function(img, i){
      var r = shown(img);
      if (r && r.left < sr.right && r.right > sr.left) add('thumbnail ' + i, img, 'strip');
    });
  }
  document.querySelectorAll('.korva-textbox').forEach(function(e, i){ add('text ' + i, e, 'text ' + i); });
  add('logo', document.querySelector('[data-korva-id="logo"]'), 'logo');
  add('disk note', document.querySelector('.korva-disk-note'), 'disk note');
  var pairs = [];
  for (var i = 0; i < items.length; ++i)
    for (var j = i + 1; j < items.length; ++j) {
      var a = items[i], b = items[j];
      if (a.group !== b.group && a.r.left < b.r.right && b.r.left < a.r.right && a.r.top < b.r.bottom &&
          b.r.top < a.r.bottom)
        pairs.push(a.name + ' ' + [a.r.left, a.r.top, a.r.right, a.r.bottom].map(Math.round).join(',') + ' on ' +
                   b.name + ' ' + [b.r.left, b.r.top, b.r.right, b.r.bottom].map(Math.round).join(','));
    }
  return JSON.stringify({names: items.map(function(x){ return x.name; }), overlaps: pairs});
})())";

// The strip open and still, the logo's picture come.
const char* const kSettled =
    "(function(){ var v = korvaViewer.viewers[0], g = v.get('thumbnailGallery'); "
    "var l = document.querySelector('[data-korva-id=\"logo\"] img'); "
    "return !!g && g.visible && !g.collapsing && g.dom.offsetHeight >= 100 && (!l || (l.complete && l.naturalWidth > 0)); "
    "})()";

// Every layout the export window offers, opened from disk (so the page
// shows its note as well): thumbnails above the controls at the top or
// below them at the bottom, a gallery of two or of six, on a phone with a
// notch and on a desktop. No control lies on another, the note included.
TEST_F(ViewerVisitor, NoControlCoversAnotherInAnyLayoutTheWindowOffers)
{
    struct Layout {
        const char* page;
        bool phone;
    };
    const Layout layouts[] = {{"phone/tour.html", true},  {"two-below/tour.html", true},  {"full/top.html", true},
                              {"full/bottom.html", true}, {"phone/tour.html", false},     {"two-below/tour.html", false},
                              {"full/top.html", false},   {"full/bottom.html", false},    {"full/edges.html", true},
                              {"full/edges.html", false}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(std::string(l.page) + (l.phone ? " on a phone" : " on a desktop"));
        auto b = l.phone ? openOnAPhone(l.page, true) : open(l.page, 1280, 800, {}, true);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->waitFor(kSettled)) << "the strip open, the logo come";
        ASSERT_TRUE(b->waitFor("!!document.querySelector('.korva-disk-note')")) << "the note from disk";
        b->pause(500);
        const QString all = b->evaluate(kOverlaps).toString();
        const QJsonObject found = QJsonDocument::fromJson(all.toUtf8()).object();
        const QStringList names = found["names"].toVariant().toStringList();
        EXPECT_TRUE(names.contains("closeButton")) << all.toStdString();
        EXPECT_TRUE(names.contains("thumbnail 1")) << all.toStdString();
        EXPECT_TRUE(names.contains("disk note")) << all.toStdString();
        for (const QJsonValue& pair : found["overlaps"].toArray())
            ADD_FAILURE() << pair.toString().toStdString();
        const std::string name = l.page;
        keepPicture(*b, name.substr(0, name.find('/')) + "-" + name.substr(name.find('/') + 1) +
                            (l.phone ? "-phone.png" : "-desktop.png"));
        EXPECT_EQ(errors(*b), "");
    }
}

// "Above the controls" puts the strip above the toolbar, "Below the
// controls" below it, at the bottom edge, with the toolbar right above it.
TEST_F(ViewerVisitor, TheThumbnailsLieAboveOrBelowTheControlsAsTheirPositionSays)
{
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "below" : "above");
        auto b = open(below ? "full/bottom.html" : "full/top.html");
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->waitFor(kSettled));
        b->pause(300);
        const std::vector<double> strip = box(*b, ".korva-gallery");
        const std::vector<double> toolbar = box(*b, ".korva-toolbar");
        ASSERT_EQ(strip.size(), 4u);
        ASSERT_EQ(toolbar.size(), 4u);
        if (below) {
            EXPECT_GE(strip[1], toolbar[3] - 0.5) << "strip from " << strip[1] << ", toolbar to " << toolbar[3];
            EXPECT_NEAR(strip[3], 800, 0.5) << "the strip at the bottom edge";
        } else {
            EXPECT_LE(strip[3], toolbar[1] + 0.5) << "strip to " << strip[3] << ", toolbar from " << toolbar[1];
            EXPECT_NEAR(toolbar[3], 800, 0.5) << "the toolbar at the bottom edge";
        }
        EXPECT_EQ(errors(*b), "");
    }
}

// A page with ".json" parameter files opened from disk, where the browser
// gives the page's scripts no file: not a blank page, but a note in the
// page's language that it needs a web server.
TEST_F(ViewerVisitor, AJsonPageOpenedFromDiskSaysWhyItCannotBeShown)
{
    ASSERT_TRUE(exists(served_ + "json/tour.json"));
    {
        DevToolsPage page(served_, 1280, 800);
        ASSERT_TRUE(page.ok());
        ASSERT_TRUE(page.open(fileUrl("json/tour.html")));
        ASSERT_TRUE(page.waitFor("document.body.dataset.korvaViewerState === 'failed'"))
            << "the page's state: " << page.text("document.body.dataset.korvaViewerState");
        const std::string note = page.text("(function(){ var n = document.querySelector('.korva-disk-note'); "
                                           "return n ? n.textContent : ''; })()");
        EXPECT_NE(note.find("Webserver"), std::string::npos) << note;
        EXPECT_NE(note.find("python3 -m http.server"), std::string::npos) << note;
        const std::vector<double> r = box(page, ".korva-disk-note");
        ASSERT_EQ(r.size(), 4u);
        EXPECT_GT(r[0], 0);
        EXPECT_LT(r[2], 1280);
        keepPicture(page, "json-from-disk.png");
    }
    // Served, the same page shows its panorama.
    auto served = open("json/tour.html");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->text("document.querySelectorAll('.korva-disk-note').length"), "0");
    EXPECT_EQ(errors(*served), "");
}

// A French page's context menu speaks French in every entry, though the
// controls file translates into German only.
TEST_F(ViewerVisitor, AFrenchPagesContextMenuIsFrench)
{
    std::string html = readBytes(served_ + "menu/tour.html");
    const size_t at = html.find("<html lang=\"");
    ASSERT_NE(at, std::string::npos);
    html.replace(at, html.find('"', at + 12) - at, "<html lang=\"fr");
    writeBytes(served_ + "menu/fr.html", html);
    auto b = open("menu/fr.html");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->text("document.documentElement.lang"), "\"fr\"");
    b->mouse("mouseMoved", 640, 400, "none", 0);
    b->mouse("mousePressed", 640, 400, "right");
    b->mouse("mouseReleased", 640, 400, "right");
    ASSERT_TRUE(b->waitFor("(function(){ var m = document.querySelector('.korva-menu'); "
                           "return !!m && m.style.display !== 'none'; })()"));
    const std::string rows = b->text("Array.prototype.map.call(document.querySelectorAll('.korva-menu > div'), "
                                     "function(d){ return d.textContent; }).filter(function(t){ return t; })");
    EXPECT_EQ(rows, "[\"Plein écran\",\"Vue normale\",\"Vue petite planète\",\"À propos de Korvane…\"]");
    EXPECT_EQ(errors(*b), "");
}

// The pause button holds the automatic rotation until play is pressed,
// longer than the restart time; a drag interrupts it for the restart time
// only.
TEST_F(ViewerVisitor, ThePauseButtonHoldsTheRotationUntilPlayIsPressed)
{
    auto b = open("pause/tour.html");
    ASSERT_TRUE(b);
    const std::string playing = std::string(kViewer) + ".isPlaying()";
    ASSERT_TRUE(b->waitFor(playing));
    const std::vector<double> play = box(*b, "[data-korva-id=\"playbutton\"]");
    ASSERT_EQ(play.size(), 4u);
    b->click((play[0] + play[2]) / 2, (play[1] + play[3]) / 2);
    EXPECT_EQ(b->text(playing), "false") << "the pause button stops the rotation";
    // The restart time is one second.
    b->pause(3500);
    EXPECT_EQ(b->text(playing), "false") << "paused past the restart time";
    b->click((play[0] + play[2]) / 2, (play[1] + play[3]) / 2);
    EXPECT_EQ(b->text(playing), "true") << "play starts it again";
    b->drag(700, 300, 600, 300);
    EXPECT_EQ(b->text(playing), "false") << "a drag stops it";
    EXPECT_TRUE(b->waitFor(playing, 6000)) << "and it comes back after the restart time";
    EXPECT_EQ(errors(*b), "");
}

// A title of three lines' length on a phone shows two and an ellipsis:
// no line after the second shows inside the box (its padding included),
// not even the top of one.
TEST_F(ViewerVisitor, ATitleTooLongForTwoLinesShowsNoPartOfAThird)
{
    auto b = openOnAPhone("phone-long/tour.html");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->waitFor("(function(){ var l = document.querySelector('[data-korva-id=\"logo\"] img'); "
                           "return !!l && l.complete && l.naturalWidth > 0; })()"));
    b->pause(500);
    // The lines of the text and the part of the box its content shows in
    // (inside the border).
    const QJsonArray a =
        b->evaluate("(function(){ var t = document.querySelector('.korva-textbox'), s = getComputedStyle(t); "
                    "var r = t.getBoundingClientRect(), range = document.createRange(); range.selectNodeContents(t); "
                    "var tops = []; Array.prototype.forEach.call(range.getClientRects(), function(c){ "
                    "if (tops.indexOf(c.top) < 0) tops.push(c.top); }); "
                    "var lines = tops.sort(function(x, y){ return x - y; }).map(function(top){ "
                    "var bottom = 0; Array.prototype.forEach.call(range.getClientRects(), function(c){ "
                    "if (c.top === top) bottom = Math.max(bottom, c.bottom); }); return [top, bottom]; }); "
                    "return [r.top + parseFloat(s.borderTopWidth), r.bottom - parseFloat(s.borderBottomWidth), lines]; })()")
            .toArray();
    ASSERT_EQ(a.size(), 3);
    const double shownTop = a[0].toDouble(), shownBottom = a[1].toDouble();
    const QJsonArray lines = a[2].toArray();
    ASSERT_GE(lines.size(), 3) << "the title needs three lines";
    int shown = 0;
    for (const QJsonValue& l : lines) {
        const double top = l.toArray()[0].toDouble(), bottom = l.toArray()[1].toDouble();
        shown += bottom > shownTop && top < shownBottom ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "lines shown between " << shownTop << " and " << shownBottom;
    keepPicture(*b, "phone-long-title.png");
    EXPECT_EQ(errors(*b), "");
}

} // namespace

} // namespace viewervisitortest
