#pragma once

// The document model of one panorama: its input images with their work
// images and cache files, the document's colour management, tone mapping
// and HDR histogram, the grid arrangement, the rendered result with its edit
// history, the hotspots and inserted graphics. The operations that differ
// between multi-row and single-row panoramas are virtual; the base loads
// and replaces images, keeps the work-image cache and answers the canvas
// size.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "color/HdrHistogram.h"
#include "color/PostProcessTonemap.h"
#include "image/ImgHistory.h"
#include "io/PluginProtocol.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "render/PanoramaProjection.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

using KvRenderer::StreamImage;

class ColorManagement;
class HotspotSet;
class InsertedGraphics;
class PanoImage;
class tbaseImageData;
class PanoramaMetadata;
class PanoramaOptions;
struct PanoramaState;
struct RawLoadOptions;

// The output mapping record a size query may fill: ten 32-bit values whose
// meaning is the panorama kind's own.
struct _tmapping {
    int32_t values[10] = {};
};

// Output projections of the panorama kinds.
inline constexpr int32_t kProjectionCylindrical = 2;
inline constexpr int32_t kProjectionSpherical = 4;
inline constexpr int32_t kProjectionPlanar = 512;

// Kinds of panorama.
inline constexpr int32_t kPanoramaSingleRow = 0;
inline constexpr int32_t kPanoramaPlanar = 1;
inline constexpr int32_t kPanoramaMultiRow = 2;

// Error kinds of reportLoadError.
inline constexpr int32_t kLoadErrorMissing = 1;
inline constexpr int32_t kLoadErrorFailed = 2;
inline constexpr int32_t kLoadErrorUnknownFormat = 3;

// The base's angle range before anything derives it: every extent value 0.
inline tFOVSection noAngleRange()
{
    tFOVSection range;
    range.extent[0] = range.extent[1] = range.extent[2] = range.extent[3] = 0.0;
    return range;
}

class PanoramaBase {
public:
    PanoramaBase(std::wstring name, int32_t number, PanoramaState* state, PanoramaOptions* options,
                 PanoramaMetadata* metadata);
    PanoramaBase(const PanoramaBase&) = delete;
    PanoramaBase& operator=(const PanoramaBase&) = delete;

    // Removes the images' cache files, releases the images and returns the
    // options to their defaults.
    virtual ~PanoramaBase();

    // The operations in their fixed order.
    virtual bool backupWorkImages() = 0;
    virtual bool rollBackToStage2() = 0;
    virtual bool restorePairOverlap(int32_t index) = 0;
    virtual bool rollBackToStage5() = 0;
    virtual bool rollBackToStage10() = 0;
    virtual bool discardRenderedResult() = 0;
    virtual bool outputSize(int& width, int& height, _tmapping* record = nullptr) = 0;
    virtual bool renderToFile(const std::wstring& path) = 0;
    // Renders and, when the writer block names a path, writes through
    // `entry` (command 4). `out` is 0 on entry; a written file (or a
    // successful render with an empty path) makes it non-zero. onImage,
    // when set, gets (1, the rendered image) after the write. quiet shows
    // no box; reuse keeps the rendered image as the result. True when the
    // render succeeded.
    using ImageHandOff = std::function<void(int32_t command, StreamImage* image)>;
    virtual bool saveAsImage(PluginEntryFunction entry, PluginParamBlock* writer, PluginOutSlot* out,
                             const ImageHandOff& onImage, bool quiet, bool reuse) = 0;
    virtual bool panoramaGeometry() { return false; }
    virtual bool placeByGrid() { return false; }
    virtual bool updateExposureLUTs(int32_t index) = 0;
    virtual bool updateAllExposureLUTs() = 0;
    virtual bool isPanoramaAngleSet() { return false; }
    // The image whose metadata (Exif record, resolution, file format) the
    // panorama's outputs carry: the first image (null without images).
    virtual InputImage* metadataImage() const { return images.empty() ? nullptr : images.front(); }
    // The Exif record the camera (make, model, focal length) is read from.
    virtual ExifData* cameraExif() const { return images.cameraExif(); }
    // The canvas in work pixels: the sum of the work images' widths by the
    // tallest work image (0 x 0 without images); kept as lastCanvasSize.
    virtual void canvasSize(int32_t& width, int32_t& height);
    virtual void updateBounds(int32_t fullCircle) = 0;
    // Builds the image's work image (applying the Exif orientation when
    // asked) and converts it into the working profile when asked.
    virtual bool prepareWorkImage(InputImage* image, bool applyExifOrientation, bool convert) = 0;
    // Reads the files in parallel and appends every usable one in list
    // order; the others are left out and, unless quiet, named together in
    // one error box. True when every file was added. Stage 1 afterwards.
    virtual bool loadImages(std::vector<std::wstring>& files, bool applyExifOrientation,
                            const std::vector<RawLoadOptions>* rawOptions, int32_t singleRowMegapixels, bool quiet);
    virtual int32_t replaceImages(std::vector<std::wstring>& files);
    virtual int32_t replaceImage(InputImage* image, int32_t index, bool convert,
                                 std::vector<int32_t>* pairsToRedo = nullptr);
    virtual bool beginLayerRender() = 0;
    virtual bool renderLayer(int32_t index) = 0;
    virtual bool endLayerRender() = 0;
    virtual int32_t renderPanorama(StreamImage*& out, bool finalRender, bool reuse) = 0;
    // Back to stage 1 with the images kept.
    virtual void reset();
    virtual bool updateAngleRange(int32_t mode) = 0;

    // Reads every image again from its file (stage 1 only, else false).
    bool reloadImages();

    // ---- Work-image cache. Every file is written into the temp folder as
    // the application reports it and deleted only through
    // deleteTemporaryFile.

    // The image's first temporary-file record: RAW and DNG sources are
    // written once as a BMP source cache (keepFile false, orientation 0);
    // other images are read back from their own file (no path, keepFile
    // true, `orientation` kept). False when the cache file could not be written.
    bool cacheSourceImage(PanoImage* image, int32_t orientation);
    // Writes every work image as prefix + index + ".bmp" on the pool into
    // its first record (toSecondRecord false) or second record. False when
    // an image has no work image or a write failed; the records are filled
    // either way.
    bool backupAll(std::wstring prefix, bool toSecondRecord, bool unused = false);
    // The prefix of the work-image backups ("_oi_" set), and the name of an
    // image's source cache.
    std::wstring workBackupPrefix() const;
    std::wstring sourceCacheName(const PanoImage* image) const;
    // Reorders the files so that the i-th file is the one whose capture
    // time is closest to that of the i-th selected image; nothing changes
    // when an image or a file has no usable capture date.
    void orderFilesByCaptureTime(std::vector<std::wstring>& files);

    // ---- Image operations.

    // Quarter turns (90, 180, 270) of the work images of every image, or of
    // the selected ones, with their thumbnails; masks are removed first.
    // Only below stage 2. False for any other angle or when an image could
    // not be turned.
    bool rotateImages(uint32_t angle, bool selectedOnly);
    // The rotation's progress: the integer percent plus the work done so
    // far, reported as a fraction of total unless it is a multiple of 10.
    static void reportRotationProgress(double fraction, int32_t done, int32_t total);
    // Rescales the rendered result to width x height (true at once when it
    // has that size already); false without a result or for a zero size.
    bool scalePanorama(int32_t width, int32_t height);
    // The temporary disk space (MiB) a render of the images needs, and what
    // the temp folder's file system has free (0 when that cannot be asked).
    // driveLetter: the temp path's first character upper-cased, for display.
    // True when the space is enough.
    bool estimateTempDiskSpace(int32_t& neededMiB, int32_t& freeMiB, int8_t& driveLetter);
    // The HDR histogram of the image; the brightest occupied logarithmic
    // bin sets the options' maximum gain.
    void updateHdrHistogram(const tbaseImageData* image, bool unused = false);
    // Writes the single-row exposure settings of the options into the
    // image's exposure correction and returns its effective gain; -1 for a
    // null image.
    float exposureGainOf(InputImage* image);
    // The list index of the n-th image (from 0) whose lens group is
    // `lensGroup`, or -1.
    int32_t imageIndexInGroup(int32_t lensGroup, int32_t n) const;
    // The formats (image plug-in entries) a save proposes for output of that
    // pixel type: the document's last choices, else the first image's own
    // format when it can carry layers and depth (JPEG for RGBA 8-bit, TIFF
    // otherwise), overridden by the LdrOutputFormat setting; HDR by the
    // HdrOutputFormat setting. -1 without the plug-in host.
    void defaultSaveFormats(int32_t pixelType, int32_t& ldrFormat, int32_t& hdrFormat) const;
    // Ranks the images into captureOrder: by their capture date texts where
    // both have one, else by file name; -1 for all when one lacks its pixels.
    void assignCaptureOrder();
    // The projection code of the output: planar documents 512, multi-row 2
    // or 4 by the cylindrical flag, single-row 4 or 2 by the spherical flag.
    int32_t outputProjection() const;
    // The progress status while a file loads, and the error box of a file
    // (kinds kLoadErrorMissing .. kLoadErrorUnknownFormat; others show
    // nothing). The reader's reason, when there is one, is its second line.
    static void showLoadingStatus(const std::wstring& path);
    static void reportLoadError(const std::wstring& path, int32_t kind, const std::wstring& reason = {});
    // That box's text; empty for kinds that show nothing.
    static std::wstring loadErrorText(const std::wstring& path, int32_t kind, const std::wstring& reason);
    // The one box of a loading run: the files' texts, separated by an empty
    // line, the first kNamedLoadFailures of them by name and the rest
    // counted.
    static constexpr size_t kNamedLoadFailures = 8;
    static std::wstring loadErrorsText(const std::vector<std::wstring>& texts);
    static void reportLoadErrors(const std::vector<std::wstring>& texts);

    int32_t kind = kPanoramaSingleRow;
    std::wstring name;
    // The error text of the first file the last loadImages could not load,
    // also when it was quiet; empty when every file loaded.
    std::wstring lastLoadFailure;
    // The error texts of every file it could not load, in list order.
    std::vector<std::wstring> loadFailures;
    PanoramaState* state = nullptr;
    PanoramaOptions* options = nullptr;
    PanoramaMetadata* metadata = nullptr;
    std::unique_ptr<ColorManagement> colorManagement;
    hdr::PostProcessTonemap tonemap;
    HdrHistogram hdrHistogram;
    MetadataOrGridAlign gridAlign;
    ImgHistory resultHistory;
    std::unique_ptr<StreamImage> result;
    // Pan minimum and maximum, tilt minimum and maximum (degrees) in
    // `extent`; all four 0 until the panorama derives them.
    tFOVSection angleRange = noAngleRange();
    InputImages images;
    // Guard the loading run's shared state and wake the waiting tasks.
    std::mutex imagesMutex;
    std::condition_variable imagesChanged;
    std::unique_ptr<HotspotSet> hotspots;
    std::unique_ptr<HotspotSet> hotspotsSecond;
    std::unique_ptr<InsertedGraphics> graphics;
    int32_t lastCanvasSize[2] = {0, 0};

private:
    // Progress back to 0, the canvas size, stage 1 and the document changed.
    void endLoadingRun();
    // `read`: the file's header, read before this run; null to read it here.
    void loadFile(int32_t index, const std::wstring& path, const RawLoadOptions* raw, bool keepFloat,
                  bool applyExifOrientation, bool settlesProfile, const ImageFileSource* read,
                  std::vector<InputImage*>& results, std::vector<int32_t>& errors);
};

namespace testing {
// Test-only: runs before the file of that index is read in a loading run
// (index, path); null for none. May throw, as a failing reader would.
void setLoadFileHook(std::function<void(int32_t index, const std::wstring& path)> hook);
// Test-only: runs first in every panorama's destructor (GUI thread); null
// for none.
void setDestructorProbe(std::function<void()> probe);
} // namespace testing

} // namespace vdr
