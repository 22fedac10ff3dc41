#include "ui/widgets/PaintCanvas.h"

namespace vdr {

void PaintCanvas::ensureBufferSize()
{
    const int width = this->width() > 0 ? this->width() : 10;
    const int height = this->height() > 0 ? this->height() : 10;
    if (buffer.width() != width || buffer.height() != height)
        buffer = QImage(width, height, QImage::Format_RGB32);
}

} // namespace vdr
