#pragma once

// The menu style of the hotspot and grid panels: the application's base
// style with menu icons at 32 pixels scaled for the display. Every other
// metric is the base style's.

#include <QProxyStyle>

namespace vdr {

class MyIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over a fresh instance of the application's base style (the base of
    // the application style when that is itself a proxy).
    explicit MyIconStyle(double scale);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    double scale = 1.0;
};

// The grid panel's name for the same style.
using MyIconStyle64 = MyIconStyle;

} // namespace vdr
