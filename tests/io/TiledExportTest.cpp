#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/ImageScaling.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/JpegTileWriter.h"
#include "io/TiledExport.h"
#include "io/TiledExportTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "platform/MessageCode.h"
#include "platform/StagedOutputs.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

using korvane::test::decodeJpeg;
using korvane::test::DecodedJpeg;
using korvane::test::entries;
using korvane::test::exists;
using korvane::test::fileBytes;
using korvane::test::withoutMarkCode;
using korvane::test::freshFolder;
using korvane::test::makeStream;
using korvane::test::smoothPattern;
using KvRenderer::StreamImage;
using vdr::PanoImage;
using vdr::TileLevel;
using vdr::TileNamePattern;
using vdr::ttiledImageExport;

class TiledExport : public korvane::test::StreamImageTestBase {};

// ---- Plan and names -----------------------------------------------------------------

struct PlanCase {
    const char* name;
    int width, height;
    bool cube;
    double hfov;
    int tile;
    int faceEdge; // 0: not checked
    std::vector<std::array<int, 4>> levels; // width (face edge for a cube), height, columns, rows
    int total;
};

TEST(TiledExportPlan, LevelsTilesAndTotals)
{
    const PlanCase cases[] = {
        {"8000x4000", 8000, 4000, false, 360, 1000, 0, {{8000, 4000, 8, 4}, {4000, 2000, 4, 2}, {2000, 1000, 2, 1}}, 42},
        {"12000x2000", 12000, 2000, false, 360, 1000, 0, {{12000, 2000, 12, 2}, {6000, 1000, 6, 1}}, 30},
        {"100000x3000", 100000, 3000, false, 360, 750, 0,
         {{100000, 3000, 134, 4}, {50000, 1500, 67, 2}, {25000, 750, 34, 1}}, 704},
        {"1000x600", 1000, 600, false, 360, 600, 0, {{1000, 600, 2, 1}}, 2},
        {"1023x5000", 1023, 5000, false, 360, 1023, 0, {{1023, 5000, 1, 5}}, 5},
        {"400x300", 400, 300, false, 360, 512, 0, {{400, 300, 1, 1}}, 1},
        {"smaller side 1024 halves", 3000, 1024, false, 360, 512, 0, {{3000, 1024, 6, 2}, {1500, 512, 3, 1}}, 15},
        {"smaller side 1023 stays", 3000, 1023, false, 360, 1023, 0, {{3000, 1023, 3, 1}}, 3},
        {"cube 8000", 8000, 4000, true, 360, 637, 2546, {{2546, 2546, 4, 4}, {1273, 1273, 2, 2}, {637, 637, 1, 1}}, 21},
        {"cube 20000", 20000, 10000, true, 360, 796, 6366,
         {{6366, 6366, 8, 8}, {3183, 3183, 4, 4}, {1592, 1592, 2, 2}, {796, 796, 1, 1}}, 85},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TileLevel> levels;
        EXPECT_EQ(vdr::buildTileLevels(levels, c.width, c.height, c.cube, c.hfov), c.total);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(levels[i].tile, c.tile);
            EXPECT_EQ(c.cube ? levels[i].faceEdge : levels[i].width, c.levels[i][0]);
            EXPECT_EQ(c.cube ? levels[i].faceEdge : levels[i].height, c.levels[i][1]);
            EXPECT_EQ(levels[i].columns, c.levels[i][2]);
            EXPECT_EQ(levels[i].rows, c.levels[i][3]);
        }
        if (c.faceEdge) {
            EXPECT_EQ(levels[0].faceEdge, c.faceEdge);
        }
    }
}

TEST(TiledExportPlan, NumberingFollowsTheLargestCount)
{
    struct Case {
        int n;
        const wchar_t* numbering;
        const wchar_t* viewer;
        const wchar_t* example; // level 1, row 2, column 12
    };
    const Case cases[] = {
        {8, L"_%d_%d.jpg", L"_%y_%x.jpg", L"pano_t_1_2_12.jpg"},
        {10, L"_%d_%d.jpg", L"_%y_%x.jpg", L"pano_t_1_2_12.jpg"},
        {11, L"_%02d_%02d.jpg", L"_%0y_%0x.jpg", L"pano_t_1_02_12.jpg"},
        {100, L"_%02d_%02d.jpg", L"_%0y_%0x.jpg", L"pano_t_1_02_12.jpg"},
        {101, L"_%04d_%04d.jpg", L"_%000y_%000x.jpg", L"pano_t_1_0002_0012.jpg"},
        {9999, L"_%04d_%04d.jpg", L"_%000y_%000x.jpg", L"pano_t_1_0002_0012.jpg"},
        {10000, L"_%06d_%06d.jpg", L"_%00000y_%00000x.jpg", L"pano_t_1_000002_000012.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const TileNamePattern p = TileNamePattern::forPyramid(L"pano", false, c.n);
        EXPECT_EQ(std::wstring(p.numbering()), c.numbering);
        EXPECT_EQ(std::wstring(p.viewerNumbering()), c.viewer);
        EXPECT_EQ(p.fileName(1, L"", 2, 12), c.example);
        EXPECT_EQ(p.viewerName(1, L""), std::wstring(L"pano_t_1") + c.viewer);
    }
    const TileNamePattern cube = TileNamePattern::forPyramid(L"pano", true, 4);
    EXPECT_EQ(cube.fileName(2, L"f", 1, 2), L"pano_t_2f_1_2.jpg");
    EXPECT_EQ(cube.viewerName(1, L"f"), L"pano_t_1f_%y_%x.jpg");
}

TEST(TiledExportPlan, PercentInTheBaseNameIsLiteral)
{
    const TileNamePattern p = TileNamePattern::forPyramid(L"50%_off%d%ls", false, 2);
    EXPECT_EQ(p.fileName(1, L"", 1, 1), L"50%_off%d%ls_t_1_1_1.jpg");
    EXPECT_EQ(p.viewerName(3, L""), L"50%_off%d%ls_t_3_%y_%x.jpg");
}

// Only the files the folder's own list names go, whatever the others are
// named; a folder without a list loses nothing.
TEST_F(TiledExport, ClearTileFolderDeletesOnlyTheListedFiles)
{
    const std::wstring folder = freshFolder(L"clear");
    const std::string at = vdr::platform::toNativePath(folder) + "/";
    for (const char* name : {"a.jpg", "b.JPG", "c.png"})
        std::ofstream(at + name) << "x";
    QDir().mkpath(QString::fromStdWString(folder + L"/d.jpg"));
    vdr::clearTileFolder(folder);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"a.jpg", "b.JPG", "c.png", "d.jpg"}));
    // A list of another's (here an earlier kind, without the installation's
    // code) names nothing that goes.
    std::ofstream(at + ".korvane-outputs") << std::string("Korvane output list 1\na.jpg\0c.png\0d.jpg\0", 40);
    vdr::clearTileFolder(folder);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{".korvane-outputs", "a.jpg", "b.JPG", "c.png", "d.jpg"}));
    // The program's own list: its files that carry the mark go.
    for (const char* name : {"a.jpg", "c.png"}) {
        auto image = makeStream(8, 8, vdr::kPixelRgba8, smoothPattern);
        ASSERT_EQ((vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>(folder + L"/" + vdr::platform::fromNativePath(name),
                                                                     8, 8, 90, image.get(), 0, 0, &vdr::globalCMS(),
                                                                     true)),
                  1);
    }
    std::ofstream(at + "b.JPG") << "x";
    {
        const std::string names = std::string("a.jpg\0b.JPG\0c.png\0d.jpg\0", 24);
        const auto code = vdr::platform::hmacSha256(vdr::platform::installationKey(),
                                                    std::string("Korvane output list", 20) + names);
        std::string hex;
        for (uint8_t b : code) {
            hex += "0123456789abcdef"[b >> 4];
            hex += "0123456789abcdef"[b & 15];
        }
        std::ofstream(at + ".korvane-outputs") << "Korvane output list 2\n" + hex + "\n" + names;
    }
    vdr::clearTileFolder(folder);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"b.JPG", "d.jpg"})) << "a photograph under a listed name stays";
    vdr::clearTileFolder(folder + L"/missing"); // no folder, no error
}

// ---- Flat tiles ---------------------------------------------------------------------

int maxDifferenceToPattern(const DecodedJpeg& jpeg, int x0, int y0, int scale = 1)
{
    int worst = 0;
    for (int y = 0; y < jpeg.height; ++y)
        for (int x = 0; x < jpeg.width; ++x) {
            uint8_t e[4];
            smoothPattern((x0 + x) * scale, (y0 + y) * scale, e);
            const uint8_t* p = jpeg.pixel(x, y);
            worst = std::max({worst, std::abs(p[0] - e[2]), std::abs(p[1] - e[1]), std::abs(p[2] - e[0])});
        }
    return worst;
}

// Source pattern and decoded tiles agree within this (JPEG at quality 90 on
// a smooth pattern).
constexpr int kJpegTolerance = 6;

TEST_F(TiledExport, FlatTilesCoverTheLevelWithoutPadding)
{
    struct Tile {
        int row, column, width, height;
    };
    struct Case {
        int width, height;
        std::vector<Tile> tiles;
    };
    const Case cases[] = {
        {1000, 600, {{1, 1, 512, 512}, {1, 2, 488, 512}, {2, 1, 512, 88}, {2, 2, 488, 88}}},
        {1024, 512, {{1, 1, 512, 512}, {1, 2, 512, 512}}},
        {300, 200, {{1, 1, 300, 200}}},
    };
    const TileNamePattern pattern = TileNamePattern::forPyramid(L"pano", false, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::wstring folder = freshFolder(L"flat");
        auto image = makeStream(c.width, c.height, vdr::kPixelRgba8, smoothPattern);
        const int before = ttiledImageExport::tilesWritten.load();
        EXPECT_EQ((ttiledImageExport::writeTilesFlat<vdr::kPixelRgba8, StreamImage>(folder, pattern, 512,
                                                                                    image.get(), 90, 1)),
                  1);
        EXPECT_EQ(ttiledImageExport::tilesWritten.load() - before, int(c.tiles.size()));
        EXPECT_EQ(entries(folder).size(), c.tiles.size());
        for (const Tile& t : c.tiles) {
            SCOPED_TRACE(t.row * 10 + t.column);
            const DecodedJpeg jpeg = decodeJpeg(folder + L"/" + pattern.fileName(1, L"", t.row, t.column));
            ASSERT_TRUE(jpeg.ok);
            EXPECT_EQ(jpeg.width, t.width);
            EXPECT_EQ(jpeg.height, t.height);
            EXPECT_LE(maxDifferenceToPattern(jpeg, (t.column - 1) * 512, (t.row - 1) * 512), kJpegTolerance);
        }
    }
}

TEST_F(TiledExport, EmptyLevelWritesNothing)
{
    const std::wstring folder = freshFolder(L"empty");
    PanoImage image(0, 0, vdr::kPixelRgba8);
    const int before = ttiledImageExport::tilesWritten.load();
    EXPECT_EQ((ttiledImageExport::writeTilesFlat<vdr::kPixelRgba8, PanoImage>(
                  folder, TileNamePattern::forPyramid(L"pano", false, 1), 512, &image, 80, 1)),
              1);
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), before);
    EXPECT_TRUE(entries(folder).empty());
}

TEST_F(TiledExport, UncreatableTileFailsTheLevelButNotTheOthers)
{
    const std::wstring folder = freshFolder(L"blocked");
    const TileNamePattern pattern = TileNamePattern::forPyramid(L"pano", false, 2);
    QDir().mkpath(QString::fromStdWString(folder + L"/" + pattern.fileName(1, L"", 1, 2)));
    auto image = makeStream(1000, 600, vdr::kPixelRgba8, smoothPattern);
    const int before = ttiledImageExport::tilesWritten.load();
    testing::internal::CaptureStderr();
    const int result =
        ttiledImageExport::writeTilesFlat<vdr::kPixelRgba8, StreamImage>(folder, pattern, 512, image.get(), 80, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ttiledImageExport::tilesWritten.load() - before, 3);
    for (auto [r, c] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        EXPECT_TRUE(decodeJpeg(folder + L"/" + pattern.fileName(1, L"", r, c)).ok);
}

// Captures what the core shows as progress.
class ProgressCapture {
public:
    ProgressCapture()
    {
        if (!vdr::uiCallbacks)
            vdr::uiCallbacks = &vdr::coreUiCallbacks;
        saved_ = vdr::uiCallbacks->progress.setProgressFraction;
        vdr::uiCallbacks->progress.setProgressFraction = [this](double f) { values.push_back(f); };
    }
    ~ProgressCapture() { vdr::uiCallbacks->progress.setProgressFraction = saved_; }
    std::vector<double> values;

private:
    std::function<void(double)> saved_;
};

TEST_F(TiledExport, ProgressIsTilesWrittenOfTilesPlanned)
{
    ProgressCapture progress;
    ttiledImageExport::tilesPlanned = 100;
    ttiledImageExport::tilesWritten = 40;
    for (double loopFraction : {0.0, 0.3, 1.0})
        ttiledImageExport::reportTileProgress(loopFraction);
    EXPECT_EQ(progress.values, (std::vector<double>{0.4, 0.4, 0.4}));
}

// ---- Thumbnail ---------------------------------------------------------------------

TEST_F(TiledExport, ThumbnailHasALongerSideOf1280)
{
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    for (const Case& c : {Case{1000, 600, 1280, 768}, Case{600, 1000, 768, 1280}, Case{2000, 1000, 1280, 640}}) {
        SCOPED_TRACE(c.width);
        const std::wstring folder = freshFolder(L"thumb");
        auto image = makeStream(c.width, c.height, vdr::kPixelRgba8, smoothPattern);
        QJsonObject description;
        vdr::writeThumbnail(true, image.get(), c.width, c.height, folder, L"pano", L"ref/pano_tiles/", description,
                            85);
        const DecodedJpeg thumb = decodeJpeg(folder + L"/pano_thumb.jpg");
        ASSERT_TRUE(thumb.ok);
        EXPECT_EQ(thumb.width, c.thumbWidth);
        EXPECT_EQ(thumb.height, c.thumbHeight);
        EXPECT_TRUE(withoutMarkCode(fileBytes(folder + L"/pano_preview.jpg")) == withoutMarkCode(fileBytes(folder + L"/pano_thumb.jpg")));
        EXPECT_EQ(description[QStringLiteral("preview")].toObject()[QStringLiteral("src")].toString(),
                  QStringLiteral("ref/pano_tiles/pano_preview.jpg"));
    }
}

// ---- Driver ------------------------------------------------------------------------

struct ExportRun {
    int result = -1;
    QJsonObject params;
    QJsonObject image() const { return params[QStringLiteral("image")].toObject(); }
};

ExportRun runExport(void* image, int kind, const std::wstring& folder, const std::wstring& base, int width,
                    int height, vdr::hdr::PostProcessTonemap* tonemapper = nullptr, int quality = 90)
{
    ExportRun run;
    run.params[QStringLiteral("view")] = QJsonObject();
    testing::internal::CaptureStderr();
    run.result = ttiledImageExport::exportTiledImage(image, kind, folder, L"", base, run.params, width, height, 2,
                                                     quality, 360.0, -90.0, 90.0, 1, nullptr, tonemapper);
    testing::internal::GetCapturedStderr();
    return run;
}

QJsonObject bitmap(const ExportRun& run, int i)
{
    return run.image()[QStringLiteral("bitmap")].toArray()[i].toObject();
}

TEST_F(TiledExport, FlatExportOfThePartsExample)
{
    const std::wstring folder = freshFolder(L"example");
    auto image = makeStream(8000, 4000, vdr::kPixelRgba8, smoothPattern);
    const ExportRun run = runExport(image.get(), 1, folder, L"pano", 8000, 4000);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(ttiledImageExport::tilesPlanned, 42);
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), 42);
    const std::wstring tiles = folder + L"/pano_tiles";
    std::vector<std::string> expected{"pano_preview.jpg", "pano_thumb.jpg"};
    const int grid[3][2] = {{8, 4}, {4, 2}, {2, 1}};
    for (int level = 1; level <= 3; ++level)
        for (int r = 1; r <= grid[level - 1][1]; ++r)
            for (int c = 1; c <= grid[level - 1][0]; ++c)
                expected.push_back("pano_t_" + std::to_string(level) + "_" + std::to_string(r) + "_" +
                                   std::to_string(c) + ".jpg");
    std::sort(expected.begin(), expected.end());
    // The folder's own list names every file the export wrote.
    std::vector<std::wstring> listed;
    ASSERT_TRUE(vdr::platform::readOutputList(tiles, listed));
    std::vector<std::wstring> wide;
    for (const std::string& name : expected)
        wide.push_back(vdr::platform::fromNativePath(name));
    EXPECT_EQ(listed, wide);
    expected.insert(expected.begin(), ".korvane-outputs");
    EXPECT_EQ(entries(tiles), expected);
    for (const wchar_t* name : {L"pano_t_1_4_8.jpg", L"pano_t_2_2_4.jpg", L"pano_t_3_1_2.jpg"}) {
        const DecodedJpeg jpeg = decodeJpeg(tiles + L"/" + name);
        ASSERT_TRUE(jpeg.ok);
        EXPECT_EQ(jpeg.width, 1000);
        EXPECT_EQ(jpeg.height, 1000);
    }
    EXPECT_LE(maxDifferenceToPattern(decodeJpeg(tiles + L"/pano_t_1_4_8.jpg"), 7000, 3000), kJpegTolerance);

    const QJsonObject d = run.image();
    EXPECT_EQ(d[QStringLiteral("projection")].toString(), QStringLiteral("planar"));
    EXPECT_EQ(d[QStringLiteral("multilevel")], QJsonValue(true));
    EXPECT_EQ(d[QStringLiteral("baseindex")], QJsonValue(1));
    ASSERT_EQ(d[QStringLiteral("bitmap")].toArray().size(), 3);
    const QJsonObject first = bitmap(run, 0);
    EXPECT_EQ(first[QStringLiteral("width")], QJsonValue(8000));
    EXPECT_EQ(first[QStringLiteral("height")], QJsonValue(4000));
    EXPECT_EQ(first[QStringLiteral("tilesize")], QJsonValue(1000));
    EXPECT_EQ(first[QStringLiteral("src")].toString(), QStringLiteral("pano_tiles/pano_t_1_%y_%x.jpg"));
    const QJsonObject last = bitmap(run, 2);
    EXPECT_EQ(last[QStringLiteral("width")], QJsonValue(2000));
    EXPECT_EQ(last[QStringLiteral("height")], QJsonValue(1000));
    EXPECT_EQ(last[QStringLiteral("tilesize")], QJsonValue(1000));
    EXPECT_EQ(last[QStringLiteral("src")].toString(), QStringLiteral("pano_tiles/pano_t_3_%y_%x.jpg"));
    EXPECT_EQ(d[QStringLiteral("preview")].toObject()[QStringLiteral("src")].toString(),
              QStringLiteral("pano_tiles/pano_preview.jpg"));
    EXPECT_TRUE(run.params.contains(QStringLiteral("view")));

    // The thumbnail comes from level 3 (2000 x 1000), the preview is the same file.
    const DecodedJpeg thumb = decodeJpeg(tiles + L"/pano_thumb.jpg");
    EXPECT_EQ(thumb.width, 1280);
    EXPECT_EQ(thumb.height, 640);
    EXPECT_TRUE(withoutMarkCode(fileBytes(tiles + L"/pano_preview.jpg")) == withoutMarkCode(fileBytes(tiles + L"/pano_thumb.jpg")));
}

TEST_F(TiledExport, EveryTileMatchesItsRegionAndOneLevelIsNotMultilevel)
{
    struct Case {
        int width, height;
        bool multilevel;
        int tile;
    };
    for (const Case& c : {Case{1000, 600, false, 600}, Case{2100, 1100, true, 550}}) {
        SCOPED_TRACE(c.width);
        const std::wstring folder = freshFolder(L"match");
        auto image = makeStream(c.width, c.height, vdr::kPixelRgba8, smoothPattern);
        const ExportRun run = runExport(image.get(), 1, folder, L"pano", c.width, c.height);
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.image()[QStringLiteral("multilevel")], QJsonValue(c.multilevel));
        const int columns = (c.width + c.tile - 1) / c.tile;
        const int rows = (c.height + c.tile - 1) / c.tile;
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col) {
                SCOPED_TRACE(r * 100 + col);
                const DecodedJpeg jpeg = decodeJpeg(folder + L"/pano_tiles/pano_t_1_" + std::to_wstring(r + 1) +
                                                    L"_" + std::to_wstring(col + 1) + L".jpg");
                ASSERT_TRUE(jpeg.ok);
                EXPECT_EQ(jpeg.width, std::min(c.tile, c.width - col * c.tile));
                EXPECT_EQ(jpeg.height, std::min(c.tile, c.height - r * c.tile));
                EXPECT_LE(maxDifferenceToPattern(jpeg, col * c.tile, r * c.tile), kJpegTolerance);
            }
    }
}

TEST_F(TiledExport, SourceOfAnotherSizeIsResampledOrScaled)
{
    auto fillPano = [](PanoImage& pano) {
        for (int y = 0; y < pano.height; ++y)
            for (int x = 0; x < pano.width; ++x)
                smoothPattern(x, y, pano.getRow(y) + size_t(x) * 4);
    };
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const std::wstring folder = freshFolder(L"resized");
        PanoImage pano(600, 360, vdr::kPixelRgba8);
        fillPano(pano);
        auto stream = makeStream(600, 360, vdr::kPixelRgba8, smoothPattern);
        StreamImage expected(1000, 600, vdr::kPixelRgba8, false, 0);
        if (kind == 0)
            vdr::resampleImage(&pano, &expected, vdr::Bilinear, vdr::globalCMS(), nullptr, false, {});
        else
            vdr::tImageScale::scaleStreamToStream(stream.get(), &expected, vdr::Bilinear, vdr::globalCMS(), nullptr,
                                                  false, {});
        void* source = kind == 0 ? static_cast<void*>(&pano) : static_cast<void*>(stream.get());
        const ExportRun run = runExport(source, kind, folder, L"pano", 1000, 600);
        EXPECT_EQ(run.result, 1);
        // The expected level written through the same writer gives the same bytes.
        const std::wstring check = folder + L"/check.jpg";
        ASSERT_EQ((vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>(check, 400, 600, 90, &expected, 600, 0,
                                                                     &vdr::globalCMS(), true)),
                  1);
        EXPECT_TRUE(withoutMarkCode(fileBytes(folder + L"/pano_tiles/pano_t_1_1_2.jpg")) == withoutMarkCode(fileBytes(check)));
    }
}

// A tile that cannot be written (here its file cannot be made): every
// further tile and level is still tried and described, but the export
// fails, so no tile folder is put in place.
class RefusedTile : public vdr::platform::FileSystem {
public:
    int createExclusive(const std::wstring& path) override
    {
        if (path.find(L"pano_t_2_1_1.jpg") != std::wstring::npos) {
            errno = EACCES;
            return -1;
        }
        return FileSystem::createExclusive(path);
    }
};

TEST_F(TiledExport, FailedTileOfLevelTwoStillWritesLevelThree)
{
    const std::wstring folder = freshFolder(L"failLevel2");
    auto image = makeStream(4200, 2200, vdr::kPixelRgba8, smoothPattern);
    RefusedTile layer;
    ExportRun run;
    {
        korvane::test::ScopedFileSystem scoped(&layer);
        run = runExport(image.get(), 1, folder, L"pano", 4200, 2200);
    }
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(ttiledImageExport::tilesPlanned, 32 + 8 + 2);
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), 41);
    EXPECT_EQ(run.image()[QStringLiteral("bitmap")].toArray().size(), 3);
    EXPECT_TRUE(entries(folder).empty()) << "no tile folder, nothing staged left";
}

TEST_F(TiledExport, NothingIsWrittenWithoutImageOrTileFolder)
{
    const std::wstring folder = freshFolder(L"nothing");
    const ExportRun none = runExport(nullptr, 1, folder, L"pano", 1000, 600);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(entries(folder).empty());
    EXPECT_FALSE(none.params.contains(QStringLiteral("image")));

    std::ofstream(vdr::platform::toNativePath(folder + L"/pano_tiles")) << "in the way";
    auto image = makeStream(300, 200, vdr::kPixelRgba8, smoothPattern);
    const ExportRun blocked = runExport(image.get(), 1, folder, L"pano", 300, 200);
    EXPECT_EQ(blocked.result, 0);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"pano_tiles"});
    EXPECT_FALSE(blocked.params.contains(QStringLiteral("image")));
}

TEST_F(TiledExport, PercentInThePageNameStaysLiteral)
{
    const std::wstring folder = freshFolder(L"percent");
    auto image = makeStream(300, 200, vdr::kPixelRgba8, smoothPattern);
    const ExportRun run = runExport(image.get(), 1, folder, L"50%_off", 300, 200);
    EXPECT_EQ(run.result, 1);
    EXPECT_TRUE(decodeJpeg(folder + L"/50%_off_tiles/50%_off_t_1_1_1.jpg").ok);
    EXPECT_EQ(bitmap(run, 0)[QStringLiteral("src")].toString(), QStringLiteral("50%_off_tiles/50%_off_t_1_%y_%x.jpg"));
}

// An HDR panorama with its tone mapper over a converter of another colour
// space: the tiles are those of a tone mapper over the sRGB converter, and
// the panorama's tone mapper, its converter and the current directory are
// as they were.
TEST_F(TiledExport, ToneMapperAndDirectoryStayAsTheyWere)
{
    const std::wstring folder = freshFolder(L"tonemap");
    auto hdr = makeStream(600, 400, vdr::kPixelRgbaHalf, [](int x, int y, uint8_t* p) {
        const float v[4] = {float(x) / 300.0f, float(y) / 200.0f, 0.5f, 1.0f};
        vdr::floatRgbaToHalf(v, reinterpret_cast<vdr::half*>(p));
    });
    vdr::TonemapSettings settings;
    int32_t hdrMode = 2;
    auto panoramaCms = std::make_unique<vdr::InternalCMS>(vdr::globalCMS());
    panoramaCms->selectColorSpace(1);
    auto panoramaTonemap = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &hdrMode, panoramaCms.get());
    const auto cmsBefore = std::make_unique<vdr::InternalCMS>(*panoramaCms);
    const QString directory = QDir::currentPath();

    const ExportRun run = runExport(hdr.get(), 1, folder, L"pano", 600, 400, panoramaTonemap.get());
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(QDir::currentPath(), directory);
    EXPECT_EQ(panoramaTonemap->cms, panoramaCms.get());
    EXPECT_EQ(std::memcmp(cmsBefore.get(), panoramaCms.get(), sizeof(vdr::InternalCMS)), 0);

    auto srgb = std::make_unique<vdr::InternalCMS>(vdr::globalCMS());
    auto srgbTonemap = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &hdrMode, srgb.get());
    StreamImage level(600, 400, vdr::kPixelRgba8, false, 0);
    ttiledImageExport::convertPixelType_mt<StreamImage, StreamImage, vdr::PixelRgbaHalf, vdr::PixelRgba8>(
        hdr.get(), &level, nullptr, srgbTonemap.get());
    const std::wstring check = folder + L"/check.jpg";
    ASSERT_EQ((vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>(check, 512, 400, 90, &level, 0, 0,
                                                                 &vdr::globalCMS(), true)),
              1);
    EXPECT_TRUE(withoutMarkCode(fileBytes(folder + L"/pano_tiles/pano_t_1_1_1.jpg")) == withoutMarkCode(fileBytes(check)));

    // The panorama's own converter would have given other tiles.
    StreamImage own(600, 400, vdr::kPixelRgba8, false, 0);
    ttiledImageExport::convertPixelType_mt<StreamImage, StreamImage, vdr::PixelRgbaHalf, vdr::PixelRgba8>(
        hdr.get(), &own, nullptr, panoramaTonemap.get());
    ASSERT_EQ((vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>(check, 512, 400, 90, &own, 0, 0,
                                                                 &vdr::globalCMS(), true)),
              1);
    EXPECT_TRUE(withoutMarkCode(fileBytes(folder + L"/pano_tiles/pano_t_1_1_1.jpg")) != withoutMarkCode(fileBytes(check)));
}

// ---- Looked at ---------------------------------------------------------------------

// 3 x 5 digit glyphs, one bit per cell, rows top first.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// A grid of 250-pixel cells, each in its own colour with its column and row
// written into it, and white lines at every cell edge: a shifted, cut or
// repeated tile shows at once.
void labelledGrid(int x, int y, uint8_t* p)
{
    const int cx = x / 250, cy = y / 250;
    p[0] = uint8_t(60 + 40 * (cx % 5));
    p[1] = uint8_t(60 + 50 * (cy % 4));
    p[2] = uint8_t(200 - 12 * cx);
    p[3] = 0;
    if (x % 250 < 2 || y % 250 < 2) {
        p[0] = p[1] = p[2] = 255;
        return;
    }
    const int lx = (x % 250 - 40) / 12, ly = (y % 250 - 40) / 12;
    if (lx < 0 || ly < 0 || ly >= 5 || x % 250 < 40 || y % 250 < 40)
        return;
    const int digitIndex = lx / 4, column = lx % 4;
    if (digitIndex > 3 || column == 3)
        return;
    const int digits[4] = {cx / 10, cx % 10, cy / 10, cy % 10};
    if (kDigits[digits[digitIndex]] >> (14 - (ly * 3 + column)) & 1)
        p[0] = p[1] = p[2] = 0;
}

TEST_F(TiledExport, LevelOneTilesPasteBackIntoTheGrid)
{
    const std::wstring folder = freshFolder(L"look");
    auto image = makeStream(4000, 2000, vdr::kPixelRgba8, labelledGrid);
    const ExportRun run = runExport(image.get(), 1, folder, L"grid", 4000, 2000, nullptr, 92);
    ASSERT_EQ(run.result, 1);
    QImage pasted(4000, 2000, QImage::Format_RGB888);
    int64_t total = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            const DecodedJpeg jpeg = decodeJpeg(folder + L"/grid_tiles/grid_t_1_" + std::to_wstring(r + 1) + L"_" +
                                                std::to_wstring(c + 1) + L".jpg");
            ASSERT_TRUE(jpeg.ok);
            ASSERT_EQ(jpeg.width, 1000);
            ASSERT_EQ(jpeg.height, 1000);
            for (int y = 0; y < 1000; ++y) {
                std::memcpy(pasted.scanLine(r * 1000 + y) + c * 3000, jpeg.pixel(0, y), 3000);
                for (int x = 0; x < 1000; ++x) {
                    uint8_t e[4];
                    labelledGrid(c * 1000 + x, r * 1000 + y, e);
                    total += std::abs(jpeg.pixel(x, y)[0] - e[2]) + std::abs(jpeg.pixel(x, y)[2] - e[0]);
                }
            }
        }
    // Mean error per channel small: a tile that is shifted by a pixel or
    // repeated would put the edges and digits far off.
    EXPECT_LT(double(total) / (4000.0 * 2000.0 * 2.0), 3.0);
    ASSERT_TRUE(pasted.save(QString::fromStdWString(folder + L"/grid_level1.png")));
    if (const char* keep = std::getenv("KORVANE_TILED_LOOK_FOLDER")) {
        const QString to = QString::fromLocal8Bit(keep);
        QDir().mkpath(to);
        for (const char* name : {"grid_level1.png", "grid_tiles/grid_thumb.jpg", "grid_tiles/grid_preview.jpg",
                                 "grid_tiles/grid_t_1_1_1.jpg", "grid_tiles/grid_t_1_2_4.jpg"}) {
            const QString from = QString::fromStdWString(folder) + "/" + name;
            const QString target = to + "/" + QFileInfo(from).fileName();
            QFile::remove(target);
            QFile::copy(from, target);
        }
    }
}

} // namespace
