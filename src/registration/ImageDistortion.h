#pragma once

// The lens model of one input image: a radial polynomial about a shifted
// centre, an optional fisheye conversion and the table that inverts the
// polynomial, so that the per-pixel inverse needs no root finding.
//
// With rho a radius divided by half the shorter image side,
//   F(rho) = (1 - a - b - c - d) + d rho^2 + c rho^3 + b rho^4 + a rho^5,
// and a point at radius r moves to r F(r / h); F(1) = 1, so the circle
// through the middle of the shorter sides is fixed.
//
// After its tables are built a model is read-only and shared by every render
// and match thread; owners rebuild it on one thread with nothing mapping
// through it.

#include <cstdint>
#include <memory>

namespace vdr {
struct tProjectionParams;
class CameraGeometry;
}

namespace vdr::KvRegistration {

// The invalid mapped point (x, y and z).
inline constexpr double invalidMappedCoordinate = -2e20;
// An inverse-table entry no image radius reaches.
inline constexpr double unsetInverseEntry = -100000.0;
inline constexpr int inverseTableSize = 2049;

// What the inverse reads of the image raster it maps into.
struct DistortionFrame {
    double focal = 0.0;          // focal length in pixels
    double width = 0.0;
    double height = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double halfShortSide = 0.0;
    double halfDiagonal = 0.0;
    double invHalfDiagonal = 0.0;
    // The image circle (fractions of width and height, diameter as a fraction
    // of the shorter side); no circle when circleDiameter <= 0.
    double circleCentreX = 0.5;
    double circleCentreY = 0.5;
    double circleDiameter = -1.0;

    static DistortionFrame forImage(double width, double height, double focal);
};

class ImageDistortion {
public:
    explicit ImageDistortion(bool oldModel = false);
    ImageDistortion(const ImageDistortion& other);
    ImageDistortion& operator=(const ImageDistortion&) = delete;
    virtual ~ImageDistortion();

    // Clears the coefficients and shifts, keeps the lens kind and model form,
    // and builds the tables for a 1 by 1 image: owners rebuild for their size.
    void reset();
    void buildInverseTable(int32_t width, int32_t height);
    void updateValidRadius(int32_t width, int32_t height);
    // Fits the polynomial that undoes the older model form (a..d) by least
    // squares into oldInverse1..4 and oldNormaliser; mode 2 allows large
    // coefficients, any other value keeps them small.
    void fitFromOldModel(int32_t mode, int32_t width, int32_t height);

    // Image pixel -> corrected (ideal) pixel, in place.
    void applyForward(double& x, double& y, double focal, double width, double height) const;
    // Corrected centre-relative point -> centre-relative image point.
    // point[0], point[1] in; point[0..2] out (x, y, image radius / half
    // diagonal), or all three invalidMappedCoordinate.
    void applyInverse(double* point, double r, const DistortionFrame& frame) const;
    // The same with the frame of a prepared block's raster; the image circle
    // comes from the block's camera.
    void applyInverse(double* point, double r, const tProjectionParams& block) const;

    double radialFactor(double rho) const;
    const double* inverseTableData() const { return inverseTable.get(); }

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    // Centre shift for images at most as wide as high, in half shorter sides.
    double shiftX = 0.0;
    double shiftY = 0.0;
    // Centre shift for images wider than high.
    double shiftXWide = 0.0;
    double shiftYWide = 0.0;
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    std::unique_ptr<double[]> inverseTable;
    // Largest corrected radius the model reaches, in half shorter sides; -1 = up to the diagonal.
    double validRadius = -1.0;
    int32_t lensKind = 1;
    bool oldModel = false;
    double oldInverse1 = 0.0;
    double oldInverse2 = 0.0;
    double oldInverse3 = 0.0;
    double oldInverse4 = 0.0;
    double oldNormaliser = 1.0;

private:
    void applyForwardOldModel(double& x, double& y, double halfWidth, double halfHeight) const;
    void applyInverseOldModel(double* point, double r, const DistortionFrame& frame) const;
};

// The forward kernel on centre-relative coordinates: the shift pair is the
// wide one when halfWidth > halfHeight.
void applyLensPolynomial(double& x, double& y, const double coefficients[4], const double shifts[4],
                         double halfWidth, double halfHeight, double scale, double focal, int32_t lensKind,
                         bool skip);
// The same with h (half the shorter side) and the wide choice given directly.
void applyLensPolynomialOriented(double& x, double& y, const double coefficients[4], const double shifts[4],
                                 double h, bool wide, double scale, double focal, int32_t lensKind, bool skip);
// Equidistant fisheye radius -> rectilinear radius, clamped at 0.999 pi/2.
void fisheyeToRectilinear(double& x, double& y, double focal);

} // namespace vdr::KvRegistration
