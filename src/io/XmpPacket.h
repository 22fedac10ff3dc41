#pragma once

// The XMP packet written into every saved panorama image: the program's own
// property text (angular extent and projection, so that the program knows
// the panorama again when it reads the file) and, for a full spherical
// output, the GPano properties that panorama viewers read.

#include <string>

#include "app/Version.h"

namespace vdr {

// The program's own XMP namespace and the stitching-software text of the
// GPano properties.
inline constexpr const char* kKorvaXmpNamespace = "http://ns.korvane.org/xmp/1.0/";
inline constexpr const char* kStitchingSoftwareText = "Korvane " KORVANE_VERSION_TEXT;

inline constexpr size_t kXmpPacketSize = 1024;

// The angular extent of a panorama in degrees. Tilt grows downwards: -90 is
// straight up, so the full sphere is {0, 360, -90, 90}.
struct PanoramaExtent {
    double panFrom = 0.0;
    double panTo = 360.0;
    double tiltTop = -90.0;
    double tiltBottom = 90.0;
};

// Projection kinds that get a packet.
inline constexpr int kXmpProjectionCylindrical = 2;
inline constexpr int kXmpProjectionSpherical = 4;

// A packet of exactly kXmpPacketSize bytes for a cylindrical (2) or spherical
// (4) output of width x height pixels; empty for any other projection (no
// XMP). The GPano form is written for a spherical output with writeGPano
// set; heading is the compass direction of the centre (the geotag's
// direction when it is valid, else 0). Numbers always use a decimal point,
// whatever the locale of the process or the thread. Extents so extreme that
// the text does not fit the packet give an empty string as well.
std::string buildXmpPacket(bool writeGPano, int projection, int width, int height, const PanoramaExtent& extent,
                           double heading);

} // namespace vdr
