#pragma once

// The per-image state of single-row alignment that every PanoImage carries
// as its second base. The single-row pipeline owns this class and its state;
// the image classes only rely on the back pointer, on the construction rule
// and on copying the state.

#include <cstdint>

namespace vdr {

class PanoImage;

namespace singlerow {

class SingleRowImage {
public:
    // Points the state at its image, clears the two flags the image
    // constructors clear, and resets everything else.
    explicit SingleRowImage(PanoImage* owner);
    SingleRowImage(const SingleRowImage&) = delete;
    SingleRowImage& operator=(const SingleRowImage&) = delete;

    // Sets the alignment state's counters, offsets and pointers to zero; the
    // two construction flags stay.
    void reset();
    // Copies the whole state after the back pointer from `other`.
    void copyStateFrom(const SingleRowImage& other);

    // The image this state belongs to.
    PanoImage* image = nullptr;

    // The two construction flags: reset keeps them.
    bool toneTableValid = false; // toneTable is up to date; every roll-back clears it
    bool useImageGain = false;   // the per-image exposure gain is applied
    uint8_t toneTable[256] = {};
    // Position on the panorama canvas, in work pixels.
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t overlapWidth = 0; // columns shared with the previous image; 0 for the first
    int32_t offsetY = 0;      // vertical offset against the previous image
    bool warped = false;         // resampled by the alignment
    bool overlapBlended = false; // the overlap with the previous image is blended into both
    bool overlapFound = false;   // that overlap is still at full width
    // The outline inside the image's own pixels (TL, TR, BR, BL as x, y), and
    // as it was before the overlaps were cut.
    double outline[4][2] = {};
    double savedOutline[4][2] = {};
    // Columns removed from the left and the right of the work image.
    int32_t cutLeft = 0;
    int32_t cutRight = 0;
};

} // namespace singlerow
} // namespace vdr
