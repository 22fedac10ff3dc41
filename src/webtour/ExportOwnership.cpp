#include "webtour/ExportOwnership.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QString>

#include "io/HotspotEntry.h"
#include "platform/FileSystem.h"
#include "platform/StagedOutputs.h"
#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/ExportParams.h"
#include "webtour/Resources.h"
#include "webtour/ViewerControls.h"
#include "webtour/ViewerParams.h"

namespace webtour {

// Named, not anonymous: the library is built in batches of its files.
namespace ownership {

std::string native(const std::wstring& path) { return vdr::platform::toNativePath(path); }

// The first bytes of a regular file (fewer when it is shorter); empty for a
// file that does not open.
std::string leadingBytes(const std::wstring& path, size_t count)
{
    const int fd = ::open(native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string bytes(count, '\0');
    size_t have = 0;
    while (have < count) {
        const ssize_t n = ::read(fd, bytes.data() + have, count - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += size_t(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

enum class Entry { missing, file, folder, other };

// What stands at the path, links not followed: a link is neither a file
// nor a folder of an export.
Entry entryAt(const std::wstring& path)
{
    struct stat info;
    if (::lstat(native(path).c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Entry::missing : Entry::other;
    return S_ISREG(info.st_mode) ? Entry::file : S_ISDIR(info.st_mode) ? Entry::folder : Entry::other;
}

// Two paths of one file, or two files of the same bytes.
bool sameContent(const std::wstring& a, const std::wstring& b)
{
    struct stat x, y;
    if (::stat(native(a).c_str(), &x) != 0 || ::stat(native(b).c_str(), &y) != 0)
        return false;
    if (x.st_dev == y.st_dev && x.st_ino == y.st_ino)
        return true;
    if (!S_ISREG(x.st_mode) || !S_ISREG(y.st_mode) || x.st_size != y.st_size)
        return false;
    const int fa = ::open(native(a).c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(native(b).c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
        const ssize_t n = ::read(fa, ba.data(), ba.size());
        if (n <= 0) {
            same = n == 0 && ::read(fb, bb.data(), 1) == 0;
            break;
        }
        ssize_t got = 0;
        while (got < n) {
            const ssize_t m = ::read(fb, bb.data() + got, size_t(n - got));
            if (m <= 0)
                break;
            got += m;
        }
        same = got == n && std::memcmp(ba.data(), bb.data(), size_t(n)) == 0;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

// A picture the export converts from the program's resources: an existing
// file is the export's when it shows the same picture.
bool sameImage(const std::wstring& file, const QString& resource)
{
    const QImage existing(QString::fromStdWString(file));
    const QImage source(resource);
    return !existing.isNull() && !source.isNull() &&
           existing.convertToFormat(QImage::Format_ARGB32) == source.convertToFormat(QImage::Format_ARGB32);
}

// The viewer script as the export copies it: its first line names it.
bool isOwnViewerScript(const std::wstring& path, const std::wstring& installed)
{
    static const std::string mark = "/* Korvane web viewer";
    const std::string head = leadingBytes(path, 512);
    if (head.compare(0, mark.size(), mark) == 0)
        return true;
    const std::string own = leadingBytes(installed, 512);
    const size_t line = own.find('\n');
    return line != std::string::npos && head.compare(0, line + 1, own, 0, line + 1) == 0;
}

} // namespace ownership

using ownership::Entry;

bool isOwnViewerFile(const std::wstring& path)
{
    static const std::string prefix = "KorvaneViewerParams = {";
    return ownership::leadingBytes(path, prefix.size()) == prefix;
}

bool isOwnPage(const std::wstring& path)
{
    std::string text = ownership::leadingBytes(path, 16384);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string::npos && text.compare(start, 14, "<!doctype html") == 0 &&
           text.find("korvaviewer") != std::string::npos;
}

int ownScriptsOf(const AppletSettings& settings)
{
    int scripts = 0;
    if (settings.AddCloseButton && settings.CloseButtonAction == 2 && !settings.CloseButtonJavaScript.empty())
        scripts |= 1;
    if (settings.AddContextMenu)
        for (const ContextMenuItem& item : settings.contextMenu)
            if (item.type == 7 && !item.action.empty())
                scripts |= 2;
    return scripts;
}

std::wstring foreignExportEntry(const std::wstring& folder, const OutputNames& names, const AppletSettings& settings,
                                const vdr::ExportParams& params)
{
    // Each name the export writes with the test its earlier file passes.
    struct Check {
        std::wstring path;
        std::function<bool(const std::wstring&)> own;
    };
    std::vector<Check> checks;
    checks.push_back({folder + names.page, isOwnPage});
    checks.push_back({folder + names.params, isOwnViewerFile});
    checks.push_back({folder + names.controls, isOwnViewerFile});
    if (settings.AddGallery || settings.AddMap)
        checks.push_back({folder + galleryFileName(settings.ExtensionJSON), isOwnViewerFile});
    const std::wstring script = viewerScriptPath(params.programFolder ? params.programFolder : L"");
    checks.push_back(
        {folder + L"korvaViewer.js", [&](const std::wstring& p) { return ownership::isOwnViewerScript(p, script); }});
    const auto copyOf = [](const std::wstring& source) {
        return [source](const std::wstring& p) { return ownership::sameContent(p, source); };
    };
    if (!settings.LogoImage.empty())
        checks.push_back({folder + fileNameOf(settings.LogoImage), copyOf(settings.LogoImage)});
    if (!settings.Sound.empty())
        checks.push_back({folder + fileNameOf(settings.Sound), copyOf(settings.Sound)});
    if (params.hotspots) {
        for (const auto& entry : *params.hotspots) {
            // The hotspots whose picture the parameter file publishes.
            if (!entry || !isBitmapKind(entry->kind) || entry->points || entry->bitmapPath.empty())
                continue;
            const std::wstring& bitmap = entry->bitmapPath;
            const std::wstring name = publishedBitmapName(bitmap);
            if (bitmap[0] == L':') {
                const QString resource = QString::fromStdWString(bitmap);
                checks.push_back(
                    {folder + name, [resource](const std::wstring& p) { return ownership::sameImage(p, resource); }});
            } else {
                checks.push_back({folder + name, copyOf(bitmap)});
            }
        }
    }
    if (settings.AddMap && mapKeyUsable(settings)) {
        const std::pair<const char*, const char*> markers[] = {
            {tables::kMarkerNormal, tables::kMarkerNormalResource},
            {tables::kMarkerActive, tables::kMarkerActiveResource}};
        initResources();
        for (const auto& [name, resource] : markers) {
            const QString from = QString::fromLatin1(resource);
            checks.push_back({folder + QString::fromLatin1(name).toStdWString(),
                              [from](const std::wstring& p) { return ownership::sameImage(p, from); }});
        }
    }
    for (const Check& check : checks) {
        const Entry at = ownership::entryAt(check.path);
        if (at != Entry::missing && (at != Entry::file || !check.own(check.path)))
            return check.path;
    }
    // The tile folder of an earlier export keeps the list of the files
    // exports wrote into it; a folder without one of this installation's is
    // the user's, whatever its files are named, unless every file in it
    // carries the program's mark. The user's files in it are named.
    const std::wstring tiles = tilesFolderName(folder, names.params);
    const Entry at = ownership::entryAt(tiles);
    std::vector<std::wstring> listed;
    if (at != Entry::missing && (at != Entry::folder || !vdr::platform::readOutputList(tiles, listed))) {
        if (at != Entry::folder)
            return tiles;
        const std::vector<std::wstring> unowned = vdr::platform::unownedOutputEntries(tiles);
        if (unowned.empty())
            return tiles;
        // As many as the failure text holds.
        std::wstring named;
        for (const std::wstring& entry : unowned) {
            const std::wstring next = named.empty() ? entry : named + L", " + entry;
            if (next.size() >= vdr::kExportPathCapacity - 1)
                break;
            named = next;
        }
        return named.empty() ? tiles : named;
    }
    return {};
}

} // namespace webtour
