#include "ui/dialogs/PendingFileDialogs.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "image/Helpers.h"
#include "io/DialogState.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/FileDialogs.h"

namespace vdr {

namespace {

QString pendingText(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// Counts the dialog as open for the time of its run.
int runFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    ++openFileDialogCount;
    struct Lower {
        ~Lower() { --openFileDialogCount; }
    } lower;
    return runModal(dialog);
}

QStringList chosenFiles(QFileDialog& dialog)
{
    QStringList files;
    for (const QString& file : dialog.selectedFiles())
        if (!file.isEmpty() && !QFileInfo(file).isDir())
            files.append(file);
    return files;
}

} // namespace

QStringList qtFileFilters(const std::wstring& filterText)
{
    QStringList parts = pendingText(filterText).split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    QStringList filters;
    if (parts.size() % 2 != 0)
        return filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name that shows its patterns already keeps them in Qt's place.
        QString name = parts[i];
        const int open = name.indexOf(QLatin1Char('('));
        if (open > 0)
            name = name.left(open).trimmed();
        filters.append(name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::wstring projectSaveFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& proposal, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("krv"));
    // The question comes below, after the suffix the dialog itself adds
    // only when the whole path has no dot.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    for (;;) {
        if (runFileDialog(dialog) != QDialog::Accepted)
            return {};
        const QStringList files = chosenFiles(dialog);
        if (files.isEmpty())
            return {};
        QString path = files.front();
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".krv");
        if (!QFileInfo::exists(path))
            return path.toStdWString();
        const QString question =
            QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(path).fileName());
        if (askYesNo(&dialog, QMessageBox::Warning, dialog.windowTitle(), question) == QMessageBox::Yes)
            return path.toStdWString();
        dialog.selectFile(path);
    }
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (runFileDialog(dialog) != QDialog::Accepted)
        return {};
    const QStringList files = chosenFiles(dialog);
    return files.isEmpty() ? QString() : files.front();
}

QString chooseFolder(QWidget* parent, const QString& caption)
{
    QFileDialog dialog(parent, caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (runFileDialog(dialog) != QDialog::Accepted)
        return {};
    const QStringList folders = dialog.selectedFiles();
    if (folders.isEmpty() || folders.front().isEmpty() || !QFileInfo(folders.front()).isDir())
        return {};
    QString folder = folders.front();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace vdr
