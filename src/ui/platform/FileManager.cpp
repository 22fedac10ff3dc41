#include "ui/platform/FileManager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vdr::platform {

bool revealInFileManager(const std::wstring& path)
{
    if (path.empty())
        return false;
    const QString folder = QFileInfo(QString::fromStdWString(path)).absolutePath();
    if (!QDir(folder).exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool openWithDesktop(const std::wstring& path)
{
    const QFileInfo file(QString::fromStdWString(path));
    if (path.empty() || !file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace vdr::platform
