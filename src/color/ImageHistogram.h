#pragma once

// Per-channel counts of the 8-bit values of an in-memory image, with simple
// statistics.

#include <cstdint>

namespace vdr {

class tbaseImageData;

struct HistogramChannel {
    uint32_t counts[256] = {};
    double stdDev = 0.0;
    double mean = 0.0;
    int32_t minBin = 0;
    int32_t maxBin = 0;
};

class ImageHistogram {
public:
    ImageHistogram() = default;
    explicit ImageHistogram(const tbaseImageData* image) : image(image) {}

    // Recounts the whole image: RGBA 8-bit directly, RGBA 16-bit by the high
    // bytes, RGBA half through the global sRGB converter; other pixel types
    // count nothing. With centerX >= 0 and diameter > 0 only pixels inside
    // the circle (centre and diameter relative to the image, the diameter to
    // its shorter side) count. `lookup`, when given (256 bytes), replaces
    // R, G and B before counting. Only pixels with transparency below 255
    // count. Nothing happens without an image.
    void recompute(double centerX, double centerY, double diameter, const uint8_t* lookup = nullptr);

    // Recounts columns x0 .. x1 - 1 of rows y0 .. y1 - 1 (cut to the image;
    // the corrected rectangle is written back), with the same circle test.
    // 8-byte pixels are read by their high bytes, all others as four bytes.
    void recomputeRect(double centerX, double centerY, double diameter, int32_t& x0, int32_t& y0, int32_t& x1,
                       int32_t& y1);

    // Minimum, maximum, mean and standard deviation of each channel.
    void computeStatistics();

    const tbaseImageData* image = nullptr; // not owned
    HistogramChannel red;
    HistogramChannel green;
    HistogramChannel blue;
    HistogramChannel grey; // (R + G + B) / 3
    uint64_t pixelCount = 0;
};

} // namespace vdr
