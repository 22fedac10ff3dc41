#include "ui/dialogs/HdrModeDialog.h"

#include <memory>

#include "app/AppSettings.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

HdrModeDialog::HdrModeDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    infoLabel->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; border-width: 2px; border-style: solid; border-color: #96c8fd; margin: 4px; "
        "padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
}

void HdrModeDialog::showEvent(QShowEvent* event)
{
    // With a larger font than the form was drawn for its height would clip
    // the information text: the dialog grows instead, at its own width.
    ensurePolished();
    infoLabel->ensurePolished();
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
    QDialog::showEvent(event);
}

int32_t HdrModeDialog::chosenMode() const
{
    if (tonemapButton->isChecked())
        return 2;
    return fusionButton->isChecked() ? 1 : 0;
}

} // namespace vdr

int32_t askHdrMode()
{
    auto dialog = std::make_unique<vdr::HdrModeDialog>(
        vdr::mainWindow,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    vdr::scaleWidgetForDpi(dialog.get(), false);
    vdr::runModal(*dialog);
    const int32_t answer = dialog->chosenMode();
    if (dialog->alwaysBox->isChecked())
        vdr::appSettings.hdr.hdrStrategy = answer;
    return answer;
}
