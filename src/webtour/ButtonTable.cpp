// The toolbar buttons: their places, cells of the sprite image
// "defaultSkin", skins per design and event handlers.

#include "webtour/ControlTables.h"

namespace webtour::tables {

const char* const kDesignSkinCell = "128,448";

// Design 4's "skin" is this single form, written twice in a row for the
// buttons marked double.
const DesignSkins kDesignSkins[8] = {
    {"shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,0,0,28,28);", nullptr, nullptr},
    {"shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,0,0,28,28);shadow(3,0,0,rgba(0,0,0,1));copy("
     "defaultSkin,128,448,64,64,0,0,28,28);",
     nullptr, "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,1,1,28,28);"},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,5,2,24,24,#444);", nullptr,
     "shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,6,3,24,24,#333);"},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,5,2,24,24,#444);", nullptr,
     "shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,6,3,24,24,#333);"},
    {"shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,5,5,24,24);", nullptr,
     "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,5,5,24,24);"},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,5,2,24,24);", nullptr,
     "shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,448,64,64,6,3,24,24);"},
    {"copy(defaultSkin,128,448,64,64,5,5,24,24);", nullptr, nullptr},
    {"shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,0,0,28,28);",
     "dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
     "rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,10,10,28,28);",
     "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
     "rgba(0,0,0,1));copy(defaultSkin,128,448,64,64,10,10,28,28);"},
};

const ButtonRow kButtons[static_cast<int>(Button::Count)] = {
    {"hideTbButton", 0, "left", 8, 1, 3, false, "0,192", true},
    {"gallerybutton", 0, "left", 8, 4, 3, true, "128,320", true},
    {"mapbutton", 0, "left", 8, 3, 3, true, "128,448", true},
    {"infobutton", 0, "center", 0, 5, 3, false, "0,0", true},
    {"hotspotsButton", 0, "center", 0, 6, 1, false, "128,256", true},
    {nullptr, 1, "center", 0, 7, 0, false, "128,64", false},
    {nullptr, 2, "center", 0, 8, 0, false, "0,64", false},
    {nullptr, 3, "center", 0, 9, 0, false, "192,64", false},
    {nullptr, 4, "center", 0, 10, 0, false, "64,64", false},
    {nullptr, 5, "center", 0, 11, 2, false, "192,128", false},
    {nullptr, 6, "center", 0, 12, 2, false, "128,128", false},
    {"playbutton", 0, "center", 0, 13, 1, false, "64,0", false},
    {"vrButton", 0, "center", 0, 14, 3, true, "192,256", false},
    {"gyrobutton", 0, "center", 0, 18, 3, true, "64,128", false},
    {"audiobutton", 0, "right", 8, 17, 3, false, "0,256", false},
    {"fullscreenButton", 0, "right", 8, 16, 3, false, "192,0", false},
    {"navLeftButton", 0, "left", 8, 0, 2, true, "192,384", true},
    {"navRightButton", 0, "right", 8, 15, 2, true, "128,384", true},
};


// The handlers every button of a kind carries (the information and hide-toolbar
// buttons add theirs by the settings; the audio button of design 1 has its own
// "onscenechanged").
const ButtonHandlers kButtonHandlers[static_cast<int>(Button::Count)] = {
    {nullptr, nullptr, nullptr}, // HideToolbar
    // Gallery
    {"function(){ this.viewer.action('toggleGallery'); }",
     "function(){var g = this.viewer.gallery(); if ((!!g) && g.length>1){ this.setVisible(true);}}",
     nullptr},
    // Map
    {"function(){ this.viewer.action('toggleMap'); }",
     "function(){var m = this.viewer.map(); if (!!m){ this.setVisible(true);}}",
     nullptr},
    // Info
    {"function(){ var d=this.viewer.get('localData'); d&&(d=d.infoTextBox); if(!d){ var "
    "d=this.viewer.get('globalData'); d&&(d=d.infoTextBox); } if (!!d){this.viewer.action('toggleMessage',d);} }",
     nullptr,
     nullptr},
    // Hotspots
    {"function(){ this.viewer.toggleHotspots(); }",
     nullptr,
     "function(){ this.setVisible(this.viewer.hotspots()&&this.viewer.hotspots().length>0); } "},
    {nullptr, nullptr, nullptr}, // Arrow1
    {nullptr, nullptr, nullptr}, // Arrow2
    {nullptr, nullptr, nullptr}, // Arrow3
    {nullptr, nullptr, nullptr}, // Arrow4
    {nullptr, nullptr, nullptr}, // ZoomIn
    {nullptr, nullptr, nullptr}, // ZoomOut
    // Play
    {"function(){ if (this.viewer.isPlaying()) this.viewer.stopAutoPlay(); else this.viewer.startAutoPlay(); }",
     nullptr,
     nullptr},
    // Vr
    {"function(){ if (this.viewer.isVRModeEnabled()){ this.viewer.exitVRMode();} else { "
                                   "this.viewer.enterVRMode(); } } ",
     nullptr,
     nullptr},
    // Gyro
    {"function(){ var enabled = this.viewer.enableGyroscope(!this.viewer.gyroscopeEnabled()); } ",
     nullptr,
     nullptr},
    // Audio
    {"function(){ var o = this.get('gAudio'); if (!o) o = this.get('lAudio'); if "
                                      "(!!o){ o.isPlaying()?o.pause():o.play(); }   }",
     nullptr,
     "function(){ var o = this.get('gAudio')||this.get('lAudio'); this.setVisible(!!o); }"},
    // Fullscreen
    {"function(){ this.viewer.toggleFullscreen();  } ",
     "function(){ if (!this.viewer.fullscreenSupported()) this.viewer.remove('fullscreenButton');  } ",
     nullptr},
    // NavLeft
    {"function(){ var g = this.viewer.gallery(); if (!!g){ g.set(g.previous());}}",
     "function(){ var g = this.viewer.gallery(); if ((!!g) && g.length>1){ this.setVisible(true); } }",
     nullptr},
    // NavRight
    {"function(){ var g = this.viewer.gallery(); if (!!g){ g.set(g.next());}}",
     "function(){ var g = this.viewer.gallery(); if ((!!g) && g.length>1){ this.setVisible(true); } }",
     nullptr},
};

const char* const kInfoButtonSceneChangedShowing =
    "function(){ var d=this.viewer.get('localData'); var g=this.viewer.get('globalData'); var "
    "o=d&&d.infoTextBox||g&&g.infoTextBox; this.setVisible(!!o); if (!!o){ if (d&&d.infoTextBox){ "
    "this.viewer.action('hideMessage'); this.viewer.action('showMessage',o); } } }";
const char* const kInfoButtonInitShowing = "function(){ var g=this.viewer.get('globalData'); var o=g&&g.infoTextBox; "
                                           "if (!!o){ this.viewer.action('showMessage',o); } }";
const char* const kInfoButtonSceneChanged =
    "function(){ var d=this.viewer.get('localData'); var g=this.viewer.get('globalData'); var "
    "o=d&&d.infoTextBox||g&&g.infoTextBox; this.setVisible(!!o); }";

const char* const kHideInitDesign0[2] = {
    "function(){ this.allowClick = true; }",
    "function(){ this.allowClick = false; }",
};
const char* const kHideClickDesign0Head = "function(){ if (!this.allowClick) return; this.allowClick = false;";
const char* const kHideClickDesign0Turn =
    " var tb = this.get('toolbar'); tb.style = 'transform-origin: 50% 100% 0px; transform: translate(0px,0px) "
    "translateZ(10000px) perspective( 800px ) rotateX( 90deg ); background: rgba(0,0,0,0.5); transition: transform "
    "500ms;', tb.updateStyles(); var tt = this; var tbb = this.get('showTbButton'); "
    "setTimeout(function(){tb.setVisible(false); tbb.allowClick=true;},501); var tbb = this.get('showTbButton');  "
    "tbb.setVisible(true); tbb.style ='transform-origin: 50% 100% 0px; transform: translate(0px,0px) "
    "translateZ(10000px) perspective( 800px ) rotateX( 90deg ); transition: transform 500ms;'; tbb.updateStyles();  "
    "tbb.tween({'delay': 0.01, 'time': 0.01, 'onComplete': function(a){ a.style ='transform-origin: 50% 100% 0px; "
    "transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateX( 0deg ); transition: transform "
    "500ms;'; a.updateStyles(); } },true);";
const char* const kHideClickDesign0GalleryPrev =
    "var btn = this.get('galleryBtnPrev'); if (btn&&this.viewer.hasGallery){ btn.style = 'transform-origin: -30% 50% "
    "0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( 90deg ); transition: "
    "transform 500ms;'; btn.updateStyles(); btn.tween({ 'delay': 0.5, 'time' : 0.01, 'onComplete' : function(a){ "
    "a.setVisible(false); } },true); }";
const char* const kHideClickDesign0GalleryNext =
    "var btn = this.get('galleryBtnNext'); if (btn&&this.viewer.hasGallery){ btn.style = 'transform-origin: 130% 50% "
    "0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( 90deg ); transition: "
    "transform 500ms;'; btn.updateStyles(); btn.tween({ 'delay': 0.5, 'time' : 0.01, 'onComplete' : function(a){ "
    "a.setVisible(false); } },true); }";
const char* const kHideClickTail = "}";
const char* const kHideClickHead =
    "function(){ var tb = this.get('toolbar'); if (!tb.allowClick) return; tb.allowClick = false;";
const char* const kHideClickGallery = "this.viewer.action('hideGallery'); ";
const char* const kHideClickMap = " this.viewer.action('hideMap');";
const char* const kHideClickToolbarDesign1 =
    "tb.tween({'time': 0.75, 'yoff': -52, 'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, "
    "'onUpdate': function(a){ a.updateAlign(); },'onComplete': function(a){ a.setVisible(false); tb.allowClick = "
    "true; } },true);";
const char* const kHideClickToolbar =
    "tb.tween({'time': 0.75, 'yoff': -70, 'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, "
    "'onUpdate': function(a){ a.updateAlign(); },'onComplete': function(a){ a.setVisible(false); tb.allowClick = "
    "true; } },true);";
const char* const kHideClickShowButtonDesign4 =
    "var ops=false; this.get('showTbButton').tween({ 'time': 0.75, 'yoff' : 8, 'onInit': function(a){ "
    "a.setVisible(true); }, 'onUpdate' : function(a) { if (!ops){a.style = 'opacity: 1.0;'; a.updateStyles(); "
    "ops=true;} a.updateAlign(); } },true); ";
const char* const kHideClickShowButton =
    "var ops=false; this.get('showTbButton').tween({ 'time': 0.75, 'yoff' : 0, 'onInit': function(a){ "
    "a.setVisible(true); }, 'onUpdate' : function(a) { if (!ops){a.style = 'opacity: 1.0;'; a.updateStyles(); "
    "ops=true;} a.updateAlign(); } },true); ";
const char* const kHideClickGalleryPrev =
    "var btn = this.get('galleryBtnPrev'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': 0.75, 'xoff' : -40, "
    "'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, 'onComplete': function(a){ "
    "a.setVisible(false); }, 'onUpdate' : function(a){ a.updateAlign(); } },true);";
const char* const kHideClickGalleryNextDesign1 =
    "btn = this.get('galleryBtnNext'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': 0.75, 'xoff' : -40, "
    "'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, 'onComplete': function(a){ "
    "a.setVisible(false); }, 'onUpdate' : function(a){ a.updateAlign(); }},true);";
const char* const kHideClickGalleryNext =
    "btn = this.get('galleryBtnNext'); btn&& this.viewer.hasGallery&& btn.tween({ 'time': 0.75, 'xoff' : -40, "
    "'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, 'onComplete': function(a){ "
    "a.setVisible(false); }, 'onUpdate' : function(a) { a.updateAlign(); } },true); ";
const char* const kHideSkinActiveDesign7 =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,0,192,64,64,11,11,28,28);";

const char* const kAudioPlayCell = "64,256";
const char* const kAudioDesign1Skin =
    "dim(-2px,-2px,32px,32px,32,32);shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,0,256,64,64,2,2,28,28);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,0,256,64,64,2,2,28,28);";
const char* const kAudioDesign1SkinActive =
    "dim(-2px,-2px,32px,32px,32,32);shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,0,256,64,64,3,3,28,28);";
const char* const kAudioDesign1PlaySkin =
    "dim(-2px,-2px,32px,32px,32,32);shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,64,256,64,64,2,2,28,28);shadow(3,0,"
    "0,rgba(0,0,0,1));copy(defaultSkin,64,256,64,64,2,2,28,28);";
const char* const kAudioDesign1PlaySkinActive =
    "dim(-2px,-2px,32px,32px,32,32);shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,64,256,64,64,3,3,28,28);";
const char* const kAudioDesign1SceneChanged =
    "function(){ this.pauseskin = this.skin; this.pauseskinactive = this.skinactive; var o = "
    "this.get('gAudio')||this.get('lAudio'); this.setVisible(!!o); }";

const GyroSkins kGyroSkins[8] = {
    {"shadow(5,0,0,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,64,128,64,64,0,0,28,28);",
     "shadow(5,0,0,rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,0,0,28,28);", nullptr},
    {"shadow(3,2,2,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,64,128,64,64,0,0,28,28);shadow(3,0,0,rgba(0,0,0,1));"
     "comp(1.0);copy(defaultSkin,64,128,64,64,0,0,28,28);",
     "shadow(3,0,0,rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,0,0,28,28);", nullptr},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));comp(1.0);copy(defaultSkin,64,128,64,64,5,2,24,24,#444);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,6,3,24,24,#333);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,5,2,24,24,#444);"},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));comp(1.0);copy(defaultSkin,64,128,64,64,5,2,24,24,#444);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,6,3,24,24,#333);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,5,2,24,24,#444);"},
    {"shadow(3,0,0,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,64,128,64,64,5,5,24,24);",
     "shadow(3,0,0,rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,5,5,24,24);", nullptr},
    {"shadow(1,0,-1,rgba(255,255,255,0.3));comp(1.0);copy(defaultSkin,64,128,64,64,5,2,24,24);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,6,3,24,24);",
     "shadow(1,0,-1,rgba(255,255,255,0.3));comp(0.66);copy(defaultSkin,64,128,64,64,5,2,24,24);"},
    {"comp(1.0);copy(defaultSkin,64,128,64,64,5,5,24,24);", "comp(0.66);copy(defaultSkin,64,128,64,64,5,5,24,24);",
     nullptr},
    {"shadow(3,0,0,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,64,128,64,64,0,0,28,28);",
     "shadow(5,0,0,rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,0,0,28,28);", nullptr},
};
const char* const kGyroDesign7DisabledHover =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,10,10,28,28);";
const char* const kGyroDesign7DisabledActive =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));comp(0.66);copy(defaultSkin,64,128,64,64,10,10,28,28);";
const char* const kUpdateGyroButton =
    "function(){ var enabled = this.viewer.gyroscopeEnabled(); var gb = this.get('gyrobutton'); if (gb){ gb.skin = "
    "enabled?gb.enabledskin:gb.disabledskin; gb.updateSkins(); } }";
const char* const kUpdateGyroButtonDesign7 =
    "function(){ var enabled = this.viewer.gyroscopeEnabled(); var gb = this.get('gyrobutton'); if (gb){ gb.skin = "
    "enabled?gb.enabledskin:gb.disabledskin;  gb.skinhover = enabled?gb.enabledskinhover:gb.disabledskinhover;  "
    "gb.skinactive = enabled?gb.enabledskinactive:gb.disabledskinactive; gb.updateSkins(); } }";

} // namespace webtour::tables
