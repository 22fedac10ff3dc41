#pragma once

// The command-line mode.
// Missing: the options, the stitch and the save (batch and command-line
// work). Until then exactly one project file after the program path opens
// in a new document; any other list prints a notice.

#include <QStringList>

namespace vdr {

// True when the arguments were handled and the program must end without
// the event loop (never, for now).
bool runCommandLine(const QStringList& arguments);

} // namespace vdr
