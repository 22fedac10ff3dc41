#pragma once

// The MIME type a file name has by the glob lists of the shared MIME-info
// database ("globs2" in the "mime" folder of $XDG_DATA_HOME and of each
// $XDG_DATA_DIRS folder, as update-mime-database writes them). By name
// alone: the file need not exist. Plain C++, so that a console tool links it
// without Qt.

#include <string>

namespace vdr::platform {

// The type of the best matching glob: the highest weight, then the longest
// glob, then the first folder and line. A glob matches without regard to
// (ASCII) case unless its flags hold "cs". A type that a folder marks
// "__NOGLOBS__" loses the globs of the folders after it. Empty when no glob
// matches.
std::string mimeTypeForFileName(const std::string& name);

} // namespace vdr::platform
