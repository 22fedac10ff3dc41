#pragma once

// The bracket and stack layout the multi-row panorama shares with the
// preview buffer, which reads it from its own tasks.

#include <cstdint>
#include <mutex>
#include <vector>

namespace vdr {
class GridAlign;
class InputImages;
} // namespace vdr

namespace vdr::hdr {

struct PanoHdrProperties {
    // Guards the three fields below.
    std::mutex mutex;
    int32_t bracketSetCount = 0;
    int32_t bracketSize = 1;
    std::vector<std::vector<int32_t>> stacks;
};

} // namespace vdr::hdr

namespace vdr {

// The stacks a blend of `list` (images of `all`, in render order) fuses,
// under the record's mutex: in HDR mode 3 three exposures of every single
// image; otherwise the list's bracket stacks, and HDR mode 1 over images
// that form no brackets becomes mode 3 (written into hdrMode). True when
// the mode was switched.
bool updateBlendStacks(hdr::PanoHdrProperties& stacks, InputImages& all, const InputImages& list,
                       const GridAlign* grid, int32_t& hdrMode);

} // namespace vdr
