#pragma once

// The per-image state of single-row alignment that every PanoImage carries
// as its second base. The single-row pipeline owns this class and its state;
// the image classes only rely on the back pointer, on the construction rule
// and on copying the state.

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
};

} // namespace singlerow
} // namespace vdr
