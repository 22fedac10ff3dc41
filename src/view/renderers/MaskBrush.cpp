#include "view/renderers/MaskBrush.h"

#include <cmath>
#include <cstring>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"

namespace vdr {

namespace {

// Half-float 0.0 and 1.0.
constexpr uint16_t kMaskedHalf = 0x0000;
constexpr uint16_t kUnmaskedHalf = 0x3C00;

} // namespace

void MaskBrush::setSize(int32_t n)
{
    if (n == size)
        return;
    size = n;
    footprint.assign(n > 0 ? size_t(n) * size_t(n) : 0, 0);
    const int32_t half = n / 2;
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            const double dc = c - half;
            const double dr = r - half;
            const bool inside = square != 0 || std::sqrt(dc * dc + dr * dr) < half;
            footprint[size_t(r) * size_t(n) + size_t(c)] = inside ? 255 : 0;
        }
    }
}

void MaskBrush::stamp(tbaseImageData* image, int32_t x, int32_t y, bool mask) const
{
    if (!image || !image->hasStorage() || size <= 0)
        return;
    const uint32_t type = image->getPixelType();
    if (type != kPixelRgba8 && type != kPixelRgba16 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    const int32_t width = image->getWidth();
    const int32_t height = image->getHeight();
    const size_t pixelBytes = size_t(pixelTypeBytes(type));
    const int32_t x0 = x - size / 2;
    const int32_t y0 = y - size / 2;
    const uint16_t value16 = mask ? 65535 : 0;
    const uint16_t valueHalf = mask ? kMaskedHalf : kUnmaskedHalf;
    const float valueFloat = mask ? 0.0f : 1.0f;
    for (int32_t r = 0; r < size; ++r) {
        const int32_t row = y0 + r;
        if (row < 0 || row >= height)
            continue;
        uint8_t* line = image->getRow(row);
        const uint8_t* cells = footprint.data() + size_t(r) * size_t(size);
        for (int32_t c = 0; c < size; ++c) {
            const int32_t column = x0 + c;
            if (cells[c] != 255 || column < 0 || column >= width)
                continue;
            uint8_t* p = line + size_t(column) * pixelBytes;
            switch (type) {
            case kPixelRgba8:
                p[3] = mask ? 255 : 0;
                break;
            case kPixelRgba16:
                std::memcpy(p + 6, &value16, 2);
                break;
            case kPixelRgbaHalf:
                std::memcpy(p + 6, &valueHalf, 2);
                break;
            default:
                std::memcpy(p + 12, &valueFloat, 4);
                break;
            }
        }
    }
}

std::vector<MaskStampPosition> maskStrokePositions(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size)
{
    std::vector<MaskStampPosition> positions;
    if (size <= 0)
        return positions;
    const double dx = double(x1) - x0;
    const double dy = double(y1) - y0;
    const auto n = int32_t(std::sqrt(dx * dx + dy * dy) * (10.0 / size) + 0.5);
    if (n < 1)
        return {{x0, y0}, {x1, y1}};
    positions.reserve(size_t(n) + 1);
    for (int32_t k = 0; k <= n; ++k)
        positions.push_back({int32_t(x0 + k * dx / n), int32_t(y0 + k * dy / n)});
    return positions;
}

void MaskBrush::stroke(tbaseImageData* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool mask) const
{
    for (const MaskStampPosition& p : maskStrokePositions(x0, y0, x1, y1, size))
        stamp(image, p.x, p.y, mask);
}

} // namespace vdr
