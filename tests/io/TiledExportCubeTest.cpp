// The cube layout of the tiled export: which faces and tiles a panorama
// needs, the order tiles are written in, a failed tile, the face views
// against the cube geometry the viewer uses, the preview strip and the
// whole export of a cube.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "color/InternalCMS.h"
#include "image/PixelTypes.h"
#include "io/TiledExport.h"
#include "io/TiledExportTestSupport.h"
#include "render/ProjectionParams.h"
#include "render/ProjectionWrap360.h"
#include "render/ViewPointQueries.h"
#include "support/Sanitizers.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

using korvane::test::decodeJpeg;
using korvane::test::DecodedJpeg;
using korvane::test::entries;
using korvane::test::exists;
using korvane::test::fileBytes;
using korvane::test::freshFolder;
using korvane::test::makeStream;
using korvane::test::smoothPattern;
using KvRenderer::ProjectionWrap360;
using KvRenderer::StreamImage;
using vdr::tileRenderInfo;
using vdr::TileNamePattern;
using vdr::ttiledImageExport;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

class TiledExportCube : public korvane::test::StreamImageTestBase {};

// A face transform of an equirectangular stream image over the whole sphere.
std::unique_ptr<ProjectionWrap360> faceTransform(StreamImage* image, const vdr::CubeFace& face, int edge,
                                                 double hfov = 360, double minTilt = -90, double maxTilt = 90)
{
    const double ranges[4] = {0.0, hfov * kDeg, minTilt * kDeg, maxTilt * kDeg};
    auto t = std::make_unique<ProjectionWrap360>(image, 1, nullptr, ranges, vdr::projectionSpherical,
                                                 KvRenderer::Projection::ProgressFn(), nullptr);
    t->setOutputSize(edge, edge);
    t->setView(face.yaw, face.pitch, 0.0, 90.0);
    return t;
}

// ---- Faces and tiles ----------------------------------------------------------------

TEST(TiledExportCubeFaces, RulesSelectTheFacesAPanoramaReaches)
{
    const struct {
        double hfov, minTilt, maxTilt;
        const char* faces; // letters of the needed faces
    } cases[] = {
        {100, -30, 30, "fr"},      {100, -40, 30, "ufr"},    {100, -30, 40, "frd"},
        {360, -36, 36, "ufblrd"},  {360, -35, 35, "fblr"},   {360, -90, 90, "ufblrd"},
        {44, -30, 30, "f"},        {135, -30, 30, "fbr"},    {225, -30, 30, "fblr"},
        {360, -90, -50, "u"},      {360, 50, 90, "d"},
    };
    for (const auto& c : cases) {
        std::string faces;
        for (const vdr::CubeFace& f : vdr::kCubeFaces)
            if (vdr::cubeFaceNeeded(f.index, c.hfov, c.minTilt, c.maxTilt))
                faces += char(f.letter[0]);
        EXPECT_EQ(faces, c.faces) << c.hfov << " " << c.minTilt << " " << c.maxTilt;
        EXPECT_EQ(vdr::cubeFaceCount(c.hfov, c.minTilt, c.maxTilt), int(std::strlen(c.faces)));
    }
}

TEST_F(TiledExportCube, NarrowBandKeepsOnlyTheSideFacesMiddleRows)
{
    auto image = makeStream(64, 32, vdr::kPixelRgba8, smoothPattern);
    for (const vdr::CubeFace& face : vdr::kCubeFaces) {
        SCOPED_TRACE(face.key);
        auto t = faceTransform(image.get(), face, 2546, 360, -10, 10);
        std::vector<tileRenderInfo> tiles;
        ttiledImageExport::tilesWritten.store(0);
        ttiledImageExport::collectTilesCubeface(tiles, 637, *t, face.letter, face.index, 360, -10, 10);
        std::set<int> rows;
        for (const tileRenderInfo& tile : tiles) {
            rows.insert(tile.row);
            EXPECT_EQ(tile.letter, face.letter);
            EXPECT_EQ(tile.width, tile.column < 3 ? 637 : 2546 - 3 * 637);
            EXPECT_EQ(tile.x, tile.column * 637);
            EXPECT_EQ(tile.y, tile.row * 637);
        }
        const bool side = face.index <= 3;
        EXPECT_EQ(tiles.size(), side ? 8u : 0u);
        EXPECT_EQ(rows, (side ? std::set<int>{1, 2} : std::set<int>{}));
        EXPECT_EQ(ttiledImageExport::tilesWritten.load(), side ? 8 : 16) << "left-out tiles count as done";
        // The face rules leave the up and down faces out altogether.
        EXPECT_EQ(vdr::cubeFaceNeeded(face.index, 360, -10, 10), side);
    }
}

TEST_F(TiledExportCube, KeysPutTheUpFaceFirst)
{
    const struct {
        int face, column, row;
        double keyDegrees;
    } cases[] = {
        {1, 0, 0, -41.81}, {0, 3, 0, -41.81}, {1, 1, 0, -45.0}, {2, 2, 0, -45.0},
        {4, 0, 0, -54.74}, {4, 3, 3, -54.74}, {4, 1, 1, -90.0}, {4, 2, 2, -90.0},
    };
    for (const auto& c : cases) {
        double key = 0.0;
        EXPECT_TRUE(vdr::tileTouchesPanorama(c.column, c.row, c.face, 637, 2546, 2546, -kPi / 2, kPi / 2, 2 * kPi, key));
        EXPECT_NEAR(key / kDeg, c.keyDegrees, 0.1) << c.face << " " << c.column << " " << c.row;
    }
    // Collected over a full sphere, every up tile sorts before every side tile.
    auto image = makeStream(64, 32, vdr::kPixelRgba8, smoothPattern);
    std::vector<tileRenderInfo> tiles;
    for (const vdr::CubeFace& face : vdr::kCubeFaces) {
        auto t = faceTransform(image.get(), face, 2546);
        ttiledImageExport::collectTilesCubeface(tiles, 637, *t, face.letter, face.index, 360, -90, 90);
    }
    ASSERT_EQ(tiles.size(), 96u);
    double lastUp = -10, firstSide = 10;
    for (const tileRenderInfo& t : tiles) {
        if (t.face == 4)
            lastUp = std::max(lastUp, t.key);
        else if (t.face != 5)
            firstSide = std::min(firstSide, t.key);
    }
    EXPECT_LT(lastUp, firstSide);
}

TEST_F(TiledExportCube, PartialPanoramaLeavesOutWhatItDoesNotReach)
{
    // Pan 0 to 100, tilt -30 to 30, four tiles across a face: the panorama
    // begins at the front face's middle, so that face's left half (pan 315
    // to 360) is not there; of the right face (pan 45 to 135) the tiles
    // right of pan 100 are not; the back face is not reached.
    const struct {
        int face, column, row;
        bool visible;
    } cases[] = {
        {1, 0, 1, false}, {1, 1, 1, true}, {1, 3, 2, true}, {2, 0, 1, true}, {2, 3, 1, false},
        {3, 1, 1, false},
        {1, 2, 0, true},  // its lower edge reaches below -30
        {4, 1, 1, false}, // the zenith
    };
    for (const auto& c : cases) {
        double key = 0.0;
        EXPECT_EQ(vdr::tileTouchesPanorama(c.column, c.row, c.face, 637, 2546, 2546, -30 * kDeg, 30 * kDeg,
                                           100 * kDeg, key),
                  c.visible)
            << c.face << " " << c.column << " " << c.row;
    }
}

TEST_F(TiledExportCube, FailedTileStopsItsLevel)
{
    const std::wstring folder = freshFolder(L"cubeFail");
    auto image = makeStream(256, 128, vdr::kPixelRgba8, smoothPattern);
    std::unique_ptr<ProjectionWrap360> owned[6];
    ProjectionWrap360* transforms[6];
    for (const vdr::CubeFace& face : vdr::kCubeFaces) {
        owned[face.index] = faceTransform(image.get(), face, 64);
        transforms[face.index] = owned[face.index].get();
    }
    const std::vector<tileRenderInfo> tiles = {
        {4, 32, 32, 0, 0, 0, 0, -1.5, L"u"},
        {1, 32, 32, 32, 0, 1, 0, -1.0, L"f"},
        {1, 32, 32, 0, 32, 0, 1, -0.5, L"f"},
    };
    // A folder of the second tile's name: its file cannot be written.
    QDir().mkpath(QString::fromStdWString(folder + L"/pano_t_2f_1_2.jpg"));
    ttiledImageExport::tilesWritten.store(0);
    ttiledImageExport::tilesPlanned = 3;
    const TileNamePattern pattern = TileNamePattern::forPyramid(L"pano", true, 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vdr::writeCubeTiles(tiles, folder, pattern, transforms, 90, 2));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(decodeJpeg(folder + L"/pano_t_2u_1_1.jpg").ok);
    EXPECT_FALSE(exists(folder + L"/pano_t_2f_2_1.jpg")) << "sorted after the failed tile: not attempted";
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), 1);

    QDir(QString::fromStdWString(folder + L"/pano_t_2f_1_2.jpg")).removeRecursively();
    ttiledImageExport::tilesWritten.store(0);
    EXPECT_TRUE(vdr::writeCubeTiles(tiles, folder, pattern, transforms, 90, 2));
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), 3);
    const DecodedJpeg second = decodeJpeg(folder + L"/pano_t_2f_1_2.jpg");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.width, 32);
    EXPECT_EQ(second.height, 32);
}

// ---- Face views ----------------------------------------------------------------------

// Pan and tilt as colours that vary smoothly and tell every direction apart
// away from the poles: red and green the cosine and sine of the pan, blue
// the tilt. Pixels are B, G, R, A.
void directionColours(int x, int y, uint8_t* p, int width, int height)
{
    const double pan = (x + 0.5) / width * 2 * kPi;
    const double tilt = (y + 0.5) / height * kPi - kPi / 2;
    p[2] = uint8_t(std::lround(127.5 + 120 * std::cos(pan)));
    p[1] = uint8_t(std::lround(127.5 + 120 * std::sin(pan)));
    p[0] = uint8_t(std::lround((tilt + kPi / 2) / kPi * 255));
    p[3] = 0;
}

void expectedColour(double yaw, double pitch, int out[3])
{
    out[0] = int(std::lround(127.5 + 120 * std::cos(yaw)));
    out[1] = int(std::lround(127.5 + 120 * std::sin(yaw)));
    out[2] = int(std::lround((pitch + kPi / 2) / kPi * 255));
}

// Every face preview shows, at each point, the direction the viewer's cube
// geometry gives that point: a mirrored or turned face fails at once.
TEST_F(TiledExportCube, FacePreviewsFollowTheCubeGeometry)
{
    auto image = makeStream(720, 360, vdr::kPixelRgba8,
                            [](int x, int y, uint8_t* p) { directionColours(x, y, p, 720, 360); });
    StreamImage* previews[6] = {};
    for (const vdr::CubeFace& face : vdr::kCubeFaces) {
        auto t = faceTransform(image.get(), face, 512);
        vdr::renderFacePreview(*t, previews, face.index, vdr::Bilinear, true);
    }
    for (int face = 0; face < 6; ++face) {
        ASSERT_NE(previews[face], nullptr);
        ASSERT_EQ(previews[face]->getWidth(), 200);
        ASSERT_EQ(previews[face]->getHeight(), 200);
        for (int py : {20, 60, 100, 140, 180})
            for (int px : {20, 60, 140, 180}) {
                const double rect[4] = {(px + 0.5) / 200, (py + 0.5) / 200, 0, 0};
                double corners[4][3];
                vdr::faceCornerDirections(corners, rect, face);
                double yaw, pitch;
                vdr::directionToYawPitch(corners[0], yaw, pitch);
                int e[3];
                expectedColour(yaw, pitch, e);
                const uint8_t* p = previews[face]->lockRow(py, true, 0) + 4 * px;
                const int got[3] = {p[2], p[1], p[0]};
                previews[face]->unlockRow(py);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], e[c], 6) << "face " << face << " at " << px << "," << py << " channel " << c;
            }
        delete previews[face];
    }
}

TEST_F(TiledExportCube, PreviewStripShowsTheFacesLeftToRight)
{
    const std::wstring folder = freshFolder(L"cubeStrip");
    // Faces l, f, r, b, u, d in colours far apart.
    const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    StreamImage* previews[6];
    for (int i = 0; i < 6; ++i)
        previews[i] = makeStream(200, 200, vdr::kPixelRgba8, [&](int, int, uint8_t* p) {
                          p[0] = colours[i][2], p[1] = colours[i][1], p[2] = colours[i][0], p[3] = 0;
                      }).release();
    QJsonObject description;
    vdr::writeCubePreview(previews, folder, L"pano", L"ref/", description, 95);
    for (StreamImage* p : previews)
        EXPECT_EQ(p, nullptr) << "the strip frees the face previews";
    EXPECT_EQ(description[QStringLiteral("preview")].toObject()[QStringLiteral("src")].toString(),
              QStringLiteral("ref/pano_preview.jpg"));
    const DecodedJpeg strip = decodeJpeg(folder + L"/pano_preview.jpg");
    ASSERT_TRUE(strip.ok);
    ASSERT_EQ(strip.width, 1200);
    ASSERT_EQ(strip.height, 200);
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(strip.pixel(200 * i + 100, 100)[c], colours[i][c], 8) << "face " << i;
}

// ---- Whole export ---------------------------------------------------------------------

struct CubeRun {
    int result = -1;
    QJsonObject params;
    QJsonObject image() const { return params[QStringLiteral("image")].toObject(); }
};

CubeRun runCube(StreamImage* image, const std::wstring& folder, const std::wstring& base, int width, int height,
                double hfov, double minTilt, double maxTilt, int quality = 90)
{
    CubeRun run;
    run.params[QStringLiteral("view")] = QJsonObject();
    testing::internal::CaptureStderr();
    run.result = ttiledImageExport::exportTiledImage(image, 1, folder, L"", base, run.params, width, height, 1,
                                                     quality, hfov, minTilt, maxTilt, 1, nullptr, nullptr);
    testing::internal::GetCapturedStderr();
    return run;
}

// The figures of one whole cube export: the source size and what the
// level plan makes of it.
struct CubeExample {
    int width, height;
    int levels, faceEdge, tile;
    int grid;                // tiles a side at level 1
    const char *inner, *corner; // a whole tile and the cut last one of the front at level 1
};

// The release run exports the drivers' example, 8000 x 4000: three levels,
// faces of 2546 in tiles of 637. Under the sanitizers, where the six faces'
// resampling and encoding of the 8000 x 4000 source takes most of a minute,
// a quarter of it goes through the same levels, cut tiles and preview
// strip: 4000 x 2000, faces of 1273 in tiles of 637 on two levels.
constexpr CubeExample kCubeExample = korvane::test::kSanitized
                                         ? CubeExample{4000, 2000, 2, 1273, 637, 2, "pano_t_1f_1_1.jpg", "pano_t_1f_2_2.jpg"}
                                         : CubeExample{8000, 4000, 3, 2546, 637, 4, "pano_t_1f_2_3.jpg", "pano_t_1f_4_4.jpg"};

TEST_F(TiledExportCube, CubeExportOfTheDriversExample)
{
    const CubeExample& e = kCubeExample;
    const std::wstring folder = freshFolder(L"cubeExample");
    auto image = makeStream(e.width, e.height, vdr::kPixelRgba8, smoothPattern);
    const CubeRun run = runCube(image.get(), folder, L"pano", e.width, e.height, 360, -90, 90);
    // Each level halves the face: one tile a side at the last.
    int perFace = 0;
    for (int level = 0, side = e.grid; level < e.levels; ++level, side = (side + 1) / 2)
        perFace += side * side;
    EXPECT_EQ(perFace, korvane::test::kSanitized ? 4 + 1 : 16 + 4 + 1);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(ttiledImageExport::tilesPlanned, 6 * perFace);
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), 6 * perFace);
    const QJsonObject description = run.image();
    EXPECT_EQ(description[QStringLiteral("projection")].toString(), QStringLiteral("cubic"));
    EXPECT_TRUE(description[QStringLiteral("multilevel")].toBool());
    const QJsonArray bitmaps = description[QStringLiteral("bitmap")].toArray();
    ASSERT_EQ(bitmaps.size(), e.levels);
    const QJsonObject level0 = bitmaps[0].toObject();
    EXPECT_EQ(level0[QStringLiteral("width")].toInt(), e.faceEdge);
    EXPECT_EQ(level0[QStringLiteral("height")].toInt(), e.faceEdge);
    EXPECT_EQ(level0[QStringLiteral("tilesize")].toInt(), e.tile);
    for (const char* key : {"front", "back", "left", "right", "up", "down"})
        EXPECT_TRUE(level0[QLatin1String(key)].toObject().contains(QStringLiteral("src"))) << key;
    EXPECT_EQ(level0[QStringLiteral("front")].toObject()[QStringLiteral("src")].toString(),
              QStringLiteral("pano_tiles/pano_t_1f_%y_%x.jpg"));
    EXPECT_EQ(bitmaps[e.levels - 1].toObject()[QStringLiteral("down")].toObject()[QStringLiteral("src")].toString(),
              QStringLiteral("pano_tiles/pano_t_%1d_%y_%x.jpg").arg(e.levels));
    EXPECT_EQ(description[QStringLiteral("preview")].toObject()[QStringLiteral("src")].toString(),
              QStringLiteral("pano_tiles/pano_preview.jpg"));

    // 96 tiles at level 1 of the example, 16 per face, the last column and
    // row cut.
    const std::wstring tiles = folder + L"/pano_tiles/";
    int levelOne = 0;
    for (const vdr::CubeFace& face : vdr::kCubeFaces)
        for (int r = 1; r <= e.grid; ++r)
            for (int c = 1; c <= e.grid; ++c)
                levelOne += exists(tiles + L"pano_t_1" + face.letter + L"_" + std::to_wstring(r) + L"_" +
                                   std::to_wstring(c) + L".jpg");
    EXPECT_EQ(levelOne, 6 * e.grid * e.grid);
    const DecodedJpeg front = decodeJpeg(tiles + QString(e.inner).toStdWString());
    ASSERT_TRUE(front.ok);
    EXPECT_EQ(front.width, e.tile);
    const DecodedJpeg corner = decodeJpeg(tiles + QString(e.corner).toStdWString());
    ASSERT_TRUE(corner.ok);
    EXPECT_EQ(corner.width, e.faceEdge - (e.grid - 1) * e.tile);
    EXPECT_EQ(corner.height, e.faceEdge - (e.grid - 1) * e.tile);
    EXPECT_LT(corner.width, e.tile) << "the last tile is cut";
    const DecodedJpeg strip = decodeJpeg(tiles + L"pano_preview.jpg");
    EXPECT_EQ(strip.width, 1200);
    EXPECT_EQ(strip.height, 200);
    const DecodedJpeg thumb = decodeJpeg(tiles + L"pano_thumb.jpg");
    EXPECT_EQ(thumb.width, 1280);
    EXPECT_EQ(thumb.height, 640);
}

TEST_F(TiledExportCube, PartialCubeWritesOnlyTheFacesItReaches)
{
    const std::wstring folder = freshFolder(L"cubePartial");
    // Pan 0 to 100 over tilt -30 to 30, 1200 x 720: face edge 1375, two
    // levels of tiles of 688, front and right only.
    auto image = makeStream(1200, 720, vdr::kPixelRgba8, smoothPattern);
    const CubeRun run = runCube(image.get(), folder, L"p", 1200, 720, 100, -30, 30);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(ttiledImageExport::tilesPlanned, 2 * (4 + 1));
    EXPECT_EQ(ttiledImageExport::tilesWritten.load(), ttiledImageExport::tilesPlanned)
        << "the tiles left out count as done";
    for (const char* name : {"p_t_1f_1_2.jpg", "p_t_1f_2_2.jpg", "p_t_1r_1_1.jpg", "p_t_1r_2_2.jpg", "p_t_2f_1_1.jpg",
                             "p_t_2r_1_1.jpg"})
        EXPECT_TRUE(exists(folder + L"/p_tiles/" + QString(name).toStdWString())) << name;
    for (const char* name : {"p_t_1b_1_1.jpg", "p_t_1l_1_1.jpg", "p_t_1u_1_1.jpg",
                             "p_t_1d_1_1.jpg", "p_t_2b_1_1.jpg"})
        EXPECT_FALSE(exists(folder + L"/p_tiles/" + QString(name).toStdWString())) << name;
    const QJsonObject level0 = run.image()[QStringLiteral("bitmap")].toArray()[0].toObject();
    EXPECT_TRUE(level0.contains(QStringLiteral("back"))) << "every face is named, also one without tiles";
    // Each face lists the tiles written where the panorama left some out,
    // so that the page asks for no other: none of the faces it does not
    // reach, all but those outside it of front and right.
    const auto listed = [&](const char* face) {
        const QJsonObject f = level0[QLatin1String(face)].toObject();
        if (!f.contains(QStringLiteral("tiles")))
            return std::string("all");
        std::string list;
        for (const QJsonValue& t : f[QStringLiteral("tiles")].toArray())
            list += std::to_string(t.toArray()[0].toInt()) + "_" + std::to_string(t.toArray()[1].toInt()) + " ";
        return list;
    };
    for (const char* face : {"back", "left", "up", "down"})
        EXPECT_EQ(listed(face), "") << face;
    for (const char* face : {"front", "right"}) {
        const std::string list = listed(face);
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 2; ++column) {
                const std::string tile = std::to_string(row) + "_" + std::to_string(column);
                const bool written = exists(folder + L"/p_tiles/p_t_1" + QString(face).left(1).toStdWString() + L"_" +
                                            QString::fromStdString(tile).toStdWString() + L".jpg");
                EXPECT_EQ(list == "all" || list.find(tile + " ") != std::string::npos, written) << face << " " << tile;
            }
    }
    // A full sphere has every tile of every face, and no list.
    const std::wstring whole = freshFolder(L"cubeWhole");
    auto sphereImage = makeStream(1200, 600, vdr::kPixelRgba8, smoothPattern);
    const CubeRun full = runCube(sphereImage.get(), whole, L"w", 1200, 600, 360, -90, 90);
    EXPECT_EQ(full.result, 1);
    for (const QJsonValue& level : full.image()[QStringLiteral("bitmap")].toArray())
        for (const char* face : {"front", "back", "left", "right", "up", "down"})
            EXPECT_FALSE(level.toObject()[QLatin1String(face)].toObject().contains(QStringLiteral("tiles"))) << face;

    // A top-row tile that cannot be written ends its level there: the
    // bottom row, sorted after it, is not attempted; the next level is.
    // The export fails, and the tiles of the run before stay as they were.
    class RefusedTile : public vdr::platform::FileSystem {
    public:
        std::atomic<int> created{0};
        int createExclusive(const std::wstring& path) override
        {
            if (path.find(L"p_t_1f_1_2.jpg") != std::wstring::npos) {
                errno = EACCES;
                return -1;
            }
            if (path.find(L".jpg") != std::wstring::npos)
                ++created;
            return FileSystem::createExclusive(path);
        }
    } layer;
    const std::string earlier = fileBytes(folder + L"/p_tiles/p_t_1f_2_2.jpg");
    CubeRun failed;
    {
        korvane::test::ScopedFileSystem scoped(&layer);
        failed = runCube(image.get(), folder, L"p", 1200, 720, 100, -30, 30);
    }
    EXPECT_EQ(failed.result, 0);
    EXPECT_LT(ttiledImageExport::tilesWritten.load(), ttiledImageExport::tilesPlanned);
    EXPECT_GT(layer.created.load(), 0) << "the other tiles were tried";
    EXPECT_EQ(fileBytes(folder + L"/p_tiles/p_t_1f_2_2.jpg"), earlier);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"p_tiles"});
}

// ---- Looked at ------------------------------------------------------------------------

// A grid of 30-degree cells over the sphere, each in its own colour, with
// white lines every 30 degrees, a black band along the horizon's first 30
// degrees of pan and a red dot at pan 90, tilt -45 (up and right).
void sphereGrid(int x, int y, uint8_t* p, int width, int height)
{
    const double pan = (x + 0.5) / width * 360.0;
    const double tilt = (y + 0.5) / height * 180.0 - 90.0;
    const int cx = int(pan / 30), cy = int((tilt + 90) / 30);
    p[0] = uint8_t(60 + 15 * cx);
    p[1] = uint8_t(60 + 30 * cy);
    p[2] = uint8_t(220 - 12 * cx);
    p[3] = 0;
    if (std::fmod(pan, 30.0) < 0.6 || std::fmod(tilt + 90.0, 30.0) < 0.6)
        p[0] = p[1] = p[2] = 255;
    if (pan < 30 && std::abs(tilt) < 2)
        p[0] = p[1] = p[2] = 0;
    if (std::hypot(pan - 90, tilt + 45) < 4)
        p[0] = 0, p[1] = 0, p[2] = 255;
}

// Pictures to look at, nothing to compare (the face geometry is checked
// above): runs only when KORVANE_TILED_LOOK_FOLDER names where to keep them.
TEST_F(TiledExportCube, GridPanoramaPreviewAndOneFaceForLooking)
{
    const char* keep = std::getenv("KORVANE_TILED_LOOK_FOLDER");
    if (!keep)
        GTEST_SKIP() << "set KORVANE_TILED_LOOK_FOLDER to keep the pictures";
    const std::wstring folder = freshFolder(L"cubeLook");
    auto image = makeStream(4000, 2000, vdr::kPixelRgba8,
                            [](int x, int y, uint8_t* p) { sphereGrid(x, y, p, 4000, 2000); });
    const CubeRun run = runCube(image.get(), folder, L"grid", 4000, 2000, 360, -90, 90, 92);
    ASSERT_EQ(run.result, 1);
    // The front face of level 1 (face edge 1273, tiles of 637) pasted back.
    const int edge = run.image()[QStringLiteral("bitmap")].toArray()[0].toObject()[QStringLiteral("width")].toInt();
    const int tile = run.image()[QStringLiteral("bitmap")].toArray()[0].toObject()[QStringLiteral("tilesize")].toInt();
    const int count = (edge + tile - 1) / tile;
    for (const wchar_t* letter : {L"f", L"u"}) {
        QImage pasted(edge, edge, QImage::Format_RGB888);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < count; ++c) {
                const DecodedJpeg jpeg = decodeJpeg(folder + L"/grid_tiles/grid_t_1" + letter + L"_" +
                                                    std::to_wstring(r + 1) + L"_" + std::to_wstring(c + 1) + L".jpg");
                ASSERT_TRUE(jpeg.ok);
                for (int y = 0; y < jpeg.height; ++y)
                    std::memcpy(pasted.scanLine(r * tile + y) + c * tile * 3, jpeg.pixel(0, y),
                                size_t(jpeg.width) * 3);
            }
        ASSERT_TRUE(pasted.save(QString::fromStdWString(folder + L"/grid_face_" + letter + L".png")));
    }
    const QString to = QString::fromLocal8Bit(keep);
    QDir().mkpath(to);
    for (const char* name : {"grid_face_f.png", "grid_face_u.png", "grid_tiles/grid_preview.jpg"}) {
        const QString from = QString::fromStdWString(folder) + "/" + name;
        const QString target = to + "/cube_" + QFileInfo(from).fileName();
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(from, target)) << name;
    }
}

} // namespace
