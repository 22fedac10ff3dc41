#pragma once

// Counts of linear HDR values per channel: 1024 linear bins over [0, 1) and
// 1024 logarithmic bins over [1, 256); 256 and above fall into the last bin.

#include <cstdint>
#include <vector>

namespace vdr {

struct HdrHistogram {
    uint64_t linearBins = 1024;
    uint64_t logBins = 1024;
    float maxValue = 256.0f;
    float logMax = 0.0f; // ln(maxValue)
    std::vector<uint64_t> blue;
    std::vector<uint64_t> green;
    std::vector<uint64_t> red;
    float maxB = 0.0f;
    float maxG = 0.0f;
    float maxR = 0.0f;
    uint64_t count = 0;

    HdrHistogram();
    // Back to the state of a fresh histogram.
    void reset();

    void add(float b, float g, float r);
    // Bin 0 .. linearBins + logBins - 1; zero, negative values and NaN give 0.
    int32_t binIndex(float value) const;
};

} // namespace vdr
