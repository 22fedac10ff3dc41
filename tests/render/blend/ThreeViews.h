#pragma once

// Three overlapping flat views rendered into a wrapping spherical output,
// with the coverage test that tells where two of them overlap, and a file
// layer that counts the swap writes.

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "render/PanoramaProjection.h"
#include "render/RenderTestSupport.h"
#include "support/StreamImageTestSupport.h"

namespace korvane::test {

constexpr int32_t W = 360, H = 180;
constexpr int32_t viewW = 240, viewH = 180;
const vdr::PanoramaProjection fullSphere{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};

// A file layer that passes everything through and counts the writes.
class CountingFileSystem : public FailingFileSystem {
public:
    CountingFileSystem() { failing = false; }
    std::atomic<int> writes{0};
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        writes.fetch_add(1);
        return FailingFileSystem::write(fd, buffer, size);
    }
};

// Views at yaw 0 (across the output's wrap edge), 40 and 80, each 60
// degrees wide: neighbours overlap by about 20 degrees.
struct Views {
    std::vector<PinholeView> views{{0, 0, 0, 60}, {40, 0, 0, 60}, {80, 0, 0, 60}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> records;

    // Flat views of the given blue values; `exposure` darkens or brightens
    // each view through its photometric correction.
    Views(const std::array<int, 3>& blue, const std::array<float, 3>& exposure)
    {
        for (size_t i = 0; i < views.size(); ++i) {
            inputs.push_back(rendertest::makeView(views[i], viewW, viewH, int(i)));
            vdr::PanoImage& image = *inputs[i]->image;
            for (int32_t y = 0; y < viewH; ++y) {
                uint8_t* row = image.getRow(y);
                for (int32_t x = 0; x < viewW; ++x) {
                    row[4 * x + 0] = uint8_t(blue[i]);
                    row[4 * x + 1] = 128;
                    row[4 * x + 2] = 128;
                    row[4 * x + 3] = 0;
                }
            }
            inputs[i]->geometry.correction()->exposure = exposure[i];
            inputs[i]->geometry.correction()->updateLUTs();
        }
        records.resize(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            records[i].attach(inputs[i].get(), 2, true, true, vdr::Bilinear, nullptr);
    }

    // Whether pixel (x, y) of a w x h output lies inside view v, at least
    // `margin` view pixels from its border.
    bool covers(size_t v, int32_t x, int32_t y, double margin, int32_t w = W, int32_t h = H) const
    {
        const double yaw = (x + 0.5) * 2.0 * std::numbers::pi / w;
        const double tilt = -std::numbers::pi / 2.0 + (y + 0.5) * std::numbers::pi / h;
        const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
        double px = 0, py = 0;
        if (!project(views[v], viewW, viewH, d, px, py))
            return false;
        return std::min(std::min(px, viewW - 1 - px), std::min(py, viewH - 1 - py)) >= margin;
    }
};

} // namespace korvane::test
