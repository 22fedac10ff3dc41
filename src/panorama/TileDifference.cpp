#include "panorama/TileDifference.h"

#include <algorithm>
#include <cstdlib>

#include "image/BrightenTable.h"
#include "image/PanoImage.h"

namespace vdr::singlerow {

namespace {

// The colour bytes and emptiness of pixel x of a row.
struct Pixel {
    int32_t c[3];
    bool empty;
};

Pixel pixelAt(const PanoImage& image, int32_t x, int32_t y)
{
    const uint8_t* row = image.getRow(y);
    Pixel p {};
    if (image.bytesPerPixel == 8) {
        // Little-endian 16-bit channels: the high byte is the second.
        const uint8_t* q = row + size_t(x) * 8;
        for (int k = 0; k < 3; ++k)
            p.c[k] = q[2 * k + 1];
        p.empty = q[7] == 255;
    } else {
        const uint8_t* q = row + size_t(x) * 4;
        for (int k = 0; k < 3; ++k)
            p.c[k] = q[k];
        p.empty = q[3] == 255;
    }
    return p;
}

int32_t difference(const Pixel& a, const Pixel& b, const uint8_t* table)
{
    int32_t sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += table ? std::abs(int32_t(table[a.c[k]]) - int32_t(table[b.c[k]])) : std::abs(a.c[k] - b.c[k]);
    return sum;
}

} // namespace

double windowDifference(const CropWindow& window, int32_t sx, int32_t sy, const PanoImage& leftCrop,
                        const PanoImage& rightCrop, int32_t* count, bool brighten)
{
    const uint8_t* table = brighten ? brightenTable() : nullptr;
    int64_t sum = 0;
    int32_t n = 0;
    const int32_t y0 = std::max(window.y0, 0);
    const int32_t y1 = std::min(window.y1, leftCrop.height);
    const int32_t x0 = std::max(window.x0, 0);
    const int32_t x1 = std::min(window.x1, leftCrop.width);
    for (int32_t y = y0; y < y1; ++y) {
        const int32_t ry = y + sy;
        if (ry < 0 || ry >= rightCrop.height)
            continue;
        for (int32_t x = x0; x < x1; ++x) {
            const int32_t rx = x + sx;
            if (rx < 0 || rx >= rightCrop.width)
                continue;
            const Pixel a = pixelAt(leftCrop, x, y);
            const Pixel b = pixelAt(rightCrop, rx, ry);
            if (a.empty || b.empty)
                continue;
            sum += difference(a, b, table);
            ++n;
        }
    }
    if (count)
        *count = n;
    return n > 0 ? double(sum) / n : 1000000.0;
}

double tileDifference(const PanoImage& leftCrop, const PanoImage& rightCrop, int32_t x0, int32_t dy)
{
    const int32_t rowFrom = std::max(dy, 0);
    const int32_t rowTo = std::min(leftCrop.height, rightCrop.height + dy);
    int64_t sum = 0;
    int64_t n = 0;
    for (int32_t y = rowFrom; y < rowTo; ++y)
        for (int32_t x = std::max(x0, 0); x < leftCrop.width && x - x0 < rightCrop.width; ++x) {
            const Pixel a = pixelAt(leftCrop, x, y);
            const Pixel b = pixelAt(rightCrop, x - x0, y - dy);
            if (a.empty || b.empty)
                continue;
            sum += difference(a, b, nullptr);
            ++n;
        }
    const int64_t area = int64_t(leftCrop.width - x0) * std::max(rowTo - rowFrom, 0);
    if (n * 8 < area || n == 0)
        return 765.0;
    return double(sum) / double(n);
}

} // namespace vdr::singlerow
