#pragma once

// Small documents for the mode controller, made in memory: images that are
// their own work images, and for a single-row panorama the pairs as a stitch
// leaves them (each overlap prepared and blended, one still tile over it).

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/ExposureCorrection.h"

namespace korvane::test {

// An opaque RGBA 8-bit image of w x h in one grey value.
inline std::unique_ptr<vdr::PanoImage> greyImage(int32_t w, int32_t h, uint8_t grey)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image->getRow(y) + size_t(x) * 4;
            p[0] = p[1] = p[2] = grey;
            p[3] = 0;
        }
    return image;
}

// Appends n images of w x h (grey 40, 60, 80, ...), each its own work image;
// the panorama's list holds the one reference.
inline std::vector<vdr::InputImage*> addTestImages(vdr::PanoramaBase& panorama, int32_t n, int32_t w = 16,
                                                   int32_t h = 16)
{
    std::vector<vdr::InputImage*> added;
    for (int32_t i = 0; i < n; ++i) {
        auto* image = new vdr::InputImage(greyImage(w, h, uint8_t(40 + (20 * i) % 200)));
        image->workImage = std::make_unique<vdr::PanoImage>(*image->image);
        panorama.images.append(image);
        added.push_back(image);
    }
    return added;
}

// The pairs of the panorama's images as the stitch leaves them: every right
// image shares `overlap` columns with its left one, prepared and blended,
// and each pair holds one still tile over its overlap and its full blend
// range.
inline void addTestPairs(vdr::singlerow::PanoramaSingleRow& panorama, int32_t overlap)
{
    vdr::InputImages& images = panorama.images;
    const int32_t last = int32_t(images.size()) - 1;
    for (int32_t i = 0; i < last; ++i) {
        vdr::PanoImage* left = images[size_t(i)]->workImage.get();
        vdr::PanoImage* right = images[size_t(i) + 1]->workImage.get();
        right->overlapWidth = overlap;
        right->overlapFound = true;
        right->overlapBlended = true;
        auto pair = std::make_unique<vdr::singlerow::PairDetails>(left, right, false, i, last);
        pair->tiles = {{0, 0, overlap, pair->overlapHeight, 0, 0}};
        panorama.pairs.push_back(std::move(pair));
    }
}

// Two opaque 20 x 10 RGBA half work images side by side (the second at
// column 20) with the same pattern of 0.25, 0.5 and 0.75: the first without
// an exposure correction, the second with one of that exposure factor.
inline void addHalfImagePair(vdr::PanoramaBase& panorama, float secondFactor)
{
    const uint16_t values[3] = {0x3400, 0x3800, 0x3A00};
    for (int i = 0; i < 2; ++i) {
        auto work = std::make_unique<vdr::PanoImage>(20, 10, vdr::kPixelRgbaHalf);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                const uint16_t p[4] = {values[x % 3], values[y % 3], values[(x + y) % 3], 0x3C00};
                std::memcpy(work->getRow(y) + 8 * x, p, 8);
            }
        work->positionX = 20 * i;
        auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(*work));
        image->workImage = std::move(work);
        if (i == 1) {
            image->geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
            image->geometry.exposure->inverseExposureGain = secondFactor;
        }
        panorama.images.append(image);
    }
}

} // namespace korvane::test
