#pragma once

// A document's pipeline stage and flags, shared by the document and its
// panorama model (which holds a pointer to it). A default-constructed record
// is a new document's.

#include <cstdint>

namespace vdr {

// The render the output panels last saw.
struct LastRenderRecord {
    int32_t shift = 0;        // single-row output shift; 0 for multi-row
    double cropQuad[8] = {};  // single-row crop corners: x, y of TL, TR, BR, BL
    double range[4] = {};     // multi-row panorama range
    double scale = 0.0;
    int32_t projection = 0;   // multi-row: the cylindrical flag; single-row: its projection
};

struct PanoramaState {
    // Numbers the document's work files in the temp folder.
    int32_t documentNumber = -1;
    // The last LDR and HDR formats written for this document (-1: the
    // global default applies).
    int32_t lastLdrFormat = -1;
    int32_t lastHdrFormat = -1;
    uint8_t hasProjectFile = 0;
    uint8_t modified = 0;
    int32_t hdrKind = 3;
    uint8_t renderStale = 0;         // a tool that changes the panorama was entered
    uint8_t renderedExtentValid = 0; // the render set the output extent
    uint8_t realignPending = 0;      // per-image alignment settings changed
    // 0 no images, 1 loaded and nothing computed, 2 to 9 intermediate
    // stages, 10 aligned with exposure matched, 12 and above rendered.
    int32_t stage = 0;
    int32_t viewTab = 0; // multi-row: 0 input images, 1 3D view, 2 2D view
    int32_t flags = 1;   // kReferenceLock among them

    // The panorama model's own.
    bool imagesPresent = false;
    bool classicAlignment = false;
    bool stacksChecked = false;
    bool renderStarted = false;
    // A render is due, a render finished, the image set was edited since
    // the last render.
    bool needsRender = false;
    bool rendered = false;
    bool imageSetEdited = false;
    LastRenderRecord lastRender;
    // The focal-length panel changed the focal settings since they were
    // last taken as current.
    bool focalChanged = false;
    // The first image of an imported panorama was re-projected with its
    // edited orientation (by the horizon tool's Ready, or on reading a
    // project whose stored orientation is not the neutral one); the
    // horizon and render panels read it. Not stored in projects.
    bool orientationApplied = false;

    static constexpr int32_t kReferenceLock = 2;

    // Back to a freshly loaded panorama: keeps the document number, the two
    // formats, the project and modified flags, imagesPresent and
    // classicAlignment; every other field takes its initial value, and the
    // stage becomes 1.
    void reset();
};

} // namespace vdr
