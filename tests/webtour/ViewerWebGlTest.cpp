// The viewer script's WebGL renderer in headless Chromium (SwiftShader):
// pages exported through operation 1 with the real tiled export, served on
// the loopback interface. Screenshots show the normal view where the CSS
// cube puts its colours, the little planet with the nadir in the middle
// and the horizon as a circle, an embedded hotspot in perspective and a
// blending link's middle frame; driven pages record the intro's and the
// context menu's move between the two views and a zooming link, and the
// same page asked for the CSS cube falls back to it. A set
// KORVANE_KEEP_VIEWER_PAGES keeps the served folder for a look.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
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
namespace viewerwebgltest {

namespace {

using namespace webtour;
using namespace webtour::testing;
using korvane::test::BrowserRun;
using korvane::test::readWholeFile;

// The test sphere: sky above tilt -25 (25 degrees over the horizon), below
// it pan 0 to 30 red, 330 to 360 green, the rest blue; a second scene all
// in one colour for the transitions.
const QColor kRightOfFront(220, 40, 40);
const QColor kLeftOfFront(40, 200, 60);
const QColor kElsewhere(60, 60, 170);
const QColor kSky(250, 250, 130);
const QColor kOtherScene(230, 120, 200);
const QColor kEmbedded(250, 0, 250);
const QColor kFlatLeft(240, 150, 20);
const QColor kFlatRight(20, 160, 170);

std::unique_ptr<KvRenderer::StreamImage> zoomImage()
{
    return colourImage(800, 600, [](int x, int y) { return y < 150 ? kSky : x < 400 ? kFlatLeft : kFlatRight; });
}

// A full sphere w pixels wide of colour(pan, tilt).
std::unique_ptr<KvRenderer::StreamImage> sphere(int w, const std::function<QColor(double, double)>& colour)
{
    return colourImage(w, w / 2, [w, &colour](int x, int y) {
        return colour((x + 0.5) * 360.0 / w, (y + 0.5) * 360.0 / w - 90);
    });
}

QColor testSphere(double pan, double tilt)
{
    if (tilt < -25)
        return kSky;
    return pan < 30 ? kRightOfFront : pan >= 330 ? kLeftOfFront : kElsewhere;
}

int distance(QRgb a, const QColor& b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

// Scripts added to copies of the exported pages. Each waits for the viewer
// (called in the same turn as the viewer reports itself ready, before any
// frame), gives it 1280 x 800 pixels whatever the browser's window, and
// marks on the body what it found; "done" when it got through.
const char* const kWaitForViewer = R"(
function viewerReady(then) {
  if (document.body.dataset.korvaViewerState !== 'ready') {
    var watch = new MutationObserver(function(){
      if (document.body.dataset.korvaViewerState !== 'ready') return;
      watch.disconnect();
      viewerReady(then);
    });
    watch.observe(document.body, {attributes: true});
    return;
  }
  var v = korvaViewer.viewers[0];
  var c = document.getElementById('korvaViewerID');
  c.style.width = '1280px';
  c.style.height = '800px';
  window.dispatchEvent(new Event('resize'));
  then(v);
}
function mark(name, value) { document.body.dataset[name] = typeof value === 'string' ? value : JSON.stringify(value); }
function viewOf(v) {
  var w = v.getView();
  return {pan: Math.round(w.pan), tilt: Math.round(w.tilt), hfov: Math.round(w.hfov),
          fisheye: Math.round(v.fisheyeDistortion() * 100) / 100};
}
function until(test, then) { if (test()) then(); else setTimeout(function(){ until(test, then); }, 20); }
)";

// Ends the intro's animations and puts the view back where the intro
// begins, however far it got: the little planet.
const char* const kHoldIntro = R"(
viewerReady(function(v){
  v.tweens = []; v.panAnimation = null; v.setFisheyeDistortion(1); v.setView(0, 90, 150); mark('korvaHeld', 'yes');
});
)";

// Records the intro (little planet at first, the start view at its end),
// then the context menu's entries and their moves between the views.
const char* const kDriveViews = R"(
viewerReady(function(v){
  mark('korvaAtReady', viewOf(v));
  until(function(){ return !v.locked; }, function(){
    mark('korvaAfterIntro', viewOf(v));
    var root = document.querySelector('.korva-viewer');
    root.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: 300, clientY: 300}));
    var planet = v.menu.getItem('littlePlanetView'), normal = v.menu.getItem('normalView');
    mark('korvaMenu', {planet: planet.visible !== false, normal: normal.visible !== false});
    function click(item) {
      document.querySelectorAll('.korva-menu > div').forEach(function(d){
        if (d.textContent === item.caption) d.dispatchEvent(new MouseEvent('click', {bubbles: true})); });
    }
    if (planet.visible === false) { mark('korvaDriven', 'done'); return; }
    click(planet);
    until(function(){ return !v.locked && !v.panAnimation; }, function(){
      mark('korvaPlanet', viewOf(v));
      root.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: 300, clientY: 300}));
      click(normal);
      until(function(){ return !v.locked && !v.panAnimation; }, function(){
        mark('korvaNormal', viewOf(v));
        mark('korvaDriven', 'done');
      });
    });
  });
});
)";

// Clicks the blending link and holds the viewer's clock in the middle of
// its blend from the first frame of it.
const char* const kMidBlend = R"(
viewerReady(function(v){
  var step = v.stepTransition;
  v.stepTransition = function(now){
    step.call(v, now);
    var t = v.transition;
    if (t && t.phase === 'blend' && !t.held) {
      t.held = true;
      var middle = t.start + t.duration / 2;
      v.now = function(){ return middle; };
      step.call(v, middle);
      mark('korvaHeld', t.progress);
    }
  };
  until(function(){ return document.body.dataset.korvaTiles === 'loaded'; }, function(){
    document.querySelector('[data-korva-id="hotspot0"]').dispatchEvent(new MouseEvent('click', {bubbles: true}));
  });
});
)";

// Clicks the zooming link: the view narrows toward it, locked, then the
// other scene comes. Every frame of the zoom is looked at.
const char* const kZoomLink = R"(
viewerReady(function(v){
  var frames = [], frame = v.frame;
  v.frame = function(){
    frame.call(v);
    if (v.transition && v.transition.phase === 'zoom')
      frames.push({hfov: v.getView().hfov, pan: v.getView().pan, locked: v.locked, scene: v.node.id});
  };
  document.querySelector('[data-korva-id="hotspot1"]').dispatchEvent(new MouseEvent('click', {bubbles: true}));
  until(function(){ return v.node.id === 'other' && !v.transition; }, function(){
    mark('korvaZooming', {frames: frames.length > 0, locked: frames.every(function(f){ return f.locked; }),
                          scene: frames.every(function(f){ return f.scene === 'tour'; }),
                          toward: frames.every(function(f){ return f.pan >= 0 && f.pan <= 160.01 && f.hfov <= 90; })});
    mark('korvaArrived', {scene: v.node.id, view: viewOf(v), locked: v.locked,
                          hotspots: document.querySelectorAll('.korva-hotspot').length});
    mark('korvaDriven', 'done');
  });
});
)";

// Fingers on the viewer: one drags, two pinch, two quick taps zoom in;
// then the page's own insets for the safe area.
const char* const kTouch = R"(
function touch(type, id, x, y) {
  var root = document.querySelector('.korva-viewer');
  root.dispatchEvent(new PointerEvent(type, {bubbles: true, cancelable: true, pointerId: id, pointerType: 'touch',
                                             isPrimary: id === 1, clientX: x, clientY: y, button: 0}));
}
viewerReady(function(v){
  var box = v.size(), cx = box.w / 2, cy = box.h / 2;
  touch('pointerdown', 1, 640, 400); touch('pointermove', 1, 540, 400); touch('pointerup', 1, 540, 400);
  mark('korvaDragged', viewOf(v));
  touch('pointerdown', 1, 600, 400); touch('pointerdown', 2, 680, 400);
  touch('pointermove', 1, 560, 400); touch('pointermove', 2, 720, 400);
  touch('pointerup', 1, 560, 400); touch('pointerup', 2, 720, 400);
  mark('korvaPinched', viewOf(v));
  touch('pointerdown', 1, cx, cy); touch('pointerup', 1, cx, cy);
  touch('pointerdown', 1, cx, cy); touch('pointerup', 1, cx, cy);
  until(function(){ return !v.panAnimation; }, function(){
    mark('korvaDoubleTapped', viewOf(v));
    var tb = document.querySelector('[data-korva-id="toolbar"]'), before = tb.getBoundingClientRect().bottom;
    document.documentElement.style.setProperty('--korva-safe-area-bottom', '40px');
    window.dispatchEvent(new Event('resize'));
    mark('korvaSafeArea', Math.round(before - tb.getBoundingClientRect().bottom));
    var meta = document.querySelector('meta[name="viewport"]');
    mark('korvaViewport', meta ? meta.content : '');
    mark('korvaDriven', 'done');
  });
});
)";

// A finger held after moving, in touch mode "move", keeps the view turning.
const char* const kTouchMove = R"(
viewerReady(function(v){
  var root = document.querySelector('.korva-viewer');
  function touch(type, x) {
    root.dispatchEvent(new PointerEvent(type, {bubbles: true, cancelable: true, pointerId: 1, pointerType: 'touch',
                                               clientX: x, clientY: 400, button: 0}));
  }
  touch('pointerdown', 640); touch('pointermove', 740);
  var first = v.getView().pan;
  until(function(){ return v.getView().pan - first > 1; }, function(){
    mark('korvaTurning', 'true');
    touch('pointerup', 740);
    var stopped = v.getView().pan;
    setTimeout(function(){ mark('korvaStopped', Math.abs(v.getView().pan - stopped) < 1e-9);
      mark('korvaDriven', 'done'); }, 300);
  });
});
)";

// The wheel at a point right of the middle: the direction under it before
// the zoom and after, in degrees of pan.
const char* const kWheel = R"(
viewerReady(function(v){
  var root = document.querySelector('.korva-viewer'), box = v.size();
  function panAt(x, y) { var d = v.unproject(x, y, box); return Math.atan2(d[0], d[2]) * 180 / Math.PI; }
  var before = panAt(1000, 400);
  root.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: 1000, clientY: 400, bubbles: true,
                                              cancelable: true}));
  mark('korvaWheel', {before: Math.round(before * 10) / 10, after: Math.round(panAt(1000, 400) * 10) / 10,
                      view: viewOf(v)});
  mark('korvaDriven', 'done');
});
)";

// The automatic rotation with its zoom: narrowed to 60 degrees, the field
// comes back toward the scene's 90 (at most ten degrees a second) and
// stays there.
const char* const kAutoZoom = R"(
viewerReady(function(v){
  v.setView(undefined, undefined, 60);
  var start = v.now();
  until(function(){ return v.getView().hfov > 61; }, function(){
    var hfov = v.getView().hfov, seconds = (v.now() - start) / 1000;
    mark('korvaAutoZoom', {playing: v.isPlaying(), notFaster: hfov <= 60 + 10 * seconds + 0.5});
    until(function(){ return v.getView().hfov >= 89.999; }, function(){
      setTimeout(function(){ mark('korvaAutoZoomed', viewOf(v)); mark('korvaDriven', 'done'); }, 300);
    });
  });
});
)";

// The suite page: loads `frames` ([page, name]) side by side and, once
// each got through (driven, or for a page without a driver ready with its
// tiles), or after two minutes, copies every frame's body with its
// marks into a section named by the frame and removes the frames.
const char* const kSuite = R"(
var start = Date.now();
frames.forEach(function(f){
  var e = document.createElement('iframe');
  e.src = f[0]; e.width = 1280; e.height = 800;
  document.body.appendChild(e);
});
function bodyOf(e) { try { return e.contentDocument && e.contentDocument.body; } catch (x) { return null; } }
function through(e, i) {
  var b = bodyOf(e);
  if (!b)
    return false;
  if (/drive|touch|wheel|zoom|gyro|quiet|permission|missing/.test(frames[i][0]))
    return b.dataset.korvaDriven === 'done';
  return b.dataset.korvaViewerState === 'ready' &&
         (b.dataset.korvaTiles === 'loaded' || b.dataset.korvaRenderer === 'css');
}
function collect(all) {
  document.body.setAttribute('data-suite', all ? 'through' : 'cut short');
  document.querySelectorAll('iframe').forEach(function(e, i){
    var b = bodyOf(e), s = document.createElement('section');
    s.setAttribute('data-frame', frames[i][1]);
    if (b) {
      Object.keys(b.dataset).forEach(function(k){
        s.setAttribute('data-' + k.replace(/[A-Z]/g, function(c){ return '-' + c.toLowerCase(); }), b.dataset[k]); });
      s.innerHTML = b.innerHTML;
    }
    document.body.appendChild(s);
  });
  // Their viewers stop: the browser need not draw them to the end of its time.
  document.querySelectorAll('iframe').forEach(function(e){ e.parentNode.removeChild(e); });
}
(function poll(){
  var all = Array.prototype.every.call(document.querySelectorAll('iframe'), through);
  if (all || Date.now() - start > 120000) collect(all); else setTimeout(poll, 100);
})();
)";

// Turns the view away from the sun.
const char* const kLookAway = R"(
viewerReady(function(v){ v.setView(180, 0, 90); mark('korvaAway', 'yes'); });
)";

// The device held upright facing its first heading, then turned 30
// degrees to the left, then tipped back 30 degrees; switched off by its
// button, a further turn leaves the view.
const char* const kGyro = R"(
function orient(alpha, beta, gamma) {
  window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', {alpha: alpha, beta: beta, gamma: gamma}));
}
viewerReady(function(v){
  orient(0, 90, 0);
  until(function(){ return v.gyroscopeEnabled(); }, function(){
    var button = document.querySelector('[data-korva-id="gyrobutton"]');
    mark('korvaGyroOn', {available: v.gyroAvailable, button: button.style.display !== 'none', view: viewOf(v)});
    orient(30, 90, 0);
    mark('korvaTurnedLeft', viewOf(v));
    orient(30, 120, 0);
    mark('korvaTippedBack', viewOf(v));
    button.dispatchEvent(new MouseEvent('click', {bubbles: true}));
    orient(90, 90, 0);
    mark('korvaGyroOff', {enabled: v.gyroscopeEnabled(), view: viewOf(v)});
    mark('korvaDriven', 'done');
  });
});
)";

// No reading comes and the browser grants at once: after its second (and
// the asking) the gyroscope is reported missing and its button stays
// hidden.
const char* const kNoGyro = R"(
viewerReady(function(v){
  until(function(){ return v.gyroReported !== undefined; }, function(){
    var button = document.querySelector('[data-korva-id="gyrobutton"]');
    mark('korvaGyro', {available: v.gyroAvailable, button: button.style.display !== 'none'});
    mark('korvaDriven', 'done');
  });
});
)";

// A browser that asks the user and refuses without a tap on a control, as
// a phone's does: the gyroscope is reported available, its switching on at
// start is refused, the tap on its button is granted and turns it on.
const char* const kGyroPermission = R"(
var asked = 0, tapping = false;
DeviceOrientationEvent.requestPermission = function(){
  ++asked;
  return tapping ? Promise.resolve('granted') : Promise.reject(new DOMException('no tap', 'NotAllowedError'));
};
viewerReady(function(v){
  until(function(){ return v.gyroReported !== undefined && asked >= 2; }, function(){
    var button = document.querySelector('[data-korva-id="gyrobutton"]');
    mark('korvaBeforeTap', {available: v.gyroAvailable, button: button.style.display !== 'none',
                            enabled: v.gyroscopeEnabled()});
    tapping = true;
    button.dispatchEvent(new MouseEvent('click', {bubbles: true}));
    tapping = false;
    until(function(){ return v.gyroscopeEnabled(); }, function(){
      mark('korvaAsked', asked);
      mark('korvaDriven', 'done');
    });
  });
});
)";

// A stand-in of WebXR: an immersive session whose frames (five a second,
// as many as xrFrameLimit, and on until the tiles the view needs have come,
// however long a loaded machine takes to decode them) hold two eyes, each
// 90 degrees wide on its half of the canvas, looking ahead; its
// controller's stick pushed to the right once asked.
const char* const kStandInXr = R"(
var xrFrameLimit = 1e9, xrFrames = 0;
var xrSession = {
  listeners: {}, inputSources: [], ended: false,
  addEventListener: function(type, fn){ this.listeners[type] = fn; },
  updateRenderState: function(state){ this.renderState = state; },
  requestReferenceSpace: function(){ return Promise.resolve({}); },
  requestAnimationFrame: function(fn){
    var self = this;
    var enough = ++xrFrames > xrFrameLimit && document.body.dataset.korvaTiles !== 'loading';
    return self.ended || enough ? 0 : setTimeout(function(){ fn(performance.now(), xrFrame); }, 200);
  },
  end: function(){ var self = this; self.ended = true; setTimeout(function(){ self.listeners.end({}); }, 0);
                   return Promise.resolve(); }
};
function eye(which) {
  return {eye: which, projectionMatrix: new Float32Array([1, 0, 0, 0, 0, 0.8, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0]),
          transform: {matrix: new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])}};
}
var xrFrame = {getViewerPose: function(){ return {views: [eye('left'), eye('right')]}; }};
Object.defineProperty(navigator, 'xr', {configurable: true, value: {
  isSessionSupported: function(mode){ return Promise.resolve(mode === 'immersive-vr'); },
  requestSession: function(){ return Promise.resolve(xrSession); }}});
WebGLRenderingContext.prototype.makeXRCompatible = function(){ return Promise.resolve(); };
window.XRWebGLLayer = function(session, gl){
  this.framebuffer = null;
  this.getViewport = function(view){
    var w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    return view.eye === 'left' ? {x: 0, y: 0, width: w / 2, height: h} : {x: w / 2, y: 0, width: w / 2, height: h};
  };
};
function clickVr() {
  document.querySelector('[data-korva-id="vrButton"]').dispatchEvent(new MouseEvent('click', {bubbles: true}));
}
)";

// Enters VR by its button: the session draws, the controls give way to the
// stereo buttons, the stick turns the panorama; the stereo button ends it.
const char* const kVr = R"(
viewerReady(function(v){
  clickVr();
  until(function(){ return v.isVRModeEnabled() && v.vr.frames > 3; }, function(){
    mark('korvaInVr', {mode: v.vr.mode, toolbar: v.get('toolbar').visible,
                       stereo: v.get('leftStereoButton').visible && v.get('rightStereoButton').visible});
    xrSession.inputSources = [{gamepad: {axes: [0, 0, 1, 0]}}];
    until(function(){ return v.vr.pan > 5; }, function(){
      var stereo = document.querySelector('[data-korva-id="leftStereoButton"]');
      stereo.dispatchEvent(new MouseEvent('click', {bubbles: true}));
      until(function(){ return !v.isVRModeEnabled(); }, function(){
        mark('korvaLeftVr', {ended: xrSession.ended, toolbar: v.get('toolbar').visible,
                             stereo: v.get('leftStereoButton').visible});
        mark('korvaDriven', 'done');
      });
    });
  });
});
)";

// The split screen (no immersive session offered) turned by a gamepad's
// right stick pushed to the right, then left by its stereo button.
const char* const kSplitGamepad = R"(
var stick = 0;
navigator.getGamepads = function(){ return [{axes: [0, 0, stick, 0]}]; };
viewerReady(function(v){
  clickVr();
  until(function(){ return v.isVRModeEnabled(); }, function(){
    var pan = v.getView().pan;
    stick = 1;
    until(function(){ return v.getView().pan > pan + 5; }, function(){
      stick = 0;
      mark('korvaSplit', {mode: v.vr.mode, turned: true});
      var stereo = document.querySelector('[data-korva-id="rightStereoButton"]');
      stereo.dispatchEvent(new MouseEvent('click', {bubbles: true}));
      mark('korvaSplitLeft', !v.isVRModeEnabled());
      mark('korvaDriven', 'done');
    });
  });
});
)";

// Enters VR by its button and stays; the screenshot shows what it draws.
const char* const kVrShot = R"(
xrFrameLimit = 6;
viewerReady(function(v){
  clickVr();
  until(function(){ return v.isVRModeEnabled(); }, function(){ mark('korvaVr', v.vr.mode); });
});
)";

// A stand-in of the map service's script: a green map on which markers
// sit 2000 pixels a degree from its middle; it answers the callback its
// address names.
const char* const kStandInMapService = R"(
(function(){
  var src = document.currentScript.src, callback = /[?&]callback=([^&]+)/.exec(src)[1];
  window.standIn = {key: decodeURIComponent((/[?&]key=([^&]*)/.exec(src) || [])[1] || ''), maps: [], markers: []};
  function Map(div, options) {
    this.div = div; this.options = options; this.center = options.center;
    this.layer = document.createElement('div');
    this.layer.className = 'standin-map';
    this.layer.style.cssText = 'position:absolute;left:0;top:0;right:0;bottom:0;background:rgb(40,170,90);';
    div.appendChild(this.layer);
    this.mapTypes = {set: function(){}};
    standIn.maps.push(this);
  }
  Map.prototype.panTo = function(c){ this.center = c; standIn.markers.forEach(function(m){ m.place(); }); };
  Map.prototype.setMapTypeId = function(t){ this.type = t; };
  function Marker(o) {
    var self = this;
    this.map = o.map; this.position = o.position; this.content = o.content; this.listeners = {};
    this.content.style.position = 'absolute';
    this.map.layer.appendChild(this.content);
    this.content.addEventListener('click', function(){ self.listeners.click && self.listeners.click(); });
    standIn.markers.push(this);
    this.place();
  }
  Marker.prototype.place = function(){
    var m = this.map, w = m.div.clientWidth, h = m.div.clientHeight;
    this.content.style.left = (w / 2 + (this.position.lng - m.center.lng) * 2000) + 'px';
    this.content.style.top = (h / 2 - (this.position.lat - m.center.lat) * 2000) + 'px';
  };
  Marker.prototype.addListener = function(type, fn){ this.listeners[type] = fn; };
  Marker.prototype.setMap = function(map){
    if (!map && this.content.parentNode) this.content.parentNode.removeChild(this.content);
    var i = standIn.markers.indexOf(this); if (!map && i >= 0) standIn.markers.splice(i, 1);
  };
  window.google = {maps: {Map: Map, Size: function(){}, ImageMapType: function(){},
                          marker: {AdvancedMarkerElement: Marker}}};
  setTimeout(function(){ window[callback](); }, 0);
})();
)";

// The map through the stand-in service: its markers, the active one with
// the radar turning with the view, a click on the other marker showing
// that scene.
const char* const kMap = R"(
window.korvaViewerMapService = 'mapservice.js';
viewerReady(function(v){
  until(function(){ return !!v.map(); }, function(){
    function markerImages() {
      return Array.prototype.map.call(document.querySelectorAll('.korva-marker'), function(m){
        var img = m.querySelector('img');
        return (m.className.indexOf('active') >= 0 ? 'active ' : '') + (img ? img.getAttribute('src') : '?');
      }).sort();
    }
    var radar = document.querySelector('.korva-radar');
    mark('korvaMap', {state: document.querySelector('[data-korva-id="map"]').getAttribute('data-korva-map'),
                      key: standIn.key, markers: markerImages(),
                      radar: radar ? radar.getAttribute('data-korva-heading') : '',
                      button: document.querySelector('[data-korva-id="mapbutton"]').style.display !== 'none'});
    v.setView(90, 0, 90);
    until(function(){
            var r = document.querySelector('.korva-radar');
            return r && r.getAttribute('data-korva-heading') === '120';
          },
          function(){
      mark('korvaRadarTurned', 'yes');
      var other = document.querySelector('.korva-marker:not(.korva-marker-active)');
      other.dispatchEvent(new MouseEvent('click', {bubbles: true}));
      until(function(){ return v.node.id === 'north'; }, function(){
        setTimeout(function(){
          mark('korvaAfterClick', {scene: v.node.id, markers: markerImages()});
          mark('korvaDriven', 'done');
        }, 100);
      });
    });
  });
});
)";

// The service's script cannot be loaded (nothing answers on the port, as
// without a network): the map says so, the viewer runs.
const char* const kNoMap = R"(
window.korvaViewerMapService = 'http://127.0.0.1:9/maps.js';
viewerReady(function(v){
  var panel = document.querySelector('[data-korva-id="map"]');
  until(function(){ return panel.getAttribute('data-korva-map') === 'failed'; }, function(){
    mark('korvaNoMap', {inPage: panel.isConnected, map: v.map() === null});
    mark('korvaDriven', 'done');
  });
});
)";

// A browser without WebGL: its canvases give no WebGL context.
const char* const kNoWebGl = R"(
var context = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function(type){
  return /webgl/.test(type) ? null : context.apply(this, arguments);
};
viewerReady(function(v){
  var note = document.querySelector('.korva-webgl-note');
  mark('korvaWarning', {webgl: v.webglAvailable, note: note ? note.textContent : ''});
  mark('korvaDriven', 'done');
});
)";

using Hotspots = std::vector<std::unique_ptr<vdr::HotspotEntry>>;

struct Export {
    std::string folder; // below the served folder
    std::function<void(AppletSettings&)> settings;
    std::function<QColor(double, double)> colour = testSphere;
    // Copies of the page with one of the scripts above: name, script.
    std::vector<std::pair<std::string, std::string>> copies = {};
    std::function<void(Hotspots&)> hotspots = {};
    std::string page = "tour.html";
    QJsonObject location = {}; // what the program knows of the panorama's place
    bool flat = false; // an 800 x 600 zoom image instead: its top quarter sky, below orange left, teal right
};

// The location of the export under way, handed to the exporter.
QJsonObject exportLocation;
void locationOf(vdr::PanoramaBase*, QJsonObject* json, bool withPosition, bool withHeading)
{
    for (auto it = exportLocation.begin(); it != exportLocation.end(); ++it)
        if ((it.key() == "heading" && withHeading) || (it.key() != "heading" && withPosition))
            json->insert(it.key(), it.value());
}

// The hotspots of the linking page: a link that blends into the other
// scene at pan 20, one that zooms toward pan 160 first, and a bitmap lying
// on the panorama at pan 330, 20 degrees wide.
// A lens flare of the first type with its sun at pan 20, tilt -10 (posY
// runs linearly from tilt -90 to 90).
void flareHotspots(Hotspots& list)
{
    list.push_back(std::make_unique<vdr::HotspotEntry>());
    list.back()->kind = 7;
    list.back()->x = 20.0 / 360.0;
    list.back()->y = 80.0 / 180.0;
}

// A gallery with a map above the toolbar, open at start, with the radar.
void mapSettings(AppletSettings& s)
{
    s.AddGallery = s.AddMap = s.MapVisible = s.MapRadar = true;
    s.GmAPIKey = L"stand-in-key-0123";
    s.MapPosition = 0;
    s.MapZoom = 15;
}

void linkHotspots(Hotspots& list)
{
    const auto add = [&list](double pan, const std::string& bitmap) -> vdr::HotspotEntry& {
        list.push_back(std::make_unique<vdr::HotspotEntry>());
        vdr::HotspotEntry& h = *list.back();
        h.bitmapPath = wide(bitmap);
        h.x = pan / 360;
        h.y = 0.5;
        return h;
    };
    vdr::HotspotEntry& blend = add(20, "spot.png");
    blend.href = "other.js";
    blend.transitions = 1;
    vdr::HotspotEntry& zoom = add(160, "spot.png");
    zoom.href = "other.js";
    zoom.transitions = 3;
    vdr::HotspotEntry& embedded = add(330, "embedded.png");
    embedded.action = 2;
    embedded.embedded = 1;
    embedded.embeddedWidth = 20.0f / 360.0f;
}

class ViewerWebGl : public BrowserSuite<ViewerWebGl> {
public:
    static constexpr const char* kFolderName = "webgl";
    static void exportPages() { writePages(); }
    static void loadPages() { runAll(); }

protected:

    static std::vector<Export> exports()
    {
        return {{"plain/", [](AppletSettings& s) { s.AddToolbar = false; }, testSphere, {}},
                {"intro/",
                 [](AppletSettings& s) {
                     s.AddToolbar = false;
                     s.LittlePlanetIntro = true;
                 },
                 testSphere,
                 {{"planet.html", kHoldIntro}, {"drive.html", kDriveViews}}},
                {"link/", [](AppletSettings& s) { s.AddToolbar = false; },
                 [](double, double) { return kOtherScene; }, {}, {}, "other.html"},
                {"link/", [](AppletSettings& s) { s.AddToolbar = false; }, testSphere,
                 {{"mid.html", kMidBlend}, {"zoom.html", kZoomLink}}, linkHotspots},
                {"input/", [](AppletSettings& s) { s.TouchMode = 1; }, testSphere,
                 {{"touch.html", kTouch}, {"wheel.html", kWheel}}},
                {"input-move/",
                 [](AppletSettings& s) {
                     s.AddToolbar = false;
                     s.TouchMode = 0;
                     s.ZoomMode = 1;
                 },
                 testSphere, {{"touch.html", kTouchMove}, {"wheel.html", kWheel}}},
                {"autoplay/",
                 [](AppletSettings& s) {
                     s.AddToolbar = false;
                     s.AutoPlay = true;
                     s.Reference = false;
                     s.PanRate = 0;
                     s.ZoomRate = 10;
                 },
                 testSphere, {{"zoom.html", kAutoZoom}}},
                {"preview/", [](AppletSettings& s) { s.AddToolbar = false; }},
                {"flare/", [](AppletSettings& s) { s.AddToolbar = false; }, testSphere,
                 {{"away.html", kLookAway}}, flareHotspots},
                {"vr/",
                 [](AppletSettings& s) {
                     s.AddGyro = s.GyroButton = s.GyroEnabled = true;
                     s.AddVrMode = s.VrGamepadEnabled = true;
                 },
                 testSphere,
                 {{"gyro.html", kGyro},
                  {"quiet.html", kNoGyro},
                  {"permission.html", kGyroPermission},
                  {"drive.html", std::string(kStandInXr) + kVr},
                  {"shot.html", std::string(kStandInXr) + kVrShot}}},
                {"split/",
                 [](AppletSettings& s) {
                     s.AddVrMode = true;
                     s.VrDisplayType = 1;
                 },
                 testSphere,
                 {{"shot.html", std::string(kStandInXr) + kVrShot},
                  {"drive.html", std::string(kStandInXr) + kSplitGamepad}}},
                {"map/",
                 [](AppletSettings& s) {
                     s.AddToolbar = false;
                     s.AddMap = true;
                 },
                 [](double, double) { return kOtherScene; },
                 {}, {}, "north.html", QJsonObject{{"lat", 48.1}, {"lon", 11.5}}},
                {"map/", mapSettings, testSphere,
                 {{"drive.html", kMap},
                  {"missing.html", kNoMap},
                  {"shot.html", "window.korvaViewerMapService = 'mapservice.js';"}},
                 {}, "tour.html", QJsonObject{{"lat", 48.15}, {"lon", 11.55}, {"heading", 30}}},
                {"no-webgl/",
                 [](AppletSettings& s) {
                     s.AddToolbar = false;
                     s.ShowWebGLWarning = true;
                 },
                 testSphere, {{"drive.html", kNoWebGl}}},
                {"flat/", [](AppletSettings& s) { s.AddToolbar = false; }, testSphere, {}, {}, "picture.html",
                 {}, true}};
    }

    // One export through operations 0 and 1, as the program runs them:
    // a full sphere of 1024 x 512 pixels, tour.html, start view pan 0,
    // tilt 0, hfov 90.
    static void exportPage(const Export& e)
    {
        const std::string folder = served_ + e.folder;
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        auto pixels = e.flat ? zoomImage() : sphere(1024, e.colour);
        entryState() = EntryState{};
        vdr::ExportParams params{};
        wholeImageParams(params, *pixels, e.flat);
        exportLocation = e.location;
        params.locationJson = locationOf;
        Hotspots hotspots;
        if (e.hotspots)
            e.hotspots(hotspots);
        for (auto& h : hotspots)
            h->bitmapPath = wide(served_) + h->bitmapPath;
        params.hotspots = &hotspots;
        ASSERT_TRUE(vdr::copyExportPath(params.pagePathInOut, wide(folder + e.page)));
        intptr_t slot = 0;
        exportApplet(0, &params, &slot);
        AppletSettings& s = entryState().settings;
        s.ExtensionJSON = false;
        if (e.settings)
            e.settings(s);
        entryState().view = StartView{0, 0, 90, 5, 140};
        slot = 0;
        exportApplet(1, &params, &slot);
        EXPECT_EQ(slot, 0) << e.folder;
        exportApplet(3, &params, nullptr);
        exportApplet(5, &params, nullptr);
        const std::string html = readBytes(folder + e.page);
        for (const auto& [name, script] : e.copies) {
            const std::string js = name.substr(0, name.rfind('.')) + ".js";
            writeBytes(folder + js, std::string(kWaitForViewer) + script);
            const std::string copy = withScript(html, js);
            ASSERT_FALSE(copy.empty()) << "the page has no body's end";
            writeBytes(folder + name, copy);
        }
    }

    static void writePages()
    {
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
        QImage spot(24, 24, QImage::Format_ARGB32);
        spot.fill(QColor(255, 230, 0));
        ASSERT_TRUE(spot.save(QString::fromStdString(served_ + "spot.png"), "PNG"));
        QImage embedded(64, 32, QImage::Format_ARGB32);
        embedded.fill(kEmbedded);
        ASSERT_TRUE(embedded.save(QString::fromStdString(served_ + "embedded.png"), "PNG"));
        for (const Export& e : exports())
            exportPage(e);
        writeBytes(served_ + "map/mapservice.js", kStandInMapService);
        // Without its tiles the page shows its preview strip.
        ASSERT_EQ(std::system(("rm -f '" + served_ + "preview/tour_tiles/'*_t_*.jpg").c_str()), 0);
        vdr::setPromptHandler({});
    }

    // The screenshots and the dumped pages, all at once. The driven pages
    // are checked by their marks alone: their browsers draw a sixteenth of
    // the pixels (the marks are the same), and their software WebGL takes a
    // fraction of the processor time it takes at full size.
    static void runAll()
    {
        // Generous: a loaded machine draws software WebGL slowly. The server
        // outlasts the browsers.
        constexpr int kBrowserSeconds = 150;
        korvane::test::LoopbackServer server(served_, kBrowserSeconds + 30);
        ASSERT_GT(server.port(), 0) << "the server named no port";
        // Five browsers share the driven pages, each loading its part
        // side by side in a suite page.
        std::vector<BrowserRun> runs;
        constexpr int kSuites = 5;
        std::vector<std::string> lists(kSuites);
        int i = 0;
        for (const auto& [page, key] : dumps()) {
            std::string& list = lists[i++ % kSuites];
            list += (list.empty() ? "['" : ", ['") + page + "', '" + key + "']";
        }
        for (int k = 0; k < kSuites; ++k) {
            const std::string name = "suite" + std::to_string(k);
            writeBytes(served_ + name + ".html",
                       "<!DOCTYPE HTML><html><body><script src=\"" + name + ".js\"></script></body></html>");
            writeBytes(served_ + name + ".js", "var frames = [" + lists[k] + "];\n" + kSuite);
            runs.push_back(
                {server.url(name + ".html"), served_ + name + "-dom.html", false, korvane::test::kSuiteDone, 0.25});
        }
        for (const auto& [page, shot] : shots())
            runs.push_back({server.url(page), served_ + shot, true, shotDone(shot)});
        EXPECT_TRUE(korvane::test::runBrowsers(runs, served_, kBrowserSeconds));
        for (int k = 0; k < kSuites; ++k)
            suiteDom_ += readWholeFile(served_ + "suite" + std::to_string(k) + "-dom.html");
    }
    // The state each screenshot's page reaches when its picture is the one
    // to check: its viewer still with its tiles, the page's own script
    // through (an intro held, a blend held in its middle, the VR frames
    // drawn), the preview drawn where its tiles are gone, the map come.
    static std::string shotDone(const std::string& shot)
    {
        const std::string still = korvane::test::kViewerStill;
        const std::string ready = "!!document.body && document.body.dataset.korvaViewerState === 'ready'";
        const std::string data = "document.body.dataset.";
        const std::string viewer = "korvaViewer.viewers[0]";
        if (shot == "planet.png")
            return still + " && " + data + "korvaHeld === 'yes'";
        if (shot == "blend.png")
            return ready + " && " + data + "korvaHeld !== undefined && " + data + "korvaTiles === 'loaded'";
        if (shot == "preview.png")
            return ready + " && !!" + viewer + ".glCube && " + viewer + ".glCube.previewShown(false) && " + viewer +
                   ".resting === true";
        if (shot == "preview-css.png")
            return ready + " && " + data +
                   "korvaTiles === 'loaded' && (function(){ var f = document.querySelector('[data-korva-face]'); "
                   "var m = f && /url\\(\"?([^\")]*)/.exec(f.style.backgroundImage); if (!m) return false; "
                   "if (!window.korvaPreviewProbe) { korvaPreviewProbe = new Image(); korvaPreviewProbe.src = m[1]; } "
                   "return korvaPreviewProbe.complete && korvaPreviewProbe.naturalWidth > 0; })()";
        if (shot == "flare-away.png")
            return still + " && " + data + "korvaAway === 'yes'";
        if (shot == "vr.png" || shot == "split.png")
            return ready + " && " + data + "korvaVr !== undefined && " + data + "korvaTiles === 'loaded' && (" + data +
                   "korvaVr !== 'xr' || xrFrames > xrFrameLimit)";
        if (shot == "map.png")
            return still + " && !!document.querySelector('.korva-map[data-korva-map=\"ready\"]')";
        return still;
    }
    static std::map<std::string, std::string> shots()
    {
        return {{"plain/tour.html", "normal.png"},
                {"intro/planet.html", "planet.png"},
                {"link/tour.html", "embedded-shot.png"},
                {"link/mid.html", "blend.png"},
                {"preview/tour.html", "preview.png"},
                {"preview/tour.html?korvaRenderer=css", "preview-css.png"},
                {"flare/tour.html", "flare.png"},
                {"flare/away.html", "flare-away.png"},
                {"vr/shot.html", "vr.png"},
                {"split/shot.html", "split.png"},
                {"map/shot.html", "map.png"},
                {"flat/picture.html", "flat.png"}};
    }
    // The pages one browser loads side by side: page, name of its copy.
    static std::map<std::string, std::string> dumps()
    {
        return {{"plain/tour.html", "plain"},
                {"intro/drive.html", "views"},
                {"intro/drive.html?korvaRenderer=css", "views-css"},
                {"link/zoom.html", "zoom"},
                {"input/touch.html", "touch"},
                {"input/wheel.html", "wheel"},
                {"input-move/touch.html", "touch-move"},
                {"input-move/wheel.html", "wheel-centre"},
                {"autoplay/zoom.html", "autoplay"},
                {"vr/gyro.html", "gyro"},
                {"vr/quiet.html", "no-gyro"},
                {"vr/permission.html", "gyro-permission"},
                {"vr/drive.html", "vr"},
                {"map/drive.html", "map"},
                {"map/missing.html", "no-map"},
                {"no-webgl/drive.html", "no-webgl"},
                {"flat/picture.html", "flat"},
                {"split/drive.html", "split"}};
    }
    // The copy of one page's body in the dumped suite page.
    static std::string dom(const std::string& name)
    {
        const std::string key = "<section data-frame=\"" + name + "\"";
        const size_t at = suiteDom_.find(key);
        if (at == std::string::npos)
            return "";
        return suiteDom_.substr(at, suiteDom_.find("</section>", at) - at);
    }

    static QImage shot(const char* name)
    {
        return QImage(QString::fromStdString(served_ + name));
    }
    // The body's marks of a page of the suite: data-korva-x="..." as x.
    static std::map<std::string, std::string> marks(const char* name)
    {
        const std::string d = dom(name);
        std::map<std::string, std::string> result;
        const size_t close = d.find('>');
        if (d.empty() || close == std::string::npos)
            return result;
        const std::string tag = d.substr(0, close);
        size_t at = 0;
        while ((at = tag.find("data-korva-", at)) != std::string::npos) {
            const size_t eq = tag.find("=\"", at), end = tag.find('"', eq + 2);
            if (eq == std::string::npos || end == std::string::npos)
                break;
            result[tag.substr(at + 11, eq - at - 11)] = unescape(tag.substr(eq + 2, end - eq - 2));
            at = end;
        }
        return result;
    }
    static std::string unescape(std::string text)
    {
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"&quot;", "\""},
                                                                                         {"&amp;", "&"}}) {
            size_t at = 0;
            while ((at = text.find(from, at)) != std::string::npos)
                text.replace(at, from.size(), to), at += to.size();
        }
        return text;
    }

    static inline std::string suiteDom_;
};

TEST_F(ViewerWebGl, DrawsTheCubeWithWebGlAndLoadsItsTilesWithoutErrors)
{
    auto m = marks("plain");
    EXPECT_EQ(m["viewer-state"], "ready");
    EXPECT_EQ(m["renderer"], "webgl");
    EXPECT_EQ(m["tiles"], "loaded");
    EXPECT_EQ(m["viewer-errors"], "");
    const std::string d = dom("plain");
    EXPECT_NE(d.find("data-korva-renderer=\"webgl\""), std::string::npos) << "the canvas";
    EXPECT_EQ(d.find("data-korva-face="), std::string::npos) << "no CSS faces beside it";
}

// Start view pan 0, tilt 0, hfov 90: as the CSS cube draws it, the front
// face's middle in the middle, 45 degrees to either side of it.
TEST_F(ViewerWebGl, TheNormalViewShowsThePanoramaWhereTheCssCubePutsIt)
{
    const QImage s = shot("normal.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-normal.png");
    ASSERT_EQ(s.width(), 1280);
    const auto column = [](double pan) { return int(std::lround(640 + 640 * std::tan(pan * M_PI / 180))); };
    EXPECT_LT(distance(s.pixel(column(17), 300), kRightOfFront), 24) << "pan 17";
    EXPECT_LT(distance(s.pixel(column(-17), 300), kLeftOfFront), 24) << "pan 343";
    EXPECT_LT(distance(s.pixel(1280 - 40, 300), kElsewhere), 24) << "pan 43";
    EXPECT_LT(distance(s.pixel(40, 300), kElsewhere), 24) << "pan 317";
    EXPECT_LT(distance(s.pixel(column(17), 20), kSky), 24) << "negative tilt looks up";
    EXPECT_LT(distance(s.pixel(column(17), 700), kRightOfFront), 24) << "below the horizon";
    // The edges of the colours sit where the rectilinear view puts them.
    EXPECT_LT(distance(s.pixel(column(28), 400), kRightOfFront), 24) << "pan 28";
    EXPECT_LT(distance(s.pixel(column(32), 400), kElsewhere), 24) << "pan 32";
    const int sky = int(std::lround(400 - 640 * std::tan(25 * M_PI / 180)));
    EXPECT_LT(distance(s.pixel(640 + 50, sky - 10), kSky), 24) << "just above tilt -25";
    EXPECT_LT(distance(s.pixel(640 + 50, sky + 10), kRightOfFront), 24) << "just below tilt -25";
}

// The intro's first frame: tilt 90, hfov 150 and full fisheye, the
// stereographic view of the sphere seen from its top. The nadir sits in
// the middle, where the colours of the ground meet as wedges (pan 0 up the
// screen, pan 90 to the right), and the sky begins on a circle: 2 tan(a/2)
// on the projection plane for a point a degrees from the nadir, 7.46 the
// screen's half width there.
TEST_F(ViewerWebGl, TheLittlePlanetShowsTheNadirInTheMiddleAndTheHorizonAsACircle)
{
    const QImage s = shot("planet.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-little-planet.png");
    ASSERT_EQ(s.width(), 1280);
    const double extent = 2 * std::sin(150 * M_PI / 180) / (1 + std::cos(150 * M_PI / 180));
    const auto radius = [extent](double fromNadir) { return 640 / extent * 2 * std::tan(fromNadir / 2 * M_PI / 180); };
    const auto at = [&s](double pan, double r) {
        const double a = pan * M_PI / 180;
        return s.pixel(int(std::lround(640 + r * std::sin(a))), int(std::lround(400 - r * std::cos(a))));
    };
    for (const double r : {12.0, 60.0, radius(100)}) {
        EXPECT_LT(distance(at(15, r), kRightOfFront), 24) << "pan 15 at radius " << r;
        EXPECT_LT(distance(at(345, r), kLeftOfFront), 24) << "pan 345 at radius " << r;
        EXPECT_LT(distance(at(180, r), kElsewhere), 24) << "pan 180 at radius " << r;
    }
    // The horizon of the ground, 115 degrees from the nadir, in every direction.
    for (int pan = 0; pan < 360; pan += 30) {
        EXPECT_NE(distance(at(pan, radius(115) - 12), kSky), 0) << "ground inside, pan " << pan;
        EXPECT_GT(distance(at(pan, radius(115) - 12), kSky), 60) << "ground inside, pan " << pan;
        EXPECT_LT(distance(at(pan, radius(115) + 12), kSky), 24) << "sky outside, pan " << pan;
    }
    EXPECT_LT(distance(s.pixel(10, 10), kSky), 24) << "the sky in the corners";
}

TEST_F(ViewerWebGl, TheIntroAndTheMenuMoveBetweenLittlePlanetAndNormalView)
{
    auto m = marks("views");
    EXPECT_EQ(m["renderer"], "webgl");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["at-ready"], R"({"pan":0,"tilt":90,"hfov":150,"fisheye":1})");
    EXPECT_EQ(m["after-intro"], R"({"pan":0,"tilt":0,"hfov":90,"fisheye":0})");
    EXPECT_EQ(m["menu"], R"({"planet":true,"normal":true})");
    EXPECT_EQ(m["planet"], R"({"pan":90,"tilt":90,"hfov":150,"fisheye":1})");
    EXPECT_EQ(m["normal"], R"({"pan":90,"tilt":0,"hfov":100,"fisheye":0})");
}

// Asked for the CSS cube, the same page draws its faces and runs its
// intro without the fisheye; the menu offers no little planet.
TEST_F(ViewerWebGl, ThePageAskedForCssFallsBackToTheCssCube)
{
    auto m = marks("views-css");
    EXPECT_EQ(m["renderer"], "css");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["after-intro"], R"({"pan":0,"tilt":0,"hfov":90,"fisheye":0})");
    EXPECT_EQ(m["menu"], R"({"planet":false,"normal":false})");
    const std::string d = dom("views-css");
    for (const char* face : {"front", "right", "back", "left", "up", "down"})
        EXPECT_NE(d.find(std::string("data-korva-face=\"") + face + "\""), std::string::npos) << face;
    EXPECT_EQ(d.find("data-korva-renderer=\"webgl\""), std::string::npos) << "no canvas";
    EXPECT_EQ(d.find("korva-webgl-note"), std::string::npos) << "no warning for a page that asked";
}

} // namespace

// The blend's middle frame: each pixel half the last scene's colour, half
// the next one's (all in one colour).
TEST_F(ViewerWebGl, ABlendingLinksMiddleFrameMixesBothScenes)
{
    const QImage s = shot("blend.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-blend.png");
    const auto mix = [](const QColor& a, const QColor& b) {
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    const auto column = [](double pan) { return int(std::lround(640 + 640 * std::tan(pan * M_PI / 180))); };
    EXPECT_LT(distance(s.pixel(column(10), 500), mix(kRightOfFront, kOtherScene)), 24) << "pan 10";
    EXPECT_LT(distance(s.pixel(column(-10), 500), mix(kLeftOfFront, kOtherScene)), 24) << "pan 350";
    EXPECT_LT(distance(s.pixel(column(40), 500), mix(kElsewhere, kOtherScene)), 24) << "pan 40";
    EXPECT_LT(distance(s.pixel(column(10), 20), mix(kSky, kOtherScene)), 24) << "the sky";
}

TEST_F(ViewerWebGl, AZoomingLinkNarrowsTheViewTowardItThenShowsTheOtherScene)
{
    auto m = marks("zoom");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["zooming"], R"({"frames":true,"locked":true,"scene":true,"toward":true})");
    EXPECT_EQ(m["arrived"], R"({"scene":"other","view":{"pan":0,"tilt":0,"hfov":90,"fisheye":0},"locked":false,)"
                            R"("hotspots":0})");
}

// The bitmap lying on the panorama at pan 330, tilt 0: 20 degrees wide
// (pan 320 to 340 along the horizon) and half as high, mapped in
// perspective, not drawn at its 64 x 32 pixels.
TEST_F(ViewerWebGl, AnEmbeddedHotspotLiesOnThePanoramaInPerspective)
{
    const QImage s = shot("embedded-shot.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-embedded-hotspot.png");
    const auto column = [](double pan) { return int(std::lround(640 + 640 * std::tan(pan * M_PI / 180))); };
    const double halfHeight = std::tan(10 * M_PI / 180) / 2; // on the plane at unit distance
    for (const double pan : {-39.0, -30.0, -21.0})
        EXPECT_LT(distance(s.pixel(column(pan), 400), kEmbedded), 24) << "pan " << pan;
    for (const double pan : {-42.0, -18.0})
        EXPECT_GT(distance(s.pixel(column(pan), 400), kEmbedded), 100) << "beside it, pan " << pan;
    // The middle column: the plane touches the sphere at pan 330.
    const int x = column(-30);
    const double cos30 = std::cos(30 * M_PI / 180);
    EXPECT_LT(distance(s.pixel(x, int(400 - 640 * halfHeight / cos30 * 0.8)), kEmbedded), 24) << "upper part";
    EXPECT_LT(distance(s.pixel(x, int(400 + 640 * halfHeight / cos30 * 0.8)), kEmbedded), 24) << "lower part";
    EXPECT_GT(distance(s.pixel(x, int(400 - 640 * halfHeight / cos30 * 1.3)), kEmbedded), 100) << "above it";
}

// A finger drags the image along (hfov 90 over 1280 pixels: 100 pixels
// are 7 degrees), two pinch from 80 to 160 pixels apart (the field
// halves), a double tap halves it again; the page's own bottom inset of 40
// pixels, less the margin of 8, lifts the toolbar by 32.
TEST_F(ViewerWebGl, FingersDragPinchAndDoubleTapAndTheToolbarKeepsToTheSafeArea)
{
    auto m = marks("touch");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["dragged"], R"({"pan":7,"tilt":0,"hfov":90,"fisheye":0})");
    EXPECT_EQ(m["pinched"], R"({"pan":7,"tilt":0,"hfov":45,"fisheye":0})");
    EXPECT_EQ(m["double-tapped"], R"({"pan":7,"tilt":0,"hfov":23,"fisheye":0})");
    EXPECT_EQ(m["safe-area"], "32");
    EXPECT_NE(m["viewport"].find("viewport-fit=cover"), std::string::npos) << m["viewport"];
}

TEST_F(ViewerWebGl, AFingerInTouchModeMoveKeepsTheViewTurningUntilItLifts)
{
    auto m = marks("touch-move");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["turning"], "true");
    EXPECT_EQ(m["stopped"], "true");
}

// Zooming toward the cursor keeps the direction under it (pan 29.4 at 360
// pixels right of the middle) where it is; with the image centre chosen
// the view's pan stays and that direction moves outward.
TEST_F(ViewerWebGl, TheWheelZoomsTowardTheCursorUnlessTheCentreIsChosen)
{
    auto toward = marks("wheel");
    EXPECT_EQ(toward["viewer-errors"], "");
    EXPECT_EQ(toward["wheel"], R"({"before":29.4,"after":29.4,"view":{"pan":3,"tilt":0,"hfov":82,"fisheye":0}})");
    auto centre = marks("wheel-centre");
    EXPECT_EQ(centre["viewer-errors"], "");
    EXPECT_EQ(centre["wheel"], R"({"before":29.4,"after":26,"view":{"pan":0,"tilt":0,"hfov":82,"fisheye":0}})");
}

TEST_F(ViewerWebGl, TheAutomaticRotationZoomsBackToTheScenesField)
{
    auto m = marks("autoplay");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["auto-zoom"], R"({"playing":true,"notFaster":true})");
    EXPECT_EQ(m["auto-zoomed"], R"({"pan":0,"tilt":0,"hfov":90,"fisheye":0})");
}

// No tile has come: both renderers show the preview strip's faces, the
// colours where the tiles would put them.
TEST_F(ViewerWebGl, ThePreviewShowsWhileTheTilesAreMissing)
{
    for (const char* name : {"preview.png", "preview-css.png"}) {
        SCOPED_TRACE(name);
        const QImage s = shot(name);
        ASSERT_FALSE(s.isNull());
        korvane::test::saveTestScreen(s, (std::string("viewer-") + name).c_str());
        const auto column = [](double pan) { return int(std::lround(640 + 640 * std::tan(pan * M_PI / 180))); };
        EXPECT_LT(distance(s.pixel(column(15), 500), kRightOfFront), 30) << "pan 15";
        EXPECT_LT(distance(s.pixel(column(-15), 500), kLeftOfFront), 30) << "pan 345";
        EXPECT_LT(distance(s.pixel(column(40), 500), kElsewhere), 30) << "pan 40";
        EXPECT_LT(distance(s.pixel(column(15), 20), kSky), 30) << "the sky";
    }
}

// The sun at pan 20, tilt -10 lies at (873, 280) of the start view: the
// flare's glow whitens it, its ghosts on the line through the middle tint
// the panorama (at 1.5 of the way, on pan 350, violet); turned to pan 180,
// the view shows the panorama alone.
TEST_F(ViewerWebGl, ALensFlareShowsItsColoursWhereTheSunIsInView)
{
    const QImage s = shot("flare.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-lens-flare.png");
    const QRgb sun = s.pixel(873, 280);
    EXPECT_GT(qGreen(sun), 200) << "the glow over red";
    EXPECT_GT(qBlue(sun), 190) << "the glow over red";
    const QRgb ghost = s.pixel(523, 460);
    EXPECT_GT(qBlue(ghost), kLeftOfFront.blue() + 25) << "a violet ghost over green";
    EXPECT_LT(distance(s.pixel(1240, 760), kElsewhere), 30) << "the corner away from the line";

    const QImage away = shot("flare-away.png");
    ASSERT_FALSE(away.isNull());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{640, 400}, {400, 500}, {900, 500}})
        EXPECT_LT(distance(away.pixel(x, y), kElsewhere), 24) << x << "," << y;
}

TEST_F(ViewerWebGl, TheGyroscopeTurnsTheViewAsTheDeviceTurns)
{
    auto m = marks("gyro");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["gyro-on"], R"({"available":true,"button":true,"view":{"pan":0,"tilt":0,"hfov":90,"fisheye":0}})");
    EXPECT_EQ(m["turned-left"], R"({"pan":330,"tilt":0,"hfov":90,"fisheye":0})");
    EXPECT_EQ(m["tipped-back"], R"({"pan":330,"tilt":-30,"hfov":90,"fisheye":0})");
    EXPECT_EQ(m["gyro-off"], R"({"enabled":false,"view":{"pan":330,"tilt":-30,"hfov":90,"fisheye":0}})");
}

TEST_F(ViewerWebGl, WithoutReadingsTheGyroscopeIsReportedMissingAndWithPermissionItAsksFirst)
{
    auto quiet = marks("no-gyro");
    EXPECT_EQ(quiet["viewer-errors"], "");
    EXPECT_EQ(quiet["gyro"], R"({"available":false,"button":false})");
    auto asking = marks("gyro-permission");
    EXPECT_EQ(asking["viewer-errors"], "");
    ASSERT_EQ(asking["driven"], "done");
    EXPECT_EQ(asking["before-tap"], R"({"available":true,"button":true,"enabled":false})");
    EXPECT_EQ(asking["asked"], "3") << "at the check, at the start, at the tap";
}

TEST_F(ViewerWebGl, TheSplitScreenTurnsWithAGamepadsStick)
{
    auto m = marks("split");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["split"], R"({"mode":"split","turned":true})");
    EXPECT_EQ(m["split-left"], "true");
}

TEST_F(ViewerWebGl, VrModeRunsAnImmersiveSessionWithItsButtonsAndController)
{
    auto m = marks("vr");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["in-vr"], R"({"mode":"xr","toolbar":false,"stereo":true})");
    EXPECT_EQ(m["left-vr"], R"({"ended":true,"toolbar":true,"stereo":false})");
}

// Both eyes, each on its half of the screen 90 degrees wide and looking at
// pan 0: the immersive session's and, without one, the split screen's.
TEST_F(ViewerWebGl, VrModeDrawsBothEyesSideBySide)
{
    for (const char* name : {"vr.png", "split.png"}) {
        SCOPED_TRACE(name);
        const QImage s = shot(name);
        ASSERT_FALSE(s.isNull());
        korvane::test::saveTestScreen(s, (std::string("viewer-webgl-") + name).c_str());
        for (const int middle : {320, 960}) {
            const auto column = [middle](double pan) {
                return int(std::lround(middle + 320 * std::tan(pan * M_PI / 180)));
            };
            EXPECT_LT(distance(s.pixel(column(17), 400), kRightOfFront), 24) << "pan 17 of the eye at " << middle;
            EXPECT_LT(distance(s.pixel(column(-17), 400), kLeftOfFront), 24) << "pan 343 of the eye at " << middle;
            EXPECT_LT(distance(s.pixel(column(40), 400), kElsewhere), 24) << "pan 40 of the eye at " << middle;
        }
    }
}

TEST_F(ViewerWebGl, TheMapShowsTheToursPlacesThroughTheServiceAndLeadsToThem)
{
    auto m = marks("map");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["map"], R"({"state":"ready","key":"stand-in-key-0123","markers":["active krv_marker_lima.png",)"
                        R"("krv_marker_redorange.png"],"radar":"30","button":true})");
    EXPECT_EQ(m["radar-turned"], "yes") << "heading 30 and pan 90";
    EXPECT_EQ(m["after-click"], R"({"scene":"north","markers":["active krv_marker_lima.png",)"
                                R"("krv_marker_redorange.png"]})");
}

// Its panel leaves the page (the console says why, as the visitor's
// checks show), so that nothing lies over the panorama.
TEST_F(ViewerWebGl, WithoutItsServiceTheMapLeavesThePageAndTheViewerRuns)
{
    auto m = marks("no-map");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["no-map"], R"({"inPage":false,"map":true})");
}

// The map open above the panorama at 60 % of the height: the stand-in's
// green with the two markers, the panorama below it.
TEST_F(ViewerWebGl, TheMapPanelShowsTheServicesMapAboveThePanorama)
{
    const QImage s = shot("map.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-map.png");
    EXPECT_LT(distance(s.pixel(40, 40), QColor(40, 170, 90)), 30) << "the map's ground";
    EXPECT_LT(distance(s.pixel(40, 700), kElsewhere), 30) << "the panorama below";
}

// Where WebGL is missing the page with the warning on says so over the CSS
// cube (the other pages have it off, as the export dialog starts), in the
// page's language: German, as a program without a translation writes it.
TEST_F(ViewerWebGl, APageWithTheWarningOnSaysSoWhereWebGlIsMissing)
{
    auto m = marks("no-webgl");
    EXPECT_EQ(m["viewer-errors"], "");
    ASSERT_EQ(m["driven"], "done");
    EXPECT_EQ(m["renderer"], "css");
    EXPECT_EQ(m["warning"], R"({"webgl":false,"note":"Das Panorama wird ohne WebGL angezeigt: Little-Planet-Ansicht )"
                            R"(und VR-Modus stehen nicht zur Verfügung."})");
}

// The zoom image by WebGL, fitted into 1280 x 800: 1067 x 800 in the
// middle, its parts in their colours the right way up, the background
// beside it.
TEST_F(ViewerWebGl, TheZoomImageIsDrawnWithWebGlFittedIntoTheWindow)
{
    auto m = marks("flat");
    EXPECT_EQ(m["viewer-errors"], "");
    EXPECT_EQ(m["renderer"], "webgl");
    EXPECT_EQ(m["tiles"], "loaded");
    const QImage s = shot("flat.png");
    ASSERT_FALSE(s.isNull());
    korvane::test::saveTestScreen(s, "viewer-webgl-zoom-image.png");
    EXPECT_LT(distance(s.pixel(640 - 200, 100), kSky), 24) << "the top quarter";
    EXPECT_LT(distance(s.pixel(640 - 200, 700), kFlatLeft), 24) << "the bottom";
    EXPECT_LT(distance(s.pixel(640 - 200, 300), kFlatLeft), 24);
    EXPECT_LT(distance(s.pixel(640 + 200, 300), kFlatRight), 24);
    EXPECT_LT(distance(s.pixel(640 - 520, 300), kFlatLeft), 24) << "its left edge at 107";
    EXPECT_LT(distance(s.pixel(40, 300), QColor(0, 0, 0)), 24) << "the background beside the image";
    EXPECT_LT(distance(s.pixel(1240, 300), QColor(0, 0, 0)), 24) << "the background beside the image";
}

} // namespace viewerwebgltest
