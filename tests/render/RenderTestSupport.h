#pragma once

// Fixtures of the projection renderer tests: synthetic rectilinear views
// (input images with a camera geometry and smooth pixels), a kernel that
// records what the tile renderer hands it, and a stream image that counts
// its destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/MappedPoint.h"
#include "render/renderin/RenderPath.h"
#include "support/PinholeViews.h"

namespace rendertest {

using vdr::MappedPoint;
using vdr::RenderImage;

// One row segment the tile renderer handed to a kernel.
struct RecordedRow {
    int32_t image, row, xStart, xEnd;
    std::vector<MappedPoint> points; // columns xStart .. xEnd - 1
};

struct Recorder {
    std::mutex mutex;
    std::vector<RecordedRow> rows;

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        rows.clear();
    }
};

inline Recorder recorder;

inline void recordingKernel(int32_t imageIndex, int32_t row, int32_t xStart, int32_t xEnd, MappedPoint* points,
                            vdr::RenderInContext*)
{
    RecordedRow r{imageIndex, row, xStart, xEnd, std::vector<MappedPoint>(points + xStart, points + xEnd)};
    std::lock_guard<std::mutex> lock(recorder.mutex);
    recorder.rows.push_back(std::move(r));
}

// A stream image that counts how many of its kind were destroyed.
class CountingStreamImage : public KvRenderer::StreamImage {
public:
    static inline std::atomic<int> destroyed{0};
    CountingStreamImage(int32_t w, int32_t h) : StreamImage(w, h, vdr::kPixelRgba8, true, 3) {}
    ~CountingStreamImage() override { destroyed.fetch_add(1); }
};

// Smooth content so that a sampling position off by a fraction of a pixel
// changes a value by well under one level; the fourth byte is opaque.
inline void fillSmooth(vdr::tbaseImageData& image, int seed)
{
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x) {
            row[4 * x + 0] = uint8_t(128 + 90 * std::sin(x / 23.0 + seed));
            row[4 * x + 1] = uint8_t(128 + 90 * std::cos(y / 19.0 + seed));
            row[4 * x + 2] = uint8_t(40 + (x + y) * 150 / (image.width + image.height));
            row[4 * x + 3] = 0;
        }
    }
}

// Every byte 100 (a flat colour), and for RGBA types the fourth channel
// opaque in the type's own sense: no transparency in 8- and 16-bit
// pixels, full opacity in half and float ones.
inline void fillFlat(vdr::tbaseImageData& image)
{
    const size_t bytes = size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        std::memset(row, 100, size_t(image.width) * bytes);
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* fourth = row + size_t(x) * bytes + bytes * 3 / 4;
            if (image.pixelType == vdr::kPixelRgba16 || image.pixelType == vdr::kPixelRgba15) {
                std::memset(fourth, 0, 2);
            } else if (image.pixelType == vdr::kPixelRgbaHalf) {
                const uint16_t one = 0x3C00;
                std::memcpy(fourth, &one, 2);
            } else if (image.pixelType == vdr::kPixelRgbaFloat) {
                const float one = 1.0f;
                std::memcpy(fourth, &one, 4);
            }
        }
    }
}

// An input image looking in the view's direction, with pixels of `type`
// (RGBA8 filled smoothly) as its full-size image.
inline std::unique_ptr<vdr::InputImage> makeView(const korvane::test::PinholeView& v, int32_t w, int32_t h,
                                                 int seed, uint32_t type = vdr::kPixelRgba8)
{
    auto input = std::make_unique<vdr::InputImage>();
    input->image = std::make_unique<vdr::PanoImage>(w, h, type);
    if (type == vdr::kPixelRgba8)
        fillSmooth(*input->image, seed);
    else
        fillFlat(*input->image);
    input->geometry.yaw = v.yaw;
    input->geometry.pitch = v.pitch;
    input->geometry.roll = v.roll;
    input->geometry.fieldOfView = v.fov;
    input->geometry.correction()->updateLUTs();
    return input;
}

// The view's pixels of a grey scene: `level` (sRGB levels 0 to 255) over
// the unit panorama direction of each pixel, rounded; the fourth byte
// opaque.
template <class Level>
void paintGreyScene(vdr::tbaseImageData& image, const korvane::test::PinholeView& v, const Level& level)
{
    double r[9];
    korvane::test::rotation(v, r);
    const double f = korvane::test::focalOf(v, image.width);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x) {
            double d[3];
            korvane::test::pixelRay(r, f, image.width, image.height, x, y, d);
            const auto grey = uint8_t(std::lround(std::clamp(double(level(d)), 0.0, 255.0)));
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = grey;
            row[4 * x + 3] = 0;
        }
    }
}

// The panorama direction of image point (px, py) of a view: the inverse of
// korvane::test::project.
inline void directionOf(const korvane::test::PinholeView& v, double w, double h, double px, double py, double* d)
{
    double r[9];
    korvane::test::rotation(v, r);
    const double f = korvane::test::focalOf(v, w);
    const double c[3] = {(px - (w - 1.0) / 2.0) / f, (py - (h - 1.0) / 2.0) / f, 1.0};
    for (int i = 0; i < 3; ++i)
        d[i] = r[i * 3 + 0] * c[0] + r[i * 3 + 1] * c[1] + r[i * 3 + 2] * c[2];
}

} // namespace rendertest
