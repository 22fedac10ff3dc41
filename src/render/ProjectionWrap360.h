#pragma once

// Views of a finished panorama: renders the source panorama (an in-memory
// image or a stream image covering known yaw and pitch ranges) in any
// output projection (perspective, map strips and their transverse forms,
// little planet, Pannini, fisheyes) through the tile renderer with one render
// image, the source. It also answers the extraction view's questions without
// rendering: the one-to-one output size, the rows a perspective view covers
// with source data, and the correction of a view that would leave the
// source.
//
// The view's pitch is stored negated: setView takes it positive downwards
// and stores it positive upwards, and every block built from the view reads
// the stored value.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "panorama/CameraGeometry.h"
#include "render/Projection.h"
#include "render/ViewGeometry.h"

namespace vdr {
class InternalCMS;
class PanoImage;
class RenderDestination;
class RenderPath;
class tbaseImageProperties;
struct ViewSettings;

// The pixel size of a strip kind's whole extent at width pixels per `angle`
// radians (transverse kinds: height pixels per angle) into size; false (size
// untouched) for kinds that are not strips.
bool fitViewToExtent(int32_t kind, double angle, int32_t width, int32_t height, int32_t* size);

// The angle ranges (horizontal min, max, vertical min, max; radians) a strip
// kind shows at width x height, the strip placed at posX, posY inside the
// kind's extent; the cross size is reduced to the extent when larger.
void outputAngleRanges(const double* sourceRanges, int32_t sourceWidth, int32_t sourceHeight, double posX,
                       double posY, double angle, int32_t& width, int32_t& height, int32_t kind, double* ranges);

} // namespace vdr

namespace KvRenderer {

class StreamImage;

class ProjectionWrap360 : public Projection {
public:
    // sourceRanges: yaw min, yaw max, pitch min, pitch max (radians).
    // sourceStorage 0: source is a PanoImage; 1: a StreamImage.
    ProjectionWrap360(vdr::tbaseImageProperties* source, int32_t sourceStorage, void* ownerData,
                      const double* sourceRanges, int32_t sourceKind, ProgressFn progress,
                      const _tprogress_info* progressInfo);

    void setKind(int32_t kind) { outputKind = kind; }
    // Degrees; yaw clamped to [0, 360] (not wrapped), pitch positive
    // downwards. Returns pixelScale.
    double setView(double yaw, double pitch, double roll, double fov);
    void setFisheyeView(int32_t kind, double yaw, double pitchOrTilt, double fov, double mix, bool fillOutside);
    double setOutputSize(int32_t width, int32_t height);
    void outputSize(int32_t& width, int32_t& height) const;
    void setProjection(const vdr::ViewSettings& settings, int32_t kind, bool validAreaOnly);

    // Prepares the mapping of a width x height output (strip kinds may
    // reduce either); renders nothing. An unsupported kind registers no image.
    void render(int32_t& width, int32_t& height, bool sampled, bool wrapYaw);
    void renderPath(vdr::RenderPath* path, int32_t width, int32_t height, bool sampled, bool wrapYaw);
    // A new image in the source's pixel type at the output size.
    std::unique_ptr<vdr::PanoImage> renderToImage();
    bool renderInto(StreamImage* destination, int32_t interpolation, const vdr::InternalCMS* colour);
    // New RGBA8 stream images, opaque white outside the source.
    std::unique_ptr<StreamImage> renderToStreamImage(int32_t interpolation, bool wrapYaw);
    std::unique_ptr<StreamImage> renderTile(int32_t interpolation, int32_t tileWidth, int32_t tileHeight, int32_t x0,
                                            int32_t y0);

    // Sampled in both directions; spans across the source's 360-degree seam
    // are mapped exactly.
    void mapTile(const TileJob& job) override;

    // The output size that shows the source at its own resolution, or -1.
    double fovScale(bool& isVertical) const;
    void validRowRange(int32_t& first, int32_t& last, int32_t& count) const;
    void pixelToYawPitch(const double* pixel, double& yaw, double& pitch) const;
    // Closed form for cylindrical and spherical sources; pixel in place.
    void viewPixelToSource(double* pixel, double yaw, double pitch, double fov, int32_t width,
                           int32_t height) const;
    // Radians, in place: keeps a perspective view inside the source.
    void constrainView(double& yaw, double& pitch, double& fov);

    int32_t sourceKind = 0;
    int32_t outputKind = vdr::projectionRectilinear;
    vdr::tbaseImageProperties* source = nullptr;
    int32_t sourceStorage = 0;
    double sourceYawMin = 0.0, sourceYawMax = 0.0;
    double sourcePitchMin = 0.0, sourcePitchMax = 0.0;
    int32_t sourceWidth = 1, sourceHeight = 1;
    bool sourceWraps = false;
    int32_t outputWidth = 100, outputHeight = 100;
    vdr::Matrix4 forwardOrientation = vdr::identityMatrix4;
    vdr::Matrix4 backwardOrientation = vdr::identityMatrix4;
    vdr::ViewCamera view;
    double fisheyeFov = 180.0;
    double planetFov = 90.0;
    double planetTilt = 90.0;
    double fisheyeMix = 1.0;
    bool fisheyeFillOutside = false;
    double panniniFov = 120.0;
    double panniniStrength = 1.0;
    std::array<double, 5> panniniShape{0.0, 0.0, 0.0, 1.0, 1.0};
    double extentPosX = 0.5, extentPosY = 0.5;
    double extentAngle = 360.0;
    double sourceYawSpan = 0.0, sourcePitchSpan = 0.0;
    bool validAreaOnly = true;
    double sourcePixelsPerRadian = 0.0;
    double sourcePixelsPerTurn = 0.0;
    double horizonRow = 0.0;
    double pixelScale = 1.0;
    // The forward pair of the last render (source pixel to output pixel),
    // which the outline clipper took.
    vdr::tProjectionParams forwardSourceBlock;
    vdr::tProjectionParams forwardOutputBlock;
    ProgressFn wrapProgress;
    const _tprogress_info* wrapProgressInfo = nullptr;
    void* ownerData = nullptr;

private:
    double scaleFor(double fovDegrees) const;
    void runRender(vdr::RenderDestination& destination, int32_t interpolation, const vdr::InternalCMS* colour,
                   bool opaqueWhite, const trect* tile, bool wrapYaw);
};

} // namespace KvRenderer
