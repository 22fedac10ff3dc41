# With Ninja, a target's Qt generators (moc, uic) rerun only when a file they
# scanned before changes: a header or form added to a reused build folder is
# never generated, and the build fails to link or to find the form header.
# Whenever the list of such files changes, the configure step removes the
# generators' stamp, so the next build scans the target's files again.
function(korvane_autogen_rescan target)
  list(SORT ARGN)
  string(SHA256 inputs_hash "${ARGN}")
  set(hash_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen_inputs.sha256)
  set(previous "")
  if(EXISTS ${hash_file})
    file(READ ${hash_file} previous)
  endif()
  if(NOT previous STREQUAL inputs_hash)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${hash_file} "${inputs_hash}")
  endif()
endfunction()
