#pragma once

// A popup value label with three description texts under its slider (left,
// centre, right), set by the owner; values 0 to 2 with 2 decimals.

#include "ui/widgets/SliderPopupLabel.h"

namespace vdr {

class SliderPopupLabelDescription : public SliderPopupLabel {
    Q_OBJECT
public:
    using SliderPopupLabel::SliderPopupLabel;

    // Range 0 to 2, default 1; the keyboard does not move the slider.
    void setup(QDoubleSpinBox* spinBox, const QString& disabledText, const QString& suffix);

    QLabel* descriptionLeft = nullptr;
    QLabel* descriptionCentre = nullptr;
    QLabel* descriptionRight = nullptr;

protected:
    // Plain label handling of releases.
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vdr
