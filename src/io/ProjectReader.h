#pragma once

// Reading project files back into a document: the probe and header check,
// the batch readers that learn a project's outputs without loading images,
// and the loader with its two body readers (single-row and document
// projects, multi-row projects). Every version up to the current one is
// read; older files get what an absent section would have held.
//
// A stored count or length is checked against the bytes left in the file
// before anything is allocated, and a file that ends inside a record gives
// kProjectFaulty. Only one project is read at a time, on the calling thread.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/ProjectFormat.h"
#include "io/ProjectHotspots.h"

namespace vdr {

class PanoramaBase;
class ProjectDocument;
struct PanoramaGeometry;
struct RawLoadOptions;
struct RenderOutputSettings;

namespace singlerow {
class PanoramaSingleRow;
}

// Load result codes.
inline constexpr int kProjectLoaded = 0;
inline constexpr int kProjectCannotOpen = 1;
inline constexpr int kProjectNotAProject = 2;
inline constexpr int kProjectImageMissing = 3;
inline constexpr int kProjectImageLoadFailed = 4;
inline constexpr int kProjectFaulty = 5;
inline constexpr int kProjectCancelled = 6;
inline constexpr int kProjectImageSizeChanged = 9;

// The longest stored name (image path) with its zero byte.
inline constexpr int32_t kMaxStoredNameBytes = 4096;

// True for a file that opens and begins with the magic and a version the
// readers take.
bool isProjectFile(const std::wstring& path);

// Opens the file and reads its header: the stream positioned after it, or
// null with error 1 (cannot open) or 2 (short header, other magic, newer
// version).
std::unique_ptr<std::istream> openProject(const std::wstring& path, ProjectHeader& header, int& error);

// The outputs and geometry of a project without its images. `rendered`
// becomes true when the project holds a rendered result. 1 and 2 as
// openProject; 5 when a section it reads is cut short or its thumbnail
// skip leaves the file; else 0. Multi-row projects before version 48 give
// 0 with nothing filled.
int readProjectForBatch(const std::wstring& path, RenderOutputSettings& outputs, PanoramaGeometry& geometry,
                        bool& rendered);
// The two bodies of that read, from the stream after the header (which they
// close); the geometry's imageCount becomes the header's.
int readBatchInfoSingleRow(std::unique_ptr<std::istream> in, const ProjectHeader& header,
                           RenderOutputSettings& outputs, PanoramaGeometry& geometry);
int readBatchInfoMultiRow(std::unique_ptr<std::istream> in, const ProjectHeader& header,
                          RenderOutputSettings& outputs, PanoramaGeometry& geometry);

// True when the file begins with the magic and its header marks a
// multi-row project (the version is not looked at).
bool projectIsMultiRow(const std::wstring& path);

// Reads the project at `path` into `document`, whose panorama must already
// be of the class projectIsMultiRow asks for. saveLevel receives the save
// level once the images were found (not on 1, 2, 3). On 3, missingImage
// (when given) receives the path of the first image not found. A non-empty
// imageFolder replaces the folder of every stored image path. noRender
// keeps a stored result from being rendered again.
int loadProject(const std::wstring& path, ProjectDocument* document, int& saveLevel, std::wstring* missingImage,
                const std::wstring& imageFolder, bool noRender);

// The body readers, called by loadProject with the stream after the header
// and the header copy it made.
int readProjectSingleRow(std::istream& in, const std::wstring& path, const ProjectHeader& header,
                         ProjectDocument& document, int& saveLevel, std::wstring* missingImage,
                         const std::wstring& imageFolder, bool noRender);
int readProjectMultiRow(std::istream& in, const std::wstring& path, const ProjectHeader& header,
                        ProjectDocument& document, int& saveLevel, std::wstring* missingImage,
                        const std::wstring& imageFolder, bool noRender);

// One per-image record of files before version 42 (288 bytes): the int32
// exposure value at 0, the strength percentage at 4, four levels and the
// reference value at 24.
struct StoredToneRecord {
    int32_t exposure = 0;
    int32_t strength = 100;
    int32_t levels[4] = {0, 255, 0, 255};
    double reference = 0.0;

    static constexpr int32_t kStoredSize = 288;
    // Folds the strength into the exposure value (strength becomes 100).
    void foldBlend();
};

namespace testing {
// Test-only replacements of the operations a load drives that need real
// image files or the full pipeline; each null entry leaves the real one.
struct ProjectLoadHooks {
    // Whether an image path exists (before the loader is asked).
    std::function<bool(const std::wstring& path)> imageExists;
    // Loads the images in place of the panorama's own loader; storedSizes
    // are the sizes the project recorded (empty before they were stored).
    std::function<bool(PanoramaBase& panorama, std::vector<std::wstring>& paths, bool brackets,
                       const std::vector<RawLoadOptions>* rawOptions, int32_t workMegapixels,
                       const std::vector<std::pair<int32_t, int32_t>>& storedSizes)>
        loadImages;
    // The single-row stitch, with what the reader hands it.
    std::function<bool(singlerow::PanoramaSingleRow& panorama, bool fullCircle, bool fromProject,
                       const std::vector<const char*>* pairTiles, const std::vector<const char*>* pairBlends,
                       bool importMode)>
        stitch;
    // The re-render of a stored result.
    std::function<bool(PanoramaBase& panorama)> render;
    // The loaders of hotspot bitmaps, and the loading of an inserted
    // graphic (true: taken), in place of the files they name.
    std::function<HotspotBitmapServices()> hotspotBitmaps;
    std::function<bool(PanoramaBase& panorama, const std::wstring& path, const GraphicRecord& record)> loadGraphic;
};
// Installs hooks for the scope of the object.
class ScopedProjectLoadHooks {
public:
    explicit ScopedProjectLoadHooks(ProjectLoadHooks hooks);
    ~ScopedProjectLoadHooks();
    ScopedProjectLoadHooks(const ScopedProjectLoadHooks&) = delete;
    ScopedProjectLoadHooks& operator=(const ScopedProjectLoadHooks&) = delete;

private:
    ProjectLoadHooks saved_;
};
} // namespace testing

} // namespace vdr
