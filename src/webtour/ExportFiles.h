#pragma once

// Writing one web viewer export into the chosen folder: the viewer script,
// the logo and the sound, the viewer's files, the tiled image and the HTML
// page; then the report.

#include <cstdint>
#include <functional>
#include <string>

#include <QJsonObject>

class QWidget;

namespace vdr {
struct ExportParams;
}

namespace webtour {

struct AppletSettings;

// Writes the whole file through a replacing file: a failed write leaves the
// previous file as it was.
bool writeTextFile(const std::wstring& path, const std::string& text);

// The names of one export, from the page's base name B and the parameter
// files' extension E (".js" or ".json").
struct OutputNames {
    std::wstring page;     // B + ".html"
    std::wstring params;   // B + E
    std::wstring controls; // B + "_controls" + E
};
OutputNames makeOutputNames(const std::wstring& baseName, const std::wstring& extension);
// The folder the tiled image goes into: F + J's name without extension +
// "_tiles".
std::wstring tilesFolderName(const std::wstring& folder, const std::wstring& paramsName);

// The name without its extension (the text after the last dot of its last
// part).
std::wstring withoutExtension(const std::wstring& name);
// The base of the tile and preview names of a new export into `folder`: the
// page's base B unless the earlier parameter file there names tiles of B,
// then B + "-2" (and the other way round). The tiles of two exports thus
// never share a name, so that until the new parameter file replaces the
// earlier one the earlier page finds its own tiles, and after it the new
// page its own.
std::wstring tileGenerationFor(const std::wstring& folder, const OutputNames& names);
// After the tiled export wrote `generation`'s tiles into folder +
// generation + "_tiles": the folder takes the page's name (base + "_tiles"),
// the thumbnail the page's name (the gallery's and the page's convention),
// and every "src" of the panorama's image description follows. False when
// the folder could not be renamed.
bool adoptTileGeneration(const std::wstring& folder, const std::wstring& reference, const std::wstring& generation,
                         const std::wstring& base, QJsonObject& panorama);
// The gallery file's name for the settings' extension.
std::wstring galleryFileName(bool extensionJson);
// The viewer script in the program folder ("KorvaneViewer" next to the
// program).
std::wstring viewerScriptPath(const std::wstring& programFolder);

// Whether the file can be opened for reading and writing. A file created
// by the check is removed again. On failure the error box is shown when a
// parent is given.
bool checkWritable(const std::wstring& path, QWidget* parent);
// The size in bytes, 0 for a missing file.
int64_t fileSize(const std::wstring& path);
// The sizes of the regular files directly inside the folder.
int64_t folderSize(const std::wstring& folder);

// UTF-8 text with every "<...>" tag removed.
std::string stripHtmlTags(const std::string& utf8);
// J as it goes into the page: as a relative address in an HTML attribute,
// and as a JavaScript string literal's content.
std::string urlAttributeOf(const std::wstring& relativePath);
std::string jsStringContentOf(const std::wstring& text);

// Writes the HTML page for the parameter file J; false when it could not be
// written (the previous page, if any, stays).
bool writeHtmlPage(const std::wstring& pagePath, const std::wstring& paramsName, const vdr::ExportParams& params,
                   const AppletSettings& settings);

// The size lines of a written export (sizes in whole KB, truncated) and
// their total in KB.
std::wstring exportReport(const std::wstring& folder, const OutputNames& names, const AppletSettings& settings,
                          int64_t* totalKb);

// The kinds of file a project may name for publishing with the page.
enum class PublishedKind { Script, Image, Sound };
// True when the file's content is of the kind (an image Qt reads; MP3,
// Ogg, WAV, FLAC or MP4 by its leading bytes; a script is not checked).
bool isOfKind(const std::wstring& path, PublishedKind kind);
// Copies `source` to `target` when its content is of the kind: the target
// is removed first and gets owner write permission. A file copied onto
// itself is left alone. False for a failed copy or a refused source.
bool copyPublishedFile(const std::wstring& source, const std::wstring& target, PublishedKind kind);

// How the written page is opened in the browser; tests install a recorder.
// An empty handler brings back the desktop's default action.
using OpenPageHandler = std::function<void(const std::wstring& path)>;
void setOpenPageHandler(OpenPageHandler handler);

} // namespace webtour
