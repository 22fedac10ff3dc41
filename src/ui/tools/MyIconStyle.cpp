#include "ui/tools/MyIconStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace vdr {

namespace {

QStyle* freshBaseStyle()
{
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style ? QStyleFactory::create(style->objectName()) : nullptr;
}

} // namespace

MyIconStyle::MyIconStyle(double factor) : QProxyStyle(freshBaseStyle()), scale(factor) {}

int MyIconStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_SmallIconSize)
        return int(32.0 * scale);
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace vdr
