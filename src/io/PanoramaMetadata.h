#pragma once

// The panorama document's descriptive record: its geotag and the camera
// data taken from the images' camera record (camera-database names, Exif
// make and model, focal lengths). The project file stores it.

#include <string>

#include "io/ExifData.h"
#include "io/GeoLocation.h"

namespace vdr {

class PanoramaMetadata {
public:
    PanoramaMetadata();
    ~PanoramaMetadata();
    PanoramaMetadata(const PanoramaMetadata&) = default;
    PanoramaMetadata& operator=(const PanoramaMetadata&) = default;

    // Camera texts and focal lengths from an image's Exif record (cleared
    // first; nothing more without a record). A lone make or model comes
    // through. The 35 mm focal length comes from the camera database when it
    // knows the camera (no database installed: as without a match), else
    // from Exif; the database's own names are filled only when both focal
    // lengths are known.
    void readCamera(ExifData* exif);
    // The GPS position, altitude and direction of an image into the geotag,
    // each marked valid and unchanged; tags that are missing leave their
    // values as they were. A zero denominator is read (and kept) as 1.
    void readGps(const ExifData& exif);

    GeoLocation geotag;
    std::string cameraDbMaker;
    std::string cameraDbModel;
    std::string exifMake;
    std::string exifModel;
    double focalLengthMm = 0.0;
    double focalLength35mm = 0.0;
    double resolutionValue = 300.0;
};

// For the picture details: the Exif focal length into `focal` when the tag
// is there (the caller's value stays otherwise) and the 35 mm equivalent
// (the camera database's when it knows the camera and focal is above 0,
// else the Exif value, else 0). False without an Exif record.
bool exifFocalInfo(double& focal, double& focal35, ExifData* exif);

} // namespace vdr
