#pragma once

// The command-line mode: one project or a list of images named on the
// program's command line is opened, can be aligned, rendered and saved with
// the options given, and the program can end by itself afterwards. Runs on
// the GUI thread after the main window is shown, before the event loop.

#include <cstdint>
#include <string>

#include <QStringList>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class MDIChildWin;
class PanoramaMultiRow;
class PanoramaMetadata;
class PanoramaOptions;

// The panorama options of one command line.
struct CommandLineOptions {
    bool align = false;                // -pA
    bool render = false;               // -pR
    double focalLength = 0.0;          // -pf, millimetres; 0 takes the Exif focal length
    int32_t lensType = 0;              // -pl: 0 regular, 1 full-frame fisheye, 2 circular fisheye
    int32_t detectionQuality = 1;      // -pq, 0 to 3
    int32_t interpolation = 1;         // -pi, a tInterpolationMode
    bool adaptiveBlending = false;     // -pa
    double renderScale = 1.0;          // -ps, 0.1 to 1.0
    bool fillGaps = false;             // -pF
    bool fixedOrientation = false;     // -ph
    bool fullSphere = false;           // -pE
    std::wstring imageOutputPath;      // -o
    std::wstring html5OutputPath;      // -oi
};

// Writes the formatted message (printf conventions, wide arguments, at most
// 10,000 characters) to the console of the process that started the
// program, as UTF-8. Without one the text is dropped and nothing fails.
void printToConsole(const wchar_t* format, ...);

// Writes the usage text, line by line, in the user's language; `program`
// is the program's path as the process was called.
void printCommandLineUsage(const QString& program);

// Keeps an error the running command line printed (on either stream) for
// the window: a run that leaves the window open shows every one of them in
// one box once its work is done.
void keepCommandLineError(const std::wstring& text);

// Applies the -p option `option` (arguments[index]); a value it takes is
// arguments[index + 1], and index then moves onto it. A value beyond the
// last argument is ignored; the option's flag, where it has one, is set.
void parsePanoramaOption(CommandLineOptions& options, const QString& option, const QStringList& arguments,
                         int& index);

// Splits a parameter file's text into arguments appended to the list:
// white space outside double quotes (blanks, tabs, line ends) separates; each argument is trimmed, a quoted
// one loses its first and last character, empty ones are dropped.
void splitCommandLine(const QString& text, QStringList& arguments);

// The focal-length options the alignment starts from: the detection
// quality and its preset, the lens model, the given or the Exif 35-mm
// focal length (times a converter factor), its search range and the
// fixed-orientation flag.
void applyCommandLineFocalOptions(const CommandLineOptions& options, PanoramaOptions& panoramaOptions,
                                  const PanoramaMetadata& metadata);

// Resets the panorama to its first stage, sets the alignment options and
// aligns, then brings the window up to date.
void applyCommandLineOptions(const CommandLineOptions& options, MDIChildWin& window, PanoramaMultiRow& panorama);

// The render scale that keeps the larger side of an output of width x
// height at scale `scale` within 65535 pixels.
double limitedRenderScale(double scale, int width, int height);

// Called by the render-and-save pass with the rendered image: writes the
// interactive page of the command line's document from it.
void exportInteractiveHook(int32_t command, KvRenderer::StreamImage* image);

// True when arguments[first] asks for the usage text: "--help", or anything
// beginning with "-h".
bool isHelpRequest(const QStringList& arguments, int first = 1);

// True when the arguments (program path first), or the parameter file a -P
// names, hold -x: the run is to end by itself and nobody is there to answer.
bool isUnattendedCommandLine(const QStringList& arguments);

// Works through the arguments (the first is the program path; the list is
// changed). True when the program is to end without the event loop (-x or
// help). `failed`, when given, becomes true when images did not load, the
// project did not open, an output was not written, or an output was asked
// for while nothing was rendered.
bool runCommandLine(QStringList& arguments, bool* failed = nullptr);

// While it lives, nobody is asked anything: every prompt is answered from
// the console (its title and text on standard error, the answer No, or
// Cancel where there is no No), every modal dialog is rejected at once, a
// missing image is not looked for and exposure stacks merge by the stored
// HDR strategy. Long work reports on standard error (see ConsoleProgress).
// The previous handlers come back at the end.
class UnattendedRun {
public:
    UnattendedRun();
    ~UnattendedRun();
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

private:
    struct Saved;
    Saved* saved_;
};

// The progress line of an unattended run, "[ 40%] <status>": given the new
// status text or fraction (negative: unknown), the line to write, empty
// when neither the text changed nor the fraction passed a further 10 %.
class ConsoleProgress {
public:
    std::string status(const std::wstring& text);
    std::string fraction(double value);

private:
    std::string line() const;
    std::wstring text_;
    int percent_ = 0;
    int reported_ = -1;
};

} // namespace vdr
