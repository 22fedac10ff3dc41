#pragma once

// Which part of the panorama raster an input image can cover, so that a tile
// only samples the images that reach it. Given the image's outline (points
// along its border, image pixels) the clipper appends one or two panorama
// rectangles that contain the image's projection, clipped to the bounds.
// Rectilinear panoramas clip triangles of the image against the view
// frustum; angle-based panoramas use the yaw and pitch extent split at the
// 360-degree seam; plane-like panoramas the box of the projected outline.
// The answer is conservative. A clipper is built and used by one thread.

#include <array>
#include <cstdint>
#include <vector>

#include "image/GaussFilter.h" // trect
#include "render/Mapper.h"
#include "render/PanoramaProjection.h"

namespace vdr {

class OutlineClipper {
public:
    using Plane = std::array<double, 4>;     // inside when n . p + d >= 0
    using OutlinePoint = std::array<double, 3>;

    OutlineClipper(const tProjectionParams& imageBlock, const tProjectionParams& panoramaBlock,
                   int32_t passThrough);

    // Appends the covered rectangles; true when at least one was appended.
    // The outline is overwritten with mapped values.
    bool coveredRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out);

    std::vector<Plane> clipPlanes;
    KvRenderer::Mapper mapper;
    int32_t passThrough = 0;

private:
    bool planeRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out);
    bool angularRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out);
    bool triangleRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out);
};

// The stored horizontal field of view for the rectilinear kind, else the
// yaw range.
double panoramaHorizontalFov(const PanoramaProjection& projection);

} // namespace vdr
