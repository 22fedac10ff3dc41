#pragma once

// Brings a set of already oriented input images into a presentable pose:
// orientations relative to the first image, the panorama levelled (its
// vertical axis found from the images' horizontal axes), an upside-down
// result turned over, and the set centred in yaw at 180 or by the grid.
// Changes nothing but yaw, pitch and roll (and, when a saved state is put
// back, the field of view). Keeps no state between calls.

#include <array>
#include <cstdint>
#include <vector>

#include "interpolation/AutoCrop.h"
#include "panorama/CameraGeometry.h"
#include "registration/GridAlign.h"

namespace vdr {

class InputImage;
class InputImages;
class ColorManagement;
class tbaseImageProperties;

struct LevellingCandidate {
    Vector4 up{0.0, 0.0, 1.0, 0.0};
    int32_t eigenIndex = 0;
    // Mean squared vertical component of the horizontal image axes, 0..1.
    double residual = 1.0;
    double meanRoll = 0.0;
    // Candidates with a residual below 1 (bestLevelling only).
    int32_t acceptable = 0;
};

// The size an image's orientation is read with: its work image, else its
// full-resolution image; null when neither is loaded.
const tbaseImageProperties* orientationSize(const InputImage& image);
// The orientation part of the image transform (yaw, pitch, roll).
Matrix4 imageRotation(const InputImage& image);
// Reads yaw, pitch, roll back from a rotation built as Ry Rx Rz and stores
// them, normalised, in degrees.
void setOrientationFromMatrix(CameraGeometry& geometry, const Matrix4& rotation);
// Rotation by `angle` radians about `axis` in the right-handed sense
// (identity for an axis shorter than 0.1).
Matrix4 rightHandedRotation(const double* axis, double angle);

class InitialArrangement {
public:
    InitialArrangement(InputImages& arranged, InputImages& allImages) : arranged(arranged), allImages(allImages) {}

    void arrange(bool exifRotated, GridAlign& grid, int32_t cylindrical, bool fixedOrientation, int32_t stackCount,
                 ColorManagement* colourManagement);
    void panoramaBounds(PanoramaBounds& bounds, int32_t cylindrical, ColorManagement* colourManagement,
                        bool useCoverage) const;
    void rollAll(double angleDegrees);
    double relativeToFirstImage(InputImage* firstImage);
    void applyRotation(const Matrix4& matrix);

    void centreMeanYaw(double targetYaw, bool poleRule);
    LevellingCandidate levellingAxis(int32_t eigenIndex, double rollOffset) const;
    void levelTo(Vector4 up);
    LevellingCandidate bestLevelling(bool keepOrientation, double rollOffset);
    double meanRoll(double rollOffset) const;
    // Horizon point ahead, pitch -90, pitch +90: whether some image holds it.
    std::array<bool, 3> poleCoverage() const;

private:
    std::vector<OrientationBlock> saveOrientations() const;
    void restoreOrientations(const std::vector<OrientationBlock>& saved);
    void centre(GridAlign& grid, bool poleRule);
    double boundsArea(int32_t cylindrical, ColorManagement* cms) const;
    bool poleCheckBad();

    InputImages& arranged;
    InputImages& allImages;
};

} // namespace vdr
