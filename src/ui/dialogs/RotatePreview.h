#pragma once

// The rotate dialog's preview rows, apart from the dialog: the state the
// GUI thread writes and the preview thread reads, and the row function the
// preview thread runs. Nothing here touches a widget, so the row function
// can be checked for races on its own.

#include <atomic>
#include <cstdint>

class QObject;

namespace vdr {

class InternalCMS;
class PanoImage;

// Posted by the preview thread after the first row of each pass: the
// auto-crop keeps enough of the turned outline (1810) or not (1811).
inline constexpr int kRotateCropPossibleEvent = 1810;
inline constexpr int kRotateCropImpossibleEvent = 1811;

// The geometry of one pass: the frame x0..x1 by y0..y1, the mapping of the
// image onto the preview (origin p0, edges u and v) and the sorted corner
// coordinates, whose middle two bound the auto-crop rectangle.
struct RotatePreviewGeometry {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double p0x = 0.0, p0y = 0.0, ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0;
    int32_t X[4] = {};
    int32_t Y[4] = {};
    // The outline's bounding box in preview pixels.
    double boxWidth = 0.0, boxHeight = 0.0;
};

// What the preview's row function reads. One set for the process: the row
// function has no context, and only one rotate dialog exists at a time.
struct RotatePreviewState {
    // Set only while the preview thread is stopped (the dialog's show).
    const PanoImage* image = nullptr;
    // The panorama's colour tables for half and float pixels (null: sRGB).
    const InternalCMS* cms = nullptr;
    // The document's display transform, or null.
    void* displayTransform = nullptr;
    // 0xRRGGBB.
    uint32_t face = 0xf0f0f0, shadow = 0xa0a0a0, highlight = 0xffffff, background = 0x808080;
    int32_t previewHeight = 0;
    // Receives events 1810 and 1811.
    QObject* target = nullptr;

    // Written by the GUI thread at any time, each write followed by a new
    // render request; the thread takes a snapshot at row 0.
    std::atomic<double> angle{0.0};
    std::atomic<bool> grid{false};
    std::atomic<bool> autoCrop{false};
    // Whether the crop box is enabled, kept here for the thread: the widget
    // itself belongs to the GUI thread.
    std::atomic<bool> cropBoxEnabled{true};

    // The thread's own, from row 0 of the pass.
    double passAngle = 0.0;
    bool passGrid = false;
    bool passCropMarks = false;
    bool passDisplay = false;
    RotatePreviewGeometry geometry;
};

extern RotatePreviewState rotatePreviewState;

// Row 0's work: the snapshot of angle and flags, then the geometry for a
// preview of width by height. True when the auto-crop keeps more than a
// quarter of the turned outline's bounding box. Nothing (false) without an
// image.
bool computePreviewGeometry(RotatePreviewState& state, int32_t width, int32_t height);
// One preview row of 4-byte pixels (B, G, R, 0): frame, turned image,
// grid and crop marks, by the geometry of the pass.
void fillPreviewRow(const RotatePreviewState& state, int32_t y, uint8_t* pixels, int32_t width);
// The preview's row function over rotatePreviewState; posts 1810 or 1811
// to its target after row 0. Always 0.
int previewRow(int32_t row, uint8_t* pixels, int32_t width);

} // namespace vdr
