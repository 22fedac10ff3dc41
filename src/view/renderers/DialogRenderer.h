#pragma once

// The frame shared by the renderers of the crop, mask and control-point
// dialogs: the view geometry (zoom in image pixels per view pixel and the
// scroll values in view pixels), the rendering of the shown image into the
// canvas's back buffer on mainPool, the display colour transform and the
// scroll-bar ranges. Each renderer adds its overlay and mouse handling.
//
// View pixel (j, i) shows image pixel (int((j + offsetX) * zoom + 0.5),
// int((i + offsetY) * zoom + 0.5)), nearest neighbour; the offsets are the
// scroll values (the crop view centres an image smaller than the view).

#include <cmath>
#include <cstdint>
#include <memory>

#include "ui/widgets/PRenderHost.h"

class QImage;
class QRect;

namespace vdr {

class ColorManagement;
class LineDrawerQt;
class PanoImage;
class PanoramaBase;
class ScrollCanvasWidget;

// How a converted image pixel reaches the back buffer.
enum class DialogPixelRule {
    // Fully transparent pixels show the background, all others are opaque.
    Crop,
    // The fourth byte is cleared: transparency is not shown.
    Editor,
    // The fourth byte is kept, so the mask can be tinted afterwards.
    Mask,
};

// The image row or column view row or column v shows. Rounded down, so
// that a view pixel left of or above a centred image is never mistaken
// for its first column or row.
inline int32_t nearestImagePixel(int32_t v, int32_t offset, double zoom)
{
    return int32_t(std::floor(v * zoom + offset * zoom + 0.5));
}

// The background colour of the dialog views: the work-area colour of the
// view colour scheme, 0xRRGGBB.
uint32_t dialogViewBackground();

// The image's pixel (column, row) as B, G, R and a fourth transparency byte
// in one word (0xTTRRGGBB): RGBA 8-bit as stored, RGBA 16-bit by the high
// bytes, half and float through the panorama's conversion tables (the
// process-wide ones without a colour management). False for other types.
bool dialogPixelToRgba8(const PanoImage& image, int32_t column, int32_t row, const ColorManagement* colour,
                        uint32_t& pixel);

// Paints target columns 0 to w - 1 and rows 0 to h - 1 (w, h: dirty's size
// cut to the target) from the image, or the background where there is no
// image, no pixel data or no image pixel; then the display transform under
// the colour-management mutex. The rows run on mainPool in contiguous chunks.
// maxTasks 1 keeps the rows on the calling thread, 0 lets the pool decide.
void renderDialogImage(const QRect& dirty, const PanoImage* image, QImage* target, double zoom, int32_t offsetX,
                       int32_t offsetY, DialogPixelRule rule, PanoramaBase* panorama, int32_t maxTasks = 0);

class DialogRenderer : public PRenderHost {
public:
    DialogRenderer(const DialogRenderer&) = delete;
    DialogRenderer& operator=(const DialogRenderer&) = delete;

    // Ranges 0 to int(W / zoom) - viewport with a page step of the
    // viewport, per axis, for the shown image of W x H; without an image 0
    // to 10 - viewport, both values 0 and the view updated.
    void updateScrollRanges() override;

    // Scroll values; 0 without a view.
    int32_t hScroll() const;
    int32_t vScroll() const;
    // Scroll maxima; 0 without a view.
    int32_t hScrollMax() const;
    int32_t vScrollMax() const;
    void setHScroll(int32_t value);
    void setVScroll(int32_t value);
    // The viewport's size; 0 without a view.
    int32_t viewportWidth() const;
    int32_t viewportHeight() const;
    // Asks the viewport for a repaint.
    void updateView();

    PanoramaBase* panorama = nullptr;
    ScrollCanvasWidget* view = nullptr;
    double zoom = 1.0;
    // Set by the dialog; null shows nothing.
    PanoImage* image = nullptr;
    int32_t imageIndex = -1;
    bool mouseInside = false;
    // On the canvas's back buffer.
    std::unique_ptr<LineDrawerQt> drawer;
    // Of the image rows' loop: 1 renders on the calling thread, 0 on the
    // whole pool.
    int32_t maxTasks = 0;

protected:
    DialogRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, bool smoothDrawer);
    ~DialogRenderer();

    // The shown image's size, 0 x 0 without one.
    int32_t imageWidth() const;
    int32_t imageHeight() const;
    // True when image exists and holds pixel data.
    bool imageHasData() const;
    void setViewportCursor(int shape);
    // Sets the zoom. With keepPoint the image point under view position
    // (vx, vy) stays under it; otherwise each axis keeps its relative
    // scroll position, and an axis that becomes scrollable is centred.
    void zoomAround(double z, bool keepPoint, double vx, double vy);
    // The mouse cursor's position in viewport pixels.
    bool cursorInViewport(double& x, double& y) const;
};

} // namespace vdr
