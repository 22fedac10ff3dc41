#include "ui/widgets/ClickableLabel.h"

namespace vdr {

void ClickableLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}

} // namespace vdr
