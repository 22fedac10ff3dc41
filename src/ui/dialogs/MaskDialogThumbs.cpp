#include <algorithm>
#include <mutex>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "threading/ThreadPool.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/widgets/DpiScale.h"
#include "view/renderers/DialogRenderer.h"

namespace vdr {

ThumbPlacement thumbPlacement(int32_t targetWidth, int32_t targetHeight, int32_t sourceWidth,
                              int32_t sourceHeight, int32_t indent)
{
    ThumbPlacement p;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return p;
    const double w = sourceWidth;
    const double h = sourceHeight;
    p.scale = std::min(double(targetWidth - indent) / w, double(targetHeight) / h);
    p.width = int32_t(w * p.scale);
    p.height = int32_t(h * p.scale);
    p.x0 = (targetWidth - p.width) / 2 + indent / 2;
    p.y0 = (targetHeight - p.height) / 2;
    if (p.x0 < targetWidth) {
        p.hasRect = true;
        p.left = p.x0;
        p.top = p.y0;
        p.right = std::min({p.x0 + p.width - 1, targetWidth, p.x0 + int32_t((w - 0.5) * p.scale)});
        p.bottom = std::min({p.y0 + p.height - 1, targetHeight, p.y0 + int32_t((h - 0.5) * p.scale)});
    }
    return p;
}

QFont thumbCaptionFont(const QWidget* widget)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(std::max(1, int(11 * (widget ? dpiScaleFactor(widget) : 1.0))));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void paintThumbCaption(QImage& target, int32_t indent, int32_t number, bool marker, const QFont& font)
{
    QPainter painter(&target);
    painter.setFont(font);
    const int W = target.width();
    const int H = target.height();
    auto passes = [&](const QRect& r, int flags, const QString& text) {
        static constexpr struct {
            int dx, dy;
            QRgb colour;
        } steps[] = {{-1, 0, 0x909090}, {0, -1, 0x909090}, {0, 1, 0x606060}, {1, 0, 0x000000}, {0, 0, 0xFFFFFF}};
        for (const auto& s : steps) {
            painter.setPen(QColor(s.colour));
            painter.drawText(r.translated(s.dx, s.dy), flags, text);
        }
    };
    passes(QRect(QPoint(indent + 1, 1), QPoint(W - 1, H - 1)), Qt::AlignLeft | Qt::TextWordWrap,
           QString::number(number));
    if (marker)
        passes(QRect(QPoint(indent + 1, 1), QPoint(W - 2, H - 2)), Qt::AlignRight | Qt::TextWordWrap,
               QStringLiteral("*"));
}

void MaskDialog::createThumbImage(ColorManagement* colour, const PanoImage* source, QImage& target,
                                  uint32_t background, int32_t indent)
{
    const int32_t W = target.width();
    const int32_t H = target.height();
    if (W <= 0 || H <= 0 || target.depth() != 32)
        return;
    const int32_t edge = std::clamp(indent, 0, W);
    for (int32_t y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y));
        std::fill(row, row + edge, background & 0x00FFFFFFu);
        std::fill(row + edge, row + W, background);
    }
    if (!source || !source->hasStorage())
        return;

    const int32_t w = source->getWidth();
    const int32_t h = source->getHeight();
    const ThumbPlacement p = thumbPlacement(W, H, w, h, indent);
    if (p.scale <= 0.0)
        return;
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const double d = p.scale;
    auto drawRow = [&](int i) {
        const int32_t y = p.y0 + i;
        const int32_t sourceRow = int32_t(i / d);
        if (y < 0 || y >= H || sourceRow >= h)
            return;
        auto* out = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * stride);
        for (int32_t j = 0; j < p.width; ++j) {
            const int32_t x = p.x0 + j;
            if (x >= W)
                break;
            uint32_t pixel = 0;
            if (x < 0 || !dialogPixelToRgba8(*source, int32_t(j / d), sourceRow, colour, pixel))
                continue;
            out[x] = (pixel >> 24) == 255 ? background : (pixel | 0xFF000000u);
        }
    };
    mainPool.loop(0, p.height, drawRow, LoopChunked, nullptr, 0, 0, 0);

    if (colour && p.hasRect) {
        std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
        if (displayColorManagementEnabled.load() && colour->displayTransform)
            colour->applyDisplayTransformLocked(&target, std::max(p.left, 0), std::max(p.top, 0),
                                                std::min(p.right + 1, W), std::min(p.bottom + 1, H), true);
    }
}

QTableWidgetItem* MaskDialog::createThumbItem(ColorManagement* colour, const PanoImage* source,
                                              const QString& entryText, QTableWidget* table, int32_t number,
                                              bool masked)
{
    const QSize size = table ? table->iconSize() : QSize(80, 76);
    QImage target(size, QImage::Format_ARGB32);
    const int32_t indent = std::max(size.width() - size.height(), 0);
    createThumbImage(colour, source, target, 0xFF303030u, indent);
    paintThumbCaption(target, indent, number, masked, thumbCaptionFont(table));
    auto* item = new QTableWidgetItem(QIcon(QPixmap::fromImage(target)), QString());
    item->setToolTip(entryText);
    return item;
}

} // namespace vdr
