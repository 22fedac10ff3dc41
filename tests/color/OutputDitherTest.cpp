// A flat sky from 8-bit photographs corrected by a smooth gain, written as
// 8 bits: rounded plainly it shows contour lines a code high round the
// view's centre; rounded with a threshold per pixel its local means keep
// the corrected value, the same bytes whatever the split of the row, and
// values on a code stay as they are.

#include "color/OutputDither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/PixelTypes.h"

namespace outputdithertest {

namespace {

constexpr int32_t kW = 256, kH = 64;

// The corrected sky in 16-bit levels: the view saw the sky S darkened by
// the lens, 1 / g(r), and rounded it to a code; the correction multiplies
// by g(r) again, which leaves S plus up to half a code of g(r) that changes
// sign at each of the photograph's code steps.
std::vector<uint16_t> correctedSky(double sky)
{
    std::vector<uint16_t> pixels(size_t(kW) * kH * 4);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            // 2 % of the light lost at the ends: the photograph's codes step
            // every 40 pixels or more, as in a sky.
            const double r = std::hypot(x - kW / 2.0, y - kH / 2.0) / (kW / 2.0);
            const double gain = 1.0 / (1.0 - 0.02 * r * r);
            const double corrected = std::min(std::round(sky / gain) * gain, 255.0);
            uint16_t* p = &pixels[(size_t(y) * kW + size_t(x)) * 4];
            p[0] = p[1] = p[2] = uint16_t(std::lround(corrected * 257.0));
            p[3] = 0;
        }
    return pixels;
}

// The pixels in `type`: 16-bit as they are, half and float through the
// colour conversion.
std::vector<uint8_t> asType(const std::vector<uint16_t>& wide, int32_t type)
{
    std::vector<uint8_t> bytes(size_t(kW) * kH * size_t(vdr::pixelTypeBytes(type)));
    for (int32_t y = 0; y < kH; ++y)
        vdr::InternalCMS::convertRow(&vdr::globalCMS(), &wide[size_t(y) * kW * 4], vdr::kPixelRgba16,
                                     &bytes[size_t(y) * kW * size_t(vdr::pixelTypeBytes(type))], type, 0, kW,
                                     false);
    return bytes;
}

// The largest distance of a 16 x 16 block's mean from the mean of the
// corrected value there, in codes.
double worstBlockMean(const std::vector<uint8_t>& out, const std::vector<uint16_t>& wide)
{
    double worst = 0.0;
    for (int32_t by = 0; by < kH; by += 16)
        for (int32_t bx = 0; bx < kW; bx += 16) {
            double sum = 0.0, truth = 0.0;
            for (int32_t y = by; y < by + 16; ++y)
                for (int32_t x = bx; x < bx + 16; ++x) {
                    sum += out[(size_t(y) * kW + size_t(x)) * 4 + 1];
                    truth += wide[(size_t(y) * kW + size_t(x)) * 4 + 1] / 257.0;
                }
            worst = std::max(worst, std::abs(sum - truth) / 256.0);
        }
    return worst;
}

struct DitherCase {
    const char* name;
    int32_t sourceType;
    bool toneMapped;
};

const DitherCase kCases[] = {
    {"Sixteen", vdr::kPixelRgba16, false},
    {"Half", vdr::kPixelRgbaHalf, false},
    {"Float", vdr::kPixelRgbaFloat, false},
    {"HalfToneMapped", vdr::kPixelRgbaHalf, true},
};

class OutputDither : public ::testing::TestWithParam<DitherCase> {
protected:
    void SetUp() override
    {
        vdr::hdr::initHdrTables();
        settings.setDefaults();
        tonemap = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mode, &vdr::globalCMS());
    }

    // The image in 8 bits, rounded plainly or per pixel, row by row, each
    // row in the pieces [0, split) and [split, kW).
    std::vector<uint8_t> written(const std::vector<uint8_t>& source, int32_t type, bool dithered, int32_t split)
    {
        const vdr::hdr::PostProcessTonemap* tm = GetParam().toneMapped ? tonemap.get() : nullptr;
        const size_t rowBytes = size_t(kW) * size_t(vdr::pixelTypeBytes(type));
        std::vector<uint8_t> out(size_t(kW) * kH * 4, 0xCD);
        for (int32_t y = 0; y < kH; ++y) {
            const uint8_t* in = &source[size_t(y) * rowBytes];
            uint8_t* row = &out[size_t(y) * kW * 4];
            for (const auto& [from, to] : {std::pair{0, split}, std::pair{split, kW}}) {
                if (dithered)
                    EXPECT_TRUE(vdr::convertRowDithered(&vdr::globalCMS(), tm, in, type, row, vdr::kPixelRgba8, from,
                                                        to, false, y));
                else if (tm)
                    tm->convertRow(in, type, row, vdr::kPixelRgba8, from, to, false);
                else
                    vdr::InternalCMS::convertRow(&vdr::globalCMS(), in, type, row, vdr::kPixelRgba8, from, to,
                                                 false);
            }
        }
        return out;
    }

    vdr::TonemapSettings settings;
    int32_t mode = 0;
    std::unique_ptr<vdr::hdr::PostProcessTonemap> tonemap;
};

TEST_P(OutputDither, KeepsTheCorrectedSkysLocalMeansWhereRoundingDrawsContours)
{
    const DitherCase& c = GetParam();
    const std::vector<uint16_t> sky = correctedSky(200.3);
    const std::vector<uint8_t> source = asType(sky, c.sourceType);
    // The conversion's own 16 bits are the truth both roundings are held to.
    std::vector<uint16_t> truth(sky.size());
    const vdr::hdr::PostProcessTonemap* tm = c.toneMapped ? tonemap.get() : nullptr;
    const size_t rowBytes = size_t(kW) * size_t(vdr::pixelTypeBytes(c.sourceType));
    for (int32_t y = 0; y < kH; ++y) {
        if (tm)
            tm->convertRow(&source[size_t(y) * rowBytes], c.sourceType, &truth[size_t(y) * kW * 4],
                           vdr::kPixelRgba16, 0, kW, false);
        else
            vdr::InternalCMS::convertRow(&vdr::globalCMS(), &source[size_t(y) * rowBytes], c.sourceType,
                                         &truth[size_t(y) * kW * 4], vdr::kPixelRgba16, 0, kW, false);
    }
    const double plain = worstBlockMean(written(source, c.sourceType, false, kW), truth);
    const std::vector<uint8_t> dithered = written(source, c.sourceType, true, kW);
    const double spread = worstBlockMean(dithered, truth);
    std::printf("%s: block means off by up to %.3f codes rounded plainly, %.3f with thresholds\n", c.name, plain,
                spread);
    EXPECT_GT(plain, 0.2) << "the fixture's plain rounding draws contours";
    EXPECT_LT(spread, 0.12);
    EXPECT_LT(spread, plain / 2.0);
    // Split rows give the bytes whole rows give, and so does a second run.
    EXPECT_EQ(written(source, c.sourceType, true, 100), dithered);
    EXPECT_EQ(written(source, c.sourceType, true, kW), dithered);
    // The transparency is the plain conversion's.
    const std::vector<uint8_t> rounded = written(source, c.sourceType, false, kW);
    for (size_t i = 3; i < dithered.size(); i += 4)
        ASSERT_EQ(dithered[i], rounded[i]) << "pixel " << i / 4;
}

INSTANTIATE_TEST_SUITE_P(Sources, OutputDither, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DitherCase>& info) { return std::string(info.param.name); });

// A value on a code, every 8-bit source pixel among them, keeps its code
// whatever the pixel's threshold; neighbouring thresholds are unrelated.
TEST(OutputDitherThresholds, KeepCodesAndSpreadOverTheCode)
{
    std::vector<uint16_t> row(size_t(kW) * 4);
    for (int32_t x = 0; x < kW; ++x)
        for (int c = 0; c < 4; ++c)
            row[size_t(x) * 4 + size_t(c)] = uint16_t(((x + c * 40) % 256) * 257);
    std::vector<uint8_t> out(size_t(kW) * 4);
    for (int32_t y : {0, 7, 4095}) {
        ASSERT_TRUE(vdr::convertRowDithered(&vdr::globalCMS(), nullptr, row.data(), vdr::kPixelRgba16, out.data(),
                                            vdr::kPixelRgba8, 0, kW, false, y));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], row[i] >> 8) << "row " << y << " byte " << i;
    }
    double sum = 0.0, lag = 0.0;
    const int32_t n = 4096;
    for (int32_t k = 0; k < n; ++k) {
        const double a = vdr::ditherThreshold(k % 64, k / 64) / 65535.0 - 0.5;
        const double b = vdr::ditherThreshold(k % 64 + 1, k / 64) / 65535.0 - 0.5;
        sum += a;
        lag += a * b;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_NEAR(lag / n, 0.0, 0.01) << "neighbouring thresholds correlate";
    EXPECT_FALSE(vdr::convertRowDithered(&vdr::globalCMS(), nullptr, row.data(), vdr::kPixelRgba16, out.data(),
                                         vdr::kPixelRgba8, 0, kW, false, -1))
        << "no row, no thresholds";
}

} // namespace

} // namespace outputdithertest
