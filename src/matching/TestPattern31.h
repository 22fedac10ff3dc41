#pragma once

// The fixed binary test pattern of the pyramid detector's 31-pixel patches.

#include <cstdint>

namespace vdr {

inline constexpr int testPattern31Pairs = 256;
// 512 points (x, y) as 256 pairs: x1, y1, x2, y2 per test, offsets -13..12.
extern const int8_t testPattern31[testPattern31Pairs * 4];

} // namespace vdr
