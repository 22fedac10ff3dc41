#include "ui/ModalRun.h"

#include <QDialog>

namespace vdr {

namespace {
ModalRunner installedRunner;
}

int runModal(QDialog& dialog)
{
    return installedRunner ? installedRunner(dialog) : dialog.exec();
}

void setModalRunner(ModalRunner runner)
{
    installedRunner = std::move(runner);
}

ModalRunner modalRunner()
{
    return installedRunner;
}

} // namespace vdr
