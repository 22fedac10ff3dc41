#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "registration/ImageDistortion.h"
#include "render/Mapper.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"

using KvRenderer::Mapper;
using vdr::MappedPoint;
using vdr::Mat4;
using vdr::tProjectionParams;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

Mat4 orientation(double yawDeg, double pitchDeg, double rollDeg)
{
    const double zero[3] = {0, 0, 0};
    return vdr::orientationTransform(zero, yawDeg * deg, pitchDeg * deg, rollDeg * deg);
}

Mat4 inverseOrientation(double yawDeg, double pitchDeg, double rollDeg)
{
    const double zero[3] = {0, 0, 0};
    return vdr::imageViewTransform(zero, yawDeg * deg, pitchDeg * deg, rollDeg * deg);
}

// An image block pair: the forward source block and its inverse, the
// backward target block.
struct ImageBlocks {
    tProjectionParams forward;
    tProjectionParams inverse;
};

ImageBlocks rectilinearImage(double width, double height, double focal)
{
    ImageBlocks b;
    const Mat4 fwd = vdr::mat4Mul(orientation(30, 10, 5), vdr::translation4(0, 0, focal));
    const Mat4 inv = inverseOrientation(30, 10, 5);
    b.forward.init(vdr::projectionRectilinear, width, height, focal, 0, 0, fwd.data(), nullptr, nullptr, 0, 0, 0,
                   nullptr);
    b.inverse.init(vdr::projectionRectilinear, width, height, focal, 0, 1e8, inv.data(), nullptr, nullptr, 0, 0, 0,
                   nullptr);
    return b;
}

// Cylindrical and spherical images carry their placement in the angles:
// centre yaw, elevation (pitchOffset) and roll.
ImageBlocks angleImage(int32_t kind, double width, double height, double radiansPerPixel, double centreYaw,
                       double pitchOffset, double rollDeg)
{
    ImageBlocks b;
    const Mat4 fwd = orientation(20, -5, 3);
    const Mat4 inv = inverseOrientation(20, -5, 3);
    const double focal = 1.0 / radiansPerPixel;
    b.forward.init(kind, width, height, focal, centreYaw, pitchOffset, fwd.data(), nullptr, nullptr,
                   radiansPerPixel, 0, rollDeg * deg, nullptr);
    b.inverse.init(kind, width, height, focal, centreYaw, pitchOffset, inv.data(), nullptr, nullptr,
                   radiansPerPixel, 0, rollDeg * deg, nullptr);
    return b;
}

ImageBlocks planarImage(double width, double height)
{
    ImageBlocks b;
    const Mat4 fwd = vdr::mat4Mul(vdr::mat4Mul(vdr::translation4(width * 0.3, height * -0.2, 0), vdr::scale4(1.7, 1.7, 1)),
                                  vdr::rotationZ4(-12 * deg));
    const Mat4 inv = vdr::mat4Mul(vdr::mat4Mul(vdr::rotationZ4(12 * deg), vdr::scale4(1 / 1.7, 1 / 1.7, 1)),
                                  vdr::translation4(-width * 0.3, height * 0.2, 0));
    b.forward.init(vdr::projectionPlanar, width, height, 1.0, 0, 0, fwd.data(), nullptr, nullptr, 0, 0, 0, nullptr);
    b.inverse.init(vdr::projectionPlanar, width, height, 1.0, 0, 1e8, inv.data(), nullptr, nullptr, 0, 0, 0,
                   nullptr);
    return b;
}

// Image pixel -> direction (forward, target kind 0) -> image pixel
// (backward, source kind 0).
MappedPoint imageRoundTrip(const ImageBlocks& blocks, double x, double y, bool& ok)
{
    Mapper m;
    m.setImageParams(blocks.forward);
    Mapper::setupProjection(m.forwardTarget, false);
    m.backwardTarget = blocks.inverse;
    Mapper::setupProjection(m.backwardTarget, true);
    Mapper::setupProjection(m.backwardSource, false);
    MappedPoint p{x, y, 0.0};
    ok = m.mapForward(p);
    ok = m.mapBackward(p) && ok;
    return p;
}

} // namespace

TEST(ProjectionParams, ResetGivesPassThroughBlock)
{
    tProjectionParams b;
    b.init(vdr::projectionSpherical, 100, 50, 3, 1, 2, nullptr, nullptr, nullptr, 3, 4, 5, nullptr);
    b.matrix[3] = 7;
    b.reset();
    EXPECT_EQ(b.kind, 0);
    EXPECT_TRUE(b.isIdentity);
    EXPECT_TRUE(vdr::isIdentityMatrix(b.matrix));
    EXPECT_TRUE(vdr::isIdentityMatrix(b.matrix2));
    EXPECT_DOUBLE_EQ(b.yawMax, 2 * pi);
    EXPECT_DOUBLE_EQ(b.pitchMin, -pi / 2);

    Mapper m;
    MappedPoint p{12.5, -3.0, 7.0};
    EXPECT_TRUE(m.mapForward(p));
    EXPECT_EQ(p.x, 12.5);
    EXPECT_EQ(p.y, -3.0);
    EXPECT_EQ(p.radius, 7.0);
    EXPECT_TRUE(m.mapBackward(p));
    EXPECT_EQ(p.x, 12.5);
    EXPECT_EQ(p.y, -3.0);
    EXPECT_EQ(p.radius, 7.0);
}

TEST(ProjectionParams, InitDerivesKindSpecificFields)
{
    tProjectionParams planet;
    planet.init(vdr::projectionLittlePlanet, 800, 600, 0, 0, 0, nullptr, nullptr, nullptr, 0, 200 * deg, 0, nullptr);
    EXPECT_DOUBLE_EQ(planet.param5, 200 * deg);
    EXPECT_NEAR(planet.param4, 0.25 / std::tan(179.5 * deg / 2), 1e-15);
    planet.init(vdr::projectionLittlePlanet, 800, 600, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 0.5, nullptr);
    EXPECT_EQ(planet.param4, 0.0);
    EXPECT_EQ(planet.param5, 0.5);

    tProjectionParams ortho;
    ortho.init(vdr::projectionFisheyeOrthographic, 800, 600, 0, 0, 0, nullptr, nullptr, nullptr, 1, 120 * deg, 0,
               nullptr);
    EXPECT_DOUBLE_EQ(ortho.focal, 0.5 * 800 / std::tan(85 * deg));
    EXPECT_DOUBLE_EQ(ortho.param4, pi / 2);
    tProjectionParams equi;
    equi.init(vdr::projectionFisheyeEquidistant, 800, 600, 0, 0, 0, nullptr, nullptr, nullptr, 1, 120 * deg, 0,
              nullptr);
    EXPECT_DOUBLE_EQ(equi.param4, 120 * deg);
    EXPECT_DOUBLE_EQ(equi.focal, 0.5 * 800 / std::tan(85 * deg));

    for (int32_t kind : {1, 2, 4, 8, 16, 512, 1024}) {
        tProjectionParams b;
        b.init(kind, 10, 10, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
        const double limit = kind == 2 ? 80 * deg : pi / 2;
        EXPECT_DOUBLE_EQ(b.pitchMax, limit) << "kind " << kind;
        EXPECT_DOUBLE_EQ(b.pitchMin, -limit) << "kind " << kind;
        EXPECT_DOUBLE_EQ(b.centreX, 4.5);
    }

    for (int i = 0; i < 16; ++i) {
        Mat4 m = vdr::identity4();
        m[i] = m[i] == 1.0 ? std::nextafter(1.0, 2.0) : 1e-300;
        tProjectionParams b;
        b.init(1, 10, 10, 1, 0, 0, m.data(), nullptr, nullptr, 0, 0, 0, nullptr);
        EXPECT_FALSE(b.isIdentity) << "element " << i;
    }
}

TEST(ProjectionParams, PanoramaSideDerivesSteps)
{
    tProjectionParams s;
    s.init(vdr::projectionSpherical, 3600, 1800, 0, -pi / 2, pi / 2, nullptr, nullptr, nullptr, 0, 2 * pi, 0,
           nullptr);
    Mapper::setupProjection(s, false);
    EXPECT_DOUBLE_EQ(s.aux[4], pi / 1800);
    EXPECT_DOUBLE_EQ(s.aux[6], pi / 1800);
    EXPECT_DOUBLE_EQ(s.aux[5], pi / 3600);
    EXPECT_DOUBLE_EQ(s.aux[8], 1800 / pi);
    EXPECT_GT(std::fabs(s.offset), 1e12);

    for (double width : {500.0, 4000.0}) {
        tProjectionParams t;
        t.init(vdr::projectionTransverseMercator, width, 1000, 0, -pi / 2, pi / 2, nullptr, nullptr, nullptr, 0, pi,
               0, nullptr);
        Mapper::setupProjection(t, false);
        EXPECT_DOUBLE_EQ(t.aux[8], 1000 / pi) << "width " << width;
    }
}

TEST(ProjectionParams, DisplayNames)
{
    const struct {
        int32_t kind;
        const char* name;
    } cases[] = {{0, "-"},
                 {1, "Perspektivisch (Rectilinear)"},
                 {2, "Zylindrisch"},
                 {4, "Sph\xC3\xA4risch"},
                 {8, "Little Planet (Stereographisch)"},
                 {16, "Mercator"},
                 {32, "Transversal Mercator"},
                 {64, "Pannini"},
                 {256, "?"},
                 {512, "Planar (Dokument)"},
                 {1024, "Miller"},
                 {2048, "Gall (Stereographisch)"},
                 {4096, "Transversal Sph\xC3\xA4risch (Cassini)"},
                 {8192, "Transversal Zylindrisch"},
                 {0x4000, "Transversal Miller"},
                 {0x8000, "Transversal Gall (Stereograpisch)"},
                 {0x10000, "Fischauge (Equidistant)"},
                 {0x20000, "Fischauge (Orthographisch)"},
                 {3, "?"},
                 {-1, "?"}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::projectionDisplayName(c.kind), c.name) << "kind " << c.kind;
}

TEST(Mapper, DirectionHelpers)
{
    const struct {
        double d[3];
        double yaw, tilt;
    } cases[] = {
        {{0, 0, 1}, 0, 0},
        {{1, 0, 0}, pi / 2, 0},
        {{-1, 0, 0}, 3 * pi / 2, 0},
        {{0, 0, -1}, pi, 0},
        {{0, -1, 0}, pi / 2, -pi / 2},
        {{0, 1, 0}, pi / 2, pi / 2},
        {{0, 0, 0}, pi / 2, -pi / 2},
    };
    for (const auto& c : cases) {
        double yaw, tilt, yaw2, elevation;
        vdr::directionToAngles(c.d, yaw, tilt);
        vdr::directionToYawElevation(c.d, yaw2, elevation);
        EXPECT_NEAR(yaw, c.yaw, 1e-12) << c.d[0] << "," << c.d[1] << "," << c.d[2];
        EXPECT_GE(yaw, 0.0);
        EXPECT_LT(yaw, 2 * pi - 1e-9);
        EXPECT_NEAR(tilt, c.tilt, 1e-12);
        EXPECT_EQ(yaw2, yaw);
        EXPECT_EQ(elevation, -tilt);
    }
}

TEST(Mapper, ImageBlocksRoundTripThroughTheirInverse)
{
    struct Case {
        const char* name;
        ImageBlocks blocks;
        double width, height;
    };
    std::vector<Case> cases;
    cases.push_back({"rectilinear", rectilinearImage(640, 480, 700), 640, 480});
    cases.push_back({"rectilinear portrait", rectilinearImage(300, 500, 250), 300, 500});
    cases.push_back({"cylindrical", angleImage(vdr::projectionCylindrical, 400, 300, 0.002, 1.0, 0.2, 10), 400, 300});
    cases.push_back({"spherical", angleImage(vdr::projectionSpherical, 400, 300, 0.002, 1.0, 0.2, 10), 400, 300});
    cases.push_back({"planar", planarImage(500, 350), 500, 350});
    for (const Case& c : cases) {
        for (double fx : {0.5, 0.1, 0.93, 0.0}) {
            for (double fy : {0.5, 0.2, 0.85, 1.0}) {
                const double x = fx * (c.width - 1), y = fy * (c.height - 1);
                bool ok = false;
                const MappedPoint p = imageRoundTrip(c.blocks, x, y, ok);
                EXPECT_TRUE(ok) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(p.x, x, 1e-6) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(p.y, y, 1e-6) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// The lens is taken off an image point and put back with the same model:
// radii in half the shorter side and the same centre shift both ways, on
// small images (the exposure stage's copies) as on large ones.
TEST(Mapper, ImagesWithALensRoundTripThroughTheirInverse)
{
    struct Case {
        double width, height;
        bool shifted;
    };
    for (const Case& c : {Case{640, 480, false}, Case{85, 64, false}, Case{85, 64, true}, Case{48, 64, true}}) {
        vdr::KvRegistration::ImageDistortion lens;
        lens.a = 0.01;
        lens.b = -0.03;
        lens.c = 0.1;
        lens.d = -0.02;
        if (c.shifted) {
            lens.shiftX = lens.shiftXWide = 0.03;
            lens.shiftY = lens.shiftYWide = -0.02;
        }
        lens.buildInverseTable(int32_t(c.width), int32_t(c.height));
        ImageBlocks blocks = rectilinearImage(c.width, c.height, c.width * 0.8);
        blocks.forward.distortion = &lens;
        blocks.inverse.distortion = &lens;
        double worst = 0.0;
        for (double fx : {0.0, 0.1, 0.5, 0.93, 1.0})
            for (double fy : {0.0, 0.2, 0.5, 0.85, 1.0}) {
                const double x = fx * (c.width - 1), y = fy * (c.height - 1);
                bool ok = false;
                const MappedPoint p = imageRoundTrip(blocks, x, y, ok);
                ASSERT_TRUE(ok) << c.width << " x " << c.height << " at " << x << "," << y;
                worst = std::max(worst, std::hypot(p.x - x, p.y - y));
            }
        // Within the inverse table's sampling; a third of a pixel when the
        // two ways measure radii differently.
        EXPECT_LT(worst, 0.1) << c.width << " x " << c.height << (c.shifted ? ", shifted" : "");
    }
}

TEST(Mapper, AngleBasedPanoramasAddressPixelCentres)
{
    for (int32_t kind : {vdr::projectionCylindrical, vdr::projectionSpherical, vdr::projectionMercator,
                         vdr::projectionMiller, vdr::projectionGall}) {
        const double extent[4] = {-40, 300, -60, 50};
        Mapper m;
        vdr::initPanoramaProjection(m.backwardSource, 1200, 500, extent, kind);
        Mapper::setupProjection(m.backwardSource, false);
        m.forwardTarget = m.backwardSource;
        Mapper::setupProjection(m.backwardTarget, true);
        Mapper::setupProjection(m.forwardSource, true);
        for (int32_t col : {0, 1, 599, 1199}) {
            for (int32_t row : {0, 3, 250, 499}) {
                MappedPoint p{double(col), double(row), 0.0};
                // The window of [-40, 300] degrees starts below 0: columns
                // left of yaw 0 are outside the fixed window.
                const bool ok = m.mapBackward(p);
                const double yaw = (-40 + (col + 0.5) * 340.0 / 1200) * deg;
                if (yaw < 0) {
                    EXPECT_FALSE(ok);
                    continue;
                }
                ASSERT_TRUE(ok) << "kind " << kind << " col " << col << " row " << row;
                EXPECT_TRUE(m.mapForward(p));
                EXPECT_NEAR(p.x, col + 0.5, 1e-6) << "kind " << kind << " col " << col << " row " << row;
                const double rowExpected = kind == vdr::projectionSpherical ? row + 0.5 : row;
                EXPECT_NEAR(p.y, rowExpected, 1e-6) << "kind " << kind << " col " << col << " row " << row;
            }
        }
    }
}

TEST(Mapper, SphericalPanoramaEdgeRules)
{
    const double extent[4] = {0, 360, -90, 90};
    Mapper m;
    vdr::initPanoramaProjection(m.backwardSource, 3600, 1800, extent, vdr::projectionSpherical);
    Mapper::setupProjection(m.backwardSource, false);
    m.forwardTarget = m.backwardSource;

    MappedPoint p{0, 900, 0};
    ASSERT_TRUE(m.mapBackward(p));
    double yaw, tilt;
    const double d[3] = {p.x, p.y, p.radius};
    vdr::directionToAngles(d, yaw, tilt);
    EXPECT_NEAR(yaw, m.backwardSource.aux[4] / 2, 1e-15);
    EXPECT_TRUE(m.mapForward(p));
    EXPECT_NEAR(p.x, 0.5, 1e-9);

    // A yaw exactly at yawMax is outside, a tilt exactly at pitchMax inside.
    const double aux0 = m.backwardSource.aux[0], aux5 = m.backwardSource.aux[5], aux4 = m.backwardSource.aux[4];
    m.backwardSource.yawMax = aux0 + aux5 + 10 * aux4;
    MappedPoint atYawMax{10, 900, 0};
    EXPECT_FALSE(m.mapBackward(atYawMax));
    EXPECT_EQ(atYawMax.x, -1);
    EXPECT_EQ(atYawMax.y, -1);
    EXPECT_EQ(atYawMax.radius, -1);
    MappedPoint belowYawMax{9, 900, 0};
    EXPECT_TRUE(m.mapBackward(belowYawMax));
    m.backwardSource.yawMax = 2 * pi;
    const auto& s = m.backwardSource;
    m.backwardSource.pitchMax = s.aux[2] + s.aux[7] + 1000 * s.aux[6];
    MappedPoint atPitchMax{10, 1000, 0};
    EXPECT_TRUE(m.mapBackward(atPitchMax));
    MappedPoint abovePitchMax{10, 1001, 0};
    EXPECT_FALSE(m.mapBackward(abovePitchMax));
}

TEST(Mapper, MercatorClampsElevationMillerAndGallDoNot)
{
    const double extent[4] = {0, 360, -85, 85};
    const double up[3] = {1e-9, -1, 0};
    const struct {
        int32_t kind;
        bool finite;
    } cases[] = {{vdr::projectionMercator, true}, {vdr::projectionCylindrical, true}, {vdr::projectionMiller, true},
                 {vdr::projectionGall, true}};
    for (const auto& c : cases) {
        Mapper m;
        vdr::initPanoramaProjection(m.forwardTarget, 1000, 500, extent, c.kind);
        Mapper::setupProjection(m.forwardTarget, false);
        MappedPoint p{up[0], up[1], up[2]};
        m.mapForward(p);
        const double& s = m.forwardTarget.aux[8];
        if (c.kind == vdr::projectionMercator) {
            const double e = 1.5692255304681018;
            EXPECT_NEAR(p.y, std::log(std::tan(pi / 4 - e / 2)) * s + m.forwardTarget.offset, 1e-6);
        } else if (c.kind == vdr::projectionMiller) {
            EXPECT_NEAR(p.y, 1.25 * std::log(std::tan(pi / 4 - 0.4 * pi / 2)) * s + m.forwardTarget.offset, 1e-6);
        } else if (c.kind == vdr::projectionGall) {
            EXPECT_NEAR(p.y, 2.414213562373095 * std::tan(-pi / 4) * s + m.forwardTarget.offset, 1e-6);
        }
        EXPECT_TRUE(std::isfinite(p.y)) << "kind " << c.kind;
    }
}

TEST(Mapper, RectilinearTargetsRejectDepth)
{
    ImageBlocks b = rectilinearImage(640, 480, 700);
    Mapper m;
    m.backwardTarget = b.inverse;
    Mapper::setupProjection(m.backwardTarget, true);
    // Behind the camera: the inverse orientation of the direction opposite the view.
    Mat4 o = orientation(30, 10, 5);
    MappedPoint behind{-o[2], -o[6], -o[10]};
    EXPECT_FALSE(m.mapBackward(behind));
    EXPECT_EQ(behind.x, -1);
    EXPECT_EQ(behind.y, -1);
    EXPECT_EQ(behind.radius, -1);

    // Forward into a view: outside [near, far] still yields coordinates.
    vdr::ViewCamera camera;
    camera.width = 400;
    camera.height = 300;
    camera.set(0, 0, 0, 90);
    Mapper v;
    camera.viewProjectionParams(v.forwardTarget, 400, 300, false);
    Mapper::setupProjection(v.forwardTarget, false);
    MappedPoint nearPoint{0.1, 0.0, 0.5};
    EXPECT_FALSE(v.mapForward(nearPoint));
    EXPECT_TRUE(std::isfinite(nearPoint.x));
    EXPECT_GT(nearPoint.x, 199.5);
    MappedPoint inside{0.0, 0.0, 10.0};
    EXPECT_TRUE(v.mapForward(inside));
    EXPECT_NEAR(inside.x, 199.5, 1e-9);
    EXPECT_NEAR(inside.y, 149.5, 1e-9);
}

TEST(Mapper, WrapYawFoldsSphericalTargetYaw)
{
    ImageBlocks b = angleImage(vdr::projectionSpherical, 400, 300, 0.002, 0.0, 0.0, 0.0);
    b.inverse.matrix = vdr::identity4();
    b.inverse.isIdentity = true;
    Mapper m;
    m.backwardTarget = b.inverse;
    Mapper::setupProjection(m.backwardTarget, true);
    const double yaw = 350 * deg;
    const double d[3] = {std::sin(yaw), 0, std::cos(yaw)};
    MappedPoint p{d[0], d[1], d[2]};
    ASSERT_TRUE(m.mapBackward(p));
    EXPECT_NEAR(p.x, 199.5 + yaw / 0.002, 1e-6);
    m.wrapYaw = true;
    MappedPoint q{d[0], d[1], d[2]};
    ASSERT_TRUE(m.mapBackward(q));
    EXPECT_NEAR(q.x, 199.5 - 10 * deg / 0.002, 1e-6);
    EXPECT_EQ(q.radius, 0.0);
}

TEST(Mapper, SampledRowsMarkSkippedColumns)
{
    const double extent[4] = {0, 360, -90, 90};
    Mapper m;
    vdr::initPanoramaProjection(m.backwardSource, 3600, 1800, extent, vdr::projectionSpherical);
    Mapper::setupProjection(m.backwardSource, false);
    std::vector<MappedPoint> row(24, MappedPoint{5, 5, 5});
    m.mapRow(row.data(), 0, 20, 8, 900);
    for (int i = 0; i < 24; ++i) {
        if (i == 0 || i == 8 || i == 16) {
            EXPECT_NE(row[i].x, -1) << i;
        } else if (i < 20) {
            EXPECT_EQ(row[i].x, -1) << i;
            EXPECT_EQ(row[i].radius, -1) << i;
            EXPECT_EQ(row[i].y, 5) << i;
        } else {
            EXPECT_EQ(row[i].x, 5) << i;
        }
    }
}

TEST(Mapper, RowFastPathsMatchGeneralPath)
{
    const ImageBlocks image = rectilinearImage(640, 480, 600);
    struct Case {
        const char* name;
        tProjectionParams source;
        int32_t rows;
    };
    std::vector<Case> cases;
    {
        Case c{"spherical", {}, 400};
        const double e[4] = {0, 360, -90, 90};
        vdr::initPanoramaProjection(c.source, 800, 400, e, vdr::projectionSpherical);
        cases.push_back(c);
    }
    {
        // Rows past the tilt range's height run on towards the window's edge.
        Case c{"cylindrical", {}, 2000};
        const double e[4] = {10, 250, -40, 40};
        vdr::initPanoramaProjection(c.source, 800, 2000, e, vdr::projectionCylindrical);
        cases.push_back(c);
    }
    {
        Case c{"rectilinear", {}, 300};
        vdr::ViewCamera camera;
        camera.set(25, 8, 2, 100);
        camera.panoramaProjectionParams(c.source, 400, 300);
        cases.push_back(c);
    }
    vdr::KvRegistration::ImageDistortion lens;
    lens.a = 0.01;
    lens.b = -0.03;
    lens.c = 0.02;
    lens.buildInverseTable(640, 480);
    for (size_t pass = 0; pass < 2 * cases.size(); ++pass) {
        const Case& c = cases[pass % cases.size()];
        const bool withLens = pass >= cases.size();
        Mapper m;
        m.backwardSource = c.source;
        Mapper::setupProjection(m.backwardSource, false);
        m.backwardTarget = image.inverse;
        if (withLens)
            m.backwardTarget.distortion = &lens;
        Mapper::setupProjection(m.backwardTarget, true);
        const int32_t width = int32_t(m.backwardSource.width);
        std::vector<MappedPoint> fast(width), general(width);
        int valid = 0;
        for (int32_t row = 0; row < c.rows; row += 7) {
            for (int32_t step : {1, 3}) {
                m.mapRow(fast.data(), 0, width, step, row);
                if (step > 1)
                    for (auto& g : general)
                        g = MappedPoint{-1, 0, -1};
                m.mapRowGeneral(general.data(), 0, width, step, row);
                for (int32_t x = 0; x < width; x += step) {
                    ASSERT_NEAR(fast[x].x, general[x].x, 1e-9) << c.name << (withLens ? " with lens" : "") << " row " << row << " col " << x;
                    ASSERT_NEAR(fast[x].y, general[x].y, 1e-9) << c.name << (withLens ? " with lens" : "") << " row " << row << " col " << x;
                    ASSERT_NEAR(fast[x].radius, general[x].radius, 1e-9) << c.name << (withLens ? " with lens" : "") << " row " << row << " col " << x;
                    valid += fast[x].radius >= 0;
                }
            }
        }
        EXPECT_GT(valid, 100) << c.name << (withLens ? " with lens" : "");
    }
}

TEST(Mapper, AzimuthalCentresMapToProjectionCentre)
{
    struct Case {
        int32_t kind;
        double tiltSign;
    };
    for (const Case& c : {Case{vdr::projectionLittlePlanet, 1.0}, Case{vdr::projectionFisheyeEquidistant, -1.0},
                          Case{vdr::projectionFisheyeOrthographic, -1.0}}) {
        Mapper m;
        m.backwardSource.init(c.kind, 101, 81, 0, 0.3, 0.2, nullptr, nullptr, nullptr, 1.0, 100 * deg, 0, nullptr);
        Mapper::setupProjection(m.backwardSource, false);
        MappedPoint p{50, 40, 0};
        ASSERT_TRUE(m.mapBackward(p)) << c.kind;
        const double d[3] = {p.x, p.y, p.radius};
        double yaw, tilt;
        vdr::directionToAngles(d, yaw, tilt);
        EXPECT_NEAR(yaw, 0.3, 1e-9) << c.kind;
        EXPECT_NEAR(tilt, c.tiltSign * 0.2, 1e-9) << c.kind;
        for (double x : {0.0, 100.0})
            for (double y : {0.0, 80.0}) {
                MappedPoint q{x, y, 0};
                m.mapBackward(q);
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.radius)) << c.kind;
            }
    }
}

TEST(Mapper, TransverseAndPanniniOnTheirOwnNumbers)
{
    // Transverse spherical: the panorama centre looks straight ahead.
    Mapper m;
    const double e[4] = {-90, 90, -90, 90};
    m.backwardSource.init(vdr::projectionTransverseSpherical, 1001, 1001, 0, -pi / 2, pi / 2, nullptr, nullptr,
                          nullptr, -pi / 2, pi / 2, 0, nullptr);
    (void)e;
    Mapper::setupProjection(m.backwardSource, false);
    // The yaw window starts at 0: the left half of the raster is outside it.
    MappedPoint left{100, 500, 0};
    EXPECT_FALSE(m.mapBackward(left));
    MappedPoint p{500.5, 500, 0};
    ASSERT_TRUE(m.mapBackward(p));
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-3);
    EXPECT_NEAR(p.radius, 1.0, 1e-6);

    // Pannini: the centre of the raster maps to the view rotation's axis.
    Mapper pn;
    const double aux[9] = {0, 0, 0, 1, 1, 0, 0, 0, 0};
    pn.backwardSource.init(vdr::projectionPannini, 801, 601, 400, 0.4, 0.1, nullptr, nullptr, nullptr, 1.0, 0, 0, aux);
    Mapper::setupProjection(pn.backwardSource, false);
    MappedPoint c{400, 300, 0};
    ASSERT_TRUE(pn.mapBackward(c));
    const Mat4 r = vdr::mat4Mul(vdr::rotationY4(0.4), vdr::rotationX4(0.1));
    EXPECT_NEAR(c.x, r[2], 1e-9);
    EXPECT_NEAR(c.radius, r[10], 1e-9);
}
