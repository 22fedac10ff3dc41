#include "webtour/ControlsStandIns.h"

#include "webtour/ExportFiles.h"

// The controls file's builders are not part of this build yet: the controls
// file holds an empty object and information boxes are empty.

namespace webtour {

QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool, bool,
                                QJsonArray&, const vdr::ExportParams&, bool, bool* written)
{
    const bool ok =
        writeTextFile(outputFolder + controlsName, "KorvaneViewerParams = {\n\"korvaneViewer\": {\n}\n}");
    if (written)
        *written = ok;
    QJsonObject include;
    include.insert(QStringLiteral("src"), QString::fromStdWString(controlsName));
    return include;
}

void buildInfoBox(QJsonObject& box, int, const QString&, const QString&) { box = QJsonObject(); }

} // namespace webtour
