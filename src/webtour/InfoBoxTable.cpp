// The information box's look per design.

#include "webtour/ControlTables.h"

namespace webtour::tables {

const char* const kInfoBoxClick = "function(){ this.viewer.action('hideMessage'); } ";
const char* const kInfoBoxMaxWidth = "66%";
const char* const kInfoBoxClose = "</div>";

// The same styles serve as the parameter file's message-box style, design
// 0's without its transform part.
const InfoBoxDesign kInfoBoxDesigns[8] = {
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#ffffff; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; box-shadow: 4px 4px 1px 0px rgba(0,0,0,0.33);background: "
     "rgba(0,0,0,0.66); transform-origin : 0% 0% 0px; transform: translate(0px, 0px) translateZ(10000px);",
     "<div style='padding: 16px;' class='korvaViewerText1'><style>div.korvaViewerText1 a, a:visited {color: "
     "#FDB815;} div.korvaViewerText1 a:hover, a:active {color: #EFF517;}</style>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 400; text-align:left; border-radius: 3px; border: rgba(0,0,0,0.66) solid 1px; "
     "box-shadow: 2px 2px 3px 0px rgba(0,0,0,0.66);background: rgba(255,255,255,0.75);",
     "<div style='padding: 16px;'>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#444; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; border: #666 solid 1px; box-shadow: inset 0 2px 3px "
     "rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: "
     "linear-gradient(#f4f0f2, #b0aa9b);",
     "<div style='padding: 16px;'>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#444; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; border: #666 solid 1px; box-shadow: inset 0 2px 3px "
     "rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: "
     "linear-gradient(#c0baab,#f4f0f2);",
     "<div style='padding: 16px;'>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; border-radius: 3px; border: white solid 2px; box-shadow: "
     "0px 0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px rgba(0,0,0,1); background-color: rgba(255,255,255,0.6);",
     "<div style='padding: 16px;'>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#fff; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; border: rgba(70,70,70,0.6) solid 1px; box-shadow: inset 0 "
     "2px 3px rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: "
     "linear-gradient( #575c65 0%,#575c65 21%,#404c4e 31%,#0e222b 63%,#102129 100%);",
     "<div style='padding: 16px;' class='korvaViewerText6'><style>div.korvaViewerText6 a, a:visited {color: #FFF;} "
     "div.korvaViewerText6 a:hover, a:active {color: #FFF;}</style>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; box-shadow: #05306B 2px 2px 1px 0px; background-color: "
     "#0F4FA8;",
     "<div style='padding: 16px;' class='korvaViewerText7'><style>div.korvaViewerText7 a, a:visited {color: "
     "#FDB815;} div.korvaViewerText7 a:hover, a:active {color: #EFF517;}</style>"},
    {"min-width: 25%; text-shadow: none; line-height: 100%; color:#ffffff; font-family: Arial,Helvetica,Sans-Serif; "
     "font-size: 15px; font-weight: 100; text-align:left; border-radius: 10px; border: white solid 1px; box-shadow: "
     "0px 0px 8px 6px rgba(255,255,255,0.5);background: rgba(0,0,0,0.66);",
     "<div style='padding: 16px;' class='korvaViewerText8'><style>div.korvaViewerText8 a, a:visited {color: "
     "#FDB815;} div.korvaViewerText8 a:hover, a:active {color: #EFF517;}</style>"},
};

} // namespace webtour::tables
