#pragma once

// The state of one web export, kept between the entry's calls.

#include <cstdint>
#include <string>

namespace webtour {

struct ExportState {
    int32_t exportType = 0; // 0 interactive panorama, 1 flat zoom image
    // The JPEG quality word of the export (quality, encoder selector << 16),
    // as the settings blob carries it; stored is false when the blob held
    // none (older than version 19), and the program's own word stands.
    int32_t jpegQuality = 0;
    bool jpegQualityStored = false;
    int32_t width = 0;      // the image size, from the parameter record
    int32_t height = 0;
    bool armed = false;     // a page path was chosen; the next write consumes it
    std::wstring pagePath;
    std::wstring outputFolder; // the page's folder ending in "/", or empty
    std::wstring baseName;     // the page's file name without its extension
};

} // namespace webtour
