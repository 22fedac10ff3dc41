#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "webtour/ControlsStandIns.h"

// The controls file's builders are not part of this build yet: the controls
// file holds an empty object and information boxes are empty.

namespace webtour {

QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool, bool,
                                QJsonArray&, const vdr::ExportParams&, bool, bool* written)
{
    static const char text[] = "KorvaneViewerParams = {\n\"korvaneViewer\": {\n}\n}";
    vdr::platform::ReplacingFile file;
    bool ok = file.open(outputFolder + controlsName);
    if (ok) {
        ok = vdr::platform::writeFully(file.fd(), text, sizeof text - 1);
        ok = ok ? file.commit() : (file.discard(), false);
    }
    if (written)
        *written = ok;
    QJsonObject include;
    include.insert(QStringLiteral("src"), QString::fromStdWString(controlsName));
    return include;
}

void buildInfoBox(QJsonObject& box, int, const QString&, const QString&) { box = QJsonObject(); }

} // namespace webtour
