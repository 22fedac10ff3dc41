#include "view/ThumbnailDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "threading/ThreadPool.h"
#include "view/LineDrawer.h"
#include "view/RenderBuffer.h"
#include "view/ViewFonts.h"

namespace vdr {

namespace {

// One source pixel as a 32-bit word (B, G, R, fourth byte in memory).
struct Rgba8Source {
    uint32_t operator()(const uint8_t* row, int32_t column) const
    {
        uint32_t p;
        std::memcpy(&p, row + size_t(column) * 4, 4);
        return p;
    }
};

struct Rgba16Source {
    uint32_t operator()(const uint8_t* row, int32_t column) const
    {
        const uint8_t* s = row + size_t(column) * 8;
        const uint8_t bytes[4] = {s[1], s[3], s[5], s[7]};
        uint32_t p;
        std::memcpy(&p, bytes, 4);
        return p;
    }
};

// A working-type pixel of `Bytes` bytes, encoded through the colour
// management's converter.
template <void (*Convert)(const InternalCMS*, const void*, void*), size_t Bytes>
struct ConvertedSource {
    const InternalCMS* cms;
    uint32_t operator()(const uint8_t* row, int32_t column) const
    {
        uint32_t p;
        Convert(cms, row + size_t(column) * Bytes, &p);
        return p;
    }
};
using HalfSource = ConvertedSource<&InternalCMS::pixelHalfToRgba8, 8>;
using FloatSource = ConvertedSource<&InternalCMS::pixelFloatToRgba8, 16>;

// The rows of a target, locked and released around each write.
struct BufferTarget {
    RenderBuffer& buffer;
    int32_t width() const { return buffer.width(); }
    int32_t height() const { return buffer.height(); }
    uint32_t* lock(int32_t y) { return reinterpret_cast<uint32_t*>(buffer.lockRow(y, false)); }
    void unlock(int32_t y) { buffer.unlockRow(y); }
};

// The scan lines are taken once, before the rows run in parallel.
struct ImageTarget {
    explicit ImageTarget(QImage& image)
        : bits(image.bits()), bytesPerLine(image.bytesPerLine()), w(image.width()), h(image.height())
    {
    }
    int32_t width() const { return w; }
    int32_t height() const { return h; }
    uint32_t* lock(int32_t y) { return reinterpret_cast<uint32_t*>(bits + size_t(y) * size_t(bytesPerLine)); }
    void unlock(int32_t) {}
    uchar* bits;
    qsizetype bytesPerLine;
    int32_t w, h;
};

// The family's one drawer: nearest-neighbour sampling by repeated addition
// of a per-column and a per-row step.
template <class Target, class Source>
void drawThumbnail(const tbaseImageData& image, Target target, const trect& rect, int32_t r, Source source,
                   int32_t maxTasks)
{
    const int32_t x0 = rect.left, y0 = rect.top, x1 = rect.right, y1 = rect.bottom;
    const int32_t tw = target.width(), th = target.height();
    if (x1 - x0 < 1 || y1 - y0 < 1 || x1 < 0 || y1 < 0 || x0 >= tw || y0 >= th)
        return;
    if (!image.hasStorage() || image.width <= 0 || image.height <= 0)
        return;
    const int32_t X0 = std::max(x0, 0), Y0 = std::max(y0, 0);
    const int32_t X1 = std::min(x1, tw), Y1 = std::min(y1, th);
    const bool turned = r == 1 || r == 3;
    const double sx = double(turned ? image.height : image.width) / double(x1 - x0);
    const double sy = double(turned ? image.width : image.height) / double(y1 - y0);
    const int32_t iw = image.width, ih = image.height;
    const uint32_t empty = workAreaColour() & 0x00FFFFFFu;

    // The source position at the first clipped column and row, and its step.
    double columnStart = 0, columnStep = 0, rowStart = 0, rowStep = 0;
    switch (r) {
    case 2:
        columnStart = (x1 - 1 - X0) * sx;
        columnStep = -sx;
        rowStart = (y1 - 1 - Y0) * sy;
        rowStep = -sy;
        break;
    case 1: // along x the source rows, along y the source columns
        columnStart = (Y0 - y0) * sy;
        columnStep = sy;
        rowStart = (x1 - 1 - X0) * sx;
        rowStep = -sx;
        break;
    case 3:
        columnStart = (y1 - 1 - Y0) * sy;
        columnStep = -sy;
        rowStart = (X0 - x0) * sx;
        rowStep = sx;
        break;
    default:
        columnStart = (X0 - x0) * sx;
        columnStep = sx;
        rowStart = (Y0 - y0) * sy;
        rowStep = sy;
        break;
    }

    auto put = [empty](uint32_t* out, uint32_t p) { *out = (p >> 24) == 255 ? empty : (p & 0x00FFFFFFu); };

    if (!turned) {
        auto row = [&](int y) {
            double v = rowStart;
            for (int32_t k = Y0; k < y; ++k)
                v += rowStep;
            const int32_t sr = int32_t(v);
            if (v < 0 || sr < 0 || sr >= ih)
                return;
            const uint8_t* src = image.getRow(sr);
            uint32_t* out = target.lock(y);
            double u = columnStart;
            for (int32_t x = X0; x < X1; ++x, u += columnStep) {
                const int32_t sc = int32_t(u);
                if (u >= 0 && sc >= 0 && sc < iw)
                    put(out + x, source(src, sc));
            }
            target.unlock(y);
        };
        mainPool.loop(Y0, Y1, row, LoopChunked, nullptr, maxTasks, 0, 0);
        return;
    }

    // Turned: every target row of the rectangle is locked first; target row
    // y reads one source column, target column x one source row.
    std::vector<uint32_t*> rows(size_t(Y1 - Y0));
    for (int32_t y = Y0; y < Y1; ++y)
        rows[size_t(y - Y0)] = target.lock(y);
    auto row = [&](int y) {
        double u = columnStart;
        for (int32_t k = Y0; k < y; ++k)
            u += columnStep;
        const int32_t sc = int32_t(u);
        if (u < 0 || sc < 0 || sc >= iw)
            return;
        uint32_t* out = rows[size_t(y - Y0)];
        double v = rowStart;
        for (int32_t x = X0; x < X1; ++x, v += rowStep) {
            const int32_t sr = int32_t(v);
            if (v >= 0 && sr >= 0 && sr < ih)
                put(out + x, source(image.getRow(sr), sc));
        }
    };
    mainPool.loop(Y0, Y1, row, LoopChunked, nullptr, maxTasks, 0, 0);
    for (int32_t y = Y0; y < Y1; ++y)
        target.unlock(y);
}

} // namespace

int32_t gridRotationIndex(double a)
{
    if (std::fabs(a) <= 45.0)
        return 0;
    if (a > 45.0 && a < 135.0)
        return 1;
    if (a >= 135.0 || a <= -135.0)
        return 2;
    return 3;
}

void drawThumbnailRgba8(const tbaseImageData& image, RenderBuffer& buffer, const trect& rect, int32_t r,
                        int32_t maxTasks)
{
    if (image.getPixelType() == kPixelRgba8)
        drawThumbnail(image, BufferTarget{buffer}, rect, r, Rgba8Source{}, maxTasks);
}

void drawThumbnailHalf(const tbaseImageData& image, RenderBuffer& buffer, const trect& rect, int32_t r,
                       const InternalCMS& cms, int32_t maxTasks)
{
    if (image.getPixelType() == kPixelRgbaHalf)
        drawThumbnail(image, BufferTarget{buffer}, rect, r, HalfSource{&cms}, maxTasks);
}

void drawThumbnailToImage(PanoramaBase* panorama, QImage& target, int32_t index, const trect& rect)
{
    if (!panorama || index < 0 || index >= int32_t(panorama->images.size()) || target.depth() != 32)
        return;
    const InputImage* input = panorama->images[size_t(index)];
    const PanoImage* image = input ? input->workImage.get() : nullptr;
    if (!image)
        return;
    const int32_t r = gridRotationIndex(panorama->gridAlign.rollAngle);
    const InternalCMS* cms = panorama->colorManagement ? &panorama->colorManagement->cms : &globalCMS();
    switch (image->getPixelType()) {
    case kPixelRgba8:
        drawThumbnail(*image, ImageTarget(target), rect, r, Rgba8Source{}, 0);
        break;
    case kPixelRgba16:
        drawThumbnail(*image, ImageTarget(target), rect, r, Rgba16Source{}, 0);
        break;
    case kPixelRgbaHalf:
        drawThumbnail(*image, ImageTarget(target), rect, r, HalfSource{cms}, 0);
        break;
    case kPixelRgbaFloat:
        drawThumbnail(*image, ImageTarget(target), rect, r, FloatSource{cms}, 0);
        break;
    default:
        break;
    }
}

void drawImageNumber(QPainter& painter, LineDrawer& drawer, const trect& rect, int32_t index)
{
    const int32_t dw = drawer.width(), dh = drawer.height();
    if (!(rect.left - 100 <= dw && rect.top - 100 <= dh && rect.bottom + 100 >= 0 && rect.right + 100 >= 0))
        return;
    painter.setFont(viewBoldFont());
    const QString text = QString::asprintf("%d", index + 1);
    const QFontMetrics metrics(painter.font());
    const int32_t w = metrics.horizontalAdvance(text);
    const int32_t h = metrics.height();
    const int32_t bw = std::max(w + 9, 20);
    const int32_t bh = std::max(h + 9, 10);
    const int32_t bx = rect.left + (rect.right - rect.left - bw) / 2;
    const int32_t by = rect.top + (rect.bottom - rect.top - bh) / 2;
    if (bx - 4 > dw || by - 4 > dh || by + bh + 4 < 0 || bx + bw + 4 < 0)
        return;
    const trect box{bx, by, bx + bw, by + bh};
    drawer.fillRoundedRect(box, 0x60FFFFFFu, 6, 6, 6, 6);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(QRect(bx + (bw - w) / 2, by + (bh - h) / 2, w, h), Qt::AlignVCenter, text);
    drawer.drawRoundedFrame(box, 6);
}

bool segmentIntersection(ViewPoint2 p0, ViewPoint2 p1, ViewPoint2 q0, ViewPoint2 q1, ViewPoint2& out)
{
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double ex = q1.x - q0.x, ey = q1.y - q0.y;
    double ux = dx, uy = dy, vx = ex, vy = ey;
    const double lu = std::sqrt(ux * ux + uy * uy);
    if (lu >= 1e-9) {
        ux /= lu;
        uy /= lu;
    }
    const double lv = std::sqrt(vx * vx + vy * vy);
    if (lv >= 1e-9) {
        vx /= lv;
        vy /= lv;
    }
    if (std::sqrt((ux - vx) * (ux - vx) + (uy - vy) * (uy - vy)) < 1e-5)
        return false;
    const double den = dx * ey - dy * ex;
    const double wx = q0.x - p0.x, wy = q0.y - p0.y;
    const double s = (wx * ey - wy * ex) / den;
    const double t = (wx * dy - wy * dx) / den;
    if (!(s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0))
        return false;
    out.x = p0.x + s * dx;
    out.y = p0.y + s * dy;
    return true;
}

} // namespace vdr
