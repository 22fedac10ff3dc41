#include "ui/widgets/WinDarkModeProxyStyle.h"

#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>

namespace vdr {

namespace {

QColor outlineColour(const QPalette& palette)
{
    if (palette.window().style() == Qt::TexturePattern)
        return QColor(0, 0, 0, 160);
    return palette.window().color();
}

QColor highlightedOutline(const QPalette& palette)
{
    QColor colour = palette.highlight().color().darker(125);
    if (colour.value() > 160)
        colour.setHsl(colour.hue(), colour.saturation(), 160, 255);
    return colour;
}

QColor pressedColour(const QPalette& palette)
{
    return mixColors(palette.base().color(), palette.windowText().color(), 85);
}

QColor checkColour(const QPalette& palette)
{
    return palette.text().color().darker(120);
}

// The indicator's frame; under focus that came from the keyboard, the
// highlighted outline.
QPen indicatorPen(const QStyleOption* option)
{
    const bool keyboardFocus =
        (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
    return QPen(keyboardFocus ? highlightedOutline(option->palette) : outlineColour(option->palette).lighter(166));
}

const QStyleOptionButton* buttonOption(const QStyleOption* option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    return button && button->version >= 1 ? button : nullptr;
}

const QStyleOptionMenuItem* menuItemOption(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->version >= 1 ? item : nullptr;
}

void drawCheckIndicator(const QStyleOption* option, QPainter* painter)
{
    painter->save();
    if (!buttonOption(option)) {
        painter->restore();
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    const QRect rect = option->rect.adjusted(0, 0, -1, -1);
    const QPalette& palette = option->palette;
    if (option->state & QStyle::State_Sunken) {
        painter->setBrush(pressedColour(palette));
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, palette.base().color().darker(115));
        gradient.setColorAt(0.15, palette.base().color());
        gradient.setColorAt(1, palette.base().color());
        painter->setBrush(gradient);
    }
    painter->setPen(indicatorPen(option));
    painter->drawRect(rect);
    const double p = 1 + rect.width() * 0.13;
    const QColor check = checkColour(palette);
    if (option->state & QStyle::State_NoChange) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        QColor top = check;
        top.setAlpha(80);
        QColor bottom = check;
        bottom.setAlpha(140);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter->setBrush(gradient);
        QColor pen = check;
        pen.setAlpha(180);
        painter->setPen(QPen(pen, 1));
        const int inset = int(p);
        painter->drawRect(rect.adjusted(inset, inset, -inset, -inset));
    } else if (option->state & QStyle::State_On) {
        const double h = rect.height();
        const double width = std::min(std::max(styleDpiScaled(1.5), 0.13 * h), 0.2 * h);
        QColor opaque = check;
        opaque.setAlpha(255);
        painter->setPen(QPen(opaque, width));
        painter->translate(styleDpiScaled(-0.8), styleDpiScaled(0.5));
        painter->setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(p + 0.11 * h, 0.47 * h);
        path.lineTo(0.5 * h, h - p);
        path.lineTo(h - p, p);
        painter->drawPath(path.translated(rect.topLeft()));
    }
    painter->restore();
}

void drawRadioIndicator(const QStyleOption* option, QPainter* painter)
{
    painter->save();
    const QPalette& palette = option->palette;
    painter->setBrush((option->state & QStyle::State_Sunken) ? pressedColour(palette) : palette.base().color());
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect rect = option->rect;
    const QPointF centre = QPointF(rect.center()) + QPointF(1, 1);
    const double r = (rect.width() + ((rect.width() + 1) % 2)) / 2.0 - 1;
    painter->setPen(indicatorPen(option));
    painter->drawEllipse(centre, r, r);
    if (option->state & QStyle::State_On) {
        QColor pen = checkColour(palette);
        pen.setAlpha(200);
        QColor fill = checkColour(palette);
        fill.setAlpha(180);
        painter->setPen(pen);
        painter->setBrush(fill);
        painter->drawEllipse(centre, r / 2.32, r / 2.32);
    }
    painter->restore();
}

} // namespace

WinDarkModeProxyStyle::WinDarkModeProxyStyle(const bool* designSetting)
    : TextFitStyle(QStyleFactory::create(QStringLiteral("Fusion"))), designSetting_(designSetting),
      dpi_(styleDefaultDpi())
{
}

double WinDarkModeProxyStyle::separatorScaled(double value) const
{
    static const double quotient = dpi_ / 96.0;
    return value * quotient;
}

void WinDarkModeProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    if (element == PE_IndicatorCheckBox)
        drawCheckIndicator(option, painter);
    else if (element == PE_IndicatorRadioButton)
        drawRadioIndicator(option, painter);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WinDarkModeProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const QStyleOptionMenuItem* item = element == CE_MenuItem ? menuItemOption(option) : nullptr;
    if (!item || item->menuItemType != QStyleOptionMenuItem::Separator) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    const QColor c = item->palette.color(QPalette::Disabled, QPalette::Text);
    const int m = int(separatorScaled(5));
    int w = 0;
    const QRect rect = item->rect;
    if (!item->text.isEmpty()) {
        painter->setFont(item->font);
        painter->setPen(c);
        painter->drawText(rect.adjusted(m, 0, -m, 0), Qt::AlignLeft | Qt::AlignVCenter, item->text);
        w = m + QFontMetrics(item->font).horizontalAdvance(item->text);
    }
    painter->setPen(c.darker(168));
    const bool rightToLeft = item->direction == Qt::RightToLeft;
    const int y = rect.center().y();
    painter->drawLine(rect.left() + m + (rightToLeft ? 0 : w), y, rect.right() - m - (rightToLeft ? w : 0), y);
    painter->restore();
}

QSize WinDarkModeProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                              const QWidget* widget) const
{
    QSize result = TextFitStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem)
        if (const QStyleOptionMenuItem* item = menuItemOption(option);
            item && item->menuItemType == QStyleOptionMenuItem::Separator)
            result.setHeight(result.height() + int(separatorScaled(8) + 0.5));
    return result;
}

int WinDarkModeProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                     QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText && designSetting_ && *designSetting_)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int styleDefaultDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return int(std::lround(screen->logicalDotsPerInchX()));
    return 100;
}

double styleDpiScaled(double value)
{
    static const double quotient = styleDefaultDpi() / 96.0;
    return value * quotient;
}

QColor mixColors(const QColor& a, const QColor& b, int pA)
{
    QColor result = a;
    result.setRgb((b.red() * (100 - pA)) / 100 + (a.red() * pA) / 100,
                  (b.green() * (100 - pA)) / 100 + (a.green() * pA) / 100,
                  (b.blue() * (100 - pA)) / 100 + (a.blue() * pA) / 100, a.alpha());
    return result;
}

} // namespace vdr
