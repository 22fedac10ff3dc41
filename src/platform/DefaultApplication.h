#pragma once

// What the desktop would open a file with: the default application that the
// MIME-applications lists of the XDG configuration and data folders name for
// the file's type, followed through its desktop entry to the program it
// runs. Plain C++ over the standard library and the system calls, so that a
// console tool links it without Qt; the caller supplies the file's type.

#include <functional>
#include <string>
#include <vector>

namespace vdr::platform {

// Numbered as the shell's executable query numbers its answers, so that a
// caller testing for "no program associated" keeps its number.
enum class DefaultApplicationStatus : int {
    found = 0,
    fileNotFound = 2,
    noAssociation = 31,
};

struct DefaultApplication {
    DefaultApplicationStatus status = DefaultApplicationStatus::noAssociation;
    // The program the entry runs (an executable regular file) when found.
    std::wstring program;
    // The desktop entry chosen, also when its program cannot be run.
    std::wstring desktopEntry;
};

// The MIME type of an existing file ("application/pdf"); empty when unknown.
using MimeTypeOfFile = std::function<std::string(const std::wstring& path)>;

// fileNotFound for a missing file; otherwise the default application of the
// type mimeTypeOf gives it, as defaultApplicationForType answers.
DefaultApplication defaultApplicationFor(const std::wstring& path, const MimeTypeOfFile& mimeTypeOf);

// The default application of a MIME type. The lists are the
// "<desktop>-mimeapps.list" files of $XDG_CURRENT_DESKTOP's desktops and the
// plain "mimeapps.list" of each folder of $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications, in that
// order (with the XDG defaults for unset variables). The first
// "[Default Applications]" entry whose desktop file exists wins; failing
// that, the first of the "[Added Associations]" and then of the folders'
// "mimeinfo.cache" files that no "[Removed Associations]" names. The entry's
// Exec line names the program (looked up in $PATH when it has no "/"), which
// must be an executable regular file. noAssociation when any step fails.
DefaultApplication defaultApplicationForType(const std::string& mimeType);

// The words of a desktop entry's Exec value as the Desktop Entry format
// reads them: the string escapes (\s, \n, \t, \r, \\) first, then double
// quotes with their backslash escapes, "%%" for "%", and the field codes
// (%f, %F, %u, ...) dropped. Empty for a malformed value (an open quote).
std::vector<std::string> desktopExecWords(const std::string& exec);

// The first executable regular file named `program` in the ":"-separated
// folders of `searchPath`; a name with "/" is taken as it stands. Empty when
// there is none.
std::string findProgram(const std::string& program, const std::string& searchPath);

} // namespace vdr::platform
