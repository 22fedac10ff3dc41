#pragma once

// The insertion of one candidate into a keypoint's slots, written once for
// insertCandidate and for the neighbour search loops, which inline it: the
// function has internal linkage, so each processor level's unit keeps a copy
// built with its own flags.

#include <cstdint>

#include "matching/Keypoint.h"

namespace vdr::KvMatching {

// Walks the k slots: p itself ends the walk; an empty slot takes p; a slot
// of p's image keeps the nearer of the two and the ratio of best to second
// best; otherwise p replaces the farthest slot beyond d (the first of
// equals). True when the slots changed. A slot is a KeypointCandidate or a
// slot of the same fields whose match is another handle of the point (empty
// when it converts to false).
template <class Slot, class Match>
static inline bool insertCandidateInto(Match p, int32_t image, double d, Slot* candidates, int32_t k)
{
    int32_t remembered = -1;
    for (int32_t j = 0; j < k; ++j) {
        Slot& slot = candidates[j];
        if (slot.match == p)
            return false;
        if (!slot.match) {
            slot.match = p;
            slot.matchImage = image;
            slot.distance = d;
            slot.ratio = 0.0;
            return true;
        }
        if (slot.matchImage == image) {
            const double c = slot.distance;
            if (d >= c) {
                if (d > 0.00001 && slot.ratio < c / d) {
                    slot.ratio = c / d;
                    return true;
                }
                return false;
            }
            if (c > 0.00001)
                slot.ratio = d / c;
            slot.match = p;
            slot.distance = d;
            return true;
        }
        if (slot.distance > d && (remembered < 0 || slot.distance > candidates[remembered].distance))
            remembered = j;
    }
    if (remembered < 0)
        return false;
    Slot& slot = candidates[remembered];
    slot.match = p;
    slot.matchImage = image;
    slot.distance = d;
    slot.ratio = 0.0;
    return true;
}

} // namespace vdr::KvMatching
