#include "panorama/SingleRowImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "image/PanoImage.h"

namespace vdr::singlerow {

SingleRowImage::SingleRowImage(PanoImage* owner) : image(owner)
{
    toneTableValid = false;
    useImageGain = false;
    exposureTableValid = false;
    reset();
}

void SingleRowImage::reset()
{
    std::fill(std::begin(toneTable), std::end(toneTable), uint8_t(0));
    positionX = positionY = 0;
    overlapWidth = offsetY = 0;
    warped = overlapBlended = overlapFound = false;
    overlapContrast = 0.0;
    warpedFromWidth = 0;
    roll = 0.0;
    for (int c = 0; c < 4; ++c)
        outline[c][0] = outline[c][1] = savedOutline[c][0] = savedOutline[c][1] = 0.0;
    cutLeft = cutRight = 0;
}

void SingleRowImage::copyStateFrom(const SingleRowImage& other)
{
    toneTableValid = other.toneTableValid;
    useImageGain = other.useImageGain;
    std::copy(std::begin(other.toneTable), std::end(other.toneTable), std::begin(toneTable));
    exposureTableValid = other.exposureTableValid;
    std::copy(std::begin(other.exposureTable), std::end(other.exposureTable), std::begin(exposureTable));
    positionX = other.positionX;
    positionY = other.positionY;
    overlapWidth = other.overlapWidth;
    offsetY = other.offsetY;
    warped = other.warped;
    overlapBlended = other.overlapBlended;
    overlapFound = other.overlapFound;
    overlapContrast = other.overlapContrast;
    warpedFromWidth = other.warpedFromWidth;
    roll = other.roll;
    std::copy(&other.outline[0][0], &other.outline[0][0] + 8, &outline[0][0]);
    std::copy(&other.savedOutline[0][0], &other.savedOutline[0][0] + 8, &savedOutline[0][0]);
    cutLeft = other.cutLeft;
    cutRight = other.cutRight;
}

} // namespace vdr::singlerow

namespace vdr::singlerow {

namespace {

// The empty pixel of the work-image types: no colour, fourth channel at its
// maximum.
void fillEmpty(uint8_t* row, int32_t count, int32_t bytesPerPixel)
{
    for (int32_t x = 0; x < count; ++x) {
        uint8_t* p = row + size_t(x) * size_t(bytesPerPixel);
        std::fill(p, p + bytesPerPixel, uint8_t(0));
        if (bytesPerPixel == 8)
            p[6] = p[7] = 255;
        else
            p[3] = 255;
    }
}

// Gives `image` the width newWidth, its old rows' columns [from, from + count)
// landing at destination column `to`; the other columns are empty pixels.
void reshape(PanoImage& image, int32_t newWidth, int32_t from, int32_t count, int32_t to)
{
    const int32_t h = image.height;
    const size_t bpp = size_t(image.bytesPerPixel);
    tbaseImageData scratch(newWidth, h, image.pixelType);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* dst = scratch.getRow(y);
        fillEmpty(dst, newWidth, image.bytesPerPixel);
        std::memcpy(dst + size_t(to) * bpp, image.getRow(y) + size_t(from) * bpp, size_t(count) * bpp);
    }
    image.setSize(newWidth, h);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(image.getRow(y), scratch.getRow(y), size_t(newWidth) * bpp);
}

// The saved aligned image of `image`, or null when it cannot be read.
std::unique_ptr<PanoImage> loadSaved(const PanoImage& image)
{
    auto saved = std::make_unique<PanoImage>(1, 1, image.pixelType);
    if (!saved->reload(image.sourceInfo.singleRowFile, nullptr) || !saved->hasStorage())
        return nullptr;
    return saved;
}

} // namespace

void SingleRowImage::removeLeftColumns(int32_t n)
{
    PanoImage& im = *image;
    const int32_t w = im.width;
    n = std::clamp(n, 0, std::max(0, w - 1));
    reshape(im, w - n, n, w - n, 0);
    cutLeft = n;
    const int32_t nw = im.width;
    for (int c = 0; c < 4; ++c) {
        double& x = outline[c][0];
        x -= n;
        if (x < 0)
            x = 0;
        if (x >= nw)
            x = nw - 1;
    }
}

void SingleRowImage::removeRightColumns(int32_t n)
{
    PanoImage& im = *image;
    const int32_t w = im.width;
    n = std::clamp(n, 0, std::max(0, w - 1));
    reshape(im, w - n, 0, w - n, 0);
    cutRight = n;
    const int32_t nw = im.width;
    for (int c : {1, 2})
        if (outline[c][0] > nw - 1)
            outline[c][0] = nw - 1;
}

bool SingleRowImage::restoreRightOverlap(bool pixelsOnly)
{
    PanoImage& im = *image;
    if (!pixelsOnly && cutRight > 0) {
        const int32_t w = im.width;
        reshape(im, w + cutRight, 0, w, 0);
        for (int c : {1, 2}) {
            outline[c][0] = savedOutline[c][0] - cutLeft;
            outline[c][1] = savedOutline[c][1];
        }
        cutRight = 0;
    }
    std::unique_ptr<PanoImage> saved = loadSaved(im);
    if (!saved)
        return false;
    const int32_t W = saved->width;
    const int32_t w = im.width;
    if (W != w + cutLeft + cutRight || saved->height != im.height || saved->bytesPerPixel != im.bytesPerPixel)
        return false;
    const size_t bpp = size_t(im.bytesPerPixel);
    const int32_t start = std::max(W / 2, cutLeft);
    const int32_t end = cutLeft + w;
    if (end <= start)
        return true;
    for (int32_t y = 0; y < im.height; ++y)
        std::memcpy(im.getRow(y) + size_t(start - cutLeft) * bpp, saved->getRow(y) + size_t(start) * bpp,
                    size_t(end - start) * bpp);
    return true;
}

bool SingleRowImage::restoreLeftOverlap(bool pixelsOnly)
{
    PanoImage& im = *image;
    if (!pixelsOnly && cutLeft > 0) {
        const int32_t w = im.width;
        reshape(im, w + cutLeft, 0, w, cutLeft);
        for (int c : {0, 3}) {
            outline[c][0] = savedOutline[c][0];
            outline[c][1] = savedOutline[c][1];
        }
        for (int c : {1, 2})
            outline[c][0] += cutLeft;
        cutLeft = 0;
    }
    std::unique_ptr<PanoImage> saved = loadSaved(im);
    if (!saved)
        return false;
    const int32_t W = saved->width;
    const int32_t w = im.width;
    if (W != w + cutLeft + cutRight || saved->height != im.height || saved->bytesPerPixel != im.bytesPerPixel)
        return false;
    const size_t bpp = size_t(im.bytesPerPixel);
    const int32_t k = std::min(w, W / 2 - cutLeft);
    if (k <= 0)
        return true;
    for (int32_t y = 0; y < im.height; ++y)
        std::memcpy(im.getRow(y), saved->getRow(y) + size_t(cutLeft) * bpp, size_t(k) * bpp);
    return true;
}

} // namespace vdr::singlerow
