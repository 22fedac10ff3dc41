#include "ui/dialogs/ProjectTypeDialog.h"

namespace vdr {

ProjectTypeDialog::ProjectTypeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProjectTypeDialog"));
    setWindowTitle(tr("Neues Projekt"));
    resize(480, 320);
}

} // namespace vdr
