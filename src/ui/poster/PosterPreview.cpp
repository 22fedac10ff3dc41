// The poster dialog's preview: every page as a white sheet with a shadow on
// a grey ground, its printable area dashed, the marks printing adds, and
// the page's part of the image sampled again from the stream image on every
// paint.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"
#include "ui/poster/PosterLengths.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace vdr {

using namespace poster;

namespace {

constexpr uint32_t kGround = 0x808080;
constexpr uint32_t kOutline = 0xB0B0B0;
constexpr uint32_t kWhite = 0xFFFFFF;
// The gap between sheets, which holds the shadow.
constexpr int32_t kSheetGap = 9;

int64_t trunc64(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -9.2e18, 9.2e18));
}

// A row to read, or null when its block cannot be had; `pinned` says
// whether the lock is owed its unlock (a failed load keeps no pin).
const uint8_t* lockForReading(KvRenderer::StreamImage* image, int32_t row, bool& pinned)
{
    pinned = false;
    try {
        const uint8_t* p = image->lockRow(row, true, ThreadPool::currentWorkerSlot());
        pinned = true;
        return p;
    } catch (const std::exception&) {
        return nullptr;
    }
}

uint32_t packed(const uint8_t* bgr)
{
    return 0xFF000000u | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

// A half or float pixel through the tone mapper's 8-bit converter (the
// global one without a tone mapper).
template <class Channel>
uint32_t toneMapped(const uint8_t* pixel, const hdr::PostProcessTonemap* toneMapper,
                    void (hdr::PostProcessTonemap::*convert)(const Channel*, uint8_t*) const,
                    void (*global)(const void*, void*))
{
    Channel c[4];
    std::memcpy(c, pixel, sizeof c);
    uint8_t bgr[4];
    if (toneMapper)
        (toneMapper->*convert)(c, bgr);
    else
        global(c, bgr);
    return packed(bgr);
}

// One source pixel as an opaque 0xFFRRGGBB word.
uint32_t previewPixel(const uint8_t* pixel, int32_t pixelType, const hdr::PostProcessTonemap* toneMapper)
{
    switch (pixelType) {
    case kPixelRgba8:
        return packed(pixel);
    case kPixelRgba16: {
        uint8_t bgr[4];
        uint16_t c[4];
        std::memcpy(c, pixel, sizeof c);
        bgr[0] = uint8_t(c[0] >> 8);
        bgr[1] = uint8_t(c[1] >> 8);
        bgr[2] = uint8_t(c[2] >> 8);
        return packed(bgr);
    }
    case kPixelRgbaHalf:
        return toneMapped<uint16_t>(pixel, toneMapper, &hdr::PostProcessTonemap::pixelHalfToRgba8,
                                    &pixelHalfToRgba8Global);
    case kPixelRgbaFloat:
        return toneMapped<float>(pixel, toneMapper, &hdr::PostProcessTonemap::pixelFloatToRgba8,
                                 &pixelFloatToRgba8Global);
    default:
        return 0xFF000000u | kWhite;
    }
}

// Calls f(column, row, the page's rectangle in preview pixels relative to
// its sheet, the sheet's corner) for every page, column by column.
template <class F>
void forEachPage(const PrintPosterDialog& d, F&& f)
{
    for (int c = 0; c < d.columns; ++c)
        for (int r = 0; r < d.rows; ++r) {
            trect image, page;
            d.pageRects(c, r, image, page, 0);
            f(c, r, d.previewRect(page), d.sheetX(c), d.sheetY(r));
        }
}

} // namespace

// ---- Geometry --------------------------------------------------------------------

int32_t PrintPosterDialog::sheetX(int column) const
{
    return previewMarginX - previewArea->horizontalScrollBar()->value() + column * (previewPageWidth + kSheetGap);
}

int32_t PrintPosterDialog::sheetY(int row) const
{
    return previewMarginY - previewArea->verticalScrollBar()->value() + row * (previewPageHeight + kSheetGap);
}

trect PrintPosterDialog::previewRect(const trect& r) const
{
    const int32_t w = previewPageWidth;
    const int32_t h = previewPageHeight;
    if (w == 0 || h == 0 || pageWidthPx == 0 || pageHeightPx == 0)
        return {0, 0, 0, 0};
    const double kx = 1.0 / (double(pageWidthPx) / w);
    const double ky = 1.0 / (double(pageHeightPx) / h);
    return {truncated(r.left * kx), truncated(r.top * ky), truncated(r.right * kx), truncated(r.bottom * ky)};
}

// ---- Render host -----------------------------------------------------------------

void PrintPosterDialog::render(QImage* target, QRect*)
{
    if (!printerDC || !target || target->isNull())
        return;
    drawPreview(target);
    drawBorderLines(target);
    if (glueStrips)
        drawPreviewGlueStrips(target);
    if (cutMarks)
        drawPreviewCutMarks(target);
    if (previewPageHeight == 0 || pageWidthPx == 0 || pageHeightPx == 0)
        return;
    // The image covers the marks where they meet.
    drawPosterImage(target, placement);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            if (index < pageCheckBoxes.size() && pageCheckBoxes[index])
                pageCheckBoxes[index]->move(sheetX(c) + 2, sheetY(r) + 2);
        }
}

void PrintPosterDialog::updateScrollRanges()
{
    QWidget* viewport = previewArea->viewport();
    const int vw = viewport->width();
    const int vh = viewport->height();
    const int ex = (previewPageWidth + 8) * columns + previewMarginX - 4 - vw;
    const int ey = (previewPageHeight + 8) * rows + previewMarginY - 4 - vh;
    const int dx = std::max(-previewMarginX, 0);
    const int dy = std::max(-previewMarginY, 0);
    previewMarginX += dx;
    previewMarginY += dy;
    QScrollBar* across = previewArea->horizontalScrollBar();
    QScrollBar* down = previewArea->verticalScrollBar();
    across->setRange(0, std::max(ex, 0) + dx);
    across->setPageStep(vw);
    down->setRange(0, std::max(ey, 0) + dy);
    down->setPageStep(vh);
    across->setValue(dx);
    viewport->update();
    down->setValue(dy);
    viewport->update();
}

// ---- Drawing steps -----------------------------------------------------------------

void PrintPosterDialog::drawPreview(QImage* target)
{
    QPainter p(target);
    const int vw = target->width();
    const int vh = target->height();
    p.fillRect(QRect(0, 0, vw + 1, vh + 1), QColor(QRgb(kGround)));
    const int32_t w = previewPageWidth;
    const int32_t h = previewPageHeight;
    const QColor near(QRgb(0x464646)), middle(QRgb(0x585858)), far(QRgb(0x6C6C6C));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const int32_t x = sheetX(c);
            const int32_t y = sheetY(r);
            // Sheets wholly outside the viewport are not drawn.
            if (x - 1 > vw || y + 1 > vh || x + w + 1 < 0 || y + h + 2 < 0)
                continue;
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(x - 1, y - 1, w, h);
            p.setPen(near);
            p.drawLine(x + w, y + 1, x + w, y + h);
            p.drawLine(x + w, y + h, x, y + h);
            p.setPen(middle);
            p.drawPoint(x + w, y);
            p.drawPoint(x, y + h);
            p.drawLine(x + w + 1, y + 2, x + w + 1, y + h + 1);
            p.drawLine(x + w + 1, y + h + 1, x + 1, y + h + 1);
            p.setPen(far);
            p.drawPoint(x + w + 1, y + h + 1);
            p.drawLine(x + w + 2, y + 4, x + w + 2, y + h + 2);
            p.drawLine(x + w + 1, y + h + 2, x + 3, y + h + 2);
        }
}

void PrintPosterDialog::drawBorderLines(QImage* target)
{
    const int32_t w = previewPageWidth;
    const int32_t h = previewPageHeight;
    if (!printerDC || w == 0 || pageWidthPx == 0 || pageHeightPx == 0)
        return;
    const double kx = 1.0 / (double(pageWidthPx) / w);
    const double dpi = dpiX();
    // Every border, top and bottom too, is measured across the page.
    const auto scaled = [&](double border) {
        const double device = borderUnit == 1 ? border * dpi : border * platform::kInchesPerMillimetre * dpi;
        return device * kx;
    };
    const double bl = scaled(borderLeft), bt = scaled(borderTop), br = scaled(borderRight),
                 bb = scaled(borderBottom);
    QPainter p(target);
    p.setPen(QPen(QColor(QRgb(kOutline)), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            p.drawRect(truncated(sheetX(c) + bl), truncated(sheetY(r) + bt), truncated(w - bl - br - 2.0),
                       truncated(h - bt - bb - 2.0));
}

void PrintPosterDialog::drawPreviewGlueStrips(QImage* target)
{
    if (!printerDC)
        return;
    const int32_t w = previewPageWidth;
    const int32_t h = previewPageHeight;
    const double s = pageWidthPx == 0 ? 0.0 : w * (dpiX() * kGlueInsetInches) / pageWidthPx;
    const int32_t rightLimit = truncated(w - s + 1.0);
    const int32_t bottomLimit = truncated(h - s + 1.0);
    QPainter p(target);
    const QColor glue = QColor(QRgb(kGlueColour));
    forEachPage(*this, [&](int c, int r, const trect& P, int32_t x, int32_t y) {
        if (c < columns - 1) {
            const int32_t L = truncated(P.right + s);
            const int32_t T = truncated(P.top + s);
            const int32_t B = truncated(P.bottom - s + 1.0);
            if (L < rightLimit && T < B)
                p.fillRect(QRect(x + L, y + T, rightLimit - L - 2, B - T - 1), glue);
        }
        if (r < rows - 1) {
            const int32_t L = truncated(P.left + s);
            const int32_t R = truncated(P.right - s + 1.0);
            const int32_t T = truncated(P.bottom + s);
            if (L < R && T < bottomLimit)
                p.fillRect(QRect(x + L, y + T, R - L - 1, bottomLimit - T - 2), glue);
        }
    });
}

void PrintPosterDialog::drawPreviewCutMarks(QImage* target)
{
    if (!printerDC)
        return;
    const int32_t w = previewPageWidth;
    const int32_t h = previewPageHeight;
    const double kx = w == 0 || pageWidthPx == 0 ? 0.0 : 1.0 / (double(pageWidthPx) / w);
    const double dpi = dpiX();
    const double len = dpi * kCutMarkInches * kx;
    const double gap = dpi * kCutGapInches * kx;
    QPainter p(target);
    p.setPen(Qt::black);
    forEachPage(*this, [&](int c, int r, const trect& P, int32_t X, int32_t Y) {
        const int32_t l = P.left, t = P.top, r1 = P.right - 1, b1 = P.bottom - 1;
        const bool lastColumn = c == columns - 1;
        const bool lastRow = r == rows - 1;
        // The far end of each mark is truncated before the sheet's
        // corner is added, the near end after.
        if (l - gap >= 0)
            p.drawLine(truncated(X + l - gap), Y + t, X + truncated(std::max(l - len, 0.0)), Y + t);
        if (t - gap >= 0)
            p.drawLine(X + l, truncated(Y + t - gap), X + l, Y + truncated(std::max(t - len, 0.0)));
        if (r1 + gap <= w)
            p.drawLine(truncated(X + r1 + gap), Y + t, X + truncated(std::min(r1 + len, double(w))), Y + t);
        if (t - gap >= 0 && lastColumn)
            p.drawLine(X + r1, truncated(Y + t - gap), X + r1, Y + truncated(std::max(t - len, 0.0)));
        if (l - gap >= 0 && lastRow)
            p.drawLine(truncated(X + l - gap), Y + b1, X + truncated(std::max(l - len, 0.0)), Y + b1);
        if (b1 + gap <= h)
            p.drawLine(X + l, truncated(Y + b1 + gap), X + l, Y + truncated(std::min(b1 + len, double(h))));
        if (r1 + gap <= w && lastRow)
            p.drawLine(truncated(X + r1 + gap), Y + b1, X + truncated(std::min(r1 + len, double(w))), Y + b1);
        if (b1 + gap <= h && lastColumn)
            p.drawLine(X + r1, truncated(Y + b1 + gap), X + r1, Y + truncated(std::min(b1 + len, double(h))));
    });
}

void PrintPosterDialog::drawPosterImage(QImage* target, const PosterPlacement& poster)
{
    if (!poster.image)
        return;
    const int32_t pixelType = int32_t(poster.image->getPixelType());
    const int32_t bufferWidth = target->width();
    const int32_t bufferHeight = target->height();
    const double overlap = printerDC ? filler * platform::kInchesPerMillimetre * dpiX() : 0.0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            trect I, page;
            pageRects(c, r, I, page, overlap);
            const trect P = previewRect(page);
            int32_t left = sheetX(c) + P.left;
            int32_t top = sheetY(r) + P.top;
            int32_t right = sheetX(c) + P.right;
            int32_t bottom = sheetY(r) + P.bottom;
            if (right == left)
                right = left + 1;
            if (bottom == top)
                bottom = top + 1;
            if (I.left >= I.right)
                continue;
            // One step for both directions, from the longer side.
            const int64_t step =
                I.right - I.left > I.bottom - I.top
                    ? trunc64(4096.0 / (double(right - left) / double(I.right - I.left)))
                    : trunc64(4096.0 / (double(bottom - top) / double(I.bottom - I.top)));
            right = std::min(std::max(right, 0), bufferWidth);
            bottom = std::min(std::max(bottom, 0), bufferHeight);
            if (left >= bufferWidth || top >= bufferHeight)
                continue;
            _QtBitmapUpdateInfo info;
            info.step = step;
            info.srcX = int64_t(I.left) * 4096;
            info.srcY = int64_t(I.top) * 4096;
            info.image = target;
            info.left = left;
            info.top = top;
            info.right = right;
            info.bottom = bottom;
            info.source = poster.image;
            UpdatePreviewPic(&info, pixelType);
            if (poster.displayTransform)
                ColorManagement::applyToQImageLocked(poster.displayTransform, target, std::max(left, 0),
                                                     std::max(top, 0), std::min(right, bufferWidth),
                                                     std::min(bottom, bufferHeight));
        }
}

void PrintPosterDialog::UpdatePreviewPic(_QtBitmapUpdateInfo* info, int32_t pixelType)
{
    KvRenderer::StreamImage* source = info->source;
    QImage* image = info->image;
    if (!source || !image || image->depth() != 32)
        return;
    const int32_t sourceWidth = source->getWidth();
    const int32_t sourceHeight = source->getHeight();
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The first row keeps its block resident over the paint; like every
    // row here it is only read, so no block is marked changed.
    bool firstPinned = false;
    if (!lockForReading(source, 0, firstPinned)) {
        if (firstPinned)
            source->unlockRow(0);
        return;
    }
    const int64_t step = info->step;
    int32_t top = info->top;
    int32_t left = info->left;
    int64_t fy = step >> 1;
    if (top < 0) {
        fy = (step >> 1) - step * top;
        top = 0;
    }
    int64_t fx = step >> 1;
    if (left < 0) {
        fx = (step >> 1) - step * left;
        left = 0;
    }
    const int32_t right = std::min(info->right, image->width());
    const int32_t bottom = std::min(info->bottom, image->height());
    // Row addresses are taken here, on this thread: the workers only write
    // through them.
    uchar* bits = image->bits();
    const qsizetype bytesPerLine = image->bytesPerLine();
    const int64_t srcX = info->srcX;
    const int64_t srcY = info->srcY;
    const int32_t bytesPerPixel = pixelTypeBytes(int32_t(source->getPixelType()));
    const hdr::PostProcessTonemap* tone = toneMapper;
    auto row = [&](int y) {
        const int64_t sy = ((int64_t(y) - top) * step + srcY + fy) >> 12;
        bool pinned = false;
        const uint8_t* line = nullptr;
        if (sy >= 0 && sy < sourceHeight)
            line = lockForReading(source, int32_t(sy), pinned);
        auto* out = reinterpret_cast<uint32_t*>(bits + bytesPerLine * y);
        for (int32_t x = left; x < right; ++x) {
            const int64_t sx = (fx + (int64_t(x) - left) * step + srcX) >> 12;
            out[x] = line && sx >= 0 && sx < sourceWidth
                         ? previewPixel(line + sx * bytesPerPixel, pixelType, tone)
                         : 0xFF000000u | kWhite;
        }
        if (pinned)
            source->unlockRow(int32_t(sy));
    };
    if (top < bottom && left < right)
        mainPool.loop(top, bottom, row, LoopChunked, {}, previewMaxTasks, 0, 0);
    source->unlockRow(0);
}

} // namespace vdr
