// The toolbar's thumbnail strip and map panel, and the actions that open,
// close and resize them.

#include "webtour/ControlTables.h"

namespace webtour::tables {

const char* const kGalleryStyle[2] = {"opacity: 0; transition: opacity 0.5s", "opacity: 1; transition: opacity 0.5s"};
const char* const kGalleryInit =
    "function(){ var g = this.viewer.gallery(); if ((!!g) && g.length>1){ this.setVisible(true); } }";
const char* const kGalleryContentStyle =
    "position: absolute; left: 4px; right: 4px; bottom: 4px; color:#ffffff; font-family: Arial, Helvetica, "
    "sans-serif; font-size: 11px; text-shadow: 0px 0px 2px #000, 0px 0px 2px #000; font-weight: normal; "
    "text-align:center; display: inline; overflow: hidden;";
const ThumbStyles kThumbStyles[8] = {
    {nullptr, nullptr, nullptr},
    {"box-shadow: rgb(0, 0, 0) 1px 1px 3px 1.7px;",
     "box-shadow: rgb(0, 0, 0) 1px 1px 3px 1.7px, 0px 0px 5px 4px rgba(255,255,255,0.5);", nullptr},
    {"border-radius: 3px; box-shadow: rgb(0, 0, 0) 1px 1px 3px 1.7px;",
     "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.8) 1px 1px 3px 1.2px;", "border-radius: 3px;"},
    {"border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 1px 1px 3px 2px;",
     "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.3) 1px 1px 3px 1.2px;", "border-radius: 3px;"},
    {"border-radius: 2px; box-shadow: rgba(0, 0, 0, 1) 0px 0px 1px 1px;",
     "border-radius: 2px; box-shadow: rgba(0, 0, 0, 1) 0px 0px 1px 1px;",
     "border-radius: 2px; box-shadow: rgba(0, 0, 0, 0.8) 0px 0px 1px 1px;"},
    {"border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 2px 2px 3px 2px;",
     "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 2px 2px 4px 1px;",
     "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 0px 0px 1px 1px;"},
    {"box-shadow: rgba(0, 0, 0, 0.4) 2px 2px 2px 0.5px;", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};
const char* const kToggleGallery =
    "function(a){ var d=this.viewer.get('thumbnailGallery');if (d&&!d.collapsing){d.collapsing = !0;if "
    "(!d.visible){ d.viewer.action('hideMap'); var th = (d.thumbnailHeight+2*d.thumbnailPadding); "
    "d.setVisible(true); d.style = 'opacity: 1.0;'; d.updateStyles(); var o = d.viewer.get('map'); if "
    "(!!o&&o.align==d.align){ d.height = o.height; d.updateSize(); } d.tween({'time': 0.3, 'transition': "
    "'easeInOutSine', 'height': th, 'onUpdate': function(a){ a.updateSize(); },'onComplete': function(a){ "
    "a.collapsing = !1; a.height = th; a.updateSize(); } },true);} else { d.style = 'opacity: 0.0;'; "
    "d.updateStyles(); d.tween({'time': 0.3, 'transition': 'easeInOutSine', 'height': 0, 'onUpdate': function(a){ "
    "a.updateSize(); },'onComplete': function(a){ a.collapsing = !1; a.height = 0; a.updateSize(); "
    "a.setVisible(false); } },true);}}}";
const char* const kHideGallery =
    "function(a){ var d=this.viewer.get('thumbnailGallery');if (d&&d.visible&&!d.collapsing){ d.collapsing = !0; "
    "d.style = 'opacity: 0.0;'; d.updateStyles(); d.tween({'time': 0.3, 'transition': 'easeInOutSine', 'height': 0, "
    "'onUpdate': function(a){ a.updateSize();  },'onComplete': function(a){ a.collapsing = !1; a.height = 0; "
    "a.updateSize(); a.setVisible(false); }},true);}}";

const char* const kMapStyle[2] = {"opacity: 0; transition: opacity 0.5s", "opacity: 1; transition: opacity 0.5s"};
const char* const kMapInit = "function(){ if (this.visible){ this.style = 'opacity: 1.0;'; this.updateStyles(); "
                             "this.viewer.action('resizeMap'); } }";
const char* const kMapTypes[4] = {"hybrid", "satellite", "roadmap", "osm"};
const char* const kMapContentStyle[8] = {
    "position: absolute; left: 4px; right: 4px; bottom: 4px; top: 4px; display: inline; overflow: hidden;",
    "position: absolute; left: 4px; right: 4px; bottom: 4px; top: 4px; display: inline; overflow: hidden; "
    "box-shadow: rgb(0, 0, 0) 1px 1px 3px 1.7px;",
    "position: absolute; left: 4px; right: 4px; bottom: 4px; top: 4px; display: inline; overflow: hidden; "
    "border-radius: 3px; box-shadow: rgb(0, 0, 0) 1px 1px 3px 1.7px;",
    "position: absolute; left: 8px; right: 8px; bottom: 8px; top: 8px; display: inline; overflow: hidden; "
    "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 1px 1px 3px 2px;",
    "position: absolute; left: 4px; right: 4px; bottom: 4px; top: 4px; display: inline; overflow: hidden; "
    "border-radius: 2px; box-shadow: rgba(0, 0, 0, 1) 0px 0px 1px 1px;",
    "position: absolute; left: 8px; right: 8px; bottom: 8px; top: 8px; display: inline; overflow: hidden; "
    "border-radius: 3px; box-shadow: rgba(0, 0, 0, 0.4) 2px 2px 3px 2px;",
    "position: absolute; left: 8px; right: 8px; bottom: 8px; top: 8px; display: inline; overflow: hidden; "
    "box-shadow: rgba(0, 0, 0, 0.4) 2px 2px 2px 0.5px;",
    "position: absolute; left: 8px; right: 8px; bottom: 8px; top: 8px; display: inline; overflow: hidden; "
    "border-radius: 2px;",
};
const char* const kMapMarkerClick = "function(){ this.viewer.action('hideMap',0.3); }";
const char* const kMarkerHead = "function() { const ic = document.createElement('img'); ic.src = '";
const char* const kMarkerSize = "';\tic.style.width = '30px'; ic.style.height = '48px';\t";
const char* const kMarkerTail = "ic.style.transform = 'translate(0, 6px)'; return ic; }";
const char* const kMarkerNormal = "krv_marker_redorange.png";
const char* const kMarkerActive = "krv_marker_lima.png";
const char* const kMarkerNormalResource = ":/marker/BMPS/hotspots/marker/marker_redorange.png";
const char* const kMarkerActiveResource = ":/marker/BMPS/hotspots/marker/marker_lima.png";
const char* const kMapRadar =
    "function(c){ c.lineWidth = 1; if (!this.fillStyle){ var w = c.canvas.width/2; "
    "this.fillStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.fillStyle.addColorStop(0,'rgba(255,255,255,0.5)');this.fillStyle.addColorStop(1,'rgba(255,255,255,0.1)');"
    "} c.fillStyle = this.fillStyle; if (!this.strokeStyle){ var w = c.canvas.width/2; "
    "this.strokeStyle=c.createRadialGradient(w,w,0,w,w,w); "
    "this.strokeStyle.addColorStop(0,'#ccc');this.strokeStyle.addColorStop(1,'rgba(192,192,192,0.7)');} "
    "c.strokeStyle = this.strokeStyle;  }";
const char* const kToggleMap =
    "function(a){ var d = this.viewer.get('map'); if (d&&!d.collapsing){ d.collapsing = !0;  if (!d.visible){   "
    "d.viewer.action('hideGallery'); d.setVisible(true); d.style = 'opacity: 1.0;'; d.updateStyles();   var o = "
    "d.viewer.get('thumbnailGallery');   if (!!o&&o.align == d.align){ d.height = o.height; d.updateSize(); }   var "
    "dh = Math.min(Math.max(this.viewer.height()*0.6, 96), this.viewer.height() - 96);   d.tween({ 'time': 0.3, "
    "'transition' : 'easeInOutSine', 'height' : dh, 'onUpdate' : function(a){ a.updateSize(); }, 'onComplete' : "
    "function(a){ a.collapsing = !1; a.height = dh; a.updateSize(); a.center(); } }); } else { d.style = 'opacity: "
    "0.0;'; d.updateStyles(); d.tween({ 'time': 0.3, 'transition' : 'easeInOutSine', 'height' : 0, 'onUpdate' : "
    "function(a){ a.updateSize(); }, 'onComplete' : function(a){ a.collapsing = !1; a.height = 0; a.updateSize(); "
    "a.setVisible(false); } },true); }}}";
const char* const kHideMap =
    "function(delay){ var d=this.viewer.get('map'); if (d&&d.visible&&!d.collapsing){  d.collapsing = !0; "
    "d.updateStyles();  d.tween({'time': 0.5, 'delay': delay, 'transition': 'easeInOutSine', 'height': 0, "
    "'onUpdate': function(a){ a.updateSize();  },'onComplete': function(a){ a.collapsing = !1; a.height = 0; "
    "a.updateSize(); a.setVisible(false); }},true);}}";
const char* const kResizeMap =
    "function(){ var map = this.get('map'); if (map && map.visible){  var h = Math.min(Math.max(this.viewer.height()*"
    "0.6, 96),this.viewer.height()-96);  map.height = h; map.updateSize();}}";

} // namespace webtour::tables
