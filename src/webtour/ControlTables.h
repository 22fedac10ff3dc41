#pragma once

// The literal texts of the viewer's controls file: CSS styles, skin strings
// and the JavaScript function texts the viewer script runs. Each group
// lives in its own table source; the builders (webtour/ViewerControls.h)
// only pick from them and never retype a text, so a text can be checked in
// one place. Some texts end without a semicolon or hold two blanks in a
// row: the viewer pages that are already published carry them so.
//
// Formats fill "%d" and "%ls" in order and turn "%%" into "%" (fillFormat).

#include <initializer_list>
#include <string>
#include <string_view>

namespace webtour {

// The format with each "%d" or "%ls" replaced by the next argument and
// each "%%" by "%"; a missing argument leaves the place empty.
std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> arguments);

namespace tables {

// ---- Controls file and main events (MainEventsTable.cpp) ----
extern const char* const kViewerFilePrefix; // the opening of every viewer file
extern const char* const kViewerFileEnd;
extern const char* const kShowMessage;
extern const char* const kHideMessage;
extern const char* const kToggleMessage;
extern const char* const kLittlePlanetIntro;
extern const char* const kSafeAreaMargin;
extern const char* const kGyroAvailableClicking; // gyroscope on at start
extern const char* const kGyroAvailable;
extern const char* const kGyroToggle;
extern const char* const kSceneChangedHead;
extern const char* const kSceneChangedGyro;
extern const char* const kSceneChangedTail;
extern const char* const kExitHead;
extern const char* const kExitGyro;
extern const char* const kExitTail;
extern const char* const kInitHead;
extern const char* const kInitGyro;
extern const char* const kInitLittlePlanet;
extern const char* const kInitTail;
extern const char* const kUsesWebgl;
extern const char* const kEnterVr;
extern const char* const kExitVr;
extern const char* const kResize;
extern const char* const kVisibilityFormat; // %ls: the audio's id
extern const char* const kFrameFormat;      // %ls %ls: inactivity, slideshow
extern const char* const kInactivityFormat[2]; // [0] design 0, [1] the others; %d milliseconds
extern const char* const kSlideshowFormat;  // %d %d: milliseconds
// J1 to J16 at [0] to [15].
extern const char* const kPlayAudioTexts[16];
struct PlayAudioRow {
    int onplay, onstop, onstartaudio, onstopaudio; // 1-based numbers of kPlayAudioTexts
};
extern const PlayAudioRow kPlayAudioByDesign[8];

// ---- Toolbar (ToolbarTable.cpp) ----
struct ToolbarDesign {
    const char* width;
    int buttonWidth, buttonHeight, spacing, yoffShown, yoffHidden, reservedHeight;
};
extern const ToolbarDesign kToolbarDesigns[8];
extern const char* const kToolbarHeight;
extern const char* const kToolbarHeightDesign7;
extern const char* const kToolbarFullWidth;
extern const char* const kStylePrefix;        // designs 0 to 6
extern const char* const kStylePrefixDesign7;
// Design 0's container style, [0] toolbar shown at start, [1] hidden.
extern const char* const kContainerStyleDesign0[2];
extern const char* const kContainerStyle[8]; // designs 1 to 7 ([0] unused)
struct ButtonStyles {
    const char* normal;
    const char* hover;  // null: not written
    const char* active; // null: not written
};
extern const ButtonStyles kButtonStyles[8];
extern const char* const kToolbarResize;
extern const char* const kToolbarInit;

// ---- Toolbar buttons (ButtonTable.cpp) ----
// The map button's skins per design; another button's are these with the
// cell "128,448" replaced by its own.
struct DesignSkins {
    const char* skin;
    const char* hover;  // null: not written
    const char* active; // null: not written
};
extern const DesignSkins kDesignSkins[8];
extern const char* const kDesignSkinCell; // "128,448"
enum class Button {
    HideToolbar, Gallery, Map, Info, Hotspots, Arrow1, Arrow2, Arrow3, Arrow4, ZoomIn, ZoomOut, Play, Vr, Gyro,
    Audio, Fullscreen, NavLeft, NavRight, Count
};
struct ButtonRow {
    const char* id; // null for the typed buttons
    int type;       // 0 for the named ones
    const char* align;
    int xoff, index, priority;
    bool hidden; // "visible" false
    const char* cell;
    bool doubleInDesign4;
};
extern const ButtonRow kButtons[static_cast<int>(Button::Count)];
struct ButtonHandlers {
    const char* onclick;        // null: none
    const char* oninit;         // null: none
    const char* onscenechanged; // null: none
};
extern const ButtonHandlers kButtonHandlers[static_cast<int>(Button::Count)];
extern const char* const kInfoButtonSceneChangedShowing; // ShowInfoBox on
extern const char* const kInfoButtonInitShowing;
extern const char* const kInfoButtonSceneChanged;        // ShowInfoBox off
// The hide-toolbar button's click, in joining order.
extern const char* const kHideInitDesign0[2]; // [0] toolbar shown at start, [1] hidden
extern const char* const kHideClickDesign0Head;
extern const char* const kHideClickDesign0Turn;
extern const char* const kHideClickDesign0GalleryPrev;
extern const char* const kHideClickDesign0GalleryNext;
extern const char* const kHideClickTail;
extern const char* const kHideClickHead;
extern const char* const kHideClickGallery;
extern const char* const kHideClickMap;
extern const char* const kHideClickToolbarDesign1;
extern const char* const kHideClickToolbar;
extern const char* const kHideClickShowButtonDesign4;
extern const char* const kHideClickShowButton;
extern const char* const kHideClickGalleryPrev;
extern const char* const kHideClickGalleryNextDesign1;
extern const char* const kHideClickGalleryNext;
extern const char* const kHideSkinActiveDesign7;
// The audio button in design 1.
extern const char* const kAudioDesign1Skin;
extern const char* const kAudioDesign1SkinActive;
extern const char* const kAudioDesign1PlaySkin;
extern const char* const kAudioDesign1PlaySkinActive;
extern const char* const kAudioDesign1SceneChanged;
extern const char* const kAudioPlayCell;
struct GyroSkins {
    const char* enabled;
    const char* disabled;
    const char* skin; // null: as disabled
};
extern const GyroSkins kGyroSkins[8];
extern const char* const kGyroDesign7DisabledHover;
extern const char* const kGyroDesign7DisabledActive;
extern const char* const kUpdateGyroButton;        // designs 0 to 6
extern const char* const kUpdateGyroButtonDesign7;

// ---- Information box (InfoBoxTable.cpp) ----
extern const char* const kInfoBoxClick;
extern const char* const kInfoBoxMaxWidth;
extern const char* const kInfoBoxClose; // the text's end
struct InfoBoxDesign {
    const char* style;
    const char* opening;
};
extern const InfoBoxDesign kInfoBoxDesigns[8];

// ---- Overlay buttons (OverlayTable.cpp) ----
extern const char* const kShowTbSkins[9];  // S1 to S8 at [1] to [8]
extern const char* const kShowTbStyleH1;
extern const char* const kShowTbStyleH2;
extern const char* const kShowTbStyleC[4]; // C1 to C3 at [1] to [3]
extern const char* const kFadeStyle;       // "transition: opacity 0.75s;"
extern const char* const kShowTbInitShown;  // I1
extern const char* const kShowTbInitHidden; // I2
extern const char* const kShowTbDesign0Init[2];  // [0] toolbar shown at start, [1] hidden
extern const char* const kShowTbDesign0Style[2];
extern const char* const kShowTbOpening[5]; // P1 to P4 at [1] to [4]
extern const char* const kShowTbHiding[8];  // P5 to P7 at [5] to [7]
extern const char* const kShowTbGallery[10]; // G1 to G9 at [1] to [9]
struct ShowTbClick {
    int opening, hiding, galleryPrev, galleryNext; // numbers of P and G; hiding 0: none
};
extern const ShowTbClick kShowTbClicks[8];
extern const char* const kCloseClickTail;
extern const char* const kStereoClick;
extern const char* const kStereoStyle;
extern const char* const kStereoStyleHover;
extern const char* const kStereoSkin;
extern const char* const kStereoSkinHover;
extern const char* const kStereoSkinActive;
extern const char* const kStereoDesign4Style;
extern const char* const kStereoDesign4StyleHover;
extern const char* const kStereoDesign4StyleActive;
extern const char* const kStereoDesign4Skin;
extern const char* const kStereoDesign4SkinActive;
extern const char* const kStereoDesign4SkinHover;
extern const char* const kArrowPrevClick;
extern const char* const kArrowNextClick;
extern const char* const kArrowInit;
extern const char* const kArrowInitHidden;
extern const char* const kArrowPrevCell;
extern const char* const kArrowNextCell;
extern const char* const kArrowSkin;         // designs 0, 2, 3, 5, 6, 7
extern const char* const kArrowSkinHover;    // designs 0, 2, 3, 5, 6, 7
extern const char* const kArrowSkinActive;   // designs 0, 7
extern const char* const kArrowSkinActiveLifted; // designs 2, 3, 5, 6
extern const char* const kArrowDesign1Skin;
extern const char* const kArrowDesign1SkinActive;
extern const char* const kArrowDesign1Style;
extern const char* const kArrowDesign1StyleHover;
extern const char* const kArrowDesign1StyleActive;
extern const char* const kArrowDesign4Style;
extern const char* const kArrowDesign4StyleHover;
extern const char* const kArrowDesign4StyleActive;
extern const char* const kArrowDesign4Skin;
extern const char* const kArrowDesign4SkinActive;
extern const char* const kArrowDesign0InitShown;
extern const char* const kArrowDesign0PrevStyle[2]; // [0] toolbar shown at start, [1] hidden
extern const char* const kArrowDesign0NextStyle[2];
extern const char* const kCloseSkin;
extern const char* const kCloseStyle;
extern const char* const kCloseStyleHover;
extern const char* const kCloseStyleActive;
extern const char* const kCloseBackClick;
extern const char* const kCloseBackInit;
extern const char* const kCloseOpenHead; // then the quoted address, then kCloseOpenTail
extern const char* const kCloseOpenTail;
extern const char* const kCloseScriptHead;
extern const char* const kCloseScriptTail;

// ---- Context menu (MenuTable.cpp) ----
extern const char* const kMenuStyle;
extern const char* const kMenuShowHead;
extern const char* const kMenuShowTail;
extern const char* const kMenuSeparator;
struct MenuEntry {
    const char* id;      // null: none
    const char* onclick; // null: built (About, custom)
    const char* oninit;  // null: none
    const char* english; // the translation's key; null: none
    const char* german;
    const char* showPiece; // null: none
    const char* actionId;  // null: none
    const char* actionFunc;
};
extern const MenuEntry kMenuEntries[8]; // by type; [0], [6] unused
extern const char* const kMenuAboutHead; // then the quoted address, then kMenuAboutTail
extern const char* const kMenuAboutTail;
extern const char* const kMenuCustomHead;
extern const char* const kMenuCustomTail;

// ---- Thumbnail gallery and map (GalleryMapTable.cpp) ----
extern const char* const kGalleryStyle[2]; // [0] hidden at start, [1] shown
extern const char* const kGalleryInit;
extern const char* const kGalleryContentStyle;
struct ThumbStyles {
    const char* thumb;
    const char* hover;
    const char* selection;
};
extern const ThumbStyles kThumbStyles[8];
extern const char* const kToggleGallery;
extern const char* const kHideGallery;
extern const char* const kMapStyle[2]; // [0] hidden at start, [1] shown
extern const char* const kMapInit;
extern const char* const kMapTypes[4];
extern const char* const kMapContentStyle[8];
extern const char* const kMapMarkerClick;
extern const char* const kMarkerHead;   // then the file name, kMarkerMiddle, tab, ...
extern const char* const kMarkerSize;
extern const char* const kMarkerTail;
extern const char* const kMarkerNormal;
extern const char* const kMarkerActive;
extern const char* const kMarkerNormalResource;
extern const char* const kMarkerActiveResource;
extern const char* const kMapRadar;
extern const char* const kToggleMap;
extern const char* const kHideMap;
extern const char* const kResizeMap;

// ---- Compass and radar (CompassTable.cpp) ----
struct CompassKind {
    int size;          // S
    int inset, length; // D, L of the skin compass
    int markOffset, markSize; // M, K of the radar
};
extern const CompassKind kCompassKinds[12]; // by OrientationElement; [10], [11] for designs other than 4 and 6
extern const CompassKind kCompassOther;     // any other value
extern const CompassKind kCompassInToolbarWide[2]; // [0] kind 10, [1] kind 11, designs 4 and 6
extern const char* const kCompassResizeFormat;
extern const char* const kCompassDialFormat;
extern const char* const kCompassFrameFormat;
extern const char* const kCompassNeedleFormat;
extern const char* const kCanvasDialFormat;
extern const char* const kCanvasNeedleFormat;
extern const char* const kCanvasFixedNeedle;
extern const char* const kCanvasDialToolbar[8]; // kind 10 per design; null: the default
extern const char* const kCanvasStyles[8][3];   // style, hover, active; null: none
extern const char* const kRadarFrameFormat;
extern const char* const kRadarFrameDesign1Format;
extern const char* const kRadarFrameToolbar[8]; // kind 11 per design; null: the default
extern const char* const kRadarContexts[7];     // R1 to R6 at [1] to [6]
extern const int kRadarContextStanding[8];      // per design
extern const int kRadarContextToolbar[8];
extern const char* const kRadarDesign1Needle;
extern const char* const kRadarDesign1Styles[3]; // style, hover, active
extern const char* const kRadarRoundPrefix;
extern const char* const kRotateCanvas;
extern const char* const kDrawDial;
extern const char* const kCompassNorthClick;

} // namespace tables
} // namespace webtour
