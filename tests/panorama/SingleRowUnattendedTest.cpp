// The single-row stitch without a user, on small synthetic rows written as
// JPEG files with their Exif 35 mm focal length: full circles (level and
// tilted, narrow and wide lenses) close at 360 degrees with no content
// repeated at the strip's ends, a partial row keeps its angle, and rows the
// single-row model cannot stitch end with a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/SingleRowUnattended.h"
#include "platform/FileSystem.h"
#include "render/blend/LevelAccess.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"

namespace {

using vdr::singlerow::PanoramaSingleRow;

// Smaller views under the sanitizers: the same rows on about half the pixels.
constexpr int32_t kWidth = korvane::test::kSanitized ? 240 : 320, kHeight = kWidth * 3 / 4;
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

struct RowCase {
    const char* name;
    int32_t views;
    double step;  // yaw between neighbours, degrees
    double fov;   // horizontal field of view, degrees
    double pitch; // degrees, negative looks down
    bool stitches;
    bool fullCircle;
    double angle;          // the strip's angle, degrees
    const wchar_t* reason; // a word of the failure message
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

const RowCase kRows[] = {
    {"Level12x60", 12, 30.0, 60.0, 0.0, true, true, 360.0, nullptr},
    {"Down15_12x60", 12, 30.0, 60.0, -15.0, true, true, 360.0, nullptr},
    // The horizon of a 30-degree tilt lies above the pictures of a 60-degree
    // lens: the strip model cannot hold it.
    {"Down30_12x60", 12, 30.0, 60.0, -30.0, false, false, 0.0, L"tilted"},
    {"Level8x75", 8, 45.0, 75.0, 0.0, true, true, 360.0, nullptr},
    {"Partial6x60", 6, 28.0, 60.0, 0.0, true, false, 200.0, nullptr},
    {"TwoApart", 2, 120.0, 60.0, 0.0, false, false, 0.0, L"overlap"},
};

// The 35 mm equivalent (on the film diagonal) of the views' lens, whole
// millimetres as cameras write it.
int32_t focal35Of(double fov)
{
    const double f = korvane::test::focalOf({0, 0, 0, fov}, kWidth);
    return int32_t(std::lround(f * std::hypot(36.0, 24.0) / std::hypot(double(kWidth), double(kHeight))));
}

// The grey values of a result, 0 where uncovered (black background).
struct Strip {
    int32_t w = 0, h = 0;
    std::vector<float> grey;
};

Strip readStrip(vdr::StreamImage& image)
{
    Strip s;
    s.w = image.getWidth();
    s.h = image.getHeight();
    s.grey.resize(size_t(s.w) * size_t(s.h));
    const bool sixteen = image.bytesPerPixel == 8;
    for (int32_t y = 0; y < s.h; ++y) {
        KvRenderer::LockedRow row(&image, y, true);
        for (int32_t x = 0; x < s.w; ++x) {
            float sum = 0.0f;
            for (int c = 0; c < 3; ++c)
                sum += sixteen ? float(reinterpret_cast<const uint16_t*>(row.get())[4 * x + c]) / 257.0f
                               : float(row.get()[4 * x + c]);
            s.grey[size_t(y) * size_t(s.w) + size_t(x)] = sum / 3.0f;
        }
    }
    return s;
}

// The correlation of the strip's columns [a, a + n) with [b, b + n) over
// the middle half of the rows.
double blockCorrelation(const Strip& s, int32_t a, int32_t b, int32_t n)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, count = 0;
    for (int32_t y = s.h / 4; y < s.h - s.h / 4; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const double u = s.grey[size_t(y) * size_t(s.w) + size_t(a + x)];
            const double v = s.grey[size_t(y) * size_t(s.w) + size_t(b + x)];
            sa += u;
            sb += v;
            saa += u * u;
            sbb += v * v;
            sab += u * v;
            count += 1;
        }
    const double cov = sab / count - sa / count * sb / count;
    const double va = saa / count - sa / count * sa / count, vb = sbb / count - sb / count * sb / count;
    return cov / std::sqrt(std::max(va * vb, 1e-12));
}

// The best correlation of the first (or last) 5 % of the strip with any
// block of the same width in the opposite fifth.
double repeatAtTheEnds(const Strip& s)
{
    const int32_t n = std::max(s.w / 20, 4);
    double worst = -1.0;
    for (int32_t b = s.w - s.w / 5; b + n <= s.w; ++b)
        worst = std::max(worst, blockCorrelation(s, 0, b, n));
    for (int32_t a = 0; a + n <= s.w / 5; ++a)
        worst = std::max(worst, blockCorrelation(s, s.w - n, a, n));
    return worst;
}

class SingleRowUnattended : public korvane::test::JpegPluginSuite, public ::testing::WithParamInterface<RowCase> {
protected:
    static void SetUpTestSuite() { setUpHost(L"sr-unattended/", folder); }

    static std::wstring folder;
};

std::wstring SingleRowUnattended::folder;

TEST_P(SingleRowUnattended, StitchesTheRowOrSaysWhyNot)
{
    const RowCase& c = GetParam();
    std::vector<korvane::test::PinholeView> views;
    for (int32_t k = 0; k < c.views; ++k)
        views.push_back({k * c.step, c.pitch, 0.0, c.fov});
    vdr::ExifData exif;
    const int32_t focal35 = focal35Of(c.fov);
    exif.setTag(vdr::ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", std::to_string(focal35),
                {uint32_t(focal35), 1});
    const std::string name = c.name;
    std::vector<std::wstring> files = korvane::test::writeSphereJpegViews(
        views, kWidth, kHeight, 7, folder + std::wstring(name.begin(), name.end()) + L"-", {}, &exif);

    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    PanoramaSingleRow p(L"row", 1, &st, &opt, &md);
    ASSERT_TRUE(p.loadImages(files, true, nullptr, 3, true));
    ASSERT_EQ(md.focalLength35mm, focal35);

    const auto start = std::chrono::steady_clock::now();
    const vdr::singlerow::UnattendedStitch result = vdr::singlerow::stitchUnattended(p, md);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %s in %.2f s, %s, angle %.2f, tilt %.2f, focal %.2f mm (Exif %d) %ls\n", c.name,
                result.ok ? "stitched" : "failed", seconds, result.fullCircle ? "full circle" : "partial",
                result.angle, result.tilt, vdr::singlerow::focalLengthOf(opt), focal35, result.message.c_str());
    if (!c.stitches) {
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(c.reason), std::wstring::npos) << result.message;
        EXPECT_LE(st.stage, 1) << "a failed stitch leaves the row as loaded";
        return;
    }
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.fullCircle, c.fullCircle);
    EXPECT_EQ(opt.layout.fullCircle != 0, c.fullCircle);
    EXPECT_NEAR(std::abs(result.tilt), std::abs(c.pitch), 1.0);
    ASSERT_EQ(p.images.size(), size_t(c.views + (c.fullCircle ? 1 : 0)));

    // Each view's yaw from its place on the canvas, against the truth after
    // the best common offset (a full circle's scale is its own: a partial
    // row's rests on the focal estimate alone).
    const double F = p.workFocalPixels();
    std::vector<double> error;
    double mean = 0.0;
    for (int32_t k = 0; k < c.views; ++k) {
        const vdr::PanoImage& work = *p.images[size_t(k)]->workImage;
        const double centre = work.positionX + (work.width + work.cutLeft + work.cutRight) / 2 - work.cutLeft;
        error.push_back(centre / F / kDegree - k * c.step);
        mean += error.back() / c.views;
    }
    for (int32_t k = 0; k < c.views && c.fullCircle; ++k)
        EXPECT_NEAR(error[size_t(k)], mean, 0.2) << "view " << k;

    p.updateBounds(opt.layout.fullCircle);
    ASSERT_TRUE(p.renderToFile(L""));
    ASSERT_TRUE(p.result);
    p.updateAngleRange(5);
    const double extent = p.angleRange.extent[1] - p.angleRange.extent[0];
    const double outputFocal = F * opt.outputScale / std::max(opt.workScale, 1e-9);
    const double widthAngle = p.result->getWidth() / outputFocal / kDegree;
    std::printf("%s: %d x %d, pan extent %.2f, width against the focal length %.2f degrees\n", c.name,
                p.result->getWidth(), p.result->getHeight(), extent, widthAngle);
    EXPECT_NEAR(extent, c.angle, c.angle * 0.01);
    EXPECT_NEAR(widthAngle, c.angle, c.angle * 0.01);

    const Strip strip = readStrip(*p.result);
    if (c.fullCircle) {
        const double repeat = repeatAtTheEnds(strip);
        std::printf("%s: the ends correlate with the opposite ends by at most %.3f\n", c.name, repeat);
        EXPECT_LT(repeat, 0.5) << "the start of the row shows again at its end";
    }
    if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR")) {
        vdr::ImagePluginHost& host = *vdr::imagePluginHost();
        if (host.pngIndex >= 0)
            host.save(p.result.get(), nullptr, 72.0,
                      vdr::platform::fromNativePath(out) + L"/unattended-" + std::wstring(name.begin(), name.end()) +
                          L".png",
                      host.pngIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr, true, false);
    }
}

// The horizon of a tilt lies inside the picture or the strip model cannot
// hold the tilt: for 240 rows at 277 pixels, the limit is atan(119 / 277).
TEST(SingleRowHorizonForTilt, HoldsATiltOnlyWhileTheHorizonIsInThePicture)
{
    constexpr double f = 277.0;
    const double limit = std::atan(119.0 / f) / kDegree;
    const struct {
        double tilt;
        bool held;
        double horizon;
    } cases[] = {
        {0.0, true, 0.5},
        {15.0, true, 0.5 - f * std::tan(15.0 * kDegree) / 240.0},
        {-15.0, true, 0.5 + f * std::tan(15.0 * kDegree) / 240.0},
        {limit - 0.001, true, 1.0 / 240.0},
        {limit + 0.1, false, 0.0},
        {-(limit + 0.1), false, 0.0},
        {30.0, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        double horizon = -1.0;
        ASSERT_EQ(vdr::singlerow::horizonForTilt(c.tilt, f, 240, horizon), c.held);
        if (c.held) {
            EXPECT_NEAR(horizon, c.horizon, 1e-4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SingleRowUnattended, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

} // namespace
