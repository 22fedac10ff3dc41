#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "image/BaseImage.h"
#include "panorama/CameraGeometry.h"

using vdr::BorderPoint;
using vdr::CameraGeometry;
using vdr::Matrix4;
using vdr::tbaseImageProperties;
using vdr::KvRegistration::ExposureCorrection;
using vdr::KvRegistration::ImageDistortion;

namespace {

tbaseImageProperties sizeOf(int32_t w, int32_t h)
{
    return tbaseImageProperties(w, h, 4, vdr::imageKindInMemory);
}

std::array<double, 4> apply(const Matrix4& m, std::array<double, 4> v)
{
    std::array<double, 4> r{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            r[i] += m[i * 4 + k] * v[k];
    return r;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return r;
}

void expectIdentity(const Matrix4& m, double tolerance, const std::string& label)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0 : 0.0, tolerance) << label << " element " << i;
}

} // namespace

TEST(CameraGeometry, FocalLengthOfDefaultGeometries)
{
    const auto size = sizeOf(4000, 3000);
    CameraGeometry g;
    EXPECT_NEAR(g.focalLengthPixels(size), 4000 * 0.5 / std::tan(22.5 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR(g.focalLengthPixels(size), 4828.43, 0.01);

    g.kind = vdr::imageKindSpherical;
    g.fieldOfView = 360.0;
    EXPECT_NEAR(g.focalLengthPixels(size), 636.62, 0.01);

    g.kind = vdr::imageKindPlanar;
    EXPECT_EQ(g.focalLengthPixels(size), 1.0);

    // A fisheye distortion makes a rectilinear image equidistant.
    g.kind = vdr::imageKindRectilinear;
    g.fieldOfView = 180.0;
    g.distortion = std::make_unique<ImageDistortion>();
    g.distortion->lensKind = 3;
    EXPECT_NEAR(g.focalLengthPixels(size), 4000 * 57.29577951308232 / 180.0, 1e-9);

    EXPECT_NEAR(vdr::focalLengthPixels(size, 90.0, 1), 2000.0, 1e-9);
    EXPECT_NEAR(vdr::focalLengthPixels(size, 90.0, 4), 4000 * 57.29577951308232 / 90.0, 1e-9);
}

TEST(CameraGeometry, CylindricalImagesUseAngularFocalLength)
{
    CameraGeometry g;
    g.kind = vdr::imageKindCylindrical;
    g.fieldOfView = 90.0;
    EXPECT_NEAR(g.focalLengthPixels(sizeOf(1000, 500)), 1000 * 57.29577951308232 / 90.0, 1e-9);
}

TEST(CameraGeometry, RotationMatrixOfZeroAnglesIsAxialTranslation)
{
    CameraGeometry g;
    Matrix4 m{};
    g.rotationMatrix(m, sizeOf(100, 100), 500.0, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m[i], i == 11 ? 500.0 : (i % 5 == 0 ? 1.0 : 0.0)) << "element " << i;
}

TEST(CameraGeometry, YawNinetyTurnsViewAxisToX)
{
    CameraGeometry g;
    g.yaw = 90.0;
    Matrix4 m{};
    g.rotationMatrix(m, sizeOf(100, 100), 0.0, true);
    const auto v = apply(m, {0, 0, 1, 0});
    EXPECT_NEAR(v[0], 1.0, 1e-12);
    EXPECT_NEAR(v[1], 0.0, 1e-12);
    EXPECT_NEAR(v[2], 0.0, 1e-12);
}

TEST(CameraGeometry, InverseUndoesFullTransform)
{
    struct Case {
        uint32_t kind;
        double yaw, pitch, roll, fov, tiltY, tiltX, shiftX, shiftY, logScale;
    };
    const Case cases[] = {
        {1, 30, -20, 10, 60, 0, 0, 0, 0, 0},
        {1, 250, 45, 300, 60, 3, -2, 0.05, -0.03, 0.2},
        {4, 120, -80, 5, 360, 1, 1, 0.1, 0.1, -0.3},
        {512, 0.25, -0.1, 30, 1.5, 0, 0, 0, 0, 0},
    };
    const auto size = sizeOf(640, 480);
    for (const Case& c : cases) {
        CameraGeometry g;
        g.kind = c.kind;
        g.yaw = c.yaw;
        g.pitch = c.pitch;
        g.roll = c.roll;
        g.fieldOfView = c.fov;
        g.tiltY = c.tiltY;
        g.tiltX = c.tiltX;
        g.shiftX = c.shiftX;
        g.shiftY = c.shiftY;
        g.logScale = c.logScale;
        Matrix4 forward{}, inverse{};
        g.rotationMatrix(forward, size, 0.0, true);
        g.inverseRotationMatrix(inverse, size);
        expectIdentity(multiply(inverse, forward), 1e-12, "kind " + std::to_string(c.kind));

        if (c.kind != 512) {
            const double r = M_PI / 180.0;
            Matrix4 composed{}, composedInverse{};
            vdr::composeRotationYPR(composed, c.yaw * r, c.pitch * r, c.roll * r, c.tiltY * r, c.tiltX * r,
                                    c.shiftX, c.shiftY, c.logScale);
            vdr::composeInverseRotationYPR(composedInverse, c.yaw * r, c.pitch * r, c.roll * r, c.tiltY * r,
                                           c.tiltX * r, c.shiftX, c.shiftY, c.logScale);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(composed[i], forward[i], 1e-12) << "compose element " << i;
            expectIdentity(multiply(composedInverse, composed), 1e-12, "composed inverse");
        }
    }
}

TEST(CameraGeometry, PartialTransformLeavesOutTiltShiftAndScale)
{
    CameraGeometry g;
    g.yaw = 10;
    g.tiltX = 5;
    g.shiftX = 0.3;
    g.logScale = 1.0;
    Matrix4 partial{}, rotationOnly{};
    g.rotationMatrix(partial, sizeOf(10, 10), 7.0, false);
    CameraGeometry plain;
    plain.yaw = 10;
    plain.rotationMatrix(rotationOnly, sizeOf(10, 10), 7.0, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(partial[i], rotationOnly[i], 1e-15) << "element " << i;
}

TEST(CameraGeometry, BorderSamplesRunClockwise)
{
    CameraGeometry g;
    std::vector<BorderPoint> points = {{9, 9, 9}};
    vdr::sampleImageBorder(2, points, 100, 50, nullptr, g);
    const std::vector<BorderPoint> expected = {{0, 0, 0},    {50, 0, 0},   {100, 0, 0}, {100, 25, 0},
                                               {100, 50, 0}, {50, 50, 0}, {0, 50, 0},  {0, 25, 0}};
    EXPECT_EQ(points, expected);
}

TEST(CameraGeometry, BorderSamplesPulledOntoFisheyeCircle)
{
    CameraGeometry g;
    g.circleDiameter = 0.9;
    ImageDistortion lens;
    lens.lensKind = 3;
    lens.validRadius = -1.0;
    std::vector<BorderPoint> points;
    vdr::sampleImageBorder(8, points, 1000, 800, &lens, g);
    ASSERT_EQ(points.size(), 32u);
    int moved = 0;
    for (const BorderPoint& p : points) {
        const double d = std::hypot(p[0] - 500.0, p[1] - 400.0);
        EXPECT_LE(d, 360.0 + 1e-9);
        if (std::fabs(d - 360.0) < 1e-9)
            ++moved;
    }
    EXPECT_EQ(moved, 32); // every border point of that image lies beyond 360 pixels

    // A valid radius inside the circle wins.
    lens.validRadius = 0.5; // 0.5 x 400 = 200 pixels
    vdr::sampleImageBorder(4, points, 1000, 800, &lens, g);
    for (const BorderPoint& p : points)
        EXPECT_NEAR(std::hypot(p[0] - 500.0, p[1] - 400.0), 200.0, 1e-9);
}

TEST(CameraGeometry, AssignmentDeepCopiesAndResetKeepsObjects)
{
    CameraGeometry a;
    a.yaw = 12;
    a.transparency = 0.25f;
    a.kind = vdr::imageKindSpherical;
    a.distortion = std::make_unique<ImageDistortion>();
    a.distortion->a = 0.01;
    a.exposure->exposure = 2.0f;

    CameraGeometry b;
    b = a;
    EXPECT_EQ(b.yaw, 12);
    EXPECT_EQ(b.transparency, 0.25f);
    EXPECT_EQ(b.kind, vdr::imageKindSpherical);
    ASSERT_TRUE(b.distortion);
    EXPECT_NE(b.distortion.get(), a.distortion.get());
    EXPECT_EQ(b.distortion->a, 0.01);
    EXPECT_NE(b.exposure.get(), a.exposure.get());
    EXPECT_EQ(b.exposure->exposure, 2.0f);

    b = b; // self-assignment keeps the shared objects
    EXPECT_TRUE(b.distortion);

    CameraGeometry none;
    none.exposure.reset();
    b = none;
    EXPECT_FALSE(b.distortion);
    EXPECT_FALSE(b.exposure);

    ImageDistortion* lens = a.distortion.get();
    ExposureCorrection* correction = a.exposure.get();
    a.reset();
    EXPECT_EQ(a.distortion.get(), lens);
    EXPECT_EQ(a.exposure.get(), correction);
    EXPECT_EQ(a.distortion->a, 0.0);
    EXPECT_EQ(a.exposure->exposure, 1.0f);
    EXPECT_EQ(a.transparency, 0.0f);
    EXPECT_EQ(a.yaw, 0.0);
    EXPECT_EQ(a.kind, vdr::imageKindRectilinear);
}

TEST(CameraGeometry, SetExposureCopiesFitResults)
{
    CameraGeometry g;
    vdr::KvRegistration::ExposureParams p;
    p.exposure = 1.5f;
    p.vignettingEnabled = true;
    p.vignetting[0] = -0.2f;
    p.whiteBalanceEnabled = true;
    p.whiteBalance[0] = 1.1f;
    p.responseCoefficients[0] = 3.0;
    g.setExposure(p);
    EXPECT_EQ(g.exposure->exposure, 1.5f);
    EXPECT_TRUE(g.exposure->vignettingEnabled);
    EXPECT_EQ(g.exposure->vignetting[0], -0.2f);
    EXPECT_EQ(g.exposure->fittedWhiteBalance[0], 1.1f);
    EXPECT_EQ(g.exposure->responseCoefficients[0], 3.0);
    EXPECT_NEAR(g.exposure->exposureGain, 1.5f, 1e-6);

    // Without the flags the vignetting is switched off and the gains stay.
    p.vignettingEnabled = false;
    p.whiteBalanceEnabled = false;
    p.whiteBalance[0] = 5.0f;
    g.exposure.reset();
    g.setExposure(p);
    ASSERT_TRUE(g.exposure);
    EXPECT_FALSE(g.exposure->vignettingEnabled);
    EXPECT_EQ(g.exposure->fittedWhiteBalance[0], 1.0f);
}

namespace {

template <typename T>
void put(std::string& s, T v)
{
    s.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

} // namespace

TEST(CameraGeometry, PhotometricBlockRoundTripAtCurrentVersion)
{
    CameraGeometry g;
    ExposureCorrection& e = *g.exposure;
    e.vignettingEnabled = true;
    e.exposure = 1.25f;
    e.vignetting[0] = -0.5f;
    e.vignetting[1] = 0.25f;
    e.vignetting[2] = -0.125f;
    const double coefficients[5] = {3.0, -0.5, 0.25, 0.125, -0.0625};
    std::memcpy(e.responseCoefficients, coefficients, sizeof(coefficients));
    e.exposureScale = 0.75f;
    e.correctionStrength = 0.5f;
    e.globalExposure = 2.0f;
    e.blackLevel = 12;
    e.whiteLevel = 240;
    e.fittedWhiteBalance[0] = 1.5f;
    e.fittedWhiteBalance[2] = 0.5f;
    e.colorBalance[1] = 0.875f;
    e.whiteBalanceReference[2] = 1.125f;
    e.updateLUTs();

    std::ostringstream out;
    ASSERT_TRUE(g.writeExposure(out));
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 181u);
    int32_t flag = 0;
    std::memcpy(&flag, bytes.data(), 4);
    EXPECT_EQ(flag, 1);
    double atExposureScale = 0;
    std::memcpy(&atExposureScale, bytes.data() + 77, 8);
    EXPECT_EQ(atExposureScale, 0.75);
    double atColorBalance = 0;
    std::memcpy(&atColorBalance, bytes.data() + 133 + 8, 8);
    EXPECT_EQ(atColorBalance, 0.875);

    CameraGeometry r;
    std::istringstream in(bytes);
    ASSERT_TRUE(r.readExposure(in, 53));
    const ExposureCorrection& q = *r.exposure;
    EXPECT_TRUE(q.vignettingEnabled);
    EXPECT_EQ(q.exposure, 1.25f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q.vignetting[i], e.vignetting[i]);
        EXPECT_EQ(q.fittedWhiteBalance[i], e.fittedWhiteBalance[i]);
        EXPECT_EQ(q.colorBalance[i], e.colorBalance[i]);
        EXPECT_EQ(q.whiteBalanceReference[i], e.whiteBalanceReference[i]);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.responseCoefficients[i], coefficients[i]);
    EXPECT_EQ(q.exposureScale, 0.75f);
    EXPECT_EQ(q.correctionStrength, 0.5f);
    EXPECT_EQ(q.globalExposure, 2.0f);
    EXPECT_EQ(q.blackLevel, 12);
    EXPECT_EQ(q.whiteLevel, 240);
    EXPECT_EQ(q.exposureGain, e.exposureGain);
}

TEST(CameraGeometry, AbsentCorrectionWritesFourBytesAndReadsDefault)
{
    CameraGeometry g;
    g.exposure.reset();
    std::ostringstream out;
    ASSERT_TRUE(g.writeExposure(out));
    EXPECT_EQ(out.str().size(), 4u);
    std::istringstream in(out.str());
    ASSERT_TRUE(g.readExposure(in, 53));
    ASSERT_TRUE(g.exposure);
    EXPECT_EQ(g.exposure->exposure, 1.0f);
}

TEST(CameraGeometry, PhotometricBlocksWithOverflowingCurvesReadWithoutUndefinedBehaviour)
{
    // Truncated blocks found by fuzzing (read as version 48): response
    // coefficients near 1e185 turn the curves into infinities and
    // not-a-numbers, which must never reach the index conversions of the
    // table look-ups.
    static const uint8_t curve[] = {
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f, 0x00, 0x00, 0x00,
        0xa0, 0x99, 0x99, 0xc9, 0x3f, 0x00, 0x00, 0x00, 0xa0, 0x26, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f, 0x00, 0x00, 0x00, 0xa0, 0x99, 0x99, 0xc9, 0x3f, 0x00,
        0x00, 0x00, 0xa0, 0x99, 0x99, 0xb9, 0x3f, 0x00, 0x00, 0x00, 0xa0, 0x99, 0x99, 0xb9, 0x3f, 0x66,
        0x66, 0x66, 0x66, 0x66, 0x66, 0x0c, 0x40, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xe3, 0xbf, 0xc3,
        0x99, 0x99, 0xb9, 0x3f, 0x00, 0x00, 0x00, 0xa0, 0x99, 0x99, 0xb9, 0x3f, 0xf5, 0x28, 0x5c, 0x8f,
        0xc2, 0xc5, 0x66, 0x3f, 0xb8, 0x1e, 0x66, 0x66, 0x66, 0x85,
    };
    static const uint8_t vignetted[] = {
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0x02, 0x04, 0x00,
        0x00, 0xf0, 0x3f, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0xf6, 0x00, 0xff,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa0, 0x99, 0x99, 0xf1, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xf0, 0x3f, 0x00, 0x00, 0x04, 0xc0, 0xcc, 0xcc, 0xec, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xf0, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0xf8, 0x3f,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00,
        0x02, 0x04, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00,
        0xf6, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa0, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
    };
    const struct {
        const char* name;
        const uint8_t* bytes;
        size_t size;
    } cases[] = {{"response curve", curve, sizeof curve}, {"vignetted look-up", vignetted, sizeof vignetted}};
    for (const auto& c : cases) {
        CameraGeometry g;
        std::istringstream in(std::string(reinterpret_cast<const char*>(c.bytes), c.size));
        EXPECT_FALSE(g.readExposure(in, 48)) << c.name;
        ASSERT_TRUE(g.correction()) << c.name;
        // Both blocks enable vignetting: the vignetted tables are built.
        EXPECT_NE(g.correction()->channelLut8Vignetted(0), nullptr) << c.name;
    }
}

TEST(CameraGeometry, StoredValuesAreJudgedAsTheFloatsTheyBecome)
{
    // Found by fuzzing: a stored double whose float is infinite or 0 passed
    // the reader's rules for those values and was written back as such, so
    // a second read gave another record.
    const struct {
        const char* name;
        size_t offset; // in the block, behind the 4-byte presence flag
        double stored;
        float vignetting1; // the second coefficient read
        float fitted0;     // the first fitted white-balance factor read
    } cases[] = {{"vignetting beyond float range", 4 + 1 + 8 + 8, -2.2300745530837622e+42, 0.0f, 1.0f},
                 {"fitted white balance below float range", 4 + 105, 1.7758870731552792e-307, 0.1f, 1.0f}};
    for (const auto& c : cases) {
        CameraGeometry g;
        std::ostringstream out;
        ASSERT_TRUE(g.writeExposure(out));
        std::string bytes = out.str();
        std::memcpy(&bytes[c.offset], &c.stored, 8);

        CameraGeometry r;
        std::istringstream in(bytes);
        ASSERT_TRUE(r.readExposure(in, 48)) << c.name;
        EXPECT_EQ(r.correction()->vignetting[1], c.vignetting1) << c.name;
        EXPECT_EQ(r.correction()->fittedWhiteBalance[0], c.fitted0) << c.name;
        std::ostringstream first;
        ASSERT_TRUE(r.writeExposure(first));
        CameraGeometry again;
        std::istringstream back(first.str());
        ASSERT_TRUE(again.readExposure(back, 48)) << c.name;
        std::ostringstream second;
        ASSERT_TRUE(again.writeExposure(second));
        EXPECT_EQ(second.str(), first.str()) << c.name;
    }
}

TEST(CameraGeometry, OldPhotometricBlocksUpgrade)
{
    // Version 38: four response coefficients, no multipliers.
    std::string v38;
    put<int32_t>(v38, 1);
    put<uint8_t>(v38, 0);
    put<double>(v38, 2.0); // exposure
    for (double v : {0.1, 0.2, 0.3})
        put(v38, v);
    for (double v : {3.0, -0.5, 0.2, -0.1})
        put(v38, v);
    put<double>(v38, 1.0); // exposure scale
    put<double>(v38, 0.5); // strength
    put<double>(v38, 1.0); // global
    put<int32_t>(v38, 5);
    put<int32_t>(v38, 250);
    ASSERT_EQ(v38.size(), 101u);

    CameraGeometry g;
    std::istringstream in(v38);
    ASSERT_TRUE(g.readExposure(in, 38));
    const ExposureCorrection& e = *g.exposure;
    EXPECT_EQ(e.responseCoefficients[3], -0.1);
    EXPECT_EQ(e.responseCoefficients[4], 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.fittedWhiteBalance[i], 1.0f);
        EXPECT_EQ(e.colorBalance[i], 1.0f);
        EXPECT_EQ(e.whiteBalanceReference[i], 1.0f);
    }
    // The old exposure model folds exposure and strength into the scale.
    EXPECT_EQ(e.exposureScale, 1.5f);
    EXPECT_EQ(e.exposure, 1.0f);
    EXPECT_EQ(e.correctionStrength, 1.0f);
    EXPECT_EQ(e.blackLevel, 5);
    EXPECT_EQ(e.whiteLevel, 250);

    // Version 41: five coefficients and all multipliers; a fitted red of 0
    // resets the fitted gains; the exposure is still folded.
    std::string v41;
    put<int32_t>(v41, 1);
    put<uint8_t>(v41, 1);
    put<double>(v41, 2.0);
    for (double v : {0.1, 0.2, 0.3})
        put(v41, v);
    for (double v : {3.0, -0.5, 0.2, -0.1, 0.05})
        put(v41, v);
    put<double>(v41, 2.0);
    put<double>(v41, 0.5);
    put<double>(v41, 1.0);
    put<int32_t>(v41, 0);
    put<int32_t>(v41, 255);
    for (double v : {0.0, 0.9, 0.8})
        put(v41, v);
    for (double v : {0.5, 0.6, 0.7})
        put(v41, v);
    for (double v : {1.1, 1.2, 1.3})
        put(v41, v);
    ASSERT_EQ(v41.size(), 181u);
    std::istringstream in41(v41);
    ASSERT_TRUE(g.readExposure(in41, 41));
    const ExposureCorrection& f = *g.exposure;
    EXPECT_EQ(f.responseCoefficients[4], 0.05);
    EXPECT_EQ(f.fittedWhiteBalance[1], 1.0f);
    EXPECT_EQ(f.colorBalance[0], 0.5f);
    EXPECT_EQ(f.whiteBalanceReference[2], 1.3f);
    EXPECT_EQ(f.exposureScale, 3.0f); // 2 x (0.5 x 2 + 0.5)
    EXPECT_EQ(f.exposure, 1.0f);
    EXPECT_EQ(f.correctionStrength, 1.0f);

    // A truncated block reports the failure.
    std::istringstream cut(v41.substr(0, 50));
    EXPECT_FALSE(g.readExposure(cut, 53));
    EXPECT_TRUE(g.exposure);
}

#include "render/Mapper.h"

TEST(CameraGeometry, ImageBlocksRoundTripThroughDirections)
{
    struct Case {
        uint32_t kind;
        double fov, yaw, pitch, roll;
    };
    const Case cases[] = {
        {vdr::imageKindRectilinear, 60, 30, -10, 5},
        {vdr::imageKindCylindrical, 120, 200, 20, 10},
        {vdr::imageKindSpherical, 90, 300, 15, 10},
    };
    const auto size = sizeOf(400, 300);
    for (const Case& c : cases) {
        CameraGeometry g;
        g.kind = c.kind;
        g.fieldOfView = c.fov;
        g.yaw = c.yaw;
        g.pitch = c.pitch;
        g.roll = c.roll;
        KvRenderer::Mapper forward;
        g.mapperParameters(forward.forwardSource, size);
        KvRenderer::Mapper::setupProjection(forward.forwardSource, true);
        KvRenderer::Mapper::setupProjection(forward.forwardTarget, false);
        KvRenderer::Mapper backward;
        // Angle-based images fold the yaw about their centre, as rendering sets it.
        backward.wrapYaw = c.kind != vdr::imageKindRectilinear;
        KvRenderer::Mapper::setupProjection(backward.backwardSource, false);
        g.mapperParametersInverse(backward.backwardTarget, size, true);
        KvRenderer::Mapper::setupProjection(backward.backwardTarget, true);
        for (const auto& [x, y] : {std::pair{10.0, 20.0}, std::pair{199.5, 149.5}, std::pair{390.0, 280.0}}) {
            vdr::MappedPoint p{x, y, 0.0};
            ASSERT_TRUE(forward.mapForward(p)) << "kind " << c.kind;
            ASSERT_TRUE(backward.mapBackward(p)) << "kind " << c.kind;
            EXPECT_NEAR(p.x, x, 1e-6) << "kind " << c.kind << " at " << x << "," << y;
            EXPECT_NEAR(p.y, y, 1e-6) << "kind " << c.kind << " at " << x << "," << y;
        }
    }
}

TEST(CameraGeometry, CentreAndExtentDirections)
{
    CameraGeometry g;
    g.yaw = 90.0;
    const auto size = sizeOf(401, 301);
    const auto centre = g.panoramaCentre(size);
    // (width / 2, height / 2) lies half a pixel beside the pixel centre.
    EXPECT_NEAR(centre[0], 1.0, 1e-5);
    EXPECT_NEAR(centre[2], -0.5 / g.focalLengthPixels(size), 1e-6);
    EXPECT_EQ(centre[3], 0.0);
    const auto atCentre = g.mapPoint(size, 0, 0);
    const double length = std::hypot(atCentre[0], atCentre[1], atCentre[2]);
    EXPECT_NEAR(atCentre[0] / length, 1.0, 1e-12);
    EXPECT_EQ(atCentre[3], 1.0);

    // Corners spread symmetrically about the centre direction; edge midpoints
    // lie between them.
    CameraGeometry straight;
    vdr::Vector4 corners[4], edges[4];
    straight.panoramaExtent(size, corners);
    straight.panoramaExtentCentred(size, edges);
    auto dir = [](const vdr::Vector4& v) {
        const double l = std::hypot(v[0], v[1], v[2]);
        return std::array<double, 3>{v[0] / l, v[1] / l, v[2] / l};
    };
    EXPECT_LT(dir(corners[0])[0], 0.0);
    EXPECT_LT(dir(corners[0])[1], 0.0);
    EXPECT_GT(dir(corners[2])[0], 0.0);
    EXPECT_GT(dir(corners[2])[1], 0.0);
    EXPECT_NEAR(dir(edges[0])[0], 0.0, 1e-3); // top midpoint straight above the centre
    EXPECT_LT(dir(edges[0])[1], 0.0);
    EXPECT_NEAR(dir(edges[1])[1], 0.0, 1e-3);
    EXPECT_GT(dir(edges[1])[0], 0.0);
}
