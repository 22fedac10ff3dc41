#include "ui/dialogs/RotateDialog.h"

namespace vdr {

RotateDialog::RotateDialog(QWidget* parent) : QDialog(parent) {}

} // namespace vdr
