// A multi-row panorama of JPEG views, loaded and aligned through the real
// plug-in and pipeline, saved as a project at every save level and loaded
// back through the real loader: the images, orientations, pairs, stage and
// hotspots come back, and the loaded panorama saves to the same bytes. An
// inserted graphic is drawn into its render and comes back with the project.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/HotspotEntry.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/FileSystem.h"
#include "render/blend/Blender.h"
#include "render/blend/InsertedGraphics.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "support/TestScreens.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace multirowprojecttest {

namespace {

using korvane::test::fileBytes;
using korvane::test::withoutThumbnail;
using vdr::PanoramaMultiRow;

// Under the sanitizers the views are 320 x 240: the same saves and loads on
// about two thirds of the pixels.
constexpr int32_t viewW = korvane::test::kSanitized ? 320 : 400, viewH = viewW * 3 / 4;

// Two rows of two views, the upper row half a step round.
std::vector<std::wstring> writeViews(const std::wstring& folder)
{
    const std::vector<korvane::test::PinholeView> views = {
        {0.0, -18.0, 0.0, 75.0}, {50.0, -18.0, 0.0, 75.0}, {25.0, 18.0, 0.0, 75.0}, {75.0, 18.0, 0.0, 75.0}};
    return korvane::test::writeSphereJpegViews(views, viewW, viewH, 3, folder);
}

// The stages a document reaches before its save, and the level it saves at.
struct LevelCase {
    const char* name;
    uint8_t level;
    bool layoutValid;
    bool align;
    bool rendered;  // stage 11, as a load without a render leaves a result
    bool render;    // a real render: stage 12
    bool hotspot;
    int32_t loadedStage;
};

constexpr LevelCase kCases[] = {
    {"loaded", 0, false, false, false, false, false, 1},
    {"layout", 1, true, false, false, false, false, 1},
    {"aligned", 2, true, true, false, false, false, 10},
    {"rendered", 3, true, true, true, false, false, 11},
    {"alignedWithHotspot", 4, true, true, false, false, true, 10},
    // A fresh render counts as an edited result: it is stored, and kept
    // (stage 11) by a load without rendering.
    {"renderedWithHotspot", 4, true, true, false, true, true, 11},
};

class MultiRowProject : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        if (setUpHost(L"mr-project/", folder))
            views = writeViews(folder);
    }

    // The views loaded into a multi-row document (stage 1).
    static std::unique_ptr<vdr::ProjectDocument> loadedViews()
    {
        auto doc = std::make_unique<vdr::ProjectDocument>(L"rows", 1, 2, nullptr);
        doc->options.pixelType = vdr::kPixelRgba8;
        doc->options.layout.interpolationMode = 1;
        // Gaps filled with the (default) completion colour: a file stores
        // only filling 2 or a filling colour, and the colour (which the
        // thumbnail of a result shows) is kept only with filling 1.
        doc->options.fillGaps = 1;
        doc->options.outputScale = 1.0;
        std::vector<std::wstring> files = views;
        EXPECT_TRUE(doc->panorama->loadImages(files, true, nullptr, -1, true));
        return doc;
    }

    // The views loaded with a valid layout and aligned (stage 10).
    static std::unique_ptr<vdr::ProjectDocument> alignedViews()
    {
        auto doc = loadedViews();
        auto& p = dynamic_cast<PanoramaMultiRow&>(*doc->panorama);
        doc->options.layout.layoutValid = 1;
        p.alignImages(true, true, false, false, true, false, false);
        EXPECT_EQ(doc->state.stage, 10) << "the alignment did not finish";
        EXPECT_GT(p.imageMatch.pairs.size(), 0u);
        p.updateBounds(0);
        // With the render angles of those bounds, which a load of the
        // aligned state derives too.
        p.takeRenderAngles();
        // The loader fixes the focal length of an aligned project (search
        // mode 2), so an aligned panorama saves the same after a load only
        // with that mode.
        doc->options.layout.focalSearch = 2;
        return doc;
    }

    static std::wstring folder;
    static std::vector<std::wstring> views;
};

std::wstring MultiRowProject::folder;
std::vector<std::wstring> MultiRowProject::views;

TEST_F(MultiRowProject, EverySaveLevelLoadsBackAndSavesTheSameBytes)
{
    // The alignment is what a case costs: one aligned document goes from the
    // plain save on to the saves that only add to it (a hotspot, then a
    // render); the "rendered" case, an alignment left as a load without a
    // render leaves it, has one of its own.
    std::unique_ptr<vdr::ProjectDocument> carried;
    for (const LevelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<vdr::ProjectDocument> own;
        if (!c.align)
            own = loadedViews();
        else if (c.rendered)
            own = alignedViews();
        else if (!carried)
            carried = alignedViews();
        vdr::ProjectDocument* doc = own ? own.get() : carried.get();
        auto& p = dynamic_cast<PanoramaMultiRow&>(*doc->panorama);
        ASSERT_EQ(p.images.size(), views.size());
        ASSERT_EQ(doc->state.stage, c.align ? 10 : 1);
        doc->options.layout.layoutValid = c.layoutValid ? 1 : 0;
        if (c.rendered) {
            // What a render leaves besides its image.
            p.renderedRange = p.panoramaRange;
            p.takeRenderAngles();
            doc->state.stage = 11;
        }
        if (c.render) {
            ASSERT_TRUE(p.renderToFile());
            ASSERT_EQ(doc->state.stage, 12);
        }
        if (c.hotspot && p.hotspots->items.empty()) {
            auto spot = std::make_unique<vdr::HotspotEntry>();
            spot->kind = 1;
            spot->x = 0.4;
            spot->width = 0.1;
            spot->height = 0.1;
            spot->title = "spot";
            p.hotspots->add(std::move(spot));
        }

        const std::wstring first = folder + L"first.krv";
        ASSERT_TRUE(vdr::saveProject(first, doc));
        EXPECT_EQ(uint8_t(fileBytes(first)[5]), c.level);
        ASSERT_TRUE(vdr::projectIsMultiRow(first));

        vdr::ProjectDocument loaded(L"loaded", 1, 2, nullptr);
        int level = -1;
        std::wstring missing;
        ASSERT_EQ(vdr::loadProject(first, &loaded, level, &missing, {}, true), 0)
            << std::string(missing.begin(), missing.end());
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(loaded.state.stage, c.loadedStage);
        EXPECT_EQ(loaded.options.layout.layoutValid, c.layoutValid ? 1 : 0);
        auto& back = dynamic_cast<PanoramaMultiRow&>(*loaded.panorama);
        ASSERT_EQ(back.images.size(), p.images.size());
        for (size_t i = 0; i < p.images.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(back.images[i]->image->width, viewW);
            EXPECT_EQ(back.images[i]->image->height, viewH);
            if (!c.align)
                continue;
            const vdr::CameraGeometry& a = p.images[i]->geometry;
            const vdr::CameraGeometry& b = back.images[i]->geometry;
            EXPECT_EQ(b.yaw, a.yaw);
            EXPECT_EQ(b.pitch, a.pitch);
            EXPECT_EQ(b.roll, a.roll);
            EXPECT_EQ(b.fieldOfView, a.fieldOfView);
        }
        if (c.align) {
            ASSERT_EQ(back.imageMatch.pairs.size(), p.imageMatch.pairs.size());
            for (size_t i = 0; i < p.imageMatch.pairs.size(); ++i) {
                EXPECT_EQ(back.imageMatch.pairs[i]->index1, p.imageMatch.pairs[i]->index1) << i;
                EXPECT_EQ(back.imageMatch.pairs[i]->index2, p.imageMatch.pairs[i]->index2) << i;
                EXPECT_EQ(back.imageMatch.pairs[i]->controlPoints.size(),
                          p.imageMatch.pairs[i]->controlPoints.size())
                    << i;
            }
            EXPECT_EQ(back.selectedImages.size(), p.selectedImages.size());
        }
        if (c.rendered || c.render) {
            // The kept result's range is the loaded panorama's bounds too.
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(double(back.renderedRange.extent[k]), double(p.renderedRange.extent[k])) << k;
                EXPECT_EQ(double(back.panoramaRange.extent[k]), double(p.renderedRange.extent[k])) << k;
            }
        }
        ASSERT_EQ(back.hotspots->items.size(), c.hotspot ? 1u : 0u);
        if (c.hotspot) {
            EXPECT_EQ(back.hotspots->items[0]->x, 0.4);
            EXPECT_EQ(back.hotspots->items[0]->title, "spot");
        }

        const std::wstring second = folder + L"second.krv";
        ASSERT_TRUE(vdr::saveProject(second, &loaded));
        std::string a = fileBytes(first), b = fileBytes(second);
        if (c.render) {
            // The preview picture shows the rendered result, which a load
            // without a render does not make again.
            a = withoutThumbnail(a);
            b = withoutThumbnail(b);
        }
        EXPECT_TRUE(a == b) << "the loaded panorama saves differently from byte "
                            << korvane::test::firstDifference(a, b) << " of " << a.size();
    }
}

} // namespace

namespace {

// The views placed where they were taken (no alignment), one flat graphic
// added from a file: the render draws it at its output place, and the
// project stores its placement.
TEST_F(MultiRowProject, AGraphicFromAFileIsRenderedAndSavedWithTheProject)
{
    auto doc = loadedViews();
    auto& p = dynamic_cast<PanoramaMultiRow&>(*doc->panorama);
    ASSERT_EQ(p.images.size(), views.size());
    const std::vector<korvane::test::PinholeView> taken = {
        {0.0, -18.0, 0.0, 75.0}, {50.0, -18.0, 0.0, 75.0}, {25.0, 18.0, 0.0, 75.0}, {75.0, 18.0, 0.0, 75.0}};
    for (size_t i = 0; i < p.images.size(); ++i) {
        vdr::CameraGeometry& g = p.images[i]->geometry;
        g.yaw = taken[i].yaw;
        g.pitch = taken[i].pitch;
        g.roll = taken[i].roll;
        g.fieldOfView = taken[i].fov;
        p.images[i]->selected = true;
        p.selectedImages.append(p.images[i]);
    }
    p.updateBounds(0);
    doc->state.stage = 10;

    std::wstring logo = folder + L"logo.png";
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255, 255));
    ASSERT_TRUE(image.save(QString::fromStdWString(logo), "PNG"));
    // At yaw 40 on the horizon, 12 degrees wide.
    ASSERT_EQ(p.graphics->addFromFile(40.0 / 360.0, 0.5, 12.0 / 360.0, logo), 0);

    ASSERT_TRUE(p.renderToFile());
    ASSERT_NE(p.result, nullptr);
    const vdr::InsertedGraphic& item = *p.graphics->items[0];
    const int32_t w = p.result->getWidth(), h = p.result->getHeight();
    const int32_t cx = int32_t(item.position2[0] * w), cy = int32_t(item.position2[1] * h);
    ASSERT_GT(cx, 0);
    ASSERT_LT(cx, w);
    std::unique_ptr<vdr::StreamImage> eight(
        KvRenderer::Blender::convertResult(p.result.get(), vdr::kPixelRgba8, vdr::globalCMS(), 0));
    QImage look(w, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = eight->lockRow(y, true, 0);
        for (int32_t x = 0; x < w; ++x)
            look.setPixel(x, y, qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
        eight->unlockRow(y);
    }
    korvane::test::saveTestScreen(look, "graphics-multirow.jpg");
    const QRgb centre = look.pixel(cx, cy);
    EXPECT_GT(qRed(centre), 245);
    EXPECT_LT(qGreen(centre), 10);
    EXPECT_GT(qBlue(centre), 245);
    // The views' texture beside it.
    const QRgb beside = look.pixel(std::min(w - 1, cx + int32_t(0.2 * w)), cy);
    EXPECT_FALSE(qRed(beside) > 245 && qGreen(beside) < 10 && qBlue(beside) > 245);

    const std::wstring path = folder + L"graphic.krv";
    ASSERT_TRUE(vdr::saveProject(path, doc.get()));
    vdr::ProjectDocument loaded(L"loaded", 1, 2, nullptr);
    int level = -1;
    std::wstring missing;
    ASSERT_EQ(vdr::loadProject(path, &loaded, level, &missing, {}, true), 0);
    ASSERT_EQ(loaded.panorama->graphics->items.size(), 1u);
    const vdr::InsertedGraphic& back = *loaded.panorama->graphics->items[0];
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(back.position[k], item.position[k]) << k;
        EXPECT_EQ(back.size[k], item.size[k]) << k;
        EXPECT_EQ(back.position2[k], item.position2[k]) << k;
        EXPECT_EQ(back.size2[k], item.size2[k]) << k;
    }
    EXPECT_EQ(back.image->geometry.yaw, 160.0);
    EXPECT_EQ(back.image->geometry.fieldOfView, 40.0);
}

} // namespace

} // namespace multirowprojecttest
