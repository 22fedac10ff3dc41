#include "ui/dialogs/AboutDialog.h"

namespace vdr {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setModal(true);
}

} // namespace vdr
