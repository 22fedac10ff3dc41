#pragma once

// The record the tone-curve editor edits in place: the control points and
// the curve sampled from them.

#include <array>

#include "color/ToneCurve.h"

namespace vdr {

struct ToneCurveData {
    // Sorted by ascending x, both coordinates in [0, 1]; at least 2, and
    // through the editor at most 20.
    CurvePoints points{{0.0f, 0.0f}, {1.0f, 1.0f}};
    // The curve at x = i / 255, values in [0, 1].
    std::array<float, 256> table{};
};

} // namespace vdr
