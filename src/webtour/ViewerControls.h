#pragma once

// The viewer's controls file: its toolbar, buttons, menus and events.

#include <string>

#include <QJsonArray>
#include <QJsonObject>

namespace vdr {
struct ExportParams;
}

namespace webtour {

// Writes the controls file outputFolder + controlsName and returns its
// include entry {"src": controlsName}, also when it could not be written.
// `flat`: a flat image; `immersive`: a panorama of the full sphere;
// `actions`: the named viewer actions (in and out); `unquote`: function
// values are written as bare functions. `written` (when given) becomes
// false when the file or an image it names could not be written.
QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool flat,
                                bool immersive, QJsonArray& actions, const vdr::ExportParams& params, bool unquote,
                                bool* written = nullptr);

} // namespace webtour
