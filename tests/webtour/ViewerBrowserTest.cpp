// The viewer script in a browser: pages exported through operation 1 with
// the real tiled export, in both file forms, for a cube panorama (toolbar
// with every button, a hotspot, an information box, a gallery of two) and
// for a flat zoom image, served on the loopback interface and loaded in
// headless Chromium. The runs start together: each one's DOM must hold no
// error the viewer recorded and every toolbar button, a driven copy of each
// page clicks through the controls, and screenshots show the panorama's
// colours where the view puts them, the toolbar at the bottom, and no line
// where the cube's faces or tiles meet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QJsonObject>

#include "BrowserExport.h"
#include "ExportCallbacks.h"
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
namespace viewerbrowsertest {

namespace {

using namespace webtour;
using namespace webtour::testing;
using korvane::test::BrowserRun;
using korvane::test::readWholeFile;

// Colours of the synthetic images (R, G, B).
const QColor kRightOfFront(220, 40, 40); // pan 0 to 30, right of the front face's middle
const QColor kLeftOfFront(40, 200, 60);  // pan 330 to 360
const QColor kElsewhere(60, 60, 170);
const QColor kSky(250, 250, 130); // above tilt -25
const QColor kFlatLeft(240, 150, 20);
const QColor kFlatRight(20, 160, 170);

// The test sphere, width w: sky above tilt -25, pan 0 to 30 and 330 to 360
// coloured, the rest uniform.
std::unique_ptr<KvRenderer::StreamImage> sphereOf(int w)
{
    return colourImage(w, w / 2, [w](int x, int y) {
        const double pan = (x + 0.5) * 360.0 / w, tilt = (y + 0.5) * 360.0 / w - 90;
        if (tilt < -25)
            return kSky;
        return pan < 30 ? kRightOfFront : pan >= 330 ? kLeftOfFront : kElsewhere;
    });
}

// Drives a page once the viewer is ready and marks on the body what the
// inputs left: a drag and a wheel turn move the view, the play button
// starts and stops the rotation, the hide and show buttons hide and show the
// bar; then every control, button and hotspot once, the menu, the gallery
// strip and its last thumbnail (a scene change); "driven" when it got
// through.
const char* const kDriver = R"(
(function(){
  function ev(el, type, x, y) {
    var r = el.getBoundingClientRect(), o = {bubbles: true, cancelable: true, clientX: x === undefined ? r.left + 2 : x,
      clientY: y === undefined ? r.top + 2 : y, button: type === 'contextmenu' ? 2 : 0, pointerId: 1};
    var E = /^pointer/.test(type) ? PointerEvent : MouseEvent;
    el.dispatchEvent(new E(type, o));
  }
  function press(el) {
    ev(el, 'mouseenter'); ev(el, 'pointerdown'); ev(el, 'pointerup'); ev(el, 'click'); ev(el, 'mouseleave');
  }
  function byId(id) { return document.querySelector('[data-korva-id="' + id + '"]'); }
  function mark(name, value) { document.body.dataset[name] = String(value); }
  var steps = [];
  function later(fn, wait) { steps.push({fn: fn, wait: wait || 60}); }
  // A step that waits until the page got somewhere.
  function until(test) { steps.push({until: test}); }
  function run() {
    if (!steps.length) { mark('korvaDriven', 'done'); return; }
    var step = steps.shift();
    if (step.until) {
      if (!step.until()) steps.unshift(step);
      setTimeout(run, 50);
      return;
    }
    try { step.fn(); } catch (e) { mark('korvaViewerErrors', 'driver: ' + e.message); }
    setTimeout(run, step.wait);
  }
  function start() {
    // After the intro, which locks the view while it runs.
    var v = window.korvaViewer && korvaViewer.viewers[0];
    if (document.body.dataset.korvaViewerState !== 'ready' || v.locked) { setTimeout(start, 50); return; }
    var root = document.querySelector('.korva-viewer'), before, scene = v.node.id;
    var strip = v.get('thumbnailGallery');
    mark('korvaGalleryShown', !!strip && strip.visible && strip.dom.style.display !== 'none');
    later(function(){ before = JSON.stringify(v.getView());
      root.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, bubbles: true, cancelable: true})); });
    later(function(){ mark('korvaZoomed', JSON.stringify(v.getView()) !== before); before = v.getView().pan;
      ev(root, 'pointerdown', 600, 400); ev(root, 'pointermove', 500, 380); ev(root, 'pointerup', 500, 380); });
    later(function(){ mark('korvaDragged', v.getView().pan !== before); press(byId('playbutton')); });
    later(function(){ mark('korvaPlaying', v.isPlaying()); press(byId('playbutton')); });
    later(function(){ mark('korvaStopped', !v.isPlaying()); press(byId('hideTbButton')); }, 1000);
    later(function(){ mark('korvaHidden', !v.get('toolbar').visible); press(byId('showTbButton')); }, 1000);
    later(function(){ mark('korvaShown', v.get('toolbar').visible); });
    later(function(){ ['ArrowLeft', 'ArrowUp', '+', '-'].forEach(function(k){
      root.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true, cancelable: true})); }); });
    var skip = {closeButton: 1};
    document.querySelectorAll('.korva-button').forEach(function(b){
      if (!skip[b.dataset.korvaId]) later(function(){ press(b); });
    });
    document.querySelectorAll('.korva-hotspot').forEach(function(h){
      later(function(){ ev(h, 'mouseenter'); ev(h, 'click'); ev(h, 'mouseleave'); });
    });
    later(function(){ ev(root, 'contextmenu', 300, 300); });
    later(function(){ document.querySelectorAll('.korva-menu > div').forEach(function(d, i){
      if (i === 0) ev(d, 'click'); }); });
    var changing = false;
    later(function(){ var t = document.querySelector('.korva-gallery img:last-child'), g = v.gallery();
      changing = !!t && !!g && g.length > 1; t && ev(t, 'click'); });
    until(function(){ return !changing || v.node.id !== scene; });
    later(function(){ window.dispatchEvent(new Event('resize')); mark('korvaScene', v.node.id); });
    run();
  }
  start();
})();
)";

// These checks are the CSS cube's: every page is asked for it.
const char* const kCss = "?korvaRenderer=css";

// The suite page: loads `frames` side by side (fullscreen allowed, as a
// page of its own has it) and, once each frame got through (driven, or
// ready) with the tiles its view asked for, copies every frame's body with
// its marks into a section of its own, where the dump shows it. After a
// minute and a half it copies them as they are, "cut short", for the
// failure's message.
const char* const kSuite = R"(
var start = Date.now();
frames.forEach(function(src){
  var f = document.createElement('iframe');
  f.src = src + '?korvaRenderer=css';
  f.width = 1280; f.height = 800; f.allow = 'fullscreen'; f.setAttribute('allowfullscreen', '');
  document.body.appendChild(f);
});
function bodyOf(f) { try { return f.contentDocument && f.contentDocument.body; } catch (e) { return null; } }
function through(f, i) {
  var b = bodyOf(f);
  if (!b)
    return false;
  var state = /drive\.html$/.test(frames[i]) ? b.dataset.korvaDriven === 'done' : b.dataset.korvaViewerState === 'ready';
  return state && b.dataset.korvaTiles === 'loaded';
}
function collect(all) {
  document.body.setAttribute('data-suite', all ? 'through' : 'cut short');
  document.querySelectorAll('iframe').forEach(function(f, i){
    var b = bodyOf(f), s = document.createElement('section');
    s.setAttribute('data-frame', frames[i]);
    if (b) {
      Object.keys(b.dataset).forEach(function(k){
        s.setAttribute('data-' + k.replace(/[A-Z]/g, function(c){ return '-' + c.toLowerCase(); }), b.dataset[k]); });
      s.innerHTML = b.innerHTML;
    }
    document.body.appendChild(s);
  });
}
(function poll(){
  var all = Array.prototype.every.call(document.querySelectorAll('iframe'), through);
  if (all || Date.now() - start > 90000) collect(all); else setTimeout(poll, 100);
})();
)";

struct Page {
    std::string folder; // below the served folder
    std::string name;   // the page file
    bool flat = false;
    bool json = false;
    int design = 0;
    std::function<void(AppletSettings&)> extras{}; // what this page adds to the common settings
};

// A bare cube page of a larger sphere (faces of 1303 pixels in tiles of
// 652), and its start view: zoomed out so far that each pixel of the face
// level is drawn at about 0.6 screen pixels, with the uniform part of the
// sphere from pan 35 to 100 on the screen.
const Page kEdgePage{"cube-edge/", "edge.html"};
struct EdgeView {
    double pan, hfov;
};
constexpr EdgeView kEdgeView{62, 118};

class ViewerBrowser : public BrowserSuite<ViewerBrowser> {
public:
    static constexpr const char* kFolderName = "browser";
    static void exportPages() { writePages(); }
    static void loadPages() { runAll(); }

protected:

    static std::vector<Page> pages()
    {
        // Between them the pages take every design family, both compass
        // kinds, VR, gyroscope, intro, slideshow, close button, menu entries
        // of their own and the toolbar's positions.
        return {{"cube-js/", "tour.html", false, false, 0,
                 [](AppletSettings& s) {
                     s.AddVrMode = s.AddGyro = s.GyroButton = s.GyroEnabled = true;
                     s.AddCloseButton = true;
                     s.CloseButtonAction = 2;
                     s.CloseButtonJavaScript = L"void 0;";
                     s.LogoImage = wide(served_ + "spot.png");
                     s.LogoURL = L"https://example.org/";
                     s.contextMenu.push_back({7, L"Eigener \"Eintrag\"", L"document.title = 'x';"});
                 }},
                {"cube-json/", "tour.html", false, true, 3,
                 [](AppletSettings& s) {
                     s.OrientationElement = 7;
                     s.LittlePlanetIntro = true;
                     s.GallerySlideshow = true;
                     s.GallerySlideDuration = 60; // its text runs every frame, the change never comes
                     s.GalleryButtons = 1;
                     s.GalleryThumbnailVisible = true;
                     s.Position = 1;
                     s.Sound = wide(served_ + "ton.mp3");
                     s.AddAudioButton = true;
                 }},
                {"flat-js/", "zoom.html", true, false, 7, {}},
                {"flat-json/", "zoom.html", true, true, 5, [](AppletSettings& s) { s.Position = 2; }}};
    }

    // One export through operations 0 and 1, as the program runs them.
    static void exportPage(const std::string& folder, const std::string& page, KvRenderer::StreamImage& pixels,
                           bool flat, bool json, bool everything, const Page* extras = nullptr,
                           StartView view = StartView{0, 0, 90, 5, 140})
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        params_ = vdr::ExportParams{};
        wholeImageParams(params_, pixels, flat);
        hotspots_.clear();
        if (everything && !flat) {
            hotspots_.push_back(std::make_unique<vdr::HotspotEntry>());
            vdr::HotspotEntry& h = *hotspots_.back();
            h.kind = 0;
            h.bitmapPath = wide(served_ + "spot.png");
            h.x = 20.0 / 360.0; // pan 20: right of the middle at the start view
            h.y = 0.5;
            h.action = 1;
            h.message = "<b>Ein Hinweis</b>";
            h.title = "Hinweis";
        }
        params_.hotspots = &hotspots_;
        ASSERT_TRUE(vdr::copyExportPath(params_.pagePathInOut, wide(folder + page)));
        intptr_t slot = 0;
        exportApplet(0, &params_, &slot);
        AppletSettings& s = entryState().settings;
        s.ExtensionJSON = json;
        s.Title = L"Synthetisch <b>Nord</b>";
        s.ShortDescription = everything ? L"Tour" : L"Nord";
        s.AddToolbar = true;
        if (everything) {
            s.HotspotsButton = s.PlayButton = s.ShowToolbarFullscreen = true;
            s.ShowArrowButtons = s.ShowZoomButtons = true;
            s.ShowInfoBox = true;
            s.InfoHTML = L"<p>Eine <i>synthetische</i> Kugel</p>";
            s.AddGallery = true;
            s.GalleryButtons = 0;
            s.AddOrientation = !flat;
            s.OrientationElement = 0;
            s.HideOnInactivity = true;
        }
        if (extras) {
            s.TBDesign = extras->design;
            if (extras->extras)
                extras->extras(s);
        }
        entryState().view = view;
        slot = 0;
        exportApplet(1, &params_, &slot);
        EXPECT_EQ(slot, 0) << folder << page;
    }

    static void writePages()
    {
        QImage spot(24, 24, QImage::Format_ARGB32);
        spot.fill(QColor(255, 230, 0));
        ASSERT_TRUE(spot.save(QString::fromStdString(served_ + "spot.png"), "PNG"));
        writeBytes(served_ + "ton.mp3", "ID3" + std::string(61, '\0')); // a sound file by its head only
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
        auto sphere = sphereOf(1024);
        auto zoom = colourImage(800, 600, [](int x, int) { return x < 400 ? kFlatLeft : kFlatRight; });
        for (const Page& p : pages()) {
            const std::string folder = served_ + p.folder;
            ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
            // The gallery's second panorama comes first, so the tour lists both.
            if (!p.flat)
                exportPage(folder, "north.html", *sphere, false, p.json, false);
            exportPage(folder, p.name, p.flat ? *zoom : *sphere, p.flat, p.json, true, &p);
            const std::string html = withScript(readBytes(folder + p.name), "drive.js");
            ASSERT_FALSE(html.empty()) << "the page has no body's end";
            writeBytes(folder + "drive.html", html);
            writeBytes(folder + "drive.js", kDriver);
        }
        ASSERT_EQ(std::system(("mkdir -p '" + served_ + kEdgePage.folder + "'").c_str()), 0);
        exportPage(served_ + kEdgePage.folder, kEdgePage.name, *sphereOf(4096), false, false, false, nullptr,
                   StartView{kEdgeView.pan, 0, kEdgeView.hfov, 5, 140});
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        vdr::setPromptHandler({});
    }

    // What one browser loads in frames of a suite page, the first page also
    // undriven, for what its scene shows before the gallery changes it.
    static std::vector<std::string> frames()
    {
        const Page first = pages()[0];
        std::vector<std::string> list = {first.folder + first.name};
        for (const Page& p : pages())
            list.push_back(p.folder + "drive.html");
        return list;
    }

    // One browser dumps the suite page, into which the frames' bodies are
    // copied once each got through; two more take the screenshots.
    static void runAll()
    {
        std::string list;
        for (const std::string& f : frames())
            list += (list.empty() ? "'" : ", '") + f + "'";
        writeBytes(served_ + "suite.html",
                   "<!DOCTYPE HTML><html><body><script src=\"suite.js\"></script></body></html>");
        writeBytes(served_ + "suite.js", "var frames = [" + list + "];\n" + kSuite);
        korvane::test::LoopbackServer server(served_);
        ASSERT_GT(server.port(), 0) << "the server named no port";
        std::vector<BrowserRun> runs = {{server.url("suite.html"), served_ + "suite-dom.html", false,
                                         korvane::test::kSuiteDone}};
        for (const Page& p : pages())
            if (!p.json)
                runs.push_back({server.url(p.folder + p.name + kCss), served_ + p.folder + "shot.png", true});
        runs.push_back(
            {server.url(kEdgePage.folder + kEdgePage.name + kCss), served_ + kEdgePage.folder + "shot.png", true});
        EXPECT_TRUE(korvane::test::runBrowsers(runs, served_));
        suiteDom_ = readWholeFile(served_ + "suite-dom.html");
        EXPECT_NE(suiteDom_.find("data-suite=\"through\""), std::string::npos)
            << "every frame driven or ready, with the tiles of its view loaded";
    }

    // The copy of one frame's body in the dumped suite page.
    static std::string dom(const Page& p, const char* file = nullptr)
    {
        const std::string key = "<section data-frame=\"" + p.folder + (file ? file : p.name.c_str()) + "\"";
        const size_t at = suiteDom_.find(key);
        if (at == std::string::npos)
            return "";
        return suiteDom_.substr(at, suiteDom_.find("</section>", at) - at);
    }
    // The errors the viewer recorded, from the dumped body.
    static std::string recordedErrors(const std::string& dom)
    {
        const std::string key = "data-korva-viewer-errors=\"";
        const size_t at = dom.find(key);
        if (at == std::string::npos)
            return "";
        return dom.substr(at + key.size(), dom.find('"', at + key.size()) - at - key.size());
    }

    static inline std::string suiteDom_;
    static inline vdr::ExportParams params_;
    static inline std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots_;
};

TEST_F(ViewerBrowser, DrivenPagesRunEveryControlWithoutErrorAndHoldEveryToolbarButton)
{
    const std::vector<std::string> buttons = {"toolbar", "hideTbButton", "gallerybutton", "infobutton",
                                              "hotspotsButton", "type1",
                                              "type2", "type3", "type4", "type5", "type6", "playbutton",
                                              "fullscreenButton", "showTbButton"};
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.folder);
        const std::string d = dom(p, "drive.html");
        ASSERT_NE(d.find("data-korva-viewer-state=\"ready\""), std::string::npos) << d.substr(0, 2000);
        EXPECT_NE(d.find("data-korva-driven=\"done\""), std::string::npos) << "the driver got through";
        EXPECT_EQ(recordedErrors(d), "");
        for (const std::string& id : buttons)
            EXPECT_NE(d.find("data-korva-id=\"" + id + "\""), std::string::npos) << id;
        EXPECT_EQ(d.find("data-korva-id=\"compass\"") != std::string::npos, !p.flat);
        // At whichever level the driven controls left the view.
        EXPECT_TRUE(std::regex_search(d, std::regex(p.flat ? "zoom_tiles/zoom_t_[0-9]+_1_1\\.jpg"
                                                          : "_t_[0-9]+f_1_1\\.jpg")))
            << "the tile names expanded";
        // The thumbnails of the tour of two open at the start where the
        // page asks for it; a gallery of one, or one not asked to, stays shut.
        const bool galleryShown = p.folder == "cube-json/";
        EXPECT_NE(d.find(std::string("data-korva-gallery-shown=\"") + (galleryShown ? "true" : "false") + "\""),
                  std::string::npos)
            << "the thumbnails at the start";
        // What the inputs left.
        for (const char* mark : {"zoomed", "playing", "stopped", "hidden", "shown"})
            EXPECT_NE(d.find(std::string("data-korva-") + mark + "=\"true\""), std::string::npos) << mark;
        EXPECT_NE(d.find(std::string("data-korva-dragged=\"") + (p.flat ? "false" : "true") + "\""),
                  std::string::npos)
            << "a fitted zoom image does not move";
        EXPECT_NE(d.find(std::string("data-korva-scene=\"") + (p.flat ? "zoom" : "north") + "\""), std::string::npos)
            << "the gallery's other panorama";
    }
    const std::string vr = dom(pages()[0], "drive.html");
    for (const char* id : {"vrButton", "gyrobutton", "leftStereoButton", "rightStereoButton", "closeButton",
                           "galleryBtnPrev", "galleryBtnNext", "logo"})
        EXPECT_NE(vr.find(std::string("data-korva-id=\"") + id + "\""), std::string::npos) << id;
    const std::string nav = dom(pages()[1], "drive.html");
    for (const char* id : {"navLeftButton", "navRightButton", "audiobutton"})
        EXPECT_NE(nav.find(std::string("data-korva-id=\"") + id + "\""), std::string::npos) << id;
}

TEST_F(ViewerBrowser, ThePanoramaPageShowsItsSceneBeforeAnyInput)
{
    const std::string d = dom(pages()[0]);
    ASSERT_NE(d.find("data-korva-viewer-state=\"ready\""), std::string::npos) << d.substr(0, 2000);
    EXPECT_EQ(recordedErrors(d), "");
    for (const char* face : {"front", "right", "back", "left", "up", "down"})
        EXPECT_NE(d.find(std::string("data-korva-face=\"") + face + "\""), std::string::npos) << face;
    EXPECT_NE(d.find("tour_tiles/tour_t_1f_1_1.jpg"), std::string::npos);
    EXPECT_NE(d.find("korva-hotspot"), std::string::npos);
    EXPECT_NE(d.find("Synthetisch &lt;b&gt;Nord&lt;/b&gt;"), std::string::npos) << "the title, as text";
    EXPECT_NE(d.find("Eine <i>synthetische</i> Kugel"), std::string::npos) << "the information box, shown at start";
    EXPECT_NE(d.find("class=\"korva-gallery\""), std::string::npos);
}

// Distance of two colours, the largest channel difference.
int distance(QRgb a, const QColor& b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

TEST_F(ViewerBrowser, ScreenshotsShowThePanoramaWhereTheViewPutsItAndTheToolbarBelow)
{
    const QImage cube(QString::fromStdString(served_ + "cube-js/shot.png"));
    ASSERT_FALSE(cube.isNull());
    korvane::test::saveTestScreen(cube, "viewer-cube.png");
    ASSERT_EQ(cube.width(), 1280);
    // Start view pan 0, tilt 0, hfov 90: the front face's middle in the
    // middle, pan 0 to 30 to its right, 330 to 360 to its left; the screen's
    // half width is 640 pixels for 45 degrees.
    EXPECT_LT(distance(cube.pixel(640 + 200, 300), kRightOfFront), 24) << "pan 17";
    EXPECT_LT(distance(cube.pixel(640 - 200, 300), kLeftOfFront), 24) << "pan 343";
    EXPECT_LT(distance(cube.pixel(1280 - 40, 300), kElsewhere), 24) << "pan 43";
    EXPECT_LT(distance(cube.pixel(40, 300), kElsewhere), 24) << "pan 317";
    // The screen's half height is 400 pixels for 32 degrees: its top rows
    // look above tilt -25, its middle rows at the horizon.
    EXPECT_LT(distance(cube.pixel(640 + 200, 20), kSky), 24) << "negative tilt looks up";
    EXPECT_LT(distance(cube.pixel(640 + 200, 700), kRightOfFront), 24) << "below the horizon";
    // The toolbar of design 0: a darker band at the bottom, its buttons white.
    int white = 0;
    for (int x = 640 - 250; x < 640 + 250; ++x)
        for (int y = 800 - 44; y < 800 - 4; ++y)
            white += qRed(cube.pixel(x, y)) > 230 && qGreen(cube.pixel(x, y)) > 230 && qBlue(cube.pixel(x, y)) > 230;
    EXPECT_GT(white, 200) << "button icons at the bottom";
    EXPECT_LT(qRed(cube.pixel(640 + 200, 800 - 40)), kRightOfFront.red() - 40) << "the bar darkens the panorama";

    const QImage flat(QString::fromStdString(served_ + "flat-js/shot.png"));
    ASSERT_FALSE(flat.isNull());
    korvane::test::saveTestScreen(flat, "viewer-flat.png");
    // Fitted into 1280 x 800: 1067 x 800 in the middle.
    EXPECT_LT(distance(flat.pixel(640 - 200, 300), kFlatLeft), 24);
    EXPECT_LT(distance(flat.pixel(640 + 200, 300), kFlatRight), 24);
    EXPECT_LT(distance(flat.pixel(40, 300), QColor(0, 0, 0)), 24) << "the background beside the image";
}

// Two faces meet along a line that the page's background must not show
// through, nor may two tiles of a face: no column from pan 35 to 100 (the
// faces' edge at 45, the right face's tile edge at 90) stands out from its
// neighbours, in any channel, on average over the rows below the sky.
TEST_F(ViewerBrowser, FacesAndTilesMeetWithoutALineOfTheBackgroundBetweenThem)
{
    const QImage shot(QString::fromStdString(served_ + kEdgePage.folder + "shot.png"));
    ASSERT_FALSE(shot.isNull());
    korvane::test::saveTestScreen(shot, "viewer-face-edge.png");
    ASSERT_EQ(shot.width(), 1280);
    const auto columnOf = [](double pan) {
        const double deg = M_PI / 180;
        return int(std::lround(640 + 640 * std::tan((pan - kEdgeView.pan) * deg) / std::tan(kEdgeView.hfov / 2 * deg)));
    };
    const int first = columnOf(35), last = columnOf(100), top = 300, bottom = 700;
    EXPECT_LT(distance(shot.pixel(first, 500), kElsewhere), 24) << "uniform from pan 35";
    EXPECT_LT(distance(shot.pixel(last, 500), kElsewhere), 24) << "uniform to pan 100";
    for (int x = first; x <= last; ++x) {
        double step[3] = {0, 0, 0};
        for (int y = top; y < bottom; ++y) {
            const QRgb c = shot.pixel(x, y), l = shot.pixel(x - 2, y), r = shot.pixel(x + 2, y);
            step[0] += qRed(c) - (qRed(l) + qRed(r)) / 2.0;
            step[1] += qGreen(c) - (qGreen(l) + qGreen(r)) / 2.0;
            step[2] += qBlue(c) - (qBlue(l) + qBlue(r)) / 2.0;
        }
        for (const double v : step)
            EXPECT_LT(std::abs(v) / (bottom - top), 3.0) << "column " << x << "; the faces meet at " << columnOf(45)
                                                         << ", the tiles at " << columnOf(90);
    }
}

// A page that never reaches the state its check waits for fails the check
// once the time given is over, and the failure names that state; one that
// reaches it is taken at once.
TEST(BrowserCheck, APageThatDoesNotReachItsStateFailsNamingIt)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << kBrowserChecksInRelease;
    if (!browserChecksAvailable())
        GTEST_SKIP() << kBrowserChecksMissing;
    std::string folder = makeServedFolder("state");
    ASSERT_FALSE(folder.empty());
    writeBytes(folder + "page.html", "<!DOCTYPE HTML><html><body><script>setTimeout(function(){ "
                                     "document.body.dataset.korvaLater = 'yes'; }, 500);</script></body></html>");
    {
        korvane::test::LoopbackServer server(folder, 60);
        ASSERT_GT(server.port(), 0);
        const std::string never = "document.body.dataset.korvaNever === 'yes'";
        const ::testing::AssertionResult failed =
            korvane::test::runBrowsers({{server.url("page.html"), folder + "never.html", false, never}}, folder, 4);
        EXPECT_FALSE(failed);
        EXPECT_NE(std::string(failed.message()).find(never), std::string::npos) << failed.message();
        EXPECT_NE(readWholeFile(folder + "never.html").find("data-korva-later=\"yes\""), std::string::npos)
            << "the page as it got, for the failure's reader";
        EXPECT_TRUE(korvane::test::runBrowsers(
            {{server.url("page.html"), folder + "later.html", false, "document.body.dataset.korvaLater === 'yes'"}},
            folder, 30));
        EXPECT_NE(readWholeFile(folder + "later.html").find("data-korva-later=\"yes\""), std::string::npos);
    }
    removeServedFolder(folder);
}

TEST(ViewerScript, PassesNodeCheck)
{
    if (!korvane::test::programOnPath("node"))
        GTEST_SKIP() << "node is not installed";
    const std::string script = programFolder() + "KorvaneViewer/korvaViewer.js";
    ASSERT_TRUE(webtour::testing::exists(script));
    EXPECT_EQ(std::system(("node --check '" + script + "'").c_str()), 0);
}

} // namespace

} // namespace viewerbrowsertest
