#pragma once

// Start times of a run's stages, marked from what the pipeline shows while
// it runs. A stage lasts from its start to the start of the next stage that
// ran; the mark past the last stage ends the run.

#include <chrono>
#include <vector>

template <int Count>
struct StageTimes {
    std::chrono::steady_clock::time_point starts[Count + 1];
    bool seen[Count + 1] = {};

    void mark(int stage)
    {
        if (!seen[stage]) {
            starts[stage] = std::chrono::steady_clock::now();
            seen[stage] = true;
        }
    }
    std::vector<double> seconds() const
    {
        std::vector<double> out(Count, 0.0);
        for (int s = 0; s < Count; ++s) {
            if (!seen[s])
                continue;
            for (int n = s + 1; n <= Count; ++n)
                if (seen[n]) {
                    out[size_t(s)] = std::chrono::duration<double>(starts[n] - starts[s]).count();
                    break;
                }
        }
        return out;
    }
};
