#include "ui/widgets/DpiScale.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vdr {

double dpiScaleFactor(const QWidget* widget)
{
    if (!widget)
        return 1.0;
    if (const QWindow* window = widget->window()->windowHandle())
        if (const QScreen* screen = window->screen())
            return screen->logicalDotsPerInch() / 96.0;
    return widget->logicalDpiX() / 96.0;
}

void scaleWidgetForDpi(QWidget*, bool) {}

void initSvgIconTable() {}

} // namespace vdr
