#include "platform/FileMimeType.h"

#include <QMimeDatabase>
#include <QString>

namespace vdr::platform {

std::string fileMimeType(const std::wstring& path)
{
    if (path.empty())
        return {};
    const QMimeDatabase database;
    return database.mimeTypeForFile(QString::fromStdWString(path)).name().toStdString();
}

} // namespace vdr::platform
