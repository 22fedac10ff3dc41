#include "view/renderers/DialogRenderer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <QCursor>
#include <QImage>
#include <QRect>
#include <QScrollBar>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/PanoramaBase.h"
#include "threading/ThreadPool.h"
#include "ui/widgets/PaintCanvas.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "view/LineDrawer.h"

namespace vdr {

uint32_t dialogViewBackground()
{
    return uint32_t(viewSchemeBackground(viewColourScheme())) & 0xFFFFFFu;
}

namespace {

inline uint32_t loadWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One source pixel of a working type as 0xTTRRGGBB.
inline uint32_t convertPixel(const uint8_t* src, uint32_t type, const InternalCMS* cms)
{
    switch (type) {
    case kPixelRgba8:
        return loadWord(src);
    case kPixelRgba16: {
        uint16_t v[4];
        std::memcpy(v, src, 8);
        return uint32_t(v[0] >> 8) | (uint32_t(v[1] >> 8) << 8) | (uint32_t(v[2] >> 8) << 16) |
               (uint32_t(v[3] >> 8) << 24);
    }
    case kPixelRgbaHalf: {
        uint8_t out[4];
        if (cms)
            InternalCMS::pixelHalfToRgba8(cms, src, out);
        else
            pixelHalfToRgba8Global(src, out);
        return loadWord(out);
    }
    default: {
        uint8_t out[4];
        if (cms)
            InternalCMS::pixelFloatToRgba8(cms, src, out);
        else
            pixelFloatToRgba8Global(src, out);
        return loadWord(out);
    }
    }
}

inline bool convertibleType(uint32_t type)
{
    return type == kPixelRgba8 || type == kPixelRgba16 || type == kPixelRgbaHalf || type == kPixelRgbaFloat;
}

} // namespace

bool dialogPixelToRgba8(const PanoImage& image, int32_t column, int32_t row, const ColorManagement* colour,
                        uint32_t& pixel)
{
    const uint32_t type = image.getPixelType();
    if (!convertibleType(type) || !image.hasStorage() || column < 0 || row < 0 || column >= image.getWidth() ||
        row >= image.getHeight())
        return false;
    const uint8_t* src = image.getRow(row) + size_t(column) * size_t(pixelTypeBytes(type));
    pixel = convertPixel(src, type, colour ? &colour->cms : nullptr);
    return true;
}

void renderDialogImage(const QRect& dirty, const PanoImage* image, QImage* target, double zoom, int32_t offsetX,
                       int32_t offsetY, DialogPixelRule rule, PanoramaBase* panorama, int32_t maxTasks)
{
    if (!target || target->isNull() || target->depth() != 32)
        return;
    const int32_t w = std::min(dirty.width(), target->width());
    const int32_t h = std::min(dirty.height(), target->height());
    if (w <= 0 || h <= 0)
        return;
    const uint32_t background = dialogViewBackground();
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();

    if (image && image->hasStorage()) {
        const int32_t width = image->getWidth();
        const int32_t height = image->getHeight();
        const uint32_t type = image->getPixelType();
        const bool convertible = convertibleType(type);
        const size_t pixelBytes = size_t(pixelTypeBytes(type));
        const InternalCMS* cms = colour ? &colour->cms : nullptr;
        // Every row samples the same columns; -1 marks one outside the image.
        std::vector<int32_t> columns(size_t(w), -1);
        for (int32_t j = 0; j < w; ++j) {
            const int32_t column = nearestImagePixel(j, offsetX, zoom);
            if (column >= 0 && column < width)
                columns[size_t(j)] = column;
        }
        auto row = [&](int i) {
            auto* out = reinterpret_cast<uint32_t*>(bits + qsizetype(i) * stride);
            const int32_t sourceRow = nearestImagePixel(i, offsetY, zoom);
            if (sourceRow < 0 || sourceRow >= height || !convertible) {
                std::fill(out, out + w, background);
                return;
            }
            const uint8_t* src = image->getRow(sourceRow);
            for (int32_t j = 0; j < w; ++j) {
                const int32_t column = columns[size_t(j)];
                if (column < 0) {
                    out[j] = background;
                    continue;
                }
                const uint32_t p = convertPixel(src + size_t(column) * pixelBytes, type, cms);
                switch (rule) {
                case DialogPixelRule::Crop:
                    out[j] = (p >> 24) == 255 ? background : (p | 0xFF000000u);
                    break;
                case DialogPixelRule::Editor:
                    out[j] = p & 0xFFFFFFu;
                    break;
                case DialogPixelRule::Mask:
                    out[j] = p;
                    break;
                }
            }
        };
        mainPool.loop(0, h, row, LoopChunked, nullptr, maxTasks, 0, 0);
    } else {
        for (int32_t i = 0; i < h; ++i) {
            auto* out = reinterpret_cast<uint32_t*>(bits + qsizetype(i) * stride);
            std::fill(out, out + w, background);
        }
    }

    if (colour) {
        std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
        if (displayColorManagementEnabled.load() && colour->displayTransform)
            colour->applyDisplayTransformLocked(target, 0, 0, std::min(w, target->width()),
                                                std::min(h, target->height()), true);
    }
}

DialogRenderer::DialogRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, bool smoothDrawer)
    : panorama(panorama), view(view)
{
    if (view && view->canvas)
        drawer = std::make_unique<LineDrawerQt>(&view->canvas->buffer, smoothDrawer);
}

DialogRenderer::~DialogRenderer() = default;

int32_t DialogRenderer::hScroll() const
{
    return view ? view->horizontalScrollBar()->value() : 0;
}

int32_t DialogRenderer::vScroll() const
{
    return view ? view->verticalScrollBar()->value() : 0;
}

int32_t DialogRenderer::hScrollMax() const
{
    return view ? view->horizontalScrollBar()->maximum() : 0;
}

int32_t DialogRenderer::vScrollMax() const
{
    return view ? view->verticalScrollBar()->maximum() : 0;
}

void DialogRenderer::setHScroll(int32_t value)
{
    if (view)
        view->horizontalScrollBar()->setValue(value);
}

void DialogRenderer::setVScroll(int32_t value)
{
    if (view)
        view->verticalScrollBar()->setValue(value);
}

int32_t DialogRenderer::viewportWidth() const
{
    return view ? view->viewport()->width() : 0;
}

int32_t DialogRenderer::viewportHeight() const
{
    return view ? view->viewport()->height() : 0;
}

void DialogRenderer::updateView()
{
    if (view)
        view->viewport()->update();
}

int32_t DialogRenderer::imageWidth() const
{
    return image ? image->getWidth() : 0;
}

int32_t DialogRenderer::imageHeight() const
{
    return image ? image->getHeight() : 0;
}

bool DialogRenderer::imageHasData() const
{
    return image && image->hasStorage();
}

void DialogRenderer::setViewportCursor(int shape)
{
    if (view)
        view->viewport()->setCursor(QCursor(Qt::CursorShape(shape)));
}

bool DialogRenderer::cursorInViewport(double& x, double& y) const
{
    if (!view)
        return false;
    const QPoint p = view->viewport()->mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
    return true;
}

void DialogRenderer::zoomAround(double z, bool keepPoint, double vx, double vy)
{
    const int32_t oldValue[2] = {hScroll(), vScroll()};
    const int32_t viewport[2] = {viewportWidth(), viewportHeight()};
    const int32_t oldContent[2] = {view ? viewport[0] + hScrollMax() : 0, view ? viewport[1] + vScrollMax() : 0};
    const double imagePoint[2] = {(oldValue[0] + vx) * zoom, (oldValue[1] + vy) * zoom};
    const double old = zoom;
    zoom = z;
    if (z == old)
        return;
    updateScrollRanges();
    if (!view)
        return;
    const int32_t newContent[2] = {viewport[0] + hScrollMax(), viewport[1] + vScrollMax()};
    const double mouse[2] = {vx, vy};
    for (int axis = 0; axis < 2; ++axis) {
        int32_t value;
        if (keepPoint) {
            value = int32_t(imagePoint[axis] / z - mouse[axis]);
        } else if (oldContent[axis] <= viewport[axis] && newContent[axis] > viewport[axis]) {
            value = int32_t((newContent[axis] - viewport[axis] + 1) * 0.5);
        } else if (oldContent[axis] > viewport[axis]) {
            value = int32_t(double(newContent[axis] - viewport[axis]) * oldValue[axis] /
                                (oldContent[axis] - viewport[axis]) +
                            0.5);
        } else {
            value = 0;
        }
        if (axis == 0)
            setHScroll(value);
        else
            setVScroll(value);
    }
    updateView();
}

void DialogRenderer::updateScrollRanges()
{
    if (!view)
        return;
    QScrollBar* horizontal = view->horizontalScrollBar();
    QScrollBar* vertical = view->verticalScrollBar();
    const int32_t vw = viewportWidth();
    const int32_t vh = viewportHeight();
    if (image) {
        horizontal->setRange(0, int32_t(imageWidth() * (1.0 / zoom)) - vw);
        horizontal->setPageStep(vw);
        vertical->setRange(0, int32_t(imageHeight() * (1.0 / zoom)) - vh);
        vertical->setPageStep(vh);
        return;
    }
    horizontal->setRange(0, 10 - vw);
    horizontal->setPageStep(vw);
    vertical->setRange(0, 10 - vh);
    vertical->setPageStep(vh);
    horizontal->setValue(0);
    vertical->setValue(0);
    updateView();
}

} // namespace vdr
