#pragma once

// A tool button that lies half see-through over a picture and grows more
// opaque while the pointer is over it. Whoever creates it gives it the
// animation of its opacity effect; the button only drives it.

#include <QToolButton>

class QPropertyAnimation;

namespace vdr {

class TransparentToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit TransparentToolButton(QWidget* parent = nullptr);

    // The animation of the opacity the button is drawn with (may be null).
    QPropertyAnimation* opacityAnimation = nullptr;

    static constexpr double kHoveredOpacity = 0.7;
    static constexpr double kRestingOpacity = 0.4;

protected:
    // On hover enter and leave the animation heads for the new opacity
    // from wherever it stands, also when the pointer leaves before the
    // way in has finished.
    bool event(QEvent* event) override;
};

} // namespace vdr
