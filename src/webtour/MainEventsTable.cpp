// The texts of the controls file itself: its opening, the message actions,
// the little-planet intro and the viewer's main events.

#include "webtour/ControlTables.h"

namespace webtour {

std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        const std::string_view rest = format.substr(i + 1);
        size_t skip = 0;
        if (rest[0] == '%') {
            out += '%';
            skip = 1;
        } else if (rest[0] == 'd' || rest.substr(0, 2) == "ls") {
            if (next != arguments.end())
                out += *next++;
            skip = rest[0] == 'd' ? 1 : 2;
        } else {
            out += '%';
        }
        i += skip;
    }
    return out;
}

namespace tables {

const char* const kViewerFilePrefix = "KorvaneViewerParams = {\n\"korvaneViewer\": {\n";
const char* const kViewerFileEnd = "}\n}";

const char* const kShowMessage =
    "function(a){ var id = this.viewer.currentMBId; if (!!id&&(a.id!=id)){this.viewer.action('hideMessage');} if "
    "(a.id!=id){ var s=this.viewer.get('globalData'); if (s&&s.messageBoxStyle){ a.style = s.messageBoxStyle; "
    "}this.viewer.currentMBId=null; if (!this.viewer.isVRModeEnabled()){ this.viewer.add('textbox',a); "
    "this.viewer.currentMBId=a.id; } } }";
const char* const kHideMessage =
    "function(){ if (this.viewer.currentMBId) this.viewer.remove(this.viewer.currentMBId); "
    "this.viewer.currentMBId=null; }";
const char* const kToggleMessage = "function(a){ var id = this.viewer.currentMBId; if (a.id!=id){ "
                                   "this.viewer.action('showMessage',a); } else { "
                                   "this.viewer.action('hideMessage'); } }";

const char* const kLittlePlanetIntro =
    "function(pan,tilt,hfov){ this.viewer.setFisheyeDistortion(1.0); this.viewer.lock(); this.viewer.stopAutoPlay(); "
    "this.viewer.setView(pan,90,150);  this.viewer.panTo(pan || 0, tilt || 0, hfov || 90, 3.33, 1.66, "
    "'easeInOutSine', true); this.tween({ 'time': 3.33, 'delay' : 1.66, 'lp' : 0.0, 'transition' : 'easeOutSine', "
    "'onInit' : function(a,dstParams){ a.lp=a.viewer.fisheyeDistortion(); }, 'onUpdate': function(a){ "
    "a.viewer.setFisheyeDistortion(a.lp);}}); }";

const char* const kSafeAreaMargin = "-8 -8 -8 -8";

const char* const kGyroAvailableClicking =
    "function(available){ this.viewer.gyroAvailable = available; var o = this.get('gyrobutton'); if(!!o){ "
    "o.setVisible(available&&this.viewer.panoType()==0); available&&o.onclick(); } } ";
const char* const kGyroAvailable = "function(available){ this.viewer.gyroAvailable = available; var o = "
                                   "this.get('gyrobutton'); if(!!o){ "
                                   "o.setVisible(available&&this.viewer.panoType()==0); } } ";
const char* const kGyroToggle = "function(enabled){ this.viewer.action('updateGyroButton'); }";

const char* const kSceneChangedHead = "function(){";
const char* const kSceneChangedGyro =
    " var o = this.get('gyrobutton'); if(!!o){ "
    "o.setVisible(this.viewer.gyroAvailable&&this.viewer.panoType()==0); "
    "this.viewer.gyroAvailable&&this.viewer.panoType()==0&&this.viewer.gyroWasEnabled&&o.onclick(); } if "
    "(this.viewer.isVRModeEnabled()){this.viewer.enableGyroscope(!0);}";
const char* const kSceneChangedTail = "}";
const char* const kExitHead = "function(){ this.viewer.action('hideMessage'); ";
const char* const kExitGyro =
    " this.viewer.gyroWasEnabled = this.viewer.gyroAvailable&&this.viewer.gyroscopeEnabled();";
const char* const kExitTail = "}";
const char* const kInitHead =
    "function(){ var g = this.viewer.gallery(); this.viewer.hasGallery = ((!!g) && g.length>1); ";
const char* const kInitGyro = "this.viewer.checkForGyroscope();";
const char* const kInitLittlePlanet =
    " var v = this.viewer.getView(); this.viewer.action('littlePlanetIntro',v.pan,v.tilt,v.hfov); ";
const char* const kInitTail = " }";
const char* const kUsesWebgl = "function(available){ this.viewer.webglAvailable = available; if (available){ var vr = "
                               "this.get('vrButton'); vr&&vr.setVisible(true); } } ";
const char* const kEnterVr =
    "function(){ this.viewer.action('hideMessage'); var tb = this.get('toolbar'); tb&&tb.setVisible(false); tb = "
    "this.get('galleryBtnPrev'); tb&&this.viewer.hasGallery&&tb.setVisible(false); tb = this.get('galleryBtnNext'); "
    "tb&&this.viewer.hasGallery&&tb.setVisible(false); tb = this.get('compass'); tb&&tb.setVisible(false); var lvrb "
    "= this.get('leftStereoButton'); lvrb&&lvrb.setVisible(true); var rvrb = this.get('rightStereoButton'); "
    "rvrb&&rvrb.setVisible(true); } ";
const char* const kExitVr =
    "function(){  var tb = this.get('toolbar'); tb&&tb.setVisible(true); var g = this.viewer.gallery(); tb = "
    "this.get('galleryBtnPrev'); tb&&this.viewer.hasGallery&&tb.setVisible(g&&g.length>1); tb = "
    "this.get('galleryBtnNext'); tb&&this.viewer.hasGallery&&tb.setVisible(g&&g.length>1); tb = "
    "this.get('compass'); tb&&tb.setVisible(true); var lvrb = this.get('leftStereoButton'); "
    "lvrb&&lvrb.setVisible(false); var rvrb = this.get('rightStereoButton'); rvrb&&rvrb.setVisible(false); } ";
const char* const kResize = "function(){ this.viewer.action('resizeMap');  }";
const char* const kVisibilityFormat =
    "function(){ if (document['visibilityState']=='hidden') this.get('%ls').pause(); }";
const char* const kFrameFormat = "function(){ var v = this.viewer; %ls %ls }";
const char* const kInactivityFormat[2] = {
    " if (v.inactivePeriod() > %d && v.isPlaying()) { var tb = v.get('toolbar'); var st = this.get('showTbButton'); "
    "var ht = v.get('hideTbButton'); if (tb.visible && ht.allowClick) { ht.onclick(); v.hideCursor(); "
    "tb.hiddenByInactivity = true; } } ",
    " if (v.inactivePeriod() > %d && v.isPlaying()) { var tb = v.get('toolbar'); var st = this.get('showTbButton'); "
    "var ht = v.get('hideTbButton'); if (tb.visible && tb.allowClick) { ht.onclick(); v.hideCursor(); "
    "tb.hiddenByInactivity = true; } } ",
};
const char* const kSlideshowFormat =
    " if (v.inactivePeriod()>=%d && v.currentRuntime()>=%d){ var g = v.gallery(); if (!!g) g.set(g.next()); }";

const char* const kPlayAudioTexts[16] = {
    // J1
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.shbackup = o.skinhover; o.sabackup "
    "= o.skinactive; o.skin = 'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,0,0,28,28)'; o.skinhover = "
    "'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,0,0,28,28)'; o.skinactive = "
    "'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,0,0,28,28)'; o.updateSkins(); } } ",
    // J2
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin;  o.sabackup = o.skinactive; o.skin = "
    "'shadow(3,2,2,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,0,0,28,28);shadow(3,0,0,rgba(0,0,0,1));copy("
    "defaultSkin,128,0,64,64,0,0,28,28)'; o.skinactive = "
    "'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,1,1,28,28)'; o.updateSkins(); } } ",
    // J3
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.sabackup = o.skinactive; o.skin = "
    "'shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,0,64,64,5,2,24,24,#444)'; o.skinactive = "
    "'shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,0,64,64,6,3,24,24,#333)'; o.updateSkins(); } } ",
    // J4
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.sabackup = o.skinactive; o.skin = "
    "'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,5,5,24,24)'; o.skinactive = "
    "'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,5,5,24,24)'; o.updateSkins(); } } ",
    // J5
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.sabackup = o.skinactive; o.skin = "
    "'shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,0,64,64,5,2,24,24)'; o.skinactive = "
    "'shadow(1,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,128,0,64,64,6,3,24,24)'; o.updateSkins(); } } ",
    // J6
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.skin = "
    "'copy(defaultSkin,128,0,64,64,5,5,24,24)'; o.updateSkins(); } } ",
    // J7
    "function(){ var o = this.get('playbutton'); if (!!o){ o.sbackup = o.skin; o.shbackup = o.skinhover; o.sabackup "
    "= o.skinactive; o.skin = 'shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,0,0,28,28)'; o.skinhover = "
    "'dim(-10px,-10px,48px,48px,48,48);comp(0.5);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,10,10,28,28)'; o.skinactive = "
    "'dim(-10px,-10px,48px,48px,48,48);comp(0.9);copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,"
    "rgba(0,0,0,1));copy(defaultSkin,128,0,64,64,10,10,28,28)'; o.updateSkins(); } } ",
    // J8
    "function(){ var o = this.get('playbutton'); if (!!o){ o.skin = o.sbackup; o.skinhover = o.shbackup; "
    "o.skinactive = o.sabackup; o.updateSkins(); } } ",
    // J9
    "function(){ var o = this.get('playbutton'); if (!!o){ o.skin = o.sbackup; o.skinactive = o.sabackup; "
    "o.updateSkins(); } } ",
    // J10
    "function(){ var o = this.get('playbutton'); if (!!o){ o.skin = o.sbackup; o.updateSkins(); } } ",
    // J11
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.playskin; o.skinhover = o.playskinhover; o.skinactive = o.playskinactive; o.updateSkins(); }} } ",
    // J12
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.playskin; o.skinactive = o.playskinactive; o.updateSkins(); }} } ",
    // J13
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.playskin; o.updateSkins(); }} } ",
    // J14
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.pauseskin; o.skinhover = o.pauseskinhover; o.skinactive = o.pauseskinactive; o.updateSkins(); }} } ",
    // J15
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.pauseskin; o.skinactive = o.pauseskinactive; o.updateSkins(); }} } ",
    // J16
    "function(senderId){ if (senderId=='gAudio'||senderId=='lAudio'){var o = this.get('audiobutton'); if (!!o){ "
    "o.skin = o.pauseskin; o.updateSkins(); }} } ",
};

const PlayAudioRow kPlayAudioByDesign[8] = {
    {1, 8, 11, 14}, {2, 9, 11, 14}, {3, 9, 12, 15}, {3, 9, 12, 15},
    {4, 9, 11, 14}, {5, 9, 12, 15}, {6, 10, 13, 16}, {7, 8, 11, 14},
};

} // namespace tables
} // namespace webtour
