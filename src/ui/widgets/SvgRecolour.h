#pragma once

// What the two SVG icon engines share: the choice of the design's colours,
// their dimming and boosting by mode, the cache key and the painting of a
// recoloured SVG through the global pixmap cache.

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QString>

class QPainter;
class QRect;

namespace vdr {

// The colours an engine is built with (−1: none).
struct SvgIconColours {
    int primaryDark = -1;
    int primaryLight = -1;
    int secondaryDark = -1;
    int secondaryLight = -1;
};

// Disabled mode: saturation to a tenth, value into 77..128.
QColor dimColour(const QColor& colour);
// Active mode: saturation and contrast of the value × 1.5, clamped.
QColor boostColour(const QColor& colour);

// The primary and secondary colours of a paint in this mode, chosen by the
// application palette's WindowText (light text: the dark design's pair).
// An absent secondary is an invalid colour.
struct SvgPaintColours {
    QColor primary;
    QColor secondary;
};
SvgPaintColours svgPaintColours(const SvgIconColours& colours, QIcon::Mode mode);

// source-width-height-primary-secondary-tag with tag "dis" or "norm".
QString svgCacheKey(const QString& source, const QSize& size, const SvgPaintColours& colours, QIcon::Mode mode);

// "black" and "currentColor" become the primary colour's name, "white" the
// secondary's (when there is one), by plain text replacement.
void recolourSvg(QByteArray& svg, const SvgPaintColours& colours);

// Paints an icon of rect's size at rect's top-left, rendered once per key
// into the global pixmap cache; readSvg gives the document's bytes (empty
// when there are none: a transparent pixmap, cached like any other).
void paintSvgIcon(QPainter* painter, const QRect& rect, QIcon::Mode mode, const QString& source, bool recolour,
                  const SvgIconColours& colours, double disabledOpacity, const std::function<QByteArray()>& readSvg);

// A new transparent pixmap of the size painted by the engine.
QPixmap svgEnginePixmap(QIconEngine& engine, const QSize& size, QIcon::Mode mode, QIcon::State state);

} // namespace vdr
