// The layer, series and multipage exports of a small multi-row panorama
// through the real image plug-ins, the files read back with libtiff and a
// minimal Photoshop reader; the save through the panorama and the size rule
// over the panorama's output size.

#include "PluginDriver.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/LayerExport.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "render/RenderTestSupport.h"
#include "support/CachedViews.h"
#include "support/FaultyFileSystem.h"
#include "support/TestEnvironment.h"
#include "support/TestPanorama.h"

namespace {

using korvane::test::PinholeView;
using vdr::LayerExport;
using vdr::LayerRenderSource;
using vdr::PanoramaMultiRow;
using vdr::PluginPageRecord;

std::vector<std::wstring> boxes;
int progressOpen = 0;

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

// The watched layer render: what the export asked for, and how often it
// closed the render.
struct Watch {
    int begins = 0, ends = 0;
    int32_t beginType = 0;
    bool beginInvert = false;
    std::vector<std::pair<int32_t, int32_t>> renders; // (pass, index)
    std::vector<int32_t> tileTypes;
};

void watch(LayerRenderSource& s, Watch& w)
{
    auto begin = s.begin;
    auto render = s.render;
    auto end = s.end;
    s.begin = [&w, begin](PluginPageRecord* layer, int32_t* width, int32_t* height, int32_t type, bool invert) {
        ++w.begins;
        w.beginType = type;
        w.beginInvert = invert;
        return begin(layer, width, height, type, invert);
    };
    s.render = [&w, render](int32_t index, PluginPageRecord* tile) {
        w.renders.emplace_back(LayerExport::pass, index);
        const bool ok = render(index, tile);
        w.tileTypes.push_back(tile->pixelType);
        return ok;
    };
    s.end = [&w, end] {
        ++w.ends;
        return end();
    };
}

struct PsdRect {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

struct PsdSummary {
    uint32_t width = 0, height = 0, depth = 0;
    int layers = 0;
    // Each layer's rectangle: where its pixels are not all transparent.
    std::vector<PsdRect> rects;
};

uint64_t be(const std::vector<uint8_t>& d, size_t& at, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | d.at(at++);
    return v;
}

// Header, and the layer count and rectangles of the layer section.
PsdSummary readPsd(const std::filesystem::path& path)
{
    std::vector<uint8_t> d(size_t(std::filesystem::file_size(path)));
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f)
        return {};
    EXPECT_EQ(std::fread(d.data(), 1, d.size(), f), d.size());
    std::fclose(f);
    size_t at = 0;
    PsdSummary s;
    EXPECT_EQ(be(d, at, 4), 0x38425053u);
    at += 2 + 6 + 2;
    s.height = uint32_t(be(d, at, 4));
    s.width = uint32_t(be(d, at, 4));
    s.depth = uint32_t(be(d, at, 2));
    at += 2;
    at += be(d, at, 4); // colour mode data
    at += be(d, at, 4); // resources
    be(d, at, 4);       // layer and mask section
    be(d, at, 4);       // layer info
    s.layers = std::abs(int16_t(be(d, at, 2)));
    for (int i = 0; i < s.layers; ++i) {
        PsdRect r;
        r.top = int32_t(be(d, at, 4)), r.left = int32_t(be(d, at, 4));
        r.bottom = int32_t(be(d, at, 4)), r.right = int32_t(be(d, at, 4));
        s.rects.push_back(r);
        at += size_t(be(d, at, 2)) * 6; // channel ids and lengths
        at += 12;                       // blend mode, opacity, flags
        at += be(d, at, 4);             // extra data
    }
    return s;
}

struct TiffPage {
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, format = 0;
    // The alpha of every pixel, for 16-bit RGBA pages.
    std::vector<uint16_t> alpha;
};

std::vector<TiffPage> readTiffPages(const std::filesystem::path& path)
{
    std::vector<TiffPage> pages;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(tif, nullptr) << path;
    if (!tif)
        return pages;
    do {
        TiffPage p;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &p.format);
        uint16_t samples = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        if (p.bits == 16 && samples == 4) {
            std::vector<uint16_t> row(size_t(p.width) * 4);
            for (uint32_t y = 0; y < p.height; ++y) {
                EXPECT_GE(TIFFReadScanline(tif, row.data(), y, 0), 0);
                for (uint32_t x = 0; x < p.width; ++x)
                    p.alpha.push_back(row[size_t(x) * 4 + 3]);
            }
        }
        pages.push_back(p);
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

class LayerExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pluginstest::installPluginHost(); }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }

    void SetUp() override
    {
        boxes.clear();
        progressOpen = 0;
        savedUi = vdr::uiCallbacks->ui;
        savedProgress = vdr::uiCallbacks->progress;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
            boxes.emplace_back(std::wstring(title) + L": " + text);
            return 0;
        };
        vdr::uiCallbacks->progress.beginProgress = [](int32_t) { ++progressOpen; };
        vdr::uiCallbacks->progress.endProgress = [] { --progressOpen; };
        records.options.adaptiveBlending = 0;
        records.options.fillGaps = 0;
        p.reset(new PanoramaMultiRow(L"export", 1, &records.state, &records.options, &records.metadata, {}));
        folder = std::filesystem::path(pluginstest::narrow(
            pluginstest::tempPath(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        p.reset();
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
    }

    // Three views (the first of type firstType, the others 16-bit),
    // rendered: stage 12 with a result.
    void addRenderedViews(uint32_t firstType, bool render = true)
    {
        const std::vector<PinholeView> views = {{20, 0, 0, 50}, {55, 3, 0, 50}, {90, -3, 0, 50}};
        for (size_t i = 0; i < views.size(); ++i) {
            const uint32_t type = i == 0 ? firstType : uint32_t(vdr::kPixelRgba16);
            EXPECT_TRUE(korvane::test::addSelectedView(*p, rendertest::makeView(views[i], 64, 48, int(i), type)));
        }
        p->panoramaRange.kind = vdr::kProjectionSpherical;
        p->panoramaRange.extent[0] = 0.0;
        p->panoramaRange.extent[1] = 120.0;
        p->panoramaRange.extent[2] = -30.0;
        p->panoramaRange.extent[3] = 30.0;
        records.state.stage = 10;
        if (render) {
            ASSERT_TRUE(p->renderToFile());
            ASSERT_EQ(records.state.stage, 12);
            ASSERT_NE(p->result, nullptr);
        }
    }

    std::wstring file(const std::string& name) const { return (folder / name).wstring(); }

    Records records;
    std::unique_ptr<PanoramaMultiRow> p;
    std::filesystem::path folder;
    vdr::UiInterfaceCallbacks savedUi;
    vdr::UiProgressCallbacks savedProgress;
};

// Each view covers a part of the panorama: its layer is transparent outside
// that part, so its rectangle is smaller than the canvas; the multipage
// export's page of the view is opaque over most of that rectangle and
// nowhere outside it.
void expectPagesInTheirLayersShape(const std::vector<TiffPage>& pages, const PsdSummary& psd)
{
    ASSERT_EQ(pages.size(), psd.rects.size());
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        const PsdRect& r = psd.rects[k];
        const int64_t area = int64_t(r.right - r.left) * (r.bottom - r.top);
        EXPECT_LT(area, int64_t(psd.width) * psd.height);
        const TiffPage& page = pages[k];
        ASSERT_EQ(page.alpha.size(), size_t(page.width) * page.height);
        int64_t inside = 0, outside = 0;
        for (int32_t y = 0; y < int32_t(page.height); ++y)
            for (int32_t x = 0; x < int32_t(page.width); ++x)
                if (page.alpha[size_t(y) * page.width + size_t(x)] != 0)
                    ++(x < r.left || x >= r.right || y < r.top || y >= r.bottom ? outside : inside);
        EXPECT_GT(inside, area / 2);
        EXPECT_EQ(outside, 0);
    }
}

const wchar_t* const kExportFailure = L"Fehler: Fehler beim Speichern! Bild wurde nicht gespeichert.";

// ---- Photoshop layers -----------------------------------------------------------

TEST_F(LayerExportTest, ThreeSixteenBitImagesGiveThreeLayersPerPassAndTheThirdPassClosesTheRender)
{
    addRenderedViews(vdr::kPixelRgba16);
    LayerRenderSource source = vdr::layerRenderSourceOf(*p);
    Watch w;
    watch(source, w);
    ASSERT_TRUE(vdr::exportPsdLayers(source, file("layers.psd")));
    EXPECT_EQ(w.beginType, vdr::kPixelRgba16);
    EXPECT_TRUE(w.beginInvert);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(w.renders, expected);
    EXPECT_EQ(w.ends, 1);
    EXPECT_TRUE(LayerExport::finished);
    EXPECT_EQ(LayerExport::pass, 3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(progressOpen, 0);
    const PsdSummary psd = readPsd(folder / "layers.psd");
    EXPECT_EQ(psd.layers, 3);
    EXPECT_EQ(psd.depth, 16u);
    EXPECT_EQ(int32_t(psd.width), p->result->getWidth());
    EXPECT_EQ(int32_t(psd.height), p->result->getHeight());

    ASSERT_TRUE(vdr::exportMultipageTiff(source, file("pages.tif")));
    expectPagesInTheirLayersShape(readTiffPages(folder / "pages.tif"), psd);
}

// A half-float first image: 16-bit layers and pages, while the multipage
// export asks the layer render for half pages, and every page carries the
// tile's own type.
TEST_F(LayerExportTest, HalfFirstImageGivesSixteenBitLayersAndPagesOverHalfTiles)
{
    addRenderedViews(vdr::kPixelRgbaHalf);
    {
        LayerRenderSource source = vdr::layerRenderSourceOf(*p);
        Watch w;
        watch(source, w);
        ASSERT_TRUE(vdr::exportPsdLayers(source, file("half.psd")));
        EXPECT_EQ(w.beginType, vdr::kPixelRgba16);
    }
    const PsdSummary psd = readPsd(folder / "half.psd");
    EXPECT_EQ(psd.layers, 3);
    EXPECT_EQ(psd.depth, 16u);
    {
        LayerRenderSource source = vdr::layerRenderSourceOf(*p);
        Watch w;
        watch(source, w);
        ASSERT_TRUE(vdr::exportMultipageTiff(source, file("pages.tif")));
        EXPECT_EQ(w.beginType, vdr::kPixelRgbaHalf);
        EXPECT_EQ(w.ends, 1);
        ASSERT_EQ(w.tileTypes.size(), 3u);
        for (int32_t t : w.tileTypes)
            EXPECT_EQ(t, vdr::kPixelRgbaHalf);
        const std::vector<TiffPage> pages = readTiffPages(folder / "pages.tif");
        ASSERT_EQ(pages.size(), 3u);
        for (const TiffPage& page : pages) {
            EXPECT_EQ(page.bits, 16);
            EXPECT_EQ(page.format, SAMPLEFORMAT_UINT);
            EXPECT_EQ(int32_t(page.width), p->result->getWidth());
        }
        expectPagesInTheirLayersShape(pages, psd);
    }
    EXPECT_TRUE(boxes.empty());
}

// The suppliers on their own: each page record carries its tile's type and
// rows; with no input images the end marker comes at once.
TEST(LayerExportSuppliers, PagesCarryTheTileAndNoImagesGiveTheEndMarkerAtOnce)
{
    static uint8_t row[8] = {};
    LayerRenderSource source;
    source.render = [](int32_t index, PluginPageRecord* tile) {
        *tile = PluginPageRecord{};
        tile->width = 10 + index;
        tile->height = 5;
        tile->pixelType = index == 1 ? vdr::kPixelRgbaFloat : vdr::kPixelRgbaHalf;
        tile->lockRow = [](void*, int32_t, int32_t) { return row; };
        tile->releaseRow = [](void*, int32_t) {};
        tile->context = row;
        return true;
    };
    int ends = 0;
    source.end = [&ends] {
        ++ends;
        return true;
    };
    struct Case {
        int32_t count;
        std::vector<int32_t> types; // of the pages before the marker
    };
    for (const Case& c : {Case{0, {}}, Case{2, {vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}}}) {
        SCOPED_TRACE(c.count);
        LayerExport::source = &source;
        LayerExport::imageCount = c.count;
        LayerExport::nextIndex = 0;
        for (int32_t t : c.types) {
            PluginPageRecord page;
            LayerExport::nextPage(&page);
            EXPECT_EQ(page.pixelType, t);
            EXPECT_EQ(page.context, row);
            EXPECT_NE(page.lockRow, nullptr);
            EXPECT_STREQ(page.name, "");
        }
        PluginPageRecord marker;
        marker.lockRow = [](void*, int32_t, int32_t) { return row; };
        marker.context = row;
        LayerExport::nextPage(&marker);
        EXPECT_EQ(marker.lockRow, nullptr);
        EXPECT_EQ(marker.context, nullptr);
        EXPECT_EQ(marker.pixelType, vdr::kPixelRgba8);
        EXPECT_EQ(LayerExport::nextIndex, 0);

        // The layer supplier: three passes of markers close the render once.
        LayerExport::pass = 0;
        LayerExport::finished = false;
        ends = 0;
        for (int pass = 0; pass < 3; ++pass) {
            for (int32_t i = 0; i < c.count; ++i) {
                PluginPageRecord page;
                LayerExport::nextLayer(&page);
                EXPECT_NE(page.lockRow, nullptr);
            }
            PluginPageRecord end;
            LayerExport::nextLayer(&end);
            EXPECT_EQ(end.lockRow, nullptr);
            EXPECT_EQ(end.pixelType, vdr::kPixelRgba8);
        }
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(LayerExport::finished);
    }
    LayerExport::source = nullptr;
}

// ---- Memory that runs out in the layer render's probe ------------------------------

TEST_F(LayerExportTest, MemoryThatRunsOutInTheLayerRenderGivesFalseOneBoxAndOneClose)
{
    addRenderedViews(vdr::kPixelRgba16);
    using Export = bool (*)(LayerRenderSource&, const std::wstring&);
    struct Case {
        const char* name;
        Export run;
    };
    const Case cases[] = {
        {"layers", &vdr::exportPsdLayers},
        {"series", &vdr::exportTiffSeries},
        {"pages", &vdr::exportMultipageTiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        LayerRenderSource source = vdr::layerRenderSourceOf(*p);
        Watch w;
        watch(source, w);
        bool ok = true;
        {
            vdr::testing::ScopedStorageAllocationFailure failure(1);
            ok = c.run(source, file(std::string(c.name) + ".out"));
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], kExportFailure);
        EXPECT_EQ(progressOpen, 0);
        EXPECT_EQ(w.begins, 1);
        // The render released itself before the exception; the export does
        // not close it a second time, and nothing of it is left.
        EXPECT_EQ(w.ends, 0);
        EXPECT_TRUE(w.renders.empty());
        EXPECT_FALSE(p->renderLayer(0, nullptr));
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

// ---- TIFF series ----------------------------------------------------------------

TEST(LayerExportSeries, FileNameTable)
{
    struct Case {
        const wchar_t* base;
        int32_t counter;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"pano", 0, L"pano01.tif"},
        {L"pano", 1, L"pano02.tif"},
        {L"pano.final.tif", 0, L"pano.final01.tif"},
        {L"/out/pano.tif", 99, L"/out/pano100.tif"},
        {L"/out/my.photos/pano", 0, L"/out/my.photos/pano01.tif"},
        {L"/out/.pano", 0, L"/out/.pano01.tif"},
        {L".pano.tif", 2, L".pano03.tif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::seriesFileName(c.base, c.counter), c.expected) << c.base;
    // No fixed buffer: a name the system cannot take gives no name.
    EXPECT_TRUE(vdr::seriesFileName(L"/out/" + std::wstring(PATH_MAX, L'x'), 0).empty());
    const std::wstring longest = L"/" + std::wstring(PATH_MAX - 20, L'y');
    EXPECT_EQ(vdr::seriesFileName(longest, 0), longest + L"01.tif");
}

TEST_F(LayerExportTest, SeriesWritesOneFilePerImageAndAFailingFileGivesFalseAfterAllWereTried)
{
    addRenderedViews(vdr::kPixelRgba16);
    ASSERT_TRUE(vdr::exportTiffSeries(*p, file("pano.tif")));
    EXPECT_TRUE(boxes.empty());
    for (const char* name : {"pano01.tif", "pano02.tif", "pano03.tif"}) {
        const std::vector<TiffPage> pages = readTiffPages(folder / name);
        ASSERT_EQ(pages.size(), 1u) << name;
        EXPECT_EQ(pages[0].bits, 16);
    }

    // The second file cannot be written: a folder stands in its place.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "pano02.tif");
    LayerRenderSource source = vdr::layerRenderSourceOf(*p);
    Watch w;
    watch(source, w);
    EXPECT_FALSE(vdr::exportTiffSeries(source, file("pano")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kExportFailure + (L"\n" + file("pano02.tif") + L": Is a directory"));
    EXPECT_EQ(LayerExport::seriesCounter, 3);
    EXPECT_TRUE(std::filesystem::exists(folder / "pano01.tif"));
    EXPECT_TRUE(std::filesystem::exists(folder / "pano03.tif"));
    EXPECT_EQ(w.ends, 1);
    EXPECT_EQ(progressOpen, 0);

    // A base name longer than a path may be fails every file like a write.
    boxes.clear();
    EXPECT_FALSE(vdr::exportTiffSeries(*p, file(std::string(PATH_MAX, 'x'))));
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(LayerExport::seriesCounter, 3);
}

TEST_F(LayerExportTest, SeriesBelowStageTwelveWritesNothingAndAnswersTrue)
{
    addRenderedViews(vdr::kPixelRgba16, false);
    LayerRenderSource source = vdr::layerRenderSourceOf(*p);
    Watch w;
    watch(source, w);
    EXPECT_TRUE(vdr::exportTiffSeries(source, file("pano.tif")));
    EXPECT_EQ(w.begins, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(progressOpen, 0);
}

// ---- Saving through the panorama --------------------------------------------------

// A single-row panorama of five grey 60 x 40 views overlapping by ten
// columns, each overlap shared half and half, rendered: stage 12 with a
// result.
std::unique_ptr<vdr::singlerow::PanoramaSingleRow> renderedSingleRow(Records& records)
{
    vdr::PanoramaOptions& o = records.options;
    o.layout.layoutFocalLength = 1.0e6; // every strip is its image
    o.layout.filmWidth = 36.0;
    o.layout.filmHeight = 24.0;
    o.outputScale = 1.0;
    o.workScale = 1.0;
    o.fillGaps = 1;
    auto p = std::make_unique<vdr::singlerow::PanoramaSingleRow>(L"row", 1, &records.state, &records.options,
                                                                 &records.metadata);
    for (int i = 0; i < 5; ++i) {
        auto full = std::make_unique<vdr::PanoImage>(60, 40, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 40; ++y)
            std::fill_n(full->getRow(y), 60 * 4, uint8_t(40 + 30 * i));
        EXPECT_TRUE(korvane::test::cacheAsWorkFile(*full));
        const int32_t cutLeft = i == 0 ? 0 : 5, cutRight = i == 4 ? 0 : 5;
        auto work = std::make_unique<vdr::PanoImage>(60 - cutLeft - cutRight, 40, vdr::kPixelRgba8);
        work->cutLeft = cutLeft;
        work->cutRight = cutRight;
        work->overlapWidth = i == 0 ? 0 : 10;
        auto* input = new vdr::InputImage(std::move(full));
        input->workImage = std::move(work);
        p->images.append(input);
    }
    int32_t w = 0, h = 0;
    p->canvasSize(w, h);
    p->buildPairs();
    p->cropQuad[0] = {0, 0};
    p->cropQuad[1] = {double(w), 0};
    p->cropQuad[2] = {double(w), double(h)};
    p->cropQuad[3] = {0, double(h)};
    records.state.stage = 10;
    EXPECT_TRUE(p->renderToFile(L""));
    EXPECT_EQ(records.state.stage, 12);
    return p;
}

TEST_F(LayerExportTest, ASingleRowPanoramaExportsFiveLayersAndFiveSeriesFiles)
{
    Records single;
    auto row = renderedSingleRow(single);
    ASSERT_NE(row->result, nullptr);
    vdr::PanoramaBase& panorama = *row;
    ASSERT_TRUE(vdr::exportPsdLayers(panorama, file("row.psd")));
    const PsdSummary psd = readPsd(folder / "row.psd");
    EXPECT_EQ(psd.layers, 5);
    EXPECT_EQ(int32_t(psd.width), row->result->getWidth());
    ASSERT_TRUE(vdr::exportTiffSeries(panorama, file("row.tif")));
    for (const char* name : {"row01.tif", "row02.tif", "row03.tif", "row04.tif", "row05.tif"})
        EXPECT_EQ(readTiffPages(folder / name).size(), 1u) << name;
    EXPECT_FALSE(std::filesystem::exists(folder / "row06.tif"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LayerExportTest, SaveThroughThePanoramaAnswersTheOutSlotWithoutBoxes)
{
    addRenderedViews(vdr::kPixelRgba8, false);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    vdr::PanoramaSaveOptions options;
    options.entry = host.tiffIndex;
    options.outputPixelType = vdr::kPixelRgba8;
    options.path = file("saved.tif");
    EXPECT_NE(host.savePanoramaImage(*p, nullptr, 300.0, nullptr, options), 0u);
    const std::vector<TiffPage> pages = readTiffPages(folder / "saved.tif");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].bits, 8);

    // A cancelled render and a write that fails both answer 0, quietly.
    vdr::uiCallbacks->progress.isCancelled = [] { return true; };
    options.path = file("cancelled.tif");
    EXPECT_EQ(host.savePanoramaImage(*p, nullptr, 300.0, nullptr, options), 0u);
    vdr::uiCallbacks->progress.isCancelled = nullptr;
    EXPECT_FALSE(std::filesystem::exists(folder / "cancelled.tif"));
    options.path = file("missing/folder/failed.tif");
    EXPECT_EQ(host.savePanoramaImage(*p, nullptr, 300.0, nullptr, options), 0u);
    {
        vdr::testing::ScopedStorageAllocationFailure noMemory(1);
        options.path = file("nomemory.tif");
        EXPECT_EQ(host.savePanoramaImage(*p, nullptr, 300.0, nullptr, options), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nomemory.tif"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LayerExportTest, SaveThroughThePanoramaHandsTheImageOnAndFollowsThePhotoSphereSetting)
{
    addRenderedViews(vdr::kPixelRgba8, false);
    Records single;
    auto row = renderedSingleRow(single);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    ASSERT_GE(host.jpegIndex, 0);
    vdr::PanoramaSaveOptions options;
    options.entry = host.jpegIndex;
    options.outputPixelType = vdr::kPixelRgba8;
    const bool saved = vdr::appSettings.photoSphereXmp;
    struct Case {
        const char* name;
        vdr::PanoramaBase* panorama;
        bool photoSphere;
    };
    const Case cases[] = {{"plain.jpg", p.get(), false}, {"sphere.jpg", p.get(), true}, {"row.jpg", row.get(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vdr::appSettings.photoSphereXmp = c.photoSphere;
        options.path = file(c.name);
        int32_t command = 0, width = 0;
        const auto hook = [&](int32_t given, vdr::StreamImage* image) {
            command = given;
            width = image ? image->getWidth() : -1;
        };
        int fractions = 0;
        const auto progress = [&](double) { ++fractions; };
        EXPECT_NE(host.savePanoramaImage(*c.panorama, nullptr, 300.0, nullptr, options, progress, hook), 0u);
        EXPECT_EQ(command, 1);
        EXPECT_GT(width, 0);
        EXPECT_GT(fractions, 0) << "the render and the write report through the function given";
        std::ifstream in(folder / c.name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
        if (c.panorama == p.get()) {
            EXPECT_EQ(bytes.find("GPano:ProjectionType") != std::string::npos, c.photoSphere);
        }
    }
    vdr::appSettings.photoSphereXmp = saved;
    EXPECT_TRUE(boxes.empty());
}

// ---- Whole files or none --------------------------------------------------------

// Every way the program writes a file for the user, against every fault:
// the earlier file stays byte for byte, no temporary is left, and the
// failure names the file and the system's reason.
TEST_F(LayerExportTest, AFailedWriteKeepsTheEarlierFileLeavesNoTemporaryAndNamesTheReason)
{
    using korvane::test::FaultyFileSystem;
    // The layer render uses up the views' work files: each write gets a
    // panorama of its own.
    const auto freshPanorama = [&] {
        p.reset(new PanoramaMultiRow(L"export", 1, &records.state, &records.options, &records.metadata, {}));
        addRenderedViews(vdr::kPixelRgba8);
    };
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const struct {
        const char* name;
        std::function<bool(const std::wstring&)> write;
        bool showsBox;
    } writers[] = {
        {"image save",
         [&](const std::wstring& path) {
             return host.save(p->result.get(), nullptr, -1, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0,
                              nullptr, nullptr, false, false);
         },
         true},
        {"save through the panorama",
         [&](const std::wstring& path) {
             vdr::PanoramaSaveOptions options;
             options.entry = host.tiffIndex;
             options.outputPixelType = vdr::kPixelRgba8;
             options.path = path;
             return host.savePanoramaImage(*p, nullptr, 300.0, nullptr, options) != 0;
         },
         false},
        {"layer export", [&](const std::wstring& path) { return vdr::exportPsdLayers(*p, path); }, true},
        {"multipage export", [&](const std::wstring& path) { return vdr::exportMultipageTiff(*p, path); }, true},
    };
    const struct {
        const char* name;
        FaultyFileSystem::Step step;
        int error;
        rlim_t sizeLimit; // the writer's own writes fail past it; 0 for none
    } faults[] = {
        {"read-only folder", FaultyFileSystem::Step::Create, EROFS, 0},
        {"no space at the sync", FaultyFileSystem::Step::Sync, ENOSPC, 0},
        {"rename refused", FaultyFileSystem::Step::Rename, EACCES, 0},
        {"disk full after 600 bytes", FaultyFileSystem::Step::None, EFBIG, 600},
    };
    for (const auto& writer : writers) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
            const std::wstring path = file("out.file");
            {
                std::ofstream(folder / "out.file") << "earlier";
            }
            freshPanorama();
            boxes.clear();
            FaultyFileSystem layer(fault.step, fault.error);
            bool written = false;
            {
                vdr::platform::testing::setFileSystem(&layer);
                std::optional<korvane::test::ScopedFileSizeLimit> limit;
                if (fault.sizeLimit > 0)
                    limit.emplace(fault.sizeLimit);
                written = writer.write(path);
                limit.reset();
                vdr::platform::testing::setFileSystem(nullptr);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(korvane::test::fileBytes(path), "earlier");
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string> {"out.file"});
            const std::wstring reason =
                path + L": " + vdr::platform::fromNativePath(vdr::platform::errorText(fault.error));
            EXPECT_EQ(host.lastWriteFailureText(), reason);
            if (writer.showsBox) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NE(boxes[0].find(L"\n" + reason), std::wstring::npos);
            } else {
                EXPECT_TRUE(boxes.empty());
            }
        }
        // The same write without a fault replaces the file.
        freshPanorama();
        boxes.clear();
        EXPECT_TRUE(writer.write(file("out.file"))) << writer.name;
        EXPECT_NE(korvane::test::fileBytes(file("out.file")), "earlier") << writer.name;
        EXPECT_TRUE(host.lastWriteFailureText().empty());
        std::filesystem::remove(folder / "out.file");
    }
}

class SizedPanorama : public korvane::test::TestPanorama {
public:
    bool outputSize(int& width, int& height, vdr::_tmapping*) override
    {
        width = w;
        height = h;
        return true;
    }
    int w = 0, h = 0;
};

TEST_F(LayerExportTest, CanWriteSizeAppliesTheSizeRuleToTheOutputSize)
{
    const vdr::ImagePluginHost& h = *vdr::imagePluginHost();
    struct Case {
        int32_t width, height;
        uint32_t type;
        std::vector<int32_t> writable, refused;
    };
    const Case cases[] = {
        {40000, 20000, 4,
         {h.tiffIndex, h.bigTiffIndex, h.psbIndex, h.jpegIndex, h.jpegXlIndex, h.exrIndex, h.hdrIndex, h.dngIndex},
         {h.pngIndex, h.psdIndex, h.bmpIndex}},
        {70000, 1000, 4, {h.tiffIndex, h.jpegXlIndex}, {h.jpegIndex, h.pngIndex}},
        {40000, 40000, 4, {h.bigTiffIndex, h.jpegIndex, h.dngIndex}, {h.tiffIndex, h.pngIndex}},
        {1000, 1000, 4, {h.pngIndex, h.bmpIndex, h.psdIndex}, {}},
    };
    SizedPanorama panorama;
    for (const Case& c : cases) {
        panorama.w = c.width;
        panorama.h = c.height;
        for (int32_t e : c.writable)
            EXPECT_TRUE(h.canWriteSize(e, panorama, c.type)) << c.width << "x" << c.height << " " << h.formatName(e);
        for (int32_t e : c.refused)
            EXPECT_FALSE(h.canWriteSize(e, panorama, c.type)) << c.width << "x" << c.height << " " << h.formatName(e);
    }
}

} // namespace
