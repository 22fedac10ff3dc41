#pragma once

// The XDG base folders, read from the environment on every call with the
// defaults the base-directory rules give unset or relative values. Plain C++
// over the standard library, so that a console tool links it without Qt.

#include <string>
#include <vector>

namespace vdr::platform {

// $XDG_CONFIG_HOME, else ~/.config; empty when neither it nor $HOME is set.
std::string xdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share; empty when neither it nor $HOME is set.
std::string xdgDataHome();
// The absolute folders of $XDG_CONFIG_DIRS, else /etc/xdg.
std::vector<std::string> xdgConfigDirs();
// The absolute folders of $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
std::vector<std::string> xdgDataDirs();

// Splits a list at every separator, keeping empty parts.
std::vector<std::string> splitList(const std::string& text, char separator);

} // namespace vdr::platform
