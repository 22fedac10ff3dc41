#pragma once

// The single-row stitch without a user: what the interactive user sets
// before a stitch (the focal length, the horizon, partial row or full
// circle) is taken from the photos and the row itself, and a row that the
// single-row model cannot stitch ends with a message instead of a broken
// strip.

#include <cstdint>
#include <string>
#include <vector>

namespace vdr {
class PanoramaMetadata;
}

namespace vdr::singlerow {

class PanoramaSingleRow;

// An overlap whose best placement scores more than this share of the
// median placement shows nothing the two images have in common (textured
// overlaps score below 0.25, unrelated pictures about 0.85).
inline constexpr double kMaximumOverlapContrast = 0.7;
// How far a row's measured angle may lie from a full turn and still close.
inline constexpr double kClosingTolerance = 0.02;

struct UnattendedStitch {
    bool ok = false;
    bool fullCircle = false;
    // The row's horizontal angle from its measured steps and the focal
    // length, in degrees: the canvas of a partial row, the distance between
    // the first image and its closing copy in a full circle.
    double angle = 0.0;
    // The camera's tilt below the horizon that the focal estimate found, in
    // degrees (0 when it found none).
    double tilt = 0.0;
    // The frames of each view in a bracketed row (1 without brackets): the
    // row is stitched from one frame per view, the middle exposure.
    int32_t framesPerView = 1;
    // Why the stitch failed, in English (the text the command line prints).
    std::wstring message;
};

// Stitches the loaded row of `panorama` to stage 10: the focal length from
// the photos' Exif 35 mm value (searched around it) or searched freely, the
// horizon from the estimate's camera tilt, and a row that turns past 360
// degrees or whose last image overlaps its first stitched again as a full
// circle, closed at 360 degrees. A bracketed row keeps only the middle
// exposure of each view, the other frames leave the panorama (a strip of
// neighbouring views cannot place two frames of one view). On failure the
// panorama is reset.
UnattendedStitch stitchUnattended(PanoramaSingleRow& panorama, const PanoramaMetadata& metadata);

// The frames to keep of a loaded row, in order: of every run of
// consecutive frames that show one view (an exposure bracket) the one of
// the middle brightness; every frame of a row without brackets.
std::vector<int32_t> oneFramePerView(const PanoramaSingleRow& panorama);

// The camera's tilt below the horizon, in degrees, from the orientations the
// focal estimate fitted to the middle images of the row (the images that
// turn about a common axis; the frames of a bracket count as one
// direction); 0 when fewer than two distinct directions are known.
double rowTiltFromEstimate(const PanoramaSingleRow& panorama);

// The turn in radians from each image to the next about the axis the
// fitted cameras turn about, as the lens fit placed them; NaN where either
// image was not placed by the fit (an untrusted fit leaves every camera at
// the reset orientation). With closingCopy the last image is the first
// one's copy that closes a full circle and stands where the first does.
std::vector<double> fittedTurns(const PanoramaSingleRow& panorama, bool closingCopy);

// The horizon (a fraction of the height from the top) that makes the strip
// model tilt by `tilt` degrees for images `height` pixels high at `focal`
// pixels; false when the horizon would lie outside the picture, which the
// model cannot represent.
bool horizonForTilt(double tilt, double focal, int32_t height, double& horizon);

} // namespace vdr::singlerow
