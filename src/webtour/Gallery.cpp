#include "webtour/Gallery.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

#include <QJsonDocument>

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/ReplacingFile.h"
#include "webtour/Entry.h"
#include "webtour/JsTextScanner.h"

namespace webtour {

namespace {

// Parameter files are a few kilobytes; anything far larger is no such file.
constexpr int64_t kLargestParamsFile = int64_t{16} << 20;

const QString kPrefix = QStringLiteral("KorvaneViewerParams = ");

std::string native(const std::wstring& path) { return vdr::platform::toNativePath(path); }

bool readWhole(const std::wstring& path, std::string& bytes)
{
    const int fd = vdr::platform::fileSystem().openRead(path);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestParamsFile;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        ok = vdr::platform::readFully(fd, bytes.data(), bytes.size());
    }
    vdr::platform::fileSystem().close(fd);
    return ok;
}

// The name without its folder and without an extension of at most five
// characters.
QString baseOf(const QString& name)
{
    QString base = name;
    const int slash = base.lastIndexOf(QLatin1Char('\\'));
    if (slash > 0)
        base = base.mid(slash + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && base.size() - dot - 1 <= 5)
        base.truncate(dot);
    return base;
}

} // namespace

QString galleryTextOf(const QJsonObject& object)
{
    const QJsonValue view = object.value(QStringLiteral("view"));
    if (!view.isObject())
        return {};
    const QJsonValue text = view.toObject().value(QStringLiteral("shortdescription"));
    return text.isString() ? text.toString() : QString();
}

QJsonObject locationOf(const QJsonObject& object)
{
    const QJsonValue location = object.value(QStringLiteral("location"));
    return location.isObject() ? location.toObject() : QJsonObject();
}

void makeGalleryEntry(QJsonArray& entries, const QString& name, const QString& text, const QJsonObject& location)
{
    const QString base = baseOf(name);
    QJsonObject entry;
    entry.insert(QStringLiteral("thumbnail"), base + QStringLiteral("_tiles/") + base + QStringLiteral("_thumb.jpg"));
    entry.insert(QStringLiteral("href"), name);
    if (!text.isEmpty())
        entry.insert(QStringLiteral("text"), text);
    if (!location.isEmpty())
        entry.insert(QStringLiteral("location"), location);
    entries.append(entry);
}

void listViewerParamsFiles(const std::wstring& folder, QStringList& names)
{
    names.clear();
    std::string path = native(folder);
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return;
    if (!path.empty() && path.back() != '/')
        path += '/';
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QString::fromUtf8(entry->d_name);
        if (!name.endsWith(QLatin1String(".json")) && !name.endsWith(QLatin1String(".jsonp")) &&
            !name.endsWith(QLatin1String(".js")))
            continue;
        struct stat info;
        if (::lstat((path + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.append(name);
    }
    ::closedir(dir);
    // Case-blind, then by the exact name, so that the order never depends
    // on the listing's.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
}

void readViewerParamsFile(QJsonArray& entries, const std::wstring& folder, const QString& fileName)
{
    std::string bytes;
    if (!readWhole(folder + fileName.toStdWString(), bytes))
        return;
    QString text = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text = text.trimmed();
    if (text.endsWith(QLatin1String(",\n}\n}")))
        text = text.left(text.size() - 5) + QStringLiteral("\n}\n}");
    if (!text.startsWith(kPrefix))
        return;
    const std::string json = reformatJsText(text.mid(kPrefix.size()).toStdString());
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<int>(json.size()))).object();
    const QJsonValue viewerValue = root.value(QStringLiteral("korvaneViewer"));
    if (!viewerValue.isObject())
        return;
    const QJsonObject viewer = viewerValue.toObject();
    const QJsonValue versionValue = viewer.value(QStringLiteral("version"));
    double version;
    if (versionValue.isDouble())
        version = versionValue.toDouble();
    else if (versionValue.isString())
        version = vdr::platform::parseIniDouble(versionValue.toString().toStdWString());
    else
        return;
    if (version < 4)
        return;
    QJsonObject source;
    if (viewer.value(QStringLiteral("image")).isObject()) {
        source = viewer;
    } else {
        const QJsonValue node = viewer.value(QStringLiteral("node"));
        if (!node.isObject() || !node.toObject().value(QStringLiteral("image")).isObject())
            return;
        source = node.toObject();
    }
    makeGalleryEntry(entries, fileName, galleryTextOf(source), locationOf(source));
}

void collectGalleryEntries(QJsonArray& entries, const std::wstring& paramsName, const std::wstring& folder,
                           const QString& shortDescription, const QJsonObject& location)
{
    const QString current = QString::fromStdWString(paramsName);
    makeGalleryEntry(entries, current, shortDescription, location);
    QStringList names;
    listViewerParamsFiles(folder, names);
    names.removeOne(current);
    // Every file is read by its full path: the current directory is the
    // whole process's and stays as it is.
    for (const QString& name : names)
        readViewerParamsFile(entries, folder, name);
}

QJsonObject writeGalleryFile(const std::wstring& folder, const std::wstring& galleryName,
                             const std::wstring& paramsName, const QJsonObject& location, bool* written)
{
    const QString gallery = QString::fromStdWString(galleryName);
    QJsonObject include;
    include.insert(QStringLiteral("src"), gallery);
    if (written)
        *written = false;

    vdr::platform::ReplacingFile file;
    if (!file.open(folder + galleryName)) {
        entryState().writeError = entryState().writeError ? entryState().writeError : file.error();
        return include;
    }
    const EntryState& state = entryState();
    const std::wstring& listed =
        !state.stagingFolder.empty() && folder == state.stagingFolder ? state.stagedFor : folder;
    QJsonArray entries;
    collectGalleryEntries(entries, paramsName, listed, QString::fromStdWString(entryState().settings.ShortDescription),
                          location);
    // An older gallery file of the folder holds no viewer version and never
    // counts as a panorama.
    QJsonObject document;
    document.insert(QStringLiteral("gallery"), entries);
    const QByteArray text = QByteArrayLiteral("KorvaneViewerParams = {\n\"korvaneViewer\":\n") +
                            QJsonDocument(document).toJson(QJsonDocument::Indented) + QByteArrayLiteral("\n}");
    bool ok = vdr::platform::writeFully(file.fd(), text.constData(), static_cast<size_t>(text.size()));
    if (!ok && entryState().writeError == 0)
        entryState().writeError = errno;
    if (ok)
        ok = file.commit();
    else
        file.discard();
    if (!ok && entryState().writeError == 0)
        entryState().writeError = file.error();
    if (written)
        *written = ok;
    return include;
}

} // namespace webtour
