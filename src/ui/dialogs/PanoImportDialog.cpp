#include "ui/dialogs/PanoImportDialog.h"

#include "ui/StandInCalls.h"

namespace vdr {

void PanoImportDialog::updateControls(QAbstractSpinBox*)
{
    recordStandInCall(QStringLiteral("PanoImportDialog::updateControls"));
}

} // namespace vdr
