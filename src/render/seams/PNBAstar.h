#pragma once

// Shortest 8-connected pixel paths over a grey cost image, for re-routing
// seam lines where two images agree. Open segments are searched from both
// ends at once (two thread-pool tasks); closed loops by one front that must
// travel once around, kept from closing early by a barrier.
//
// Cost image: 255 blocks a pixel, 0..254 is the cost of entering it (plus
// 0.4). Work image: 255 inside the usable area, 0 outside; the search leaves
// its bookkeeping in it (low nibble: the front from the start, high nibble:
// the front from the end; 15 untouched, 8 + d queued, d closed, d the
// direction of the step that reached the pixel).

#include <cstdint>
#include <vector>

#include "image/Geometry.h"

namespace KvRenderer {

class StreamImage;

class PNBAstar {
public:
    // Fills `path` from start to end (both included; empty when the fronts
    // never met) and returns the elapsed whole milliseconds. Every search
    // keeps its own state, so searches on different images may run at once.
    // costSoFarStart/costSoFarEnd: float images (4 bytes a pixel) of the work
    // image's size, overwritten. maxTasks 1 runs both fronts on the calling
    // thread, the front from the start first: the same route every time; the
    // maps are then read only where the search stored a cost (a bit a pixel
    // records where), so they are never filled and may start with anything.
    // On two workers the route follows how the fronts happen to interleave
    // and may differ from run to run (within the cost bound of the tests);
    // the maps are filled with the infinite cost first.
    // `area`, when given and not empty: the work image holds no open pixel
    // outside it, so the search pins only the area's rows (the end points
    // count as inside) and fills only the area's pixels of the maps. The
    // route is the one the whole image would give.
    static double bidirectional_A_star_search(const vdr::tpoint& start, const vdr::tpoint& end,
                                              std::vector<vdr::tpoint>& path, StreamImage* cost,
                                              StreamImage* work, bool closed, const vdr::tpoint& barrier,
                                              bool borderPenalty, StreamImage* costSoFarStart,
                                              StreamImage* costSoFarEnd, int maxTasks = 0,
                                              const vdr::trect* area = nullptr);

    // The single-front search; with `closed` the loop from start back to
    // start (h = 0), which must leave the barrier row upwards.
    static double A_star_search(const vdr::tpoint& start, const vdr::tpoint& end, std::vector<vdr::tpoint>& path,
                                StreamImage* cost, StreamImage* work, bool closed, const vdr::tpoint& barrier,
                                bool borderPenalty);

    // Direction d steps by (kStepX[d], kStepY[d]); y grows downwards.
    static constexpr int32_t kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int32_t kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
};

} // namespace KvRenderer
