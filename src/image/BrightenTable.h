#pragma once

// The brightening curve of the single-row detail alignment: the tiles are
// compared on a gamma-lifted copy so that dark overlaps still carry detail.
// Built on first use; later calls only read it.

#include <cstdint>

namespace vdr {

// 256 entries: entry i is the integer part of 255 * (i / 255)^(1 / 1.8) + 0.5.
const uint8_t* brightenTable();

} // namespace vdr
