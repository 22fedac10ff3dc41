#include "panorama/SingleRowImage.h"

#include <algorithm>
#include <iterator>

namespace vdr::singlerow {

SingleRowImage::SingleRowImage(PanoImage* owner) : image(owner)
{
    toneTableValid = false;
    useImageGain = false;
    reset();
}

void SingleRowImage::reset()
{
    std::fill(std::begin(toneTable), std::end(toneTable), uint8_t(0));
    positionX = positionY = 0;
    overlapWidth = offsetY = 0;
    warped = overlapBlended = overlapFound = false;
    for (int c = 0; c < 4; ++c)
        outline[c][0] = outline[c][1] = savedOutline[c][0] = savedOutline[c][1] = 0.0;
    cutLeft = cutRight = 0;
}

void SingleRowImage::copyStateFrom(const SingleRowImage& other)
{
    toneTableValid = other.toneTableValid;
    useImageGain = other.useImageGain;
    std::copy(std::begin(other.toneTable), std::end(other.toneTable), std::begin(toneTable));
    positionX = other.positionX;
    positionY = other.positionY;
    overlapWidth = other.overlapWidth;
    offsetY = other.offsetY;
    warped = other.warped;
    overlapBlended = other.overlapBlended;
    overlapFound = other.overlapFound;
    std::copy(&other.outline[0][0], &other.outline[0][0] + 8, &outline[0][0]);
    std::copy(&other.savedOutline[0][0], &other.savedOutline[0][0] + 8, &savedOutline[0][0]);
    cutLeft = other.cutLeft;
    cutRight = other.cutRight;
}

} // namespace vdr::singlerow
