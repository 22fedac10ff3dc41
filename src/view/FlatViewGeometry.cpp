#include "view/FlatViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/Mapper.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ViewPointQueries.h"
#include "render/blend/InsertedGraphics.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

using KvRenderer::Mapper;

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadian = kPi / 180.0;

const AngleRange kSphericalRange{0.0, 360.0, -90.0, 90.0};
const AngleRange kCylindricalRange{0.0, 360.0, -80.0, 80.0};
const AngleRange kCylindricalRangeRadians{0.0, 2.0 * kPi, -80.0 * kRadian, 80.0 * kRadian};

// Scroll value (operation 1) or content size (operation 3) of the view's
// window; 0 without the entry.
int32_t scrollArea(const ViewState& view, int32_t horizontal, int32_t operation)
{
    if (!uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(view.window, horizontal, operation, 0);
}

// The extent of the view state's window in degrees.
void windowExtent(int32_t kind, const ViewState& view, int32_t width, int32_t height, const AngleRange& range,
                  AngleRange& extent)
{
    extentFromScroll(kind, scrollArea(view, 1, 3), scrollArea(view, 0, 3), scrollArea(view, 1, 1),
                     scrollArea(view, 0, 1), width, height, extent, range);
}

bool sphericalPanorama(PanoramaBase* panorama)
{
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama))
        return multiRow->spherical;
    return panorama && panorama->outputProjection() == kProjectionSpherical;
}

bool hit(double u, double t, int32_t w, int32_t h)
{
    return u >= 0.0 && int32_t(u) < w && t >= 0.0 && int32_t(t) < h;
}

// A flat graphic's placement in the view, worked on a copy so that the
// item keeps its canvas placement.
struct ViewPlacement {
    double centreX = 0, centreY = 0, width = 0, angle = 0;
};

ViewPlacement placeInView(PanoramaBase* panorama, const ViewState& view, const InsertedGraphic& item,
                          int32_t viewWidth, int32_t viewHeight)
{
    InsertedGraphic copy;
    copy.position[0] = item.position[0];
    copy.position[1] = item.position[1];
    copy.size[0] = item.size[0];
    copy.size[1] = item.size[1];
    placeGraphicInView(panorama, view, copy, viewWidth, viewHeight);
    return {copy.position[0], copy.position[1], copy.size[0], copy.size[1]};
}

} // namespace

const AngleRange& sphericalViewRange() { return kSphericalRange; }
const AngleRange& cylindricalViewRange() { return kCylindricalRange; }
const AngleRange& cylindricalViewRangeRadians() { return kCylindricalRangeRadians; }

const AngleRange& fixedViewRange(int32_t kind)
{
    return kind == kProjectionSpherical ? kSphericalRange : kCylindricalRange;
}

void extentFromScroll(int32_t kind, int32_t contentWidth, int32_t contentHeight, int32_t scrollX, int32_t scrollY,
                      int32_t viewWidth, int32_t viewHeight, AngleRange& extent, const AngleRange& range)
{
    const double cw = contentWidth == 0 ? 1.0 : double(contentWidth);
    const double ch = contentHeight == 0 ? 1.0 : double(contentHeight);
    const double yawSpan = range.panTo - range.panFrom;
    extent.panFrom = range.panFrom + scrollX * yawSpan / cw;
    extent.panTo = range.panFrom + (scrollX + viewWidth) * yawSpan / cw;
    if (kind == kProjectionCylindrical) {
        const double p = kDegreesPerRadian * cw / yawSpan;
        const double base = std::tan(range.tiltFrom * kRadian);
        extent.tiltFrom = std::atan(scrollY / p + base) * kDegreesPerRadian;
        extent.tiltTo = std::atan((scrollY + viewHeight) / p + base) * kDegreesPerRadian;
    } else {
        const double pitchSpan = range.tiltTo - range.tiltFrom;
        extent.tiltFrom = range.tiltFrom + scrollY * pitchSpan / ch;
        extent.tiltTo = range.tiltFrom + (scrollY + viewHeight) * pitchSpan / ch;
    }
}

void flatViewExtent(PanoramaBase* panorama, const ViewState& view, int32_t viewWidth, int32_t viewHeight,
                    AngleRange& extent)
{
    const int32_t kind = sphericalPanorama(panorama) ? kProjectionSpherical : kProjectionCylindrical;
    extentFromScroll(kind, std::max(scrollArea(view, 1, 3), 1), std::max(scrollArea(view, 0, 3), 1),
                     scrollArea(view, 1, 1), scrollArea(view, 0, 1), viewWidth, viewHeight, extent,
                     fixedViewRange(kind));
}

void flatViewParams(tProjectionParams& block, int32_t kind, const ViewState& view, int32_t width, int32_t height)
{
    flatViewParamsInRange(block, kind, view, width, height, fixedViewRange(kind));
}

void flatViewParamsInRange(tProjectionParams& block, int32_t kind, const ViewState& view, int32_t width,
                           int32_t height, const AngleRange& range)
{
    AngleRange e;
    windowExtent(kind, view, width, height, range, e);
    const double yaw0 = e.panFrom * kRadian, yaw1 = e.panTo * kRadian;
    const double pitch0 = e.tiltFrom * kRadian;
    double pitch1 = e.tiltTo * kRadian;
    if (kind == kProjectionSpherical && (yaw1 - yaw0) / (pitch1 - pitch0) != double(width) / double(height))
        pitch1 = pitch0 + (yaw1 - yaw0) / (double(width) / double(height));
    if (kind == kProjectionPlanar) {
        // Plane coordinates, taken as they are: (x, y) lands at
        // ((x - yaw0) s, (y - pitch0) s).
        const double s = width / (e.panTo - e.panFrom);
        const Mat4 m = mat4Mul(scale4(s, s, 1.0), translation4(-e.panFrom, -e.tiltFrom, 0.0));
        block.init(kProjectionPlanar, 0.0, 0.0, 0.0, pitch0, pitch1, m.data(), nullptr, nullptr, yaw0, yaw1, 0.0,
                   nullptr);
        return;
    }
    block.init(kind, width, height, 0.0, pitch0, pitch1, nullptr, nullptr, nullptr, yaw0, yaw1, 0.0, nullptr);
}

namespace {

// Maps a point of the image's version into the flat view over `range`.
bool mapImagePoint(const ViewState& view, bool spherical, const AngleRange& range, int32_t viewWidth,
                   int32_t viewHeight, const InputImage& image, const tbaseImageProperties& size, double x,
                   double y, double& outX, double& outY)
{
    Mapper mapper;
    image.geometry.mapperParameters(mapper.forwardSource, size);
    Mapper::setupProjection(mapper.forwardSource, true);
    flatViewParamsInRange(mapper.forwardTarget, spherical ? kProjectionSpherical : kProjectionCylindrical, view,
                          viewWidth, viewHeight, range);
    Mapper::setupProjection(mapper.forwardTarget, false);
    MappedPoint p{x, y, 0.0};
    mapper.mapForward(p);
    outX = p.x;
    outY = p.y;
    return true;
}

} // namespace

bool imageCentreToView(const ViewState& view, bool spherical, const AngleRange& range, int32_t viewWidth,
                       int32_t viewHeight, const InputImage* image, int32_t version, int32_t& x, int32_t& y)
{
    if (!image)
        return false;
    const PanoImage* level = imageOfLevel(*image, version);
    if (!level)
        return false;
    double vx = 0, vy = 0;
    mapImagePoint(view, spherical, range, viewWidth, viewHeight, *image, *level, level->centerX, level->centerY, vx,
                  vy);
    x = int32_t(vx);
    y = int32_t(vy);
    return true;
}

void imagePointToView(bool spherical, const ViewState& view, const InputImage* image, double imageX, double imageY,
                      double& viewX, double& viewY, int32_t viewWidth, int32_t viewHeight)
{
    const PanoImage* level = image ? imageOfLevel(*image, 2) : nullptr;
    if (!level) {
        viewX = viewY = -1.0;
        return;
    }
    mapImagePoint(view, spherical, fixedViewRange(spherical ? kProjectionSpherical : kProjectionCylindrical),
                  viewWidth, viewHeight, *image, *level, imageX, imageY, viewX, viewY);
}

bool viewPointToAngles(bool spherical, const ViewState& view, int32_t x, int32_t y, int32_t viewWidth,
                       int32_t viewHeight, double& pitch, double& yaw, const AngleRange& range)
{
    pitch = yaw = 0.0;
    Mapper mapper;
    mapper.backwardTarget.reset();
    Mapper::setupProjection(mapper.backwardTarget, true);
    flatViewParamsInRange(mapper.backwardSource, spherical ? kProjectionSpherical : kProjectionCylindrical, view,
                          viewWidth, viewHeight, range);
    Mapper::setupProjection(mapper.backwardSource, false);
    MappedPoint p{double(x), double(y), 0.0};
    const bool valid = mapper.mapBackward(p);
    const double direction[3] = {p.x, p.y, p.radius};
    double a = 0, t = 0;
    directionToAngles(direction, a, t);
    pitch = t;
    yaw = a;
    return valid && yaw <= 2.0 * kPi && range.tiltFrom * kRadian <= pitch && pitch <= range.tiltTo * kRadian;
}

bool viewPointToAnglesDefault(bool spherical, const ViewState& view, int32_t x, int32_t y, int32_t viewWidth,
                              int32_t viewHeight, double& pitch, double& yaw)
{
    return viewPointToAngles(spherical, view, x, y, viewWidth, viewHeight, pitch, yaw,
                             spherical ? kSphericalRange : kCylindricalRange);
}

int32_t pickImageAtPoint(const std::vector<InputImage*>& candidates, int32_t version, int32_t kind,
                         const ViewState& view, int32_t x, int32_t y, double& outX, double& outY, double& idealX,
                         double& idealY, int32_t viewWidth, int32_t viewHeight, bool preferMarked,
                         const AngleRange& range)
{
    tProjectionParams planar;
    double pitch = 0, yaw = 0;
    if (kind == kProjectionPlanar) {
        AngleRange e;
        windowExtent(kProjectionPlanar, view, viewWidth, viewHeight, range, e);
        const double extent[4] = {e.panFrom, e.panTo, e.tiltFrom, e.tiltTo};
        initViewProjection(planar, viewWidth, viewHeight, extent, kProjectionPlanar);
    } else if (!viewPointToAngles(kind == kProjectionSpherical, view, x, y, viewWidth, viewHeight, pitch, yaw,
                                  range)) {
        return -1;
    }
    int32_t result = -1;
    double best = 1000.0;
    outX = outY = idealX = idealY = -1.0;
    const double direction[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    for (size_t k = candidates.size(); k-- > 0;) {
        const InputImage* image = candidates[k];
        const PanoImage* level = image ? imageOfLevel(*image, version) : nullptr;
        if (!level)
            continue;
        const int32_t w = level->width, h = level->height;
        double u = -1, t = -1, ud = -1, td = -1;
        if (kind == kProjectionPlanar) {
            Mapper mapper;
            image->geometry.mapperParametersInverse(mapper.backwardTarget, *level, true);
            Mapper::setupProjection(mapper.backwardTarget, true);
            mapper.backwardSource = planar;
            Mapper::setupProjection(mapper.backwardSource, false);
            MappedPoint p{double(x), double(y), 0.0};
            if (mapper.mapBackward(p)) {
                u = p.x;
                t = p.y;
            }
            ud = u;
            td = t;
        } else {
            for (const bool withDistortion : {true, false}) {
                Mapper mapper;
                Mapper::setupProjection(mapper.backwardSource, false);
                image->geometry.mapperParametersInverse(mapper.backwardTarget, *level, withDistortion);
                Mapper::setupProjection(mapper.backwardTarget, true);
                MappedPoint p{direction[0], direction[1], direction[2]};
                mapper.mapBackward(p);
                (withDistortion ? u : ud) = p.x;
                (withDistortion ? t : td) = p.y;
            }
        }
        if (!hit(u, t, w, h))
            continue;
        const double d = std::sqrt((u - w / 2.0) * (u - w / 2.0) + (t - h / 2.0) * (t - h / 2.0)) /
                         std::sqrt((double(w) * w + double(h) * h) * 0.25);
        const bool wins = preferMarked && image->selected;
        if (wins || d < best) {
            result = int32_t(k);
            best = d;
            outX = u;
            outY = t;
            idealX = ud;
            idealY = td;
            if (wins)
                break;
        }
    }
    return result;
}

int32_t graphicAtViewPoint(PanoramaBase* panorama, const ViewState& view, int32_t x, int32_t y, double& outX,
                           double& outY, double& idealX, double& idealY, int32_t viewWidth, int32_t viewHeight)
{
    if (!panorama || !panorama->graphics)
        return -1;
    const auto& items = panorama->graphics->items;
    std::vector<InputImage*> candidates;
    std::vector<int32_t> owners;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->projected() && items[i]->image) {
            candidates.push_back(items[i]->image);
            owners.push_back(int32_t(i));
        }
    const bool spherical = sphericalPanorama(panorama);
    AngleRange range = fixedViewRange(spherical ? kProjectionSpherical : kProjectionCylindrical);
    if (!dynamic_cast<PanoramaMultiRow*>(panorama))
        range = AngleRange{panorama->angleRange.extent[0], panorama->angleRange.extent[1],
                           panorama->angleRange.extent[2], panorama->angleRange.extent[3]};

    double u = -1, t = -1, ud = -1, td = -1;
    const int32_t picked = pickImageAtPoint(candidates, 2, spherical ? kProjectionSpherical : kProjectionCylindrical,
                                            view, x, y, u, t, ud, td, viewWidth, viewHeight, true, range);
    int32_t bestIndex = -1;
    double best = 1000.0;
    outX = outY = idealX = idealY = -1.0;
    if (picked >= 0) {
        const InputImage* image = candidates[size_t(picked)];
        outX = idealX = u;
        outY = idealY = t;
        bestIndex = owners[size_t(picked)];
        if (image->selected)
            return bestIndex;
        const PanoImage* level = imageOfLevel(*image, 2);
        const double w = level ? level->width : 0.0, h = level ? level->height : 0.0;
        best = std::sqrt((t - h / 2) * (t - h / 2) + (u - w / 2) * (u - w / 2)) / std::sqrt(w * w + h * h);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const InsertedGraphic* item = items[i].get();
        if (!item || item->projected() || !item->image)
            continue;
        const PanoImage* level = imageOfLevel(*item->image, 2);
        if (!level)
            continue;
        const ViewPlacement place = placeInView(panorama, view, *item, viewWidth, viewHeight);
        const double B = level->width, C = level->height;
        const double s = B / (place.width * viewWidth);
        const double X = place.centreX * viewWidth, Y = place.centreY * viewHeight;
        const double a = place.angle;
        const double pu = ((x - X) * std::cos(-a) - (y - Y) * std::sin(-a)) * s + B / 2;
        const double pt = ((x - X) * std::sin(-a) + (y - Y) * std::cos(-a)) * s + C / 2;
        if (!(pu >= 0 && pu < B && pt >= 0 && pt < C))
            continue;
        const double d =
            std::sqrt((pt - C / 2) * (pt - C / 2) + (pu - B / 2) * (pu - B / 2)) / std::sqrt(B * B + C * C);
        if (item->image->selected || d < best) {
            best = d;
            bestIndex = int32_t(i);
            outX = idealX = pu;
            outY = idealY = pt;
            if (item->image->selected)
                return bestIndex;
        }
    }
    return bestIndex;
}

int32_t directionCodeAt(double A, int32_t edge)
{
    if (A < 22.5 || A > 342.5)
        return 5;
    if (A < 67.5)
        return 7;
    if (A < 112.5)
        return 4;
    if (A < 157.5)
        return 6;
    if (A < 202.5)
        return 5;
    if (A < 247.5)
        return 7;
    if (A < 292.5)
        return 4;
    if (A < 337.5)
        return 6;
    return edge == 2 || edge == 3 ? 5 : 4;
}

int32_t handleDirectionAt(PanoramaBase* panorama, const ViewState& view, double x, double y,
                          const InputImage* image, InsertedGraphic* graphic, bool spherical, int32_t viewWidth,
                          int32_t viewHeight)
{
    const PanoImage* level = image ? imageOfLevel(*image, 2) : nullptr;
    if (!level)
        return 4;
    const double w = level->width, h = level->height;
    const double nearX = std::fabs((std::fabs(x - w / 2) - w / 2) / (w / 2));
    const double nearY = std::fabs((std::fabs(y - h / 2) - h / 2) / (h / 2));
    const double fx = int32_t(x + 0.5), fy = int32_t(y + 0.5);
    double sx = fx, sy = fy;
    int32_t edge = 0;
    if (nearX >= nearY) {
        edge = y > h / 2 ? 3 : 2;
        sx += edge == 3 ? -1 : 1;
    } else {
        edge = x > w / 2 ? 1 : 0;
        sy += edge == 1 ? 1 : -1;
    }
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!graphic || graphic->projected()) {
        imagePointToView(spherical, view, image, fx, fy, ax, ay, viewWidth, viewHeight);
        imagePointToView(spherical, view, image, sx, sy, bx, by, viewWidth, viewHeight);
    } else {
        const ViewPlacement place = placeInView(panorama, view, *graphic, viewWidth, viewHeight);
        const double scale = place.width * viewWidth / w;
        const double c = std::cos(place.angle), s = std::sin(place.angle);
        const auto toView = [&](double px, double py, double& vx, double& vy) {
            const double lx = (px - w / 2) * scale, ly = (py - h / 2) * scale;
            vx = lx * c - ly * s + place.centreX * viewWidth;
            vy = lx * s + ly * c + place.centreY * viewHeight;
        };
        toView(fx, fy, ax, ay);
        toView(sx, sy, bx, by);
    }
    double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1e-7) {
        dx /= length;
        dy /= length;
    }
    if (!(dx * dx + dy * dy > 0.0))
        return 5;
    double A = std::atan2(dy, dx) * kDegreesPerRadian;
    if (A < 0)
        A += 360.0;
    return directionCodeAt(A, edge);
}

void collectImageOutline(int32_t kind, const AngleRange& range, const ViewState& view, const InputImage* image,
                         int32_t version, uint32_t colour, bool wide, LineDrawer& drawer, int32_t viewWidth,
                         int32_t viewHeight, std::vector<PolylinePoint>& points)
{
    points.clear();
    const PanoImage* level = image ? imageOfLevel(*image, version) : nullptr;
    if (!level)
        return;
    const int32_t jump = std::min(viewWidth, scrollArea(view, 1, 3)) / 2;
    const int32_t lowest = kind == kProjectionCylindrical ? scrollArea(view, 0, 3) - scrollArea(view, 0, 1) : 0;
    Mapper mapper;
    image->geometry.mapperParameters(mapper.forwardSource, *level);
    Mapper::setupProjection(mapper.forwardSource, true);
    flatViewParamsInRange(mapper.forwardTarget, kind, view, viewWidth, viewHeight, range);
    Mapper::setupProjection(mapper.forwardTarget, false);
    std::vector<BorderPoint> border;
    sampleImageBorder(16, border, level->width, level->height, image->geometry.distortion.get(), image->geometry);
    points.reserve(border.size());
    for (const BorderPoint& b : border) {
        MappedPoint p{b[0], b[1], b[2]};
        mapper.mapForward(p);
        points.push_back({p.x, p.y, p.radius});
    }
    drawer.drawPolyline(points, colour, wide, jump, kind == kProjectionCylindrical, lowest);
}

void drawImageOutline(int32_t kind, const AngleRange& range, const ViewState& view, const InputImage* image,
                      int32_t version, uint32_t colour, bool wide, LineDrawer& drawer, int32_t viewWidth,
                      int32_t viewHeight)
{
    std::vector<PolylinePoint> scratch;
    collectImageOutline(kind, range, view, image, version, colour, wide, drawer, viewWidth, viewHeight, scratch);
}

void drawAngleGrid(int32_t kind, const ViewState& view, uint32_t colour, LineDrawer& drawer, int32_t width,
                   int32_t height, const AngleRange* range)
{
    AngleRange e;
    windowExtent(kind, view, width, height, range ? *range : fixedViewRange(kind), e);
    const double yaw0 = e.panFrom * kRadian, yaw1 = e.panTo * kRadian;
    const double pitch0 = e.tiltFrom * kRadian;
    double pitch1 = e.tiltTo * kRadian;
    if (pitch0 >= pitch1)
        return;
    if (kind == kProjectionSpherical && (yaw1 - yaw0) / (pitch1 - pitch0) != double(width) / double(height))
        pitch1 = pitch0 + (yaw1 - yaw0) / (double(width) / double(height));
    const double p = width / (yaw1 - yaw0);
    const double e1 = (pitch1 - pitch0) / height;
    const double halfPixel = (yaw1 - yaw0) / width / 2;
    const double upper = range ? range->tiltTo * kRadian : (kind == kProjectionCylindrical ? 80.0 : 90.0) * kRadian;
    const double span = range ? (range->panTo - range->panFrom) * kRadian : 2.0 * kPi;
    const auto rowOf = [&](double g) {
        return kind == kProjectionCylindrical ? (std::tan(g) - std::tan(pitch0)) * p - 0.5 : (g - pitch0 - e1 / 2) / e1;
    };
    for (int32_t i = 0; i <= 30; ++i) {
        const double g = (i * 6.0 - 90.0) * kRadian;
        if (g > upper || g > pitch1 || g < pitch0)
            continue;
        const double r = rowOf(g);
        if (!(r >= 0 && r < height))
            continue;
        const ViewPoint2 a{-0.5, r}, b{(std::min(span, yaw1) - yaw0 - halfPixel) * p, r};
        if (i == 15)
            drawer.drawWideLine(a, b, colour);
        else
            drawer.drawLine(a, b, colour);
    }
    const double bottom = rowOf(std::min(upper, pitch1));
    for (int32_t i = 0; i <= 60; ++i) {
        const double j = i * 6.0 * kRadian - yaw0;
        if (j > span)
            continue;
        const double c = (j - halfPixel) * p;
        if (!(c >= 0 && c <= width))
            continue;
        const ViewPoint2 a{c, -0.5}, b{c, bottom};
        if (i == 30)
            drawer.drawWideLine(a, b, colour);
        else
            drawer.drawLine(a, b, colour);
    }
}

} // namespace vdr
