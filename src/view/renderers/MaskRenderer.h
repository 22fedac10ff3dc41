#pragma once

// One of the two views of the mask editor: the image with its masked
// pixels tinted in a checkerboard of the mask colour, the brush outline
// under the mouse and a cross where the mouse points in the other view.
// Presses and moves the dialog forwards paint the mask (the image's fourth
// channel) with the brush: the left button masks, the right one unmasks,
// Shift continues in a straight line from the last stamp and an Alt-drag
// with the left button changes the brush size.

#include <cstdint>
#include <memory>

#include <QFont>

#include "image/Geometry.h"
#include "view/renderers/DialogRenderer.h"
#include "view/renderers/MaskBrush.h"

class QImage;
class QRect;

namespace vdr {

// What the renderer needs of its dialog: the brush-size slider
// (brushSizeBar).
class MaskDialogHooks {
public:
    virtual int32_t brushSizeValue() const = 0;
    virtual int32_t brushSizeMaximum() const = 0;
    virtual void setBrushSizeValue(int32_t value) = 0;

protected:
    ~MaskDialogHooks() = default;
};

class MaskRenderer final : public DialogRenderer {
public:
    MaskRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, MaskDialogHooks* dialog);
    ~MaskRenderer();

    void render(QImage* target, QRect* dirty) override;
    // The image part of render, masked pixels tinted.
    void renderBuffer(const QRect& dirty, PanoImage* image, QImage* target);
    // Keeps the image point under the brush (or the twin cross) in place
    // when it is in the view, otherwise the relative scroll positions.
    void setZoom(double z);

    // button: 1 left, 2 right; any other only hides the cursor.
    int32_t mousePress(int32_t x, int32_t y, QRect& out, uint32_t flags, int32_t button);
    int32_t mouseMove(int32_t x, int32_t y, QRect& out, uint32_t flags);
    // Inverted pixels, so that the outline shows on any image.
    void drawBrushOutline(double x, double y);

    _tpointd viewToImage(double x, double y) const;
    tpoint imageToView(double x, double y) const;

    MaskDialogHooks* dialog = nullptr;
    QFont font;
    _tpointd lastPaintPos{-10000.0, -10000.0};
    int32_t pressX = -10000;
    int32_t pressY = -10000;
    int32_t brushSizeAtPress = -10000;
    // 0xRRGGBB.
    uint32_t maskColour = 0xFFFF00;
    std::unique_ptr<MaskBrush> brush;
    _tpointd brushPos{-10000.0, -10000.0};
    _tpointd twinPos{-10000.0, -10000.0};
};

} // namespace vdr
