#pragma once

// The viewer's parameter file (with its controls file, the tiled image and
// the gallery) of one export.

#include <string>

namespace vdr {
struct ExportParams;
}

namespace webtour {

// Writes the parameter file J and the controls file C into the output
// folder, has the tiled image written and, when asked for, the gallery G.
// False when any of them could not be written.
bool writeViewerParams(const std::wstring& tileFolderText, const std::wstring& outputFolder,
                       const std::wstring& tileNameText, const std::wstring& paramsName,
                       const std::wstring& controlsName, const std::wstring& galleryName,
                       const vdr::ExportParams& params);

} // namespace webtour
