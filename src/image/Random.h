#pragma once

// The C runtime style generator that repeatable components seed and draw
// from (the kd-tree, area filtration, RANSAC, the image-circle fit, exposure
// sampling, random descriptor patterns): state = state x 214013 + 2531011
// (mod 2^32), output (state >> 16) & 0x7FFF. The state is per thread, so a
// user seeds and draws on one thread and never spreads such draws over a
// parallel loop; a thread that never seeded starts from state 1.

#include <cstdint>

namespace vdr {

inline constexpr int32_t crtRandMax = 0x7FFF;

void crtSrand(uint32_t seed);
// Next value in 0..crtRandMax.
int32_t crtRand();

} // namespace vdr
