#include "render/ImageRenderer.h"

#include <algorithm>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "render/Projection.h"
#include "render/ViewGeometry.h"
#include "render/renderin/RenderPath.h"

namespace vdr {

void outputProjectionBlocks(const PanoramaProjection& projection, int32_t width, int32_t height,
                            tProjectionParams& clipBlock, tProjectionParams& sourceBlock, bool viewPlacement)
{
    if (projection.kind == projectionRectilinear) {
        // The rectilinear extent holds a view, not angle ranges: the
        // outline clipper needs its forward block, the Mapper its backward
        // one. The clipper's planes are those of the unturned view; the
        // turn travels with the images (outputOrientation).
        ViewCamera view;
        view.set(projection.extent[0], projection.extent[1], projection.extent[2], projection.extent[3]);
        view.viewProjectionParams(clipBlock, width, height, true);
        view.panoramaProjectionParams(sourceBlock, width, height);
        return;
    }
    // The record is packed: its doubles are copied out before anything takes
    // their address.
    const double extent[4] = {projection.extent[0], projection.extent[1], projection.extent[2],
                              projection.extent[3]};
    initPanoramaProjection(clipBlock, width, height, extent, projection.kind);
    if (viewPlacement)
        initViewProjection(sourceBlock, width, height, extent, projection.kind);
    else
        sourceBlock = clipBlock;
}

ProjectionMatrix outputOrientation(const PanoramaProjection& projection)
{
    if (projection.kind != projectionRectilinear)
        return identityMatrix4;
    ViewCamera view;
    view.set(projection.extent[0], projection.extent[1], projection.extent[2], projection.extent[3]);
    const double origin[3] = {0.0, 0.0, 0.0};
    constexpr double radian = 3.14159265358979323846 / 180.0;
    return viewTransform(origin, view.yaw * radian, view.pitch * radian, view.roll * radian);
}

} // namespace vdr

namespace KvRenderer {

using vdr::RenderImage;

namespace {

struct RenderSetup {
    vdr::RenderInContext context;
    vdr::tProjectionParams clipBlock;
    vdr::tProjectionParams sourceBlock;
    Projection projection{false};

    RenderSetup(std::vector<RenderImage>& images, vdr::RenderDestination* destination, int32_t width,
                int32_t height, const vdr::PanoramaProjection& kind, vdr::ColorManagement* options,
                bool viewPlacement)
    {
        context.images = &images;
        context.destination = destination;
        context.blendMode = vdr::blendReplace;
        context.colour = options ? &options->cms : &vdr::globalCMS();
        vdr::outputProjectionBlocks(kind, width, height, clipBlock, sourceBlock, viewPlacement);
        projection.tileWidth = 64;
        projection.tileHeight = 64;
        projection.sampleStep = 8;
        projection.sampled = false;
        projection.setImages(images, width, height, clipBlock, sourceBlock, vdr::outputOrientation(kind), false);
    }
};

ImageBox boxOf(const std::vector<trect>& rects, int32_t index)
{
    ImageBox box;
    box.imageIndex = index;
    for (size_t k = 0; k < rects.size(); ++k) {
        const trect& r = rects[k];
        if (k == 0) {
            box.left = r.left;
            box.top = r.top;
            box.right = r.right;
            box.bottom = r.bottom;
            continue;
        }
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

} // namespace

int32_t imageRenderType(const vdr::RenderDestination& destination)
{
    return destination.bytesPerPixel() == 4 ? 2 : 3;
}

void renderImages(std::vector<RenderImage>& renderImages, vdr::RenderDestination* destination, int32_t width,
                  int32_t height, trect* covered, std::vector<ImageBox>* boxes,
                  const vdr::PanoramaProjection& projection, RenderProgressFn progress,
                  const _tprogress_info* progressInfo, vdr::ColorManagement* options, RenderPreloadFn callback)
{
    for (RenderImage& r : renderImages) {
        r.highestRow = -100;
        r.streamBacked = true;
    }
    RenderSetup setup(renderImages, destination, width, height, projection, options, false);
    if (boxes) {
        for (size_t j = 0; j < renderImages.size(); ++j) {
            const ImageBox box = boxOf(setup.projection.coverage[j], int32_t(j));
            renderImages[j].bounds = vdr::RenderBounds{box.left, box.top, box.right, box.bottom};
            boxes->push_back(box);
        }
        std::stable_sort(boxes->begin(), boxes->end(),
                         [](const ImageBox& a, const ImageBox& b) { return a.top < b.top; });
    }
    vdr::RenderPath path(&renderImages, destination, imageRenderType(*destination), 1, &setup.context);
    if (callback)
        callback(boxes, renderImages, 0, options);
    // The covered rectangle is always asked for, so the tile grid starts at
    // the corner of what the images cover.
    trect own{};
    setup.projection.map(trect{0, 0, width, height}, &path, -1, false, &own, std::move(progress), progressInfo);
    if (covered)
        *covered = own;
    for (RenderImage& r : renderImages) {
        if (r.ownsStreamImage) {
            delete r.streamImage.exchange(nullptr, std::memory_order_acq_rel);
            r.ownsStreamImage = false;
        }
    }
}

void renderImagesSimple(std::vector<RenderImage>& renderImages, vdr::RenderDestination* destination,
                        int32_t width, int32_t height, trect* covered, const vdr::PanoramaProjection& projection,
                        RenderProgressFn progress, vdr::ColorManagement* options, int32_t blendMode,
                        int32_t weightMode, int32_t offsetX, int32_t offsetY)
{
    for (RenderImage& r : renderImages) {
        r.highestRow = -100;
        r.streamBacked = false;
    }
    RenderSetup setup(renderImages, destination, width, height, projection, options, true);
    setup.context.blendMode = blendMode;
    setup.context.weightMode = weightMode;
    setup.context.offsetX = offsetX;
    setup.context.offsetY = offsetY;
    vdr::RenderPath path(&renderImages, destination, imageRenderType(*destination), 1, &setup.context);
    trect own{};
    setup.projection.map(trect{0, 0, width, height}, &path, -1, false, &own, std::move(progress), nullptr);
    if (covered)
        *covered = own;
}

} // namespace KvRenderer
