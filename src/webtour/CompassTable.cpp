// The compass and radar element: sizes per kind, skin formats and the
// canvas functions its skins name.

#include "webtour/ControlTables.h"

namespace webtour::tables {

// S, D, L, M, K by OrientationElement.
const CompassKind kCompassKinds[12] = {
    {60, 10, 40, 0, 0}, {96, 16, 64, 0, 0}, {48, 8, 32, 0, 0}, {32, 0, 0, 0, 0},
    {60, 10, 40, 0, 0}, {96, 16, 64, 0, 0}, {48, 8, 32, 0, 0}, {60, 0, 0, 25, 10},
    {96, 0, 0, 40, 16}, {48, 0, 0, 20, 8},  {28, 0, 0, 0, 0},  {28, 0, 0, 11, 6},
};
const CompassKind kCompassOther = {72, 12, 48, 0, 0};
const CompassKind kCompassInToolbarWide[2] = {{34, 0, 0, 0, 0}, {34, 0, 0, 14, 5}};

const char* const kCompassResizeFormat =
    "function() { var tb = this.get('toolbar'); if (!tb) return; var v = this.viewer; var sl = v.width() - "
    "tb.offsetWidth(); if (tb.align == 'bottom') sl /= 2; else if (tb.align == 'rightbottom') sl = 0;  var m, tg, "
    "hd; hd = !(tb.visible && ((m = this.get('map')) && m.visible || (tg = this.get('thumbnailGallery')) && "
    "tg.visible));if (sl < (this.width + 16) && this.yoff != %d) { this.yoff = %d; this.updateAlign(); }else if (sl "
    ">= (this.width + 16) && this.yoff != 8) { this.yoff = 8; this.updateAlign(); }if (this.yoff != %d) { if "
    "(!this.visible) this.setVisible(true); } else if (this.visible != hd) this.setVisible(hd);}";
const char* const kCompassDialFormat = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,384,0,128,128,0,0,%d,%d);copy("
                                       "defaultCompass,0,0,128,128,%d,%d,%d,%d);";
const char* const kCompassFrameFormat = "shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,256,0,128,128,0,0,%d,%d);";
const char* const kCompassNeedleFormat =
    "shadow(3,0,0,rgba(0,0,0,1)); copy(defaultCompass,128,0,128,128,0,0,%d,%d,#ffffff,rotateCanvas); "
    "copy(defaultCompass,128,0,128,128,0,0,%d,%d,#ff0000); shadow(3,0,0,rgba(0,0,0,1)); "
    "copy(defaultCompass,128,0,128,128,0,0,%d,%d,#ffffff,rotateCanvas);";
const char* const kCanvasDialFormat = "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,%d,%d,#000000,drawDial);";
const char* const kCanvasNeedleFormat =
    "dim(-%dpx,0px,300%%,100%%,%d,%d);shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,128,0,128,128,0,0,%d, %d, "
    "#ffffff, rotateCanvas); copy(defaultCompass,128,0,128,128,0,0,%d,%d,#ff0000); shadow(3,0,0,rgba(0,0,0,1)); "
    "copy(defaultCompass,128,0,128,128,0,0,%d,%d,#ffffff,rotateCanvas);";
const char* const kCanvasFixedNeedle =
    "dim(-34px,0px,300%%,100%%,84,28);shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,128,0,128,128,0,0,84, 28, "
    "#ffffff, rotateCanvas); copy(defaultCompass,128,0,128,128,0,0,84,28,#ff0000); shadow(3,0,0,rgba(0,0,0,1)); "
    "copy(defaultCompass,128,0,128,128,0,0,84,28,#ffffff,rotateCanvas);";
// Formats as well: design 7's takes S, S.
const char* const kCanvasDialToolbar[8] = {
    nullptr,
    nullptr,
    "comp(1); copy(defaultCompass,0,0,1,1,4,1,26,26,#444,drawDial);",
    "comp(1); copy(defaultCompass,0,0,1,1,4,1,26,26,#444,drawDial);",
    nullptr,
    "comp(0.4); copy(defaultCompass,0,0,1,1,4,1,26,26,#000,drawDial);",
    "comp(0.4); copy(defaultCompass,0,0,1,1,1,1,32,32,#000000,drawDial);",
    "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,%d,%d,#bbbbbb,drawDial);",
};
const char* const kCanvasStyles[8][3] = {
    {nullptr, nullptr, nullptr},
    {"border-radius: 50%; box-shadow: 0px 0px 3px 2px rgba(0,0,0,0.4) inset, 0px 0px 2px 1px rgba(0,0,0,0.3)",
     "border-radius: 50%; box-shadow: 0px 0px 3px 2px rgba(0,0,0,0.4) inset, 0px 0px 2px 1px rgba(0,0,0,0.3), 0px "
     "0px 9px 8px rgba(255,255,255,0.25);",
     "border-radius: 50%; box-shadow: 0px 0px 2px 1px rgba(0,0,0,0.2) inset, 0px 0px 1px 1px rgba(0,0,0,0.2), 0px "
     "0px 9px 8px rgba(255,255,255,0.4);"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"border-radius: 50%; border: white solid 2px; box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1); background-color: rgba(255,255,255,0.0); transition: background-color 100ms;",
     "background-color: rgba(255,255,255,0.33);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1);",
     "background-color: rgba(255,255,255,0.66);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1);"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

const char* const kRadarFrameFormat = "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,%d,%d,%d,%d);";
const char* const kRadarFrameDesign1Format = "shadow(6,0,0,rgb(0,0,0));copy(defaultSkin,64,448,64,64,%d,%d,%d,%d); "
                                             "shadow(4,0,0,rgb(0,0,0));copy(defaultSkin,64,448,64,64,%d,%d,%d,%d);";
const char* const kRadarFrameToolbar[8] = {
    nullptr,
    nullptr,
    "shadow(2,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,64,448,64,64,14,11,6,6,#444);",
    "shadow(2,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,64,448,64,64,14,11,6,6,#444);",
    "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,14,14,6,6);",
    "shadow(2,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,64,448,64,64,14,11,6,6,#fff);",
    "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,14,14,6,6);",
    nullptr,
};
const char* const kRadarContexts[7] = {
    nullptr,
    // R1
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'rgba(255,255,255,0.5)');this.fillStyle.addColorStop(1,'rgba(255,255,255,0.1)');} "
    "c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.width/2; "
    "this.strokeStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.strokeStyle.addColorStop(0,'#aaa');this.strokeStyle.addColorStop(1,'rgba(160,160,160,0.7)');} "
    "c.strokeStyle = this.strokeStyle;  }",
    // R2
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle='#ffffff'; } c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = "
    "c.canvas.width/2; this.strokeStyle='rgba(255,255,255,0)'; } c.strokeStyle = this.strokeStyle;  }",
    // R3
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.height/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'rgba(64,64,64,0.8)');this.fillStyle.addColorStop(1,'rgba(64,64,64,0.4)');} "
    "c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.height/2; "
    "this.strokeStyle='rgb(48,48,48)' } c.strokeStyle = this.strokeStyle;  }",
    // R4
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'#ffffff');this.fillStyle.addColorStop(1,'rgba(255,255,255,0.6)');} "
    "c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.width/2; "
    "this.strokeStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.strokeStyle.addColorStop(0,'#aaa');this.strokeStyle.addColorStop(1,'rgba(160,160,160,0.7)');} "
    "c.strokeStyle = this.strokeStyle;  }",
    // R5
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'rgba(255,255,255,0.8)');this.fillStyle.addColorStop(1,'rgba(255,255,255,0.4)');} "
    "c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.width/2; "
    "this.strokeStyle='#fff';} c.strokeStyle = this.strokeStyle;  }",
    // R6
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'rgba(255,255,255,0.8)');this.fillStyle.addColorStop(1,'rgba(255,255,255,0.3)');} "
    "c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.width/2; "
    "this.strokeStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.strokeStyle.addColorStop(0,'#aaa');this.strokeStyle.addColorStop(1,'rgba(160,160,160,0.8)');} "
    "c.strokeStyle = this.strokeStyle;  }",
};
const int kRadarContextStanding[8] = {1, 2, 1, 1, 1, 1, 1, 6};
const int kRadarContextToolbar[8] = {1, 2, 3, 3, 4, 5, 4, 6};
const char* const kRadarDesign1Needle = "shadow(3,0,0,rgba(0,0,0,1));";
const char* const kRadarDesign1Styles[3] = {
    "box-shadow: 0px 0px 5px 2px rgba(0,0,0,0.7) inset,0px 0px 2px 0px rgba(0,0,0,0.5);",
    "box-shadow: 0px 0px 5px 2px rgba(0,0,0,0.7) inset,0px 0px 2px 0px rgba(0,0,0,0.5), 0px 0px 9px 8px "
    "rgba(255,255,255,0.25);",
    "box-shadow: -1px -1px 5px 2px rgba(0,0,0,0.7) inset,0px 0px 2px 0px rgba(0,0,0,0.5), 0px 0px 9px 8px "
    "rgba(255,255,255,0.4);",
};
const char* const kRadarRoundPrefix = "border-radius: 50%; ";

const char* const kRotateCanvas = "function(c){  c.translate(c.canvas.width/2.0,c.canvas.height/2.0); "
                                  "c.rotate(Math.PI); c.translate(-c.canvas.width/2.0,-c.canvas.height/2.0); }";
const char* const kDrawDial =
    "function(c){  c.beginPath(); c.arc(c.canvas.width/2.0,c.canvas.height/2.0,c.canvas.width/2.0,0,2*Math.PI); "
    "c.fill(); }";
const char* const kCompassNorthClick =
    "function(){ this.viewer.panTo(180-this.viewer.location().heading,this.viewer.getView().tilt,this.viewer."
    "getView().hfov,1.5,0,'easeInOutSine',false); }";

} // namespace webtour::tables
