#pragma once

// The inserted-graphics list of a panorama and its stored records: the
// record of an item (orientation and field of view from the item's image,
// 0 without one) and the item that a stored record makes once its file is
// loaded.

#include <string>

#include "io/ProjectHotspots.h"

namespace vdr {

class InsertedGraphics;
struct InsertedGraphic;

GraphicRecord graphicRecordOf(const InsertedGraphic& item);
// Loads the graphic at `path` (InsertedGraphics::load), gives its image the
// stored orientation and field of view, and appends an item with the stored
// flag, pairs and (unresolved) name. False, appending nothing, when the
// file does not load. Made to be the reader's `load` callback.
bool appendStoredGraphic(InsertedGraphics& graphics, const std::wstring& path, const GraphicRecord& record);

} // namespace vdr
