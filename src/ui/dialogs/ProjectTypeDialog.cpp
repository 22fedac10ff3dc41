#include "ui/dialogs/ProjectTypeDialog.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace vdr {

ProjectTypeDialog::ProjectTypeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProjectTypeDialog"));
    setWindowTitle(tr("Neues Projekt"));
    resize(480, 320);
    // Only its heading until the chooser's buttons come.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* heading = new QLabel(windowTitle(), frame);
    heading->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(frame))->addWidget(heading);
    (new QVBoxLayout(this))->addWidget(frame);
}

} // namespace vdr
