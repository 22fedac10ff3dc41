#pragma once

// The built-in hotspot animations: their sheets in the program's resources
// (each at single and double resolution, the double one with twice the
// frame size and the same timing) and how each sheet is cut and played.

#include <cstdint>
#include <map>
#include <string>

namespace vdr {

struct HotspotAnimation {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t restFrame = 0;
    int32_t frameCount = 0;
    int32_t loopLimit = 0; // 0: endless
    double loopDuration = 0.0; // seconds for all frames
    double startDelay = 0.0;   // seconds
};

// The process-wide list by resource path (exact, case-sensitive), built on
// first use; ten records.
const std::map<std::wstring, HotspotAnimation>& hotspotAnimationList();

} // namespace vdr
