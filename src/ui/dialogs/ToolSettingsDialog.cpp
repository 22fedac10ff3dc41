#include "ui/dialogs/ToolSettingsDialog.h"

#include <QDir>
#include <QEvent>
#include <QPushButton>

#include "app/ProgramFolders.h"
#include "app/TrFormat.h"
#include "platform/FileSystem.h"
#include "ui/Prompt.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {
constexpr int kSuffixLength = 4; // ".ini"
}

ToolSettingsDialog::ToolSettingsDialog(QWidget* parent, const std::wstring& presetFolderName)
    : QDialog(parent), folderName_(presetFolderName)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    settings->viewport()->installEventFilter(this);
    scaleWidgetForDpi(this, false);
}

ToolSettingsDialog::~ToolSettingsDialog()
{
    settings->viewport()->removeEventFilter(this);
}

std::wstring ToolSettingsDialog::presetFolder() const
{
    if (folderName_.empty())
        return {};
    return settingsFolderPath() + folderWithSlash(QString::fromStdWString(folderName_)).c_str();
}

void ToolSettingsDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    fillList();
    QDialog::showEvent(event);
}

bool ToolSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == settings->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ToolSettingsDialog::fillList()
{
    if (folderName_.empty())
        return;
    settings->clear();
    // Listed by its absolute path: the process's current folder never
    // changes. A missing folder lists nothing. Hidden entries count, so
    // that a file named only ".ini" shows as an empty row.
    const QDir folder(QString::fromStdWString(presetFolder()));
    const QStringList names = folder.entryList({QStringLiteral("*.ini")},
                                               QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        settings->addItem(name.size() >= kSuffixLength ? name.left(name.size() - kSuffixLength) : name);
    settings->setCurrentRow(-1);
    enableChoice(false);
}

void ToolSettingsDialog::enableChoice(bool enabled)
{
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enabled);
    deleteButton->setEnabled(enabled);
}

void ToolSettingsDialog::on_settings_currentRowChanged(int row)
{
    enableChoice(row >= 0);
}

void ToolSettingsDialog::on_deleteButton_clicked()
{
    const QListWidgetItem* item = settings->currentItem();
    if (folderName_.empty() || settings->currentRow() < 0 || !item)
        return;
    const std::wstring name = item->text().toStdWString();
    const QString text = QString::fromStdWString(
        trFormat("ToolSettingsDialog", QT_TRANSLATE_NOOP("ToolSettingsDialog", "Möchten Sie \"%ls\" wirklich löschen?"),
                 256, name.c_str()));
    if (askYesNo(this, QMessageBox::Question, tr("Löschen?"), text) != QMessageBox::Yes)
        return;
    // A failure leaves the row in the refreshed list.
    platform::fileSystem().remove(presetFolder() + name + L".ini");
    fillList();
}

} // namespace vdr
