#pragma once

// What both body readers of a project load share: the state of one load
// (the header copy, the working lists of image paths, stored sizes and
// source records) and the steps both bodies run in the same way. Internal
// to the project readers.

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "io/PluginProtocol.h"
#include "io/ProjectFormat.h"
#include "io/ProjectStream.h"

namespace vdr {

class PanoramaBase;
class PanoramaOptions;
class ProjectDocument;
struct PanoramaState;

namespace testing {
struct ProjectLoadHooks;
}

namespace projectread {

// A section reader's answer besides the load result codes: a file below
// the current layout's version ended at a section boundary, and the
// closing steps follow.
inline constexpr int kEndedEarly = -1;

class BodyReader {
public:
    BodyReader(std::istream& in, const ProjectHeader& header, ProjectDocument& document, PanoramaBase& panorama);

    // Reads one little-endian value; a failed read fails the stream, which
    // the section checks then see.
    template <class T>
    void get(T& value)
    {
        readProjectValue(in, value);
    }
    void getBytes(void* bytes, size_t n);
    bool good() const { return !in.fail(); }
    // Called before each section after the images: 5 when the stream has
    // failed (a record cut short, a read past the end); kEndedEarly when a
    // file before version 51 ends exactly here; else 0.
    int boundary();
    // Whether `count` records of at least `bytesEach` bytes can still follow.
    bool countFits(int64_t count, int64_t bytesEach);
    // Skips n bytes, which must lie inside the file.
    bool skip(int64_t n);

    // ---- The shared sections.
    // The 256-byte format block (pixel type, flags, state word, interpolation).
    void readFormatBlock();
    // 135 bytes from version 37, 107 (and the rest cleared) from 30.
    void readGeotag();
    // The thumbnail's length and a skip over it; false when it leaves the file.
    bool skipThumbnail();
    bool readOutputSettings();
    bool readGeometryRecord();
    // Paths, sizes (with the multi-row stack pair from version 48 into
    // `stacks` when given) and source records; then completion, the image
    // folder and the existence test. 0, 3 (missingImage filled) or 5.
    int readImageSection(const std::wstring& projectPath, const std::wstring& imageFolder,
                         std::wstring* missingImage, std::vector<std::pair<int32_t, int32_t>>* stacks);
    // The panorama's image loader (or the test's) with the working lists;
    // the path list is emptied afterwards.
    bool loadImages(bool brackets, int32_t workMegapixels);
    // From version 31: 9 when a stored size differs from the image's.
    int sizeCheck(bool importedPanorama, bool acceptOtherCount);
    // 6 when the user cancelled, else 0.
    int cancelCheck() const;
    // Cancel, stream, canvas size, document flags: 0, 5 or 6.
    int closing();

    std::istream& in;
    ProjectHeader header;
    int32_t version;
    ProjectDocument& document;
    PanoramaBase& panorama;
    PanoramaOptions& options;
    PanoramaState& state;
    // formatFlags bit 2: the distortion records use the old lens model.
    bool oldLensModel = false;
    // The format block's interpolation mode (from version 40), or -1.
    int32_t formatInterpolation = -1;

    std::vector<std::wstring> paths;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    std::vector<RawLoadOptions> sources;
};

// The loaded images as a count (they are never more than an int32 holds).
int32_t imageCount(const PanoramaBase& panorama);

// The hooks a test installed (every entry empty otherwise).
const testing::ProjectLoadHooks& loadHooks();
// The stored single-row barrel code as the mode it stands for.
int32_t decodeSrBarrelMode(int32_t code);
// The reserved word and carriedValuesA; the reserved word and
// carriedValuesB in their stored order; both.
void readCarriedValuesA(BodyReader& r);
void readCarriedValuesB(BodyReader& r);
void readCarriedValues(BodyReader& r);
// The hotspot list into the panorama's set, and the inserted graphics into
// its list; false for a damaged list.
bool readHotspotList(BodyReader& r);
bool readGraphicList(BodyReader& r);

} // namespace projectread
} // namespace vdr
