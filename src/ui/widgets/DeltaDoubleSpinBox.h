#pragma once

// A spin box that writes a plus sign in front of positive values.

#include <QDoubleSpinBox>

namespace vdr {

class DeltaDoubleSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override;
};

} // namespace vdr
