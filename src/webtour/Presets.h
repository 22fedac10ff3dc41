#pragma once

// The settings presets' files: one profile file per preset, named after
// the preset, in the folder "appletSettings" of the per-user settings
// folder.

#include <string>

#include <QStringList>

namespace webtour {

// `settingsFolder` ends in a separator.
std::wstring presetFolder(const std::wstring& settingsFolder);
std::wstring presetPath(const std::wstring& settingsFolder, const std::wstring& name);
// The name a typed text is stored under: separators would name another
// folder, so each "/" and "\" becomes "_".
std::wstring presetName(const std::wstring& typed);
// The presets in the folder, by name, in name order ignoring case.
QStringList presetNames(const std::wstring& settingsFolder);

} // namespace webtour
