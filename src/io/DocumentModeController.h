#pragma once

// The one place that switches a document between its interactive tools. It
// decides whether a tool may be entered at the current pipeline stage, rolls
// the panorama back to the stage the tool edits, keeps the current image or
// overlap pair, takes the snapshot the tool window's Reset button restores,
// and carries out the image menu's list operations. It reaches the windows
// only through the core-to-GUI callback table, so documents without a window
// (batch jobs) have one too. GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "panorama/DetailTile.h"

namespace vdr {

class InputImages;
class InsertedGraphics;
class PanoramaBase;
class PanoramaMultiRow;
class PanoramaOptions;
struct PanoramaState;

namespace singlerow {
class PairDetails;
class PanoramaSingleRow;
} // namespace singlerow

// The tool modes, as the controller, the document window, the tool window
// and the image manager exchange them.
namespace ToolMode {
inline constexpr int32_t None = 0;
inline constexpr int32_t ImageSelection = 1;
inline constexpr int32_t FocalLength = 2;
inline constexpr int32_t Alignment = 3;
inline constexpr int32_t Exposure = 4;
inline constexpr int32_t Render = 5;
inline constexpr int32_t Hotspots = 6;
inline constexpr int32_t Horizon3D = 7;
inline constexpr int32_t Graphics = 8;
inline constexpr int32_t ImageCrop = 9;
inline constexpr int32_t Details = 10;
inline constexpr int32_t Blending = 11;
inline constexpr int32_t HdrToneMapping = 12;
inline constexpr int32_t PostProcessing = 13;
} // namespace ToolMode

// One image's or one overlap pair's saved values; which fields are in use
// depends on the snapshot's mode.
struct ToolboxStateRecord {
    // Alignment: the work image's overlap width and vertical offset.
    int32_t alignment[2] = {};
    // Alignment and horizon: the camera's orientation, field of view and the
    // lens and shift values after it, yaw to spareValue3.
    double camera[12] = {};
    // Exposure: the exposure multiplier and the red, green and blue
    // multipliers of the image's correction.
    double exposure[4] = {1.0, 1.0, 1.0, 1.0};
    // Details: the pair's tiles.
    std::vector<singlerow::DetailTile> tiles;
    // Blending: the pair's blend range.
    int32_t blend[2] = {};
};

// What a tool may change, saved when it is entered, so that Reset can put it
// back any number of times. It never owns the panorama or the options.
class ToolboxStateSnapshot {
public:
    ToolboxStateSnapshot(PanoramaBase* panorama, PanoramaOptions* options, int32_t* currentIndex);
    ToolboxStateSnapshot(const ToolboxStateSnapshot&) = delete;
    ToolboxStateSnapshot& operator=(const ToolboxStateSnapshot&) = delete;
    ~ToolboxStateSnapshot();

    // Empties the snapshot, then saves what `mode` edits; the snapshot's
    // mode becomes `mode` (modes that edit nothing save nothing).
    void capture(int32_t mode);
    // Writes the saved values back for the snapshot's mode (record i to
    // image or pair i); the snapshot is kept.
    void restore();
    // Deletes the records and the graphics copy; the mode is the caller's.
    void clear();

    std::vector<std::unique_ptr<ToolboxStateRecord>> records;
    InputImages* images = nullptr;
    // The single-row panorama's pairs; null for other panoramas.
    std::vector<std::unique_ptr<singlerow::PairDetails>>* pairs = nullptr;
    PanoramaBase* panorama = nullptr;
    std::unique_ptr<InsertedGraphics> graphicsCopy;
    // The exposure panel's slider, levels percent and automatic exposure
    // factor, the automatic match and correction flags, the adaptive
    // blending flag.
    double* exposureSlider = nullptr;
    double* levelsPercent = nullptr;
    double* autoExposureFactor = nullptr;
    uint8_t* autoMatchExposure = nullptr;
    uint8_t* autoCorrectExposure = nullptr;
    uint8_t* adaptiveBlending = nullptr;
    double savedExposureValues[3] = {};
    uint8_t savedExposureFlags[2] = {};
    uint8_t savedAdaptiveBlend = 0;
    // The options' three colour factors, and where they live.
    double savedColourGains[3] = {};
    double* colourFactors = nullptr;
    int32_t* currentIndexRef = nullptr;
    int32_t mode = ToolMode::None;

private:
    void restoreDetails();
    void restoreBlending();
};

class DocumentModeController {
public:
    // Over the document's panorama, its state and its options (none owned).
    DocumentModeController(PanoramaBase* panorama, PanoramaState* state, PanoramaOptions* options);
    DocumentModeController(const DocumentModeController&) = delete;
    DocumentModeController& operator=(const DocumentModeController&) = delete;

    // Switches to a tool mode; false, with nothing changed, when the
    // pipeline stage or the panorama does not allow it. Mode 0 leaves the
    // current tool and always succeeds; an unknown mode changes nothing.
    bool enterMode(int32_t mode, int32_t index);
    // Makes `index` the current image or pair and moves the tool there;
    // false when no tool is active or the tool has nothing to move.
    bool setCurrentIndex(int32_t index);

    int32_t selectedImageCount() const;
    // Selects the image at `index` and no other.
    void selectOnly(int32_t index);
    // Selects nothing, no image and no inserted graphic; no current image.
    bool clearSelection();
    // Exchanges two images; false when either lies outside the list.
    bool swapImages(int32_t a, int32_t b);
    // Places the selected images as one block at `position`, in their
    // order, the others keeping theirs. False without a selection. The
    // document counts as modified when an image changed its place.
    bool moveSelectedTo(int32_t position);
    // The same one place to the left of the first selected image.
    void moveSelectedLeft();
    // Only before alignment (stage at most 1); both mark the document
    // modified.
    bool removeSelectedImages();
    bool reverseOrder(bool selectedOnly);

    uint8_t enabled = 1;
    ToolboxStateSnapshot snapshot;
    PanoramaBase* panorama = nullptr;
    int32_t mode = ToolMode::None;
    PanoramaState* state = nullptr;
    // The current image, or the current overlap pair (images i and i + 1)
    // in the alignment, details and blending tools; -1 none.
    int32_t currentIndex = 0;
    // Images are being dragged by the image-selection tool; only the edit
    // tools write it.
    uint8_t dragging = 0;

private:
    PanoramaMultiRow* multiRow() const;
    singlerow::PanoramaSingleRow* singleRow() const;
    // What every tool that changes the panorama ends with; true.
    bool finish();
    void leaveMode();
    bool enterImageCrop(int32_t index);
    int32_t imageClamp(int32_t index) const;
    int32_t pairClamp(int32_t index) const;
    // The metadata's camera fields from the images' camera Exif record
    // (InputImages::cameraExif; cleared without one).
    void refreshCamera();
};

} // namespace vdr
