#pragma once

// The file dialogs of the main window's commands, until the program's own
// file dialogs (with their picture information and format controls) take
// their place: each is Qt's own non-native dialog over the dialog records'
// title, folder, file types and selection mode, run through runModal so
// that tests answer it. Paths keep their "/". GUI thread only; each raises
// openFileDialogCount while it is shown.

#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace vdr {

// The import dialog over the main window's ImportDialogState, its title
// and folder (importDialogTitle, importDialogFolder): true when a file was
// chosen, which stands in selectedFiles (multi-selection) or selectedFile.
bool openImagesFileDialog();
// Appends the import dialog's choice to `files` (a multi-selection sorted
// by UTF-16 code units, case-sensitive) and returns the folder of the first
// file as directoryOfPath gives it; empty for an empty list.
std::wstring importDialogSelection(std::vector<std::wstring>& files);
// The project dialog over ProjectDialogState, projectDialogTitle and
// projectDialogFolder; the chosen file stands in selectedFile.
bool openProjectFileDialog();
// The save dialog of the layer exports over the main window's export
// SaveImageDialogState (title, folder, file name, file types); the chosen
// path stands in its fileName.
bool exportFileSaveDialog();

// The project save dialog: start folder, proposed name and Qt filter.
// A name typed without a suffix gets ".krv" before the question whether an
// existing file is to be replaced; No shows the dialog again. Empty when
// cancelled.
std::wstring projectSaveFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& proposal, const QString& filter);
// One existing file in the folder: its path, empty when cancelled.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// A folder: its path without a trailing "/", empty when none was chosen.
QString chooseFolder(QWidget* parent, const QString& caption);

// "Name|patterns|Name|patterns" as Qt filters ("Name (patterns)"), the
// patterns' ";" as spaces; an odd number of parts gives none.
QStringList qtFileFilters(const std::wstring& filterText);

} // namespace vdr
