#include "ui/dialogs/FileDialogs.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QWidget>

#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "io/DialogState.h"
#include "io/RawImportSettings.h"
#include "ui/KorvaneQT.h"

namespace vdr {

int openFileDialogCount = 0;

namespace {

OpenDialogState* registeredProject = nullptr;
SaveImageDialogState* registeredExport = nullptr;

RawSettingsDialogRunner& rawSettingsRunner()
{
    static RawSettingsDialogRunner runner;
    return runner;
}

// The wait cursor for as long as a probe reads.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void applyTypes(FileDialogHost& dialog, int count, const std::unique_ptr<FileTypePair[]>& types)
{
    if (count == kFileTypesUnchanged)
        return;
    dialog.setFileTypes(types.get(), count);
}

// Steps shared by the two open dialogs.
bool showOpenDialog(OpenDialogState& record, const std::wstring& folder, const std::wstring& title,
                    FileDialogEvents& events, bool import)
{
    FileDialogHost dialog(mainWindow,
                          record.multiSelect ? FileDialogHost::Mode::openSeveral : FileDialogHost::Mode::openOne);
    dialog.setEvents(&events);
    if (import) {
        dialog.startVisualGroup(kPictureInfoGroup, QObject::tr("Bildinformation:"));
        dialog.addText(kPictureInfoText, QString::fromLatin1(kNoPictureInfo));
        dialog.addText(kPictureFormatText, QString::fromLatin1(kNoPictureInfo));
        dialog.endVisualGroup();
        dialog.startVisualGroup(kRawButtonGroup, QString());
        dialog.addText(kRawButtonSpacer, QStringLiteral(" "));
        dialog.addPushButton(kRawButton, QObject::tr("RAW-Parameter"));
        dialog.endVisualGroup();
        dialog.setControlState(kRawButton, kControlInactive);
    }
    dialog.setFolder(folder);
    if (!title.empty())
        dialog.setTitle(title);
    applyTypes(dialog, record.applyFileTypes(), record.fileTypes);
    if (!import)
        dialog.setFileName(record.selectedFile);
    if (!record.defaultExtension.empty())
        dialog.setDefaultSuffix(record.defaultExtension);
    if (!dialog.show())
        return false;
    const std::vector<std::wstring> files = dialog.selectedFiles();
    if (record.multiSelect)
        record.selectedFiles.insert(record.selectedFiles.end(), files.begin(), files.end());
    else if (!files.empty())
        record.selectedFile = files.front();
    return record.multiSelect ? !record.selectedFiles.empty() : !record.selectedFile.empty();
}

} // namespace

OpenDialogState* importDialogRecord()
{
    ImagePluginHost* host = imagePluginHost();
    return host ? host->importState : nullptr;
}

OpenDialogState& projectDialogRecord()
{
    static OpenDialogState own = makeProjectDialogState();
    return registeredProject ? *registeredProject : own;
}

SaveImageDialogState& exportDialogRecord()
{
    static SaveImageDialogState own{true};
    return registeredExport ? *registeredExport : own;
}

void setFileDialogRecords(OpenDialogState* project, SaveImageDialogState* exportRecord)
{
    registeredProject = project;
    registeredExport = exportRecord;
}

void setRawSettingsDialogRunner(RawSettingsDialogRunner runner)
{
    rawSettingsRunner() = std::move(runner);
}

bool openImagesFileDialog()
{
    OpenDialogState* record = importDialogRecord();
    if (!record)
        return false;
    record->selectedFile.clear();
    record->selectedFiles.clear();
    IOpenDlgEventHandler events;
    return showOpenDialog(*record, importDialogFolder, importDialogTitle, events, true);
}

std::wstring importDialogSelection(std::vector<std::wstring>& list)
{
    const OpenDialogState* record = importDialogRecord();
    if (record) {
        if (record->multiSelect) {
            list.insert(list.end(), record->selectedFiles.begin(), record->selectedFiles.end());
            // UTF-16 code-unit order, as the names are compared where
            // wchar_t is 16 bits wide: "B.jpg" before "a.jpg", and a name
            // beyond U+FFFF (a surrogate pair) before one at U+E000..U+FFFF.
            std::sort(list.begin(), list.end(), [](const std::wstring& a, const std::wstring& b) {
                return QString::fromStdWString(a) < QString::fromStdWString(b);
            });
        } else {
            list.push_back(record->selectedFile);
        }
    }
    return list.empty() ? std::wstring() : directoryOfPath(list.front());
}

void setImportDialogFolder(std::wstring folder)
{
    importDialogFolder = std::move(folder);
}

void setImportDialogTitle(std::wstring title)
{
    importDialogTitle = std::move(title);
}

bool openProjectFileDialog()
{
    OpenDialogState& record = projectDialogRecord();
    record.selectedFiles.clear();
    IOpenProjectDlgEventHandler events;
    return showOpenDialog(record, projectDialogFolder, projectDialogTitle, events, false);
}

bool exportFileSaveDialog()
{
    SaveImageDialogState& record = exportDialogRecord();
    QWidget* owner = record.ownerWindow ? QWidget::find(WId(record.ownerWindow)) : nullptr;
    FileDialogHost dialog(owner ? owner : mainWindow, FileDialogHost::Mode::save);
    ISaveDialogEventHandler events(&record);
    dialog.setEvents(&events);
    dialog.startVisualGroup(kCompressionGroup, QString());
    dialog.addPushButton(kCompressionButton, QObject::tr("Komprimierung..."));
    dialog.endVisualGroup();
    dialog.setFolder(record.folder);
    if (!record.title.empty())
        dialog.setTitle(record.title);
    applyTypes(dialog, record.applyFileTypes(), record.fileTypes);

    std::wstring path = record.fileName;
    if (path.find(L'/') == std::wstring::npos && path.find(L'\\') == std::wstring::npos) {
        path = record.folder;
        if (!path.empty() && path.back() != L'/' && path.back() != L'\\')
            path += L'/';
        path += record.fileName;
    }
    // The type first: the dialog gives a proposed name the extension of a
    // type chosen after it.
    dialog.setFileTypeIndex(record.fileTypeIndex);
    // Without a type index the dialog shows its first type, whose extension
    // it then appends.
    const std::wstring extension = record.defaultExtension(record.fileTypeIndex);
    if (!extension.empty())
        dialog.setDefaultSuffix(extension);
    dialog.setFileName(QFileInfo(QString::fromStdWString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))
                           .fileName()
                           .toStdWString());
    events.OnTypeChange(dialog);
    if (dialog.show()) {
        const std::vector<std::wstring> files = dialog.selectedFiles();
        if (!files.empty())
            record.fileName = files.front();
        record.fileTypeIndex = dialog.fileTypeIndex();
        return !record.fileName.empty();
    }
    return false;
}

QString pictureInfoText(int32_t width, int32_t height, int32_t pixelType)
{
    QString depth = QObject::tr("?");
    if (pixelType != 0) {
        int32_t bytes = 0, channels = 0;
        pixelTypeLayout(pixelType, bytes, channels);
        const int32_t bits = channels > 0 ? bytes * 8 / channels : 0;
        depth = QObject::tr("%1 Bit/Kanal (%2)")
                    .arg(bits)
                    .arg(QString::fromLatin1(sampleKindText(isFloatPixelType(pixelType)).c_str()));
    }
    const QString megapixels = QLocale().toString(double(width) * double(height) * 1e-6, 'f', 2);
    return QObject::tr(" %1 x %2 Pixel\n ≈%3 Megapixel\n (%4)").arg(width).arg(height).arg(megapixels, depth);
}

void IOpenDlgEventHandler::OnButtonClicked(FileDialogHost& dialog, int id)
{
    if (id == kRawButton)
        showRawSettings(dialog);
}

void IOpenDlgEventHandler::updatePictureInfo(FileDialogHost& dialog)
{
    QString info = QString::fromLatin1(kNoPictureInfo);
    QString format;
    infoEntry = -1;
    const std::wstring path = dialog.currentSelection();
    ImagePluginHost* host = imagePluginHost();
    if (host && !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile()) {
        WaitCursor wait;
        pictureInfo = ImageLoadInfo{};
        if (host->load(path, nullptr, nullptr, nullptr, pictureInfo, nullptr, nullptr, nullptr, true, 0, nullptr,
                       false) &&
            pictureInfo.entryIndex >= 0) {
            info = pictureInfoText(pictureInfo.width, pictureInfo.height, pictureInfo.pixelType);
            format = QLatin1Char(' ') + QString::fromStdString(formatDisplayName(host->formatName(pictureInfo.entryIndex)));
            infoEntry = pictureInfo.entryIndex;
        }
        pictureInfo = ImageLoadInfo{};
    }
    dialog.setControlLabel(kPictureInfoText, info);
    dialog.setControlLabel(kPictureFormatText, format);
    updateRawButton(dialog);
}

void IOpenDlgEventHandler::updateRawButton(FileDialogHost& dialog)
{
    ImagePluginHost* host = imagePluginHost();
    const bool raw = host && infoEntry >= 0 && host->isRawConverter(infoEntry);
    dialog.setControlState(kRawButton, raw ? kControlEnabledVisible : kControlInactive);
    dialog.setControlLabel(kRawButton, host && infoEntry == host->rawIndex ? QObject::tr("RAW-Parameter")
                                                                           : QObject::tr("DNG-Parameter"));
}

void IOpenDlgEventHandler::showRawSettings(FileDialogHost& dialog)
{
    // Every field, the colour profile and the pre-processing included: the
    // dialog's preview writes them all, and Cancel must undo a preview.
    const RawImportSettings snapshot = rawSettings;
    const std::wstring path = dialog.currentSelection();
    const RawSettingsDialogRunner& runner = rawSettingsRunner();
    if (!path.empty() && dialog.widget() && runner) {
        if (runner(dialog.widget(), path, infoEntry) != QDialog::Accepted)
            rawSettings = snapshot;
    }
    updatePictureInfo(dialog);
}

int32_t ISaveDialogEventHandler::currentEntry() const
{
    if (!stateRecord)
        return -1;
    if (stateRecord->fixedEntry)
        return int32_t(stateRecord->entry);
    ImagePluginHost* host = imagePluginHost();
    if (!host || stateRecord->fileTypeIndex < 1)
        return -1;
    return host->entryForSaveFilter(host->imageToSaveWidth, host->imageToSaveHeight,
                                    uint32_t(host->imageToSavePixelType), int32_t(stateRecord->fileTypeIndex));
}

void ISaveDialogEventHandler::OnTypeChange(FileDialogHost& dialog)
{
    if (stateRecord)
        stateRecord->fileTypeIndex = dialog.fileTypeIndex();
    ImagePluginHost* host = imagePluginHost();
    const int32_t entry = currentEntry();
    dialog.setControlState(kCompressionButton,
                           host && entry >= 0 && host->hasOptionsDialog(entry) ? kControlEnabledVisible
                                                                               : kControlInactive);
}

void ISaveDialogEventHandler::OnButtonClicked(FileDialogHost& dialog, int id)
{
    ImagePluginHost* host = imagePluginHost();
    const int32_t entry = currentEntry();
    if (id == kCompressionButton && host && entry >= 0)
        host->showTargetOptions(entry, false, dialog.widget());
}

} // namespace vdr
