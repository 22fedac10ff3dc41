#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaOptions.h"
#include "io/XmpReaders.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/MoveCropEdge.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"

namespace vdr::singlerow {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Corner c (TL, TR, BR, BL) of an image on the canvas.
QuadPoint canvasCorner(const PanoImage& work, int c)
{
    return {work.positionX + work.outline[c][0], work.positionY + work.outline[c][1]};
}

void toArray(const CropQuad& q, double a[8])
{
    for (int c = 0; c < 4; ++c) {
        a[2 * c] = q[c].x;
        a[2 * c + 1] = q[c].y;
    }
}

void fromArray(CropQuad& q, const double a[8])
{
    for (int c = 0; c < 4; ++c)
        q[c] = {a[2 * c], a[2 * c + 1]};
}

QuadPoint centreOf(const CropQuad& q)
{
    return {(q[1].x - q[0].x + q[2].x - q[3].x) / 4.0 + (q[0].x + q[3].x) / 2.0,
            (q[1].y - q[0].y + q[2].y - q[3].y) / 4.0 + (q[0].y + q[3].y) / 2.0};
}

void turnQuad(CropQuad& q, double angle)
{
    const QuadPoint m = centreOf(q);
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    for (QuadPoint& p : q) {
        const double dx = p.x - m.x;
        const double dy = p.y - m.y;
        p = {m.x + dx * c - dy * s, m.y + dx * s + dy * c};
    }
}

// Angle of the vector in [0, 2*pi); pi/2 for a vertical one.
double angleOf(double dx, double dy)
{
    if (dx == 0.0)
        return dy < 0.0 ? 1.5 * kPi : 0.5 * kPi;
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

double normalised(double a)
{
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// Projection of p onto the line through `on` with slope `slope`.
QuadPoint projectOnto(QuadPoint p, QuadPoint on, double slope)
{
    const double m = on.y - slope * on.x;
    const double q = 1.0 + slope * slope;
    return {(p.x + slope * (p.y - m)) / q, (slope * p.x + slope * slope * p.y + m) / q};
}

// Moves the top edge down and the bottom edge up by the amounts the images'
// corners lie inside the two lines of `slope` through the quad's P0 and P3.
// skipFirstTop / skipLastBottom leave out the corners a full circle repeats.
void fitEdgesToImages(CropQuad& quad, const InputImages& images, double slope, double start, bool skipFirstTop,
                      bool skipLastBottom)
{
    double top = start;
    double bottom = start;
    const QuadPoint p0 = quad[0];
    const QuadPoint p3 = quad[3];
    for (size_t i = 0; i < images.size(); ++i) {
        const PanoImage* work = images[i] ? images[i]->workImage.get() : nullptr;
        if (!work)
            continue;
        for (int c : {0, 1}) {
            if (skipFirstTop && i == 0 && c == 0)
                continue;
            const QuadPoint p = canvasCorner(*work, c);
            top = std::max(top, p.y - std::trunc(p0.y + slope * (p.x - p0.x)));
        }
        for (int c : {3, 2}) {
            if (skipLastBottom && i + 1 == images.size() && c == 2)
                continue;
            const QuadPoint p = canvasCorner(*work, c);
            bottom = std::max(bottom, std::trunc(p3.y + slope * (p.x - p3.x)) - p.y);
        }
    }
    double a[8];
    toArray(quad, a);
    if (top > 0)
        moveCropEdge(top, kCropEdgeTop, a);
    if (bottom > 0)
        moveCropEdge(-bottom, kCropEdgeBottom, a);
    fromArray(quad, a);
}

} // namespace

void PanoramaSingleRow::updateBounds(int32_t fullCircle)
{
    const size_t n = images.size();
    if (n == 0 || !images[0]->workImage || !images[n - 1]->workImage)
        return;
    const PanoImage& A = *images[0]->workImage;
    const PanoImage& Z = *images[n - 1]->workImage;
    if (n == 1) {
        for (int c = 0; c < 4; ++c)
            cropQuad[c] = {A.outline[c][0], A.outline[c][1]};
        return;
    }
    if (!fullCircle) {
        const QuadPoint p0 = canvasCorner(A, 0);
        const QuadPoint zTR = canvasCorner(Z, 1);
        double run = zTR.x - p0.x;
        if (run == 0.0)
            run += 1.0;
        const double slope = (zTR.y - p0.y) / run;
        const QuadPoint p3 = canvasCorner(A, 3);
        const QuadPoint zBR = canvasCorner(Z, 2);
        cropQuad[0] = p0;
        cropQuad[3] = p3;
        cropQuad[1] = {zTR.x, p0.y + slope * (zTR.x - p0.x)};
        cropQuad[2] = {zBR.x, p3.y + slope * (zBR.x - p3.x)};
        if (slope >= 0.0) {
            cropQuad[0] = projectOnto(cropQuad[3], p0, slope);
            cropQuad[2] = projectOnto(cropQuad[1], p3, slope);
        } else {
            cropQuad[3] = projectOnto(cropQuad[0], p3, slope);
            cropQuad[1] = projectOnto(cropQuad[2], p0, slope);
        }
        fitEdgesToImages(cropQuad, images, slope, -1000.0, false, false);
        // A strongly tilted row keeps a crop one degree off the horizontal,
        // on its own side, so the user sees which way it leans.
        const double angle = angleOf(cropQuad[1].x - cropQuad[0].x, cropQuad[1].y - cropQuad[0].y);
        if (angle > kDegree && angle < 2.0 * kPi - kDegree) {
            turnQuad(cropQuad, angle <= kPi ? kDegree - angle : (2.0 * kPi - angle) - kDegree);
            const double turned = (cropQuad[1].y - cropQuad[0].y) /
                                  (cropQuad[1].x != cropQuad[0].x ? cropQuad[1].x - cropQuad[0].x : 1.0);
            fitEdgesToImages(cropQuad, images, turned, -1000.0, false, false);
        }
        return;
    }
    const auto centre = [](const PanoImage& im) {
        const int32_t full = im.width + im.cutLeft + im.cutRight;
        return QuadPoint{double(im.positionX + full / 2 - im.cutLeft), double(im.positionY + im.height / 2)};
    };
    const QuadPoint a = centre(A);
    QuadPoint z = centre(Z);
    if (a.x == z.x)
        z.x += 1.0;
    const double k = (z.y - a.y) / (z.x - a.x);
    if (k != 0.0) {
        const double phi = std::atan(k);
        const double s = std::sin(phi);
        const double c = std::cos(phi);
        const double ta = A.height / 2.0 - A.outline[0][1];
        const double ba = A.outline[3][1] - A.height / 2.0;
        const double tz = Z.height / 2.0 - Z.outline[1][1];
        const double bz = Z.outline[2][1] - Z.height / 2.0;
        cropQuad[0] = {a.x + s * ta, a.y - c * ta};
        cropQuad[3] = {a.x - s * ba, a.y + c * ba};
        cropQuad[1] = {z.x + s * tz, z.y - c * tz};
        cropQuad[2] = {z.x - s * bz, z.y + c * bz};
    } else {
        // On the canvas, as the tilted case above places them: a level row
        // whose first image is not at the top of the canvas keeps its crop on
        // the images.
        cropQuad[0] = {a.x, A.positionY + A.outline[0][1]};
        cropQuad[3] = {a.x, A.positionY + A.outline[3][1]};
        cropQuad[1] = {z.x, Z.positionY + Z.outline[1][1]};
        cropQuad[2] = {z.x, Z.positionY + Z.outline[2][1]};
    }
    fitEdgesToImages(cropQuad, images, k, -1000.0, true, true);
    outputShift = 0;
}

void PanoramaSingleRow::rotateCropQuad(int32_t corner, int32_t x, int32_t y)
{
    int index = -1;
    switch (corner) {
    case 4: index = 0; break;
    case 5: index = 3; break;
    case 6: index = 1; break;
    case 7: index = 2; break;
    default: return;
    }
    const QuadPoint m = centreOf(cropQuad);
    double turn = angleOf(x - m.x, y - m.y) - angleOf(cropQuad[index].x - m.x, cropQuad[index].y - m.y);
    // The shorter way round: a drag across the zero angle is a small turn.
    if (turn > kPi)
        turn -= 2.0 * kPi;
    else if (turn <= -kPi)
        turn += 2.0 * kPi;
    const double top = angleOf(cropQuad[1].x - cropQuad[0].x, cropQuad[1].y - cropQuad[0].y);
    const double limitLow = 3.0 * kPi / 8.0;
    const double limitHigh = 13.0 * kPi / 8.0;
    const double after = normalised(top + turn);
    if (after > limitLow && after < limitHigh)
        turn = turn > 0.0 ? limitLow - top : limitHigh - top;
    turnQuad(cropQuad, turn);
}

double PanoramaSingleRow::workFocalPixels() const
{
    double meanWidth = 0.0;
    double meanHeight = 0.0;
    int32_t counted = 0;
    for (const InputImage* image : images) {
        const PanoImage* work = image ? image->workImage.get() : nullptr;
        if (!work)
            continue;
        // The strip model scales the focal length to the diagonal of the
        // picture it warps: the width before the warp, not the strip's.
        meanWidth += work->warpedFromWidth > 0 ? work->warpedFromWidth : work->width + work->cutLeft + work->cutRight;
        meanHeight += work->height;
        ++counted;
    }
    if (counted == 0 || meanWidth == 0.0 || meanHeight == 0.0)
        return std::nan("");
    meanWidth /= counted;
    meanHeight /= counted;
    const LayoutGroup& layout = options->layout;
    return focalLengthOf(*options) /
           std::max(std::sqrt(layout.filmWidth * layout.filmWidth + layout.filmHeight * layout.filmHeight), 1.0) *
           std::sqrt(meanWidth * meanWidth + meanHeight * meanHeight);
}

bool PanoramaSingleRow::updateAngleRange(int32_t mode)
{
    int32_t cw = 0, ch = 0;
    canvasSize(cw, ch);
    if (importedPanorama)
        return fitImportedRange(mode);
    if (state->stage < 5)
        return false;
    double c = cw;
    double d = ch;
    if (state->stage > 11 && options->outputScale > 0.0) {
        c *= options->workScale / options->outputScale;
        d *= options->workScale / options->outputScale;
    }
    if (mode == 5) {
        c = std::hypot(cropQuad[0].x - cropQuad[1].x, cropQuad[0].y - cropQuad[1].y);
        d = std::hypot(cropQuad[0].x - cropQuad[3].x, cropQuad[0].y - cropQuad[3].y);
    }
    const LayoutGroup& layout = options->layout;
    double f = workFocalPixels();
    if (std::isnan(f))
        return false;
    if (f == 0.0)
        f = 1.0;
    if (!(f > 0.0))
        return false;
    angleRange.extent[0] = 0.0;
    angleRange.extent[1] = c / f / kDegree;
    if (layout.fullCircle) {
        angleRange.extent[1] = 360.0;
        f = c / (2.0 * kPi);
    }
    const double t = horizonOf(*options);
    if (layout.spherical) {
        angleRange.extent[2] = -t * d / f / kDegree;
        angleRange.extent[3] = (1.0 - t) * d / f / kDegree;
    } else {
        angleRange.extent[2] = -std::atan(t * d / f) / kDegree;
        angleRange.extent[3] = std::atan((1.0 - t) * d / f) / kDegree;
    }
    return true;
}

bool PanoramaSingleRow::fitImportedRange(int32_t mode)
{
    int32_t cw = 0, ch = 0;
    canvasSize(cw, ch);
    double b = cw;
    double c = ch;
    jobLog("cfsp w/h         %.2f %.2f ", b, c);
    const PanoImage* first = !images.empty() && images[0] ? images[0]->workImage.get() : nullptr;
    const double firstWidth = first ? first->width : 0.0;
    const double firstHeight = first ? first->height : 0.0;
    double d = 0.0;
    double maxPan = angleRange.extent[1];
    if (mode == 5) {
        c = std::hypot(cropQuad[0].x - cropQuad[3].x, cropQuad[0].y - cropQuad[3].y);
        b = std::hypot(cropQuad[0].x - cropQuad[1].x, cropQuad[0].y - cropQuad[1].y);
        if (panoramaAngle == 0.0)
            return false;
        d = (180.0 / kPi) / panoramaAngle * firstWidth;
        jobLog("cfsp w/h (2)     %.2f %.2f ", b, c);
    } else {
        const double e = options->layout.fullCircle ? 360.0 : panoramaAngle;
        if (e - angleRange.extent[0] == 0.0)
            return false;
        maxPan = e;
        d = (180.0 / kPi) / (e - angleRange.extent[0]) * b;
        jobLog("cfsp 360 maxpan    %.2f", e);
    }
    // A zero extent or a zero-sized canvas gives no scale to fit with: the
    // range and the horizon stay as they are.
    if (d == 0.0 || c == 0.0)
        return false;
    double t = horizon;
    jobLog("cfsp d    %.2f", d);
    if (mode == 5) {
        maxPan = b / d / kDegree;
        t = (firstHeight * horizon - (cropQuad[1].y + cropQuad[0].y) / 2.0) / c;
        jobLog("cfsp cropmode maxpan, horizon    %.2f %.2f ", maxPan, t);
    }
    setHorizon(*options, t);
    angleRange.extent[1] = maxPan;
    if (!options->layout.spherical) {
        angleRange.extent[2] = -std::atan(c * t / d) / kDegree;
        angleRange.extent[3] = std::atan((1.0 - t) * c / d) / kDegree;
    } else {
        const double f = c / d / kDegree;
        angleRange.extent[2] = std::max(-f * t, -90.0);
        angleRange.extent[3] = std::min((1.0 - t) * f, 90.0);
        jobLog("cfsp min/maxtilt    %.2f %.2f ", angleRange.extent[2], angleRange.extent[3]);
    }
    return true;
}

void PanoramaSingleRow::setPanoramaAngle(double angle, double newHorizon)
{
    importedPanorama = true;
    horizon = newHorizon;
    panoramaAngle = angle;
    options->layout.fullCircle = angle >= 359.9999 ? 1 : 0;
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    AngleRange r;
    r.panFrom = 0.0;
    r.panTo = angle;
    panoramaTiltRange(r, newHorizon, w, h, options->layout.spherical ? kProjectionSpherical : kProjectionCylindrical);
    angleRange.extent[0] = r.panFrom;
    angleRange.extent[1] = r.panTo;
    angleRange.extent[2] = r.tiltFrom;
    angleRange.extent[3] = r.tiltTo;
}

bool PanoramaSingleRow::importPanoramaXmp(const std::wstring& xmp)
{
    double minPan = 0.0, maxPan = 0.0, minTilt = 0.0, maxTilt = 0.0;
    int projection = -1;
    if (xmp.empty() || !parseXmpProperties(xmp, minPan, maxPan, minTilt, maxTilt, projection))
        return false;
    LayoutGroup& layout = options->layout;
    layout.fullCircle = std::abs(maxPan - minPan - 360.0) < 0.0001 ? 1 : 0;
    layout.spherical = projection != 1 ? 1 : 0;
    const double panRange = maxPan - minPan;
    angleRange.extent[0] = 0.0;
    angleRange.extent[1] = panRange;
    angleRange.extent[2] = minTilt;
    angleRange.extent[3] = maxTilt;
    double t = 0.0;
    if (layout.spherical && maxTilt > minTilt) {
        t = -minTilt / (maxTilt - minTilt);
    } else if (minTilt != 0.0) {
        int32_t w = 0, h = 0;
        canvasSize(w, h);
        t = h > 0 ? std::tan(-minTilt * kDegree) * w / h : 0.0;
        if (panRange > 0.0)
            t *= (180.0 / kPi) / panRange;
    }
    setPanoramaAngle(panRange, t);
    updateAngleRange(0);
    return std::abs(angleRange.extent[2] - minTilt) <= 2.0 && std::abs(angleRange.extent[3] - maxTilt) <= 2.0;
}

bool PanoramaSingleRow::importPanoramaImage(const std::wstring& path, std::wstring& xmpText)
{
    std::wstring xmp;
    if (ImagePluginHost* host = imagePluginHost())
        host->readXmp(path, xmp);
    if (importPanoramaXmp(xmp))
        return true;
    xmpText = xmp;
    return false;
}

void PanoramaSingleRow::cropQuadFromFixed(CropQuad& quad, const int32_t fixed[8])
{
    for (int c = 0; c < 4; ++c)
        quad[c] = {fixed[2 * c] / 256.0, fixed[2 * c + 1] / 256.0};
}

bool PanoramaSingleRow::importOrientationPending() const
{
    if (images.empty())
        return false;
    const double neutral = 0.5 * (angleRange.extent[1] - angleRange.extent[0]);
    const CameraGeometry& g = images[0]->geometry;
    return g.yaw != neutral || g.pitch != 0.0 || g.roll != 0.0;
}

bool PanoramaSingleRow::applyImportOrientation(bool refreshRange)
{
    if (!importOrientationPending())
        return false;
    const double neutral = 0.5 * (angleRange.extent[1] - angleRange.extent[0]);
    if (refreshRange)
        updateAngleRange(0);
    AngleRange range;
    range.panFrom = angleRange.extent[0];
    range.panTo = angleRange.extent[1];
    range.tiltFrom = angleRange.extent[2];
    range.tiltTo = angleRange.extent[3];
    InputImage& first = *images[0];
    // A first image without pixels (not loaded yet) keeps its picture; its
    // orientation still becomes the neutral one.
    first.createProjectionWrap360(range, options->layout.spherical ? imageKindSpherical : imageKindCylindrical);
    first.geometry.yaw = neutral;
    first.geometry.pitch = 0.0;
    first.geometry.roll = 0.0;
    state->orientationApplied = true;
    return true;
}

} // namespace vdr::singlerow
