#pragma once

// The view of the crop dialog for fisheye images: one input image with its
// image circle drawn in red; dragging inside the circle moves its centre,
// dragging its line changes its radius. The circle is kept as fractions in
// the input image's geometry: the centre of the width and height, the
// radius of half the shorter side.

#include <cstdint>

#include "view/renderers/DialogRenderer.h"

class QImage;
class QRect;

namespace vdr {

class InputImage;

// What the renderer needs of its dialog.
class CropDialogHooks {
public:
    // Whether "Nur dieses Bild" (imgCheckBox) is checked: only the shown
    // image gets a changed circle.
    virtual bool imgCheckBoxChecked() const = 0;
    // Shows the circle's numbers after every change.
    virtual void updateCropInfo() = 0;

protected:
    ~CropDialogHooks() = default;
};

class CropRenderer final : public DialogRenderer {
public:
    // The drawer on the canvas's back buffer draws smoothly.
    CropRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, CropDialogHooks* dialog);
    ~CropRenderer();

    void render(QImage* target, QRect* dirty) override;
    // The image part of render: an image narrower or lower than the view
    // is centred.
    void renderBuffer(const QRect& dirty, PanoImage* image, QImage* target);

    // The image circle in view coordinates; false without a back buffer, a
    // shown image or a valid imageIndex.
    bool circleInView(double (&centre)[2], double& radius) const;
    // distance is -10000 first; false when circleInView fails. nearEdge:
    // within 6 view pixels of the line; inside: closer than the radius;
    // angle: degrees 0 to 360, 180 right of the centre, 90 above it.
    bool hitTest(int32_t x, int32_t y, bool& nearEdge, bool& inside, double& angle, double& distance) const;
    void updateCursor(int32_t x, int32_t y);
    // A mouse move; out is what the dialog repaints. Always 0.
    int32_t handleMouse(int32_t x, int32_t y, QRect& out, uint32_t flags);
    // Keeps the image point at the view's top-left corner in place.
    void setZoom(double z);

    // The dialog's press: remembers the press point and the circle, and
    // which drag it starts. A press with imageIndex out of range starts
    // none.
    void beginPress(int32_t x, int32_t y);
    // The dialog's release or leave.
    void endPress();

    // The input image at imageIndex, or null.
    InputImage* shownInput() const;

    // The back buffer of the last render, null before the first.
    QImage* target = nullptr;
    int32_t pressX = -10000;
    int32_t pressY = -10000;
    double pressAngle = 0.0;
    bool centreDrag = false;
    bool radiusDrag = false;
    double pressDistance = -10000.0;
    double pressCentre[2] = {0.0, 0.0};
    double pressRadius = 0.0;
    CropDialogHooks* dialog = nullptr;

private:
    // The offset that centres an image narrower (or lower) than the
    // target, else minus the scroll value.
    void viewOffsets(int32_t targetWidth, int32_t targetHeight, double& ox, double& oy) const;
    void writeCircle(double cx, double cy, double radius);
};

} // namespace vdr
