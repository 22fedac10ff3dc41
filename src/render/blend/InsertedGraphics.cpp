#include "render/blend/InsertedGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/MatrixOps.h"
#include "render/ViewPointQueries.h"

namespace vdr {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// The cylindrical layout spans tilts of +-80 degrees; tilts are clamped to
// +-89 degrees so that their tangent stays finite.
const double kTan80 = std::tan(80.0 * kDegree);
constexpr double kTiltLimit = 89.0 * kDegree;

double clampTilt(double t) { return std::clamp(t, -kTiltLimit, kTiltLimit); }

double tiltToLayoutY(double tilt, bool spherical)
{
    if (spherical)
        return 0.5 - tilt / kPi;
    return 0.5 - std::tan(clampTilt(tilt)) * 0.5 / kTan80;
}

// Degrees.
double clampFieldOfView(double fov, const PanoImage* image)
{
    fov = std::clamp(fov, 0.1, 165.0);
    if (!image || image->width <= 0 || image->height <= 0)
        return fov;
    const double ratio = double(image->height) / image->width;
    double vertical = 2.0 * std::atan(std::tan(fov * 0.5 * kDegree) * ratio) / kDegree;
    vertical = std::clamp(vertical, 0.1, 165.0);
    return 2.0 * std::atan(std::tan(vertical * 0.5 * kDegree) / ratio) / kDegree;
}

double wrapHalf(double d)
{
    while (d > 0.5)
        d -= 1.0;
    while (d < -0.5)
        d += 1.0;
    return d;
}

bool pixelSize(const InputImage* image, double& w, double& h)
{
    if (!image || !image->image || image->image->width <= 0 || image->image->height <= 0)
        return false;
    w = image->image->width;
    h = image->image->height;
    return true;
}

double angleBetween(const Vec4& a, const Vec4& b)
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

} // namespace

InsertedGraphic::~InsertedGraphic()
{
    InputImage::releaseReference(image);
}

InsertedGraphic& InsertedGraphic::operator=(const InsertedGraphic& other)
{
    if (this == &other)
        return *this;
    if (other.image)
        other.image->addReference();
    InputImage::releaseReference(image);
    image = other.image;
    flag = other.flag;
    for (int i = 0; i < 2; ++i) {
        position[i] = other.position[i];
        size[i] = other.size[i];
        position2[i] = other.position2[i];
        size2[i] = other.size2[i];
    }
    fileName = other.fileName;
    return *this;
}

void freeItemText(InsertedGraphic& item)
{
    std::wstring().swap(item.fileName);
}

InputImage* InsertedGraphics::load(const std::wstring& path)
{
    auto image = std::make_unique<InputImage>(path, nullptr, false, 0, nullptr);
    if (!image->image) {
        showCriticalBox(L"Fehler beim Laden als Bild von " + path + L" !", L"Fehler");
        return nullptr;
    }
    return image.release();
}

InsertedGraphics::InsertedGraphics(const InsertedGraphics& other)
    : enabled(other.enabled), sphericalLayout(other.sphericalLayout)
{
    items.reserve(other.items.size());
    for (const auto& item : other.items) {
        InsertedGraphic& copy = copyItem(*item);
        if (copy.image) {
            // The shared image goes back to the original; the copy holds its own.
            InputImage::releaseReference(copy.image);
            copy.image = new InputImage(*item->image);
            copy.image->addReference();
        }
    }
}

InsertedGraphic& InsertedGraphics::copyItem(const InsertedGraphic& item)
{
    auto copy = std::make_unique<InsertedGraphic>();
    *copy = item;
    items.push_back(std::move(copy));
    return *items.back();
}

void InsertedGraphics::copyTo(InsertedGraphics& other) const
{
    if (&other == this)
        return;
    other.items.clear();
    for (const auto& item : items)
        other.copyItem(*item);
}

int32_t InsertedGraphics::addFromFile(double x, double y, double size, std::wstring& path)
{
    x = std::clamp(x, 0.0, 1.0);
    y = std::clamp(y, 0.0, 1.0);
    if (path.empty()) {
        ChooseFileFn choose = uiCallbacks ? uiCallbacks->ui.chooseGraphicFile : nullptr;
        if (!choose || choose(path) == 0 || path.empty())
            return -1;
    }
    InputImage* image = load(path);
    if (!image)
        return -1;
    image->geometry.yaw = 160.0;
    image->geometry.pitch = -10.0;
    image->geometry.roll = 0.0;
    image->geometry.fieldOfView = 40.0;
    auto item = std::make_unique<InsertedGraphic>();
    item->image = image;
    image->addReference();
    item->flag = 0;
    item->position[0] = item->position2[0] = x;
    item->position[1] = item->position2[1] = y;
    item->size[0] = item->size2[0] = size;
    item->size[1] = item->size2[1] = 0.0;
    item->fileName = path;
    items.push_back(std::move(item));
    return int32_t(items.size()) - 1;
}

void InsertedGraphics::setLayout(bool spherical)
{
    if (spherical == sphericalLayout)
        return;
    for (auto& item : items) {
        if (item->projected())
            continue;
        if (item->position[0] < 0.0)
            item->position[0] += 1.0;
        const double y = item->position[1];
        if (spherical) {
            const double t = clampTilt(std::atan(2.0 * kTan80 * (0.5 - y)));
            item->position[1] = 0.5 - t / kPi;
        } else {
            const double t = clampTilt((0.5 - y) * kPi);
            item->position[1] = std::clamp(0.5 - std::tan(t) * 0.5 / kTan80, 0.0, 1.0);
        }
    }
    sphericalLayout = spherical;
}

void InsertedGraphics::setOutputGeometry(double panMin, double panMax, double tiltMin, double tiltMax,
                                         int32_t projection)
{
    setLayout(projection == kProjectionSpherical);
    const double w = panMax - panMin;
    if (!(w > 0.0))
        return;
    const double tiltRange = tiltMax - tiltMin;
    for (auto& item : items) {
        if (item->projected())
            continue;
        const double y = item->position[1];
        item->size2[0] = item->size[0] * 360.0 / w;
        item->position2[0] = (item->position[0] * 360.0 - panMin) / w;
        item->size2[1] = item->size[1];
        if (projection == kProjectionCylindrical && tiltRange != 0.0)
            item->position2[1] = (-80.0 + 160.0 * y - tiltMin) / tiltRange;
        else if (projection == kProjectionSpherical && tiltRange != 0.0)
            item->position2[1] = (180.0 * y - 90.0 - tiltMin) / tiltRange;
        else
            item->position2[1] = y;
    }
}

void InsertedGraphics::computeSingleRowPlacement(const _tmapping& crop, int32_t canvasWidth, int32_t canvasHeight)
{
    const double W = crop.values[0];
    const double H = crop.values[1];
    if (canvasWidth <= 0 || canvasHeight <= 0 || W <= 0.0 || H <= 0.0)
        return;
    // Corners in the record's order: top-left, top-right, bottom-left, bottom-right.
    const double tlx = crop.values[2], tly = crop.values[3];
    const double trx = crop.values[4], try_ = crop.values[5];
    const double blx = crop.values[6], bly = crop.values[7];
    const double brx = crop.values[8], bry = crop.values[9];
    auto slope = [](double dx, double dy) { return dx != 0.0 ? dy / dx : 0.0; };
    const double g = std::atan(0.5 * (slope(trx - tlx, try_ - tly) + slope(brx - blx, bry - bly)));
    const double cw = canvasWidth;
    const double ch = canvasHeight;
    const double c = std::cos(g);
    const double s = std::sin(g);
    for (auto& item : items) {
        if (item->projected())
            continue;
        double r = item->size[1] - g;
        while (r < 0.0)
            r += kTwoPi;
        while (r > kTwoPi)
            r -= kTwoPi;
        item->size2[1] = r;
        const double dx = item->position[0] - tlx / cw;
        const double dy = (item->position[1] - tly / ch) * ch / cw;
        item->position2[0] = (c * dx + s * dy) * cw / W;
        item->position2[1] = (c * dy - s * dx) * cw / H;
        item->size2[0] = item->size[0] * cw / W;
    }
}

bool InsertedGraphics::convertKind(int32_t index, bool toProjected, bool spherical, const double extent[4])
{
    if (index < 0 || size_t(index) >= items.size())
        return false;
    InsertedGraphic& item = *items[size_t(index)];
    if (item.projected() == toProjected || !item.image)
        return false;
    const double d = extent[1] - extent[0];
    if (!(d > 0.0))
        return false;
    const double g = extent[3];
    const double h = extent[2];
    if (!(g != h))
        return false;
    CameraGeometry& camera = item.image->geometry;
    if (toProjected) {
        double pitch = 0.0;
        const double y = item.position[1];
        if (spherical) {
            pitch = -(h + y * (g - h));
        } else {
            // A pitch range that starts at the horizon or has no height
            // gives no horizon row: there is no finite placement.
            const double m = std::tan(h * kDegree);
            if (m == 0.0)
                return false;
            const double o = 1.0 - std::tan(g * kDegree) / m;
            if (o == 0.0 || !std::isfinite(o))
                return false;
            pitch = std::clamp(std::atan((y - 1.0 / o) * m * o) / kDegree, -89.0, 89.0);
        }
        double x = item.position[0];
        if (x < 0.0 && d >= 360.0)
            x += 1.0;
        camera.roll = item.size[1] / kDegree;
        camera.fieldOfView = std::min(item.size[0] * d, 165.0);
        camera.yaw = d * x;
        camera.pitch = pitch;
        item.flag = 1;
        return true;
    }
    const double dr = d * kDegree;
    const double gr = g * kDegree;
    const double hr = h * kDegree;
    double y = 0.0;
    if (spherical) {
        y = 1.0 - (gr + camera.pitch * kDegree) / (gr - hr);
    } else {
        const double m = std::tan(hr);
        if (m == 0.0)
            return false;
        const double o = 1.0 - std::tan(gr) / m;
        if (o == 0.0 || !std::isfinite(o))
            return false;
        const double p = std::clamp(camera.pitch * kDegree, std::min(-gr, -hr), std::max(-gr, -hr));
        y = (std::tan(p) / m + 1.0) / o;
    }
    double yaw = camera.yaw * kDegree;
    if (yaw < 0.0 && dr >= kTwoPi)
        yaw += dr;
    item.size[1] = camera.roll * kDegree;
    item.size[0] = camera.fieldOfView / d;
    item.position[0] = yaw / dr;
    item.position[1] = y;
    item.flag = 0;
    return true;
}

int32_t InsertedGraphics::hitTest3D(const ViewCamera& camera, double viewX, double viewY, int32_t viewWidth,
                                    int32_t viewHeight, bool spherical, double aspect, double& pixelX,
                                    double& pixelY) const
{
    int32_t best = -1;
    double bestScore = 1000.0;
    pixelX = pixelY = -1.0;

    std::vector<InputImage*> images;
    std::vector<int32_t> indexOf;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->projected() && items[i]->image && items[i]->image->image) {
            images.push_back(items[i]->image);
            indexOf.push_back(int32_t(i));
        }
    if (!images.empty()) {
        double ix = 0.0, iy = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t hit =
            camera.imageAtPoint(images, 2, viewX, viewY, ix, iy, idealX, idealY, viewWidth, viewHeight);
        if (hit >= 0) {
            const InputImage* image = images[size_t(hit)];
            pixelX = ix;
            pixelY = iy;
            best = indexOf[size_t(hit)];
            if (image->selected)
                return best;
            const double w = image->image->width;
            const double h = image->image->height;
            bestScore = std::hypot(ix - w / 2.0, iy - h / 2.0) / std::hypot(w, h);
        }
    }

    double lx = 0.0, ly = 0.0;
    bool haveLayout = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const InsertedGraphic& item = *items[i];
        double w = 0.0, h = 0.0;
        if (item.projected() || !pixelSize(item.image, w, h) || !(item.size[0] > 0.0))
            continue;
        if (!haveLayout) {
            viewPointToLayout(camera, viewX, viewY, spherical, lx, ly);
            haveLayout = true;
        }
        const double u = wrapHalf(lx - item.position[0]) / item.size[0];
        const double v = (ly - item.position[1]) / (item.size[0] * aspect);
        const double r = item.size[1];
        const double gx = (u * std::cos(r) + v * std::sin(r) + 0.5) * w;
        const double gy = (-u * std::sin(r) + v * std::cos(r)) * w + h / 2.0;
        if (!(gx >= 0.0 && gx < w && gy >= 0.0 && gy < h))
            continue;
        if (item.image->selected) {
            pixelX = gx;
            pixelY = gy;
            return int32_t(i);
        }
        const double score = std::hypot(gx - w / 2.0, gy - h / 2.0) / std::hypot(w, h);
        if (score < bestScore) {
            bestScore = score;
            best = int32_t(i);
            pixelX = gx;
            pixelY = gy;
        }
    }
    return best;
}

double layoutAspect(bool spherical)
{
    return spherical ? 2.0 : kPi / kTan80;
}

void anglesToLayout(double yaw, double tilt, bool spherical, double& x, double& y)
{
    yaw = std::fmod(yaw, kTwoPi);
    if (yaw < 0.0)
        yaw += kTwoPi;
    x = yaw / kTwoPi;
    y = tiltToLayoutY(tilt, spherical);
}

void viewPointToLayout(const ViewCamera& camera, double viewX, double viewY, bool spherical, double& x, double& y)
{
    const Vec4 direction = camera.viewPointToPanorama(viewX, viewY);
    double yaw = 0.0, pitch = 0.0;
    directionToYawPitch(direction.data(), yaw, pitch);
    anglesToLayout(yaw, -pitch, spherical, x, y);
}

int32_t graphicHitZone(const InputImage& image, double px, double py)
{
    double w = 0.0, h = 0.0;
    if (!pixelSize(&image, w, h))
        return 1;
    const double e = std::abs(py - h / 2.0) - h / 2.0;
    const double f = std::abs(px - w / 2.0) - w / 2.0;
    const double m = std::min(w, h);
    if (std::hypot(e, f) < 0.1 * m)
        return 0;
    if (std::abs(f) < 0.05 * m || std::abs(e) < 0.05 * m)
        return 2;
    return 1;
}

int32_t imageCornerTest(const InputImage& image, double px, double py)
{
    double w = 0.0, h = 0.0;
    if (!pixelSize(&image, w, h))
        return 1;
    const double x = std::trunc(px);
    const double y = std::trunc(py);
    const double e = std::abs(y - h / 2.0) - h / 2.0;
    const double f = std::abs(x - w / 2.0) - w / 2.0;
    return std::hypot(e, f) >= 0.1 * std::min(w, h) ? 1 : 0;
}

void resizeProjectedGraphic3D(const ViewCamera& camera, InsertedGraphic& entry, double pressFov, double pressX,
                              double pressY, double mouseX, double mouseY)
{
    if (!entry.image || !entry.image->image)
        return;
    const PanoImage& image = *entry.image->image;
    const Vector4 centre = entry.image->geometry.panoramaCentre(image);
    const Vec4 c{centre[0], centre[1], centre[2], 0.0};
    const double pressAngle = angleBetween(c, camera.viewPointToPanorama(pressX, pressY));
    const double mouseAngle = angleBetween(c, camera.viewPointToPanorama(mouseX, mouseY));
    double fov = pressFov;
    if (pressAngle > 0.0)
        fov = pressFov * mouseAngle / pressAngle;
    entry.image->geometry.fieldOfView = clampFieldOfView(fov, &image);
}

void resizeProjectedGraphicFlat(InsertedGraphic& entry, double pressFov, double centreX, double centreY,
                                double pressX, double pressY, double mouseX, double mouseY)
{
    if (!entry.image)
        return;
    const double pressDistance = std::hypot(wrapHalf(pressX - centreX), pressY - centreY);
    const double mouseDistance = std::hypot(wrapHalf(mouseX - centreX), mouseY - centreY);
    double fov = entry.image->geometry.fieldOfView;
    if (pressDistance > 0.00001 && mouseDistance > 0.00001)
        fov = pressFov * mouseDistance / pressDistance;
    entry.image->geometry.fieldOfView = clampFieldOfView(fov, entry.image->image.get());
}

Vec4 flatGraphicDirection(const InsertedGraphic& entry, bool spherical, double px, double py)
{
    double w = 1.0, h = 1.0;
    pixelSize(entry.image, w, h);
    // The inverse of the hit test's placement: graphic pixels to layout
    // offsets, turned by the rotation.
    const double a = px / w - 0.5;
    const double b = (py - h / 2.0) / w;
    const double r = entry.size[1];
    const double u = a * std::cos(r) - b * std::sin(r);
    const double v = a * std::sin(r) + b * std::cos(r);
    const double x = entry.position[0] + u * entry.size[0];
    const double y = entry.position[1] + v * entry.size[0] * layoutAspect(spherical);
    const double yaw = kTwoPi * x;
    const double tilt = spherical ? (0.5 - y) * kPi : std::atan((0.5 - y) * 2.0 * kTan80);
    return Vec4{std::sin(yaw) * std::cos(tilt), -std::sin(tilt), std::cos(yaw) * std::cos(tilt), 0.0};
}

namespace {

Vec4 toCamera(const ViewCamera& camera, const Vec4& direction)
{
    const double zero[3] = {0.0, 0.0, 0.0};
    const Mat4 m = viewTransform(zero, camera.yaw * kDegree, camera.pitch * kDegree, camera.roll * kDegree);
    const double in[4] = {direction[0], direction[1], direction[2], 1.0};
    Vec4 out{};
    mat4MulVec4(m.data(), out.data(), in);
    return out;
}

// Viewport pixel of a camera-space point.
ViewPoint2 toViewport(const ViewCamera& camera, const Vec4& point)
{
    const Mat4 p = perspectiveMatrix(camera.fov * kDegree, double(camera.height) / double(camera.width));
    Vec4 out{};
    mat4MulVec4(p.data(), out.data(), point.data());
    camera.projectToPixel(out);
    return ViewPoint2{out[0], out[1]};
}

} // namespace

void graphicOutline3D(const ViewCamera& camera, const InsertedGraphic& entry, std::array<Vec4, 32>& out,
                      bool spherical)
{
    double w = 1.0, h = 1.0;
    pixelSize(entry.image, w, h);
    const double corners[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 8; ++k) {
            const double t = k / 8.0;
            const double px = corners[side][0] + (corners[side + 1][0] - corners[side][0]) * t;
            const double py = corners[side][1] + (corners[side + 1][1] - corners[side][1]) * t;
            out[size_t(side * 8 + k)] = toCamera(camera, flatGraphicDirection(entry, spherical, px, py));
        }
}

int32_t graphicEdgeCursor(const ViewCamera& camera, const InsertedGraphic& entry, double px, double py,
                          bool spherical)
{
    double w = 0.0, h = 0.0;
    if (!pixelSize(entry.image, w, h))
        return 4;
    const double qx = std::abs((std::abs(px - w / 2.0) - w / 2.0) / (w / 2.0));
    const double qy = std::abs((std::abs(py - h / 2.0) - h / 2.0) / (h / 2.0));
    // The second point runs along the nearer edge.
    const double px2 = qx >= qy ? px + 1.0 : px;
    const double py2 = qx >= qy ? py : py + 1.0;
    auto direction = [&](double x, double y) {
        if (!entry.projected())
            return flatGraphicDirection(entry, spherical, x, y);
        const Vector4 d = entry.image->geometry.mapPoint(*entry.image->image, x - (w - 1.0) * 0.5,
                                                         y - (h - 1.0) * 0.5);
        return Vec4{d[0], d[1], d[2], 0.0};
    };
    const ViewPoint2 a = toViewport(camera, toCamera(camera, direction(px, py)));
    const ViewPoint2 b = toViewport(camera, toCamera(camera, direction(px2, py2)));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0)
        return 5;
    double angle = std::atan2(dy, dx) / kDegree;
    if (angle < 0.0)
        angle += 360.0;
    // Opposite directions select the same cursor.
    const double half = std::fmod(angle, 180.0);
    if (half < 22.5 || half >= 157.5)
        return 5;
    if (half < 67.5)
        return 7;
    if (half < 112.5)
        return 4;
    return 6;
}

std::array<ViewPoint2, 4> flatGraphicCorners(const InsertedGraphic& entry, double width, double height,
                                             bool useOutputValues)
{
    const double* position = useOutputValues ? entry.position2 : entry.position;
    const double* size = useOutputValues ? entry.size2 : entry.size;
    double w = 1.0, h = 1.0;
    pixelSize(entry.image, w, h);
    const double cx = position[0] * width;
    const double cy = position[1] * height;
    const double drawnW = size[0] * width;
    const double drawnH = drawnW * h / w;
    const double c = std::cos(size[1]);
    const double s = std::sin(size[1]);
    const double offsets[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    std::array<ViewPoint2, 4> corners;
    for (int k = 0; k < 4; ++k) {
        const double x = offsets[k][0] * drawnW;
        const double y = offsets[k][1] * drawnH;
        corners[size_t(k)] = ViewPoint2{cx + x * c - y * s, cy + x * s + y * c};
    }
    return corners;
}

} // namespace vdr
