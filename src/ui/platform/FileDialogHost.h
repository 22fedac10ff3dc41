#pragma once

// The program's file dialog: a Qt file dialog of its own drawing (not the
// desktop's, so every platform shows the same dialog and tests can drive
// it), window-modal to its owner, with custom controls below the file-type
// row and events delivered to a handler object. One host serves one showing.
//
// While a host exists it counts in openFileDialogCount.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QFileDialog>

#include "io/DialogState.h"

class QGroupBox;
class QVBoxLayout;

namespace vdr {

class FileDialogHost;

// The events of a shown dialog; every one does nothing unless overridden.
class FileDialogEvents {
public:
    virtual ~FileDialogEvents() = default;
    // The current item of the dialog changed (file or folder).
    virtual void OnSelectionChange(FileDialogHost& dialog) {}
    // The user chose another file type.
    virtual void OnTypeChange(FileDialogHost& dialog) {}
    // A custom push button was pressed.
    virtual void OnButtonClicked(FileDialogHost& dialog, int id) {}
};

// States of a custom control.
inline constexpr int kControlInactive = 0;       // hidden and disabled
inline constexpr int kControlEnabledVisible = 3;

class FileDialogHost {
public:
    enum class Mode { openOne, openSeveral, save };

    // owner: the widget the dialog is modal to (the main window when null).
    FileDialogHost(QWidget* owner, Mode mode);
    ~FileDialogHost();
    FileDialogHost(const FileDialogHost&) = delete;
    FileDialogHost& operator=(const FileDialogHost&) = delete;

    // A folder that does not exist (or an empty one) leaves the dialog's own
    // choice.
    void setFolder(const std::wstring& folder);
    void setTitle(const std::wstring& title);
    // count pairs; 0 shows no types.
    void setFileTypes(const FileTypePair* types, int count);
    // 1-based; an index outside the types changes nothing.
    void setFileTypeIndex(uint32_t index);
    // The type the user chose, 1-based; 0 without types.
    uint32_t fileTypeIndex() const;
    // Appended when the user types a name without suffix (save mode: the
    // chosen type's first extension follows every type change).
    void setDefaultSuffix(const std::wstring& suffix);
    // The proposed file name.
    void setFileName(const std::wstring& name);
    void setEvents(FileDialogEvents* events) { events_ = events; }

    // Custom controls, in the dialog's grid below the file-type row. A
    // control added between startVisualGroup and endVisualGroup goes into
    // that group's frame.
    void startVisualGroup(int id, const QString& label);
    void endVisualGroup();
    void addText(int id, const QString& text);
    void addPushButton(int id, const QString& text);
    void setControlLabel(int id, const QString& text);
    void setControlState(int id, int state);
    int controlState(int id) const;
    QWidget* control(int id) const;

    // Shows the dialog; true when the user confirmed.
    bool show();
    // The confirmed paths, in the dialog's order.
    std::vector<std::wstring> selectedFiles() const;
    // The path of the dialog's current item; empty for none.
    std::wstring currentSelection() const { return current_; }
    // The dialog itself: the parent of Qt dialogs opened from it.
    QFileDialog* widget() const;

    // What tests do through the hook, as a user would: make a file or folder
    // the current item, type names into the name field (several are quoted
    // as the dialog expects), choose a type (1-based), press a custom
    // button, confirm or cancel.
    void selectPath(const std::wstring& path);
    void typeFileNames(const std::vector<std::wstring>& names);
    void chooseFileType(uint32_t index);
    void clickButton(int id);
    void accept();
    void reject();

private:
    class Dialog;
    void typeChanged(const QString& filter);
    void place(QWidget* widget);

    Mode mode_;
    Dialog* dialog_ = nullptr;
    FileDialogEvents* events_ = nullptr;
    std::wstring current_;
    std::map<int, QWidget*> controls_;
    QGroupBox* group_ = nullptr;
    QVBoxLayout* groupLayout_ = nullptr;
};

// Called once a dialog is up, instead of the dialog's own event loop; a
// dialog the hook leaves open is cancelled. An empty hook brings the
// event loop back. Tests only.
using FileDialogTestHook = std::function<void(FileDialogHost&)>;
void setFileDialogTestHook(FileDialogTestHook hook);

// "<name> ist bereits vorhanden.\nMöchten Sie sie ersetzen?"
QString replaceQuestionText(const QString& fileName);

} // namespace vdr
