#include "ui/PanoPreviewThumb.h"

namespace vdr {

PanoPreviewThumb::PanoPreviewThumb(QWidget* parent, int flag) : QWidget(parent), flag(flag)
{
}

void PanoPreviewThumb::renderThumbnail()
{
    ++renders;
    imageCurrent = true;
    drawViewRectangle();
}

void PanoPreviewThumb::updateViewRect()
{
    ++rectangleUpdates;
    drawViewRectangle();
}

void PanoPreviewThumb::drawViewRectangle()
{
    rectangleDrawn = true;
}

} // namespace vdr
