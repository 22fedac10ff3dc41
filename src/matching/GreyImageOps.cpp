#include "matching/GreyImageOps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vdr {

std::unique_ptr<GreyImage> copyGreyImage(const GreyImage& image)
{
    auto copy = std::make_unique<GreyImage>(image.width, image.height);
    std::memcpy(copy->data, image.data, static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    return copy;
}

std::unique_ptr<GreyImage> resizeGreyImage(const GreyImage& image, int32_t nw, int32_t nh)
{
    auto out = std::make_unique<GreyImage>(nw, nh);
    nw = out->width;
    nh = out->height;
    const float rx = static_cast<float>(image.width) / static_cast<float>(nw);
    const float ry = static_cast<float>(image.height) / static_cast<float>(nh);
    const float ox = std::max(0.0f, rx / 2 - 0.5f);
    const float oy = std::max(0.0f, ry / 2 - 0.5f);
    for (int32_t i = 0; i < nh; ++i) {
        uint8_t* dst = out->row(i);
        const float sy = static_cast<float>(i) * ry + oy;
        const int32_t y0 = static_cast<int32_t>(sy);
        for (int32_t j = 0; j < nw; ++j) {
            const float sx = static_cast<float>(j) * rx + ox;
            const int32_t x0 = static_cast<int32_t>(sx);
            if (x0 < 0 || y0 < 0 || x0 >= image.width || y0 >= image.height) {
                dst[j] = 0;
                continue;
            }
            const int32_t x1 = x0 + 1 < image.width ? x0 + 1 : x0;
            const int32_t y1 = y0 + 1 < image.height ? y0 + 1 : y0;
            const float fx = sx - static_cast<float>(x0);
            const float fy = sy - static_cast<float>(y0);
            const uint8_t* r0 = image.row(y0);
            const uint8_t* r1 = image.row(y1);
            const float top = r0[x0] + (r0[x1] - r0[x0]) * fx;
            const float bottom = r1[x0] + (r1[x1] - r1[x0]) * fx;
            const float blend = top + (bottom - top) * fy;
            dst[j] = static_cast<uint8_t>(static_cast<int32_t>(blend + 0.5f));
        }
    }
    return out;
}

void smoothGreyImage(GreyImage& image)
{
    static constexpr int32_t kernel[5] = {1, 4, 6, 4, 1};
    const int32_t w = image.width, h = image.height;
    // The edge pixels are repeated outside the image: a frame of zeros would
    // darken the border of every smoothed pyramid level and plant false
    // interest points along it. The horizontal pass keeps full precision;
    // the single rounding of the total weight 256 follows the vertical pass.
    std::vector<int32_t> horizontal(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = image.row(y);
        int32_t* dst = horizontal.data() + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) {
            int32_t sum = 0;
            for (int32_t k = -2; k <= 2; ++k)
                sum += kernel[k + 2] * src[std::clamp(x + k, 0, w - 1)];
            dst[x] = sum;
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* dst = image.row(y);
        for (int32_t x = 0; x < w; ++x) {
            int32_t sum = 0;
            for (int32_t k = -2; k <= 2; ++k)
                sum += kernel[k + 2] * horizontal[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
            dst[x] = static_cast<uint8_t>(std::min(255, (sum + 128) >> 8));
        }
    }
}

} // namespace vdr
