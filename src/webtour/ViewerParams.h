#pragma once

// The viewer's parameter file (with its controls file, the tiled image and
// the gallery) of one export.

#include <cstdint>
#include <string>

#include <QJsonObject>

namespace vdr {
struct ExportParams;
}

namespace webtour {

// What one parameter file's writing achieved.
struct ViewerParamsResult {
    // The tile callback's result when the parameter file was written, else
    // 0 (also without a callback).
    int32_t result = 0;
    // The parameter file was written.
    bool paramsWritten = false;
    // Every further file the parameter file names was written too: the
    // controls file and the hotspot bitmaps.
    bool namedFilesWritten = false;
};

// Writes the parameter file J and the controls file C into the output
// folder, has the tiled image written and, when asked for, the gallery G.
// The toolbar design of the current settings is clamped into 0..7 first and
// stays so.
ViewerParamsResult writeViewerParams(const std::wstring& tileFolderText, const std::wstring& outputFolder,
                                     const std::wstring& tileNameText, const std::wstring& paramsName,
                                     const std::wstring& controlsName, const std::wstring& galleryName,
                                     const vdr::ExportParams& params);

// The parameter file's text for the viewer object: the assignment, the
// members in ascending key order and the two closing braces.
std::string viewerParamsText(const QJsonObject& viewer, bool unquote);

// The id of the panorama, from the parameter file's name: the file name
// without an extension of at most five characters.
std::wstring nodeIdOf(const std::wstring& paramsName);

// "%.Nf" of the value with a decimal point, whatever the locale.
std::string formatFixed(double value, int decimals);

// Whether a hotspot of this kind shows a picture the parameter file
// publishes beside the page.
bool isBitmapKind(int32_t kind);

// The name a hotspot's picture is published under beside the page: its
// file name, "krv_" before it for a picture built into the program (a
// path beginning with ':').
std::wstring publishedBitmapName(const std::wstring& path);

} // namespace webtour
