#pragma once

// exefinder: writes the path of the program the desktop opens project files
// (".krv") with into the file its first argument names, for an outside
// caller that wants to start the installed program. It prints nothing; the
// exit code says whether the path was written.

namespace vdr::exefinder {

// 0 when the path was written; 1 when no argument was given, no program is
// registered for project files (or its path is 1024 characters or longer),
// or the output file cannot be written. Further arguments are ignored.
int exefinderMain(int argc, char** argv);

} // namespace vdr::exefinder
