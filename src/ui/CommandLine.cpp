#include "ui/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QTabWidget>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "app/TempFolder.h"
#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/InterpolationKernelTable.h"
#include "io/DocumentModeController.h"
#include "io/ImagePluginHost.h"
#include "io/OutputGuard.h"
#include "io/ProjectPaths.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/XmpPacket.h"
#include "panorama/AlignmentCheck.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/ReplacingFile.h"
#include "ui/CommandLineValues.h"
#include "ui/CommandScopes.h"
#include "ui/CoreTexts.h"
#include "ui/CustomEvents.h"
#include "ui/FileChoosers.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/export/WebExport.h"
#include "ui_MDIChildWin.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

void toErrorStream(const QString& text);
bool holdsQuit(const QStringList& arguments, int from, int depth);
// What failed, as the first line of a run's error says it.
enum class Headline { loadImages, loadProject, readParameters, stitch, save, tempFolder };
void reportRunError(Headline headline, const std::wstring& detail);

// A text of the command line's messages in the user's language.
std::wstring said(const char* source)
{
    return QCoreApplication::translate("CommandLine", source).toStdWString();
}

// A path and what is wrong with it, as the user's language sets them
// apart ("a.jpg: ...", "a.jpg : ...").
std::wstring pathSays(const std::wstring& path, const std::wstring& what)
{
    return QCoreApplication::translate("CommandLine", "%1: %2")
        .arg(QString::fromStdWString(path), QString::fromStdWString(what))
        .toStdWString();
}

// The system's reason for an error number, as it words it.
std::wstring systemReason(int error)
{
    return QString::fromStdString(platform::errorText(error)).toStdWString();
}

// The usage text, one write per line. The line naming the program is
// formatted with the program's path as it was called.
constexpr const char* kUsageProgramLine =
    QT_TRANSLATE_NOOP("CommandLine", "Aufruf: %ls [Option] ... [Datei(en)] ...\n\n");
constexpr const char* kUsage[] = {
    QT_TRANSLATE_NOOP("CommandLine", "\nKorvane-Befehlszeilenoptionen:\n"),
    nullptr, // the rule under the title, the same in every language
    kUsageProgramLine,
    QT_TRANSLATE_NOOP("CommandLine", "Optionen:\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-mm           Im Panoramamodus starten\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-ms           Im klassischen einreihigen Modus starten\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-md           Im Dokumentmodus starten\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-i <Pfad>     Anfangsordner der Eingabedateien\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "-oi <Datei>   Berechnetes Panorama als interaktives HTML5-Panorama speichern\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-o <Datei>    Berechnetes Panorama als JPG-Bild speichern\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-x            Automatisch beenden\n\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-P <Datei>    Alle Parameter aus einer Textdatei lesen\n\n"),
    QT_TRANSLATE_NOOP("CommandLine", "Im Panoramamodus gibt es außerdem diese Optionen:\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pA           Einzelbilder ausrichten\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pR           Panorama berechnen\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pf <Zahl>    Geschätzte Brennweite (sonst die Exif-Brennweite)\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "-pl [0-2]     Objektivtyp: 0(normal), 1(Vollformat-Fisheye), 2(Zirkular-Fisheye)\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "-pq [0-3]     Erkennungsqualität: 0(niedrigste), 1(normal(Standard)), 2(hoch), 3(höchste)\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pi <Typ>     Interpolationsart\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "              Lin:linear,CNo:Bikubisch normal,CSh:Bikubisch schärfer,CSm:Bikubisch weicher,\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:Keine Interpolation\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pa           Adaptives Überblenden, sonst statisches Multiband-Überblenden\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-ps <Zahl>    Berechnungsmaßstab [0.1;1.0] (Standard = 1.0)\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-pF           Lücken mit einer Interpolation des Bildinhalts füllen\n"),
    QT_TRANSLATE_NOOP("CommandLine", "-ph           Feste Ausrichtung, der automatische Horizontabgleich behält die "
                                     "Ausrichtung der Einzelbilder bei\n"),
    QT_TRANSLATE_NOOP("CommandLine",
                      "-pE           Den vollen equirektangularen Bereich 360x180 auch für ein Teilpanorama berechnen\n"),
    QT_TRANSLATE_NOOP("CommandLine", "\nDatei(en): eine Projektdatei oder eine Liste von Einzelbildern; für ein "
                                     "Projekt gelten -x, -o, -oi und die -p-Optionen (-pA richtet es neu aus, -pR "
                                     "berechnet es), -i, -mm, -ms, -md, -P und weitere Dateien werden nicht "
                                     "beachtet.\n"),
};

void printUsage(const QString& program)
{
    for (const char* line : kUsage) {
        if (!line)
            printToConsole(L"%s", "------------------------------------\n");
        else if (line == kUsageProgramLine)
            printToConsole(translatedFormat("CommandLine", line).c_str(), program.toStdWString().c_str());
        else
            printToConsole(L"%ls", QCoreApplication::translate("CommandLine", line).toStdWString().c_str());
    }
}

// Why an argument had no effect. Unrecognised options are ignored, as are
// the arguments a mode has no use for; each is named, so that a photograph
// whose name begins with "-" or a mistyped option is not lost unnoticed.
enum class Ignored { unknownOption, imageListOnly, furtherFile, afterParameterFile, helpNotFirst };

void noteIgnored(const QString& argument, Ignored why)
{
    static const char* const kTexts[] = {
        QT_TRANSLATE_NOOP("CommandLine", "%1: keine Option des Programms, nicht beachtet (eine Datei, deren Name "
                                         "mit \"-\" beginnt, als ./%1 angeben)"),
        QT_TRANSLATE_NOOP("CommandLine", "%1: gilt nur für eine Liste von Einzelbildern, mit einem Projekt nicht "
                                         "beachtet"),
        QT_TRANSLATE_NOOP("CommandLine", "%1: nicht beachtet, mit einem Projekt wird keine weitere Datei geöffnet"),
        QT_TRANSLATE_NOOP("CommandLine", "%1: nicht beachtet, nach -P und seiner Datei gelten nur die Wörter der "
                                         "Datei"),
        QT_TRANSLATE_NOOP("CommandLine", "%1: nicht beachtet, die Hilfe gibt es nur als erstes Argument"),
    };
    toErrorStream(QCoreApplication::translate("CommandLine", kTexts[int(why)]).arg(argument) + QLatin1Char('\n'));
}

// Names a -p option that is none of the table's (its third letter counts).
void notePanoramaOption(const QStringList& arguments, int index)
{
    const QString& option = arguments[index];
    if (option.size() < 3 || !QStringLiteral("ARflqiasFhE").contains(option[2]))
        noteIgnored(option, Ignored::unknownOption);
}

// The console's text, then the line naming what failed.
void reportLoadFailure(const std::wstring& what)
{
    reportRunError(Headline::loadImages, what);
}

// A page written without the map its settings ask for says so: nothing
// else tells the user that the key was missing.
void noteMapLeftOut()
{
    if (const std::wstring note = interactiveMapLeftOutNote(); !note.empty())
        printToConsole(L"%ls\n", note.c_str());
}

void reportSaveFailure(const std::wstring& what)
{
    reportRunError(Headline::save, what);
}

// Parameter files hold options and image paths: a longer one is none, and
// is refused before it fills memory (a device such as /dev/zero never ends).
constexpr size_t kMaxParameterFileBytes = size_t(16) << 20;
// How deep parameter files may name further ones: a file naming itself
// stops here rather than being read for ever.
constexpr int kMaxParameterFileDepth = 8;

enum class ParameterFile { notOpened, tooLarge, read };

// The words of the parameter file at path, appended to words. A file that
// does not open gives the system's reason in *error, when asked.
ParameterFile readParameterFile(const QString& path, QStringList& words, int* error = nullptr)
{
    const std::string native = platform::toNativePath(path.toStdWString());
    std::error_code status;
    // A folder opens as a stream that reads nothing: it is no file of words.
    if (std::filesystem::is_directory(native, status)) {
        if (error)
            *error = EISDIR;
        return ParameterFile::notOpened;
    }
    errno = 0;
    std::ifstream file(native, std::ios::binary);
    if (!file) {
        if (error)
            *error = errno != 0 ? errno : ENOENT;
        return ParameterFile::notOpened;
    }
    std::string bytes;
    char chunk[1 << 16];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        if (bytes.size() + size_t(file.gcount()) > kMaxParameterFileBytes)
            return ParameterFile::tooLarge;
        bytes.append(chunk, size_t(file.gcount()));
    }
    // Editors on other systems begin a UTF-8 text with a byte-order mark.
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    splitCommandLine(QString::fromUtf8(bytes.data() + start, int(bytes.size() - start)), words);
    return ParameterFile::read;
}

void reportParameterFailure(const QString& path, const wchar_t* reason)
{
    reportRunError(Headline::readParameters, pathSays(path.toStdWString(), reason));
}

// The outputs, checked before any work: a path that cannot be written
// fails the run at once, with the system's reason. Beside the folder's
// modes, a temporary is made where the writer makes its own: a folder
// such as /proc takes none, whoever asks.
bool outputsWritable(std::initializer_list<const std::wstring*> paths)
{
    for (const std::wstring* path : paths) {
        if (path->empty())
            continue;
        int error = platform::writableFileError(*path);
        if (error == 0)
            error = platform::ReplacingFile::probe(*path);
        if (error != 0) {
            reportSaveFailure(pathSays(*path, systemReason(error)));
            return false;
        }
    }
    return true;
}

std::wstring refusalText(OutputRefusal refusal, const std::wstring& path, OutputKind kind)
{
    switch (refusal) {
    case OutputRefusal::none:
        break;
    case OutputRefusal::photograph:
        return path + L": one of the panorama's photographs, never written over";
    case OutputRefusal::project:
        return path + L": the project file, never written over";
    case OutputRefusal::foreignFile:
        return path + (kind == OutputKind::page ? std::wstring(L": exists and is no interactive page written before")
                                                : std::wstring(L": exists and is no image of the project's format"
                                                               L" that this program wrote before")) +
               L"; an output the project stores replaces no other file";
    case OutputRefusal::link:
        return path + L": a symbolic link; an output the project stores is never written through one";
    case OutputRefusal::otherProject:
        return path + L": an output this program wrote for another project; an output the project stores "
                      L"replaces only the project's own";
    case OutputRefusal::noProject:
    case OutputRefusal::bitmap:
    case OutputRefusal::unproven:
        return outputRefusalText(refusal, path, kind);
    }
    return {};
}

// One output of a run and how it is checked.
struct CheckedOutput {
    const std::wstring& path;
    OutputKind kind;
    int32_t format;
};

// Every output through the guard, before any work: false, with the message
// naming the first one refused. Outputs the project stores (stored) may in
// addition replace only earlier outputs of their kind.
bool outputsAllowed(const OutputGuard& guard, std::initializer_list<CheckedOutput> outputs, bool stored)
{
    for (const CheckedOutput& output : outputs) {
        if (output.path.empty())
            continue;
        const OutputRefusal refusal =
            stored ? guard.checkStored(output.path, output.kind, output.format) : guard.check(output.path);
        if (refusal != OutputRefusal::none) {
            reportSaveFailure(refusalText(refusal, output.path, output.kind));
            return false;
        }
    }
    return true;
}

// Whether the file name's extension is one of the format's own.
bool nameFitsFormat(const ImagePluginHost& host, int32_t format, const std::wstring& path)
{
    const QString name = QString::fromStdWString(path).section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = QStringLiteral("*") + name.mid(dot).toLower();
    const QString filter = QString::fromStdString(host.filterText(format));
    const QStringList patterns = filter.section(QLatin1Char('|'), 1).split(QLatin1Char(';'));
    for (const QString& pattern : patterns)
        if (pattern.trimmed().toLower() == extension)
            return true;
    return false;
}

// An image output whose name says another format than the one written is
// written all the same, and the run says which format it holds.
void noteWrittenFormat(const std::wstring& path, int32_t format, const char* why)
{
    const ImagePluginHost* host = imagePluginHost();
    if (path.empty() || !host || format < 0 || nameFitsFormat(*host, format, path))
        return;
    toErrorStream(QCoreApplication::translate("CommandLine", "%1: als %2 geschrieben, %3")
                      .arg(QString::fromStdWString(path), QString::fromStdString(host->formatName(format)),
                           QCoreApplication::translate("CommandLine", why)) +
                  QLatin1Char('\n'));
}

// Why writing an output failed: a failure in the temp folder first (the
// output's writer then only finds its data missing), else the writer's own
// reason, else the path alone. `why` is the writer's reason where the
// caller knows it; by default the image host's.
std::wstring writeFailureText(const std::wstring& path, const std::wstring* why = nullptr)
{
    const std::wstring temp = swapFailureText();
    if (!temp.empty())
        return pathSays(path,
                        said(QT_TRANSLATE_NOOP("CommandLine", "nicht geschrieben, der temporäre Ordner versagte"))) +
               L"\n" + temp;
    const ImagePluginHost* host = imagePluginHost();
    const std::wstring reason = why ? *why : host ? host->lastWriteFailureText() : std::wstring();
    return reason.empty() ? path : reason;
}

// What stands at an image path that is no file, in the command line's
// words; empty for a file. A link is named with what it leads to.
std::wstring notAnImageFile(const std::wstring& image)
{
    namespace fs = std::filesystem;
    const fs::path native = platform::toNativePath(image);
    std::error_code error;
    const fs::file_status status = fs::status(native, error);
    const char* what = nullptr;
    switch (status.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::directory: what = QT_TRANSLATE_NOOP("CommandLine", "ein Ordner, kein Bild"); break;
    case fs::file_type::fifo:
        what = QT_TRANSLATE_NOOP("CommandLine", "eine benannte Pipe (FIFO), keine Bilddatei");
        break;
    case fs::file_type::character:
    case fs::file_type::block: what = QT_TRANSLATE_NOOP("CommandLine", "ein Gerät, keine Bilddatei"); break;
    case fs::file_type::socket: what = QT_TRANSLATE_NOOP("CommandLine", "ein Socket, keine Bilddatei"); break;
    case fs::file_type::not_found:
        what = fs::is_symlink(fs::symlink_status(native, error))
                   ? QT_TRANSLATE_NOOP("CommandLine", "eine symbolische Verknüpfung, deren Ziel fehlt")
                   : QT_TRANSLATE_NOOP("CommandLine", "keine solche Datei");
        break;
    default:
        // Neither there nor missing: the system's reason (a folder on the
        // way that may not be read, say).
        return pathSays(image, systemReason(error.value()));
    }
    std::wstring text = said(what);
    if (status.type() != fs::file_type::not_found && fs::is_symlink(fs::symlink_status(native, error)))
        text += L" (" +
                QCoreApplication::translate("CommandLine", "eine symbolische Verknüpfung auf %1")
                    .arg(QString::fromStdWString(fs::read_symlink(native, error).wstring()))
                    .toStdWString() +
                L")";
    return pathSays(image, text);
}

// Whether the path leads to a pipe, a device or a socket.
bool isSpecialFile(const std::wstring& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_type type = fs::status(platform::toNativePath(path), error).type();
    return type == fs::file_type::fifo || type == fs::file_type::character || type == fs::file_type::block ||
           type == fs::file_type::socket;
}

// What stands at the -i folder's path when that is no folder, in the
// command line's words; empty for a folder (or none given).
std::wstring notAFolder(const std::wstring& folder)
{
    namespace fs = std::filesystem;
    if (folder.empty())
        return {};
    std::error_code error;
    const fs::file_status status = fs::status(platform::toNativePath(folder), error);
    if (status.type() == fs::file_type::directory)
        return {};
    if (status.type() == fs::file_type::not_found)
        return pathSays(folder,
                        said(QT_TRANSLATE_NOOP("CommandLine", "der mit -i angegebene Ordner existiert nicht")));
    if (status.type() == fs::file_type::none || status.type() == fs::file_type::unknown)
        return pathSays(folder, systemReason(error.value()));
    return pathSays(folder, said(QT_TRANSLATE_NOOP("CommandLine", "mit -i angegeben, aber kein Ordner")));
}

// A load failure in the command line's words: which file and what about it
// (the message the panorama keeps is the one its box shows), then the
// reader's reason. A file the panorama did not find may be a folder.
std::wstring loadFailureText(const std::wstring& message, const std::vector<std::wstring>& files)
{
    for (const std::wstring& file : files) {
        const std::wstring missing = PanoramaBase::loadErrorText(file, kLoadErrorMissing, {});
        if (message.compare(0, missing.size(), missing) == 0)
            if (const std::wstring what = notAnImageFile(file); !what.empty())
                return what + message.substr(missing.size());
    }
    static const struct {
        int32_t kind;
        const char* words;
    } kKinds[] = {
        {kLoadErrorMissing, QT_TRANSLATE_NOOP("CommandLine", "keine solche Datei")},
        {kLoadErrorUnknownFormat, QT_TRANSLATE_NOOP("CommandLine", "kein Bild eines bekannten Formats")},
        {kLoadErrorFailed, QT_TRANSLATE_NOOP("CommandLine", "ließ sich nicht laden")},
    };
    for (const std::wstring& file : files)
        for (const auto& kind : kKinds) {
            const std::wstring head = PanoramaBase::loadErrorText(file, kind.kind, {});
            if (!head.empty() && message.compare(0, head.size(), head) == 0)
                return pathSays(file, said(kind.words)) + message.substr(head.size());
        }
    return message;
}

// After an alignment: names on standard error the images the panorama left
// out. False, the run failing, when fewer than two images are left to
// stitch.
bool reportUnconnected(const PanoramaMultiRow& panorama)
{
    for (const InputImage* image : unconnectedImages(panorama))
        toErrorStream(QCoreApplication::translate("CommandLine", "nicht verbunden: %1")
                          .arg(QString::fromStdWString(sourcePathOf(*image))) +
                      QLatin1Char('\n'));
    const bool stitched = panorama.selectedImages.size() >= 2;
    if (!stitched)
        reportRunError(Headline::stitch,
                       said(QT_TRANSLATE_NOOP("CommandLine", "weniger als zwei Bilder hängen miteinander zusammen")));
    return stitched;
}

// Before a render: an alignment the check finds broken (a lens the views
// cannot have, views laid where their control points do not put them, a
// stretch inside the panorama no view covers) is no panorama. False, the
// run failing without an output, with the check's message, which names the
// views where it can. A poor fit alone is no broken panorama (the window
// only hints at it): photographs with some parallax still stitch. A
// stored project's own alignment (aligned false) is held to the views'
// consistency only: its lens and fit may be the user's choice.
bool reportBrokenAlignment(PanoramaMultiRow& panorama, bool aligned = true)
{
    const AlignmentFailure failure = aligned ? checkAlignment(panorama, false) : checkConsistency(panorama);
    if (failure.reason == AlignmentFailure::kNone)
        return true;
    reportRunError(Headline::stitch, failure.message);
    return false;
}

// A number as the command line takes it (the user's decimal comma too),
// else the C library's leading-number read, under the C conventions
// whatever the user's locale. "nan" reads as no number (0), as text that
// is none does: no range test would catch it.
double leadingNumber(const QString& text)
{
    if (double value = 0.0; readCommandLineNumber(text, false, value))
        return value;
    const QByteArray bytes = text.toUtf8();
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    const double value = std::strtod(bytes.constData(), nullptr);
    return std::isnan(value) ? 0.0 : value;
}

// Beyond 32 bits a value stays beyond them, outside every option's range,
// rather than wrapping into it.
int32_t leadingInteger(const QString& text)
{
    const long value = std::strtol(text.toUtf8().constData(), nullptr, 10);
    return int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Whether the argument names a project file. Only a regular file is
// opened to look: opening a named pipe would wait for a writer, and a
// device is no project.
bool namesProjectFile(const QString& argument)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::toNativePath(argument.toStdWString()), error) &&
           isProjectFile(argument.toStdWString());
}

// The path as the command line means it: relative ones against the -i
// folder when one was given, else against the process's folder.
std::wstring resolvedPath(const std::wstring& path, const std::wstring& base)
{
    if (path.empty())
        return path;
    std::filesystem::path p = platform::toNativePath(path);
    if (p.is_absolute() || base.empty())
        return std::filesystem::absolute(p).lexically_normal().wstring();
    return (std::filesystem::path(platform::toNativePath(base)) / p).lexically_normal().wstring();
}

// The document the interactive page is written for, and what its writer
// answered (0 written).
ProjectDocument* interactiveDocument = nullptr;
// -x: nobody watches the run, so the export may wait for no box.
bool interactiveUnattended = false;
// The last error an unattended run reported over the progress window (the
// load's "cannot load" box names the file).
std::wstring lastErrorText;
// The text of the last message (not a question) an unattended run
// answered on the console: a project that does not open says why in one.
std::wstring lastPromptText;
int interactiveAnswer = 0;
bool interactiveCalled = false;

// The render settings of both modes, on the panorama's options.
void applyRenderSettings(const CommandLineOptions& options, PanoramaMultiRow& panorama)
{
    PanoramaOptions& o = *panorama.options;
    o.layout.interpolationMode = uint8_t(options.interpolation);
    appSettings.stitch.interpolation = options.interpolation;
    o.adaptiveBlending = options.adaptiveBlending ? 1 : 0;
    o.fillGaps = options.fillGaps ? 2 : 0;
    appSettings.stitch.fillGaps = o.fillGaps;
    o.pixelType = kPixelRgba8;
    o.outputScale = options.renderScale;
    panorama.updateBounds(0);
    if (options.fullSphere) {
        panorama.panoramaRange.extent[0] = 0.0;
        panorama.panoramaRange.extent[1] = 360.0;
        panorama.panoramaRange.extent[2] = -90.0;
        panorama.panoramaRange.extent[3] = 90.0;
    }
    int width = 0, height = 0;
    panorama.outputSize(width, height);
    o.outputScale = limitedRenderScale(o.outputScale, width, height);
}

// The page path the interactive export is to write, empty when it cannot.
std::wstring prepareInteractiveExport(PanoramaMultiRow& panorama, const std::wstring& pagePath)
{
    int width = 0, height = 0;
    panorama.outputSize(width, height);
    return fillExportParams(panorama, width, height, 1, pagePath);
}

void reportInteractiveFailure(const std::wstring& preparedPath)
{
    // The export's own reason names the file where it gave one.
    const std::wstring why = lastInteractiveExportFailure();
    reportSaveFailure(!why.empty()          ? why
                      : preparedPath.empty() ? said(QT_TRANSLATE_NOOP("CommandLine", "die interaktive Seite ließ sich "
                                                                                      "nicht vorbereiten"))
                                             : preparedPath);
}

// Before any work: a page whose export would replace a file of another's
// beside it is refused, naming that file.
bool pageFilesAllowed(PanoramaBase& panorama, const std::wstring& page)
{
    int width = 0, height = 0;
    panorama.outputSize(width, height);
    if (page.empty() || foreignInteractivePageEntry(panorama, width, height, page).empty())
        return true;
    reportSaveFailure(lastInteractiveExportFailure());
    return false;
}

// A written page that carries the project's own script says so.
void notePageScripts(const std::wstring& page)
{
    if (const std::wstring note = interactivePageScriptNote(page); !note.empty())
        printToConsole(L"%ls\n", note.c_str());
}

// The window after new images or a new alignment.
void refreshWindow(KorvaneQT& main, MDIChildWin& window, int level)
{
    if (window.viewState)
        window.viewState->updateScrollRange();
    window.updateTitle();
    main.updateWorkflowPanel(0);
    window.invalidateView(level);
}

// What one command line asks for.
struct ParsedLine {
    CommandLineOptions options;
    bool quit = false;
    std::wstring initialFolder;
    int startMode = 2;
    std::vector<std::wstring> images;
    bool outputSeen = false;
};

// Project mode: every output the project stores, from its rendered result.
bool writeProjectOutputs(MDIChildWin& window, const ParsedLine& line)
{
    ProjectDocument& document = *window.document();
    PanoramaBase& panorama = *document.panorama;
    RenderOutputSettings& outputs = document.outputSettings;
    if (!line.outputSeen)
        return true;
    const bool anyPath = !outputs.imagePath.empty() || !outputs.hdrImagePath.empty() || !outputs.html5Path.empty();
    if (!panorama.result || !anyPath) {
        reportSaveFailure(anyPath ? said(QT_TRANSLATE_NOOP("CommandLine", "nichts wurde berechnet (-pR, und -pA für "
                                                                          "ein nicht ausgerichtetes Projekt)"))
                                  : said(QT_TRANSLATE_NOOP("CommandLine", "das Projekt nennt keine Ausgabe")));
        return false;
    }
    StreamImage* image = panorama.result.get();
    std::wstring preparedPage;
    if (!outputs.html5Path.empty()) {
        preparedPage = fillExportParams(panorama, image->getWidth(), image->getHeight(), 1, outputs.html5Path);
        if (preparedPage.empty()) {
            reportInteractiveFailure(preparedPage);
            return false;
        }
    }
    const tFOVSection& range = panorama.angleRange;
    const PanoramaExtent extent{range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    const GeoLocation* geotag = panorama.metadata ? &panorama.metadata->geotag : nullptr;
    const double heading = geotag && geotag->directionValid ? geotag->direction : 0.0;
    const std::string xmp = buildXmpPacket(appSettings.photoSphereXmp, panorama.outputProjection(), image->getWidth(),
                                           image->getHeight(), extent, heading);
    InputImage* first = panorama.metadataImage();
    ExifData* exif = first && appSettings.exportFormats.keepExif && outputs.keepExif ? first->metadata.exif.get()
                                                                                     : nullptr;
    ImagePluginHost* host = imagePluginHost();
    struct Output {
        const std::wstring& path;
        const wchar_t* status;
        int32_t format, pixelType, colorSpace;
        int32_t& lastFormat;
    };
    const Output images[] = {
        {outputs.imagePath, L"Speichern als Bild...", outputs.ldrFormat, outputs.ldrPixelType, outputs.ldrColorSpace,
         panorama.state->lastLdrFormat},
        {outputs.hdrImagePath, L"Speichern als HDR-Bild...", outputs.hdrFormat, outputs.hdrPixelType,
         outputs.hdrColorSpace, panorama.state->lastHdrFormat},
    };
    for (const Output& out : images) {
        if (out.path.empty())
            continue;
        uiProgressStatus(out.status);
        clearSwapFailure();
        if (!host || !host->save(image, exif, double(outputs.resolution), out.path, out.format, xmp.c_str(),
                                 out.pixelType, out.colorSpace, panorama.colorManagement.get(), &panorama.tonemap,
                                 true, false, &panorama.options->projectId)) {
            reportSaveFailure(writeFailureText(out.path));
            return false;
        }
        out.lastFormat = out.format;
    }
    if (!outputs.html5Path.empty()) {
        uiProgressStatus(L"Speichern als interaktives Panorama...");
        if (exportInteractivePanoramaDirect(document, image, 1, true, line.quit) != 0) {
            // The page and the system's reason, where the export gave one.
            const std::wstring why = lastInteractiveExportFailure();
            reportSaveFailure(why.empty() ? outputs.html5Path : why);
            return false;
        }
        notePageScripts(outputs.html5Path);
        noteMapLeftOut();
    }
    return true;
}

// The outputs project mode writes: those the command line names when it
// names any (the project's stored image settings apply to -o), else those
// the project stores, which replace no file but an earlier output of their
// kind. Checked before any work; false, with the message, when one may not
// be written.
bool chooseProjectOutputs(ProjectDocument& document, const std::wstring& projectFile, const ParsedLine& line)
{
    RenderOutputSettings& outputs = document.outputSettings;
    const bool named = !line.options.imageOutputPath.empty() || !line.options.html5OutputPath.empty();
    if (named) {
        outputs.imagePath = line.options.imageOutputPath;
        outputs.hdrImagePath.clear();
        outputs.html5Path = line.options.html5OutputPath;
    }
    // A stored output outside the project's folder is written (a project of
    // the user's often keeps its panoramas elsewhere), but said first.
    if (!named)
        for (const std::wstring* stored : {&outputs.imagePath, &outputs.hdrImagePath, &outputs.html5Path})
            if (outsideProjectFolder(*stored, projectFile))
                toErrorStream(QString::fromStdWString(outsideProjectFolderNote(*stored, projectFile)) +
                              QLatin1Char('\n'));
    const OutputGuard guard(*document.panorama, projectFile);
    if (!outputsAllowed(guard,
                        {{outputs.imagePath, OutputKind::image, outputs.ldrFormat},
                         {outputs.hdrImagePath, OutputKind::image, outputs.hdrFormat},
                         {outputs.html5Path, OutputKind::page, -1}},
                        !named))
        return false;
    if (!outputsWritable({&outputs.imagePath, &outputs.hdrImagePath, &outputs.html5Path}))
        return false;
    if (!pageFilesAllowed(*document.panorama, outputs.html5Path))
        return false;
    if (named)
        noteWrittenFormat(outputs.imagePath, outputs.ldrFormat,
                          QT_TRANSLATE_NOOP("CommandLine", "dem Bildformat des Projekts"));
    return true;
}

bool runProjectMode(KorvaneQT& main, QStringList& arguments, const QString& projectArgument, bool& failed)
{
    main.startPending = false;
    const std::wstring projectFile = resolvedPath(projectArgument.toStdWString(), {});

    ParsedLine line;
    bool projectSeen = false;
    bool valuesAccepted = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1Char('-'))) {
            // The project opens once, from the first or the last argument.
            if (a == projectArgument && !projectSeen && (i == 0 || i == arguments.size() - 1))
                projectSeen = true;
            else
                noteIgnored(a, Ignored::furtherFile);
            continue;
        }
        if (!commandLineValueAccepted(arguments, i, true))
            valuesAccepted = false;
        if (a == QLatin1String("-x")) {
            line.quit = true;
        } else if (a.startsWith(QLatin1String("-p"))) {
            notePanoramaOption(arguments, i);
            parsePanoramaOption(line.options, a, arguments, i);
        } else if (a == QLatin1String("-i")) {
            if (commandLineValueFollows(arguments, i, false)) {
                noteIgnored(a + QLatin1Char(' ') + arguments[i + 1], Ignored::imageListOnly);
                ++i;
            } else {
                noteIgnored(a, Ignored::imageListOnly);
            }
        } else if (a == QLatin1String("-mm") || a == QLatin1String("-ms") || a == QLatin1String("-md") ||
                   a == QLatin1String("-P")) {
            noteIgnored(a, Ignored::imageListOnly);
        } else if (a.startsWith(QLatin1String("-o"))) {
            line.outputSeen = true;
            if (commandLineValueFollows(arguments, i, false)) {
                ++i;
                // The project named once more is never an output.
                if (arguments[i] != projectArgument) {
                    const std::wstring path = resolvedPath(arguments[i].toStdWString(), {});
                    (a == QLatin1String("-oi") ? line.options.html5OutputPath : line.options.imageOutputPath) = path;
                }
            }
        } else {
            noteIgnored(a, isHelpRequest(arguments, i) ? Ignored::helpNotFirst : Ignored::unknownOption);
        }
    }
    // A value the line got wrong is said before the project opens.
    if (!valuesAccepted) {
        failed = true;
        return line.quit;
    }
    // The project file is known before it opens, its photographs after.
    if (!outputsWritable({&line.options.imageOutputPath, &line.options.html5OutputPath}) ||
        !outputsAllowed(OutputGuard({}, projectFile),
                        {{line.options.imageOutputPath, OutputKind::image, -1},
                         {line.options.html5OutputPath, OutputKind::page, -1}},
                        false)) {
        failed = true;
        return line.quit;
    }
    lastPromptText.clear();
    main.loadProject(projectFile, false, false);

    MDIChildWin* window = main.currentDocumentWindow();
    ProjectDocument* document = window ? window->document() : nullptr;
    auto* panorama = document ? dynamic_cast<PanoramaMultiRow*>(document->panorama.get()) : nullptr;
    const bool opened = document && document->state.hasProjectFile && document->panorama &&
                        !document->panorama->images.empty();
    if (!opened) {
        // The project's loading said why in its box, answered on the
        // console: the reason goes with the file's name.
        QStringList reason = QString::fromStdWString(lastPromptText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        reason.removeAll(QString::fromStdWString(projectFile));
        const QString why = reason.join(QLatin1Char('\n')).trimmed();
        reportRunError(Headline::loadProject, why.isEmpty() ? projectFile : pathSays(projectFile, why.toStdWString()));
        failed = true;
        return line.quit;
    }
    if (line.outputSeen && !chooseProjectOutputs(*document, projectFile, line)) {
        failed = true;
        return line.quit;
    }
    if (panorama) {
        if (!line.options.imageOutputPath.empty())
            panorama->name = line.options.imageOutputPath;
        if (line.options.align) {
            applyCommandLineOptions(line.options, *window, *panorama);
            if (!reportUnconnected(*panorama) || !reportBrokenAlignment(*panorama)) {
                failed = true;
                return line.quit;
            }
        }
        if (!line.options.align && document->state.stage >= 10 && line.options.render &&
            !reportBrokenAlignment(*panorama, false)) {
            failed = true;
            return line.quit;
        }
        if (document->state.stage >= 10 && line.options.render) {
            applyRenderSettings(line.options, *panorama);
            clearSwapFailure();
            beginProgress(1, nullptr);
            const bool rendered = panorama->renderToFile() && panorama->result;
            endProgress();
            if (rendered) {
                panorama->renderedRange = panorama->panoramaRange;
            } else if (const std::wstring temp = swapFailureText(); !temp.empty()) {
                reportSaveFailure(
                    said(QT_TRANSLATE_NOOP("CommandLine", "nichts wurde berechnet, der temporäre Ordner versagte")) +
                    L"\n" + temp);
                failed = true;
                return line.quit;
            }
        }
    }
    {
        const ProgressScope progress(1, nullptr);
        interactiveDocument = document;
        if (!writeProjectOutputs(*window, line))
            failed = true;
    }
    // A window that stays open shows the render as "Berechnen" leaves it.
    if (!line.quit && line.options.render && document->state.stage >= 10)
        main.showRenderedPanorama(*window);
    return line.quit;
}

bool runImageMode(KorvaneQT& main, QStringList& arguments, bool& failed)
{
    ParsedLine line;
    int parameterFiles = 0;
    bool valuesAccepted = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        if (!a.startsWith(QLatin1Char('-'))) {
            line.images.push_back(a.toStdWString());
            continue;
        }
        if (!commandLineValueAccepted(arguments, i, false))
            valuesAccepted = false;
        if (a == QLatin1String("-mm")) {
            line.startMode = 2;
        } else if (a == QLatin1String("-ms")) {
            line.startMode = 0;
        } else if (a == QLatin1String("-md")) {
            line.startMode = 1;
        } else if (a == QLatin1String("-x")) {
            line.quit = true;
        } else if (a.startsWith(QLatin1String("-p"))) {
            notePanoramaOption(arguments, i);
            parsePanoramaOption(line.options, a, arguments, i);
        } else if (a == QLatin1String("-i")) {
            if (commandLineValueFollows(arguments, i, false))
                line.initialFolder = arguments[++i].toStdWString();
        } else if (a == QLatin1String("-P")) {
            if (!commandLineValueFollows(arguments, i, false))
                continue;
            const QString path = arguments[i + 1];
            QStringList words;
            int error = 0;
            const ParameterFile read = readParameterFile(path, words, &error);
            if (read == ParameterFile::notOpened) {
                // The run cannot do what the file says: it ends here, naming
                // the file, rather than taking its name for an image.
                reportParameterFailure(path, QString::fromStdString(platform::errorText(error)).toStdWString().c_str());
                failed = true;
                return line.quit || holdsQuit(arguments, i + 2, 0);
            }
            if (read == ParameterFile::tooLarge || ++parameterFiles > kMaxParameterFileDepth) {
                reportParameterFailure(
                    path, said(read == ParameterFile::tooLarge
                                   ? QT_TRANSLATE_NOOP("CommandLine", "die Datei enthält mehr als 16 MB")
                                   : QT_TRANSLATE_NOOP("CommandLine",
                                                       "Parameterdateien nennen einander mehr als 8 Stufen tief"))
                              .c_str());
                failed = true;
                return line.quit;
            }
            for (int lost = i + 2; lost < arguments.size(); ++lost)
                noteIgnored(arguments[lost], Ignored::afterParameterFile);
            // A file that names a project first or last, as a command line
            // does, opens it as a project, with the options before -P: its
            // name is no image that failed to load.
            if (line.images.empty() && valuesAccepted && !words.isEmpty()) {
                const bool first = namesProjectFile(words.first());
                if (first || namesProjectFile(words.last())) {
                    QStringList projectLine = arguments.mid(0, i);
                    if (first)
                        projectLine = QStringList{words.first()} + projectLine + words.mid(1);
                    else
                        projectLine += words;
                    const QString project = first ? projectLine.first() : projectLine.last();
                    return runProjectMode(main, projectLine, project, failed);
                }
            }
            arguments = words;
            i = -1;
        } else if (a.startsWith(QLatin1String("-o"))) {
            if (commandLineValueFollows(arguments, i, false))
                (a == QLatin1String("-oi") ? line.options.html5OutputPath : line.options.imageOutputPath) =
                    arguments[++i].toStdWString();
        } else {
            noteIgnored(a, isHelpRequest(arguments, i) ? Ignored::helpNotFirst : Ignored::unknownOption);
        }
    }
    // A value the line got wrong is said before anything is loaded.
    if (!valuesAccepted) {
        failed = true;
        return line.quit;
    }
    const std::wstring base = line.initialFolder.empty() ? std::wstring() : resolvedPath(line.initialFolder, {});
    // Every relative name is taken from the -i folder: one that is not
    // there is said first, by its name, before the outputs in it are.
    if (const std::wstring missing = notAFolder(base); !missing.empty()) {
        reportLoadFailure(missing);
        failed = true;
        return line.quit;
    }
    for (std::wstring& image : line.images)
        image = resolvedPath(image, base);
    line.options.imageOutputPath = resolvedPath(line.options.imageOutputPath, base);
    line.options.html5OutputPath = resolvedPath(line.options.html5OutputPath, base);
    if (!outputsWritable({&line.options.imageOutputPath, &line.options.html5OutputPath}) ||
        !outputsAllowed(OutputGuard(line.images, {}),
                        {{line.options.imageOutputPath, OutputKind::image, -1},
                         {line.options.html5OutputPath, OutputKind::page, -1}},
                        false)) {
        failed = true;
        return line.quit;
    }
    // Only panorama mode aligns and renders from the command line: the
    // classic single-row and the document mode open the images in their own
    // window for the user's hand. Asked to stitch there, a run that ends by
    // itself fails at once with that reason instead of after loading.
    const bool wantsStitch = line.options.align || line.options.render || !line.options.imageOutputPath.empty() ||
                             !line.options.html5OutputPath.empty();
    if (line.startMode != 2 && wantsStitch) {
        reportSaveFailure(QCoreApplication::translate("CommandLine", "%1 öffnet die Bilder, ohne sie "
                                                                     "zusammenzufügen: -pA, -pR, -o und -oi wirken im "
                                                                     "Panoramamodus (-mm)")
                              .arg(QLatin1String(line.startMode == 0 ? "-ms" : "-md"))
                              .toStdWString());
        failed = true;
        if (line.quit)
            return line.quit;
    }
    if (const ImagePluginHost* host = imagePluginHost())
        noteWrittenFormat(line.options.imageOutputPath, host->jpegIndex,
                          QT_TRANSLATE_NOOP("CommandLine", "wie -o immer schreibt"));
    if (!line.images.empty())
        appSettings.recentFiles.importDir = directoryOfPath(line.images.front());

    main.startPending = true;
    main.onNewProject();
    MDIChildWin* window = main.currentDocumentWindow();
    if (!window || !window->document())
        return line.quit;
    {
        QChildEvent done(eventType(kCommandLineDoneEvent), window);
        QCoreApplication::sendEvent(&main, &done);
    }
    main.startPending = false;

    bool loaded = false;
    // A pipe or a device is never read as an image: reading one would wait
    // for a writer or never end. With the window open it is named and left
    // out, and the others load.
    if (!line.quit) {
        std::wstring named;
        const auto special = [&named](const std::wstring& image) {
            if (!isSpecialFile(image))
                return false;
            named += (named.empty() ? L"" : L"\n") + notAnImageFile(image);
            return true;
        };
        const size_t given = line.images.size();
        line.images.erase(std::remove_if(line.images.begin(), line.images.end(), special), line.images.end());
        if (!named.empty()) {
            reportLoadFailure(named);
            failed = true;
        }
        if (given != 0 && line.images.empty())
            return line.quit;
    }
    if (line.images.empty()) {
        if (line.options.align || line.options.render || !line.options.imageOutputPath.empty())
            reportLoadFailure(said(QT_TRANSLATE_NOOP("CommandLine", "kein Bild angegeben")));
    } else {
        // A run that ends by itself is refused before it loads anything
        // when a named file is no file; with the window open the good
        // images are loaded and the window names the others.
        std::wstring unusable;
        for (const std::wstring& image : line.images) {
            if (!line.quit)
                break;
            unusable = notAnImageFile(image);
            if (!unusable.empty())
                break;
        }
        if (!unusable.empty()) {
            reportLoadFailure(unusable);
        } else {
            const QPointer<MDIChildWin> watched = window;
            {
                const ImageLoadScope loading;
                const OverrideCursorScope cursor;
                const ProgressScope progress(0, nullptr);
                main.modeIndexChanged(line.startMode == 0 ? 1 : line.startMode == 1 ? 2 : 0);
                window = main.currentDocumentWindow();
                PanoramaBase* panorama = window ? window->panorama() : nullptr;
                if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama))
                    multiRow->setDetectionQuality(line.options.detectionQuality);
                // The page's files, with the new document's export settings,
                // before the images load.
                if (panorama && line.startMode == 2 && !pageFilesAllowed(*panorama, line.options.html5OutputPath)) {
                    failed = true;
                    return line.quit;
                }
                // The run names every failure below, on the console and, when
                // the window stays open, in its box: the panorama's own box
                // would say it once more, in other words.
                std::vector<std::wstring> files = line.images;
                loaded = panorama && panorama->loadImages(files, appSettings.exifAutoRotate, nullptr,
                                                          appSettings.images.mpsr, true);
                if (!loaded) {
                    std::wstring named;
                    if (panorama)
                        for (const std::wstring& failure : panorama->loadFailures)
                            named += (named.empty() ? L"" : L"\n") + loadFailureText(failure, line.images);
                    if (named.empty())
                        named = lastErrorText.empty() ? line.images.front() : loadFailureText(lastErrorText, line.images);
                    reportLoadFailure(named);
                }
            }
            if (!watched)
                return line.quit;
            main.applyAutoFit();
            if (DocumentModeController* controller = window->modeController())
                controller->enterMode(ToolMode::ImageSelection, -1);
            window->setToolMode(ToolMode::ImageSelection);
            refreshWindow(main, *window, 6);
        }
    }
    if (!loaded) {
        failed = failed || !line.images.empty() || !base.empty() || line.options.align || line.options.render;
        return line.quit;
    }

    ProjectDocument& document = *window->document();
    auto* panorama = dynamic_cast<PanoramaMultiRow*>(document.panorama.get());
    const bool wantsOutput = !line.options.imageOutputPath.empty() || !line.options.html5OutputPath.empty();
    bool written = false;
    if (panorama && line.startMode == 2 && !panorama->images.empty()) {
        if (line.options.align) {
            applyCommandLineOptions(line.options, *window, *panorama);
            if (!reportUnconnected(*panorama) || !reportBrokenAlignment(*panorama)) {
                failed = true;
                return line.quit;
            }
        }
        if (document.state.stage >= 10 && line.options.render) {
            applyRenderSettings(line.options, *panorama);
            const ProgressScope progress(1, nullptr);
            interactiveDocument = &document;
            interactiveUnattended = line.quit;
            if (wantsOutput) {
                std::wstring preparedPage;
                if (!line.options.html5OutputPath.empty())
                    preparedPage = prepareInteractiveExport(*panorama, line.options.html5OutputPath);
                ImagePluginHost* host = imagePluginHost();
                RenderOutputSettings outputs;
                outputs.imagePath = line.options.imageOutputPath;
                outputs.html5Path = line.options.html5OutputPath;
                outputs.ldrFormat = host ? host->jpegIndex : -1;
                outputs.hdrFormat = 0;
                outputs.ldrPixelType = kPixelRgba8;
                outputs.hdrPixelType = 0x100000;
                outputs.ldrColorSpace = 11;
                outputs.hdrColorSpace = 0;
                outputs.keepExif = appSettings.exportFormats.keepExif;
                InputImage* first = panorama->metadataImage();
                outputs.resolution = outputs.keepExif && first ? int32_t(first->metadata.resolution) : 300;
                document.outputSettings.assign(outputs);
                ExifData* exif = outputs.keepExif && first ? first->metadata.exif.get() : nullptr;

                interactiveCalled = false;
                interactiveAnswer = 0;
                PanoramaBase::ImageHandOff hook;
                if (!outputs.html5Path.empty())
                    hook = &exportInteractiveHook;
                bool imageOk = true;
                clearSwapFailure();
                if (!outputs.imagePath.empty()) {
                    PanoramaSaveOptions save;
                    save.path = outputs.imagePath;
                    save.entry = outputs.ldrFormat;
                    save.outputPixelType = outputs.ldrPixelType;
                    save.colorSpace = outputs.ldrColorSpace;
                    imageOk = host && host->savePanoramaImage(*panorama, exif, double(outputs.resolution), nullptr,
                                                              save, {}, hook) != 0;
                    if (!imageOk)
                        reportSaveFailure(writeFailureText(outputs.imagePath));
                } else {
                    PluginOutSlot out = 0;
                    imageOk = panorama->saveAsImage(nullptr, nullptr, &out, hook, true, false);
                    // The page's export gives its reason once it ran.
                    const std::wstring why = interactiveCalled ? lastInteractiveExportFailure() : std::wstring();
                    if (!imageOk)
                        reportSaveFailure(writeFailureText(outputs.html5Path, &why));
                }
                const bool pageOk =
                    outputs.html5Path.empty() || (interactiveCalled && interactiveAnswer == 0 && !preparedPage.empty());
                if (imageOk && !pageOk)
                    reportInteractiveFailure(preparedPage);
                else if (pageOk && !outputs.html5Path.empty())
                    notePageScripts(outputs.html5Path);
                written = imageOk && pageOk;
            }
        }
    }
    if (wantsOutput && !written && line.startMode == 2) {
        if (!(document.state.stage >= 10 && line.options.render))
            reportSaveFailure(
                said(line.options.align
                         ? QT_TRANSLATE_NOOP("CommandLine", "die Bilder ließen sich nicht ausrichten")
                         : QT_TRANSLATE_NOOP("CommandLine", "nichts wurde berechnet (dazu braucht es -pA und -pR)")));
        failed = true;
    }
    // A window that stays open shows the render as "Berechnen" leaves it.
    if (!line.quit && line.options.render && document.state.stage >= 10)
        main.showRenderedPanorama(*window);
    return line.quit;
}

} // namespace

void printCommandLineUsage(const QString& program)
{
    printUsage(program);
}

void printToConsole(const wchar_t* format, ...)
{
    std::vector<wchar_t> buffer(10000, L'\0');
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    // A message longer than the buffer is cut at its end.
    const size_t length = n < 0 ? std::wcslen(buffer.data()) : size_t(n);
    const QByteArray utf8 = QString::fromWCharArray(buffer.data(), int(length)).toUtf8();
    platform::writeToParentConsole(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void parsePanoramaOption(CommandLineOptions& options, const QString& option, const QStringList& arguments,
                         int& index)
{
    if (option.size() < 3)
        return;
    // A following option is no value, a negative number is one.
    const bool hasValue = commandLineValueFollows(arguments, index, option[2] != QLatin1Char('i'));
    const QString value = hasValue ? arguments[index + 1] : QString();
    switch (option[2].unicode()) {
    case 'A':
        options.align = true;
        break;
    case 'R':
        options.render = true;
        break;
    case 'a':
        options.adaptiveBlending = true;
        break;
    case 'F':
        options.fillGaps = true;
        break;
    case 'h':
        options.fixedOrientation = true;
        break;
    case 'E':
        options.fullSphere = true;
        break;
    case 'f':
        if (hasValue) {
            const double f = leadingNumber(value);
            options.focalLength = f < 8.0 || f > 1200.0 ? 0.0 : f;
            ++index;
        }
        break;
    case 'l':
        if (hasValue) {
            const int32_t type = leadingInteger(value);
            options.lensType = type < 0 || type > 2 ? 0 : type;
            ++index;
        }
        break;
    case 'q':
        if (hasValue) {
            const int32_t quality = leadingInteger(value);
            options.detectionQuality = quality < 0 || quality > 3 ? 1 : quality;
            ++index;
        }
        break;
    case 'i':
        if (hasValue) {
            if (tInterpolationMode mode = Bilinear; interpolationModeFromCode(value.toStdString(), mode))
                options.interpolation = mode;
            ++index;
        }
        break;
    case 's':
        if (hasValue) {
            const double scale = leadingNumber(value);
            options.renderScale = scale > 1.0 || scale == 0.0 ? 1.0 : scale < 0.1 ? 0.1 : scale;
            ++index;
        }
        break;
    default:
        break;
    }
}

void splitCommandLine(const QString& text, QStringList& arguments)
{
    QStringList parts;
    int start = 0;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            // Any white space separates: a line end or a tab as a blank.
            if (i != start)
                parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.mid(start));
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        QString part = parts[i].trimmed();
        if (part.startsWith(QLatin1Char('"')))
            part = part.mid(1, part.size() - 2);
        if (part.isEmpty())
            parts.removeAt(i);
        else
            parts[i] = part;
    }
    arguments.append(parts);
}

void applyCommandLineFocalOptions(const CommandLineOptions& options, PanoramaOptions& o,
                                  const PanoramaMetadata& metadata)
{
    o.detectionQuality = options.detectionQuality;
    o.registrationConfig.applyQualityPreset(options.detectionQuality);
    o.layout.focalSearch = 0;
    o.layout.useExif = options.focalLength == 0.0 ? 1 : 0;
    o.mrBarrelMode = options.lensType == 0 ? 1 : options.lensType == 2 ? 4 : 3;
    o.focalLength = options.focalLength != 0.0 ? options.focalLength : 40.0;
    o.focalMode = options.focalLength != 0.0 ? 1 : 0;
    o.focalNoticeShown = 1;
    o.layout.layoutValid = 1;
    if (options.focalLength == 0.0 && metadata.focalLength35mm != 0.0) {
        double f = metadata.focalLength35mm;
        o.focalLength = o.layout.layoutFocalLength = f;
        o.layout.focalSearch = 1;
        o.focalMode = 1;
        if (o.layout.useConverter && o.layout.converterFactor != 0) {
            f *= double(o.layout.converterFactor) / 1000.0;
            o.focalLength = o.layout.layoutFocalLength = f;
        }
        o.layout.focalRange = f < 13.0 ? 50 : f < 20.0 ? 30 : 15;
    }
    o.fixedOrientation = options.fixedOrientation ? 1 : 0;
}

void applyCommandLineOptions(const CommandLineOptions& options, MDIChildWin& window, PanoramaMultiRow& panorama)
{
    panorama.rollBackToStage2();
    panorama.state->stage = 1;
    panorama.setDetectionQuality(options.detectionQuality);
    applyCommandLineFocalOptions(options, *panorama.options, *panorama.metadata);

    const bool fisheye = panorama.options->mrBarrelMode == 3 || panorama.options->mrBarrelMode == 4;
    KorvaneQT* main = mainWindow;
    {
        const ProgressScope progress(0, nullptr);
        if (main)
            main->beginBusy();
        window.invalidateView(6);
        panorama.alignImages(true, true, fisheye, false, true, false, false);
        if (main)
            main->endBusy();
    }
    if (main)
        main->updateWorkflowPanel(0);
    if (window.viewState)
        window.viewState->updateScrollRange();
    window.updateTitle();
    window.setToolMode(ToolMode::None);
    if (window.renderer)
        window.renderer->overlay.upToDate = false;
    if (window.imageManager)
        window.imageManager->setDocumentMode(panorama.kind, 0);
    if (window.ui && window.ui->DisplayModeTab && window.ui->View2DTab)
        window.ui->DisplayModeTab->setCurrentWidget(window.ui->View2DTab);
    window.invalidateView(0);
}

double limitedRenderScale(double scale, int width, int height)
{
    const int larger = std::max(width, height);
    return larger > 65535 ? scale * 65535.0 / double(larger) : scale;
}

void exportInteractiveHook(int32_t, KvRenderer::StreamImage* image)
{
    interactiveCalled = true;
    interactiveAnswer = interactiveDocument
                            ? exportInteractivePanoramaDirect(*interactiveDocument, image, 1, true, interactiveUnattended)
                            : 1;
    if (interactiveAnswer == 0)
        noteMapLeftOut();
}

namespace {

bool holdsQuit(const QStringList& arguments, int from, int depth)
{
    for (int i = from; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-x"))
            return true;
        // A parameter file that opens replaces what follows it, and may
        // name another one.
        if (arguments[i] == QLatin1String("-P") && i + 1 < arguments.size() && depth < kMaxParameterFileDepth) {
            QStringList words;
            if (readParameterFile(arguments[i + 1], words) != ParameterFile::notOpened)
                return holdsQuit(words, 0, depth + 1);
        }
    }
    return false;
}

} // namespace

bool isHelpRequest(const QStringList& arguments, int first)
{
    if (first >= arguments.size())
        return false;
    const QString& a = arguments[first];
    return (a.size() >= 2 && a.startsWith(QLatin1String("-h"))) || a == QLatin1String("--help");
}

bool isUnattendedCommandLine(const QStringList& arguments)
{
    return arguments.size() >= 2 && holdsQuit(arguments, 1, 0);
}

// --- Errors shown in the window -------------------------------------------

namespace {

// The errors the run printed, in order.
std::vector<std::wstring>& runErrors()
{
    static std::vector<std::wstring> errors;
    return errors;
}

// The first line of each error: on standard output the same in every
// language (the scripts that read it key on it), in the user's language
// beside it.
struct HeadlineText {
    const wchar_t* console;
    const char* source;
};
constexpr HeadlineText kHeadlines[] = {
    {L"Error loading images", QT_TRANSLATE_NOOP("CommandLine", "Fehler beim Laden der Bilder")},
    {L"Error loading project", QT_TRANSLATE_NOOP("CommandLine", "Fehler beim Laden des Projekts")},
    {L"Error reading parameters", QT_TRANSLATE_NOOP("CommandLine", "Fehler beim Lesen der Parameter")},
    {L"Error stitching panorama", QT_TRANSLATE_NOOP("CommandLine", "Fehler beim Zusammenfügen des Panoramas")},
    {L"Error saving panorama!", QT_TRANSLATE_NOOP("CommandLine", "Fehler beim Speichern des Panoramas!")},
    {L"Error: the temp folder cannot be used",
     QT_TRANSLATE_NOOP("CommandLine", "Fehler: Der temporäre Ordner lässt sich nicht nutzen")},
};

// One error of the run: on the console (standard output) its headline as
// it always reads, then the lines naming what failed; where the user's
// language words the headline otherwise, the whole error in that language
// on standard error as well, as the progress lines are; the window's box
// shows it in the user's language.
void reportRunError(Headline headline, const std::wstring& detail)
{
    const HeadlineText& text = kHeadlines[int(headline)];
    const std::wstring console = std::wstring(text.console) + L"\n" + detail;
    const std::wstring translated = said(text.source) + L"\n" + detail;
    printToConsole(L"%ls\n", console.c_str());
    if (translated != console)
        toErrorStream(QString::fromStdWString(translated) + QLatin1Char('\n'));
    keepCommandLineError(translated);
}

// The box may not outgrow the screen: a long list of files is cut here.
constexpr int kShownErrorLines = 30;

// A run that leaves the window open shows every error it printed in one
// box, in the console's words below a line in the user's language: a
// program started from a menu or a file manager has no console anybody
// reads. A run that ends by itself (-x) has only its console.
void showRunErrors(bool quit)
{
    const std::vector<std::wstring> errors = std::exchange(runErrors(), {});
    if (quit || errors.empty() || !mainWindow)
        return;
    QStringList lines{QCoreApplication::translate("CommandLine", "Die Befehlszeile meldet:")};
    for (const std::wstring& error : errors)
        lines << QString() << QString::fromStdWString(error).split(QLatin1Char('\n'));
    if (lines.size() > kShownErrorLines) {
        lines = lines.mid(0, kShownErrorLines);
        lines << QStringLiteral("…");
    }
    criticalBox(mainWindow, QCoreApplication::translate("QObject", "Fehler"), lines.join(QLatin1Char('\n')));
}

} // namespace

void keepCommandLineError(const std::wstring& text)
{
    runErrors().push_back(text);
}

bool runCommandLine(QStringList& arguments, bool* failed)
{
    bool failure = false;
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    lastErrorText.clear();
    runErrors().clear();
    if (isHelpRequest(arguments, 0)) {
        if (mainWindow)
            mainWindow->hide();
        printUsage(program);
        if (failed)
            *failed = false;
        return true;
    }
    bool quit = false;
    const std::wstring temp = tempFolderFailureText();
    if (!mainWindow || arguments.isEmpty()) {
        quit = false;
    } else if (!temp.empty()) {
        // Every render and most loads need the temp folder: nothing is
        // tried without it, and the folder is named with the reason.
        reportRunError(Headline::tempFolder, temp);
        failure = true;
        quit = holdsQuit(arguments, 0, 0);
    } else if (namesProjectFile(arguments.first())) {
        quit = runProjectMode(*mainWindow, arguments, arguments.first(), failure);
    } else if (namesProjectFile(arguments.last())) {
        quit = runProjectMode(*mainWindow, arguments, arguments.last(), failure);
    } else {
        quit = runImageMode(*mainWindow, arguments, failure);
    }
    interactiveDocument = nullptr;
    interactiveUnattended = false;
    showRunErrors(quit);
    if (failed)
        *failed = failure;
    return quit;
}

// --- Unattended runs ------------------------------------------------------

namespace {

void toErrorStream(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    platform::writeToErrorStream(std::string_view(utf8.constData(), size_t(utf8.size())));
}

PromptAnswer answerFromConsole(const PromptRequest& request)
{
    QString text = request.title.isEmpty() ? request.text : request.title + QStringLiteral(": ") + request.text;
    // A message (no question) is what a failed step says about itself.
    if (!(request.buttons & (QMessageBox::Yes | QMessageBox::No)))
        lastPromptText = request.text.toStdWString();
    toErrorStream(text + QLatin1Char('\n'));
    PromptAnswer answer;
    if (request.buttons & QMessageBox::No)
        answer.button = QMessageBox::No;
    else if (request.buttons & QMessageBox::Cancel)
        answer.button = QMessageBox::Cancel;
    else if (request.buttons & QMessageBox::Ok)
        answer.button = QMessageBox::Ok;
    return answer;
}

ConsoleProgress* consoleProgress = nullptr;
// Loading tasks report their status from the pool's threads at once: the
// progress line and its state are one thread's at a time.
std::mutex consoleProgressMutex;

void writeProgressLine(const std::string& line)
{
    if (!line.empty())
        platform::writeToErrorStream(line);
}

} // namespace

struct UnattendedRun::Saved {
    PromptHandler prompt;
    ModalRunner modal;
    UiInterfaceCallbacks ui;
    UiProgressCallbacks progress;
    ConsoleProgress console;
};

UnattendedRun::UnattendedRun() : saved_(new Saved)
{
    saved_->prompt = promptHandler();
    saved_->modal = modalRunner();
    saved_->ui = coreUiCallbacks.ui;
    saved_->progress = coreUiCallbacks.progress;
    {
        const std::lock_guard<std::mutex> lock(consoleProgressMutex);
        consoleProgress = &saved_->console;
    }

    setPromptHandler(&answerFromConsole);
    setModalRunner([](QDialog& dialog) {
        toErrorStream(dialog.windowTitle() + QLatin1Char('\n'));
        dialog.reject();
        return int(QDialog::Rejected);
    });
    UiInterfaceCallbacks& ui = coreUiCallbacks.ui;
    ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
        PromptRequest request;
        request.title = QString::fromStdWString(coreText(title));
        request.text = QString::fromStdWString(coreText(text));
        request.buttons = QMessageBox::Ok;
        return int(prompt(request).button);
    };
    ui.questionBox = [](const wchar_t* text, const wchar_t* title) {
        PromptRequest request;
        request.title = QString::fromStdWString(coreText(title));
        request.text = QString::fromStdWString(coreText(text));
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        return prompt(request).button == QMessageBox::Yes ? kQuestionYes : kQuestionNo;
    };
    // The window's question, answered on the console: it says what stands
    // at the path when that is no file, as for the project's own images.
    ui.relocateMissingImage = [](const std::wstring& path, std::wstring& folder) {
        relocateMissingImage(nullptr, path, folder);
    };
    ui.askHdrMode = [] {
        const int32_t strategy = appSettings.hdr.hdrStrategy;
        return strategy == 3 ? int32_t(1) : strategy;
    };
    UiProgressCallbacks& progress = coreUiCallbacks.progress;
    progress.errorOverProgress = [](const wchar_t* text, const wchar_t* title) {
        lastErrorText = text ? text : L"";
        if (coreUiCallbacks.ui.criticalBox)
            coreUiCallbacks.ui.criticalBox(text, title);
        return int32_t(0);
    };
    auto status = saved_->progress.setProgressStatus;
    progress.setProgressStatus = [status](const wchar_t* text) {
        if (status)
            status(text);
        const std::lock_guard<std::mutex> lock(consoleProgressMutex);
        if (consoleProgress && text)
            writeProgressLine(consoleProgress->status(coreText(text)));
    };
    auto fraction = saved_->progress.setProgressFraction;
    progress.setProgressFraction = [fraction](double value) {
        if (fraction)
            fraction(value);
        const std::lock_guard<std::mutex> lock(consoleProgressMutex);
        if (consoleProgress)
            writeProgressLine(consoleProgress->fraction(value));
    };
}

UnattendedRun::~UnattendedRun()
{
    setPromptHandler(saved_->prompt);
    setModalRunner(saved_->modal);
    coreUiCallbacks.ui = saved_->ui;
    coreUiCallbacks.progress = saved_->progress;
    {
        const std::lock_guard<std::mutex> lock(consoleProgressMutex);
        consoleProgress = nullptr;
    }
    delete saved_;
}

std::string ConsoleProgress::line() const
{
    char head[16];
    std::snprintf(head, sizeof head, "[%3d%%] ", percent_);
    return head + QString::fromStdWString(text_).toStdString() + "\n";
}

std::string ConsoleProgress::status(const std::wstring& text)
{
    if (text == text_ || text.empty())
        return {};
    text_ = text;
    percent_ = 0;
    reported_ = 0;
    return line();
}

std::string ConsoleProgress::fraction(double value)
{
    if (!(value >= 0.0))
        return {};
    // Only a further step counts: a fraction that falls back (a new phase
    // under the same text) shows again once it passes the last line's.
    const int step = std::clamp(int(value * 100.0 + 1e-9), 0, 100) / 10 * 10;
    if (text_.empty() || step <= reported_)
        return {};
    reported_ = percent_ = step;
    return line();
}

} // namespace vdr
