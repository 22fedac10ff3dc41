#pragma once

// The demo project: the eight views of the sample set's layout in one row
// (45 degrees apart, 60 degrees wide, 400 x 300 pixels) of a textured
// sphere, written as JPEG files through the image plug-in host, loaded
// into a multi-row document, aligned, and saved as "demo.krv" beside
// them. Needs the started core with the image plug-in host.

#include <memory>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"

namespace korvane::test {

inline constexpr int32_t demoViewWidth = 400;
inline constexpr int32_t demoViewHeight = 300;
inline constexpr int demoViewCount = 8;

// `folder` ends in "/"; the project's path, or an error text starting
// with "error: ".
inline std::wstring writeDemoProject(const std::wstring& folder)
{
    std::vector<PinholeView> views;
    for (int k = 0; k < demoViewCount; ++k)
        views.push_back({45.0 * k, 0.0, 0.0, 60.0});
    std::vector<std::wstring> files = writeSphereJpegViews(views, demoViewWidth, demoViewHeight, 5, folder);
    auto document = std::make_unique<vdr::ProjectDocument>(L"demo", 1, vdr::kPanoramaMultiRow, nullptr);
    document->options.pixelType = vdr::kPixelRgba8;
    document->options.layout.interpolationMode = 1;
    document->options.fillGaps = 1;
    document->options.outputScale = 1.0;
    auto& panorama = dynamic_cast<vdr::PanoramaMultiRow&>(*document->panorama);
    if (!panorama.loadImages(files, true, nullptr, -1, true) || int(panorama.images.size()) != demoViewCount)
        return L"error: the views did not load";
    panorama.alignImages(true, true, false, false, true, false, false);
    if (document->state.stage < 10)
        return L"error: the views did not align";
    panorama.updateBounds(0);
    const std::wstring path = folder + L"demo.krv";
    if (!vdr::saveProject(path, document.get()))
        return L"error: the project was not written";
    return path;
}

} // namespace korvane::test
