// The whole web export path: a ring of views of a textured sphere rendered
// by the multi-row pipeline, exported by exportInteractivePanoramaDirect
// through the real webtour library, the real tiled export and the viewer
// script staged beside the test program, and the written page loaded in
// headless Chromium from a loopback server.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/FileSystem.h"
#include "support/BrowserCheck.h"
#include "support/InstalledPluginHost.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"
#include "support/TestScreens.h"
#include "ui/export/WebExport.h"
#include "webtour/ExportApplet.h"

namespace {

namespace fs = std::filesystem;

TEST(WebExportPage, ARenderedPanoramaBecomesAPageThatRunsInChromium)
{
    if (!korvane::test::programOnPath("chromium") || !korvane::test::programOnPath("python3") ||
        !korvane::test::programOnPath("timeout"))
        GTEST_SKIP() << "chromium, python3 or timeout is not installed";
    std::unique_ptr<korvane::test::InstalledPluginHost> host;
    if (!vdr::imagePluginHost())
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0);
    const std::wstring folder = vdr::platform::userTempFolder() + L"web-export-page/";
    std::error_code ignored;
    fs::remove_all(vdr::platform::toNativePath(folder), ignored);
    fs::create_directories(vdr::platform::toNativePath(folder));

    // Eight views 45 degrees apart close the ring; their orientations are
    // known, so no alignment is needed.
    std::vector<korvane::test::PinholeView> ring;
    for (int k = 0; k < 8; ++k)
        ring.push_back({45.0 * k, 0.0, 0.0, 60.0});
    std::vector<std::wstring> files = korvane::test::writeSphereJpegViews(ring, 160, 120, 3, folder);
    vdr::ProjectDocument document(L"ring", 0, vdr::kPanoramaMultiRow, nullptr);
    document.options.pixelType = vdr::kPixelRgba8;
    document.options.fillGaps = 1;
    document.options.adaptiveBlending = 0;
    document.options.outputScale = 1.0;
    auto& p = dynamic_cast<vdr::PanoramaMultiRow&>(*document.panorama);
    ASSERT_TRUE(p.loadImages(files, false, nullptr, -1, true));
    for (size_t i = 0; i < p.images.size(); ++i) {
        vdr::InputImage* image = p.images[i];
        image->geometry.yaw = ring[i].yaw;
        image->geometry.pitch = ring[i].pitch;
        image->geometry.roll = ring[i].roll;
        image->geometry.fieldOfView = ring[i].fov;
        image->geometry.correction()->updateLUTs();
        image->selected = true;
        p.selectedImages.append(image);
    }
    document.options.layout.layoutValid = 1;
    document.options.layout.focalSearch = 2;
    // The full circle from yaw 0, as the panorama's own bounds give it: the
    // render leaves the columns of a range that begins below yaw 0 empty.
    p.panoramaRange.kind = vdr::kProjectionSpherical;
    p.panoramaRange.extent[0] = 0.0;
    p.panoramaRange.extent[1] = 360.0;
    p.panoramaRange.extent[2] = -20.0;
    p.panoramaRange.extent[3] = 20.0;
    p.renderedRange = p.panoramaRange;
    p.takeRenderAngles();
    document.state.stage = 11;

    vdr::StreamImage* rendered = nullptr;
    ASSERT_EQ(p.renderPanorama(rendered, true, false), 0);
    ASSERT_NE(rendered, nullptr);
    std::unique_ptr<vdr::StreamImage> image(rendered);
    {
        // The ring closes: no column is a flat fill, and the last column
        // continues into the first as much as neighbouring columns do.
        ASSERT_EQ(image->getPixelType(), uint32_t(vdr::kPixelRgbaHalf));
        const int32_t w = image->getWidth(), h = image->getHeight();
        std::vector<float> green(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(image->lockRow(y, true, 0));
            for (int32_t x = 0; x < w; ++x)
                green[size_t(y) * size_t(w) + size_t(x)] = vdr::halfToFloatTable(row[4 * x + 1]);
            image->unlockRow(y);
        }
        const auto columnStep = [&](int32_t a, int32_t b) {
            double sum = 0.0;
            for (int32_t y = 0; y < h; ++y)
                sum += std::abs(green[size_t(y) * size_t(w) + size_t(a)] - green[size_t(y) * size_t(w) + size_t(b)]);
            return sum / h;
        };
        int flatColumns = 0;
        double neighbours = 0.0;
        for (int32_t x = 0; x < w; ++x) {
            bool flat = true;
            for (int32_t y = 1; y < h && flat; ++y)
                flat = green[size_t(y) * size_t(w) + size_t(x)] == green[size_t(x)];
            flatColumns += flat;
            if (x + 1 < w)
                neighbours += columnStep(x, x + 1) / (w - 1);
        }
        EXPECT_EQ(flatColumns, 0);
        EXPECT_LT(columnStep(w - 1, 0), 1.5 * neighbours);
    }

    document.outputSettings.html5Path = folder + L"ring.html";
    ASSERT_EQ(vdr::exportInteractivePanoramaDirect(document, image.get(), 1, true), 0);
    const std::string out = vdr::platform::toNativePath(folder);
    for (const char* name : {"ring.html", "ring.js", "ring_controls.js", "korvaViewer.js", "ring_tiles/ring_thumb.jpg",
                             "ring_tiles/ring_t_1f_1_1.jpg"})
        EXPECT_TRUE(fs::exists(out + name)) << name;

    {
        korvane::test::LoopbackServer server(out);
        ASSERT_GT(server.port(), 0);
        ASSERT_TRUE(korvane::test::runBrowsers({{server.url("ring.html"), out + "dom.html", false},
                                                {server.url("ring.html"), out + "shot.png", true}},
                                               out));
    }
    const std::string dom = korvane::test::readWholeFile(out + "dom.html");
    EXPECT_NE(dom.find("data-korva-viewer-state=\"ready\""), std::string::npos) << dom.substr(0, 2000);
    EXPECT_EQ(dom.find("data-korva-viewer-errors"), std::string::npos) << dom.substr(0, 4000);
    for (const char* id : {"toolbar", "hideTbButton", "infobutton", "playbutton", "fullscreenButton"})
        EXPECT_NE(dom.find(std::string("data-korva-id=\"") + id + "\""), std::string::npos) << id;
    const QImage shot(QString::fromStdString(out + "shot.png"));
    ASSERT_FALSE(shot.isNull());
    korvane::test::saveTestScreen(shot, "web-export-ring.png");
    // The sphere's texture fills the middle: not the black ground, and not
    // one flat colour.
    int lit = 0, lo = 255, hi = 0;
    for (int y = 300; y < 500; y += 10)
        for (int x = 440; x < 840; x += 10) {
            const int v = qGray(shot.pixel(x, y));
            lit += v > 20;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_GT(lit, 700) << "the panorama covers the view's middle";
    EXPECT_GT(hi - lo, 20) << "the texture shows";
    fs::remove_all(out, ignored);
}

} // namespace
