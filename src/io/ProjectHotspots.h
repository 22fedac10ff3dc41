#pragma once

// The hotspot and inserted-graphic lists of a project file. Hotspots are
// stored as a count and one record each (the current record: 120 fixed
// bytes, six counted strings and, for a polygon, its points); the readers
// also take every older record form. Graphics are a count and 1,128-byte
// records. The readers answer false for a record cut short and for a count
// or length larger than the bytes left, checked before anything is
// allocated, so a damaged file cannot make them allocate much.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "io/HotspotEntry.h"

namespace vdr {

class InputImage;

// Sizes of the stored hotspot record forms, by the file's version.
inline constexpr int32_t kHotspotRecordSize = 120;       // 47 and later
inline constexpr int32_t kHotspotRecordSizeV37 = 112;    // 36 to 46
inline constexpr int32_t kHotspotRecordSizeV13 = 4488;   // 13 to 35
inline constexpr int32_t kHotspotRecordSizeV5 = 1144;    // 5 to 12
inline constexpr int32_t kHotspotRecordSizeV1 = 1136;    // up to 4
// A stored count of this or more gives no hotspots.
inline constexpr int32_t kHotspotCountLimit = 1024;
inline constexpr int32_t kGraphicRecordSize = 1128;
// The name field of a graphic record holds this many bytes with its 0.
inline constexpr int32_t kGraphicNameField = 1024;

int32_t hotspotRecordSize(int32_t version);

// What the hotspot reader needs from the hotspot model and the image host.
// Each returns an image holding one reference for the entry, or null.
struct HotspotBitmapServices {
    // A bitmap file, or a built-in resource when the path begins with ":";
    // as RGBA, and only when it is at most 1024 x 1024 pixels.
    std::function<InputImage*(const std::wstring& path)> loadBitmap;
    // The built-in 64 x 64 icon of kinds 7 to 13.
    std::function<InputImage*()> defaultIcon;
    // Cuts a loaded animation bitmap (kind 14) into its frames.
    std::function<void(HotspotEntry&)> splitFrames;
};

// Releases what the hotspot set owns of an entry: its outline points and
// the references to its bitmap and animation sheet.
void releaseHotspotParts(HotspotEntry& entry);

// The count, then each hotspot as a current record. Not-stored fields:
// lineColour, hoverColour, legacyText.
bool writeProjectHotspots(std::ostream& out, const std::vector<std::unique_ptr<HotspotEntry>>& hotspots);
// Appends the stored hotspots of a file of `version` to `hotspots`: shapes
// get their outline, polygons their points, icons the default icon, bitmap
// kinds their bitmap (a ":" path loaded as it stands, any other resolved
// against projectImageFolder first); a bitmap kind without a bitmap is
// dropped. A count of kHotspotCountLimit or more reads nothing and gives
// none. False for a negative count, a count or point count beyond the bytes
// left, a record cut short or a stream that cannot tell its size; the
// hotspots read before stay appended.
bool readProjectHotspots(std::istream& in, int32_t version, std::vector<std::unique_ptr<HotspotEntry>>& hotspots,
                         const HotspotBitmapServices& services);

// One inserted graphic as the project stores it.
struct GraphicRecord {
    int32_t graphicFlag = 0;
    // The graphic image's orientation and field of view (0 without an image).
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
    double fieldOfView = 0.0;
    double position[2] = {};
    double size[2] = {};
    double position2[2] = {};
    double size2[2] = {};
    std::wstring fileName;
};

// The count, then each record with its name made relative to the project
// file (UTF-8, "/"). A name of more than 1,023 UTF-8 bytes fails the stream
// and the write instead of being cut.
bool writeProjectGraphics(std::ostream& out, const std::vector<GraphicRecord>& graphics,
                          const std::wstring& projectPath);
// Reads the records of a file of `version` (names Latin-1 before 35), looks
// each file up (the stored name, then next to the project in
// projectImageFolder, then where the user points) and hands it to `load`
// with the record; a record whose file is not found or not loaded is
// dropped, every other is appended to `graphics` with its stored name.
// False for a negative count, a count beyond the bytes left or a record
// cut short.
bool readProjectGraphics(std::istream& in, int32_t version, std::vector<GraphicRecord>& graphics,
                         const std::function<bool(const std::wstring& path, const GraphicRecord&)>& load);

} // namespace vdr
