#pragma once

// Saves a panorama document as a project file: the header from the
// document's state and options, then the single-row/document body or the
// multi-row body, each section in its stored order.
//
// Saving never destroys the previous project: the file is written into a
// temporary file next to the target's real file, synced and renamed over it
// only when every write succeeded; on any failure the temporary file is
// removed and the old project stays as it was. A symbolic link stays a link
// and the file keeps its mode.

#include <cstdint>
#include <ostream>
#include <string>

#include "io/ProjectFormat.h"
#include "panorama/PanoramaState.h"

namespace vdr {

class GridAlign;
class PanoramaBase;
class ProjectDocument;
namespace singlerow {
class SingleRowImage;
}

// True when the whole file was written; then the document has a project
// file and is no longer modified. False at once, without a file, for a
// missing document or panorama; false, with the old file untouched, when a
// write failed, an image lacks its source or a graphic name does not fit
// its field.
bool saveProject(const std::wstring& path, ProjectDocument* document);

// The body writers behind saveProject, for its header; they write the
// whole file.
bool writeProjectSingleRow(const std::wstring& path, ProjectDocument& document, ProjectHeader header);
bool writeProjectMultiRow(const std::wstring& path, ProjectDocument& document, ProjectHeader header);

// What the header takes from the panorama and its state.
ProjectHeaderState projectHeaderState(PanoramaBase& panorama);

// The document state's two words that projects carry as they are: the
// first goes into the format block, the second follows it in multi-row
// bodies.
inline int32_t& projectStateWordA(PanoramaState& state)
{
    return state.hdrKind;
}
inline int32_t& projectStateWordB(PanoramaState& state)
{
    return state.flags;
}

// The 124 bytes of the grid arrangement's settings as projects store them:
// the fields from `enabled` to the two reserved words, little-endian, with
// the gaps a 64-bit layout of those fields leaves (written as 0).
inline constexpr size_t kGridBlockSize = 124;
void encodeGridBlock(const GridAlign& grid, uint8_t (&block)[kGridBlockSize]);
void decodeGridBlock(const uint8_t (&block)[kGridBlockSize], GridAlign& grid);

// A single-row image's stored row placement: its overlap with the previous
// image widened by the columns cut from both sides of that overlap (the
// previous image's right cut and this image's left cut), and its vertical
// offset. The first image adds no cuts.
struct RowPlacementValues {
    int32_t x = 0;
    int32_t y = 0;
};
RowPlacementValues storedRowPlacement(const singlerow::SingleRowImage* previous,
                                      const singlerow::SingleRowImage& image);

} // namespace vdr
