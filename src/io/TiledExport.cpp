#include "io/TiledExport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/Helpers.h"
#include "image/ImageScaling.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/JpegTileWriter.h"
#include "platform/StagedOutputs.h"
#include "threading/ThreadPool.h"

namespace vdr {

using KvRenderer::StreamImage;

// ---- Plan ---------------------------------------------------------------------------

int tileLevelPlan(int width, int height, int& levels, bool cube, double hfov, int& faceEdge)
{
    constexpr double kQuarterPi = 0.78539816339744830962;
    const double edge = 2.0 * double(width) / hfov / std::tan(kQuarterPi);
    // A zero or unusable hfov gives no face (only cube pyramids use it).
    faceEdge = edge >= 0.0 && edge < 2147483647.0 ? int(edge) : 0;
    if (cube) {
        width = faceEdge;
        height = faceEdge;
    }
    int64_t s = std::min(width, height);
    int64_t l = std::max(width, height);
    levels = 1;
    while (s >= 1024 && s * l > 409600) {
        s = (s + 1) / 2;
        l = (l + 1) / 2;
        ++levels;
    }
    return int(std::max<int64_t>(s, 512));
}

int buildTileLevels(std::vector<TileLevel>& levels, int width, int height, bool cube, double hfov)
{
    levels.clear();
    int count = 0;
    int face = 0;
    const int tile = tileLevelPlan(width, height, count, cube, hfov / 180.0 * M_PI, face);
    int w = width;
    int h = height;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const int x = cube ? face : w;
        const int y = cube ? face : h;
        TileLevel level{tile, w, h, (x + tile - 1) / tile, (y + tile - 1) / tile, face};
        levels.push_back(level);
        total += level.columns * level.rows;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        face = (face + 1) / 2;
    }
    return total;
}

// ---- Names -------------------------------------------------------------------------

TileNamePattern TileNamePattern::forPyramid(const std::wstring& basePart, bool cube, int largestCount)
{
    TileNamePattern p;
    p.basePart = basePart;
    p.cube = cube;
    p.digits = largestCount <= 10 ? 1 : largestCount <= 100 ? 2 : largestCount <= 9999 ? 4 : 6;
    return p;
}

const wchar_t* TileNamePattern::numbering() const
{
    switch (digits) {
    case 1:
        return L"_%d_%d.jpg";
    case 2:
        return L"_%02d_%02d.jpg";
    case 4:
        return L"_%04d_%04d.jpg";
    default:
        return L"_%06d_%06d.jpg";
    }
}

const wchar_t* TileNamePattern::viewerNumbering() const
{
    switch (digits) {
    case 1:
        return L"_%y_%x.jpg";
    case 2:
        return L"_%0y_%0x.jpg";
    case 4:
        return L"_%000y_%000x.jpg";
    default:
        return L"_%00000y_%00000x.jpg";
    }
}

std::wstring TileNamePattern::fileName(int level, const std::wstring& face, int row, int column) const
{
    // Only the numbering is a format; the base part is appended as it is.
    wchar_t numbers[64];
    std::swprintf(numbers, 64, numbering(), row, column);
    return basePart + L"_t_" + std::to_wstring(level) + face + numbers;
}

std::wstring TileNamePattern::viewerName(int level, const std::wstring& face) const
{
    return basePart + L"_t_" + std::to_wstring(level) + face + viewerNumbering();
}

void clearTileFolder(std::wstring folder)
{
    platform::removeListedOutputs(folder);
}

// ---- Flat tiles ---------------------------------------------------------------------

int ttiledImageExport::tilesPlanned = 0;
std::atomic<int> ttiledImageExport::tilesWritten{0};
std::atomic<int> ttiledImageExport::firstWriteError{0};

namespace {
std::mutex writeFailureMutex;
std::string firstWriteFailure;
} // namespace

void ttiledImageExport::noteWriteError(int error)
{
    int none = 0;
    if (!firstWriteError.compare_exchange_strong(none, error != 0 ? error : EIO))
        return;
    // The JPEG library's own words of the first failed tile, on the thread
    // that wrote it.
    std::lock_guard<std::mutex> lock(writeFailureMutex);
    firstWriteFailure = lastJpegTileFailure();
}

std::string ttiledImageExport::takeWriteFailure()
{
    std::lock_guard<std::mutex> lock(writeFailureMutex);
    return std::exchange(firstWriteFailure, std::string());
}

void ttiledImageExport::reportTileProgress(double)
{
    if (tilesPlanned > 0)
        uiProgressFraction(double(tilesWritten.load()) / double(tilesPlanned));
}

namespace {
std::wstring inFolder(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return name;
    return folder.back() == L'/' ? folder + name : folder + L'/' + name;
}
} // namespace

template <int32_t PixelType, class Image>
int ttiledImageExport::writeTilesFlat(const std::wstring& folder, const TileNamePattern& pattern, int tile,
                                      Image* image, int quality, int level)
{
    const int W = image->getWidth();
    const int H = image->getHeight();
    if (W <= 0 || H <= 0 || tile <= 0)
        return 1;
    const int C = (W + tile - 1) / tile;
    const int R = (H + tile - 1) / tile;
    std::atomic<bool> failed{false};
    const InternalCMS* srgb = &globalCMS();
    auto task = [&](int i) {
        const int r = i / C;
        const int c = i % C;
        const int x0 = c * tile;
        const int y0 = r * tile;
        const std::wstring name = inFolder(folder, pattern.fileName(level, std::wstring(), r + 1, c + 1));
        const int w = std::min(tile, W - x0);
        const int h = std::min(tile, H - y0);
        if (writeJpegTile<Image, PixelType>(name, w, h, uint32_t(quality), image, x0, y0, srgb, true) == 0) {
            noteWriteError(errno);
            failed.store(true);
            return;
        }
        tilesWritten.fetch_add(1);
    };
    mainPool.loop(0, R * C, task, LoopPerIndex, &ttiledImageExport::reportTileProgress, 0, 0, 0);
    return failed.load() ? 0 : 1;
}

#define KORVANE_FLAT_INSTANCE(T, I)                                                                       \
    template int ttiledImageExport::writeTilesFlat<T, I>(const std::wstring&, const TileNamePattern&, int, \
                                                         I*, int, int);
#define KORVANE_FLAT_TYPES(I)                                                                             \
    KORVANE_FLAT_INSTANCE(kPixelRgba8, I)                                                                 \
    KORVANE_FLAT_INSTANCE(kPixelRgba16, I)                                                                \
    KORVANE_FLAT_INSTANCE(kPixelRgbaHalf, I)                                                              \
    KORVANE_FLAT_INSTANCE(kPixelRgbaFloat, I)
KORVANE_FLAT_TYPES(PanoImage)
KORVANE_FLAT_TYPES(StreamImage)

bool writeLevelTiles(int layout, const std::wstring& folder, const TileNamePattern& pattern,
                     const TileLevel& level, int index, int levelCount, int quality, double hfov, double minTilt,
                     double maxTilt, int spherical, StreamImage** facePreviews, StreamImage* levelImage)
{
    if (layout == 1)
        return writeCubeLevelTiles(folder, pattern, level, index, levelCount, quality, hfov, minTilt, maxTilt,
                                   spherical, facePreviews, levelImage);
    return ttiledImageExport::writeTilesFlat<kPixelRgba8, StreamImage>(folder, pattern, level.tile, levelImage,
                                                                       quality, index + 1) == 1;
}

// ---- Thumbnail ---------------------------------------------------------------------

bool writeThumbnail(bool alsoPreview, StreamImage* levelImage, int width, int height, const std::wstring& folder,
                    const std::wstring& basePart, std::wstring referencePrefix, QJsonObject& description,
                    int quality)
{
    const int w = width > height ? 1280 : int(int64_t(width) * 1280 / height);
    const int h = width > height ? int(int64_t(height) * 1280 / width) : 1280;
    StreamImage thumb(w, h, kPixelRgba8, false, 0);
    tImageScale::scaleStreamToStream(levelImage, &thumb, CubicNormal, globalCMS(), nullptr, false,
                                     tImageScale::ProgressFunction());
    // A failed write of these images fails the export, whose page names
    // them: it is put in place whole or not at all.
    bool written = writeJpegTile<StreamImage, kPixelRgba8>(inFolder(folder, basePart + L"_thumb.jpg"), w, h,
                                                           uint32_t(quality), &thumb, 0, 0, &globalCMS(), true) == 1;
    if (!written)
        ttiledImageExport::noteWriteError(errno);
    if (alsoPreview) {
        if (writeJpegTile<StreamImage, kPixelRgba8>(inFolder(folder, basePart + L"_preview.jpg"), w, h,
                                                    uint32_t(quality), &thumb, 0, 0, &globalCMS(), true) != 1) {
            ttiledImageExport::noteWriteError(errno);
            written = false;
        }
        QJsonObject preview;
        preview[QStringLiteral("src")] = QString::fromStdWString(referencePrefix + basePart + L"_preview.jpg");
        description[QStringLiteral("preview")] = preview;
    }
    return written;
}

// ---- Driver ------------------------------------------------------------------------

namespace {

// Level 0 at the image's own size: a pixel conversion by image class and
// pixel type; another type leaves the level image as created.
template <class Image>
void convertLevelZero(Image* image, StreamImage* level, void* colourTransform,
                      const hdr::PostProcessTonemap* tonemapper)
{
    switch (image->getPixelType()) {
    case kPixelRgba8:
        ttiledImageExport::convertPixelType_mt<Image, StreamImage, PixelRgba8, PixelRgba8>(image, level,
                                                                                         colourTransform,
                                                                                         tonemapper);
        break;
    case kPixelRgba16:
        ttiledImageExport::convertPixelType_mt<Image, StreamImage, PixelRgba16, PixelRgba8>(image, level,
                                                                                          colourTransform,
                                                                                          tonemapper);
        break;
    case kPixelRgbaHalf:
        ttiledImageExport::convertPixelType_mt<Image, StreamImage, PixelRgbaHalf, PixelRgba8>(image, level,
                                                                                            colourTransform,
                                                                                            tonemapper);
        break;
    case kPixelRgbaFloat:
        ttiledImageExport::convertPixelType_mt<Image, StreamImage, PixelRgbaFloat, PixelRgba8>(image, level,
                                                                                             colourTransform,
                                                                                             tonemapper);
        break;
    default:
        break;
    }
}

QJsonObject flatLevelObject(const TileLevel& level, const std::wstring& src)
{
    QJsonObject o;
    o[QStringLiteral("width")] = level.width;
    o[QStringLiteral("height")] = level.height;
    o[QStringLiteral("tilesize")] = level.tile;
    o[QStringLiteral("src")] = QString::fromStdWString(src);
    return o;
}

// A cube level: the face edge and a "src" per face, also for faces that
// got no tiles. A face some of whose tiles a partial panorama left out
// lists the [row, column] numbers of those written under "tiles" (empty for
// a face without any), so that a browser asks for no file that is not
// there; a face with every tile has no list.
QJsonObject cubeLevelObject(const TileLevel& level, const std::wstring& referencePrefix,
                            const TileNamePattern& pattern, int number, const std::wstring& folder)
{
    QJsonObject o;
    o[QStringLiteral("width")] = level.faceEdge;
    o[QStringLiteral("height")] = level.faceEdge;
    o[QStringLiteral("tilesize")] = level.tile;
    for (const CubeFace& face : kCubeFaces) {
        QJsonObject src;
        src[QStringLiteral("src")] = QString::fromStdWString(referencePrefix + pattern.viewerName(number, face.letter));
        QJsonArray written;
        bool all = true;
        for (int row = 1; row <= level.rows; ++row)
            for (int column = 1; column <= level.columns; ++column) {
                const std::wstring name = inFolder(folder, pattern.fileName(number, face.letter, row, column));
                if (QFileInfo(QString::fromStdWString(name)).isFile())
                    written.append(QJsonArray{row, column});
                else
                    all = false;
            }
        if (!all)
            src[QStringLiteral("tiles")] = written;
        o[QLatin1String(face.key)] = src;
    }
    return o;
}

} // namespace

int ttiledImageExport::exportTiledImage(void* image, int imageKind, const std::wstring& outputFolder,
                                        const std::wstring& reference, const std::wstring& baseName,
                                        QJsonObject& params, int width, int height, int layout, int quality,
                                        double hfov, double minTilt, double maxTilt, int spherical,
                                        void* colourTransform, hdr::PostProcessTonemap* tonemapper)
{
    if (!image || width <= 0 || height <= 0)
        return 0;
    const bool cube = layout == 1;
    std::vector<TileLevel> levels;
    // For a cube the plan counts the tiles of one face.
    tilesPlanned = buildTileLevels(levels, width, height, cube, hfov);
    if (cube)
        tilesPlanned *= cubeFaceCount(hfov, minTilt, maxTilt);
    tilesWritten.store(0);
    firstWriteError.store(0);
    {
        std::lock_guard<std::mutex> lock(writeFailureMutex);
        firstWriteFailure.clear();
    }

    std::wstring parent = outputFolder;
    if (!parent.empty() && parent.back() != L'/')
        parent += L'/';
    const std::wstring full = parent + baseName + L"_tiles";
    const size_t slash = full.rfind(L'/');
    const std::wstring tilesParent = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
    const std::wstring tilesName = full.substr(tilesParent.size());
    // Nothing is written when the folder cannot be had (a file of its name
    // in the way, no permission): no tile may land anywhere else.
    const QString qParent = QString::fromStdWString(tilesParent.empty() ? std::wstring(L".") : tilesParent);
    const QFileInfo earlier(QString::fromStdWString(tilesParent + tilesName));
    if ((earlier.exists() || earlier.isSymLink()) && (!earlier.isDir() || earlier.isSymLink()))
        return 0;
    // A folder of that name that no export made is someone's: nothing in it
    // is replaced.
    std::vector<std::wstring> listed;
    if (earlier.isDir() && !platform::readOutputList(tilesParent + tilesName, listed)) {
        errno = EEXIST;
        return 0;
    }
    if (!QDir().mkpath(qParent) || !QFileInfo(qParent).isDir())
        return 0;
    // The tiles go into a staging folder beside the tile folder and replace
    // it only when every tile was written: a failed or killed export leaves
    // the earlier tiles as they were, and the next export removes what a
    // killed one left.
    platform::StagedOutputs staged;
    if (!staged.open(tilesParent, tilesName))
        return 0;
    const std::wstring folder = staged.path() + tilesName;
    if (!QDir().mkpath(QString::fromStdWString(folder)))
        return 0;
    const std::wstring referencePrefix = reference + baseName + L"_tiles/";
    const std::wstring basePart = fileNamePart(baseName);

    QJsonObject description;
    description[QStringLiteral("projection")] = cube ? QStringLiteral("cubic") : QStringLiteral("planar");
    description[QStringLiteral("multilevel")] = levels.size() > 1;
    description[QStringLiteral("baseindex")] = 1;
    const TileNamePattern pattern =
        TileNamePattern::forPyramid(basePart, cube, std::max(levels[0].columns, levels[0].rows));

    // The export's own tone mapper over the caller's settings, encoding to
    // sRGB through a private copy of the global converter: the caller's tone
    // mapper and its converter are shared with other threads and stay as
    // they are.
    std::unique_ptr<InternalCMS> srgbCopy;
    std::unique_ptr<hdr::PostProcessTonemap> tonemap;
    if (tonemapper) {
        srgbCopy = std::make_unique<InternalCMS>(globalCMS());
        tonemap = std::make_unique<hdr::PostProcessTonemap>(tonemapper->settings, tonemapper->hdrMode,
                                                            srgbCopy.get());
    }

    bool failed = false;
    bool thumbnailWritten = false;
    StreamImage* facePreviews[6] = {};
    std::unique_ptr<StreamImage> previous;
    const int last = int(levels.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const TileLevel& L = levels[size_t(i)];
        auto current = std::make_unique<StreamImage>(L.width, L.height, kPixelRgba8, false, 0);
        if (i > 0) {
            tImageScale::scaleStreamToStream(previous.get(), current.get(), Bilinear, globalCMS(), nullptr, false,
                                             tImageScale::ProgressFunction());
        } else {
            auto* props = static_cast<tbaseImageProperties*>(
                imageKind == 0 ? static_cast<tbaseImageProperties*>(static_cast<PanoImage*>(image))
                               : static_cast<tbaseImageProperties*>(static_cast<StreamImage*>(image)));
            if (props->getWidth() == L.width && props->getHeight() == L.height) {
                if (imageKind == 0)
                    convertLevelZero(static_cast<PanoImage*>(image), current.get(), colourTransform, tonemap.get());
                else
                    convertLevelZero(static_cast<StreamImage*>(image), current.get(), colourTransform,
                                     tonemap.get());
            } else if (imageKind == 0) {
                resampleImage(static_cast<PanoImage*>(image), current.get(), Bilinear, globalCMS(), tonemap.get(),
                              false, std::function<void(double)>());
            } else {
                tImageScale::scaleStreamToStream(static_cast<StreamImage*>(image), current.get(), Bilinear,
                                                 globalCMS(), tonemap.get(), false,
                                                 tImageScale::ProgressFunction());
            }
        }
        if (!writeLevelTiles(layout, folder, pattern, L, i, last + 1, quality, hfov, minTilt, maxTilt, spherical,
                             facePreviews, current.get()))
            failed = true;
        if (!thumbnailWritten && (std::max(L.width, L.height) < 2560 || i == last)) {
            if (!writeThumbnail(!cube, current.get(), L.width, L.height, folder, basePart, referencePrefix,
                                description, quality))
                failed = true;
            thumbnailWritten = true;
        }
        previous = std::move(current);
    }

    if (cube && !writeCubePreview(facePreviews, folder, basePart, referencePrefix, description, quality))
        failed = true;
    for (StreamImage*& left : facePreviews) {
        delete left;
        left = nullptr;
    }

    QJsonArray bitmaps;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (cube)
            bitmaps.append(cubeLevelObject(levels[i], referencePrefix, pattern, int(i) + 1, folder));
        else
            bitmaps.append(flatLevelObject(levels[i], referencePrefix + pattern.viewerName(int(i) + 1, L"")));
    }
    description[QStringLiteral("bitmap")] = bitmaps;
    uiProgressFraction(1.0);
    params[QStringLiteral("image")] = description;
    // The new tiles join the earlier folder; of its files only those its
    // list names are replaced or removed.
    if (!failed && staged.commit({{tilesName, true}}))
        return 1;
    if (!failed)
        noteWriteError(staged.error());
    staged.discard();
    // The caller learns why, as from a failed system call.
    errno = firstWriteError.load();
    return 0;
}

} // namespace vdr
