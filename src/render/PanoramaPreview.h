#pragma once

// The preview renderer's entry for callers outside the preview: renders the
// panorama into a destination over `area`. Until the preview renderer
// itself is built the picture is the options' completion colour, opaque.

#include <cstdint>

#include "image/Geometry.h"

namespace vdr {

class PanoramaBase;
class RenderDestination;

// The mode of small stand-alone pictures (the project thumbnail).
inline constexpr int32_t kPreviewModeThumbnail = 12;

void renderPanoramaPreview(PanoramaBase& panorama, RenderDestination& destination, const trect& area,
                           int32_t mode);

} // namespace vdr
