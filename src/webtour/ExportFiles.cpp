#include "webtour/ExportFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QString>
#include <QUrl>

#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/StagedOutputs.h"
#include "ui/Prompt.h"
#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/ExportOwnership.h"
#include "webtour/ExportParams.h"
#include "webtour/Text.h"
#include "webtour/ViewerParams.h"

namespace webtour {

namespace {

std::string native(const std::wstring& path) { return vdr::platform::toNativePath(path); }

QString qs(const std::wstring& text) { return QString::fromStdWString(text); }

OpenPageHandler& openPageHandler()
{
    static OpenPageHandler handler;
    return handler;
}

void openPage(const std::wstring& path)
{
    if (openPageHandler())
        openPageHandler()(path);
    else
        // A relative page name would become "file:tour.html", which no browser opens.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(qs(path)).absoluteFilePath()));
}


// "name            (N KB)\n", the unit in the user's language.
std::wstring sizeLine(const std::wstring& name, int64_t bytes)
{
    const QString size = QCoreApplication::translate("QObject", "(%1 KB)").arg(bytes / 1024);
    std::wstring line = name + L"            " + size.toStdWString() + L"\n";
    if (line.size() > 255)
        line.resize(255);
    return line;
}

} // namespace

std::wstring withoutExtension(const std::wstring& name)
{
    const size_t slash = name.find_last_of(L"/\\");
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

bool writeTextFile(const std::wstring& path, const std::string& text)
{
    vdr::platform::ReplacingFile file;
    int& firstError = entryState().writeError;
    if (!file.open(path)) {
        firstError = firstError ? firstError : file.error();
        return false;
    }
    if (!vdr::platform::writeFully(file.fd(), text.data(), text.size())) {
        firstError = firstError ? firstError : (errno != 0 ? errno : EIO);
        file.discard();
        return false;
    }
    if (!file.commit()) {
        firstError = firstError ? firstError : file.error();
        return false;
    }
    return true;
}

OutputNames makeOutputNames(const std::wstring& baseName, const std::wstring& extension)
{
    OutputNames names;
    names.page = baseName + L".html";
    const std::wstring stem = withoutExtension(names.page);
    names.params = stem + extension;
    names.controls = stem + L"_controls" + extension;
    return names;
}

std::wstring tilesFolderName(const std::wstring& folder, const std::wstring& paramsName)
{
    return folder + withoutExtension(fileNameOf(paramsName)) + L"_tiles";
}

std::wstring tileGenerationFor(const std::wstring& folder, const OutputNames& names)
{
    const std::wstring base = withoutExtension(fileNameOf(names.params));
    const std::wstring other = base + L"-2";
    QFile earlier(QString::fromStdWString(folder + names.params));
    if (!earlier.open(QIODevice::ReadOnly))
        return base;
    // A parameter file is a few hundred kilobytes at most; a larger one is
    // read as far as its tiles are named, near its start.
    const QByteArray text = earlier.read(int64_t(32) << 20);
    const QByteArray otherTiles = QString::fromStdWString(base + L"_tiles/" + other + L"_t_").toUtf8();
    return text.contains(otherTiles) ? base : other;
}

namespace {

void followTileFolder(QJsonValueRef value, const QString& from, const QString& to)
{
    if (value.isObject()) {
        QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("src") && it.value().isString() && it.value().toString().startsWith(from))
                it.value() = to + it.value().toString().mid(from.size());
            else
                followTileFolder(it.value(), from, to);
        }
        value = o;
    } else if (value.isArray()) {
        QJsonArray a = value.toArray();
        for (int i = 0; i < a.size(); ++i)
            followTileFolder(a[i], from, to);
        value = a;
    }
}

} // namespace

bool adoptTileGeneration(const std::wstring& folder, const std::wstring& reference, const std::wstring& generation,
                         const std::wstring& base, QJsonObject& panorama)
{
    vdr::platform::FileSystem& fs = vdr::platform::fileSystem();
    const std::wstring from = folder + generation + L"_tiles", to = folder + base + L"_tiles";
    if (!fs.rename(from, to))
        return false;
    // The thumbnail keeps the page's name: the gallery and the page's own
    // preview name it so.
    const std::wstring thumb = to + L"/" + fileNameOf(generation) + L"_thumb.jpg";
    if (QFileInfo::exists(QString::fromStdWString(thumb)) &&
        !fs.rename(thumb, to + L"/" + fileNameOf(base) + L"_thumb.jpg"))
        return false;
    followTileFolder(panorama[QStringLiteral("image")], QString::fromStdWString(reference + generation + L"_tiles/"),
                     QString::fromStdWString(reference + base + L"_tiles/"));
    return true;
}

std::wstring galleryFileName(bool extensionJson)
{
    return extensionJson ? L"korvaViewerGallery.json" : L"korvaViewerGallery.js";
}

std::wstring viewerScriptPath(const std::wstring& programFolder)
{
    std::wstring folder = programFolder;
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder + L"KorvaneViewer/korvaViewer.js";
}

bool checkWritable(const std::wstring& path, QWidget* parent)
{
    const std::string name = native(path);
    struct stat info;
    const bool existed = ::lstat(name.c_str(), &info) == 0;
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        ::close(fd);
        // The check leaves no empty page behind: the writer creates it.
        if (!existed)
            ::unlink(name.c_str());
        return true;
    }
    if (parent) {
        vdr::criticalBox(
            parent, QCoreApplication::translate("QObject", "Fehler"),
            QCoreApplication::translate("QObject", "Die Datei %1 kann nicht geschrieben werden!").arg(qs(path)));
    }
    return false;
}

int64_t fileSize(const std::wstring& path)
{
    struct stat info;
    if (::stat(native(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<int64_t>(info.st_size);
}

int64_t folderSize(const std::wstring& folder)
{
    std::string name = native(folder);
    DIR* dir = ::opendir(name.c_str());
    if (!dir)
        return 0;
    if (name.back() != '/')
        name += '/';
    int64_t total = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info;
        if (::stat((name + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            total += static_cast<int64_t>(info.st_size);
    }
    ::closedir(dir);
    return total;
}

std::string stripHtmlTags(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            const size_t close = utf8.find('>', i + 1);
            if (close != std::string::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out += utf8[i++];
    }
    return out;
}

std::string urlAttributeOf(const std::wstring& relativePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url;
    for (unsigned char c : toUtf8(relativePath)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    // What remains needs no escaping in an attribute; kept for safety.
    std::string attribute;
    for (char c : url) {
        switch (c) {
        case '&': attribute += "&amp;"; break;
        case '"': attribute += "&quot;"; break;
        case '<': attribute += "&lt;"; break;
        case '>': attribute += "&gt;"; break;
        default: attribute += c;
        }
    }
    return attribute;
}

std::string jsStringContentOf(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'<': out += L"\\u003C"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case 0x2028: out += L"\\u2028"; break;
        case 0x2029: out += L"\\u2029"; break;
        default:
            if (c < 0x20) {
                wchar_t buffer[8];
                std::swprintf(buffer, 8, L"\\u%04X", static_cast<unsigned>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return toUtf8(out);
}

bool writeHtmlPage(const std::wstring& pagePath, const std::wstring& paramsName, const vdr::ExportParams& params,
                   const AppletSettings& settings)
{
    const std::wstring stem = withoutExtension(fileNameOf(paramsName));
    const std::string preview = urlAttributeOf(stem + L"_tiles/" + stem + L"_thumb.jpg");
    const std::string title = stripHtmlTags(toUtf8(settings.Title));
    const std::string titleLine = title.empty() ? std::string() : "<title>" + title + "</title>\n";
    const std::string options = settings.ShowWebGLWarning ? "html5:\"viewport_fit_cover\""
                                                          : "html5:\"viewport_fit_cover|disable_webgl_warning\"";
    const std::string script = jsStringContentOf(paramsName);
    // The page speaks the language the program spoke as it wrote it: the
    // user's title and texts are in it, and the viewer's own texts follow it.
    std::string language;
    for (const QChar c : QCoreApplication::translate("ExportFiles", "de", "the exported page's language code"))
        if (c.isLetter() && c.unicode() < 128)
            language += char(c.toLower().unicode());
    const std::string html = "<html lang=\"" + (language.empty() ? std::string("de") : language) + "\">";
    const std::string noscript =
        "<noscript><div style=\"color: red; width: 30%; border: 1px solid red; padding: 4px; font-family: "
        "sans-serif;\">ERROR: Your web browser must have JavaScript enabled to show this panorama.</div></noscript>\n";
    std::string page;
    if (params.winAdjust) {
        page = "<!DOCTYPE HTML>\n  \t   " + html + "<head>\n\t    <meta http-equiv=\"content-type\" "
               "content=\"text/html; charset=UTF-8\">\n\t\t<meta property=\"og:image\" content=\"" +
               preview + "\">\n\t\t" + titleLine +
               "\t\t</head>\n\t\t<body>\n\t\t\t \t<div style=\"margin: 0 auto; height: 100%; overflow:hidden; "
               "text-align: center;\">\n\t\t\t\t" +
               noscript +
               "\t\t\t\t<div id=\"korvaViewerID\" style=\"position: absolute; left: 0px; top: 0px; width: 100%; "
               "height: 100%;\"></div>\n\t\t\t\t<script src=\"korvaViewer.js\"></script>\n\t\t\t\t"
               "<script>korvaViewer.insert(\"korvaViewerID\",\"" +
               script + "\",{" + options + "});</script>\n\t\t\t</div>\n\t\t</body></html>\n";
    } else {
        const bool percent = params.winSizeUnit == 1;
        const std::string width = std::to_string(percent ? params.winXPct : params.winX) + (percent ? "%" : "px");
        const std::string height = std::to_string(percent ? params.winYPct : params.winY) + (percent ? "vh" : "px");
        page = "<!DOCTYPE HTML>\n  \t\t   " + html + "<head>\n\t\t    <meta http-equiv=\"content-type\" "
               "content=\"text/html; charset=UTF-8\">\n\t\t\t<meta property=\"og:image\" content=\"" +
               preview + "\">\n\t\t\t" + titleLine +
               "\t\t\t</head>\n\t\t\t<body style=\"margin: 0px;\">\n\t\t\t\t<div style=\"margin: 0 auto; width: " +
               width + "; height: " + height + "; text-align: center;\">\n\t\t\t\t" + noscript +
               "\t\t\t\t<div id=\"korvaViewerID\" style=\"position: relative; margin: auto; padding: 0px; left: 0px; "
               "top: 0px; width: 100%; height: 100%;\"></div>\n\t\t\t\t<script src=\"korvaViewer.js\"></script>\n"
               "\t\t\t\t<script>korvaViewer.insert(\"korvaViewerID\",\"" +
               script + "\",{" + options + "});</script>\n\t\t\t\t</div>\n\t\t\t</body></html>\n";
    }
    return writeTextFile(pagePath, page);
}

bool isOfKind(const std::wstring& path, PublishedKind kind)
{
    switch (kind) {
    case PublishedKind::Script: return true;
    case PublishedKind::Image: {
        QImageReader reader(qs(path));
        return reader.canRead();
    }
    case PublishedKind::Sound: {
        unsigned char head[12] = {};
        const int fd = ::open(native(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const ssize_t n = ::read(fd, head, sizeof head);
        ::close(fd);
        if (n < 4)
            return false;
        const auto starts = [&](const char* magic, size_t at = 0) {
            const size_t len = std::strlen(magic);
            return static_cast<size_t>(n) >= at + len && std::memcmp(head + at, magic, len) == 0;
        };
        return starts("ID3") || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) || starts("OggS") ||
               (starts("RIFF") && starts("WAVE", 8)) || starts("fLaC") || starts("ftyp", 4);
    }
    }
    return false;
}

bool copyPublishedFile(const std::wstring& source, const std::wstring& target, PublishedKind kind)
{
    const std::string from = native(source);
    const std::string to = native(target);
    struct stat sourceInfo, targetInfo;
    if (::stat(from.c_str(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return false;
    if (::stat(to.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
        targetInfo.st_ino == sourceInfo.st_ino)
        return true; // already in place: removing the target would lose the source
    // A file staged for the output folder that already holds the source
    // there is not staged: it would replace the user's own file by a copy.
    const EntryState& state = entryState();
    if (!state.stagingFolder.empty() && target.compare(0, state.stagingFolder.size(), state.stagingFolder) == 0) {
        const std::string final = native(state.stagedFor + target.substr(state.stagingFolder.size()));
        if (::stat(final.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
            targetInfo.st_ino == sourceInfo.st_ino)
            return true;
    }
    if (!isOfKind(source, kind))
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    ::unlink(to.c_str());
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool ok = out >= 0;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = vdr::platform::writeFully(out, buffer.data(), static_cast<size_t>(n));
    }
    if (!ok)
        entryState().writeError = entryState().writeError ? entryState().writeError : (errno != 0 ? errno : EIO);
    ::close(in);
    if (out >= 0) {
        struct stat written;
        if (ok && ::fstat(out, &written) == 0)
            ::fchmod(out, written.st_mode | S_IWUSR);
        ok = ::close(out) == 0 && ok;
        if (!ok)
            ::unlink(to.c_str());
    }
    return ok;
}

std::wstring exportReport(const std::wstring& folder, const OutputNames& names, const AppletSettings& settings,
                          int64_t* totalKb)
{
    const int64_t scriptSize = fileSize(folder + L"korvaViewer.js");
    // The page and its two parameter files count as at least 1 KB each.
    const int64_t pageSize = std::max<int64_t>(1024, fileSize(folder + names.page));
    const int64_t paramsSize = std::max<int64_t>(1024, fileSize(folder + names.params));
    const int64_t controlsSize = std::max<int64_t>(1024, fileSize(folder + names.controls));
    std::wstring report = sizeLine(L"korvaViewer", scriptSize) + sizeLine(names.page, pageSize) +
                          sizeLine(names.params, paramsSize) + sizeLine(names.controls, controlsSize);
    int64_t total = scriptSize + pageSize + paramsSize + controlsSize;
    if (!settings.logoFileName.empty()) {
        const int64_t size = fileSize(settings.LogoImage);
        report += sizeLine(settings.logoFileName, size);
        total += size;
    }
    if (!settings.soundFileName.empty()) {
        const int64_t size = fileSize(settings.Sound);
        report += sizeLine(settings.soundFileName, size);
        total += size;
    }
    const int64_t tiles = folderSize(tilesFolderName(folder, names.params));
    report += sizeLine(QCoreApplication::translate("QObject", "Bilddaten:").toStdWString() + L" ", tiles);
    total += tiles;
    if (report.size() > 1023)
        report.resize(1023);
    if (totalKb)
        *totalKb = total / 1024;
    return report;
}

void setOpenPageHandler(OpenPageHandler handler) { openPageHandler() = std::move(handler); }

namespace {

// Why a logo or a sound the project names was not published with the page:
// the system's reason when it cannot be read, else what its content is not.
std::wstring publishedFileFailure(const std::wstring& source, PublishedKind kind)
{
    struct stat info;
    if (::stat(native(source).c_str(), &info) != 0)
        return source + L": " + vdr::platform::fromNativePath(vdr::platform::errorText(errno));
    const char* what = nullptr;
    if (!S_ISREG(info.st_mode))
        what = QT_TRANSLATE_NOOP("QObject", "%1: keine Datei");
    else if (!isOfKind(source, kind))
        what = kind == PublishedKind::Image ? QT_TRANSLATE_NOOP("QObject", "%1: kein Bild")
                                            : QT_TRANSLATE_NOOP("QObject", "%1: keine Tondatei (MP3, Ogg, WAV, FLAC "
                                                                           "oder MP4)");
    return what ? QCoreApplication::translate("QObject", what).arg(qs(source)).toStdWString() : std::wstring();
}

// Copies the script, the logo and the sound, writes the viewer's files and
// the page into `folder`. False when any file the page names could not be
// written.
bool writeViewerFiles(const std::wstring& folder, const OutputNames& names, const vdr::ExportParams& params)
{
    EntryState& state = entryState();
    AppletSettings& settings = state.settings;
    if (params.beginBusy)
        params.beginBusy(0);
    bool allCopied = copyPublishedFile(viewerScriptPath(params.programFolder ? params.programFolder : L""),
                                       folder + L"korvaViewer.js", PublishedKind::Script);
    settings.logoFileName.clear();
    if (!settings.LogoImage.empty()) {
        settings.logoFileName = fileNameOf(settings.LogoImage);
        const bool copied = copyPublishedFile(settings.LogoImage, folder + settings.logoFileName, PublishedKind::Image);
        if (!copied && state.failureReason.empty())
            state.failureReason = publishedFileFailure(settings.LogoImage, PublishedKind::Image);
        allCopied = copied && allCopied;
    }
    settings.soundFileName.clear();
    if (!settings.Sound.empty()) {
        settings.soundFileName = fileNameOf(settings.Sound);
        const bool copied = copyPublishedFile(settings.Sound, folder + settings.soundFileName, PublishedKind::Sound);
        if (!copied && state.failureReason.empty())
            state.failureReason = publishedFileFailure(settings.Sound, PublishedKind::Sound);
        allCopied = copied && allCopied;
    }
    const ViewerParamsResult viewerParams = writeViewerParams(folder, folder, L"", names.params, names.controls,
                                                              galleryFileName(settings.ExtensionJSON), params);
    // A file the page names that is missing fails the export, but the page
    // is still written for every other one.
    const bool pageWritten =
        viewerParams.result != 0 && writeHtmlPage(folder + names.page, names.params, params, settings);
    if (params.endBusy)
        params.endBusy();
    return allCopied && viewerParams.namedFilesWritten && pageWritten;
}

void reportFailure(const vdr::ExportParams& params, const std::wstring& path, int error,
                   const std::wstring& reason = {})
{
    if (!params.failureOut)
        return;
    std::wstring text = reason;
    if (error != 0)
        text = path + L": " + vdr::platform::fromNativePath(vdr::platform::errorText(error));
    if (text.size() >= vdr::kExportPathCapacity)
        text.resize(vdr::kExportPathCapacity - 1);
    vdr::copyExportPath(params.failureOut, text);
}

// The export's files go into a staging folder beside the page and replace
// the earlier ones only when every one was written: a failed, cancelled or
// killed export leaves the earlier export as it was (and the next export
// into the folder removes what a killed one left). Only the export's own
// entries move; every other file of the folder stays. 0 when written, 3
// when a file of someone else's stood where a new one goes (its path in
// the failure text), 2 for any other failure.
int writeStaged(const std::wstring& folder, const OutputNames& names, const vdr::ExportParams& params)
{
    EntryState& state = entryState();
    state.writeError = 0;
    state.failureReason.clear();
    vdr::platform::StagedOutputs staged;
    if (!staged.open(folder, withoutExtension(names.page))) {
        reportFailure(params, folder + names.page, staged.error());
        return 2;
    }
    state.stagingFolder = staged.path();
    state.stagedFor = folder;
    state.tileBase = tileGenerationFor(folder, names);
    const bool written = writeViewerFiles(staged.path(), names, params);
    state.stagingFolder.clear();
    state.stagedFor.clear();
    state.tileBase.clear();
    if (!written) {
        // A full disk may show only as a write that gave no reason.
        const int error = state.writeError != 0                    ? state.writeError
                          : vdr::platform::noSpaceLeft(staged.path()) ? ENOSPC
                                                                      : 0;
        staged.discard();
        reportFailure(params, folder + names.page, error, state.failureReason);
        return 2;
    }
    // No moment of the commit shows a page that is not whole. The new
    // tiles, named apart from the earlier ones (tileGenerationFor), join the
    // earlier tile folder first, where only the new parameter file names
    // them; then the files the parameter file names (the controls, the
    // viewer, the gallery, the markers), then the parameter file itself,
    // which switches the page from its earlier tiles to its new ones, and
    // the page last. The earlier tiles go only after that.
    std::vector<vdr::platform::StagedEntry> entries;
    const std::wstring tiles = fileNameOf(tilesFolderName(L"", names.params));
    bool hasTiles = false, hasParams = false;
    for (const std::wstring& name : staged.stagedNames()) {
        if (name == tiles)
            hasTiles = true;
        else if (name == names.params)
            hasParams = true;
        else if (name != names.page)
            entries.push_back({name});
    }
    // The earlier tile folder keeps its list of what exports wrote there:
    // only those files are replaced or removed.
    if (hasTiles)
        entries.insert(entries.begin(), vdr::platform::StagedEntry{tiles, true});
    if (hasParams)
        entries.push_back({names.params});
    entries.push_back({names.page});
    if (!staged.commit(entries)) {
        if (!staged.conflict().empty()) {
            // A file of the user's where a new one would go: refused by name,
            // as the check before the export refuses one.
            if (params.failureOut)
                vdr::copyExportPath(params.failureOut, staged.conflict());
            return 3;
        }
        reportFailure(params, folder + names.page, staged.error());
        return 2;
    }
    return 0;
}

} // namespace

namespace {

// The armed export's folder and names.
std::wstring armedFolder()
{
    std::wstring folder = entryState().exportState.outputFolder;
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    if (folder == L"./")
        folder.clear();
    return folder;
}

OutputNames armedNames()
{
    const EntryState& state = entryState();
    return makeOutputNames(state.exportState.baseName, state.settings.ExtensionJSON ? L".json" : L".js");
}

} // namespace

bool armedExportIsForeign()
{
    EntryState& state = entryState();
    if (!state.params || !state.exportState.armed)
        return false;
    vdr::ExportParams& params = *state.params;
    const std::wstring foreign = foreignExportEntry(armedFolder(), armedNames(), state.settings, params);
    if (params.failureOut)
        vdr::copyExportPath(params.failureOut, foreign);
    return !foreign.empty();
}

int32_t writeExportFiles()
{
    EntryState& state = entryState();
    if (!state.params)
        return 0;
    vdr::ExportParams& params = *state.params;
    if (params.failureOut)
        params.failureOut[0] = L'\0';
    const std::wstring script = viewerScriptPath(params.programFolder ? params.programFolder : L"");
    if (::access(native(script).c_str(), R_OK) != 0)
        return 5;
    const std::wstring folder = armedFolder();
    const AppletSettings& settings = state.settings;
    const OutputNames names = armedNames();
    // A file of the user's under one of the export's names is never
    // replaced, and nothing is written then.
    if (const std::wstring foreign = foreignExportEntry(folder, names, settings, params); !foreign.empty()) {
        if (params.failureOut)
            vdr::copyExportPath(params.failureOut, foreign);
        return 3;
    }
    if (!checkWritable(folder + names.page, params.mainWindow)) {
        reportFailure(params, folder + names.page, vdr::platform::writableFileError(folder + names.page));
        return 1;
    }
    if (state.view.hfov == 0.0)
        state.view = defaultStartView();
    if (const int staged = writeStaged(folder, names, params); staged != 0)
        return staged;

    const std::wstring page = folder + names.page;
    if (params.pagePathOut)
        vdr::copyExportPath(params.pagePathOut, page);
    if (params.pagePathInOut)
        vdr::copyExportPath(params.pagePathInOut, page);
    params.startPan = state.view.pan;
    params.startTilt = state.view.tilt;
    params.startHfov = state.view.hfov;
    params.startMinHfov = state.view.minHfov;
    params.startMaxHfov = state.view.maxHfov;

    int64_t totalKb = 0;
    const std::wstring report = exportReport(folder, names, settings, &totalKb);
    state.lastReport = report;
    state.lastReportTotalKb = totalKb;

    if (!params.noDialog) {
        QString text =
            QCoreApplication::translate("QObject", "Die Dateien für das interaktive Panorama/Zoom-Bild wurden "
                                                   "erfolgreich gespeichert!\nIm Ordner %1 wurden folgende Dateien "
                                                   "erstellt:\n%2Gesamtgröße der Dateien: %3 KB\n\nJetzt im "
                                                   "Browser anzeigen?")
                .arg(qs(folder), qs(report), QString::number(totalKb));
        text.truncate(1023);
        if (vdr::questionBox(params.mainWindow, QCoreApplication::translate("QObject", "Hinweis"), text))
            openPage(page);
    }
    return 0;
}

} // namespace webtour
