#include "ui/platform/FileDialogHost.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/FileDialogs.h"

namespace vdr {

namespace {

FileDialogTestHook& testHook()
{
    static FileDialogTestHook hook;
    return hook;
}

// The first pattern of a ";"-separated list without "*" and ".": the
// extension a name without one gets ("*.tif;*.tiff" gives "tif", "*.*"
// none).
QString firstExtension(const QString& patterns)
{
    QString extension = patterns.section(QLatin1Char(';'), 0, 0);
    extension.remove(QLatin1Char('*'));
    extension.remove(QLatin1Char('.'));
    return extension.trimmed();
}

} // namespace

QString replaceQuestionText(const QString& fileName)
{
    return QObject::tr("%1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?").arg(fileName);
}

// The dialog asks its overwrite question itself, through the program's
// prompts, after the default suffix is on the name: the question is about
// the file that will be written.
class FileDialogHost::Dialog : public QFileDialog {
public:
    Dialog(QWidget* parent, Mode mode) : QFileDialog(parent), mode(mode) {}

    // Qt adds the default suffix only to a path without any dot, so a name
    // typed into a folder such as "a.b" would stay without one: the suffix
    // goes on every file name that has none.
    QString withSuffix(const QString& path) const
    {
        const QFileInfo info(path);
        if (mode != Mode::save || defaultSuffix().isEmpty() || info.isDir() || !info.suffix().isEmpty() ||
            info.fileName().isEmpty())
            return path;
        return path + QLatin1Char('.') + defaultSuffix();
    }

    void accept() override
    {
        if (mode == Mode::save) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty()) {
                const QFileInfo info(withSuffix(files.first()));
                if (info.exists() && !info.isDir() &&
                    askYesNo(this, QMessageBox::Warning, windowTitle(), replaceQuestionText(info.fileName())) !=
                        QMessageBox::Yes)
                    return;
            }
        }
        QFileDialog::accept();
    }

    Mode mode;
    // The Qt form of each type, and its patterns, in type order.
    QStringList filters;
    QStringList patterns;
};

FileDialogHost::FileDialogHost(QWidget* owner, Mode mode) : mode_(mode)
{
    ++openFileDialogCount;
    if (!owner)
        owner = mainWindow;
    dialog_ = new Dialog(owner, mode);
    dialog_->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
    // The types show their names as given; the patterns travel behind them.
    dialog_->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog_->setWindowModality(Qt::WindowModal);
    switch (mode) {
    case Mode::openOne:
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Mode::openSeveral:
        dialog_->setFileMode(QFileDialog::ExistingFiles);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Mode::save:
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    QObject::connect(dialog_, &QFileDialog::currentChanged, dialog_, [this](const QString& path) {
        current_ = path.toStdWString();
        if (events_)
            events_->OnSelectionChange(*this);
    });
    QObject::connect(dialog_, &QFileDialog::filterSelected, dialog_,
                     [this](const QString& filter) { typeChanged(filter); });
}

FileDialogHost::~FileDialogHost()
{
    delete dialog_;
    --openFileDialogCount;
}

QFileDialog* FileDialogHost::widget() const
{
    return dialog_;
}

void FileDialogHost::setFolder(const std::wstring& folder)
{
    const QString path = QString::fromStdWString(folder);
    if (!path.isEmpty() && QFileInfo(path).isDir())
        dialog_->setDirectory(path);
}

void FileDialogHost::setTitle(const std::wstring& title)
{
    dialog_->setWindowTitle(QString::fromStdWString(title));
}

void FileDialogHost::setFileTypes(const FileTypePair* types, int count)
{
    dialog_->filters.clear();
    dialog_->patterns.clear();
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromStdWString(*types[i].first);
        const QString patterns = QString::fromStdWString(*types[i].second);
        // The file dialog reads the patterns of a type from its last
        // parentheses, separated by spaces.
        QString spaced = patterns;
        spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
        dialog_->filters.push_back(name + QStringLiteral(" (") + spaced + QLatin1Char(')'));
        dialog_->patterns.push_back(patterns);
    }
    dialog_->setNameFilters(dialog_->filters);
    if (mode_ == Mode::save && !dialog_->patterns.isEmpty())
        dialog_->setDefaultSuffix(firstExtension(dialog_->patterns.first()));
}

void FileDialogHost::setFileTypeIndex(uint32_t index)
{
    if (index < 1 || index > uint32_t(dialog_->filters.size()))
        return;
    dialog_->selectNameFilter(dialog_->filters[int(index) - 1]);
    if (mode_ == Mode::save)
        dialog_->setDefaultSuffix(firstExtension(dialog_->patterns[int(index) - 1]));
}

uint32_t FileDialogHost::fileTypeIndex() const
{
    // The dialog names the chosen type by its shown text, which two types
    // may share: the row of the type box is what the user chose.
    const auto* combo = dialog_->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int i = combo ? combo->currentIndex() : -1;
    return i < 0 || i >= dialog_->filters.size() ? 0 : uint32_t(i + 1);
}

void FileDialogHost::setDefaultSuffix(const std::wstring& suffix)
{
    dialog_->setDefaultSuffix(QString::fromStdWString(suffix));
}

void FileDialogHost::setFileName(const std::wstring& name)
{
    dialog_->selectFile(QString::fromStdWString(name));
}

void FileDialogHost::typeChanged(const QString&)
{
    const uint32_t index = fileTypeIndex();
    if (mode_ == Mode::save && index >= 1)
        dialog_->setDefaultSuffix(firstExtension(dialog_->patterns[int(index) - 1]));
    if (events_)
        events_->OnTypeChange(*this);
}

void FileDialogHost::place(QWidget* widget)
{
    if (groupLayout_) {
        groupLayout_->addWidget(widget);
        return;
    }
    // The form's grid: look-in row, views, file name, file type; the
    // controls go below the file-type row, over the whole width.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog_->layout()))
        grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
}

void FileDialogHost::startVisualGroup(int id, const QString& label)
{
    endVisualGroup();
    auto* group = new QGroupBox(label, dialog_);
    place(group);
    group_ = group;
    groupLayout_ = new QVBoxLayout(group);
    groupLayout_->setContentsMargins(6, 2, 6, 2);
    controls_[id] = group;
}

void FileDialogHost::endVisualGroup()
{
    group_ = nullptr;
    groupLayout_ = nullptr;
}

void FileDialogHost::addText(int id, const QString& text)
{
    auto* label = new QLabel(text, group_ ? static_cast<QWidget*>(group_) : dialog_);
    place(label);
    controls_[id] = label;
}

void FileDialogHost::addPushButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, group_ ? static_cast<QWidget*>(group_) : dialog_);
    button->setAutoDefault(false);
    place(button);
    controls_[id] = button;
    QObject::connect(button, &QPushButton::clicked, dialog_, [this, id] {
        if (events_)
            events_->OnButtonClicked(*this, id);
    });
}

QWidget* FileDialogHost::control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void FileDialogHost::setControlLabel(int id, const QString& text)
{
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
}

void FileDialogHost::setControlState(int id, int state)
{
    if (QWidget* widget = control(id)) {
        const bool on = state == kControlEnabledVisible;
        widget->setEnabled(on);
        widget->setVisible(on);
    }
}

int FileDialogHost::controlState(int id) const
{
    const QWidget* widget = control(id);
    return widget && widget->isEnabled() && !widget->isHidden() ? kControlEnabledVisible : kControlInactive;
}

bool FileDialogHost::show()
{
    endVisualGroup();
    if (FileDialogTestHook hook = testHook()) {
        dialog_->show();
        hook(*this);
        if (dialog_->isVisible())
            dialog_->reject();
        return dialog_->result() == QDialog::Accepted;
    }
    return runModal(*dialog_) == QDialog::Accepted;
}

std::vector<std::wstring> FileDialogHost::selectedFiles() const
{
    std::vector<std::wstring> files;
    for (const QString& file : dialog_->selectedFiles())
        if (!file.isEmpty())
            files.push_back(dialog_->withSuffix(file).toStdWString());
    return files;
}

void FileDialogHost::selectPath(const std::wstring& path)
{
    const QString target = QString::fromStdWString(path);
    auto* view = dialog_->findChild<QListView*>(QStringLiteral("listView"));
    auto* model = dialog_->findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (view && model && view->selectionModel()) {
        QModelIndex index = model->index(target);
        if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(view->model()))
            index = proxy->mapFromSource(index);
        if (index.isValid() && index.model() == view->model()) {
            view->selectionModel()->setCurrentIndex(index,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    // A dialog without its list view still reports the item.
    emit dialog_->currentChanged(target);
}

void FileDialogHost::typeFileNames(const std::vector<std::wstring>& names)
{
    QString text;
    if (names.size() == 1) {
        text = QString::fromStdWString(names.front());
    } else {
        for (const std::wstring& name : names) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += QLatin1Char('"') + QString::fromStdWString(name) + QLatin1Char('"');
        }
    }
    if (auto* edit = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(text);
    else
        dialog_->selectFile(text);
    // Typed names replace what the views had selected (an item the dialog
    // selected itself, such as the proposed name with another extension,
    // would otherwise win over them).
    for (QAbstractItemView* view : dialog_->findChildren<QAbstractItemView*>())
        if (view->selectionModel() && view->objectName() != QLatin1String("sidebar"))
            view->selectionModel()->clearSelection();
}

void FileDialogHost::chooseFileType(uint32_t index)
{
    auto* combo = dialog_->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const int count = combo ? combo->count() : 0;
    if (index < 1 || int(index) > count || count < 2)
        return;
    // As from the keyboard: one step onto the type, so the dialog sees the
    // user's choice.
    const int target = int(index) - 1;
    const bool down = target > 0;
    combo->setCurrentIndex(down ? target - 1 : target + 1);
    QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &key);
}

void FileDialogHost::clickButton(int id)
{
    if (auto* button = qobject_cast<QPushButton*>(control(id)))
        if (button->isEnabled())
            button->click();
}

void FileDialogHost::accept()
{
    dialog_->accept();
}

void FileDialogHost::reject()
{
    dialog_->reject();
}

void setFileDialogTestHook(FileDialogTestHook hook)
{
    testHook() = std::move(hook);
}

} // namespace vdr
