#pragma once

// A style over another that gives texts the room they draw in: a group box's
// title and a combo box's items. Fusion sizes the title, and a combo box
// its items, by their ink and draws them at their advance, which a hinted
// font (an X server's) makes a few pixels wider: their ends would be cut.
// Both designs' styles are this one's.

#include <QProxyStyle>

namespace vdr {

class TextFitStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of the base style (none: the application's default).
    explicit TextFitStyle(QStyle* base);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    // A combo box that counts its items for its size gets its widest item's
    // advance (with its icon) instead of its ink.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

} // namespace vdr
