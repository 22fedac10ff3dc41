// A bracketed project fused headless: a bright, flat sky over a dark,
// textured hill with a sharp skyline, shot at a few positions round the
// horizon at -2, 0 and +2 EV, written as JPEG files with their Exif
// exposure times, loaded, aligned and rendered by the multi-row pipeline as
// a user's bracketed set is. The fused sky must keep one level up to a
// narrow rim along the skyline (the halo of exposure fusion, which must not
// spread over the sky), and the fused image must keep the tones the views
// shot at 0 EV show: the well-exposed sky at their level, the hill not
// lifted above them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/AlignmentCheck.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "support/HeadlessMultiRow.h"
#include "support/JpegTestFile.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"
#include "support/SphereTexture.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace {

constexpr int32_t viewW = 256, viewH = viewW * 3 / 4;
constexpr double degree = korvane::test::pinholeDegree;
constexpr int positions = 6;
constexpr double fieldOfView = 84.0;
// Tilted up, so that the sky reaches well over 40 rows above the skyline
// also in the sanitizers' smaller views.
constexpr double viewPitch = 12.0;

// The scene at 0 EV in linear light: blue, green, red of the sky, and the
// hill's texture scaled into dark tones.
constexpr double skyLinear[3] = {0.62, 0.47, 0.38};

// Elevation of the skyline in degrees at azimuth a (radians).
double skylineAt(double a)
{
    return 3.0 + 2.5 * std::sin(3.0 * a) + 1.0 * std::sin(7.0 * a + 1.0);
}

// Linear colour (blue, green, red) of the unit direction d at 0 EV; with
// `greyHalf` the ground of the second half of the ring is grey rock instead
// of dark trees.
std::array<double, 3> sceneAt(const korvane::test::SphereTexture& texture, const double* d, bool greyHalf)
{
    // The views' y axis points down: elevation grows with -d[1].
    const double elevation = std::asin(std::clamp(-d[1], -1.0, 1.0)) / degree;
    const double azimuth = std::atan2(d[0], d[2]);
    if (elevation > skylineAt(azimuth))
        return {skyLinear[0], skyLinear[1], skyLinear[2]};
    const double t = texture(d) / 128.0;
    if (greyHalf && azimuth < 0.0) {
        const double g = 0.12 + 0.05 * t;
        return {g, g, g};
    }
    const double v = 0.035 * t * t;
    return {v * 0.8, v * 0.95, v};
}

double toSrgb(double linear)
{
    const double v = std::clamp(linear, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

// The 35 mm focal length whose diagonal gives the views this horizontal
// field of view.
uint32_t focal35Of(double horizontalFov)
{
    const double pixels = viewW / 2.0 / std::tan(horizontalFov * degree / 2.0);
    return uint32_t(std::lround(pixels * std::hypot(36.0, 24.0) / std::hypot(viewW, viewH)));
}

// The fused result as 8-bit sRGB levels (blue, green, red) and its opacity.
struct Levels {
    int32_t width = 0, height = 0;
    std::vector<std::array<double, 3>> bgr;
    std::vector<float> alpha;
    const std::array<double, 3>& at(int32_t x, int32_t y) const { return bgr[size_t(y) * size_t(width) + size_t(x)]; }
    bool covered(int32_t x, int32_t y) const { return alpha[size_t(y) * size_t(width) + size_t(x)] > 0.99f; }
};

Levels levelsOf(vdr::StreamImage& result)
{
    Levels out;
    out.width = result.getWidth();
    out.height = result.getHeight();
    out.bgr.resize(size_t(out.width) * size_t(out.height));
    out.alpha.resize(out.bgr.size());
    for (int32_t y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < out.width; ++x) {
            const size_t i = size_t(y) * size_t(out.width) + size_t(x);
            for (int c = 0; c < 3; ++c)
                out.bgr[i][size_t(c)] = toSrgb(vdr::halfToFloatTable(line[4 * x + c].bits));
            out.alpha[i] = vdr::halfToFloatTable(line[4 * x + 3].bits);
        }
        result.unlockRow(y);
    }
    return out;
}

class FusedBrackets : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite() { setUpHost(L"fused-brackets/", folder); }
    // The views written, aligned and fused by the multi-row pipeline; the
    // 0 EV view of position `without` (when >= 0) is left out.
    void fuse(bool greyHalf, Levels& out, int without = -1);
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(vdr::platform::toNativePath(folder), ignored);
        JpegPluginSuite::TearDownTestSuite();
    }

    // Writes the bracketed views: every position at -2, 0 and +2 EV, a
    // second apart, clipped at white as a camera clips. Also notes the green
    // levels of the 0 EV views' hill 8 to 40 rows below the skyline, where
    // the fused hill is measured.
    std::vector<std::wstring> writeViews(bool greyHalf = false, int without = -1)
    {
        hillSum = hillSquares = 0.0;
        hillCount = 0;
        const korvane::test::SphereTexture texture(5);
        std::vector<std::wstring> files;
        int32_t second = 0;
        for (int k = 0; k < positions; ++k) {
            const korvane::test::PinholeView view{k * 360.0 / positions, viewPitch, 0.0, fieldOfView};
            double r[9];
            korvane::test::rotation(view, r);
            const double f = korvane::test::focalOf(view, viewW);
            std::vector<std::array<double, 3>> linear(size_t(viewW) * viewH);
            for (int32_t y = 0; y < viewH; ++y)
                for (int32_t x = 0; x < viewW; ++x) {
                    double d[3];
                    korvane::test::pixelRay(r, f, viewW, viewH, x, y, d);
                    linear[size_t(y) * viewW + size_t(x)] = sceneAt(texture, d, greyHalf);
                }
            for (int32_t x = 0; x < viewW; ++x) {
                int32_t edge = -1;
                for (int32_t y = 1; y < viewH && edge < 0; ++y)
                    if (linear[size_t(y) * viewW + size_t(x)][1] < skyLinear[1])
                        edge = y;
                for (int32_t y = std::max(edge, 0) + 8; edge > 0 && y < std::min(viewH, edge + 40); ++y) {
                    const double g = toSrgb(linear[size_t(y) * viewW + size_t(x)][1]);
                    hillSum += g;
                    hillSquares += g * g;
                    ++hillCount;
                }
            }
            for (const double ev : {-2.0, 0.0, 2.0}) {
                if (k == without && ev == 0.0) {
                    ++second;
                    continue;
                }
                korvane::test::JpegContent jpeg;
                jpeg.width = viewW;
                jpeg.height = viewH;
                jpeg.quality = 97;
                jpeg.pixels.resize(size_t(viewW) * viewH * 3);
                const double gain = std::exp2(ev);
                for (size_t i = 0; i < linear.size(); ++i)
                    for (int c = 0; c < 3; ++c) // R, G, B from blue, green, red
                        jpeg.pixels[3 * i + size_t(c)] = uint8_t(std::lround(toSrgb(linear[i][size_t(2 - c)] * gain)));
                // 1/400, 1/100 and 1/25 s for -2, 0 and +2 EV.
                korvane::test::ExifFields exif;
                exif.exposureNumerator = uint32_t(std::lround(std::exp2(ev + 4.0)));
                exif.exposureDenominator = 1600;
                exif.second = second++;
                exif.focal35 = focal35Of(fieldOfView);
                jpeg.app1.push_back(korvane::test::exifPayload(exif));
                wchar_t name[32];
                std::swprintf(name, 32, L"view%03zu.jpg", files.size());
                files.push_back(folder + name);
                EXPECT_TRUE(korvane::test::writeBytes(files.back(), korvane::test::encodeJpeg(jpeg)));
            }
            second += 2;
        }
        return files;
    }

    static std::wstring folder;
    double hillSum = 0.0, hillSquares = 0.0;
    int64_t hillCount = 0;
};

std::wstring FusedBrackets::folder;

// Per column of the fused band: the row where the sky ends (the largest
// fall of green from one row to the next within the covered rows).
std::vector<int32_t> skylineRows(const Levels& v)
{
    std::vector<int32_t> rows(size_t(v.width), -1);
    for (int32_t x = 0; x < v.width; ++x) {
        double best = 40.0;
        for (int32_t y = 1; y < v.height; ++y) {
            if (!v.covered(x, y) || !v.covered(x, y - 1))
                continue;
            const double fall = v.at(x, y - 1)[1] - v.at(x, y)[1];
            if (fall > best) {
                best = fall;
                rows[size_t(x)] = y;
            }
        }
    }
    return rows;
}

void FusedBrackets::fuse(bool greyHalf, Levels& out, int without)
{
    // Only this case's own writes: an earlier case of a table may have failed.
    const bool failedBefore = HasFailure();
    std::vector<std::wstring> files = writeViews(greyHalf, without);
    ASSERT_TRUE(failedBefore || !HasFailure()) << "the views are written";
    korvane::test::HeadlessMultiRow m(L"brackets");
    vdr::PanoramaMultiRow& p = m.panorama;
    ASSERT_TRUE(m.loadAndAlign(files));
    ASSERT_EQ(m.state.stage, 10);
    const vdr::AlignmentFailure failure = vdr::checkAlignment(p);
    ASSERT_EQ(failure.reason, vdr::AlignmentFailure::kNone);
    ASSERT_EQ(p.hdrProperties.bracketSize, 3);
    ASSERT_EQ(m.options.hdrMode, 1) << "a bracketed set is fused headless";
    p.updateBounds(0);
    ASSERT_TRUE(p.renderToFile());
    ASSERT_NE(p.result, nullptr);
    out = levelsOf(*p.result);
}

TEST_F(FusedBrackets, SkyStaysFlatUpToTheSkyline)
{
    Levels v;
    fuse(false, v);
    if (HasFatalFailure())
        return;

    if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR")) {
        QImage picture(v.width, v.height, QImage::Format_RGB32);
        for (int32_t y = 0; y < v.height; ++y)
            for (int32_t x = 0; x < v.width; ++x) {
                const auto& c = v.at(x, y);
                picture.setPixel(x, y, qRgb(int(std::lround(c[2])), int(std::lround(c[1])), int(std::lround(c[0]))));
            }
        picture.save(QString::fromStdString(std::string(out) + "/fused-brackets.png"));
    }

    // The mean profile of the sky above the skyline over every column whose
    // sky reaches 48 rows up, covered all the way.
    constexpr int32_t reach = 48, reference = 40;
    const std::vector<int32_t> edges = skylineRows(v);
    std::vector<std::array<double, 3>> profile(size_t(reach), {0.0, 0.0, 0.0});
    int32_t columns = 0;
    for (int32_t x = 0; x < v.width; ++x) {
        const int32_t e = edges[size_t(x)];
        if (e < reach + 1)
            continue;
        bool whole = true;
        for (int32_t d = 1; d <= reach && whole; ++d)
            whole = v.covered(x, e - d);
        if (!whole)
            continue;
        ++columns;
        for (int32_t d = 1; d <= reach; ++d)
            for (int c = 0; c < 3; ++c)
                profile[size_t(d - 1)][size_t(c)] += v.at(x, e - d)[size_t(c)];
    }
    ASSERT_GT(columns, v.width / 2) << "the sky reaches far enough above the skyline";
    for (auto& p3 : profile)
        for (double& c : p3)
            c /= columns;
    const std::array<double, 3> far = profile[size_t(reference - 1)];
    // The largest departure from the far sky in rows [from, to) above the
    // skyline, and its row.
    auto departure = [&](int32_t from, int32_t to, int32_t& worst) {
        double most = 0.0;
        for (int32_t d = from; d < to; ++d)
            for (int c = 0; c < 3; ++c) {
                const double off = std::abs(profile[size_t(d - 1)][size_t(c)] - far[size_t(c)]);
                if (off > most) {
                    most = off;
                    worst = d;
                }
            }
        return most;
    };
    // The first three rows above the first hill row still hold the edge
    // itself (a mixed pixel, the resampling, the JPEG colour blur); up to
    // `rim` rows lies the fusion's rim, as wide as two pixels of its finest
    // blended level.
    constexpr int32_t rim = 16;
    int32_t rimRow = 0, worstRow = 0;
    const double rimHeight = departure(4, rim, rimRow);
    const double halo = departure(rim, reference, worstRow);
    std::string text;
    for (int32_t d = 1; d <= reach; d += (d < 12 ? 1 : 4)) {
        char line[96];
        std::snprintf(line, sizeof line, "%d:%.1f/%.1f/%.1f ", d, profile[size_t(d - 1)][0], profile[size_t(d - 1)][1],
                      profile[size_t(d - 1)][2]);
        text += line;
    }
    RecordProperty("skyProfile", text);
    RecordProperty("halo", std::to_string(halo));
    RecordProperty("rim", std::to_string(rimHeight));
    EXPECT_LE(halo, 3.0) << "the sky " << worstRow << " rows above the skyline differs by " << halo
                         << " levels from the sky " << reference << " rows up; profile " << text;
    EXPECT_LE(rimHeight, 16.0) << "the sky " << rimRow << " rows above the skyline differs by " << rimHeight
                               << " levels from the sky " << reference << " rows up; profile " << text;

    // What the fused sky and hill come to against the scene at 0 EV.
    const std::array<double, 3> truthSky = {toSrgb(skyLinear[0]), toSrgb(skyLinear[1]), toSrgb(skyLinear[2])};
    char sky[120];
    std::snprintf(sky, sizeof sky, "fused %.1f/%.1f/%.1f, scene %.1f/%.1f/%.1f", far[0], far[1], far[2], truthSky[0],
                  truthSky[1], truthSky[2]);
    RecordProperty("skyColour", sky);
    // The sky is well exposed at 0 EV: the fused sky keeps its brightness
    // (the mean of its three channels) within a few levels, as far as the
    // photometric fit's response curve and white balance reproduce it.
    const double fusedBrightness = (far[0] + far[1] + far[2]) / 3.0;
    const double truthBrightness = (truthSky[0] + truthSky[1] + truthSky[2]) / 3.0;
    EXPECT_NEAR(fusedBrightness, truthBrightness, 8.0) << "the fused sky against the views at 0 EV: " << sky;
    double sum = 0.0, square = 0.0;
    int64_t count = 0;
    for (int32_t x = 0; x < v.width; ++x) {
        const int32_t e = edges[size_t(x)];
        if (e < 0)
            continue;
        for (int32_t y = e + 8; y < std::min(v.height, e + 40); ++y)
            if (v.covered(x, y)) {
                const double g = v.at(x, y)[1];
                sum += g;
                square += g * g;
                ++count;
            }
    }
    ASSERT_GT(count, 0);
    const double mean = sum / double(count);
    const double spread = std::sqrt(std::max(0.0, square / double(count) - mean * mean));
    ASSERT_GT(hillCount, 0);
    const double truthMean = hillSum / double(hillCount);
    const double truthSpread = std::sqrt(std::max(0.0, hillSquares / double(hillCount) - truthMean * truthMean));
    char hill[160];
    std::snprintf(hill, sizeof hill, "fused green mean %.1f, spread %.1f; scene at 0 EV mean %.1f, spread %.1f", mean,
                  spread, truthMean, truthSpread);
    RecordProperty("hill", hill);
    EXPECT_LE(mean, truthMean + 4.0) << "the fused hill is lifted above its views at 0 EV: " << hill;
    EXPECT_GE(mean, truthMean - 4.0) << "the fused hill is darker than its views at 0 EV: " << hill;
    std::printf("sky profile %s\nsky %s\nhill %s\n", text.c_str(), sky, hill);
}

// The mean blue of the covered sky 12 rows and more above the skyline in
// twelve blocks of columns round the ring, with the blocks' levels as text.
std::vector<double> skyBlocks(const Levels& v, std::string& text)
{
    const std::vector<int32_t> edges = skylineRows(v);
    constexpr int32_t blocks = 12;
    std::vector<double> levels;
    for (int32_t b = 0; b < blocks; ++b) {
        double sum = 0.0;
        int64_t count = 0;
        for (int32_t x = b * v.width / blocks; x < (b + 1) * v.width / blocks; ++x)
            for (int32_t y = 0; y + 12 < edges[size_t(x)]; ++y)
                if (v.covered(x, y)) {
                    sum += v.at(x, y)[0];
                    ++count;
                }
        if (count < 100)
            continue;
        levels.push_back(sum / double(count));
        char level[16];
        std::snprintf(level, sizeof level, "%.1f ", levels.back());
        text += level;
    }
    return levels;
}

// The fused sky keeps one level round the ring (within 4.5 levels of blue:
// the photometric fit reads views of one exposure a percent or two apart):
// over dark trees on one half of the ring and grey rock on the other, as the
// views shot at one exposure show it; and where one position lacks its view
// at 0 EV, whose fusion rests on its -2 and +2 EV views alone.
struct OneLevelCase {
    const char* name;
    bool greyHalf;
    int without;
};

const OneLevelCase oneLevelCases[] = {
    {"over dark trees and grey rock", true, -1},
    {"with a position's 0 EV view missing", false, 2},
};

TEST_F(FusedBrackets, SkyKeepsOneLevelRoundTheRing)
{
    for (const OneLevelCase& c : oneLevelCases) {
        SCOPED_TRACE(c.name);
        Levels v;
        fuse(c.greyHalf, v, c.without);
        if (HasFatalFailure())
            return;
        std::string text;
        const std::vector<double> levels = skyBlocks(v, text);
        ASSERT_GE(levels.size(), size_t(10)) << "the sky is measured round the ring";
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        RecordProperty(std::string("skyLevels ") + c.name, text);
        EXPECT_LE(*high - *low, 4.5) << "the fused sky's blue along the ring: " << text;
    }
}

} // namespace
