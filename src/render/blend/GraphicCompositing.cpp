#include "render/blend/GraphicCompositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "render/MatrixOps.h"
#include "render/Projection.h"
#include "render/blend/InsertedGraphics.h"
#include "render/renderin/RenderPath.h"

namespace vdr {

namespace {

// What a flat 8- or 16-bit graphic leaves in a half or float destination
// over its bounding box (see the header).
constexpr float kOpacityMark = 1.001f;

float halfOpacity(const void* p)
{
    half h;
    std::memcpy(&h, static_cast<const uint8_t*>(p) + 6, 2);
    return halfToFloat(h);
}

float floatOpacity(const void* p)
{
    float f;
    std::memcpy(&f, static_cast<const uint8_t*>(p) + 12, 4);
    return f;
}

// A float sample over a float destination: nothing for no opacity, a copy
// for full opacity, else the colours mixed by it and the opacity raised.
void blendPixelFloat(const float* s, void* dst)
{
    float d[4];
    std::memcpy(d, dst, 16);
    const float a = s[3];
    if (!(a > 0.0f))
        return;
    if (a >= 1.0f) {
        std::memcpy(dst, s, 16);
        return;
    }
    for (int c = 0; c < 3; ++c)
        d[c] = d[c] + (s[c] - d[c]) * a;
    if (!(d[3] >= a))
        d[3] = a;
    std::memcpy(dst, d, 16);
}

void raiseOpacity(int32_t destinationType, void* dst, float sampleOpacity)
{
    const float mark = sampleOpacity + kOpacityMark;
    if (destinationType == kPixelRgbaHalf) {
        if (!(halfOpacity(dst) >= mark)) {
            half h;
            floatToHalf(h, mark);
            std::memcpy(static_cast<uint8_t*>(dst) + 6, &h, 2);
        }
    } else if (!(floatOpacity(dst) >= mark)) {
        std::memcpy(static_cast<uint8_t*>(dst) + 12, &mark, 4);
    }
}

// Results tagged 8192 hold full-range 16-bit values after the blenders'
// final collapse, so both 16-bit tags composite alike.
bool is16Bit(int32_t type) { return type == kPixelRgba16 || type == kPixelRgba15; }

} // namespace

bool compositingPixelType(int32_t pixelType)
{
    return pixelType == kPixelRgba8 || is16Bit(pixelType) || pixelType == kPixelRgbaHalf ||
           pixelType == kPixelRgbaFloat;
}

void compositeGraphicPixel(int32_t sampleType, const void* sample, int32_t destinationType, void* destination,
                           const InternalCMS& colour)
{
    const InternalCMS* cms = &colour;
    if (is16Bit(sampleType))
        sampleType = kPixelRgba16;
    switch (destinationType) {
    case kPixelRgba8: {
        uint8_t s[4];
        switch (sampleType) {
        case kPixelRgba8: std::memcpy(s, sample, 4); break;
        case kPixelRgba16: pixelRgba16ToRgba8(sample, s); break;
        case kPixelRgbaHalf: InternalCMS::pixelHalfToRgba8(cms, sample, s); break;
        case kPixelRgbaFloat: InternalCMS::pixelFloatToRgba8(cms, sample, s); break;
        default: return;
        }
        blendPixelRgba8(s, destination);
        return;
    }
    case kPixelRgba16:
    case kPixelRgba15: {
        uint16_t s[4];
        switch (sampleType) {
        case kPixelRgba8: pixelRgba8ToRgba16(cms, sample, s); break;
        case kPixelRgba16: std::memcpy(s, sample, 8); break;
        case kPixelRgbaHalf: InternalCMS::pixelHalfToRgba16(cms, sample, s); break;
        case kPixelRgbaFloat: InternalCMS::pixelFloatToRgba16(cms, sample, s); break;
        default: return;
        }
        blendPixelRgba16(s, destination);
        return;
    }
    case kPixelRgbaHalf: {
        uint8_t s[8];
        bool mark = true;
        switch (sampleType) {
        case kPixelRgba8: InternalCMS::pixelRgba8ToHalf(cms, sample, s); break;
        case kPixelRgba16: InternalCMS::pixelRgba16ToHalf(cms, sample, s); break;
        case kPixelRgbaHalf: std::memcpy(s, sample, 8); mark = false; break;
        case kPixelRgbaFloat: pixelFloatToHalf(sample, s); mark = false; break;
        default: return;
        }
        blendPixelHalf(s, destination);
        if (mark)
            raiseOpacity(destinationType, destination, halfOpacity(s));
        return;
    }
    case kPixelRgbaFloat: {
        float s[4];
        bool mark = true;
        switch (sampleType) {
        case kPixelRgba8: InternalCMS::pixelRgba8ToFloat(cms, sample, s); break;
        case kPixelRgba16: InternalCMS::pixelRgba16ToFloat(cms, sample, s); break;
        case kPixelRgbaHalf: pixelHalfToFloat(sample, s); mark = false; break;
        case kPixelRgbaFloat: std::memcpy(s, sample, 16); mark = false; break;
        default: return;
        }
        blendPixelFloat(s, destination);
        if (mark)
            raiseOpacity(destinationType, destination, s[3]);
        return;
    }
    default:
        return;
    }
}

namespace {

RenderImageEntry sampleEntry(const RenderImage& sampler, int32_t type)
{
    switch (type) {
    case kPixelRgba8: return sampler.entryRGBA8;
    case kPixelRgba16:
    case kPixelRgba15: return sampler.entryRGBA16;
    case kPixelRgbaHalf: return sampler.entryHalf;
    case kPixelRgbaFloat: return sampler.entryFloat;
    default: return nullptr;
    }
}

// An int pixel bound for a double that may lie far outside the image.
int32_t boundOf(double v, int32_t low, int32_t high) { return int32_t(std::clamp(v, double(low), double(high))); }

void compositeFlat(RenderDestination& destination, int32_t mode, int32_t width, int32_t height,
                   const InsertedGraphic& entry, bool useOutputValues, const trect& clip)
{
    PanoImage* image = entry.image->image.get();
    const double w = image->width;
    const double h = image->height;
    const double* position = useOutputValues ? entry.position2 : entry.position;
    const double* size = useOutputValues ? entry.size2 : entry.size;
    const double drawnWidth = size[0] * width;
    if (!(drawnWidth > 0.0) || !std::isfinite(drawnWidth) || !std::isfinite(position[0]) ||
        !std::isfinite(position[1]) || !std::isfinite(size[1]))
        return;
    const auto corners = flatGraphicCorners(entry, width, height, useOutputValues);
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const ViewPoint2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int32_t destW = std::min(width, destination.width());
    const int32_t destH = std::min(height, destination.height());
    const int32_t x0 = std::max({clip.left, boundOf(std::floor(minX), -1, width), 0});
    const int32_t x1 = std::min({clip.right - 1, boundOf(std::ceil(maxX), -1, width), destW - 1});
    const int32_t y0 = std::max({clip.top, boundOf(std::floor(minY), -1, height), 0});
    const int32_t y1 = std::min({clip.bottom - 1, boundOf(std::ceil(maxY), -1, height), destH - 1});
    if (x0 > x1 || y0 > y1)
        return;

    const int32_t sampleType = image->pixelType;
    const int32_t destinationType = destination.pixelType();
    if (!compositingPixelType(sampleType) || !compositingPixelType(destinationType))
        return;
    RenderImage sampler;
    sampler.attach(entry.image, 2, false, false, static_cast<tInterpolationMode>(mode), nullptr);
    const RenderImageEntry sample = sampleEntry(sampler, sampleType);
    if (!sample)
        return;
    const InternalCMS& colour = globalCMS();
    const int32_t bytes = pixelTypeBytes(destinationType);
    const double cx = position[0] * width;
    const double cy = position[1] * height;
    const double c = std::cos(-size[1]);
    const double s = std::sin(-size[1]);
    const double k = w / drawnWidth;
    alignas(16) uint8_t pixel[16];
    for (int32_t py = y0; py <= y1; ++py) {
        uint8_t* row = destination.lockRow(py, false);
        if (!row)
            continue;
        const double ry = py - cy;
        for (int32_t px = x0; px <= x1; ++px) {
            const double rx = px - cx;
            const double gx = (c * rx - s * ry) * k + w / 2.0;
            const double gy = (s * rx + c * ry) * k + h / 2.0;
            sample(&sampler, gx, gy, pixel);
            compositeGraphicPixel(sampleType, pixel, destinationType, row + size_t(px) * size_t(bytes), colour);
        }
        destination.unlockRow(py);
    }
}

void compositeProjected(RenderDestination& destination, int32_t width, int32_t height, const InsertedGraphic& entry,
                        const PanoramaProjection& projection, bool wrap)
{
    std::vector<RenderImage> images(1);
    RenderImage& record = images[0];
    record.attach(entry.image, 2, false, false, CubicSkipEmpty, nullptr);
    record.geometry = &entry.image->geometry;
    record.setInterpolation(CubicSkipEmpty, false);
    record.highestRow = -100;

    RenderInContext context;
    context.images = &images;
    context.destination = &destination;
    // Floating-point outputs keep the mark of an opacity above 1.
    context.blendMode = isFloatPixelType(destination.pixelType()) ? blendOverMaxAlpha : blendOver;
    context.weightMode = 0;
    context.colour = &globalCMS();
    // Render type 0: photometric correction on, nothing else.
    RenderPath path(&images, &destination, 0, 0, &context);
    if (path.kernels.empty() || !path.kernels[0])
        return;

    // The record is packed: its doubles are copied out before anything
    // takes their address.
    const double extent[4] = {projection.extent[0], projection.extent[1], projection.extent[2],
                              projection.extent[3]};
    tProjectionParams block;
    initPanoramaProjection(block, width, height, extent, projection.kind);
    KvRenderer::Projection mapping(true);
    mapping.tileWidth = 64;
    mapping.tileHeight = 64;
    mapping.sampleStep = 8;
    mapping.setImages(images, width, height, block, block, Matrix4(identityMatrix4), wrap);
    mapping.map(trect{0, 0, width, height}, &path, -1, false, nullptr, nullptr, nullptr);
}

} // namespace

void renderGraphic3D(const ViewCamera* camera, RenderDestination* destination, const InsertedGraphic& entry,
                     bool spherical)
{
    if (!camera || !destination || !entry.image || !entry.image->image || entry.projected())
        return;
    const PanoImage& image = *entry.image->image;
    const double w = image.width;
    const double h = image.height;
    const double size = entry.size[0];
    if (!(size > 0.0) || w <= 0.0 || h <= 0.0)
        return;
    const int32_t width = destination->width();
    const int32_t height = destination->height();
    if (width <= 0 || height <= 0)
        return;

    // The graphic as a patch of the layout's projection: w / (2 pi size)
    // pixels per radian about its centre, turned by its rotation.
    constexpr double pi = 3.14159265358979323846;
    const int32_t kind = spherical ? projectionSpherical : projectionCylindrical;
    const double anglePerPixel = 2.0 * pi * size / w;
    const double y = entry.position[1];
    const double centrePitch =
        spherical ? (y - 0.5) * pi : std::atan(2.0 * std::tan(80.0 * pi / 180.0) * (y - 0.5));
    const double centreYaw = 2.0 * pi * entry.position[0];
    const double zero[3] = {0.0, 0.0, 0.0};
    const double degree = pi / 180.0;
    const Mat4 view = viewTransform(zero, camera->yaw * degree, camera->pitch * degree, camera->roll * degree);
    KvRenderer::Projection::BlockList forward(1), backward(1);
    forward[0].init(kind, w, h, 1.0 / anglePerPixel, centreYaw, centrePitch, view.data(), nullptr,
                    &entry.image->geometry, anglePerPixel, 0.0, entry.size[1], nullptr);
    backward[0].init(kind, w, h, 1.0 / anglePerPixel, centreYaw, -centrePitch, identityMatrix4.data(), nullptr,
                     &entry.image->geometry, anglePerPixel, 0.0, entry.size[1], nullptr);
    KvRenderer::Projection::OutlineList outlines(1);
    sampleImageBorder(32, outlines[0], int32_t(w), int32_t(h), nullptr, entry.image->geometry);

    std::vector<RenderImage> images(1);
    images[0].attach(entry.image, 2, false, false, Nearest, nullptr);
    images[0].setInterpolation(Nearest, false);
    images[0].highestRow = -100;
    RenderInContext context;
    context.images = &images;
    context.destination = destination;
    context.blendMode = blendOver;
    context.colour = &globalCMS();
    // Render type 4: no photometric correction.
    RenderPath path(&images, destination, 4, 0, &context);
    if (path.kernels.empty() || !path.kernels[0])
        return;

    tProjectionParams viewBlock, panoramaBlock;
    camera->viewProjectionParams(viewBlock, width, height, true);
    camera->panoramaProjectionParams(panoramaBlock, width, height);
    KvRenderer::Projection mapping(true);
    mapping.tileWidth = 64;
    mapping.tileHeight = 64;
    mapping.sampleStep = 8;
    mapping.setImagesPreview(outlines, forward, backward, width, height, viewBlock, panoramaBlock, 1, true);
    mapping.map(trect{0, 0, width, height}, &path, -1, false, nullptr, nullptr, nullptr);
}

void compositeGraphic(const InsertedGraphics*, RenderDestination& destination, int32_t interpolationMode,
                      int32_t width, int32_t height, const InsertedGraphic& entry, bool useOutputValues,
                      const PanoramaProjection& projection, double, const trect& clipRect, bool wrap)
{
    if (!entry.image || !entry.image->image || width <= 0 || height <= 0)
        return;
    if (entry.projected())
        compositeProjected(destination, width, height, entry, projection, wrap);
    else
        compositeFlat(destination, interpolationMode, width, height, entry, useOutputValues, clipRect);
}

void InsertedGraphics::renderInto(RenderDestination& destination, int32_t mode, int32_t width, int32_t height,
                                  bool useOutputValues, const PanoramaProjection& section, const trect& area,
                                  bool wrap, bool preview) const
{
    for (const auto& item : items) {
        if (!item->image)
            continue;
        compositeGraphic(this, destination, mode, width, height, *item, useOutputValues, section, 1.0, area,
                         preview);
        if (!wrap || item->projected())
            continue;
        // One turn away, so that a graphic across the seam shows on both sides.
        InsertedGraphic twin;
        twin = *item;
        auto shift = [](double x) { return x > 0.5 ? x - 1.0 : x < 0.5 ? x + 1.0 : x; };
        twin.position[0] = shift(twin.position[0]);
        twin.position2[0] = shift(twin.position2[0]);
        compositeGraphic(this, destination, mode, width, height, twin, useOutputValues, section, 1.0, area,
                         preview);
    }
}

} // namespace vdr
