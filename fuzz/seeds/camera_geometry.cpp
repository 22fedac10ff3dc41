// The photometric block in each stored version, behind its version byte.
// The writer makes the newest form; the older forms are that form without
// the values their versions did not store yet.

#include <sstream>
#include <string>

#include "panorama/CameraGeometry.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(camera_geometry)
{
    vdr::CameraGeometry absent;
    absent.exposure.reset();
    std::ostringstream none;
    absent.writeExposure(none);
    sink("absent", std::string(1, char(48)) + none.str());

    vdr::CameraGeometry geometry;
    vdr::KvRegistration::ExposureParams params;
    params.exposure = 1.5f;
    params.vignettingEnabled = true;
    params.vignetting[0] = 0.2f;
    params.whiteBalanceEnabled = true;
    params.whiteBalance[0] = 1.1f;
    params.whiteBalance[2] = 0.9f;
    geometry.setExposure(params);
    std::ostringstream out;
    geometry.writeExposure(out);
    const std::string newest = out.str(); // presence flag, then the 177-byte form

    // Offsets in the newest form (after the 4-byte flag): the fifth response
    // coefficient at 65, the fitted white balance at 105, the colour balance
    // and its reference at 129 up to the end.
    const std::string flag = newest.substr(0, 4);
    const std::string form = newest.substr(4);
    const std::string v38 = form.substr(0, 65) + form.substr(73, 32);
    const std::string v39 = form.substr(0, 129);
    sink("version-38", std::string(1, char(38)) + flag + v38);
    sink("version-39", std::string(1, char(39)) + flag + v39);
    sink("version-41", std::string(1, char(41)) + newest);
    sink("version-48", std::string(1, char(48)) + newest);
}
