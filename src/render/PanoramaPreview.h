#pragma once

// The whole current panorama, scaled down by nearest neighbour, into a
// small RGBA 8-bit destination: the project file's thumbnail and the
// overview thumbnail widget's picture. It shows what the document view
// shows at the panorama's stage: the rendered result when there is one,
// the single-row input images with their colour tables before that, and
// for multi-row panoramas before rendering the spherical preview of the
// selected images.
//
// Runs on the controlling thread (the GUI thread, or a batch run's own),
// which owns the shared preview buffers of the spherical branch.

#include <cstdint>

#include "image/Geometry.h"

namespace vdr {

class PanoramaBase;
class RenderDestination;

// The mode of small stand-alone pictures (the project thumbnail).
inline constexpr int32_t kPreviewModeThumbnail = 12;

// Draws the panorama into `area` of the destination: its left and top
// place the picture, its width and height are the picture's size. A
// destination without 4 bytes per pixel, a busy multi-row panorama and a
// panorama without a canvas size draw nothing.
void renderPanoramaPreview(PanoramaBase& panorama, RenderDestination& destination, const trect& area,
                           int32_t mode);

// Creates the shared preview buffers of the spherical branch, or resizes
// them to the destination's width and height.
void ensurePreviewBuffers(RenderDestination& destination);

namespace testing {
// The shared buffers' size (0 x 0 before the first use).
void previewBufferSize(int32_t& width, int32_t& height);
} // namespace testing

} // namespace vdr
