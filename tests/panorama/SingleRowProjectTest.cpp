// A single-row panorama, loaded or stitched, saved as a project at every
// save level and loaded back through the real JPEG plug-in and the real
// stitch, which takes the stored pair data: the loaded panorama is stitched
// again to the same overlaps and tiles, and saves to the same project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/HotspotEntry.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names (the views' sizes of the other single-row tests among them).
namespace singlerowprojecttest {

namespace {

using korvane::test::fileBytes;
using vdr::singlerow::PanoramaSingleRow;

// Smaller views under the sanitizers: the same stitch and files on fewer
// pixels.
constexpr int32_t viewW = korvane::test::kSanitized ? 360 : 600, viewH = viewW * 2 / 3;
constexpr double viewFov = 62.0;

// Three views 40 degrees apart of a textured sphere, as JPEG files; the
// middle one rolled against the others, as a tripod head not quite level
// turns it.
std::vector<std::wstring> writeViews(const std::wstring& folder)
{
    const double rolls[3] = {0.0, 0.6, -0.4};
    std::vector<korvane::test::PinholeView> row;
    for (int k = 0; k < 3; ++k)
        row.push_back({k * 40.0, 0.2 * k, rolls[k], viewFov});
    return korvane::test::writeSphereJpegViews(row, viewW, viewH, 5, folder);
}

class SingleRowProject : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        if (setUpHost(L"sr-project/", folder))
            views = writeViews(folder);
    }

    // The views loaded (stage 1), with the true focal length.
    std::unique_ptr<vdr::ProjectDocument> loadedViews()
    {
        auto doc = std::make_unique<vdr::ProjectDocument>(L"row", 1, 0, nullptr);
        std::vector<std::wstring> files = views;
        EXPECT_TRUE(doc->panorama->loadImages(files, true, nullptr, 3, true));
        const korvane::test::PinholeView probe{0, 0, 0, viewFov};
        doc->options.layout.focalType = 0;
        doc->options.layout.focalSearch = 2;
        doc->options.focalLength = korvane::test::focalOf(probe, viewW) * 36.0 / viewW;
        // A fixed focal length is the layout's too: the loader takes the
        // layout's for a fixed search.
        doc->options.layout.layoutFocalLength = doc->options.focalLength;
        doc->options.layout.spherical = 0;
        doc->options.outputScale = 1.0;
        // Gaps filled with the (default) completion colour, which only a
        // stored result carries.
        doc->options.fillGaps = 1;
        return doc;
    }

    // The views loaded and stitched to stage 10. Their fit tells each
    // view's roll against the row's axis, which the warps turn back and a
    // project keeps.
    std::unique_ptr<vdr::ProjectDocument> stitched()
    {
        auto doc = loadedViews();
        auto& p = dynamic_cast<PanoramaSingleRow&>(*doc->panorama);
        p.sixteenBit = p.countUsableImages() > 0;
        EXPECT_TRUE(p.stitch(false, false, nullptr, nullptr, true));
        for (size_t i = 0; i < p.images.size(); ++i)
            EXPECT_GT(std::abs(p.images[i]->workImage->roll), 0.1) << i;
        doc->options.layout.layoutValid = 1;
        return doc;
    }

    static std::wstring folder;
    static std::vector<std::wstring> views;
};

std::wstring SingleRowProject::folder;
std::vector<std::wstring> SingleRowProject::views;

TEST_F(SingleRowProject, EverySaveLevelLoadsBackWithItsPairData)
{
    struct Case {
        uint8_t level;
        bool hotspot;
        // A real render (stage 12), which a load without a render keeps
        // unrendered at stage 11.
        bool render;
    };
    // The stitch is what a case costs: one stitched row goes from the plain
    // save on to the saves that only add to it (a hotspot, then a render);
    // the level-3 case, a stitch left as a render leaves it, has its own.
    std::unique_ptr<vdr::ProjectDocument> carried;
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, false}, Case{3, false, false},
                         Case{4, true, false}, Case{4, true, true}}) {
        SCOPED_TRACE("save level " + std::to_string(c.level) + (c.render ? " rendered" : ""));
        const bool stitch = c.level >= 2;
        std::unique_ptr<vdr::ProjectDocument> own;
        if (!stitch)
            own = loadedViews();
        else if (c.level == 3)
            own = stitched();
        else if (!carried)
            carried = stitched();
        vdr::ProjectDocument* doc = own ? own.get() : carried.get();
        auto& p = dynamic_cast<PanoramaSingleRow&>(*doc->panorama);
        if (!stitch)
            doc->options.layout.layoutValid = c.level == 1 ? 1 : 0;
        ASSERT_EQ(doc->state.stage, stitch ? 10 : 1);
        if (c.level == 3) {
            // As a render leaves it: the rendered crop is the current one.
            doc->state.stage = 11;
            for (int k = 0; k < 4; ++k)
                p.renderedCropQuad[k] = p.cropQuad[k];
            p.renderedShift = p.outputShift;
        }
        if (c.render) {
            // The crop a render takes, as the render settings set it.
            p.updateBounds(doc->options.layout.fullCircle);
            // On the grid of the file's fixed point (1/256 pixel), which a
            // crop anywhere else leaves only once.
            for (auto& corner : p.cropQuad) {
                corner.x = std::trunc(corner.x * 256.0) / 256.0;
                corner.y = std::trunc(corner.y * 256.0) / 256.0;
            }
            ASSERT_TRUE(p.renderToFile({}));
            ASSERT_EQ(doc->state.stage, 12);
        }
        if (c.hotspot && p.hotspots->items.empty()) {
            auto spot = std::make_unique<vdr::HotspotEntry>();
            spot->kind = 1;
            spot->x = 0.5;
            p.hotspots->add(std::move(spot));
        }
        const std::wstring first = folder + L"first.krv";
        ASSERT_TRUE(vdr::saveProject(first, doc));
        EXPECT_EQ(uint8_t(fileBytes(first)[5]), c.level);

        vdr::ProjectDocument loaded(L"loaded", 1, 0, nullptr);
        int level = -1;
        ASSERT_EQ(vdr::loadProject(first, &loaded, level, nullptr, {}, true), 0);
        EXPECT_EQ(level, c.level);
        auto& back = dynamic_cast<PanoramaSingleRow&>(*loaded.panorama);
        EXPECT_EQ(loaded.state.stage, c.level == 3 || c.render ? 11 : (stitch ? 10 : 1));
        EXPECT_EQ(loaded.options.layout.layoutValid, c.level >= 1 ? 1 : 0);
        ASSERT_EQ(back.images.size(), p.images.size());
        ASSERT_EQ(back.pairs.size(), p.pairs.size());
        for (size_t i = 0; i < p.images.size() && stitch; ++i) {
            EXPECT_EQ(back.images[i]->workImage->overlapWidth, p.images[i]->workImage->overlapWidth) << i;
            EXPECT_EQ(back.images[i]->workImage->roll, p.images[i]->workImage->roll) << i;
        }
        for (size_t i = 0; i < p.pairs.size(); ++i) {
            ASSERT_EQ(back.pairs[i]->tiles.size(), p.pairs[i]->tiles.size()) << i;
            for (size_t k = 0; k < p.pairs[i]->tiles.size(); ++k)
                EXPECT_EQ(back.pairs[i]->tiles[k].dx, p.pairs[i]->tiles[k].dx) << i << " " << k;
            EXPECT_EQ(back.pairs[i]->blendStart, p.pairs[i]->blendStart) << i;
            EXPECT_EQ(back.pairs[i]->blendEnd, p.pairs[i]->blendEnd) << i;
        }
        EXPECT_EQ(back.hotspots->items.size(), c.hotspot ? 1u : 0u);

        const std::wstring second = folder + L"second.krv";
        ASSERT_TRUE(vdr::saveProject(second, &loaded));
        // The stored thumbnail is a picture of the work images as they are
        // at the save, which a load rebuilds rather than restores.
        const std::string a = korvane::test::withoutThumbnail(fileBytes(first));
        const std::string b = korvane::test::withoutThumbnail(fileBytes(second));
        EXPECT_TRUE(a == b) << "the loaded row saves differently from byte "
                            << korvane::test::firstDifference(a, b) << " of " << a.size();
    }
}

// A view's roll is stored in the image record's last spare value, which
// files from before it hold 0 in and other writers may fill with any value:
// one no warp can take (not a number, or a turn beyond any tripod's) is read
// as no roll, with a note, and the project loads.
TEST_F(SingleRowProject, ARollNoWarpCanTakeIsReadAsNoRollWithANote)
{
    // A roll of its own, whose bytes the file holds once; the stored stitch
    // takes it as it is.
    const double marked = 0.3713579;
    auto doc = stitched();
    doc->panorama->images[1]->workImage->roll = marked;
    const std::wstring path = folder + L"rolled.krv";
    ASSERT_TRUE(vdr::saveProject(path, doc.get()));
    const std::string bytes = fileBytes(path);
    const std::string mark(reinterpret_cast<const char*>(&marked), sizeof marked);
    const size_t at = bytes.find(mark);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(mark, at + 1), std::string::npos);
    std::vector<std::wstring> notes;
    const vdr::UiInterfaceCallbacks saved = vdr::uiCallbacks->ui;
    vdr::uiCallbacks->ui.criticalBox = [&notes](const wchar_t* text, const wchar_t*) {
        notes.emplace_back(text);
        return 0;
    };
    const struct {
        const char* name;
        double stored, read;
        bool noted;
    } cases[] = {
        {"a roll of its own", marked, marked, false},
        {"at the limit", -45.0, -45.0, false},
        {"not a number", std::nan(""), 0.0, true},
        {"infinite", HUGE_VAL, 0.0, true},
        {"past the limit", 46.0, 0.0, true},
        {"a quarter turn", -90.0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed = bytes;
        changed.replace(at, sizeof c.stored, reinterpret_cast<const char*>(&c.stored), sizeof c.stored);
        const std::wstring changedPath = folder + L"stored-roll.krv";
        std::ofstream(vdr::platform::toNativePath(changedPath), std::ios::binary | std::ios::trunc) << changed;
        vdr::ProjectDocument loaded(L"loaded", 1, 0, nullptr);
        int level = -1;
        notes.clear();
        ASSERT_EQ(vdr::loadProject(changedPath, &loaded, level, nullptr, {}, true), 0);
        EXPECT_EQ(loaded.panorama->images[1]->workImage->roll, c.read);
        ASSERT_EQ(notes.size(), c.noted ? 1u : 0u);
        if (c.noted)
            EXPECT_NE(notes[0].find(L"1 Bild(er)"), std::wstring::npos);
    }
    vdr::uiCallbacks->ui = saved;
}

} // namespace

} // namespace singlerowprojecttest
