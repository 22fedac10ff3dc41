// A multi-row panorama of JPEG views, loaded and aligned through the real
// plug-in and pipeline, saved as a project at every save level and loaded
// back through the real loader: the images, orientations, pairs, stage and
// hotspots come back, and the loaded panorama saves to the same bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/HotspotEntry.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"

namespace {

using korvane::test::fileBytes;
using korvane::test::withoutThumbnail;
using vdr::PanoramaMultiRow;

constexpr int32_t viewW = 400, viewH = 300;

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

    static std::wstring folder;
    static std::vector<std::wstring> views;
};

std::wstring MultiRowProject::folder;
std::vector<std::wstring> MultiRowProject::views;

TEST_F(MultiRowProject, EverySaveLevelLoadsBackAndSavesTheSameBytes)
{
    for (const LevelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto doc = loadedViews();
        auto& p = dynamic_cast<PanoramaMultiRow&>(*doc->panorama);
        ASSERT_EQ(p.images.size(), views.size());
        ASSERT_EQ(doc->state.stage, 1);
        doc->options.layout.layoutValid = c.layoutValid ? 1 : 0;
        if (c.align) {
            p.alignImages(true, true, false, false, true, false, false);
            ASSERT_EQ(doc->state.stage, 10) << "the alignment did not finish";
            ASSERT_GT(p.imageMatch.pairs.size(), 0u);
            p.updateBounds(0);
            // The loader fixes the focal length of an aligned project (search
            // mode 2), so an aligned panorama saves the same after a load
            // only with that mode.
            doc->options.layout.focalSearch = 2;
        }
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
        if (c.hotspot) {
            auto spot = std::make_unique<vdr::HotspotEntry>();
            spot->kind = 1;
            spot->x = 0.4;
            spot->width = 0.1;
            spot->height = 0.1;
            spot->title = "spot";
            p.hotspots->add(std::move(spot));
        }

        const std::wstring first = folder + L"first.krv";
        ASSERT_TRUE(vdr::saveProject(first, doc.get()));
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
