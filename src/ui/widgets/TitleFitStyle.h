#pragma once

// A style over another that gives a group box's title the room it draws in.
// Fusion sizes the title by its ink and draws it at its advance, which a
// hinted font (an X server's) makes a few pixels wider: the title's end
// would be cut. Both designs' styles are this one's.

#include <QProxyStyle>

namespace vdr {

class TitleFitStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of the base style (none: the application's default).
    explicit TitleFitStyle(QStyle* base);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
};

} // namespace vdr
