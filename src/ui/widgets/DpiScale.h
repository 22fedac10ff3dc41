#pragma once

// The program scales its widgets itself (Qt's own scaling is off): by the
// screen's logical DPI / 96.
// Missing: scaleWidgetForDpi's walk over a widget tree and the icon table
// (custom-widgets work); until then both do nothing.

class QWidget;

namespace vdr {

// The widget's screen logical DPI / 96, or the widget's own logical DPI
// / 96 while it has no window; 1.0 at 96 DPI.
double dpiScaleFactor(const QWidget* widget);
void scaleWidgetForDpi(QWidget* widget, bool move);
void initSvgIconTable();

} // namespace vdr
