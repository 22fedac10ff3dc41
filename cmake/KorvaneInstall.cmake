# The program's install: korvane with its plug-ins and translation files (its
# own and Qt's) in
# <prefix>/lib/korvane/ (the layout of a build tree's top, which the program
# finds through its own folder), a link <prefix>/bin/korvane to it, the
# desktop entry with its icon and the project file type, and exefinder in
# <prefix>/bin/ (it finds the program through that file type), and
# libwebtour.so beside the program, which loads it at start, with the web
# viewer script in KorvaneViewer/ beside it.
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
install(FILES ${PROJECT_SOURCE_DIR}/share/applications/korvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/art/splash/logo.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME korvane.svg)
install(FILES ${PROJECT_SOURCE_DIR}/share/mime/packages/korvane.xml DESTINATION share/mime/packages)
