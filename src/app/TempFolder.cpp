#include "app/TempFolder.h"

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

// Only absolute folders are ours to create: a relative one (a stored drive
// path among them) would land in whatever folder is current.
bool makeUsable(const std::wstring& base)
{
    return !base.empty() && base.front() == L'/' && platform::makePrivateFolder(base) &&
           platform::makePrivateFolder(base + kWorkSubfolder);
}

} // namespace

std::wstring defaultTempBase()
{
    return withSlash(QDir::tempPath().toStdWString()) + L"korvane-" +
           std::to_wstring(platform::effectiveUserId()) + L"/";
}

bool setupTempFolder(int* fallback)
{
    const std::wstring system = defaultTempBase();
    std::wstring base = appSettings.temp.useWinTemp ? system : withSlash(appSettings.temp.tempDir);
    bool ok = makeUsable(base);
    if (!ok) {
        if (fallback)
            *fallback = 1;
        base = system;
        ok = makeUsable(base);
    }
    tempFolders.tempBase = base;
    tempFolders.workFolder = base + kWorkSubfolder;
    return ok;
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
