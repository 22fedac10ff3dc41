#pragma once

// A multi-row panorama aligned headless as the command line aligns a set
// of files: its own state, options (an 8-bit render without gap filling at
// full scale) and metadata; the files loaded, the Exif focal length applied
// and the images aligned.

#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"

namespace korvane::test {

struct HeadlessMultiRow {
    explicit HeadlessMultiRow(const std::wstring& name)
        : panorama(name, 1, &state, &options, &metadata, vdr::PanoramaMultiRow::PreviewCallback{})
    {
    }

    // False when the files do not load; the alignment's outcome is the
    // state's stage (10 when aligned).
    bool loadAndAlign(std::vector<std::wstring> files)
    {
        if (!panorama.loadImages(files, true, nullptr, -1, true))
            return false;
        vdr::applyExifFocalLength(options, metadata, true);
        panorama.alignImages(true, true, false, false, true, false, false);
        return true;
    }

    vdr::PanoramaState state;
    vdr::PanoramaOptions options = [] {
        vdr::PanoramaOptions o;
        o.pixelType = vdr::kPixelRgba8;
        o.fillGaps = 0;
        o.outputScale = 1.0;
        return o;
    }();
    vdr::PanoramaMetadata metadata;
    vdr::PanoramaMultiRow panorama;
};

} // namespace korvane::test
