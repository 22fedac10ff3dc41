#include "webtour/Choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/ModalRun.h"

namespace webtour {

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (vdr::runModal(dialog) != QDialog::Accepted)
        return {};
    for (const QString& file : dialog.selectedFiles())
        if (!file.isEmpty() && !QFileInfo(file).isDir())
            return file;
    return {};
}

std::optional<uint32_t> chooseColour(QWidget* parent, const QString& title, uint32_t initial)
{
    QColorDialog dialog(QColor::fromRgb(0xFF000000u | (initial & 0xFFFFFFu)), parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (vdr::runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QColor colour = dialog.selectedColor();
    if (!colour.isValid())
        return std::nullopt;
    return static_cast<uint32_t>(colour.red() * 65536 + colour.green() * 256 + colour.blue());
}

} // namespace webtour
