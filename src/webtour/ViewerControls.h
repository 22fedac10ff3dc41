#pragma once

// The viewer's controls file and the builders of its elements: main events,
// toolbar and its buttons, information boxes, overlay buttons, context
// menu, thumbnail gallery, map and compass. Each builder describes one
// element as a JSON object that the viewer script reads; function values
// are plain strings here and become script text only when the file is
// written (in the ".js" form). The settings come from the export's one
// AppletSettings record (entryState().settings); the design passed in is
// TBDesign after clamping into 0..7.

#include <string>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vdr {
struct ExportParams;
}

namespace webtour {

struct AppletSettings;

// Writes outputFolder + controlsName (the controls object after the
// viewer files' prefix) and returns its include entry {"src":
// controlsName}, also when the file could not be written. Clamps TBDesign
// into 0..7 and stores it back first. `actions` (the named viewer actions)
// is appended to. `flat`: a flat zoom image; `immersive`: a panorama that
// covers the full sphere; `unquote`: the ".js" form (function values as
// script). `allWritten`, when given, becomes false when the controls file
// or a map marker image could not be written.
QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool flat,
                                bool immersive, QJsonArray& actions, const vdr::ExportParams& params, bool unquote,
                                bool* allWritten = nullptr);

// Sets "events" of the controls object; appends the little-planet action
// when the intro is on.
void buildMainEvents(QJsonObject& controls, QJsonArray& actions, int design, bool gyro, bool gyroOn,
                     bool littlePlanetIntro, bool vr, bool gallerySlideshow, double gallerySlideDuration,
                     bool hideOnInactivity);

// Sets "buttonBox" of the controls object to the toolbar and returns the
// height it reserves above the bottom edge. `vr`: VR mode is possible for
// this export. `allWritten` as for writeViewerControls (the map's markers).
int buildToolbar(QJsonObject& controls, QJsonArray& actions, int design, int position, bool flat, bool vr,
                 const vdr::ExportParams& params, const std::wstring& outputFolder, bool* allWritten = nullptr);

// The toolbar buttons.
QJsonObject buildHideToolbarButton(int design);
QJsonObject buildGalleryButton(int design);
QJsonObject buildMapButton(int design);
QJsonObject buildInfoButton(int design);
QJsonObject buildHotspotsButton(int design);
QJsonObject buildPlayButton(int design);
QJsonObject buildVrButton(int design);
QJsonObject buildAudioButton(int design);
QJsonObject buildFullscreenButton(int design);
// Also appends the "updateGyroButton" action.
QJsonObject buildGyroButton(QJsonArray& actions, int design);
// `right`: the next-panorama button, else the previous one.
QJsonObject buildNavButtons(int design, bool right, int index);
// Append the four direction buttons ("type" 1 to 4), the two zoom buttons
// ("type" 5 and 6).
void buildArrowButtons(QJsonArray& buttons, int design);
void buildZoomButtons(QJsonArray& buttons, int design);

// Fills `box` with an information box of the design showing `text` (HTML,
// inserted unchanged). For a design outside 0..7 the box has no "style"
// and an empty "text".
void buildInfoBox(QJsonObject& box, int design, const QString& text, const QString& id);

// The buttons over the panorama, appended to the controls file's list.
void buildShowToolbarButton(QJsonArray& buttons, int design);
void buildStereoButtons(QJsonArray& buttons, int design);
void buildGalleryArrows(QJsonArray& buttons, int design);
// `action`: 0 back to the previous page, 1 open `url`, 2 run `script`.
void buildCloseButton(QJsonArray& buttons, int action, std::wstring url, std::wstring script);

// Sets "contextmenu" of the controls object from the settings' menu list,
// adding German captions to `translations` and the view actions to
// `actions`. `gyro`: the gyroscope is offered (not a flat image).
void buildContextMenu(QJsonObject& controls, QJsonArray& actions, QJsonObject& translations,
                      const AppletSettings& settings, bool gyro);

// The toolbar's thumbnail strip and map panel, with their actions.
void buildThumbnailGallery(QJsonObject& element, QJsonArray& actions, int design);
// Whether the map's key can be the user's own: at least 10 characters (no
// map service works without one; a map asked for without it is left out).
bool mapKeyUsable(const AppletSettings& settings);

// Leaves `element` empty without a usable key (mapKeyUsable).
// Writes the two marker images into `outputFolder` (a prefix, the names
// are appended directly); false when one of them could not be written.
bool buildMapElement(QJsonObject& element, QJsonArray& actions, int design, const vdr::ExportParams& params,
                     const std::wstring& outputFolder);

// Appends the compass or radar element to `list` and its canvas actions to
// `actions`; `bottomOffset` is the toolbar's reserved height (0 inside the
// toolbar or without one).
void buildCompass(QJsonArray& list, QJsonArray& actions, int design, int bottomOffset);

// The address the context menu's About entry opens.
QString aboutAddress();

} // namespace webtour
