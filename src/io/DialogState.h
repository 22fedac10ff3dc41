#pragma once

// The records the file dialogs keep between calls, and the save format
// lists of the save-as-image dialog. The plug-in host fills their filter
// texts and lists when it starts, before any dialog exists; everything here
// lives on the GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vdr {

// A file type of a dialog: display name and pattern list, pointing into
// the record's filterParts.
using FileTypePair = std::pair<const std::wstring*, const std::wstring*>;

struct OpenDialogState {
    bool multiSelect = false;
    std::wstring selectedFile;
    std::vector<std::wstring> selectedFiles;
    // Display names and pattern lists alternately, separated by "|".
    std::wstring filterText;
    std::wstring defaultExtension;
    std::unique_ptr<FileTypePair[]> fileTypes;
    std::vector<std::wstring> filterParts;

    // Splits filterText into filterParts and builds fileTypes from them, as
    // each showing of a dialog does; see applyFileTypes below.
    int applyFileTypes();
};

// What applying the file types answers: -1 when the filter text is empty
// (the dialog keeps the types it has), else the number of (name, patterns)
// pairs in fileTypes to hand to the dialog; 0 when the parts do not pair up
// (an odd count), and the dialog then shows no types.
inline constexpr int kFileTypesUnchanged = -1;

using ImportDialogState = OpenDialogState;
using ProjectDialogState = OpenDialogState;

// The image import dialog's record: several files, the host fills its filter.
OpenDialogState makeImportDialogState();
// The project dialog's record.
OpenDialogState makeProjectDialogState();

// Title and start folder of the two open dialogs.
extern std::wstring importDialogTitle;
extern std::wstring importDialogFolder;
extern std::wstring projectDialogTitle;
extern std::wstring projectDialogFolder;

struct SaveImageDialogState {
    explicit SaveImageDialogState(bool fixedEntry, uintptr_t ownerWindow = 0);

    // Takes the name over.
    void setFileName(std::wstring name) { fileName = std::move(name); }

    uint32_t fileTypeIndex = 0; // 1-based
    bool fixedEntry = false;
    uint32_t entry = 0;
    std::wstring title;
    std::wstring folder;
    std::wstring fileName;
    std::wstring filterText;
    std::unique_ptr<FileTypePair[]> fileTypes;
    std::vector<std::wstring> filterParts;

    // As OpenDialogState::applyFileTypes.
    int applyFileTypes();
    // The extension the dialog appends for the 1-based type `index`: the
    // first pattern of that type without "*" and ".", so "*.tif;*.tiff"
    // gives "tif"; empty for index 0 or a type the parts do not hold.
    std::wstring defaultExtension(uint32_t index) const;

    // The main window's native handle; the GUI fills it (0 headless).
    uintptr_t ownerWindow = 0;
};

// One item of a format box: its text and the plug-in entry behind it.
struct FormatItem {
    std::string text;
    int32_t entry = -1;
};

// The save-as-image dialog's format boxes and filter lists, kept apart from
// the widgets so the host can fill them before the dialog shows them.
struct SaveFormatLists {
    std::vector<FormatItem> ldrFileTypeBox;
    std::vector<FormatItem> hdrFileTypeBox;
    std::vector<std::string> ldrFormatFilters;
    std::vector<std::string> hdrFormatFilters;

    void clear();
};

// The combo text of a filter text ("description|patterns"): the part
// before the first "|", cut at the first ";", trimmed, with ")" appended
// when it does not end in one; empty for an empty filter or result.
std::string formatItemText(const std::string& filterText);

// A format's name in the user's language: the plug-ins name their formats in
// English, and the names made of words are translated ("JPEG Image"); a
// format's own name ("OpenEXR") stays. UTF-8.
std::string formatDisplayName(const std::string& name);
// A filter text ("JPEG Image (*.jpg)|*.jpg") with its format's name in the
// user's language, patterns unchanged.
std::string displayFilterText(const std::string& filterText);

} // namespace vdr
