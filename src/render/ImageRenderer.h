#pragma once

// The entry points that render a set of render images into a destination:
// the full renderer of the blenders (boxes, preload callback, progress
// window, release of loaded data) and its lighter form for previews, the 3D
// view and the automatic crop. Both build the output's projection blocks,
// the context and the render path on the stack and fan the tiles out to
// mainPool through the tile renderer.

#include <cstdint>
#include <functional>
#include <vector>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"

namespace vdr {
class ColorManagement;
class RenderDestination;
struct RenderImage;

// The clip block (forward: where images land) and the backward source block
// (output pixel to direction) of a width x height output. Rectilinear
// outputs are views whose four extent values are yaw, pitch, roll and
// horizontal fov; every other kind takes initPanoramaProjection, and the
// source block initViewProjection when viewPlacement is set (the planar
// kind then gets the inverse placement).
void outputProjectionBlocks(const PanoramaProjection& projection, int32_t width, int32_t height,
                            tProjectionParams& clipBlock, tProjectionParams& sourceBlock, bool viewPlacement);
// The orientation that goes with that clip block into Projection::setImages:
// a rectilinear view's clip block is unrotated, since the outline clipper
// cuts at the view's own planes, so the view's turn goes to the images;
// identity for every other kind.
ProjectionMatrix outputOrientation(const PanoramaProjection& projection);

} // namespace vdr

namespace KvRenderer {

// One image's box in the output: the bounding box of its covered
// rectangles, right and bottom exclusive; all -1 when it covers nothing.
struct ImageBox {
    int32_t set = 0;
    int32_t layer = 0;
    int32_t imageIndex = 0;
    int32_t left = -1;
    int32_t top = -1;
    int32_t right = -1;
    int32_t bottom = -1;
};

using RenderProgressFn = std::function<void(double)>;
// Runs once the boxes are known and before the first tile: (boxes, render
// images, 0, colour management).
using RenderPreloadFn = std::function<void(std::vector<ImageBox>*, std::vector<vdr::RenderImage>&, int32_t,
                                           vdr::ColorManagement*)>;

// The render type the image renderers build their path with: fading and
// correcting at full range into 4-byte (RGBA8) destinations, at 15 bits
// into every other one.
int32_t imageRenderType(const vdr::RenderDestination& destination);

// Renders every render image into destination (width x height) with
// photometric correction and fade, replacing pixels. Every record becomes
// streamed (highestRow -100). covered receives the rectangle the images
// cover; boxes (when given) receives one box per image, sorted by top, and
// each record's bounds the same box. A record's owned stream image is freed
// after its last tile and, at the latest, before the call returns. Without
// a progress window, progress receives the fraction of tiles done.
void renderImages(std::vector<vdr::RenderImage>& renderImages, vdr::RenderDestination* destination, int32_t width,
                  int32_t height, vdr::trect* covered, std::vector<ImageBox>* boxes,
                  const vdr::PanoramaProjection& projection, RenderProgressFn progress,
                  const vdr::_tprogress_info* progressInfo, vdr::ColorManagement* options,
                  RenderPreloadFn callback);

// The lighter form: records are not streamed (never released, no highest
// row), the caller chooses blend mode, weight mode and destination offsets;
// no boxes, callback or progress window.
void renderImagesSimple(std::vector<vdr::RenderImage>& renderImages, vdr::RenderDestination* destination,
                        int32_t width, int32_t height, vdr::trect* covered,
                        const vdr::PanoramaProjection& projection, RenderProgressFn progress,
                        vdr::ColorManagement* options, int32_t blendMode, int32_t weightMode, int32_t offsetX,
                        int32_t offsetY);

} // namespace KvRenderer
