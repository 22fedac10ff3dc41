#include "app/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "io/PluginCallbacks.h"
#include "platform/DynamicLibrary.h"
#include "platform/InstallationSecret.h"

namespace vdr {

namespace {

std::wstring programFolder;
std::wstring settingsFolder;
std::wstring documentsFolder;

constexpr const char* kSettingsSubfolder = "Korvane3";

} // namespace

std::wstring folderWithSlash(const QString& folder)
{
    QString text = QDir::fromNativeSeparators(folder);
    // A Windows-made path may end in a backslash: that is the separator too.
    while (text.endsWith(QLatin1Char('\\')))
        text.chop(1);
    if (text.isEmpty())
        return folder.isEmpty() ? std::wstring() : std::wstring(L"/");
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text.toStdWString();
}

std::wstring settingsFolderLocation()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                          QCoreApplication::applicationName());
    const QString base = QString::fromStdWString(folderWithSlash(QFileInfo(store.fileName()).absolutePath()));
    return folderWithSlash(base + QLatin1String(kSettingsSubfolder));
}

void initProgramFolders()
{
    initProgramFolders(QCoreApplication::applicationDirPath());
}

void initProgramFolders(const QString& applicationFolder)
{
    programFolder = folderWithSlash(applicationFolder);

    const QString settings = QString::fromStdWString(settingsFolderLocation());
    // A folder that cannot be made is not reported here: the settings file
    // and the user's camera list then simply cannot be read or written.
    if (!QFileInfo(settings).isDir())
        QDir().mkpath(QFileInfo(settings).absoluteFilePath());
    settingsFolder = folderWithSlash(settings);

    // A Documents folder that is not there (no user folders set up) is the
    // home folder, as for the desktop's own user folders: a chooser would
    // otherwise start wherever the program was started from, and a save go
    // to a folder that does not exist.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && !QFileInfo(documents).isDir())
        documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    documentsFolder = documents.isEmpty() ? std::wstring() : folderWithSlash(documents);

    platform::setProgramFolder(programFolder);
    setPluginSettingsFolder(settingsFolder);
    platform::useInstallationFolder(settingsFolder);
}

const std::wstring& programFolderPath()
{
    return programFolder;
}

const std::wstring& settingsFolderPath()
{
    return settingsFolder;
}

const std::wstring& documentsFolderPath()
{
    return documentsFolder;
}

} // namespace vdr
