// The toolbar's sizes, placement and styles per design.

#include "webtour/ControlTables.h"

namespace webtour::tables {

// The reserved height is the bar's height (48, or 44 in design 7) plus its
// shown offset, whatever the bar's start state or position.
const ToolbarDesign kToolbarDesigns[8] = {
    {"500px", 28, 28, 8, 0, 0, 48},    {"500px", 28, 28, 8, 2, -52, 50}, {"540px", 34, 28, 6, 10, -70, 58},
    {"540px", 34, 28, 6, 6, -70, 54},  {"540px", 34, 34, 8, 10, -70, 58}, {"540px", 34, 28, 6, 10, -70, 58},
    {"580px", 34, 34, 8, 10, -70, 58}, {"500px", 28, 28, 8, 10, -70, 54},
};
const char* const kToolbarHeight = "48px";
const char* const kToolbarHeightDesign7 = "44px";
const char* const kToolbarFullWidth = "100%";
const char* const kStylePrefix = "max-width: 100%;";
const char* const kStylePrefixDesign7 = "max-width: 99%;";

const char* const kContainerStyleDesign0[2] = {
    "transform-origin: 50% 100% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateX( "
    "0deg ); background: rgba(0,0,0,0.5); transition: transform 500ms;",
    "transform-origin: 50% 100% 0px; transform: translate(0px,0px) translateZ(10000px) perspective( 800px ) rotateX( "
    "90deg ); background: rgba(0,0,0,0.5); transition: transform 500ms;",
};
const char* const kContainerStyle[8] = {
    nullptr,
    "background: rgba(0,0,0,0.0); opacity: 1.0; transition: opacity 0.75s;",
    "background: rgba(0,0,0,0.0); opacity: 1.0; transition: opacity 0.75s;",
    "border: #666 solid 1px; box-shadow: inset 0 2px 3px rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); "
    "border-radius: 5px; background: linear-gradient(#a8a293,#b0aa9b); opacity: 1.0; transition: opacity 0.75s;",
    "background: rgba(0,0,0,0.0); opacity: 1.0; transition: opacity 0.75s;",
    "background: rgba(0,0,0,0.0); opacity: 1.0; transition: opacity 0.75s;",
    "background: #0F4FA8; opacity: 1.0; transition: opacity 0.75s;",
    "border-radius: 10px; border: white solid 1px; transition: width 2s, background 5s; box-shadow: 0px 0px 8px 6px "
    "rgba(255,255,255,0.5); background: linear-gradient(90deg, rgba(0,0,0,1.0) 0%, rgba(0,0,0,0.5) 66%, "
    "rgba(0,0,0,0.0) 100%); opacity: 1.0; transition: opacity 0.75s;",
};

const ButtonStyles kButtonStyles[8] = {
    {"border-radius: 50%; background-color: rgba(255,255,255,0.0); transition: background-color 150ms,box-shadow "
     "150ms;",
     "background-color: rgba(255,255,255,0.15);box-shadow: 0px 0px 9px 8px rgba(255,255,255,0.15);",
     "background-color: rgba(255,255,255,0.25);box-shadow: 0px 0px 9px 8px rgba(255,255,255,0.25);"},
    {"border-radius: 50%; background-color: rgba(255,255,255,0.0); transition: background-color 250ms,box-shadow "
     "250ms;",
     "background-color: rgba(255,255,255,0.25);box-shadow: 0px 0px 9px 8px rgba(255,255,255,0.25);",
     "background-color: rgba(255,255,255,0.4);box-shadow: 0px 0px 9px 8px rgba(255,255,255,0.4);"},
    {"border: #666 solid 1px; box-shadow: inset 0 2px 3px rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); "
     "border-radius: 5px; background: linear-gradient(#f4f0f2, #b0aa9b); transition: background 0.2s,box-shadow "
     "0.2s;",
     "box-shadow: inset 0 2px 3px rgba(255,255,255,0.2), 1px 2px 6px 0px rgba(0,0,0,0.8); background: "
     "linear-gradient(#f4f0f2, #b0aa9b);",
     "box-shadow: inset 0 2px 3px rgba(0,0,0,0.2), 1px 1px 3px 0px rgba(0,0,0,0.8); background: "
     "linear-gradient(#b0aa9b,#b8b4a3);"},
    {"border: #666 solid 1px; box-shadow: inset 0 2px 3px rgba(255,255,255,0.4), 0px 2px 4px 0px rgba(0,0,0,0.4); "
     "border-radius: 5px; background: linear-gradient(#f4f0f2, #b0aa9b); transition: background 0.2s,box-shadow "
     "0.2s;",
     "box-shadow: inset 0 2px 3px rgba(255,255,255,0.2), 0px 1px 3px 0px rgba(0,0,0,0.3); background: "
     "linear-gradient(#f4f0f2, #b0aa9b);",
     "box-shadow: inset 0 2px 3px rgba(0,0,0,0.2), 0px 0px 2px 0px rgba(0,0,0,0.2); background: "
     "linear-gradient(#b0aa9b,#b8b4a3);"},
    {"border-radius: 50%; border: white solid 2px; box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1); background-color: rgba(255,255,255,0.0); transition: background-color 100ms;",
     "background-color: rgba(255,255,255,0.33);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1);",
     "background-color: rgba(255,255,255,0.66);box-shadow: 0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px "
     "rgba(0,0,0,1);"},
    {"border: rgba(70,70,70,0.6) solid 1px; box-shadow: inset 0 2px 3px rgba(255,255,255,0.4), 2px 4px 8px 0px "
     "rgba(0,0,0,0.8); border-radius: 5px; background: linear-gradient(top, #919693 0%, #828d93 20%, #6e757f 31%, "
     "#0c1f26 63%, #102129 100%); transition: background 0.2s,box-shadow 0.2s;",
     "box-shadow: inset 0 2px 3px rgba(255,255,255,0.2), 1px 2px 6px 0px rgba(0,0,0,0.8); background: "
     "linear-gradient(top, #b0b5b2 0%, #88919c 21%, #65787c 31%, #142933 63%, #102129 100%);",
     "box-shadow: inset 0 2px 3px rgba(0,0,0,0.2), 1px 1px 3px 0px rgba(0,0,0,0.8); background: "
     "linear-gradient(bottom, #575c65 0%, #575c65 21%, #404c4e 31%, #0e222b 63%, #102129 100%);"},
    {"transform: perspective( 400px ) rotateX( 0deg ); transform-origin: 50% 100% 0px; box-shadow: #05306B 2px 2px "
     "1px 0px; background-color: #E1961B; transition: background-color 133ms, transform 133ms;",
     "transform: perspective( 400px ) rotateX( 0deg ); transform-origin: 50% 100% 0px; background-color: #FF9F00; "
     "box-shadow: #05306B 2px 2px 1px 0px;",
     "transform: perspective( 400px ) rotateX( 20deg ); transform-origin: 50% 100% 0px; background-color: #CB7F00; "
     "box-shadow: #05306B 1px 1px 1px 0px;"},
    {"border-radius: 10px; transition: width 100ms ease 0s, height 100ms ease 0s; background-color: rgba(0,0,0,0);",
     nullptr, nullptr},
};

const char* const kToolbarResize = "function() { var cmp = this.viewer.get('compass'); if (!!cmp && ('onresize' in "
                                   "cmp)) cmp.onresize(); }";
const char* const kToolbarInit = "function(){ this.allowClick = true; }";

} // namespace webtour::tables
