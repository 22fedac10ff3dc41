#pragma once

// The settings of one extracted view: its projection, direction, field of
// view, the rotation of the sphere, the parameters of the fisheye, little
// planet, Pannini and map projections, the render interpolation and the
// output size. Whole records are copied between the extraction dialog, its
// presets, the last-used views and a panorama's options; angles in degrees.

#include <cstdint>

namespace vdr {

// The map projections: their views are set by the centre of the cut-out and
// its field of view.
inline bool isMapProjection(int32_t kind)
{
    switch (kind) {
    case 2: case 4: case 16: case 32: case 1024: case 2048: case 4096: case 8192: case 0x4000: case 0x8000:
        return true;
    default:
        return false;
    }
}

struct ViewSettings {
    // 0 the overview strip, 1 rectilinear, 256 rectilinear with converging
    // verticals corrected, 64 Pannini, 8 little planet, 0x10000 and 0x20000
    // the equidistant and orthographic fisheye, the rest map projections.
    int32_t projection = 1;
    double pan = 0.0;  // 0 to 360
    double tilt = 0.0; // -90 to 90
    // Horizontal field of view of the rectilinear and Pannini projections.
    double hfov = 120.0;
    // Rotation of the panorama sphere before projecting.
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
    double fisheyeFov = 180.0;
    double planetFov = 305.0;
    double planetTilt = 90.0;
    // Strength of the fisheye effect as a fraction (1 = 100 percent).
    double fisheyeEffect = 1.0;
    // The equidistant fisheye fills the frame.
    bool fisheyeFullFrame = false;
    double paniniDistance = 1.0;           // 0 to 2
    double paniniTopCompression = 0.0;     // -1 to 1
    double paniniBottomCompression = 0.0;  // -1 to 1
    double paniniSpare = 0.0;
    double paniniShiftX = 1.0; // vanishing-point shift, 0 to 2
    double paniniShiftY = 1.0;
    // Centre of the cut-out of the map projections, fractions 0 to 1.
    double centreX = 0.5;
    double centreY = 0.5;
    // Horizontal field of view covered by the map projections.
    double mapFov = 360.0;
    // Interpolation code of the output render.
    int32_t interpolation = 1;
    double outputWidth = 2400.0; // pixels
    double outputHeight = 1500.0;
    // Rectilinear output limited to the area that holds panorama data.
    bool validArea = false;
    // The record holds a stored view; false means defaults.
    bool isSet = false;

    void reset() { *this = ViewSettings(); }

    // Whether two records describe the same rendered view: same projection,
    // interpolation and output size, and equal values of the fields that
    // steer the projection's group (yaw, pitch and roll count only for the
    // map projections).
    static bool sameView(const ViewSettings& a, const ViewSettings& b)
    {
        if (a.projection != b.projection || a.interpolation != b.interpolation || a.outputWidth != b.outputWidth ||
            a.outputHeight != b.outputHeight)
            return false;
        if (isMapProjection(a.projection))
            return a.centreX == b.centreX && a.centreY == b.centreY && a.mapFov == b.mapFov && a.yaw == b.yaw &&
                   a.pitch == b.pitch && a.roll == b.roll;
        switch (a.projection) {
        case 1: case 64: case 256:
            return a.pan == b.pan && a.tilt == b.tilt && a.hfov == b.hfov;
        case 0x10000: case 0x20000:
            return a.pan == b.pan && a.tilt == b.tilt && a.fisheyeFov == b.fisheyeFov &&
                   a.fisheyeFullFrame == b.fisheyeFullFrame;
        case 8:
            return a.pan == b.pan && a.planetTilt == b.planetTilt && a.planetFov == b.planetFov;
        default:
            return false;
        }
    }
};

} // namespace vdr
