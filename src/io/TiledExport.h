#pragma once

// The tiled image export: a rendered panorama as a multi-resolution pyramid
// of JPEG tiles in a tile folder beside the web page, with a thumbnail and
// a preview, described by a JSON object under "image" of the viewer's
// parameter object.
//
// Every file is written under the tile folder's full path: the export never
// changes the process's current directory, and it never writes the tone
// mapper it is given (it converts through one of its own over the same
// settings, encoding to sRGB).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QJsonObject;

namespace KvRenderer {
class ProjectionWrap360;
class StreamImage;
}

namespace vdr {

class PanoImage;
class InternalCMS;
class tbaseImageData;
namespace hdr {
class PostProcessTonemap;
}

// One pyramid level.
struct TileLevel {
    int tile = 0;     // tile edge, the same in every level of a pyramid
    int width = 0;    // level image
    int height = 0;
    int columns = 0;  // tiles per row (over the face edge for a cube)
    int rows = 0;     // tiles per column
    int faceEdge = 0; // one cube face at this level
};

// Level count and face edge into the out arguments; the tile edge as the
// result (at least 512). hfov in radians.
int tileLevelPlan(int width, int height, int& levels, bool cube, double hfov, int& faceEdge);
// Replaces `levels` with the plan's levels, level 0 first; the sum of
// columns x rows over them (one face's count for a cube). hfov in degrees.
int buildTileLevels(std::vector<TileLevel>& levels, int width, int height, bool cube, double hfov);

// The names of a pyramid's files. The base part is taken literally (a "%"
// in it is an ordinary character); only the numbering is formatted.
struct TileNamePattern {
    std::wstring basePart;
    bool cube = false;
    // Digits of the row and column numbers: 1 (unpadded), 2, 4 or 6.
    int digits = 1;

    // From the larger of level 0's column and row counts.
    static TileNamePattern forPyramid(const std::wstring& basePart, bool cube, int largestCount);
    // The numbering part of file names ("_%02d_%02d.jpg") and the one the
    // viewer expands ("_%0y_%0x.jpg").
    const wchar_t* numbering() const;
    const wchar_t* viewerNumbering() const;
    // pano_t_<level><face>_<row>_<column>.jpg, numbers from 1.
    std::wstring fileName(int level, const std::wstring& face, int row, int column) const;
    // pano_t_<level><face> and the viewer numbering.
    std::wstring viewerName(int level, const std::wstring& face) const;
};

// ---- Cube faces ----
// A face's index is its slot in the six view transforms and the face
// previews; its letter goes into tile names, its key into the description.
struct CubeFace {
    int index;
    const wchar_t* letter;
    const char* key;
    double yaw;   // degrees
    double pitch; // degrees, negative above the horizon
};
// The faces in the order their tiles are collected: up, front, back, left,
// right, down.
extern const CubeFace kCubeFaces[6];
// Whether a panorama over pan 0 to hfov and tilt minTilt to maxTilt
// (degrees) needs the face at all.
bool cubeFaceNeeded(int index, double hfov, double minTilt, double maxTilt);
int cubeFaceCount(double hfov, double minTilt, double maxTilt);

// One cube-face tile to render.
struct tileRenderInfo {
    int face = 0;
    int width = 0;  // pixels
    int height = 0;
    int x = 0;      // left pixel in the face image
    int y = 0;
    int column = 0; // 0-based
    int row = 0;
    double key = 0.0; // the smallest pitch of the tile's corners, radians: its highest point
    std::wstring letter;
};

// The tile's rectangle on the face, x0, y0, x1, y1 in [0, 1] (x to the
// right, y downwards).
void tileFaceRect(int column, int row, int tile, int faceWidth, int faceHeight, double rect[4]);
// Directions on the unit cube of the rectangle's corners (x0, y0), (x0, y1),
// (x1, y0), (x1, y1).
void faceCornerDirections(double corners[4][3], const double rect[4], int face);
// Whether the tile shows any of a panorama over pan 0 to hfov and tilt
// minTilt to maxTilt (radians); its sort key into `key` in any case.
bool tileTouchesPanorama(int column, int row, int face, int tile, int faceWidth, int faceHeight, double minTilt,
                         double maxTilt, double hfov, double& key);
// Renders and writes the tiles one after another in their order; stops at
// the first tile that cannot be written (false), counting only those that
// were.
bool writeCubeTiles(const std::vector<tileRenderInfo>& tiles, const std::wstring& folder, TileNamePattern pattern,
                    KvRenderer::ProjectionWrap360* const transforms[6], int quality, int level);
// Fills preview slot `slot` with a 200 x 200 rendering of the face's view.
void renderFacePreview(KvRenderer::ProjectionWrap360& transform, KvRenderer::StreamImage** previews, int slot,
                       int mode, bool wrap);
// The 1200 x 200 strip of the six face previews (slot i at columns 200 i),
// written as "_preview.jpg" and named under "preview"; frees the slots.
// False when the file could not be written.
bool writeCubePreview(KvRenderer::StreamImage** previews, const std::wstring& folder, const std::wstring& basePart,
                      std::wstring referencePrefix, QJsonObject& description, int quality);

// Deletes the files that the folder's own output list names (the tiles,
// thumbnail and preview that exports wrote there) and the list; every other
// file stays, whatever its name, and a folder without a list or a missing
// folder is left alone.
void clearTileFolder(std::wstring folder);

class ttiledImageExport {
public:
    // See the description of the export in the web viewer's parameter file.
    // Returns 1 when every tile of every level was written, 0 when a tile
    // was not, the image is null or the tile folder cannot be made, or
    // when a tile folder is there that no export made (errno EEXIST). The
    // tiles are made in a staging folder beside the tile folder and join it
    // only on success, replacing and then removing only the files its
    // output list names: on 0 the earlier tile folder is as it was.
    static int exportTiledImage(void* image, int imageKind, const std::wstring& outputFolder,
                                const std::wstring& reference, const std::wstring& baseName, QJsonObject& params,
                                int width, int height, int layout, int quality, double hfov, double minTilt,
                                double maxTilt, int spherical, void* colourTransform,
                                hdr::PostProcessTonemap* tonemapper);

    // The tiles of one flat level under folder + "/" + pattern's names; 1
    // when every tile was written. Failed tiles do not stop the others.
    template <int32_t PixelType, class Image>
    static int writeTilesFlat(const std::wstring& folder, const TileNamePattern& pattern, int tile,
                              Image* image, int quality, int level);

    // Every row of the source into the same row of the RGBA 8-bit
    // destination: HDR sources through the tone mapper when given (else the
    // sRGB converter), 8- and 16-bit ones reduced to 8 bits and then put
    // through the colour transform when given.
    template <class SourceImage, class DestinationImage, class SourcePixel, class DestinationPixel>
    static void convertPixelType_mt(SourceImage* source, DestinationImage* destination, void* colourTransform,
                                    const hdr::PostProcessTonemap* tonemapper);

    // The loop's progress: tilesWritten / tilesPlanned of the whole export,
    // whatever fraction the loop passes.
    static void reportTileProgress(double ignored);

    // Appends the face's tiles that show any of the panorama (every tile of
    // a full sphere); a tile left out counts as written. Angles in degrees.
    static void collectTilesCubeface(std::vector<tileRenderInfo>& tiles, int tile,
                                     KvRenderer::ProjectionWrap360& transform, const wchar_t* letter, int face,
                                     double hfov, double minTilt, double maxTilt);

    static int tilesPlanned;
    static std::atomic<int> tilesWritten;

    // The system's error number of the export's first file that could not
    // be written (0 when none); a failed export leaves it in errno for its
    // caller.
    static std::atomic<int> firstWriteError;
    static void noteWriteError(int error);
    // The JPEG library's message of the latest export's first failed tile
    // ("Output file write error --- out of disk space?"), empty when it
    // gave none: for the export's message beside the system's reason.
    // Taking it clears it.
    static std::string takeWriteFailure();
};

// Writes the tiles of one level; false when a tile was not written. Cube
// levels (layout 1) are six rectilinear faces rendered from the level image;
// at the last level they also fill the face preview slots.
bool writeLevelTiles(int layout, const std::wstring& folder, const TileNamePattern& pattern,
                     const TileLevel& level, int index, int levelCount, int quality, double hfov, double minTilt,
                     double maxTilt, int spherical, KvRenderer::StreamImage** facePreviews,
                     KvRenderer::StreamImage* levelImage);

// The cube branch of writeLevelTiles (layout 1).
bool writeCubeLevelTiles(const std::wstring& folder, const TileNamePattern& pattern, const TileLevel& level,
                         int index, int levelCount, int quality, double hfov, double minTilt, double maxTilt,
                         int spherical, KvRenderer::StreamImage** facePreviews, KvRenderer::StreamImage* levelImage);

// "_thumb.jpg" with the longer side 1280 and, with alsoPreview, the same
// image as "_preview.jpg" and its "preview" entry in the description.
// False when a file could not be written.
bool writeThumbnail(bool alsoPreview, KvRenderer::StreamImage* levelImage, int width, int height,
                    const std::wstring& folder, const std::wstring& basePart, std::wstring referencePrefix,
                    QJsonObject& description, int quality);

// Fills the destination from the in-memory source: an area average when it
// is smaller in both directions, else sampling with `mode` (the source's
// kernel table keeps it). Pixels convert between any two RGBA types.
void resampleImage(PanoImage* src, KvRenderer::StreamImage* dst, int32_t mode, const InternalCMS& cms,
                   const hdr::PostProcessTonemap* tonemap, bool reportProgress,
                   std::function<void(double)> progress);

} // namespace vdr

namespace vdr {

// The row path of resampleImage, one entry per pair of RGBA pixel types
// (source first): u8, u16, f16 (half), f32 (float).
#define KORVANE_RESAMPLE_PAIRS(X)                                                                         \
    X(u8, u8, PixelRgba8, PixelRgba8) X(u8, u16, PixelRgba8, PixelRgba16)                                 \
    X(u8, f16, PixelRgba8, PixelRgbaHalf) X(u8, f32, PixelRgba8, PixelRgbaFloat)                           \
    X(u16, u8, PixelRgba16, PixelRgba8) X(u16, u16, PixelRgba16, PixelRgba16)                              \
    X(u16, f16, PixelRgba16, PixelRgbaHalf) X(u16, f32, PixelRgba16, PixelRgbaFloat)                       \
    X(f16, u8, PixelRgbaHalf, PixelRgba8) X(f16, u16, PixelRgbaHalf, PixelRgba16)                          \
    X(f16, f16, PixelRgbaHalf, PixelRgbaHalf) X(f16, f32, PixelRgbaHalf, PixelRgbaFloat)                   \
    X(f32, u8, PixelRgbaFloat, PixelRgba8) X(f32, u16, PixelRgbaFloat, PixelRgba16)                        \
    X(f32, f16, PixelRgbaFloat, PixelRgbaHalf) X(f32, f32, PixelRgbaFloat, PixelRgbaFloat)

#define KORVANE_RESAMPLE_DECLARE(S, D, P, Q)                                                              \
    void resampleRows_##S##_##D(PanoImage* src, KvRenderer::StreamImage* dst, int32_t mode,               \
                                const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,           \
                                std::function<void(double)> progress);
KORVANE_RESAMPLE_PAIRS(KORVANE_RESAMPLE_DECLARE)
#undef KORVANE_RESAMPLE_DECLARE

} // namespace vdr
