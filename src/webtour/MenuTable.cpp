// The viewer's context menu: its entries by type, their German captions,
// the pieces that hide them and the two view actions.

#include "webtour/ControlTables.h"

namespace webtour::tables {

const char* const kMenuStyle =
    "background-color: rgba(255,255,255,0.8); box-shadow: 4px 4px 4px rgba(0,0,0,0.5); border-radius: 3px;";
const char* const kMenuShowHead = "function(){ ";
const char* const kMenuShowTail = " this.update(); }";
const char* const kMenuSeparator = "-";

const MenuEntry kMenuEntries[8] = {
    {},
    {"fullscreenItem", "function(){ this.viewer.toggleFullscreen(); }",
     "function(){ this.caption = this.viewer.tr('Fullscreen'); if (!this.viewer.fullscreenSupported()) this.visible "
     "= false;  } ",
     "Fullscreen", "Vollbild", nullptr, nullptr, nullptr},
    {"normalView",
     "function(){  if (this.viewer.fisheyeDistortion()!=0.0){ this.viewer.action('leaveLittlePlanet'); } }",
     "function(){  this.caption = this.viewer.tr('Normal View'); }", "Normal View", "Normale Ansicht",
     "var view1 = this.getItem('normalView'); if (view1){ view1.visible = (this.viewer.webglAvailable && "
     "this.viewer.fullEquirectangular()) ? true : false; } ",
     "leaveLittlePlanet",
     "function(){ if (!this.viewer.fullEquirectangular()) return; "
     "this.viewer.panTo(this.viewer.getView().pan,0,100,1.0,0,'easeInOutSine',true); this.tween({'time': 1.0, 'lp': "
     "0.0, 'transition': 'easeOutSine', 'onInit' : function(a,dstParams){ a.lp=a.viewer.fisheyeDistortion(); }, "
     "'onUpdate': function(a){ a.viewer.setFisheyeDistortion(a.lp);}}); }"},
    {"littlePlanetView",
     "function(){ if (this.viewer.fisheyeDistortion()!=1.0){ this.viewer.action('enterLittlePlanet'); } }",
     "function(){  this.caption = this.viewer.tr('LittlePlanet View'); }", "LittlePlanet View", "LittlePlanet-Ansicht",
     "var view2 = this.getItem('littlePlanetView'); if (view2){ view2.visible = (this.viewer.webglAvailable && "
     "this.viewer.fullEquirectangular())?true:false; } ",
     "enterLittlePlanet",
     "function(){ if (!this.viewer.fullEquirectangular()) return; "
     "this.viewer.panTo(this.viewer.getView().pan+90,90,150,1.0,0,'easeInOutSine',true); this.tween({'time': 1.0, "
     "'lp': 1.0, 'transition': 'easeOutSine', 'onInit' : function(a,dstParams){ a.lp=a.viewer.fisheyeDistortion(); "
     "}, 'onUpdate': function(a){ a.viewer.setFisheyeDistortion(a.lp);}}); }"},
    {"gyroItem",
     "function(){  var gb = this.get('gyrobutton'); if (gb){ gb.onclick(); } else { "
     "this.viewer.enableGyroscope(!this.viewer.gyroscopeEnabled()); } }",
     "function(){  this.caption = this.viewer.tr('Gyroscope Control'); }", "Gyroscope Control", "Gyroskop-Steuerung",
     "var gyro = this.getItem('gyroItem'); if (gyro){ gyro.visible = this.viewer.gyroAvailable?true:false; } ",
     nullptr, nullptr},
    {nullptr, nullptr, "function(){  this.caption = this.viewer.tr('About Korvane...'); }", "About Korvane...",
     "&Uuml;ber Korvane...", nullptr, nullptr, nullptr},
    {},
    {"customMenuItem", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};
const char* const kMenuAboutHead = "function(){ window.open('";
const char* const kMenuAboutTail = "','_blank'); }";
const char* const kMenuCustomHead = "function(){ ";
const char* const kMenuCustomTail = "}";

} // namespace webtour::tables
