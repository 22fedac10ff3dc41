#pragma once

// The text streams of the process that started the program: its standard
// output stands for that process's console, standard error for the
// diagnostics beside it. A stream that is closed or whose reader went away
// drops the text: no error, no SIGPIPE.

#include <string_view>

namespace vdr::platform {

// Writes the UTF-8 bytes whole (short writes and interruptions resumed);
// false when the stream took none of them or not all.
bool writeToParentConsole(std::string_view utf8);
bool writeToErrorStream(std::string_view utf8);

} // namespace vdr::platform
