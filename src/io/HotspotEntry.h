#pragma once

// One hotspot of the interactive web panorama: a clickable shape, polygon,
// bitmap or animation with its texts. The panorama's hotspot set owns the
// entries; the project file stores them, the hotspot tools edit them and
// webtour reads them in place while it exports, so both deliverables are
// built against this one declaration.
//
// Names used elsewhere for these fields:
//   in webtour:    text = title, linkUrl = href, linkTarget = target,
//                  infoText = message, posX/posY = x/y, transitionFlags =
//                  transitions, frames = frameCount (the count, not the
//                  frame list), frameOffset = animationValue, mouseOver =
//                  mouseOverAnimation;
//   in the tools:  fillColour = lineColour, borderColour = hoverColour,
//                  blendEffect = transitions, placement = embedded, scale =
//                  embeddedWidth, name = bitmapPath, loopLimit = iterations,
//                  restFrame = animationValue, loopDuration = duration,
//                  startDelay = delay, hoverOnly = mouseOverAnimation; the
//                  three option ints are action, transparency and
//                  hoverTransparency.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vdr {

class InputImage;
class PanoImage;
struct NodeList;

struct HotspotEntry {
    // Narrow texts are UTF-8.
    std::string title;      // shown with the hotspot
    std::string href;       // link target
    std::string target;     // link window target
    std::string legacyText; // fourth text of old files; not written any more
    std::string message;    // shown when the hotspot is clicked (action 1)
    std::string extraText;
    // 0 to 4 built-in shapes, 5 polygon, 6 bitmap from a file, 7 to 13
    // built-in icons, 14 animated bitmap.
    int32_t kind = 0;
    // Position and size, normalised to the panorama (0..1); for bitmaps x, y
    // is the anchor position.
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    int32_t lineColour = 0; // RGB outline of shapes and polygons
    // 1: the bitmap lies on the panorama surface (kinds 6 and 14) and turns
    // and scales with it; otherwise it is drawn at its own pixel size.
    int32_t embedded = 0;
    float embeddedWidth = 0.0f; // width of an embedded bitmap
    float rotation = 0.0f;      // degrees, of an embedded bitmap
    int32_t action = 0;         // 0 link, 1 message
    int32_t transparency = 0;   // percent
    int32_t hoverTransparency = 0;
    uint8_t bitmapLoaded = 0;
    // 1 while a free-form polygon is drawn point by point; never stored.
    uint8_t drawing = 0;
    // Outline of a shape or polygon (normalised); null for bitmaps. Released
    // by the hotspot set, not by the entry.
    NodeList* points = nullptr;
    int32_t hoverColour = 0; // RGB outline under the mouse
    // Bit 0 blend, bit 1 zoom in, when a link is followed.
    int32_t transitions = 0;
    int32_t hotspotValue = 0;
    // The kind given at creation.
    int32_t originalKind = 0;
    // The bitmap file, or a built-in resource whose name begins with ":".
    std::wstring bitmapPath;
    // The image shown (for an animation its current frame) and the whole
    // animation strip; released by the hotspot set, not by the entry.
    InputImage* bitmap = nullptr;
    InputImage* sheet = nullptr;
    // Animation: frame size and count, repetitions (0 endless), the frame at
    // rest, seconds per run and between runs, and whether it runs only
    // under the mouse.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t frameCount = 0;
    int32_t iterations = 0;
    int32_t animationValue = 0;
    double duration = 0.0;
    double delay = 0.0;
    uint8_t mouseOverAnimation = 0;
    // Run-time state of the animation, never stored: the frames cut from
    // the sheet, the current frame (counted from the rest frame), seconds
    // per frame, of start delay left and since the last frame, and the runs
    // completed.
    std::vector<std::unique_ptr<PanoImage>> frames;
    int32_t frame = 0;
    double framePeriod = 0.0;
    double delayLeft = 0.0;
    double elapsed = 0.0;
    int32_t loopsDone = 0;
    // The bitmap pixel that sits on the hotspot position; -1 its centre.
    int32_t anchorX = -1;
    int32_t anchorY = -1;

    HotspotEntry();
    ~HotspotEntry();
    HotspotEntry(const HotspotEntry&) = delete;
    HotspotEntry& operator=(const HotspotEntry&) = delete;
};

// Replaces the outline of a built-in shape (kinds 0 to 4: four arrows of
// seven points and an ellipse of 64) by the shape's template mapped into the
// hotspot's rectangle; other kinds keep their points.
void buildHotspotShape(HotspotEntry& entry);
// Deletes the outline points (and the list) and sets points to null.
void freeHotspotPoints(HotspotEntry& entry);

} // namespace vdr
