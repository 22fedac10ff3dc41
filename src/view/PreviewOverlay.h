#pragma once

// The help box in the top right corner of a document's view: a heading
// naming the current step of the work, a help text for the current view and
// tool, for the 3D and flat views of a multi-row document a picture of the
// mouse whose buttons "A" and "B" the texts refer to, and a note on the
// quality of the preview. A left click collapses it to a small square with
// an arrow and expands it again; the choice is the OverlayTooltip setting.
// The renderer that owns the overlay paints it last over its view image.
//
// Sizes scale with the view widget's DPI factor s: r(x) = int(x s + 0.5).

#include <cstdint>
#include <string>

#include <QFont>
#include <QIcon>
#include <QImage>

#include "image/Geometry.h"

class QAbstractScrollArea;
class QRect;

namespace vdr {

class ProjectDocument;

class PreviewOverlay {
public:
    // Over the view's scroll area (null: scale 1, no viewport); collapsed
    // when OverlayTooltip is off.
    explicit PreviewOverlay(QAbstractScrollArea* widget);

    // Draws the box for the document's current state when it is not up to
    // date, then lays it over the part of `image` the update rectangle
    // meets: the fill half and half with the view, text, lines, picture
    // and opaque icon pixels in place of it.
    void paint(ProjectDocument* document, QImage& image, const QRect& rect);
    // Draws the box into the canvas (nothing while not enabled).
    void renderBox();
    // True when enabled and (x, y), in viewport coordinates, lies in the box.
    bool hitHelpBox(int32_t x, int32_t y) const;
    // A left click (button 1) on the enabled box: collapses or expands it,
    // stores OverlayTooltip and gives the area to repaint, the whole canvas
    // at the viewport's top right. Returns 0.
    int32_t toggleHelp(trect& rect, int32_t button);

    // The texts for the document's current state (bounded as the box draws
    // them), and whether the mouse picture shows.
    std::wstring heading() const;
    std::wstring helpText() const;
    std::wstring note() const;
    bool showsPicture() const;

    int32_t r(double x) const { return int32_t(x * s + 0.5); }

    // The largest box.
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    QAbstractScrollArea* widget = nullptr;
    // Kept only to notice a change of the canvas size.
    QImage sizeProbe;
    // The box as last drawn, in its top left corner.
    QImage canvas;
    int32_t boxWidth = 0;
    int32_t boxHeight = 0;
    QFont regularFont;
    QFont boldFont;
    QFont smallFont;
    QIcon expandIcon;
    QIcon collapseIcon;
    QImage expandImage;
    QImage collapseImage;
    // The document of the last paint; not owned.
    ProjectDocument* document = nullptr;
    double s = 1.0;
    // A mouse press went to the box; the mouse tools clear it on release.
    bool clicked = false;
    // Only the expand arrow shows.
    bool collapsed = false;
    // The canvas holds the box for the current state.
    bool upToDate = false;
    // The box is shown.
    bool enabled = false;

private:
    struct Inputs {
        int32_t kind = 0; // 0 single-row, 1 document, 2 multi-row
        int32_t stage = 0;
        int32_t viewKind = 0;
        int32_t toolMode = 0;
        bool imported = false;
    };
    Inputs inputs() const;
    void drawArrow(const QImage& arrow);
};

} // namespace vdr
