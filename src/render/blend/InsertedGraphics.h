#pragma once

// The project's inserted graphics (logos, zenith and nadir images) with
// their placements, as the blenders see them: something that draws itself
// into a finished result.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"

namespace vdr {

class InputImage;
class RenderDestination;

// One inserted graphic: its image, the flag byte, the two position and size
// pairs (normalised positions; the value after each size is the item's own)
// and the file it was loaded from.
struct InsertedGraphic {
    InsertedGraphic() = default;
    InsertedGraphic(const InsertedGraphic&) = delete;
    InsertedGraphic& operator=(const InsertedGraphic&) = delete;
    // Releases the item's reference to its image.
    virtual ~InsertedGraphic();

    // One reference held by the item; null when it has none.
    InputImage* image = nullptr;
    uint8_t flag = 0;
    double position[2] = {};
    double size[2] = {};
    double position2[2] = {};
    double size2[2] = {};
    std::wstring fileName;
};

// Releases the item's file-name text.
void freeItemText(InsertedGraphic& item);

class InsertedGraphics {
public:
    InsertedGraphics() = default;
    // A copy the owner can keep while the original is edited: every item
    // with an image of its own (a deep copy), the layout flag kept and no
    // item current.
    InsertedGraphics(const InsertedGraphics& other);
    InsertedGraphics& operator=(const InsertedGraphics&) = delete;

    // Deletes every item.
    void clear() { items.clear(); }
    // Loads a graphic's image from a file through the image plug-ins, with
    // no reference taken; on failure reports "Fehler beim Laden als Bild von
    // <path> !" and returns null.
    static InputImage* load(const std::wstring& path);
    // Appends a copy of `item`, member by member: the image shared (one more
    // reference), the file name as a new string.
    InsertedGraphic& copyItem(const InsertedGraphic& item);
    // Places every graphic for the output geometry (degrees) before a
    // render; nothing to do without items.
    void setOutputGeometry(double panMin, double panMax, double tiltMin, double tiltMax, int32_t projection);

    // Draws every graphic into `destination` at its placement in the output
    // projection `section`, limited to `area`. The blenders pass drawing
    // mode 2, `fullImage` true and `preview` false.
    void renderInto(RenderDestination& destination, int32_t mode, int32_t width, int32_t height, bool fullImage,
                    const PanoramaProjection& section, const trect& area, bool wrap, bool preview);

    std::vector<std::unique_ptr<InsertedGraphic>> items;
    bool enabled = true;
    int32_t currentIndex = -1;
    // The flat items' positions are in the spherical layout (else the
    // cylindrical one); a multi-row panorama shows its 2D view in it while
    // graphics are edited.
    bool sphericalLayout = true;
};

} // namespace vdr
