#pragma once

// The style of the dark design: Fusion, with flat disabled text, its own
// check-box and radio-button indicators and titled menu separators (and
// group box titles and combo box items with the room they draw in).

#include <QColor>

#include "ui/widgets/TextFitStyle.h"

namespace vdr {

class WinDarkModeProxyStyle : public TextFitStyle {
    Q_OBJECT
public:
    // Wraps a new "Fusion" style; designSetting is the user's dark-design
    // choice, read at every style hint.
    explicit WinDarkModeProxyStyle(const bool* designSetting);

    int dpi() const { return dpi_; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    // A length of the menu separators: value × this style's dpi / 96, with
    // the quotient fixed for the process at its first use.
    double separatorScaled(double value) const;

    const bool* designSetting_;
    int dpi_;
};

// 96 under Qt::AA_Use96Dpi, else the primary screen's logical horizontal DPI
// rounded (100 without a screen).
int styleDefaultDpi();
// value × styleDefaultDpi() / 96, the quotient fixed at the first call.
double styleDpiScaled(double value);
// a with each RGB channel (b·(100 − pA)) / 100 + (a·pA) / 100 in integers;
// alpha stays a's.
QColor mixColors(const QColor& a, const QColor& b, int pA);

} // namespace vdr
