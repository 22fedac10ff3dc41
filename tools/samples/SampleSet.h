#pragma once

// The sample photographs of the first command: overlapping views cut from a
// landscape photograph that a Debian package installs, as if it were a
// cylindrical panorama, and the text file of their true orientations.
//
// The photograph counts as a cylinder of photoFieldOfView degrees across
// its width, at the same scale vertically (rows are the tangent of the
// elevation), with its level line a little above the middle. Two rows of
// four views, the upper row turned half a step against the lower, see the
// ridge, the mountain face and the treetops, the part with detail across the
// width; the far left and right of the photograph stay unseen. The scale
// puts about one photograph pixel on one view pixel, so that the views are
// neither soft nor aliased. Two rows rather than one: along a single row of
// a partial circle the field of view is found far less reliably.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vdr {
class PanoImage;
}

namespace korvane::samples {

inline constexpr int32_t viewWidth = 800;
inline constexpr int32_t viewHeight = 600;
inline constexpr int rowCount = 2;
inline constexpr int columnCount = 4;
// A 31 mm lens on a 36 mm wide frame: 60.3 degrees across, 48.5 high.
inline constexpr int focalLength35mm = 31;
// Neighbours 41 degrees apart overlap by a third of a view, and so do the
// rows 32 degrees apart.
inline constexpr double viewStep = 41.0;
inline constexpr double rowPitch = 16.0;
inline constexpr double photoFieldOfView = 250.0;
inline constexpr double levelLineFraction = 0.36;
inline constexpr uint32_t defaultSeed = 20240611u;
inline constexpr const wchar_t* orientationsFileName = L"orientations.txt";

// Where the package lomiri-wallpapers-16.04 installs the photograph.
std::wstring defaultPhotoPath();

// One view: rotation as in the tests' pinhole views (camera to panorama,
// yaw, pitch, roll in degrees), horizontal field of view in degrees and its
// exposure in stops against the photograph.
struct SampleView {
    std::wstring name;
    double yaw = 0.0, pitch = 0.0, roll = 0.0, fov = 0.0, exposure = 0.0;
};

// The views of a seed, the upper row first, each row left to right: evenly
// spaced yaws with up to a degree of jitter, up to a degree of roll and up
// to 0.3 stops either way. Values are rounded to what the orientations file
// holds, so the file is the truth.
std::vector<SampleView> sampleViews(uint32_t seed);

// The photograph as a cylinder, sampled bilinearly in linear light.
class CylinderPhoto {
public:
    CylinderPhoto();
    ~CylinderPhoto();
    CylinderPhoto(const CylinderPhoto&) = delete;
    CylinderPhoto& operator=(const CylinderPhoto&) = delete;

    // Reads the file through the image plug-in host; false when it cannot.
    bool load(const std::wstring& path);
    // Linear B, G, R of the unit direction d (x right, y down, z forward);
    // false outside the photograph.
    bool colour(const double* d, double* bgr) const;

private:
    std::unique_ptr<vdr::PanoImage> image_;
    double radius_ = 0.0, levelRow_ = 0.0;
};

// Writes "sample-1.jpg" ... and the orientations file into folder (which
// ends in "/"), the JPEG files through the JPEG plug-in with their 35 mm
// focal length in Exif. The views are viewWidth x viewHeight, or width
// pixels across (at most viewWidth) at the same aspect for a smaller set of
// the same scene. An error text on failure, empty on success.
std::string writeSampleSet(const CylinderPhoto& photo, const std::vector<SampleView>& views,
                           const std::wstring& folder, int32_t width = viewWidth);

// The orientations file of a written set; false when it cannot be read or
// a line does not parse.
bool readOrientations(const std::wstring& path, std::vector<SampleView>& views);

} // namespace korvane::samples
