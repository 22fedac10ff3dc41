#pragma once

// The bracket and stack layout the multi-row panorama shares with the
// preview buffer, which reads it from its own tasks.

#include <cstdint>
#include <mutex>
#include <vector>

namespace vdr::hdr {

struct PanoHdrProperties {
    // Guards the three fields below.
    std::mutex mutex;
    int32_t bracketSetCount = 0;
    int32_t bracketSize = 1;
    std::vector<std::vector<int32_t>> stacks;
};

} // namespace vdr::hdr
