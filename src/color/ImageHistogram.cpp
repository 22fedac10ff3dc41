#include "color/ImageHistogram.h"

#include "color/InternalCMS.h"
#include "image/BaseImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vdr {

namespace {

void clearCounts(ImageHistogram& h)
{
    for (HistogramChannel* c : {&h.red, &h.green, &h.blue, &h.grey})
        std::memset(c->counts, 0, sizeof c->counts);
}

// Pixels (column j, row i) inside the circle given relative to the image.
struct CircleTest {
    bool active = false;
    double cx = 0.0, cy = 0.0, radius2 = 0.0;

    CircleTest(double centerX, double centerY, double diameter, int32_t width, int32_t height)
    {
        active = centerX >= 0.0 && diameter > 0.0;
        cx = double(width) * centerX;
        cy = double(height) * centerY;
        const double d = double(std::min(width, height)) * diameter;
        radius2 = d * d / 4.0;
    }
    bool inside(int32_t i, int32_t j) const
    {
        if (!active)
            return true;
        const double di = double(i) - cy;
        const double dj = double(j) - cx;
        return di * di + dj * dj < radius2;
    }
};

// A 16-bit pixel as the B, G, R, transparency high bytes.
inline void readHighBytes(const uint8_t* p, uint8_t* bgra)
{
    for (int c = 0; c < 4; ++c)
        bgra[c] = p[2 * c + 1]; // little-endian high byte
}

inline void countPixel(ImageHistogram& h, const uint8_t* bgra, const uint8_t* lookup, uint64_t& counted)
{
    if (bgra[3] >= 255)
        return;
    uint32_t b = bgra[0], g = bgra[1], r = bgra[2];
    if (lookup) {
        b = lookup[b];
        g = lookup[g];
        r = lookup[r];
    }
    ++h.red.counts[r];
    ++h.green.counts[g];
    ++h.blue.counts[b];
    ++h.grey.counts[(r + g + b) / 3];
    ++counted;
}

} // namespace

void ImageHistogram::recompute(double centerX, double centerY, double diameter, const uint8_t* lookup)
{
    if (!image)
        return;
    clearCounts(*this);
    uint64_t counted = 0;
    const uint32_t type = image->pixelType;
    const bool readable = image->hasStorage() && (type == kPixelRgba8 || type == kPixelRgba16 || type == kPixelRgbaHalf);
    if (readable) {
        const int32_t width = image->width;
        const int32_t height = image->height;
        const CircleTest circle(centerX, centerY, diameter, width, height);
        uint8_t bgra[4];
        for (int32_t i = 0; i < height; ++i) {
            const uint8_t* row = image->getRow(i);
            for (int32_t j = 0; j < width; ++j) {
                if (!circle.inside(i, j))
                    continue;
                switch (type) {
                case kPixelRgba8:
                    std::memcpy(bgra, row + int64_t(j) * 4, 4);
                    break;
                case kPixelRgba16:
                    readHighBytes(row + int64_t(j) * 8, bgra);
                    break;
                default:
                    pixelHalfToRgba8Global(row + int64_t(j) * 8, bgra);
                    break;
                }
                countPixel(*this, bgra, lookup, counted);
            }
        }
    }
    pixelCount = counted ? counted : 1;
    computeStatistics();
}

void ImageHistogram::recomputeRect(double centerX, double centerY, double diameter, int32_t& x0, int32_t& y0,
                                   int32_t& x1, int32_t& y1)
{
    if (!image)
        return;
    clearCounts(*this);
    const int32_t width = image->width;
    const int32_t height = image->height;
    if (x0 < 0)
        x0 = 0;
    if (y0 < 0)
        y0 = 0;
    if (x1 > width)
        x1 = width;
    if (x0 >= width || y0 >= height || x1 < 1 || y1 < 1)
        return;
    uint64_t counted = 0;
    const int32_t bpp = image->bytesPerPixel;
    // Only 4- and 8-byte pixels are read: four bytes from a narrower pixel
    // would run past the end of the row.
    if (image->hasStorage() && (bpp == 4 || bpp == 8)) {
        const CircleTest circle(centerX, centerY, diameter, width, height);
        const int32_t rowEnd = std::min(y1, height);
        uint8_t bgra[4];
        for (int32_t i = y0; i < rowEnd; ++i) {
            const uint8_t* row = image->getRow(i);
            for (int32_t j = x0; j < x1; ++j) {
                if (!circle.inside(i, j))
                    continue;
                const uint8_t* p = row + int64_t(j) * bpp;
                if (bpp == 8)
                    readHighBytes(p, bgra);
                else
                    std::memcpy(bgra, p, 4);
                countPixel(*this, bgra, nullptr, counted);
            }
        }
    }
    pixelCount = counted ? counted : 1;
    computeStatistics();
}

void ImageHistogram::computeStatistics()
{
    if (pixelCount == 0)
        return;
    const double n = double(pixelCount);
    for (HistogramChannel* c : {&red, &green, &blue, &grey}) {
        c->minBin = 0;
        c->maxBin = 0;
        bool any = false;
        double sum = 0.0;
        for (int32_t bin = 0; bin < 256; ++bin) {
            if (c->counts[bin] == 0)
                continue;
            if (!any)
                c->minBin = bin;
            any = true;
            c->maxBin = bin;
            sum += double(bin) * double(c->counts[bin]);
        }
        c->mean = sum / n;
        double var = 0.0;
        for (int32_t bin = 0; bin < 256; ++bin) {
            const double d = double(bin) - c->mean;
            var += double(c->counts[bin]) * d * d;
        }
        c->stdDev = std::sqrt(var / n);
    }
}

} // namespace vdr
