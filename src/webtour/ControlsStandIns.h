#pragma once

// The two builders of the controls file that the parameter file needs,
// until the controls file's own builders are part of the build (their
// declarations there are the same).

#include <string>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vdr {
struct ExportParams;
}

namespace webtour {

// Writes outputFolder + controlsName and returns its include entry {"src":
// controlsName}, also when the file could not be written. `allWritten`,
// when given, becomes false when the file could not be written.
QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool flat,
                                bool immersive, QJsonArray& actions, const vdr::ExportParams& params, bool unquote,
                                bool* allWritten = nullptr);

// Fills `box` with an information box of the design showing `text` under
// the id `id`.
void buildInfoBox(QJsonObject& box, int design, const QString& text, const QString& id);

} // namespace webtour
