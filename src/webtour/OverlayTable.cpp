// The buttons over the panorama: show-toolbar button, stereo buttons,
// gallery arrows and close button.

#include "webtour/ControlTables.h"

namespace webtour::tables {

const char* const kShowTbSkins[9] = {
    nullptr,
    "shadow(4,0,0,rgba(0,0,0,1));shadow(3,0,0,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,128,192,64,64,0,0,24,24)",
    "shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,128,192,64,64,0,0,24,24);shadow(3,2,2,rgba(0,0,0,1));copy("
    "defaultSkin,128,192,64,64,0,0,24,24)",
    "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,192,64,64,1,1,24,24)",
    "shadow(3,0,0,rgba(0,0,0,1));comp(1);copy(defaultSkin,128,192,64,64,0,0,24,24)",
    "dim(-4px,-4px,32px,32px,32,32);comp(0.35);copy(defaultSkin,0,128,64,64,0,0,30,30);shadow(3,0,0,rgba(0,0,0,1));"
    "comp(1);copy(defaultSkin,128,192,64,64,4,4,24,24)",
    "dim(-4px,-4px,32px,32px,32,32);comp(0.6);copy(defaultSkin,0,128,64,64,0,0,30,30);shadow(3,0,0,rgba(0,0,0,1));"
    "comp(1);copy(defaultSkin,128,192,64,64,4,4,24,24)",
    "shadow(3,0,0,rgba(0,0,0,1));comp(1);copy(defaultSkin,128,192,64,64,0,4,24,24)",
    "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,192,64,64,0,4,24,24)",
};
const char* const kShowTbStyleH1 =
    " background-color:rgba(255, 255, 255, 0.15); box-shadow: 0px 0px 9px 8px rgba(255, 255, 255, 0.15); ";
const char* const kShowTbStyleH2 =
    " background-color:rgba(255, 255, 255, 0.25); box-shadow: 0px 0px 9px 8px rgba(255, 255, 255, 0.25); ";
const char* const kShowTbStyleC[4] = {
    nullptr,
    " border-radius: 50%; border: white solid 2px; box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); background-color: rgba(255,255,255,0.0); transition: background-color 100ms; transition: "
    "opacity 0.75s;",
    " background-color: rgba(255,255,255,0.33);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); transition: opacity 0.75s;",
    " background-color: rgba(255,255,255,0.66);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); transition: opacity 0.75s;",
};
const char* const kFadeStyle = "transition: opacity 0.75s;";
const char* const kShowTbInitShown = "function(){ this.setVisible(false);}";
const char* const kShowTbInitHidden = "function(){ this.setVisible(true); this.style = 'opacity: 1.0;'; "
                                      "this.updateStyles();}";
const char* const kShowTbDesign0Init[2] = {
    "function(){ this.setVisible(false); this.allowClick = false; }",
    "function(){ this.setVisible(true); this.allowClick = true; }",
};
const char* const kShowTbDesign0Style[2] = {
    "transform-origin: 50% 100% 0px; transform: translate(0px,0px) translateZ(10000px) perspective(800px) "
    "rotateX(90deg); transition: transform 500ms; ",
    "transform-origin: 50% 100% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateX( "
    "0deg ); transition: transform 500ms;",
};

const char* const kShowTbOpening[5] = {
    nullptr,
    // P1
    "function(){ if (!this.allowClick) return; this.allowClick = false; var tb = this.get('toolbar'); "
    "tb.setVisible(true); tb.style = 'transform-origin: 50% 100% 0px; transform: translate(0px,0px) "
    "translateZ(10000px) perspective( 800px ) rotateX( 0deg ); background: rgba(0,0,0,0.5); transition: transform "
    "500ms;'; tb.updateStyles(); var tt = this; setTimeout(function(){tt.setVisible(false); "
    "tt.get('hideTbButton').allowClick=true;},500); this.style = 'transform-origin: 50% 100% 0px; transform: "
    "translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateX( 90deg ); transition: transform 500ms;'; "
    "this.updateStyles(); ",
    // P2
    "function(){ var tb = this.get('toolbar'); if (!tb.allowClick) return; tb.allowClick = false; tb.tween({'time': "
    "0.75, 'yoff': 2,'transition':'easeOutExpo' ,'onInit': function(a){ a.setVisible(true); a.style = 'opacity: "
    "1.0;'; a.updateStyles(); }, 'onUpdate': function(a){ a.updateAlign(); } });",
    // P3
    "function(){ var tb = this.get('toolbar'); if (!tb.allowClick) return; tb.allowClick = false; tb.tween({'time': "
    "0.75, 'yoff': 10,'onInit': function(a){ a.setVisible(true); a.style = 'opacity: 1.0;'; a.updateStyles(); }, "
    "'onUpdate': function(a){ a.updateAlign(); } },true);",
    // P4
    "function(){ var tb = this.get('toolbar'); if (!tb.allowClick) return; tb.allowClick = false; tb.tween({'time': "
    "0.75, 'yoff': 10,'onInit': function(a){ a.setVisible(true); a.style = 'opacity: 1.0;'; a.updateStyles(); }, "
    "'onUpdate': function(a){ a.updateAlign(); } });",
};
const char* const kShowTbHiding[8] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,
    // P5
    "this.tween({'time': 0.75, 'yoff': -52, 'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); },  "
    "'onUpdate': function(a){ a.updateAlign(); } ,'onComplete': function(a){ a.setVisible(false);  tb.allowClick = "
    "true; }},true); ",
    // P6
    "this.tween({ 'time': 0.75, 'yoff' : -52,'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, "
    "'onUpdate' : function(a) { a.updateAlign(); }, 'onComplete': function(a){ a.setVisible(false);  tb.allowClick "
    "= true; }}); ",
    // P7
    "this.tween({ 'time': 0.75, 'yoff' : -52,'onInit': function(a){ a.style = 'opacity: 0.0;'; a.updateStyles(); }, "
    "'onUpdate' : function(a) { a.updateAlign(); }, 'onComplete': function(a){ a.setVisible(false);  tb.allowClick "
    "= true; }},true); ",
};
const char* const kShowTbGallery[10] = {
    nullptr,
    // G1
    "var btn = this.get('galleryBtnPrev'); if (btn&&this.viewer.hasGallery){ btn.setVisible(true); btn.style = "
    "'transform-origin: -30% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( "
    "90deg ); transition: transform 500ms;'; btn.updateStyles(); btn.tween({ 'delay': 0.01, 'time' : 0.01, "
    "'onComplete' : function(a){ a.style = 'transform-origin: -30% 50% 0px; transform: translate(0px,0px) "
    "translateZ(10000px) perspective( 800px ) rotateY( 0deg ); transition: transform 500ms;'; a.updateStyles(); } "
    "},true); }",
    // G2
    "var btn = this.get('galleryBtnNext'); if (btn&&this.viewer.hasGallery){ btn.setVisible(true); btn.style = "
    "'transform-origin: 130% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( "
    "90deg ); transition: transform 500ms;'; btn.updateStyles(); btn.tween({ 'delay': 0.01, 'time' : 0.01, "
    "'onComplete' : function(a){ a.style = 'transform-origin: 130% 50% 0px; transform: translate(0px,0px) "
    "translateZ(10000px) perspective( 800px ) rotateY( 0deg ); transition: transform 500ms;'; a.updateStyles(); } "
    "},true); }",
    // G3
    "var ops=ops2=false; var btn = this.get('galleryBtnPrev'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': "
    "0.75, 'xoff' : 8, 'onInit': function(a){ a.setVisible(true); },'onUpdate' : function(a){ if (!ops){a.style = "
    "'opacity: 1.0;'; a.updateStyles(); ops=true;} a.updateAlign(); } },true);",
    // G4
    "btn = this.get('galleryBtnNext'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': 0.75, 'xoff' : 8, 'onInit': "
    "function(a){ a.setVisible(true); }, 'onUpdate' : function(a){ if (!ops2){a.style = 'opacity: 1.0;'; "
    "a.updateStyles(); ops2=true;}a.updateAlign(); } },true);",
    // G5
    "var ops=ops2=false; var btn = this.get('galleryBtnPrev'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': "
    "0.75, 'xoff' : 8, 'onInit': function(a){ a.setVisible(true); }, 'onUpdate' : function(a){ if (!ops){a.style = "
    "'opacity: 1.0;'; a.updateStyles(); ops=true;} a.updateAlign(); } },true);",
    // G6
    "btn = this.get('galleryBtnNext'); btn&& this.viewer.hasGallery&& btn.tween({ 'time': 0.75, 'xoff' : 8, "
    "'onInit': function(a){ a.setVisible(true); }, 'onUpdate' : function(a){ if (!ops2){a.style = 'opacity: 1.0;'; "
    "a.updateStyles(); ops2=true;} a.updateAlign(); } },true); ",
    // G7
    "btn = this.get('galleryBtnNext'); btn&& this.viewer.hasGallery&& btn.tween({ 'time': 0.75, 'xoff' : 8, "
    "'onInit': function(a){ a.setVisible(true); }, 'onUpdate' : function(a) { if (!ops2){a.style = 'opacity: 1.0;'; "
    "a.updateStyles(); ops2=true;} a.updateAlign(); } },true); ",
    // G8
    "var btn = this.get('galleryBtnPrev'); btn&&this.viewer.hasGallery&&btn.tween({ 'time': 0.75, 'xoff' : 8, "
    "'onUpdate' : function(a){ a.updateAlign(); } },true);",
    // G9
    "btn = this.get('galleryBtnNext'); btn&& this.viewer.hasGallery&& btn.tween({ 'time': 0.75, 'xoff' : 8, "
    "'onUpdate' : function(a) { a.updateAlign(); } },true); ",
};
const ShowTbClick kShowTbClicks[8] = {
    {1, 0, 1, 2}, {2, 5, 3, 4}, {3, 6, 5, 6}, {3, 7, 5, 7}, {3, 7, 5, 7}, {3, 7, 8, 9}, {3, 7, 5, 7}, {4, 7, 5, 7},
};
const char* const kCloseClickTail = "}";

const char* const kStereoClick = "function(){ this.viewer.exitVRMode();  } ";
const char* const kStereoStyle = "opacity: 0.6;";
const char* const kStereoStyleHover = "opacity: 0.8;";
const char* const kStereoSkin = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,192,256,64,64,0,0,28,28);";
const char* const kStereoSkinHover =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,256,64,64,10,10,28,28)";
const char* const kStereoSkinActive =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,256,64,64,11,11,28,28);";
const char* const kStereoDesign4Style =
    " border-radius: 50%; border: white solid 2px; box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); background-color: rgba(255,255,255,0.0); transition: background-color 100ms;";
const char* const kStereoDesign4StyleHover =
    " background-color: rgba(255,255,255,0.33);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1);";
const char* const kStereoDesign4StyleActive =
    " background-color: rgba(255,255,255,0.66);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1);";
const char* const kStereoDesign4Skin = "shadow(3,0,0,rgba(0,0,0,1));comp(1);copy(defaultSkin,192,256,64,64,2,2,24,24)";
const char* const kStereoDesign4SkinActive = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,192,256,64,64,2,2,24,24)";
const char* const kStereoDesign4SkinHover =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,256,64,64,12,12,24,24)";

const char* const kArrowPrevClick = "function(){ var g = this.viewer.gallery(); if (!!g){ g.set(g.previous());}}";
const char* const kArrowNextClick = "function(){ var g = this.viewer.gallery(); if (!!g){ g.set(g.next());}}";
const char* const kArrowInit =
    "function(){ var g = this.viewer.gallery(); if ((!!g)&&g.length>1){this.setVisible(true);}}";
const char* const kArrowInitHidden = "function(){ this.setVisible(false); }";
const char* const kArrowPrevCell = "192,384";
const char* const kArrowNextCell = "128,384";
const char* const kArrowSkin = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,0,0,28,28);";
const char* const kArrowSkinHover =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,10,10,28,28)";
const char* const kArrowSkinActive =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,10,10,28,28);";
const char* const kArrowSkinActiveLifted =
    "dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,11,11,28,28);";
const char* const kArrowDesign1Skin = "shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,0,0,28,28);shadow(3,"
                                      "0,0,rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,0,0,28,28);";
const char* const kArrowDesign1SkinActive = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,1,1,28,28);";
const char* const kArrowDesign1Style = "border-radius: 50%; background-color: rgba(255,255,255,0.0); transition: "
                                       "background-color 250ms,box-shadow 250ms,opacity 0.75s;";
const char* const kArrowDesign1StyleHover = "background-color: rgba(255,255,255,0.25);box-shadow: 0px 0px 9px 8px "
                                            "rgba(255,255,255,0.25); opacity: 1.0; transition: opacity 0.75s;";
const char* const kArrowDesign1StyleActive = "background-color: rgba(255,255,255,0.4);box-shadow: 0px 0px 9px 8px "
                                             "rgba(255,255,255,0.4); opacity: 1.0; transition: opacity 0.75s;";
const char* const kArrowDesign4Style =
    " border-radius: 50%; border: white solid 2px; box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); background-color: rgba(255,255,255,0.0); transition: background-color 100ms,opacity 0.75s;";
const char* const kArrowDesign4StyleHover =
    " background-color: rgba(255,255,255,0.33);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); opacity: 1.0; transition: opacity 0.75s;";
const char* const kArrowDesign4StyleActive =
    " background-color: rgba(255,255,255,0.66);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
    "rgba(0,0,0,1); opacity: 1.0; transition: opacity 0.75s;";
const char* const kArrowDesign4Skin = "shadow(3,0,0,rgba(0,0,0,1));comp(1);copy(defaultSkin,192,384,64,64,2,2,24,24)";
const char* const kArrowDesign4SkinActive = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,192,384,64,64,2,2,24,24)";
const char* const kArrowDesign0InitShown =
    "function(){ var g = this.viewer.gallery(); if ((!!g)&&g.length>1){ this.setVisible(true); } }";
const char* const kArrowDesign0PrevStyle[2] = {
    "transform-origin: -30% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( "
    "0deg ); transition: transform 500ms;",
    "transform-origin: -30% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective(800px) "
    "rotateY(90deg); transition: transform 500ms; ",
};
const char* const kArrowDesign0NextStyle[2] = {
    "transform-origin: 130% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateY( "
    "0deg ); transition: transform 500ms;",
    "transform-origin: 130% 50% 0px; transform: translate(0px,0px) translateZ(10000px) perspective(800px) "
    "rotateY(90deg); transition: transform 500ms; ",
};

const char* const kCloseSkin =
    "shadow(4,0,0,rgba(0,0,0,1));shadow(3,0,0,rgba(0,0,0,1));comp(1.0);copy(defaultSkin,0,512,64,64,0,0,24,24)";
const char* const kCloseStyle = "border-radius: 12px;";
const char* const kCloseStyleHover = "border-radius: 12px; background-color:rgba(255, 255, 255, 0.15); box-shadow: 0px "
                                     "0px 9px 8px rgba(255, 255, 255, 0.15);";
const char* const kCloseStyleActive = "border-radius: 12px; background-color:rgba(255, 255, 255, 0.25); box-shadow: "
                                      "0px 0px 9px 8px rgba(255, 255, 255, 0.25);";
const char* const kCloseBackClick = "function(){ history.back(); }";
const char* const kCloseBackInit = "function(){ if (history.length<=1) this.setVisible(false); }";
const char* const kCloseOpenHead = "function(){ window.open('";
const char* const kCloseOpenTail = "'); }";
const char* const kCloseScriptHead = "function(){";
const char* const kCloseScriptTail = " }";

} // namespace webtour::tables
