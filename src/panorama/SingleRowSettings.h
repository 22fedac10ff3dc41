#pragma once

// Where the options keep the single-row settings: focal length and film
// size of the layout, the horizon (a fraction of the height from the top,
// 0.5 until one is set), the focal search mode and the user's focal length.

#include <cstdint>

#include "io/PanoramaOptions.h"

namespace vdr::singlerow {

inline double& focalLengthOf(PanoramaOptions& o) { return o.layout.layoutFocalLength; }
inline double focalLengthOf(const PanoramaOptions& o) { return o.layout.layoutFocalLength; }
inline double horizonOf(const PanoramaOptions& o) { return o.layout.layoutFlagA ? o.layout.angleParameter : 0.5; }
inline void setHorizon(PanoramaOptions& o, double horizon)
{
    o.layout.angleParameter = horizon;
    o.layout.layoutFlagA = 1;
}
inline int32_t& focalModeOf(PanoramaOptions& o) { return o.layout.focalSearch; }
inline double& userFocalOf(PanoramaOptions& o) { return o.focalLength; }

} // namespace vdr::singlerow
