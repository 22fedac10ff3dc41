// A full ring of ninety small views in four rows over a bright sky and a
// darker ground, rendered with known orientations: the ground under the
// horizon and the sky over it keep the scene's levels with either blend
// method a document may use.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/RenderTestSupport.h"
#include "render/blend/Blender.h"
#include "support/CachedViews.h"

namespace {

using korvane::test::PinholeView;

constexpr double degree = std::numbers::pi / 180.0;
constexpr int32_t viewWidth = 160;
constexpr int32_t viewHeight = 120;
constexpr double viewFov = 30.0;
constexpr double tiltRange = 45.0; // the output from 45 degrees up to 45 down

// sRGB levels of the scene over a unit direction (y points down): a bright
// sky over darker ground, each with a gentle drift round the ring.
double sceneLevel(const double* d)
{
    const double tilt = std::asin(std::clamp(d[1], -1.0, 1.0)) / degree; // below the horizon > 0
    const double yaw = std::atan2(d[0], d[2]);
    if (tilt < 0.0)
        return 240.0 + 6.0 * std::sin(2.0 * yaw) + 0.2 * tilt;
    return 40.0 + 8.0 * std::cos(3.0 * yaw) - 0.3 * tilt;
}

// Four rows of 20, 25, 25 and 20 views; the two middle rows reach a little
// over the horizon, so the sky row's lower edge lies just under it.
std::vector<PinholeView> ringViews()
{
    std::vector<PinholeView> views;
    const double pitches[] = {27.0, 9.0, -9.0, -27.0};
    const int counts[] = {20, 25, 25, 20};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < counts[row]; ++k)
            views.push_back({360.0 * (k + 0.37 * row) / counts[row], pitches[row], 0.0, viewFov});
    return views;
}

// How far the band from 3 to 12 degrees on either side of the horizon lies
// from the scene. The 3 degrees round the horizon are left out: there the
// pyramid's lowpass lawfully mixes sky and ground.
struct HorizonBand {
    double worstBelow = 0.0; // the largest |result - scene| under the horizon, levels
    double worstAbove = 0.0; // and over it
    double flaggedColumns = 0.0; // share of columns with a ground level off by more than 2
};

class MultiRowHorizon : public ::testing::Test {
protected:
    void SetUp() override
    {
        records.options.fillGaps = 0;
        p.reset(new vdr::PanoramaMultiRow(L"horizon", 1, &records.state, &records.options, &records.metadata, {}));
        const std::vector<PinholeView> views = ringViews();
        for (size_t i = 0; i < views.size(); ++i) {
            auto view = rendertest::makeView(views[i], viewWidth, viewHeight, int(i));
            rendertest::paintGreyScene(*view->image, views[i], sceneLevel);
            ASSERT_TRUE(korvane::test::addSelectedView(*p, std::move(view)));
        }
        p->panoramaRange.kind = vdr::kProjectionSpherical;
        p->panoramaRange.extent[0] = 0.0;
        p->panoramaRange.extent[1] = 360.0;
        p->panoramaRange.extent[2] = -tiltRange;
        p->panoramaRange.extent[3] = tiltRange;
    }

    // The result's band against the scene; with KORVANE_TEST_PNG_DIR set,
    // the 24 degrees round the horizon go there as a PNG file.
    HorizonBand measure(vdr::StreamImage& result, const std::string& name)
    {
        std::unique_ptr<vdr::StreamImage> bytes(
            KvRenderer::Blender::convertResult(&result, vdr::kPixelRgba8, p->colorManagement->cms, 0));
        const int32_t w = bytes->getWidth(), h = bytes->getHeight();
        const double s = 360.0 / w;
        HorizonBand band;
        std::vector<char> flagged(size_t(w), 0);
        std::vector<std::vector<uint8_t>> picture;
        for (int32_t y = 0; y < h; ++y) {
            const double tilt = -tiltRange + (y + 0.5) * s;
            if (std::abs(tilt) > 12.0)
                continue;
            const uint8_t* row = bytes->lockRow(y, true, 0);
            picture.emplace_back(size_t(w));
            for (int32_t x = 0; x < w; ++x) {
                picture.back()[size_t(x)] = row[4 * x + 1];
                if (std::abs(tilt) < 3.0)
                    continue;
                const double yaw = (x + 0.5) * s * degree;
                const double d[3] = {std::sin(yaw) * std::cos(tilt * degree), std::sin(tilt * degree),
                                     std::cos(yaw) * std::cos(tilt * degree)};
                const double off = std::abs(row[4 * x + 1] - sceneLevel(d));
                if (tilt > 0.0) {
                    band.worstBelow = std::max(band.worstBelow, off);
                    flagged[size_t(x)] = flagged[size_t(x)] || off > 2.0;
                } else {
                    band.worstAbove = std::max(band.worstAbove, off);
                }
            }
            bytes->unlockRow(y);
        }
        band.flaggedColumns = double(std::count(flagged.begin(), flagged.end(), 1)) / w;
        if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR")) {
            QImage image(w, int(picture.size()), QImage::Format_Grayscale8);
            for (size_t y = 0; y < picture.size(); ++y)
                std::copy(picture[y].begin(), picture[y].end(), image.scanLine(int(y)));
            image.save(QString::fromStdString(std::string(out) + "/horizon-" + name + ".png"));
        }
        return band;
    }

    struct Records {
        vdr::PanoramaState state;
        vdr::PanoramaOptions options;
        vdr::PanoramaMetadata metadata;
    } records;
    std::unique_ptr<vdr::PanoramaMultiRow> p;
};

// A new document blends adaptively, the command line statically; both keep
// the ground under the horizon and the sky over it within two levels of
// the scene, with no pale patch of sky under the horizon.
TEST_F(MultiRowHorizon, NinetyViewRingKeepsTheSceneRoundTheHorizonWithEitherBlendMethod)
{
    struct Case {
        const char* name;
        uint8_t adaptive;
    };
    for (const Case c : {Case{"static", 0}, Case{"adaptive", 1}}) {
        records.options.adaptiveBlending = c.adaptive;
        records.state.stage = 10;
        vdr::StreamImage* out = nullptr;
        ASSERT_EQ(p->renderPanorama(out, true, false), 0) << c.name;
        ASSERT_NE(out, nullptr) << c.name;
        const HorizonBand band = measure(*out, c.name);
        delete out;
        EXPECT_LE(band.worstBelow, 2.0) << c.name << ": the ground under the horizon, " << band.flaggedColumns * 100.0
                                        << " % of the columns off by more than 2 levels";
        EXPECT_LE(band.worstAbove, 2.0) << c.name << ": the sky over the horizon";
    }
}

} // namespace
