#include "ui/widgets/SvgRecolour.h"

#include <algorithm>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace vdr {

namespace {

// The engines' design test looks at the text colour, not the window colour:
// light text above this sum means the dark design.
constexpr int kLightTextSum = 384;

QColor colourOf(int value)
{
    return value == -1 ? QColor() : QColor::fromRgba(QRgb(value));
}

int clampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

} // namespace

QColor dimColour(const QColor& colour)
{
    if (!colour.isValid())
        return colour;
    int h = 0, s = 0, v = 0, a = 0;
    colour.getHsv(&h, &s, &v, &a);
    return QColor::fromHsv(h, int(s * 0.1), (v * 20 + 7730) / 100, a);
}

QColor boostColour(const QColor& colour)
{
    if (!colour.isValid())
        return colour;
    int h = 0, s = 0, v = 0, a = 0;
    colour.getHsv(&h, &s, &v, &a);
    return QColor::fromHsv(h, clampChannel(int(s * 1.5)), clampChannel(int((v - 128) * 1.5 + 128)), a);
}

SvgPaintColours svgPaintColours(const SvgIconColours& colours, QIcon::Mode mode)
{
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::WindowText);
    const bool darkDesign = text.red() + text.green() + text.blue() > kLightTextSum;
    const QColor primary = colourOf(darkDesign ? colours.primaryDark : colours.primaryLight);
    const QColor secondary = colourOf(darkDesign ? colours.secondaryDark : colours.secondaryLight);
    const auto byMode = [mode](const QColor& c) {
        if (mode == QIcon::Disabled)
            return dimColour(c);
        if (mode == QIcon::Active)
            return boostColour(c);
        return c;
    };
    SvgPaintColours result;
    if (primary.isValid())
        result.primary = byMode(primary);
    else if (mode == QIcon::Disabled)
        result.primary = palette.color(QPalette::Disabled, QPalette::WindowText);
    else if (mode == QIcon::Selected)
        result.primary = palette.color(QPalette::HighlightedText);
    else
        result.primary = text;
    if (secondary.isValid())
        result.secondary = byMode(secondary);
    return result;
}

QString svgCacheKey(const QString& source, const QSize& size, const SvgPaintColours& colours, QIcon::Mode mode)
{
    const QChar dash('-');
    return source + dash + QString::number(size.width()) + dash + QString::number(size.height()) + dash +
           colours.primary.name() + dash + colours.secondary.name() + dash +
           (mode == QIcon::Disabled ? QStringLiteral("dis") : QStringLiteral("norm"));
}

void recolourSvg(QByteArray& svg, const SvgPaintColours& colours)
{
    const QByteArray primary = colours.primary.name().toLatin1();
    if (!svg.isEmpty())
        svg.replace("black", primary);
    if (!svg.isEmpty())
        svg.replace("currentColor", primary);
    if (!svg.isEmpty() && colours.secondary.isValid())
        svg.replace("white", colours.secondary.name().toLatin1());
}

void paintSvgIcon(QPainter* painter, const QRect& rect, QIcon::Mode mode, const QString& source, bool recolour,
                  const SvgIconColours& colours, double disabledOpacity, const std::function<QByteArray()>& readSvg)
{
    const SvgPaintColours paint = svgPaintColours(colours, mode);
    const QString key = svgCacheKey(source, rect.size(), paint, mode);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(rect.size());
        pixmap.fill(Qt::transparent);
        QByteArray svg = readSvg();
        if (recolour && !svg.isEmpty())
            recolourSvg(svg, paint);
        QSvgRenderer renderer(svg);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter target(&pixmap);
        if (mode == QIcon::Disabled)
            target.setOpacity(disabledOpacity);
        renderer.render(&target, QRectF(0, 0, rect.width(), rect.height()));
        target.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(rect.topLeft(), pixmap);
}

QPixmap svgEnginePixmap(QIconEngine& engine, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    engine.paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    painter.end();
    return pixmap;
}

} // namespace vdr
