#include "app/TempFolder.h"

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "app/AppSettings.h"
#include "platform/FileSystem.h"

namespace vdr {

TempFolders tempFolders;

namespace {

constexpr const wchar_t* kWorkSubfolder = L"pano_temp/";
constexpr const wchar_t* kProbeName = L"KorvaneRW.txt";
constexpr char kProbeLine[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::wstring withSlash(std::wstring folder)
{
    if (folder.empty() || folder.back() != L'/')
        folder.push_back(L'/');
    return folder;
}

// The system's temp folder as the environment names it. Qt answers an
// empty path for a TMPDIR that does not exist, which would put the base in
// the root folder.
std::wstring systemTempFolder()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    const QString folder =
        named.isEmpty() ? QDir::tempPath() : QDir::cleanPath(QDir::current().absoluteFilePath(named));
    return withSlash(folder.toStdWString());
}

// Makes the base and its work folder; 0, or the system's error number and
// the folder it concerns. Only absolute folders are ours to create: a
// relative one (a stored drive path among them) would land in whatever
// folder is current. Inside the system's temp folder only our own folder is
// made: a missing temp folder is the system's fault to report, and making
// it could fill the disk an unmounted one was meant to spare.
int makeUsable(const std::wstring& base, bool insideSystemFolder, std::wstring& failedFolder)
{
    failedFolder = base;
    if (base.empty() || base.front() != L'/')
        return EINVAL;
    if (insideSystemFolder) {
        const std::wstring system = systemTempFolder();
        if (const int error = platform::folderError(system)) {
            failedFolder = system;
            return error;
        }
    }
    for (const std::wstring& folder : {base, base + kWorkSubfolder}) {
        failedFolder = folder;
        errno = 0;
        if (!platform::makePrivateFolder(folder))
            return errno != 0 ? errno : EACCES;
    }
    failedFolder.clear();
    return 0;
}

} // namespace

std::wstring defaultTempBase()
{
    return systemTempFolder() + L"korvane-" + std::to_wstring(platform::effectiveUserId()) + L"/";
}

bool setupTempFolder(int* fallback)
{
    const std::wstring system = defaultTempBase();
    std::wstring base = appSettings.temp.useWinTemp ? system : withSlash(appSettings.temp.tempDir);
    std::wstring failedFolder;
    int error = makeUsable(base, base == system, failedFolder);
    if (error != 0 && base != system) {
        if (fallback)
            *fallback = 1;
        base = system;
        error = makeUsable(base, true, failedFolder);
    }
    tempFolders.tempBase = base;
    tempFolders.workFolder = base + kWorkSubfolder;
    tempFolders.failedFolder = error != 0 ? failedFolder : std::wstring();
    tempFolders.failure = error;
    return error == 0;
}

void removeEmptyWorkFolder()
{
    if (!tempFolders.workFolder.empty())
        QDir().rmdir(QString::fromStdWString(tempFolders.workFolder));
}

std::wstring tempFolderFailureText()
{
    if (tempFolders.failure == 0)
        return {};
    return tempFolders.failedFolder + L": " + platform::fromNativePath(platform::errorText(tempFolders.failure));
}

int testTempFolderReadWrite(const std::wstring& folder)
{
    platform::FileSystem& fs = platform::fileSystem();
    const std::wstring probe = (folder.empty() || folder.back() == L'/' ? folder : folder + L"/") + kProbeName;
    auto removed = [&](int code) { return fs.remove(probe) ? code : 4; };

    fs.remove(probe); // a stale probe, or a link planted in its place
    int fd = fs.createExclusive(probe);
    if (fd < 0)
        return 1;
    const std::string line = std::string(kProbeLine) + "\n";
    platform::writeFully(fd, line.data(), line.size());
    fs.close(fd);

    fd = fs.openRead(probe);
    if (fd < 0)
        return removed(2);
    char buffer[64] = {};
    size_t got = 0;
    while (got < sizeof buffer) {
        const int64_t n = fs.read(fd, buffer + got, sizeof buffer - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    fs.close(fd);
    const std::string text(buffer, got);
    if (text.substr(0, text.find('\n')) != kProbeLine)
        return removed(3);
    return removed(0);
}

void checkTempFolderAccess(bool openPrefs, const std::function<void(const QString&, const QString&)>& showError,
                           const std::function<void()>& openPrefsPage)
{
    tempFolders.checkDone = true;
    if (testTempFolderReadWrite(tempFolders.workFolder) == 0)
        return;
    QString text = QCoreApplication::translate(
        "QObject", "Lesen/Schreiben in den temporären Ordner\n %ls nicht möglich!\n Bitte prüfen oder anderen "
                   "Ordner auswählen!");
    const int at = text.indexOf(QStringLiteral("%ls"));
    if (at >= 0)
        text.replace(at, 3, QString::fromStdWString(tempFolders.workFolder));
    // The message buffer holds 1024 wide characters with its terminator.
    text.truncate(1023);
    if (showError)
        showError(QCoreApplication::translate("QObject", "Fehler!"), text);
    if (openPrefs && openPrefsPage)
        openPrefsPage();
}

bool claimSingleInstance(platform::InstanceLock& marker)
{
    if (!marker.tryAcquire())
        return false;
    const QDir work(QString::fromStdWString(tempFolders.workFolder));
    for (const char* pattern : {"*.bmp", "*.jpg"}) {
        const QStringList names = work.entryList(QStringList {QString::fromLatin1(pattern)}, QDir::Files | QDir::System);
        for (const QString& name : names)
            platform::fileSystem().remove(tempFolders.workFolder + name.toStdWString());
    }
    return true;
}

} // namespace vdr
