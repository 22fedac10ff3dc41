#pragma once

// The log of the widgets that are still stand-ins for their later selves
// (the image manager's and the tool panels' members, the panorama-import
// dialog's update): each records its call here, in the form
// "name (argument, ...)", and does nothing else. Tests read it, and their
// probes of the main window write into it too, so that one list shows the
// order of everything a command reached.

#include <vector>

#include <QString>

namespace vdr {

// Every recorded call so far, oldest first (tests clear it).
extern std::vector<QString> standInCalls;
void recordStandInCall(const QString& call);

} // namespace vdr
