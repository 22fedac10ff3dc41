#include "render/ProjectionWrap360.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "io/ViewSettings.h"
#include "panorama/InputImage.h"
#include "render/renderin/RenderPath.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double twoPi = 2.0 * pi;
constexpr double degToRad = pi / 180.0;

bool isHorizontalStrip(int32_t kind)
{
    return kind == projectionCylindrical || kind == projectionSpherical || kind == projectionMercator ||
           kind == projectionMiller || kind == projectionGall;
}

bool isVerticalStrip(int32_t kind)
{
    return (kind & projectionTransverseKinds) != 0 && (kind & (kind - 1)) == 0;
}

// The vertical law of a strip kind: y(phi), its limits and its inverse.
struct StripLaw {
    int32_t kind;
    double limit;

    double y(double phi) const
    {
        switch (kind) {
        case projectionCylindrical:
        case projectionTransverseCylindrical:
            return std::tan(phi);
        case projectionMercator:
        case projectionTransverseMercator:
            return std::log(std::tan(pi / 4.0 + phi / 2.0));
        case projectionMiller:
        case projectionTransverseMiller:
            return 1.25 * std::log(std::tan(pi / 4.0 + 0.4 * phi));
        case projectionGall:
        case projectionTransverseGall:
            return 2.414213562373095 * std::tan(phi / 2.0);
        default:
            return phi;
        }
    }
    double phi(double u) const
    {
        switch (kind) {
        case projectionCylindrical:
        case projectionTransverseCylindrical:
            return std::atan(u);
        case projectionMercator:
        case projectionTransverseMercator:
            return 2.0 * std::atan(std::exp(u)) - pi / 2.0;
        case projectionMiller:
        case projectionTransverseMiller:
            return 2.5 * std::atan(std::exp(0.8 * u)) - 1.9634954084936207;
        case projectionGall:
        case projectionTransverseGall:
            return 2.0 * std::atan(u / 2.414213562373095);
        default:
            return u;
        }
    }
    double fullSize(double scale) const { return scale * (y(limit) - y(-limit)); }
};

StripLaw lawOf(int32_t kind)
{
    switch (kind) {
    case projectionCylindrical:
    case projectionTransverseCylindrical:
        return {kind, 1.3962634015954636};
    case projectionMercator:
    case projectionTransverseMercator:
        return {kind, 1.4844222297453324};
    default:
        return {kind, pi / 2.0};
    }
}

} // namespace

bool fitViewToExtent(int32_t kind, double angle, int32_t width, int32_t height, int32_t* size)
{
    const StripLaw law = lawOf(kind);
    if (isHorizontalStrip(kind)) {
        const double d = width * twoPi / angle;
        size[0] = int32_t(d);
        const double s = d / twoPi;
        size[1] = kind == projectionSpherical ? int32_t(d / 2.0) : int32_t(law.fullSize(s));
        return true;
    }
    if (isVerticalStrip(kind)) {
        const double d = height * twoPi / angle;
        size[1] = int32_t(d);
        const double s = d / twoPi;
        size[0] = kind == projectionTransverseSpherical ? int32_t(d / 2.0) : int32_t(law.fullSize(s));
        return true;
    }
    return false;
}

void outputAngleRanges(const double* sourceRanges, int32_t sourceWidth, int32_t sourceHeight, double posX,
                       double posY, double angle, int32_t& width, int32_t& height, int32_t kind, double* ranges)
{
    (void)sourceRanges;
    (void)sourceWidth;
    (void)sourceHeight;
    const bool vertical = isVerticalStrip(kind);
    const double posStrip = vertical ? posY : posX;
    const double posCross = vertical ? posX : posY;
    const int32_t nStrip = vertical ? height : width;
    int32_t& nCross = vertical ? width : height;

    const double a0 = std::max(0.0, twoPi - angle) * posStrip;
    const double a1 = a0 + angle;
    const double s = nStrip / angle;

    const StripLaw law = lawOf(kind);
    const double full = law.fullSize(s);
    if (nCross > full)
        nCross = int32_t(full);
    const double low = (full - nCross) * posCross + s * law.y(-law.limit);
    const double c0 = law.phi(low / s);
    const double c1 = law.phi((low + nCross) / s);
    if (vertical) {
        ranges[0] = c0;
        ranges[1] = c1;
        ranges[2] = a0;
        ranges[3] = a1;
    } else {
        ranges[0] = a0;
        ranges[1] = a1;
        ranges[2] = c0;
        ranges[3] = c1;
    }
}

} // namespace vdr

namespace KvRenderer {

using vdr::RenderImage;
using vdr::tProjectionParams;

namespace {

using std::numbers::pi;
constexpr double degToRad = pi / 180.0;

} // namespace

ProjectionWrap360::ProjectionWrap360(vdr::tbaseImageProperties* sourceIn, int32_t storage, void* owner,
                                     const double* ranges, int32_t kind, ProgressFn progressFn,
                                     const _tprogress_info* info)
    : Projection(false),
      sourceKind(kind),
      source(sourceIn),
      sourceStorage(storage),
      sourceYawMin(ranges[0]),
      sourceYawMax(ranges[1]),
      sourcePitchMin(ranges[2]),
      sourcePitchMax(ranges[3]),
      wrapProgress(std::move(progressFn)),
      wrapProgressInfo(info),
      ownerData(owner)
{
    view.pitch = 0.0;
    view.yaw = 0.0;
    view.roll = 0.0;
    view.fovMin = 1.0;
    view.fovMax = 160.0;
    view.fov = std::clamp(45.0, view.fovMin, view.fovMax);
    if (source && (sourceStorage == 0 || sourceStorage == 1)) {
        sourceWidth = source->width;
        sourceHeight = source->height;
    }
    sourceYawSpan = sourceYawMax - sourceYawMin;
    sourcePitchSpan = sourcePitchMax - sourcePitchMin;
    // A source short of the full turn by less than a few microradians still
    // closes it: ranges stored in degrees come back slightly short.
    sourceWraps = sourceYawSpan >= 6.283183561850334;
    sourcePixelsPerRadian = sourceWidth / sourceYawSpan;
    sourcePixelsPerTurn = sourcePixelsPerRadian * 2.0 * pi;
    const bool spherical = sourceKind == vdr::projectionSpherical;
    const double t0 = spherical ? sourcePitchMin : std::tan(sourcePitchMin);
    const double t1 = spherical ? sourcePitchMax : std::tan(sourcePitchMax);
    horizonRow = -t0 * sourceHeight / (t1 - t0);
}

double ProjectionWrap360::scaleFor(double fovDegrees) const
{
    return std::tan(fovDegrees * degToRad / 2.0) * sourcePixelsPerRadian / double(outputWidth / 2);
}

double ProjectionWrap360::setView(double yaw, double pitch, double roll, double fov)
{
    panniniFov = fov > 360.0 ? 360.0 : std::max(fov, view.fovMin);
    view.yaw = std::clamp(yaw, 0.0, 360.0);
    view.pitch = std::clamp(-pitch, -90.0, 90.0);
    view.roll = roll;
    view.fov = std::clamp(fov, view.fovMin, view.fovMax);
    pixelScale = scaleFor(view.fov);
    return pixelScale;
}

void ProjectionWrap360::setFisheyeView(int32_t kind, double yaw, double pitchOrTilt, double fov, double mix,
                                       bool fillOutside)
{
    double pitch;
    if (kind == vdr::projectionLittlePlanet) {
        planetFov = fov;
        planetTilt = pitchOrTilt;
        pitch = -view.pitch; // unchanged once stored again
    } else {
        fisheyeFov = fov;
        pitch = pitchOrTilt;
    }
    setView(yaw, pitch, 0.0, view.fov);
    fisheyeMix = std::clamp(mix, 0.0, 1.0);
    fisheyeFillOutside = fillOutside;
}

double ProjectionWrap360::setOutputSize(int32_t width, int32_t height)
{
    outputWidth = width;
    outputHeight = height;
    pixelScale = scaleFor(view.fov);
    return pixelScale;
}

void ProjectionWrap360::outputSize(int32_t& width, int32_t& height) const
{
    width = outputWidth;
    height = outputHeight;
}

void ProjectionWrap360::setProjection(const vdr::ViewSettings& settings, int32_t kind, bool validArea)
{
    outputKind = kind;
    vdr::composeRotationYPR(forwardOrientation, settings.yaw * degToRad, settings.pitch * degToRad,
                            settings.roll * degToRad, 0.0, 0.0, 0.0, 0.0, 0.0);
    vdr::composeInverseRotationYPR(backwardOrientation, settings.yaw * degToRad, settings.pitch * degToRad,
                                   settings.roll * degToRad, 0.0, 0.0, 0.0, 0.0, 0.0);
    switch (kind) {
    case vdr::projectionRectilinear:
    case vdr::projectionRectilinearAlt:
        validAreaOnly = validArea;
        setView(settings.pan, settings.tilt, 0.0, settings.hfov);
        break;
    case vdr::projectionLittlePlanet:
        setFisheyeView(kind, settings.pan, settings.planetTilt, settings.planetFov, settings.fisheyeEffect,
                       settings.fisheyeFullFrame);
        break;
    case vdr::projectionPannini:
        setView(settings.pan, settings.tilt, 0.0, settings.hfov);
        panniniStrength = settings.paniniDistance;
        panniniShape = {settings.paniniTopCompression, settings.paniniBottomCompression, settings.paniniSpare,
                        settings.paniniShiftX, settings.paniniShiftY};
        break;
    case vdr::projectionFisheyeEquidistant:
    case vdr::projectionFisheyeOrthographic:
        setFisheyeView(kind, settings.pan, settings.tilt, settings.fisheyeFov, settings.fisheyeEffect,
                       settings.fisheyeFullFrame);
        break;
    default:
        if (vdr::isHorizontalStrip(kind) || vdr::isVerticalStrip(kind)) {
            setView(180.0, 0.0, 0.0, 90.0);
            extentPosX = settings.centreX;
            extentPosY = settings.centreY;
            extentAngle = settings.mapFov;
        }
        break;
    }
}

void ProjectionWrap360::render(int32_t& width, int32_t& height, bool sampledIn, bool wrapYaw)
{
    prepare(0, width, height);
    mappers.clear();
    coverage.clear();
    sampled = sampledIn;
    tileWidth = 64;
    tileHeight = 64;
    sampleStep = 8;

    const double span = sourceYawMax - sourceYawMin;
    const double ppr = sourceWidth / span;
    const double rpp = span / sourceWidth;
    double yawOffset = 0.0;
    if (outputKind == vdr::projectionRectilinear || outputKind == vdr::projectionPannini ||
        outputKind == vdr::projectionRectilinearAlt)
        yawOffset = span / 2.0;
    else if (outputKind == vdr::projectionLittlePlanet || outputKind == vdr::projectionFisheyeEquidistant ||
             outputKind == vdr::projectionFisheyeOrthographic)
        yawOffset = pi;
    double pitchOffset = 0.0;
    if (sourceKind == vdr::projectionSpherical)
        pitchOffset = -(sourcePitchMin + sourcePitchMax) / 2.0;
    else if (sourceKind == vdr::projectionCylindrical)
        pitchOffset = std::atan(-(std::tan(sourcePitchMin) + std::tan(sourcePitchMax)) / 2.0);

    const double yaw = view.yaw * degToRad;
    const double pitch = view.pitch * degToRad;
    const double roll = view.roll * degToRad;
    const double zero[3] = {0.0, 0.0, 0.0};
    const vdr::Mat4 V = vdr::viewTransform(zero, yaw, pitch, roll);
    const vdr::Mat4 forwardMatrix = vdr::mat4Mul(V, forwardOrientation);
    BlockList forward(1), backward(1);
    forward[0].init(sourceKind, sourceWidth, sourceHeight, ppr, yawOffset, pitchOffset, forwardMatrix.data(),
                    nullptr, nullptr, rpp, 0.0, 0.0, nullptr);
    backward[0].init(sourceKind, sourceWidth, sourceHeight, ppr, yawOffset, pitchOffset,
                     backwardOrientation.data(), nullptr, nullptr, rpp, 0.0, 0.0, nullptr);
    OutlineList outlines(1);
    vdr::sampleImageBorder(32, outlines[0], sourceWidth, sourceHeight, nullptr, vdr::defaultCameraGeometry());

    tProjectionParams X, Y;
    const int32_t kind = outputKind;
    if (kind == vdr::projectionRectilinear) {
        // The view's rotation is in the forward source block already.
        view.viewProjectionParams(X, width, height, true);
        view.panoramaProjectionParams(Y, width, height);
    } else if (kind == vdr::projectionRectilinearAlt) {
        view.shiftViewProjectionParams(X, width, height);
        view.shiftPanoramaProjectionParams(Y, width, height);
    } else if (vdr::isHorizontalStrip(kind) || vdr::isVerticalStrip(kind)) {
        const double ranges[4] = {sourceYawMin, sourceYawMax, sourcePitchMin, sourcePitchMax};
        double out[4];
        vdr::outputAngleRanges(ranges, sourceWidth, sourceHeight, extentPosX, extentPosY, extentAngle * degToRad,
                               width, height, kind, out);
        const vdr::Mat4 m = vdr::inverseViewTransform(zero, yaw, pitch, roll);
        X.init(kind, width, height, 0.0, out[2], out[3], m.data(), nullptr, nullptr, out[0], out[1], 0.0, nullptr);
        Y = X;
    } else if (kind == vdr::projectionLittlePlanet) {
        const double aux[9] = {span, 0, 0, 0, 0, 0, 0, 0, 0};
        X.init(kind, width, height, 0.0, yaw, planetTilt * degToRad, nullptr, nullptr, nullptr, fisheyeMix,
               planetFov * degToRad / 2.0, 0.0, aux);
        Y = X;
    } else if (kind == vdr::projectionPannini) {
        const double d = panniniStrength;
        const double limit = 1.9 * std::acos(d > 1.0 ? -1.0 / d : -d);
        const double phi = std::min(panniniFov * degToRad, limit);
        const double focal = 0.5 / std::sin(phi / 2.0) * width * (std::cos(phi / 2.0) + d) / (d + 1.0);
        const double aux[9] = {panniniShape[0], panniniShape[1], panniniShape[2], panniniShape[3], panniniShape[4],
                               0, 0, 0, 0};
        X.init(kind, width, height, focal, yaw, pitch, nullptr, nullptr, nullptr, d, 0.0, 0.0, aux);
        Y = X;
    } else if (kind == vdr::projectionFisheyeEquidistant || kind == vdr::projectionFisheyeOrthographic) {
        const double aux[9] = {span, 0, 0, 0, 0, 0, 0, 0, 0};
        X.init(kind, width, height, 0.0, yaw, pitch, nullptr, nullptr, nullptr, fisheyeMix,
               fisheyeFov * degToRad / 2.0, fisheyeFillOutside ? 1.0 : 0.0, aux);
        Y = X;
    } else {
        // No mapping for this kind: a following map writes nothing.
        return;
    }
    forwardSourceBlock = forward[0];
    forwardOutputBlock = X;
    // The Mapper folds yaw into (-pi, pi] around yaw 0. That keeps the
    // source whole only where its centre lies near yaw 0 (the strips);
    // views that put the centre at pi would lose every yaw past it.
    const bool fold = wrapYaw && std::fabs(yawOffset) < pi / 2.0;
    setImagesPreview(outlines, forward, backward, width, height, X, Y, 1, fold);
}

void ProjectionWrap360::renderPath(vdr::RenderPath* renderPathIn, int32_t width, int32_t height, bool sampledIn,
                                   bool wrapYaw)
{
    render(width, height, sampledIn, wrapYaw);
    map(trect{0, 0, width, height}, renderPathIn, -1, false, nullptr, wrapProgress, wrapProgressInfo);
}

void ProjectionWrap360::mapTile(const TileJob& job)
{
    // Rows span the whole output so that columns keep their absolute index;
    // a span whose ends lie farther apart in the source than half its width
    // crosses the source's seam and must not be interpolated.
    const double seam = mappers.empty() ? 0.0 : mappers[0].backwardTarget.centreX;
    mapTileSampled(job, Projection::outputWidth, 0, seam > 0.0 ? seam : 0.0);
}

void ProjectionWrap360::runRender(vdr::RenderDestination& destination, int32_t interpolation,
                                  const vdr::InternalCMS* colour, bool opaqueWhite, const trect* tile, bool wrapYaw)
{
    std::vector<RenderImage> records(1);
    RenderImage& r = records[0];
    vdr::InputImage temporary;
    if (sourceStorage == 0) {
        auto* image = dynamic_cast<vdr::PanoImage*>(source);
        if (!image)
            return;
        temporary.image.reset(image);
        r.attach(&temporary, 2, false, false, vdr::tInterpolationMode(interpolation), nullptr);
    } else if (auto* stream = dynamic_cast<StreamImage*>(source)) {
        r.streamBacked = true;
        r.streamImage.store(stream, std::memory_order_release);
        r.ownsStreamImage = false;
        stream->table.setStreamMode(interpolation);
    } else {
        return;
    }
    // The source keeps its pixels; the temporary input must not free them.
    struct ReleaseSource {
        vdr::InputImage& input;
        ~ReleaseSource() { (void)input.image.release(); }
    } releaseSource{temporary};

    r.setInterpolation(interpolation, false);
    r.setInterpolation(interpolation, sourceWraps);

    vdr::RenderInContext context;
    context.images = &records;
    context.destination = &destination;
    context.blendMode = vdr::blendReplace;
    context.colour = colour ? colour : &vdr::globalCMS();
    if (opaqueWhite) {
        const uint8_t b8[4] = {255, 255, 255, 0};
        std::copy(b8, b8 + 4, context.backgroundRgba8);
        const uint16_t b16[4] = {65535, 65535, 65535, 0};
        std::copy(b16, b16 + 4, context.backgroundRgba16);
        context.backgroundHalf[3] = vdr::kHalfOne;
        context.backgroundFloat[3] = 1.0f;
    }
    // Background only: the source is a finished panorama, already corrected.
    vdr::RenderPath path(&records, &destination, 5, 0, &context);
    if (tile) {
        context.offsetX = -tile->left;
        context.offsetY = -tile->top;
        int32_t w = outputWidth, h = outputHeight;
        render(w, h, false, wrapYaw);
        map(*tile, &path, -1, false, nullptr, wrapProgress, wrapProgressInfo);
    } else {
        renderPath(&path, destination.width(), destination.height(), false, wrapYaw);
    }
    r.streamImage.store(nullptr, std::memory_order_release);
}

std::unique_ptr<vdr::PanoImage> ProjectionWrap360::renderToImage()
{
    const uint32_t type = source ? source->pixelType : uint32_t(vdr::kPixelRgba8);
    auto image = std::make_unique<vdr::PanoImage>(outputWidth, outputHeight, type);
    vdr::RenderInImgData destination(image.get());
    runRender(destination, vdr::CubicNormal, nullptr, false, nullptr, true);
    return image;
}

bool ProjectionWrap360::renderInto(StreamImage* destination, int32_t interpolation, const vdr::InternalCMS* colour)
{
    vdr::RenderInStreamImage target(destination);
    runRender(target, interpolation, colour, false, nullptr, true);
    return true;
}

std::unique_ptr<StreamImage> ProjectionWrap360::renderToStreamImage(int32_t interpolation, bool wrapYaw)
{
    // Background 1 is opaque white, so tiles no source pixel reaches match
    // the background the kernels write.
    auto image = std::make_unique<StreamImage>(outputWidth, outputHeight, vdr::kPixelRgba8, true, 1);
    vdr::RenderInStreamImage target(image.get());
    runRender(target, interpolation, nullptr, true, nullptr, wrapYaw);
    return image;
}

std::unique_ptr<StreamImage> ProjectionWrap360::renderTile(int32_t interpolation, int32_t tileW, int32_t tileH,
                                                           int32_t x0, int32_t y0)
{
    auto image = std::make_unique<StreamImage>(tileW, tileH, vdr::kPixelRgba8, true, 1);
    vdr::RenderInStreamImage target(image.get());
    const trect tile{x0, y0, x0 + tileW, y0 + tileH};
    runRender(target, interpolation, nullptr, true, &tile, false);
    return image;
}

} // namespace KvRenderer
