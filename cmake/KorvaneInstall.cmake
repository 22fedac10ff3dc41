# The program's install: korvane with its plug-ins and translation files (its
# own and Qt's) in
# <prefix>/lib/korvane/ (the layout of a build tree's top, which the program
# finds through its own folder), a link <prefix>/bin/korvane to it, the
# desktop entry with its icon and the project file type, and exefinder in
# <prefix>/bin/ (it finds the program through that file type), and
# libwebtour.so beside the program, which loads it at start, with the web
# viewer script in KorvaneViewer/ beside it. An install straight into a
# prefix (no DESTDIR) then makes the prefix's MIME and desktop databases, as a
# package's triggers do, so that the desktop and exefinder know the project
# file type at once.
set(KORVANE_INSTALL_FOLDER lib/korvane)

install(TARGETS korvane RUNTIME DESTINATION ${KORVANE_INSTALL_FOLDER})
install(TARGETS webtour LIBRARY DESTINATION ${KORVANE_INSTALL_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/src/webtour/KorvaneViewer/korvaViewer.js DESTINATION ${KORVANE_INSTALL_FOLDER}/KorvaneViewer)
install(TARGETS exefinder RUNTIME DESTINATION bin)
install(TARGETS common_pio rawdll_pio LIBRARY DESTINATION ${KORVANE_INSTALL_FOLDER}/io)
install(TARGETS filters_dll LIBRARY DESTINATION ${KORVANE_INSTALL_FOLDER})
# The translation files beside the program: its own and Qt's.
install(FILES ${KORVANE_TRANSLATION_FILES} DESTINATION ${KORVANE_INSTALL_FOLDER})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${KORVANE_INSTALL_FOLDER}/korvane \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/korvane\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/korvane\")")
# The desktop entry names the installed program by its absolute path
# (cmake/InstallDesktopEntry.cmake says why).
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/resources/art/splash/logo.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME korvane.svg)
install(FILES ${PROJECT_SOURCE_DIR}/share/mime/packages/korvane.xml DESTINATION share/mime/packages)
# A staged install (DESTDIR) leaves the databases to the package's triggers:
# databases made in the staging folder would ship in the package and hide
# those of the machine it lands on. A missing tool is named on standard
# error (tools/setup.sh keeps the install's other lines to itself) and
# skipped.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    foreach(step \"update-mime-database;share/mime\" \"update-desktop-database;share/applications\")
      list(GET step 0 tool)
      list(GET step 1 folder)
      find_program(korvane_tool_\${tool} \${tool})
      if(korvane_tool_\${tool})
        message(STATUS \"Updating: \${CMAKE_INSTALL_PREFIX}/\${folder}\")
        execute_process(COMMAND \${korvane_tool_\${tool}} \"\${CMAKE_INSTALL_PREFIX}/\${folder}\"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(WARNING \"\${tool} \${CMAKE_INSTALL_PREFIX}/\${folder} failed (\${status})\")
        endif()
      else()
        message(WARNING \"Not updated (\${tool} is missing, tools/install-deps.sh): \${CMAKE_INSTALL_PREFIX}/\${folder}\")
      endif()
    endforeach()
  endif()")
