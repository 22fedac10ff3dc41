#include "registration/InitialArrangement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "registration/GridLayout.h"
#include "registration/JacobiEigen3.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"
#include "render/ViewPointQueries.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double degToRad = pi / 180.0;
constexpr double radToDeg = 180.0 / pi;

double foldSigned180(double degrees)
{
    double v = std::fmod(degrees, 360.0);
    if (v > 180.0)
        v -= 360.0;
    else if (v < -180.0)
        v += 360.0;
    return v;
}

double fold360(double degrees)
{
    double v = std::fmod(degrees, 360.0);
    if (v < 0.0)
        v += 360.0;
    return v >= 360.0 ? 0.0 : v;
}

// Index of the smallest of three values; ties go to the later index.
int32_t smallestOfThree(double e0, double e1, double e2)
{
    return e0 >= e1 ? (e1 < e2 ? 1 : 2) : (e0 < e2 ? 0 : 2);
}

Matrix4 orientationOf(const CameraGeometry& g, double rollOffsetDegrees)
{
    const double zero[3] = {0.0, 0.0, 0.0};
    return orientationTransform(zero, g.yaw * degToRad, g.pitch * degToRad, (g.roll - rollOffsetDegrees) * degToRad);
}

// A panorama direction given by yaw and pitch (degrees), in the convention of
// the image centres.
Vector4 directionOf(double yawDegrees, double pitchDegrees)
{
    const Matrix4 m = orientationTransform(std::array<double, 3>{0.0, 0.0, 0.0}.data(), yawDegrees * degToRad,
                                           pitchDegrees * degToRad, 0.0);
    return {m[2], m[6], m[10], 0.0};
}

} // namespace

const tbaseImageProperties* orientationSize(const InputImage& image)
{
    if (image.workImage)
        return image.workImage.get();
    return image.image.get();
}

Matrix4 imageRotation(const InputImage& image)
{
    const tbaseImageProperties* size = orientationSize(image);
    if (!size || image.geometry.kind == imageKindPlanar)
        return orientationOf(image.geometry, 0.0);
    Matrix4 m;
    image.geometry.rotationMatrix(m, *size, 0.0, false);
    return m;
}

void setOrientationFromMatrix(CameraGeometry& geometry, const Matrix4& m)
{
    // m = Ry(yaw) Rx(pitch) Rz(roll): row 1 is (cos p sin r, cos p cos r, -sin p).
    const double cp = std::hypot(m[4], m[5]);
    double pitch = std::atan2(-m[6], cp);
    double yaw, roll;
    if (cp > 1e-12) {
        yaw = std::atan2(m[2], m[10]);
        roll = std::atan2(m[4], m[5]);
    } else {
        // Looking straight along the vertical: only yaw + roll is defined.
        yaw = std::atan2(-m[8], m[0]);
        roll = 0.0;
    }
    normalizeAnglesRad(yaw, pitch, roll);
    geometry.yaw = yaw * radToDeg;
    geometry.pitch = pitch * radToDeg;
    geometry.roll = roll * radToDeg;
    normalizeAnglesDeg(geometry.yaw, geometry.pitch, geometry.roll);
}

Matrix4 rightHandedRotation(const double* axis, double angle)
{
    double a[3] = {axis[0], axis[1], axis[2]};
    // axisAngleRotation turns the other way round.
    return axisAngleRotation(a, -angle);
}

std::vector<OrientationBlock> InitialArrangement::saveOrientations() const
{
    std::vector<OrientationBlock> saved;
    saved.reserve(arranged.size());
    for (const InputImage* image : arranged) {
        OrientationBlock b;
        if (image)
            b = {image->geometry.yaw, image->geometry.pitch, image->geometry.roll, image->geometry.fieldOfView};
        saved.push_back(b);
    }
    return saved;
}

void InitialArrangement::restoreOrientations(const std::vector<OrientationBlock>& saved)
{
    for (size_t i = 0; i < arranged.size() && i < saved.size(); ++i) {
        InputImage* image = arranged[i];
        if (!image)
            continue;
        image->geometry.yaw = saved[i].yaw;
        image->geometry.pitch = saved[i].pitch;
        image->geometry.roll = saved[i].roll;
        image->geometry.fieldOfView = saved[i].fieldOfView;
    }
}

double InitialArrangement::relativeToFirstImage(InputImage* firstImage)
{
    if (!firstImage)
        return 0.0;
    const double zero[3] = {0.0, 0.0, 0.0};
    const CameraGeometry& f = firstImage->geometry;
    const Matrix4 inverse = imageViewTransform(zero, f.yaw * degToRad, f.pitch * degToRad, f.roll * degToRad);
    double lastPitch = 0.0;
    for (InputImage* image : arranged) {
        if (!image)
            continue;
        setOrientationFromMatrix(image->geometry, mat4Mul(inverse, imageRotation(*image)));
        lastPitch = image->geometry.pitch;
    }
    return lastPitch;
}

void InitialArrangement::applyRotation(const Matrix4& matrix)
{
    for (InputImage* image : arranged)
        if (image)
            setOrientationFromMatrix(image->geometry, mat4Mul(matrix, imageRotation(*image)));
}

void InitialArrangement::rollAll(double angleDegrees)
{
    const double zero[3] = {0.0, 0.0, 0.0};
    applyRotation(orientationTransform(zero, 0.0, 0.0, angleDegrees * degToRad));
}

void InitialArrangement::centreMeanYaw(double targetYaw, bool poleRule)
{
    double s = 0.0, c = 0.0;
    size_t count = 0;
    for (InputImage* image : arranged) {
        if (!image)
            continue;
        CameraGeometry& g = image->geometry;
        normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
        const double y = foldSigned180(g.yaw) * degToRad;
        s += std::sin(y);
        c += std::cos(y);
        ++count;
    }
    if (count == 0)
        return;
    const double mean = fold360(std::atan2(s / count, c / count) * radToDeg);
    for (InputImage* image : arranged) {
        if (!image)
            continue;
        CameraGeometry& g = image->geometry;
        g.yaw += targetYaw - mean;
        normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
    }
    if (!poleRule)
        return;
    bool coversCircle = false;
    const AngularExtent probe{0.0, 360.0, -90.0, 90.0};
    for (size_t k = arranged.size(); k-- > 0 && !coversCircle;) {
        const InputImage* image = arranged[k];
        if (!image || !image->workImage)
            continue;
        double y0, y1, t0, t1;
        coversCircle = imageAngularExtent(image->geometry, *image->workImage, y0, y1, t0, t1, probe);
    }
    if (!coversCircle || !arranged.front())
        return;
    const double shift = 180.0 - arranged.front()->geometry.yaw;
    for (InputImage* image : arranged) {
        if (!image)
            continue;
        image->geometry.yaw += shift;
        normalizeAnglesDeg(image->geometry.yaw, image->geometry.pitch, image->geometry.roll);
    }
}

double InitialArrangement::meanRoll(double rollOffset) const
{
    double s = 0.0, c = 0.0;
    size_t count = 0;
    for (const InputImage* image : arranged) {
        if (!image)
            continue;
        const double r = (image->geometry.roll - rollOffset) * degToRad;
        s += std::sin(r);
        c += std::cos(r);
        ++count;
    }
    if (count == 0)
        return 0.0;
    return std::atan2(s / count, c / count) * radToDeg;
}

LevellingCandidate InitialArrangement::levellingAxis(int32_t eigenIndex, double rollOffset) const
{
    LevellingCandidate result;
    // Portrait and landscape shots of one panorama have their horizontal axes
    // a quarter turn apart: level by the majority only.
    size_t upright = 0, others = 0;
    for (const InputImage* image : arranged) {
        if (!image)
            continue;
        const tbaseImageProperties* size = orientationSize(*image);
        if (size && size->height >= size->width)
            ++upright;
        else
            ++others;
    }
    const bool keepUpright = upright >= others;
    double moment[9] = {};
    double residual = 0.0, rs = 0.0, rc = 0.0;
    size_t kept = 0;
    for (const InputImage* image : arranged) {
        if (!image)
            continue;
        const tbaseImageProperties* size = orientationSize(*image);
        const bool isUpright = size && size->height >= size->width;
        if (isUpright != keepUpright)
            continue;
        const Matrix4 m = orientationOf(image->geometry, rollOffset);
        const double v[3] = {m[0], m[4], m[8]};
        residual += v[1] * v[1];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                moment[i * 3 + j] += v[i] * v[j];
        const double r = (image->geometry.roll - rollOffset) * degToRad;
        rs += std::sin(r);
        rc += std::cos(r);
        ++kept;
    }
    if (kept == 0)
        return result;
    for (double& x : moment)
        x /= static_cast<double>(kept);
    result.residual = residual / static_cast<double>(kept);
    result.meanRoll = std::atan2(rs / kept, rc / kept) * radToDeg;
    double values[3], vectors[9];
    KvRegistration::jacobiEigen3(values, vectors, moment);
    const int32_t k = eigenIndex < 0 ? smallestOfThree(values[0], values[1], values[2]) : std::min(eigenIndex, 2);
    result.eigenIndex = k;
    double up[3] = {vectors[k], vectors[3 + k], vectors[6 + k]};
    normalize3(up);
    result.up = {up[0], up[1], up[2], 0.0};
    return result;
}

void InitialArrangement::levelTo(Vector4 up)
{
    double angle = std::acos(std::clamp(up[1], -1.0, 1.0));
    if (angle > pi / 2.0) {
        for (int i = 0; i < 3; ++i)
            up[i] = -up[i];
        angle = std::acos(std::clamp(up[1], -1.0, 1.0));
    }
    double axis[3] = {-up[2], 0.0, up[0]};
    normalize3(axis);
    applyRotation(rightHandedRotation(axis, angle));
}

LevellingCandidate InitialArrangement::bestLevelling(bool keepOrientation, double rollOffset)
{
    const std::vector<OrientationBlock> saved = saveOrientations();
    LevellingCandidate best;
    bool haveBest = false;
    int32_t acceptable = 0;
    for (int32_t k = 0; k < 3; ++k) {
        LevellingCandidate candidate = levellingAxis(k, rollOffset);
        levelTo(candidate.up);
        const LevellingCandidate levelled = levellingAxis(k, rollOffset);
        candidate.residual = levelled.residual;
        candidate.meanRoll = levelled.meanRoll;
        if (candidate.residual < 1.0 && keepOrientation) {
            // Keeping the camera orientation: a levelling that leaves the
            // images on their sides is not one.
            const double r = fold360(candidate.meanRoll);
            if ((r > 50.0 && r < 130.0) || (r > 230.0 && r < 310.0))
                candidate.residual = 1.0;
        }
        if (candidate.residual < 1.0)
            ++acceptable;
        restoreOrientations(saved);
        if (!haveBest || candidate.residual <= best.residual) {
            best = candidate;
            haveBest = true;
        }
    }
    best.acceptable = acceptable;
    return best;
}

std::array<bool, 3> InitialArrangement::poleCoverage() const
{
    const Vector4 directions[3] = {directionOf(180.0, 0.0), directionOf(0.0, -90.0), directionOf(0.0, 90.0)};
    std::array<bool, 3> covered{false, false, false};
    for (int d = 0; d < 3; ++d)
        for (const InputImage* image : arranged) {
            if (!image)
                continue;
            const tbaseImageProperties* size = orientationSize(*image);
            double x, y;
            if (size && mapDirectionToImage(image->geometry, *size, directions[d].data(), x, y)) {
                covered[d] = true;
                break;
            }
        }
    return covered;
}

void InitialArrangement::panoramaBounds(PanoramaBounds& bounds, int32_t cylindrical,
                                        ColorManagement* colourManagement, bool useCoverage) const
{
    bounds = PanoramaBounds{};
    if (cylindrical != 0) {
        bounds.pitchMin = -70.0;
        bounds.pitchMax = 70.0;
    }
    // Without a crop the extents of the images stand in.
    if (useCoverage && computeAutoCrop(arranged, bounds, cylindrical, colourManagement))
        return;
    if (arranged.empty())
        return;
    const bool useWork = arranged.front() && arranged.front()->workImage;
    const AngularExtent probe{0.0, 360.0, bounds.pitchMin, bounds.pitchMax};
    PanoramaBounds r{360.0, 0.0, 90.0, -90.0};
    for (size_t k = arranged.size(); k-- > 0;) {
        const InputImage* image = arranged[k];
        if (!image)
            continue;
        const tbaseImageProperties* size = useWork ? image->workImage.get() : image->image.get();
        if (!size)
            size = orientationSize(*image);
        if (!size)
            continue;
        double y0, y1, t0, t1;
        if (imageAngularExtent(image->geometry, *size, y0, y1, t0, t1, probe)) {
            y0 = 0.0;
            y1 = 360.0;
        }
        r.yawMin = std::min(r.yawMin, y0);
        r.yawMax = std::max(r.yawMax, y1);
        r.pitchMin = std::min(r.pitchMin, t0);
        r.pitchMax = std::max(r.pitchMax, t1);
    }
    bounds = r;
}

double InitialArrangement::boundsArea(int32_t cylindrical, ColorManagement* cms) const
{
    PanoramaBounds b;
    panoramaBounds(b, cylindrical, cms, false);
    return (b.pitchMax - b.pitchMin) * (b.yawMax - b.yawMin);
}

void InitialArrangement::centre(GridAlign& grid, bool poleRule)
{
    if (grid.enabled)
        centreByGrid(grid);
    else
        centreMeanYaw(180.0, poleRule);
}

bool InitialArrangement::poleCheckBad()
{
    centreMeanYaw(180.0, false);
    const std::array<bool, 3> c = poleCoverage();
    return (c[1] || c[2]) && !c[0];
}

void InitialArrangement::arrange(bool exifRotated, GridAlign& grid, int32_t cylindrical, bool fixedOrientation,
                                 int32_t stackCount, ColorManagement* colourManagement)
{
    if (arranged.empty() || !arranged.front())
        return;
    InputImage* first = arranged.front();
    relativeToFirstImage(first);

    bool singleView = arranged.size() == 1;
    if (!singleView && stackCount == 1 && first->stackIndex >= 0)
        singleView = std::all_of(arranged.begin(), arranged.end(), [&](const InputImage* image) {
            return image && image->stackIndex == first->stackIndex;
        });
    if (singleView) {
        if (!(grid.enabled && centreByGrid(grid)))
            centreMeanYaw(180.0, false);
        return;
    }

    const double r0 = grid.rollAngle;
    bool keep = fixedOrientation || grid.enabled || r0 != 0.0;
    if (!keep && first->workImage && first->workImage->height > first->workImage->width)
        keep = true;
    int32_t exifOrientation = 0;
    if (!keep && exifRotated && first->metadata.exif && first->metadata.exif->orientation(exifOrientation) &&
        exifOrientation > 1)
        keep = true;
    if (!keep && grid.metadataApplied)
        keep = grid.useOrientationMetadata();

    LevellingCandidate chosen = bestLevelling(keep, r0);
    int32_t chosenOffset = 0;
    if (!(chosen.acceptable != 0 && (chosen.acceptable > 1 || keep))) {
        const LevellingCandidate plus = bestLevelling(keep, r0 + 90.0);
        if (plus.residual < chosen.residual) {
            chosen = plus;
            chosenOffset = 1;
        }
        const LevellingCandidate minus = bestLevelling(keep, r0 - 90.0);
        if (minus.residual < chosen.residual) {
            chosen = minus;
            chosenOffset = 2;
        }
    }

    LevellingCandidate search; // residual 1, up (0, 0, 1)
    if (chosen.residual > 0.1)
        for (int32_t b = 40; b <= 50; ++b)
            for (double offset : {r0 + b, r0 - b}) {
                const LevellingCandidate trial = bestLevelling(keep, offset);
                if (trial.residual < search.residual)
                    search = trial;
            }

    bool searched = false;
    int32_t eigenIndex = chosen.eigenIndex;
    if (chosen.residual >= search.residual) {
        levelTo(search.up);
        eigenIndex = search.eigenIndex;
        chosenOffset = 0;
        searched = true;
    } else {
        levelTo(chosen.up);
    }

    const double c = levellingAxis(eigenIndex, r0).meanRoll;
    if (std::abs(c) >= 135.0 || ((chosenOffset == 1 || chosenOffset == 2) && c > 75.0 && c < 105.0))
        rollAll(180.0);
    centre(grid, true);
    if (searched || keep)
        return;

    // A levelling about the wrong axis shows as a much larger bounding box.
    const std::vector<OrientationBlock> saved = saveOrientations();
    centreMeanYaw(180.0, false);
    const double area0 = boundsArea(cylindrical, colourManagement);
    Vector4 ups[3];
    for (int32_t k = 0; k < 3; ++k)
        ups[k] = levellingAxis(k, r0).up;
    const std::vector<OrientationBlock> centred = saveOrientations();
    double areas[3];
    for (int32_t k = 0; k < 3; ++k) {
        levelTo(ups[k]);
        centreMeanYaw(180.0, false);
        areas[k] = boundsArea(cylindrical, colourManagement);
        restoreOrientations(centred);
    }
    const int32_t p = smallestOfThree(areas[0], areas[1], areas[2]);
    if (area0 > 1.33 * areas[p]) {
        levelTo(ups[p]);
        if (std::abs(meanRoll(r0)) > 135.0)
            rollAll(180.0);
        if (grid.enabled)
            centreByGrid(grid);
        else
            centreMeanYaw(180.0, false);
    }

    if (!poleCheckBad()) {
        centre(grid, true);
        return;
    }

    // An image holds a pole but none the horizon ahead: the panorama is
    // probably levelled about a wrong axis.
    const std::vector<OrientationBlock> trialBase = saveOrientations();
    const double offsets[3] = {r0, r0 + 90.0, r0 - 90.0};
    Vector4 trialUps[3];
    for (int32_t t = 0; t < 3; ++t)
        trialUps[t] = levellingAxis(-1, offsets[t]).up;
    for (int32_t t = 0; t < 3; ++t) {
        restoreOrientations(trialBase);
        levelTo(trialUps[t]);
        if (poleCheckBad())
            continue;
        if (t == 0) {
            if (std::abs(meanRoll(r0)) >= 135.0)
                rollAll(180.0);
        } else if (std::abs(meanRoll(offsets[t])) >= 135.0 || (c > 80.0 && c < 100.0)) {
            rollAll(180.0);
        }
        if (grid.enabled)
            centreMeanYaw(grid.centreYaw, false);
        else
            centreMeanYaw(180.0, true);
        return;
    }
    restoreOrientations(saved);
    centre(grid, true);
}

} // namespace vdr
