# The program's translation files: translations/korvane_*.ts compiled by
# lrelease into korvane_*.qm beside the program (the build tree's top), and
# Qt's own translations of the same languages (qtbase_*.qm) copied beside
# them, since the program loads both from its own folder. Only the program
# depends on them: the test programs build without lrelease running.
find_program(KORVANE_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin)
get_target_property(korvane_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${korvane_qmake} -query QT_INSTALL_TRANSLATIONS OUTPUT_VARIABLE korvane_qt_translations
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

set(KORVANE_TRANSLATION_FILES "")
if(KORVANE_LRELEASE)
  file(GLOB korvane_ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/korvane_*.ts)
  foreach(ts IN LISTS korvane_ts_files)
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${CMAKE_BINARY_DIR}/${base}.qm)
    add_custom_command(OUTPUT ${qm} COMMAND ${KORVANE_LRELEASE} -silent ${ts} -qm ${qm} DEPENDS ${ts}
                       COMMENT "Compiling ${base}.qm")
    list(APPEND KORVANE_TRANSLATION_FILES ${qm})
  endforeach()
else()
  message(WARNING "lrelease not found (Debian: qttools5-dev-tools): the program is built without translations")
endif()

# German is the source language: Qt's German file is still wanted for its
# own buttons and dialogs.
foreach(language IN ITEMS de en fr)
  set(qt_qm ${korvane_qt_translations}/qtbase_${language}.qm)
  if(EXISTS ${qt_qm})
    set(staged ${CMAKE_BINARY_DIR}/qtbase_${language}.qm)
    add_custom_command(OUTPUT ${staged} COMMAND ${CMAKE_COMMAND} -E copy ${qt_qm} ${staged} DEPENDS ${qt_qm})
    list(APPEND KORVANE_TRANSLATION_FILES ${staged})
  endif()
endforeach()

add_custom_target(korvane_translations DEPENDS ${KORVANE_TRANSLATION_FILES})
if(TARGET korvane)
  add_dependencies(korvane korvane_translations)
endif()

# Refreshes the .ts files from the sources (the same as tools/translations-update.sh).
add_custom_target(korvane_translations_update COMMAND bash ${PROJECT_SOURCE_DIR}/tools/translations-update.sh
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} USES_TERMINAL)
