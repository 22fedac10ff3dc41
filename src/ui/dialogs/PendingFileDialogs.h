#pragma once

// The main window's project save dialog and its file and folder choosers,
// until dialogs of the program's own take their place: each is Qt's own
// non-native dialog, run through runModal so that tests answer it. Paths
// keep their "/". GUI thread only; each raises openFileDialogCount while it
// is shown. The import, project and export dialogs are in FileDialogs.h.

#include <string>
#include <vector>

#include <QString>

#include "ui/dialogs/FileDialogs.h"

class QWidget;

namespace vdr {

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
