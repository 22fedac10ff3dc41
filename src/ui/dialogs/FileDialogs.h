#pragma once

// The program's file dialogs: the image import dialog (several files, with
// a picture-information panel and a button for the RAW settings of RAW and
// DNG files), the project open dialog and the export save dialog (with the
// export format's compression options). Each works on a long-lived state
// record (io/DialogState.h) that carries its inputs and, afterwards, its
// result. GUI thread only; every dialog is modal.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/DialogState.h"
#include "io/ImagePluginHost.h"
#include "ui/platform/FileDialogHost.h"

class QWidget;

namespace vdr {

// The file dialogs of the program open at this moment: each dialog raises
// it while it is shown and lowers it on every way out. Files dragged onto
// a document's view are refused while it is not 0. GUI thread only.
extern int openFileDialogCount;

// The records the dialogs work on. The import record is the plug-in host's
// (it fills its filter); the project and export records are the main
// window's once it registers them, until then records of this module.
OpenDialogState* importDialogRecord();
OpenDialogState& projectDialogRecord();
SaveImageDialogState& exportDialogRecord();
// Null for either gives back this module's own record.
void setFileDialogRecords(OpenDialogState* project, SaveImageDialogState* exportRecord);

// Empties the import record's selection and shows the import dialog; true
// when a file was chosen (into selectedFiles with multiSelect, else into
// selectedFile). False without a plug-in host.
bool openImagesFileDialog();
// Appends the import dialog's result to `list` (with multiSelect every
// chosen path and then the whole list sorted by code units; without, the
// one path) and answers the folder of the list's first entry with a
// trailing "/" (empty for a bare name or an empty list).
std::wstring importDialogSelection(std::vector<std::wstring>& list);
void setImportDialogFolder(std::wstring folder);
void setImportDialogTitle(std::wstring title);
// Empties the project record's selectedFiles (selectedFile stays: it is
// the proposed name) and shows the project dialog; true as
// openImagesFileDialog.
bool openProjectFileDialog();
// Shows the save dialog for the export record; true when the user chose a
// path, which then stands in its fileName.
bool exportFileSaveDialog();

// Runs the RAW settings dialog for a file read by a plug-in entry,
// parented to the import dialog; answers the dialog's result code
// (QDialog::Accepted when the user confirmed, which has written the RAW
// settings). The RAW settings dialog installs it; without one the import
// dialog's RAW button opens nothing.
using RawSettingsDialogRunner = std::function<int(QWidget* parent, const std::wstring& path, int32_t entry)>;
void setRawSettingsDialogRunner(RawSettingsDialogRunner runner);

// Ids of the import dialog's custom controls.
inline constexpr int kPictureInfoGroup = 1000;
inline constexpr int kPictureInfoText = 200;
inline constexpr int kPictureFormatText = 300;
inline constexpr int kRawButtonGroup = 1002;
inline constexpr int kRawButtonSpacer = 201;
inline constexpr int kRawButton = 100;
// Ids of the export dialog's.
inline constexpr int kCompressionGroup = 100;
inline constexpr int kCompressionButton = 200;

// The placeholder of the picture information: no file, or none the
// plug-ins read.
inline constexpr const char* kNoPictureInfo = " -\n \n \n";

// The import dialog's events: the picture information of the selected
// file and the RAW settings button.
class IOpenDlgEventHandler : public FileDialogEvents {
public:
    void OnSelectionChange(FileDialogHost& dialog) override { updatePictureInfo(dialog); }
    void OnButtonClicked(FileDialogHost& dialog, int id) override;

    // Probes the selected file's header (outside input: a file no plug-in
    // reads shows the placeholder) and sets texts 200 and 300 and the RAW
    // button.
    void updatePictureInfo(FileDialogHost& dialog);
    // Enabled and visible only for a file a RAW converter entry read;
    // "RAW-Parameter" for the camera RAW entry, else "DNG-Parameter".
    void updateRawButton(FileDialogHost& dialog);
    // Opens the RAW settings for the selected file; when they are not
    // confirmed every RAW setting goes back to what it was (a preview in
    // the dialog may have changed them), then the information is read again
    // under the settings in force.
    void showRawSettings(FileDialogHost& dialog);

    // Holds a probe's result only while the texts are built.
    ImageLoadInfo pictureInfo;
    int32_t infoEntry = -1;
};

class IOpenProjectDlgEventHandler : public FileDialogEvents {};

// The export dialog's events: the compression button follows the type.
class ISaveDialogEventHandler : public FileDialogEvents {
public:
    explicit ISaveDialogEventHandler(SaveImageDialogState* record) : stateRecord(record) {}
    void OnTypeChange(FileDialogHost& dialog) override;
    void OnButtonClicked(FileDialogHost& dialog, int id) override;

    // The plug-in entry the compression button serves, -1 for none.
    int32_t currentEntry() const;

    SaveImageDialogState* stateRecord = nullptr;
};

// Text 200 for an image: size, megapixels in the user's number format, and
// the colour depth.
QString pictureInfoText(int32_t width, int32_t height, int32_t pixelType);

} // namespace vdr
