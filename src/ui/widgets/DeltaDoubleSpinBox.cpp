#include "ui/widgets/DeltaDoubleSpinBox.h"

namespace vdr {

QString DeltaDoubleSpinBox::textFromValue(double value) const
{
    const QString text = QDoubleSpinBox::textFromValue(value);
    return value > 0 ? QLatin1Char('+') + text : text;
}

} // namespace vdr
