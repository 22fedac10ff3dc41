# Installs share/applications/korvane.desktop with its Exec line naming the
# installed program by its absolute path, <prefix>/bin/korvane: a desktop
# session's PATH often lacks the prefix's bin/ (Debian adds ~/.local/bin only
# at a login after the folder exists), and a bare name would then open
# nothing, and exefinder would find no program. Run by cmake --install, with
# the prefix (and DESTDIR) it installs to.
set(program "${CMAKE_INSTALL_PREFIX}/bin/korvane")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot run a program whose path has a line end: ${program}")
endif()
# An argument with a character the Exec line reserves goes in double quotes,
# in which ", `, $ and \ are escaped by a backslash.
if(program MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" program "${program}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" program "${program}")
  endforeach()
  set(program "\"${program}\"")
endif()
# A "%" is a field code unless doubled; the value as a whole is a string of
# the format, in which a backslash is written twice.
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")

file(READ "${CMAKE_CURRENT_LIST_DIR}/../share/applications/korvane.desktop" entry)
string(REPLACE "\nExec=korvane " "\nExec=${program} " entry "${entry}")
if(NOT entry MATCHES "\nExec=[^\n]*korvane")
  message(FATAL_ERROR "share/applications/korvane.desktop has no line Exec=korvane")
endif()
set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/korvane.desktop")
message(STATUS "Installing: ${file}")
file(WRITE "${file}" "${entry}")
