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

    // ---- Strips. The pairs' overlaps are shared between their two images:
    // these cut a work image to its share and widen it again. Work images are
    // RGBA 8-bit or 16-bit; pixels move as whole 4- or 8-byte units.

    // Removes n columns from the left (right) side; cutLeft (cutRight)
    // becomes n and the outline follows, clamped to the new width.
    void removeLeftColumns(int32_t n);
    void removeRightColumns(int32_t n);
    // Widening mode (pixelsOnly false) first gives back the columns cut on
    // that side, filled with empty pixels; both modes then copy that half of
    // the saved aligned image (the second temporary-file record) back. False
    // when the saved image cannot be read or does not have the image's full
    // size; the widening stays.
    bool restoreRightOverlap(bool pixelsOnly);
    bool restoreLeftOverlap(bool pixelsOnly);

    // The image this state belongs to.
    PanoImage* image = nullptr;

    // The two construction flags: reset keeps them.
    bool toneTableValid = false; // toneTable is up to date; every roll-back clears it
    bool useImageGain = false;   // the per-image exposure gain is applied
    uint8_t toneTable[256] = {};
    // The re-exposure table by the image's own exposure (the neighbour
    // exposure match fills it) and whether it is current; construction
    // clears the flag, reset keeps both.
    bool exposureTableValid = false;
    uint8_t exposureTable[256] = {};
    // Position on the panorama canvas, in work pixels.
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t overlapWidth = 0; // columns shared with the previous image; 0 for the first
    int32_t offsetY = 0;      // vertical offset against the previous image
    bool warped = false;         // resampled by the alignment
    bool overlapBlended = false; // the overlap with the previous image is blended into both
    bool overlapFound = false;   // that overlap is still at full width
    // The overlap search's best score against the median of every placement
    // it scored: well below 1 when one placement stands out, near 1 when the
    // two images show nothing in common. 0 before a search.
    double overlapContrast = 0.0;
    // The width of the picture the strip was warped from; 0 when not known.
    int32_t warpedFromWidth = 0;
    // Degrees the view is turned about its optical axis against the row's
    // axis (positive: its right edge higher), which every warp into the
    // strip turns back; 0 where no fit of the cameras told it.
    double roll = 0.0;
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
