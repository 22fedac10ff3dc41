#include "panorama/SingleRowImage.h"

namespace vdr::singlerow {

// Placeholder until the single-row pipeline lands with its alignment state,
// which replaces this file. There is no state yet beyond the back pointer, so
// there is nothing to clear or to copy.

SingleRowImage::SingleRowImage(PanoImage* owner) : image(owner)
{
    reset();
}

void SingleRowImage::reset() {}

void SingleRowImage::copyStateFrom(const SingleRowImage&) {}

} // namespace vdr::singlerow
