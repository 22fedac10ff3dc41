# The custom widgets (src/ui/widgets) and the program's artwork.
#
# The two-tone icons are shipped as SVG text (the icon engines recolour them
# when they paint): every file of resources/svgs/duotoneSvgs becomes
# ":/svgs/duotoneSvgs/<name>".
#
# Every bitmap of the program is drawn as SVG under resources/art and
# rendered here, at build time, by the tree's one SVG-to-PNG rule. Each line
# of resources/art/ArtList.txt names a source, the resource name of the PNG,
# its width and height, and optionally "@2x" for a twin at twice the size
# named with "@2x" before the last dot.

find_program(KORVANE_RSVG_CONVERT rsvg-convert REQUIRED)

set(korvane_art_source ${PROJECT_SOURCE_DIR}/resources/art)
set(korvane_art_output ${CMAKE_CURRENT_BINARY_DIR}/art)
set(korvane_art_pngs "")
set(korvane_art_qrc "<RCC>\n  <qresource prefix=\"/\">\n")

function(korvane_art_png source resource width height)
  set(png ${korvane_art_output}/${resource})
  # The folders are made here, once, rather than by a process per PNG: the
  # rule runs for some three hundred and fifty of them in every new tree.
  get_filename_component(folder ${png} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${png}
                     COMMAND ${KORVANE_RSVG_CONVERT} -w ${width} -h ${height} -o ${png} ${korvane_art_source}/${source}
                     DEPENDS ${korvane_art_source}/${source}
                     VERBATIM)
  set(korvane_art_pngs ${korvane_art_pngs} ${png} PARENT_SCOPE)
  set(korvane_art_qrc "${korvane_art_qrc}    <file alias=\"${resource}\">${png}</file>\n" PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${korvane_art_source}/ArtList.txt)
file(STRINGS ${korvane_art_source}/ArtList.txt art_lines REGEX "^[^#]")
foreach(line IN LISTS art_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(count LESS 4)
    message(FATAL_ERROR "ArtList.txt: a line needs source, resource, width and height: ${line}")
  endif()
  list(GET fields 0 source)
  list(GET fields 1 resource)
  list(GET fields 2 width)
  list(GET fields 3 height)
  korvane_art_png(${source} ${resource} ${width} ${height})
  if(count GREATER 4)
    list(GET fields 4 twin)
    if(twin STREQUAL "@2x")
      string(REGEX REPLACE "\\.([^./]*)$" "@2x.\\1" twin_resource ${resource})
      math(EXPR twin_width "${width} * 2")
      math(EXPR twin_height "${height} * 2")
      korvane_art_png(${source} ${twin_resource} ${twin_width} ${twin_height})
    endif()
  endif()
endforeach()

file(GLOB korvane_duotone_svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/svgs/duotoneSvgs/*.svg)
foreach(svg IN LISTS korvane_duotone_svgs)
  get_filename_component(name ${svg} NAME)
  string(APPEND korvane_art_qrc "    <file alias=\"svgs/duotoneSvgs/${name}\">${svg}</file>\n")
endforeach()
string(APPEND korvane_art_qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/korvane_art.qrc CONTENT "${korvane_art_qrc}")

# The qrc is written at configure time and lists the PNGs by their build
# paths, so its rule depends on their custom commands of this directory.
# Format 1 stores no modification times: the PNGs are made anew in every
# build tree, and their times in the source would make it miss the compiler
# cache in every clone.
qt5_add_resources(korvane_art_rcc ${CMAKE_CURRENT_BINARY_DIR}/korvane_art.qrc OPTIONS --format-version 1)
set_property(SOURCE ${korvane_art_rcc} PROPERTY SKIP_AUTOGEN ON)

file(GLOB_RECURSE widget_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.qrc)
add_library(korvane_widgets STATIC ${widget_sources} ${korvane_art_rcc})
set_target_properties(korvane_widgets PROPERTIES AUTOMOC ON AUTORCC ON)
korvane_library_unity(korvane_widgets ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets)
include(${PROJECT_SOURCE_DIR}/cmake/KorvaneAutogen.cmake)
file(GLOB widget_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.h)
korvane_autogen_rescan(korvane_widgets ${widget_headers} ${widget_sources})
target_link_libraries(korvane_widgets PUBLIC korvane_core Qt5::Widgets Qt5::Svg)
