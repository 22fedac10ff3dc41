// The cube layout of the tiled export: every level as six 90-degree
// rectilinear views of the level image, cut into tiles, and the strip of
// the six faces as the preview.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include <QJsonObject>
#include <QString>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "image/ImageScaling.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/JpegTileWriter.h"
#include "io/TiledExport.h"
#include "render/ProjectionParams.h"
#include "render/ProjectionWrap360.h"
#include "render/ViewPointQueries.h"
#include "threading/ThreadPool.h"

namespace vdr {

using KvRenderer::ProjectionWrap360;
using KvRenderer::StreamImage;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Where the top edge of a side face meets a face corner: atan(1 / sqrt 2).
constexpr double kFaceCornerTilt = 35.264;
// Below 35 degrees from the pole the panorama's circle on the up or down
// face may be smaller than a tile and miss all its corners.
constexpr double kSmallCapTilt = 0.6108652381980153;
constexpr int kPreviewEdge = 200;

// Tiles of one level are appended by the collections' workers.
std::mutex tileListMutex;

std::wstring inFolder(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return name;
    return folder.back() == L'/' ? folder + name : folder + L'/' + name;
}

// Yaw in [0, 2 pi) and pitch of a direction, radians.
void yawPitch(const double* direction, double& yaw, double& pitch)
{
    directionToYawPitch(direction, yaw, pitch);
    if (yaw < 0.0)
        yaw += 2.0 * kPi;
}

} // namespace

const CubeFace kCubeFaces[6] = {
    {4, L"u", "up", 0.0, -90.0},   {1, L"f", "front", 0.0, 0.0}, {3, L"b", "back", 180.0, 0.0},
    {0, L"l", "left", 270.0, 0.0}, {2, L"r", "right", 90.0, 0.0}, {5, L"d", "down", 0.0, 90.0},
};

bool cubeFaceNeeded(int index, double hfov, double minTilt, double maxTilt)
{
    const bool side = maxTilt >= -45.0 && minTilt <= 45.0;
    switch (index) {
    case 4:
        return minTilt <= -kFaceCornerTilt;
    case 1:
        return side;
    case 3:
        return hfov >= 135.0 && side;
    case 0:
        return hfov >= 225.0 && side;
    case 2:
        return hfov >= 45.0 && side;
    case 5:
        return maxTilt >= kFaceCornerTilt;
    default:
        return false;
    }
}

int cubeFaceCount(double hfov, double minTilt, double maxTilt)
{
    int count = 0;
    for (const CubeFace& face : kCubeFaces)
        count += cubeFaceNeeded(face.index, hfov, minTilt, maxTilt) ? 1 : 0;
    return count;
}

void tileFaceRect(int column, int row, int tile, int faceWidth, int faceHeight, double rect[4])
{
    rect[0] = double(column) * tile / faceWidth;
    rect[1] = double(row) * tile / faceHeight;
    rect[2] = std::min(1.0, double(column + 1) * tile / faceWidth);
    rect[3] = std::min(1.0, double(row + 1) * tile / faceHeight);
}

void faceCornerDirections(double corners[4][3], const double rect[4], int face)
{
    const double points[4][2] = {{rect[0], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[1]}, {rect[2], rect[3]}};
    for (int k = 0; k < 4; ++k) {
        const double x = points[k][0], y = points[k][1];
        double* d = corners[k];
        switch (face) {
        case 1: // front
            d[0] = x - 0.5, d[1] = y - 0.5, d[2] = 0.5;
            break;
        case 3: // back
            d[0] = 0.5 - x, d[1] = y - 0.5, d[2] = -0.5;
            break;
        case 0: // left
            d[0] = -0.5, d[1] = y - 0.5, d[2] = x - 0.5;
            break;
        case 2: // right
            d[0] = 0.5, d[1] = y - 0.5, d[2] = 0.5 - x;
            break;
        case 4: // up
            d[0] = x - 0.5, d[1] = -0.5, d[2] = y - 0.5;
            break;
        default: // down
            d[0] = x - 0.5, d[1] = 0.5, d[2] = 0.5 - y;
            break;
        }
    }
}

bool tileTouchesPanorama(int column, int row, int face, int tile, int faceWidth, int faceHeight, double minTilt,
                         double maxTilt, double hfov, double& key)
{
    double rect[4];
    tileFaceRect(column, row, tile, faceWidth, faceHeight, rect);
    double corners[4][3];
    faceCornerDirections(corners, rect, face);
    enum { TL, BL, TR, BR };
    double yaw[4], pitch[4];
    for (int k = 0; k < 4; ++k)
        yawPitch(corners[k], yaw[k], pitch[k]);
    key = *std::min_element(pitch, pitch + 4);

    if (face <= 3) {
        bool h;
        if (yaw[TL] > yaw[TR] && yaw[TL] > 1.5 * kPi && yaw[TR] < 0.5 * kPi && yaw[TR] > hfov)
            h = true; // the top edge crosses pan 0, where the panorama begins
        else
            h = yaw[TL] < yaw[TR] ? yaw[TL] < hfov : yaw[TR] < hfov;
        return h && std::min(pitch[TL], pitch[TR]) < maxTilt && std::max(pitch[BL], pitch[BR]) >= minTilt;
    }

    // Up and down: the same test with the tilt limits seen from the pole.
    const bool up = face == 4;
    bool a[4], b[4], y[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = up ? pitch[k] > minTilt : pitch[k] < maxTilt;
        b[k] = up ? pitch[k] < maxTilt : pitch[k] > minTilt;
        y[k] = yaw[k] < hfov;
    }
    bool c = false;
    if (up ? maxTilt < -kSmallCapTilt : minTilt > kSmallCapTilt) {
        // The panorama's circle on the face, widened by half.
        const double r = 0.5 * std::tan(up ? kPi / 2.0 + maxTilt : kPi / 2.0 - minTilt) * 1.5;
        c = r < rect[2] - rect[0] || r < rect[3] - rect[1];
    }
    auto any = [](auto&& predicate) {
        for (int k = 0; k < 4; ++k)
            if (predicate(k))
                return true;
        return false;
    };
    if (!any([&](int k) { return a[k]; }) || !(c || any([&](int k) { return b[k]; })))
        return false;
    if (any([&](int k) { return a[k] && y[k]; }))
        return true;
    if (any([&](int k) { return y[k] && !a[k]; }) && any([&](int k) { return a[k] && !y[k]; }))
        return true;
    if (hfov >= kPi)
        return false;
    return any([&](int k) { return a[k] && yaw[k] > 1.5 * kPi; }) &&
           any([&](int k) { return a[k] && yaw[k] > hfov && yaw[k] < hfov + kPi / 2.0; });
}

void ttiledImageExport::collectTilesCubeface(std::vector<tileRenderInfo>& tiles, int tile,
                                             ProjectionWrap360& transform, const wchar_t* letter, int face,
                                             double hfov, double minTilt, double maxTilt)
{
    const bool notFullSphere = !(hfov >= 360.0 && maxTilt - minTilt >= 180.0);
    hfov *= kDegree;
    minTilt *= kDegree;
    maxTilt *= kDegree;
    int w = 0, h = 0;
    transform.outputSize(w, h);
    if (w <= 0 || h <= 0 || tile <= 0)
        return;
    const int columns = (w + tile - 1) / tile;
    const int rows = (h + tile - 1) / tile;
    const std::wstring faceLetter = letter;
    auto task = [&](int i) {
        const int row = i / columns;
        const int column = i % columns;
        const int x = column * tile;
        const int y = row * tile;
        double key = 0.0;
        const bool visible = tileTouchesPanorama(column, row, face, tile, w, h, minTilt, maxTilt, hfov, key);
        if (notFullSphere && !visible) {
            // Left out, but done: the progress bar still reaches its end.
            tilesWritten.fetch_add(1);
            return;
        }
        const int width = std::min(tile, w - x);
        const int height = std::min(tile, h - y);
        if (width <= 0 || height <= 0)
            return;
        const std::lock_guard<std::mutex> lock(tileListMutex);
        tiles.push_back(tileRenderInfo{face, width, height, x, y, column, row, key, faceLetter});
    };
    mainPool.loop(0, columns * rows, task, LoopInterleaved, ThreadPool::ProgressFn(), 0, 0, 0);
}

bool writeCubeTiles(const std::vector<tileRenderInfo>& tiles, const std::wstring& folder, TileNamePattern pattern,
                    ProjectionWrap360* const transforms[6], int quality, int level)
{
    for (const tileRenderInfo& t : tiles) {
        ttiledImageExport::reportTileProgress(0.0);
        std::unique_ptr<StreamImage> image = transforms[t.face]->renderTile(CubicNormal, t.width, t.height, t.x, t.y);
        const std::wstring name = inFolder(folder, pattern.fileName(level, t.letter, t.row + 1, t.column + 1));
        // A tile that cannot be written ends the level: the remaining tiles
        // (each a full render) would go to the same full or locked folder.
        if (writeJpegTile<StreamImage, kPixelRgba8>(name, t.width, t.height, uint32_t(quality), image.get(), 0, 0,
                                                    &globalCMS(), true) == 0) {
            ttiledImageExport::noteWriteError(errno);
            return false;
        }
        ttiledImageExport::tilesWritten.fetch_add(1);
    }
    return true;
}

void renderFacePreview(ProjectionWrap360& transform, StreamImage** previews, int slot, int mode, bool wrap)
{
    delete previews[slot];
    previews[slot] = new StreamImage(kPreviewEdge, kPreviewEdge, kPixelRgba8, false, 0);
    transform.setOutputSize(kPreviewEdge, kPreviewEdge);
    std::unique_ptr<StreamImage> rendering = transform.renderToStreamImage(mode, wrap);
    tImageScale::scaleStreamToStream(rendering.get(), previews[slot], Bilinear, globalCMS(), nullptr, false,
                                     tImageScale::ProgressFunction());
}

bool writeCubePreview(StreamImage** previews, const std::wstring& folder, const std::wstring& basePart,
                      std::wstring referencePrefix, QJsonObject& description, int quality)
{
    StreamImage strip(6 * kPreviewEdge, kPreviewEdge, kPixelRgba8, false, 0);
    const int slot = ThreadPool::currentWorkerSlot();
    for (int i = 0; i < 6; ++i) {
        StreamImage* face = previews[i];
        if (!face)
            continue;
        for (int j = 0; j < kPreviewEdge; ++j) {
            uint8_t* to = strip.lockRow(j, false, slot);
            const uint8_t* from = face->lockRow(j, true, slot);
            std::memcpy(to + size_t(4 * kPreviewEdge * i), from, size_t(4 * kPreviewEdge));
            face->unlockRow(j);
            strip.unlockRow(j);
        }
        delete face;
        previews[i] = nullptr;
    }
    // A preview that cannot be written fails the export: a page without it
    // would be put in place.
    const bool written = writeJpegTile<StreamImage, kPixelRgba8>(inFolder(folder, basePart + L"_preview.jpg"),
                                                                 6 * kPreviewEdge, kPreviewEdge, uint32_t(quality),
                                                                 &strip, 0, 0, &globalCMS(), true) == 1;
    if (!written)
        ttiledImageExport::noteWriteError(errno);
    QJsonObject preview;
    preview[QStringLiteral("src")] = QString::fromStdWString(referencePrefix + basePart + L"_preview.jpg");
    description[QStringLiteral("preview")] = preview;
    return written;
}

// The cube branch of writeLevelTiles.
bool writeCubeLevelTiles(const std::wstring& folder, const TileNamePattern& pattern, const TileLevel& level,
                         int index, int levelCount, int quality, double hfov, double minTilt, double maxTilt,
                         int spherical, StreamImage** facePreviews, StreamImage* levelImage)
{
    const bool full360 = hfov + 0.0001 >= 360.0;
    const double ranges[4] = {0.0, hfov * kDegree, minTilt * kDegree, maxTilt * kDegree};
    std::unique_ptr<ProjectionWrap360> owned[6];
    ProjectionWrap360* transforms[6];
    for (int i = 0; i < 6; ++i) {
        owned[i] = std::make_unique<ProjectionWrap360>(levelImage, 1, nullptr, ranges,
                                                       spherical ? projectionSpherical : projectionCylindrical,
                                                       KvRenderer::Projection::ProgressFn(), nullptr);
        transforms[i] = owned[i].get();
    }
    for (const CubeFace& face : kCubeFaces) {
        transforms[face.index]->setOutputSize(level.faceEdge, level.faceEdge);
        transforms[face.index]->setView(face.yaw, face.pitch, 0.0, 90.0);
    }
    std::vector<tileRenderInfo> tiles;
    for (const CubeFace& face : kCubeFaces)
        if (cubeFaceNeeded(face.index, hfov, minTilt, maxTilt))
            ttiledImageExport::collectTilesCubeface(tiles, level.tile, *transforms[face.index], face.letter,
                                                    face.index, hfov, minTilt, maxTilt);
    // From the zenith down across all faces: the level image's rows are
    // then read in order instead of jumping between faces.
    std::sort(tiles.begin(), tiles.end(),
              [](const tileRenderInfo& a, const tileRenderInfo& b) { return a.key < b.key; });
    const bool written = writeCubeTiles(tiles, folder, pattern, transforms, quality, index + 1);
    if (index == levelCount - 1)
        for (const CubeFace& face : kCubeFaces)
            renderFacePreview(*transforms[face.index], facePreviews, face.index, Bilinear, full360);
    return written;
}

} // namespace vdr
