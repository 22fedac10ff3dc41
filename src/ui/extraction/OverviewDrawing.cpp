#include "ui/extraction/OverviewDrawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "image/BaseImage.h"
#include "image/ImageScaling.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/DpiScale.h"
#include "view/LineDrawer.h"

namespace vdr {

namespace layout = platform::layout;

namespace extraction {

OverviewClip clipRect;

namespace {
double textDpiScale = 1.0;
std::unique_ptr<tbaseImageData> scratch;
} // namespace

void resetClipRect(const BaseImage& target) { clipRect = {0, 0, target.getWidth(), target.getHeight()}; }

uint32_t drawerColour(const layout::Colour& c)
{
    auto byte = [](float v) { return uint32_t(std::clamp(static_cast<int>(v), 0, 255)); };
    return (255u - byte(c.a)) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

double lastTextDpiScale() { return textDpiScale; }

} // namespace extraction

using namespace extraction;

namespace {

QFont overviewFont(const QWidget* dialog, const layout::TextConfig& config)
{
    QFont font = dialog ? dialog->font() : QFont();
    font.setStyleStrategy(QFont::PreferAntialias);
    if (config.fontSize != 0)
        font.setPixelSize(config.fontSize);
    font.setPointSize(10);
    if (config.fontId == 1) {
        font.setBold(true);
        font.setPointSize(11);
    }
    return font;
}

QFontMetricsF metricsFor(const QFont& font, const QWidget* dialog)
{
    return dialog ? QFontMetricsF(font, const_cast<QWidget*>(dialog)) : QFontMetricsF(font);
}

// A drawer over the target that keeps to the active clip.
struct ClippedDrawer {
    explicit ClippedDrawer(BaseImage* target) : drawer(target, false)
    {
        drawer.setClipRect({std::max(clipRect.left, 0), std::max(clipRect.top, 0),
                            std::min(clipRect.right, target->getWidth()),
                            std::min(clipRect.bottom, target->getHeight())});
    }
    LineDrawerBaseImage drawer;
};

int32_t roundAway(float v) { return static_cast<int32_t>(std::round(v)); }

} // namespace

layout::Dimensions clayMeasureText(std::string_view text, const layout::TextConfig& config, void* userData)
{
    const auto* dialog = static_cast<const QWidget*>(userData);
    const QFont font = overviewFont(dialog, config);
    QString s = QString::fromUtf8(text.data(), int(text.size()));
    // A lone space has no ink; it is measured as the glyph that fills it.
    if (s == QStringLiteral(" "))
        s = QStringLiteral("_");
    const QFontMetricsF metrics = metricsFor(font, dialog);
    return {float(metrics.horizontalAdvance(s)), float(metrics.boundingRect(s).height())};
}

void clayDrawRectangle(BaseImage* target, const layout::Box& box, const layout::RectangleConfig& config)
{
    if (!target)
        return;
    ClippedDrawer d(target);
    const trect r{static_cast<int32_t>(box.x), static_cast<int32_t>(box.y), static_cast<int32_t>(box.x + box.width),
                  static_cast<int32_t>(box.y + box.height)};
    const uint32_t colour = drawerColour(config.colour);
    const layout::CornerRadius& k = config.radius;
    if (k.topLeft <= 0 && k.topRight <= 0 && k.bottomLeft <= 0 && k.bottomRight <= 0) {
        if (config.verticalGradient)
            d.drawer.fillGradientRect(r, colour, colour | 0xFF000000u);
        else
            d.drawer.fillRect(r, colour);
    } else {
        d.drawer.fillRoundedRect(r, colour, k.topLeft, k.topRight, k.bottomLeft, k.bottomRight);
    }
}

void clayDrawBorder(BaseImage* target, const layout::Box& box, const layout::BorderConfig& config)
{
    if (!target)
        return;
    ClippedDrawer d(target);
    const uint32_t colour = drawerColour(config.colour);
    const layout::CornerRadius& r = config.radius;
    const layout::BorderWidth& w = config.width;
    const float x = box.x, y = box.y, right = box.x + box.width, bottom = box.y + box.height;
    auto fill = [&](float l, float t, float rr, float b) {
        d.drawer.fillRect({roundAway(l), roundAway(t), roundAway(rr), roundAway(b)}, colour);
    };
    if (w.left > 0)
        fill(x, y + r.topLeft, x + w.left, bottom - r.bottomLeft);
    if (w.right > 0)
        fill(right - w.right, y + r.topRight, right, bottom - r.bottomRight);
    if (w.top > 0)
        fill(x + r.topLeft, y, right - r.topRight, y + w.top);
    if (w.bottom > 0)
        fill(x + r.bottomLeft, bottom - w.bottom, right - r.bottomRight, bottom);
    if (r.topLeft > 0)
        d.drawer.drawSmoothCircle(x + r.topLeft, y + r.topLeft, r.topLeft, w.top, colour, QuadrantUpperLeft);
    if (r.topRight > 0)
        d.drawer.drawSmoothCircle(right - r.topRight, y + r.topRight, r.topRight, w.top, colour, QuadrantUpperRight);
    if (r.bottomLeft > 0)
        d.drawer.drawSmoothCircle(x + r.bottomLeft, bottom - r.bottomLeft, r.bottomLeft, w.bottom, colour,
                                  QuadrantLowerLeft);
    if (r.bottomRight > 0)
        d.drawer.drawSmoothCircle(right - r.bottomRight, bottom - r.bottomRight, r.bottomRight, w.bottom, colour,
                                  QuadrantLowerRight);
}

void clayDrawText(BaseImage* target, const layout::Box& box, std::string_view text, const layout::TextConfig& config,
                  QWidget* dialog)
{
    if (!target)
        return;
    // A move to a screen of another scale changes every measure.
    const double scale = dialog ? dpiScaleFactor(dialog) : 1.0;
    if (scale != textDpiScale) {
        textDpiScale = scale;
        if (layout::ImmediateLayout* l = layout::programLayout())
            l->clearMeasureCache();
    }
    const QFont font = overviewFont(dialog, config);
    const QFontMetricsF metrics = metricsFor(font, dialog);
    QString s = QString::fromUtf8(text.data(), int(text.size()));
    if (config.elideTo.value != 0) {
        if (layout::ImmediateLayout* l = layout::programLayout())
            if (const std::optional<layout::Box> limit = l->elementBox(config.elideTo); limit && limit->width > 0)
                s = metrics.elidedText(s, Qt::ElideRight, std::trunc(limit->width));
    }
    const int tw = static_cast<int>(std::ceil(metrics.horizontalAdvance(s)));
    const int th = static_cast<int>(std::ceil(metrics.boundingRect(s).height()));
    if (tw <= 0 || th <= 0)
        return;

    // The grey value is the coverage.
    QImage mask(tw, th, QImage::Format_Grayscale8);
    mask.fill(1);
    const double dpi = dialog ? dialog->logicalDpiX() : 96.0;
    mask.setDotsPerMeterX(static_cast<int>(dpi * 39.37));
    mask.setDotsPerMeterY(static_cast<int>(dpi * 39.37));
    {
        QPainter painter(&mask);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, tw, th), Qt::AlignLeft | Qt::AlignTop, s);
    }

    const float left = tw >= box.width ? box.x : box.x + (box.width - float(tw)) / 2.0f;
    const int drawn = std::min(tw, static_cast<int>(box.width));
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(box.y);
    const int rowEnd = std::min({static_cast<int>(box.y + box.height), clipRect.bottom, target->getHeight()});
    const int colStart = std::max({x0, 0, clipRect.left});
    const int colEnd = std::min({x0 + drawn, clipRect.right, target->getWidth()});
    const uint8_t colour[3] = {uint8_t(std::clamp(int(config.colour.b), 0, 255)),
                               uint8_t(std::clamp(int(config.colour.g), 0, 255)),
                               uint8_t(std::clamp(int(config.colour.r), 0, 255))};
    for (int row = std::max({y0, 0, clipRect.top}); row < rowEnd; ++row) {
        const int my = row - y0;
        if (my < 0 || my >= th)
            continue;
        const uchar* coverage = mask.constScanLine(my);
        uint8_t* out = target->getRow(row);
        for (int col = colStart; col < colEnd; ++col) {
            const int mx = col - x0;
            if (mx < 0 || mx >= tw)
                continue;
            const int c = coverage[mx];
            if (c <= 0)
                continue;
            uint8_t* p = out + size_t(col) * 4;
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t((p[k] * (255 - c) + colour[k] * c) / 255);
        }
    }
}

void clayDrawImage(BaseImage* target, const hdr::PostProcessTonemap* toneMapper, const layout::Box& box,
                   const layout::ImageConfig& config)
{
    const auto* entry = static_cast<const OverviewEntry*>(config.data);
    if (!target || !entry || !entry->thumbnail || !(box.width > 0) || !(box.height > 0))
        return;
    KvRenderer::StreamImage* thumbnail = entry->thumbnail.get();
    if (thumbnail->getWidth() <= 0 || thumbnail->getHeight() <= 0)
        return;
    const double a = double(thumbnail->getWidth()) / double(thumbnail->getHeight());
    int w, h, dx, dy;
    if (a > double(box.width) / double(box.height)) {
        w = static_cast<int>(box.width);
        h = static_cast<int>(w / a + 0.5);
        dx = 0;
        dy = static_cast<int>((box.height - float(h)) / 2.0f);
    } else {
        h = static_cast<int>(box.height);
        w = static_cast<int>(h * a + 0.5);
        dx = static_cast<int>((box.width - float(w)) / 2.0f);
        dy = 0;
    }
    if (w <= 0 || h <= 0)
        return;
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int rowEnd = std::min(static_cast<int>(box.y + box.height), target->getHeight());
    const int colEnd = std::min(static_cast<int>(box.x + box.width), target->getWidth());
    // A cell scrolled out of the strip shows nothing: its thumbnail is not
    // scaled (each render of the strip would scale every one of them).
    if (rowEnd <= std::max(y0, 0) || colEnd <= std::max(x0, 0))
        return;
    if (!scratch)
        scratch = std::make_unique<tbaseImageData>(w, h, kPixelRgba8);
    else
        scratch->setSize(w, h);
    tImageScale::scaleStreamToImageData(thumbnail, scratch.get(), toneMapper);

    const uint32_t outside = config.grey ? 0x808080u : 0u;
    for (int row = std::max(y0, 0); row < rowEnd; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(target->getRow(row));
        const int sy = row - y0 - dy;
        const bool rowInside = sy >= 0 && sy < h;
        const uint8_t* in = rowInside ? scratch->getRow(sy) : nullptr;
        for (int col = std::max(x0, 0); col < colEnd; ++col) {
            const int sx = col - x0 - dx;
            if (!in || sx < 0 || sx >= w) {
                out[col] = outside;
                continue;
            }
            const uint8_t* p = in + size_t(sx) * 4;
            uint32_t b = p[0], g = p[1], r = p[2];
            if (config.grey) {
                const double l = (0.587 * g + 0.299 * r + 0.114 * b) / 255.0;
                const uint32_t v = uint32_t(std::min(255.0, std::trunc(255.0 * std::pow(l, 2.2) + 128.5)));
                b = g = r = v;
            }
            if (p[3] == 255)
                b = g = r = 255;
            out[col] = r << 16 | g << 8 | b;
        }
    }
}

tbaseImageData* overviewScratchImage() { return scratch.get(); }

void releaseOverviewScratchImage() { scratch.reset(); }

} // namespace vdr
