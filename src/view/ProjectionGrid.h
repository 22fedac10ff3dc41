#pragma once

// The graticule thumbnails of the projection presets: a 10-degree grid of
// the sphere drawn in a preset's projection on a dark grey background, into
// an RGBA 8-bit stream image the caller keeps between calls.
// The transverse kinds follow closed formulas; the others map the grid's
// directions into the preset's projection.

#include <cstdint>
#include <memory>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class LineDrawer;
struct ViewSettings;

inline constexpr uint32_t kProjectionGridBackground = 0x00444444u;
// Grey at half transparency, blended over the background.
inline constexpr uint32_t kProjectionGridLine = 0x80888888u;

// The graticule of a transverse kind (32, 4096, 8192, 0x4000, 0x8000) in a
// width x height image: meridians and parallels every 10 degrees, segments
// that jump across the wrap left out, and for the transverse spherical,
// Miller and Gall kinds a border line at the left and the right edge.
void drawTransverseGraticule(int32_t kind, int32_t width, int32_t height, LineDrawer& drawer);

// The preset's grid into `grid` (kept when it already has the preset's
// thumbnail size, else replaced). False without a size.
bool renderProjectionGrid(std::unique_ptr<KvRenderer::StreamImage>& grid, int32_t kind, const ViewSettings& preset);

// The widest field of view the grid of a Pannini preset shows, in degrees:
// 0.95 x 2 acos(-1 / d) above d = 1, else 0.95 x 2 acos(-d).
double panniniGridFovLimit(double d);

} // namespace vdr
