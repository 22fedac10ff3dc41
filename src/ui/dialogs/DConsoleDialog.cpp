#include "ui/dialogs/DConsoleDialog.h"

namespace vdr {

DConsoleDialog::DConsoleDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DConsoleDialog"));
}

} // namespace vdr
