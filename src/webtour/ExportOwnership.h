#pragma once

// Whose files an export may replace. An export writes a fixed family of
// files and one folder beside its page: the page, the parameter and controls
// files, the viewer script, the gallery file, the copied logo, sound and
// hotspot pictures, the map's marker images and the tile folder. Each of them
// that already exists must be this program's own earlier export (or, for a
// copy, the same content): a page path, whether a project stores it or the
// user names it, never replaces a file of the user's that happens to carry
// one of those names. Asked before anything is written.

#include <string>

namespace vdr {
struct ExportParams;
}

namespace webtour {

struct AppletSettings;
struct OutputNames;

// The first path in `folder` that the export of `names` with `settings`
// would replace and that is no earlier export's; empty when there is none.
// `programFolder` holds the viewer script the export copies.
std::wstring foreignExportEntry(const std::wstring& folder, const OutputNames& names, const AppletSettings& settings,
                                const vdr::ExportParams& params);

// Whether the file is a viewer file this program writes (a parameter,
// controls or gallery file): it begins with the files' assignment prefix.
bool isOwnViewerFile(const std::wstring& path);
// Whether the file is a page this program writes: an HTML page that starts
// the viewer script.
bool isOwnPage(const std::wstring& path);

// Which of the project's own scripts the export's page carries: 1 the close
// button's, 2 a custom context-menu entry's (a sum of both).
int ownScriptsOf(const AppletSettings& settings);

} // namespace webtour
