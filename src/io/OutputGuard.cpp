#include "io/OutputGuard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <QCoreApplication>
#include <QString>

#include "io/ImagePluginHost.h"
#include "io/OutputMark.h"
#include "io/OwnershipCode.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectFormat.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

std::filesystem::path nativePath(const std::wstring& path)
{
    return std::filesystem::path(platform::toNativePath(path));
}

// The path with its links and ".." resolved; a path that does not exist yet
// by its resolved folder and its name.
std::wstring canonicalOf(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(nativePath(path), error);
    return error ? path : platform::fromNativePath(canonical.string());
}

// One file by two names: the same resolved path, or the same file on the
// disk (a hard link, a folder reached through a bind mount). Both names
// resolved already.
bool sameFile(const std::wstring& kept, const std::wstring& target)
{
    if (kept == target)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(nativePath(kept), nativePath(target), error) && !error;
}

// The first bytes of a file (fewer when it is shorter; none when it does
// not open).
std::string leadingBytes(const std::wstring& path, size_t count)
{
    std::ifstream in(nativePath(path), std::ios::binary);
    if (!in)
        return {};
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool startsWith(const std::string& bytes, const char* magic, size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

bool isTiff(const std::string& b)
{
    return startsWith(b, "II*\0", 4) || startsWith(b, "MM\0*", 4) || startsWith(b, "II+\0", 4) ||
           startsWith(b, "MM\0+", 4);
}

} // namespace

OutputGuard::OutputGuard(const std::vector<std::wstring>& photographs, const std::wstring& projectFile,
                         const std::array<uint8_t, 16>& project)
    : project_(projectFile.empty() ? std::wstring() : canonicalOf(projectFile)), projectId_(project)
{
    for (const std::wstring& photograph : photographs)
        if (!photograph.empty())
            kept_.push_back(canonicalOf(photograph));
}

OutputGuard::OutputGuard(const PanoramaBase& panorama, const std::wstring& projectFile)
    : OutputGuard(std::vector<std::wstring>(), projectFile,
                  panorama.options ? panorama.options->projectId : std::array<uint8_t, 16>{})
{
    for (const InputImage* image : panorama.images) {
        if (!image)
            continue;
        // The work image may carry the name of a converted copy; both are kept.
        for (const PanoImage* source : {image->image.get(), image->workImage.get()})
            if (source && !source->sourceInfo.source.path.empty())
                kept_.push_back(canonicalOf(source->sourceInfo.source.path));
    }
}

OutputRefusal OutputGuard::check(const std::wstring& path) const
{
    if (path.empty())
        return OutputRefusal::none;
    const std::wstring target = canonicalOf(path);
    if (!project_.empty() && sameFile(project_, target))
        return OutputRefusal::project;
    for (const std::wstring& kept : kept_)
        if (sameFile(kept, target))
            return OutputRefusal::photograph;
    return OutputRefusal::none;
}

OutputRefusal OutputGuard::checkStored(const std::wstring& path, OutputKind kind, int32_t format) const
{
    const OutputRefusal named = check(path);
    if (named != OutputRefusal::none || path.empty())
        return named;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(nativePath(path), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return OutputRefusal::none;
    // A link may lead anywhere: the output would land on whatever it names.
    if (status.type() == std::filesystem::file_type::symlink)
        return OutputRefusal::link;
    if (kind == OutputKind::page)
        return isInteractivePage(path) ? OutputRefusal::none : OutputRefusal::foreignFile;
    // An earlier output carries the program's mark: a file of the format's
    // signature alone may be any photograph of the user's.
    OutputMarkInfo mark;
    if (!isImageOfFormat(path, format) || !readOutputMark(path, format, mark))
        return OutputRefusal::foreignFile;
    const ImagePluginHost* host = imagePluginHost();
    if (host && format == host->bmpIndex)
        return OutputRefusal::bitmap;
    if (mark.hasCode) {
        // The code proves the project and the output's name under this
        // installation's secret: a received or renamed file, or a copied
        // mark, does not pass.
        if (outputCode(mark.project, path) != mark.code)
            return OutputRefusal::unproven;
        if (isNoProjectId(mark.project))
            return OutputRefusal::noProject;
        return mark.project == projectId_ ? OutputRefusal::none : OutputRefusal::otherProject;
    }
    // Without a code: only an earlier version's mark keeps its rule; this
    // version writes a code into every mark.
    if (markOfThisVersion(mark))
        return OutputRefusal::unproven;
    if (!isNoProjectId(mark.project))
        return mark.project == projectId_ ? OutputRefusal::none : OutputRefusal::otherProject;
    // Written before marks named projects: the project's own where it lies
    // beside the project file, under the name the project stores.
    const auto folderOf = [](const std::wstring& file) { return nativePath(file).parent_path(); };
    return !project_.empty() && folderOf(canonicalOf(path)) == folderOf(project_) ? OutputRefusal::none
                                                                                   : OutputRefusal::otherProject;
}

void adoptOutputs(PanoramaBase& panorama)
{
    if (panorama.options && isNoProjectId(panorama.options->projectId))
        panorama.options->projectId = newProjectId();
}

bool isImageOfFormat(const std::wstring& path, int32_t format)
{
    const ImagePluginHost* host = imagePluginHost();
    if (!host || format < 0)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(nativePath(path), error))
        return false;
    const std::string b = leadingBytes(path, 16);
    if (format == host->jpegIndex)
        return startsWith(b, "\xFF\xD8\xFF", 3);
    if (format == host->tiffIndex || format == host->bigTiffIndex || format == host->dngIndex)
        return isTiff(b);
    if (format == host->pngIndex)
        return startsWith(b, "\x89PNG\r\n\x1A\n", 8);
    if (format == host->psdIndex)
        return startsWith(b, "8BPS\0\x01", 6);
    if (format == host->psbIndex)
        return startsWith(b, "8BPS\0\x02", 6);
    if (format == host->bmpIndex)
        return startsWith(b, "BM", 2);
    if (format == host->exrIndex)
        return startsWith(b, "\x76\x2F\x31\x01", 4);
    if (format == host->hdrIndex)
        return startsWith(b, "#?RADIANCE", 10) || startsWith(b, "#?RGBE", 6);
    if (format == host->jpegXlIndex)
        return startsWith(b, "\xFF\x0A", 2) || startsWith(b, "\0\0\0\x0CJXL \r\n\x87\n", 12);
    return false;
}

bool isInteractivePage(const std::wstring& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(nativePath(path), error))
        return false;
    // The page is a few lines that start the viewer script.
    std::string text = leadingBytes(path, 16384);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string::npos && text.compare(start, 14, "<!doctype html") == 0 &&
           text.find("korvaviewer") != std::string::npos;
}

std::wstring outputRefusalText(OutputRefusal refusal, const std::wstring& path, OutputKind kind)
{
    const char* text = nullptr;
    switch (refusal) {
    case OutputRefusal::none:
        return {};
    case OutputRefusal::photograph:
        text = QT_TRANSLATE_NOOP("QObject",
                                 "%1 ist eines der Einzelbilder des Panoramas und wird nicht überschrieben.");
        break;
    case OutputRefusal::project:
        text = QT_TRANSLATE_NOOP("QObject", "%1 ist die Projektdatei und wird nicht überschrieben.");
        break;
    case OutputRefusal::foreignFile:
        text = kind == OutputKind::page
                   ? QT_TRANSLATE_NOOP("QObject", "%1 besteht bereits und ist keine früher ausgegebene HTML5-Seite: "
                                                  "die im Projekt gespeicherte Ausgabe überschreibt sie nicht.")
                   : QT_TRANSLATE_NOOP("QObject", "%1 besteht bereits und ist kein früher ausgegebenes Bild dieses "
                                                  "Formats: die im Projekt gespeicherte Ausgabe überschreibt es "
                                                  "nicht.");
        break;
    case OutputRefusal::link:
        text = QT_TRANSLATE_NOOP("QObject", "%1 ist eine symbolische Verknüpfung: die im Projekt gespeicherte "
                                            "Ausgabe wird nicht durch sie hindurch geschrieben.");
        break;
    case OutputRefusal::otherProject:
        text = QT_TRANSLATE_NOOP("QObject", "%1 wurde von diesem Programm für ein anderes Projekt ausgegeben: die "
                                            "im Projekt gespeicherte Ausgabe überschreibt es nicht.");
        break;
    case OutputRefusal::noProject:
        text = QT_TRANSLATE_NOOP("QObject", "%1 wurde von diesem Programm ohne Projekt ausgegeben (etwa über die "
                                            "Befehlszeile): die im Projekt gespeicherte Ausgabe überschreibt es "
                                            "nicht.");
        break;
    case OutputRefusal::bitmap:
        text = QT_TRANSLATE_NOOP("QObject", "%1 ist ein Bitmap, dessen Kennzeichen kein Projekt nachweisen kann: die "
                                            "im Projekt gespeicherte Ausgabe überschreibt es nicht.");
        break;
    case OutputRefusal::unproven:
        text = QT_TRANSLATE_NOOP("QObject", "%1 trägt ein Kennzeichen dieses Programms, das diese Installation nicht "
                                            "bestätigt (empfangen, umbenannt oder nachgemacht): die im Projekt "
                                            "gespeicherte Ausgabe überschreibt es nicht.");
        break;
    }
    if (!text)
        return {};
    return QCoreApplication::translate("QObject", text).arg(QString::fromStdWString(path)).toStdWString();
}

} // namespace vdr
