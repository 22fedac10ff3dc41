# Compile and link settings that keep a cold build of every tree short on a
# small machine, without changing what the core library computes.

# Linker. The test, fuzz and benchmark programs each link the whole core
# archive, with debug lines in the sanitizer trees; lld does that several
# times faster than the default linker. Empty, or a linker the compiler cannot
# use, keeps the compiler's default.
set(KORVANE_LINKER "lld" CACHE STRING "Linker passed as -fuse-ld= (empty: the compiler's default)")
if(KORVANE_LINKER)
  include(CheckLinkerFlag)
  string(MAKE_C_IDENTIFIER "${KORVANE_LINKER}" korvane_linker_id)
  check_linker_flag(CXX "-fuse-ld=${KORVANE_LINKER}" KORVANE_HAVE_LINKER_${korvane_linker_id})
  if(KORVANE_HAVE_LINKER_${korvane_linker_id})
    add_link_options(-fuse-ld=${KORVANE_LINKER})
  endif()
endif()

# Archives. The static libraries are only ever linked inside their tree
# (none is installed), so they are thin: an archive names its members' object
# files instead of copying them, a quarter of a gigabyte in a sanitizer tree.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Links of the programs only this tree runs (the test, fuzz replay and
# benchmark programs): every one takes the whole core archive, some forty to
# seventy of them per tree. A position-dependent executable needs none of the
# relative relocations of a position-independent one (millions of them with
# the sanitizers' metadata); lld's string merging (-O1) only makes the file
# smaller; and with the links of a build running side by side, lld's own
# threads cost more processor time than they save. Together that halves the CPU time of
# each link. The compile flags stay as they are, so the compiler cache still
# answers every unit.
set(korvane_test_link_options -no-pie)
if(KORVANE_LINKER STREQUAL "lld" AND KORVANE_HAVE_LINKER_lld)
  list(APPEND korvane_test_link_options -Wl,-O0 -Wl,--threads=1)
endif()
set(KORVANE_TEST_LINK_OPTIONS "${korvane_test_link_options}" CACHE STRING
    "Link options of the test, fuzz replay and benchmark programs (empty: the tree's own)")

# Applies KORVANE_TEST_LINK_OPTIONS to the programs of the calling folder.
macro(korvane_test_link_flags)
  add_link_options(${KORVANE_TEST_LINK_OPTIONS})
endmacro()

# Optimisation of the test programs' own code in the release tree. Their
# sources are more than half of the build, and their own code is set-up and
# checks: at -O1 they compile about a third faster and still run about as
# fast, since the work happens in the core, which keeps the build type's
# flags. Floating-point results do not depend on the level (no contraction,
# no fast-math). The sanitizer trees set their level for everything.
set(KORVANE_TEST_OPTIMIZATION "-O1" CACHE STRING
    "Optimisation flag of the test and fuzz replay programs in a Release build (empty: the build type's)")

# Applies KORVANE_TEST_OPTIMIZATION to the given test-only targets.
function(korvane_test_code_flags)
  if(KORVANE_TEST_OPTIMIZATION AND CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE ${KORVANE_TEST_OPTIMIZATION})
    endforeach()
  endif()
endfunction()

# The GUI folders' own test code in the sanitizer trees. It builds windows,
# clicks and reads widgets; the work it starts runs in the libraries, which
# keep the tree's level and are instrumented as before. Unoptimised, these
# folders' units (two fifths of the AddressSanitizer tree's test code)
# compile about a third faster, and their cases take 1-7 % more processor
# time there. The instrumentation of the test code itself is the same at
# every level.
set(KORVANE_SANITIZER_TEST_O0_FOLDERS ui view CACHE STRING
    "Test folders whose own code compiles at -O0 in the sanitizer trees (empty: none)")

# Whether <folder>'s test program compiles its own code at -O0 (the result
# in <out>).
function(korvane_test_code_unoptimised folder out)
  if(KORVANE_SANITIZER AND folder IN_LIST KORVANE_SANITIZER_TEST_O0_FOLDERS)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Batch units. A unit's own code is often small next to what every unit of
# its target repeats: the parse of the Qt, GoogleTest and core headers they
# share, and the code of the headers' inline functions and templates, which
# each unit emits and, in the sanitizer trees, instruments again. Compiled
# in batches of a few files, a target does that once per batch.
#
# korvane_unity_batches(<target> <size> <bytes> ROOTS <folder>...
#                       [ALONE <file>...] [USING_ENDS] [CHECK <name>]):
# compiles the target's files below the folders in batches of at most
# <size> files and, since a unit's compile grows with its source, at most
# <bytes> of them (a larger file forms a batch of its own); call it once
# the target's sources and their properties are known (a deferred call).
# A batch is a generated unit that includes its files by paths relative to
# itself: the file names it expands (__FILE__) are then the same in every
# clone, and a batch compiled in another clone still answers from the
# compiler cache. The units keep the files' order, and a file that compiles
# alone keeps its place between them, so that a target registers its cases
# and makes its static objects in the same order as file by file.
# A batch must compile each of its files as it would alone. A name that two
# files of a batch declare at namespace scope (a helper in an anonymous
# namespace, a static function) is renamed in one of them, and a test file
# with using-directives encloses its code in a namespace of its own. A file
# compiles alone when the batch could change it: one that defines a macro
# without removing it again (a later file would see it, and a setting made
# before its own includes would come too late for a header an earlier file
# included); a file outside the folders, a generated one, one with compile
# options, definitions, include folders or header handling of its own (the
# processor-level kernels, the units the sanitizer trees optimise further),
# one named in ALONE, and one that says so (SKIP_UNITY_BUILD_INCLUSION).
# With USING_ENDS, a file that opens a namespace for the rest of its unit (a
# using-directive at the start of a line) is the last of its batch, so that
# no other file sees it. The target's property KORVANE_BATCH_UNITS lists its
# batches; with CHECK, the test <name>_batches checks them
# (korvane_batch_check).
function(korvane_unity_batches target size limit)
  cmake_parse_arguments(PARSE_ARGV 3 arg "USING_ENDS" "CHECK" "ROOTS;ALONE")
  get_target_property(sources ${target} SOURCES)
  set(batches ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(ordered "")
  set(joined "")
  set(units "")
  set(batch "")
  set(bytes 0)
  set(count 0)
  # Writes the files gathered so far as the next batch, in their place; a
  # single file compiles as itself.
  macro(korvane_flush_batch)
    list(LENGTH batch files)
    if(files EQUAL 1)
      list(APPEND ordered ${batch})
    elseif(batch)
      list(APPEND joined ${batch})
      # gcc warns of a class with a base or member from an anonymous
      # namespace (a gtest case on a fixture of the file's own) only outside
      # the main file, which the files of a batch are no longer.
      string(CONCAT content "#if defined(__GNUC__) && !defined(__clang__)\n"
                            "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n#endif\n")
      foreach(file IN LISTS batch)
        file(RELATIVE_PATH relative ${batches} ${file})
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      set(unit ${batches}/batch_${count}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}")
      list(APPEND ordered ${unit})
      list(APPEND units ${unit})
      math(EXPR count "${count} + 1")
    endif()
    set(batch "")
    set(bytes 0)
  endmacro()
  foreach(source IN LISTS sources)
    set(alone ON)
    set(ends OFF)
    set(inside OFF)
    # Plain names are the current folder's files.
    get_filename_component(path ${source} ABSOLUTE)
    foreach(root IN LISTS arg_ROOTS)
      string(FIND "${path}" "${root}/" at)
      if(at EQUAL 0)
        set(inside ON)
      endif()
    endforeach()
    if(path MATCHES "\\.cpp$" AND inside AND EXISTS ${path} AND NOT path IN_LIST arg_ALONE)
      set(alone OFF)
      foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                       SKIP_PRECOMPILE_HEADERS SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY)
        get_source_file_property(value ${source} ${property})
        if(value)
          set(alone ON)
        endif()
      endforeach()
      file(STRINGS ${path} directives
           REGEX "^[ \t]*#[ \t]*(define|undef)[ \t]+[A-Za-z_0-9]+|^using[ \t]+namespace[ \t]")
      # A macro's continuation mark would join its line with the next.
      string(REPLACE "\\" "" directives "${directives}")
      set(defined "")
      foreach(line IN LISTS directives)
        if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_0-9]+)")
          list(APPEND defined ${CMAKE_MATCH_1})
        elseif(line MATCHES "^[ \t]*#[ \t]*undef[ \t]+([A-Za-z_0-9]+)")
          list(REMOVE_ITEM defined ${CMAKE_MATCH_1})
        elseif(arg_USING_ENDS)
          set(ends ON)
        endif()
      endforeach()
      if(defined)
        set(alone ON)
      endif()
    endif()
    if(alone)
      korvane_flush_batch()
      list(APPEND ordered ${source})
    else()
      file(SIZE ${path} length)
      math(EXPR bytes "${bytes} + ${length}")
      if(bytes GREATER limit)
        korvane_flush_batch()
        set(bytes ${length})
      endif()
      list(APPEND batch ${path})
      list(LENGTH batch files)
      if(ends OR files EQUAL size)
        korvane_flush_batch()
      endif()
    endif()
  endforeach()
  korvane_flush_batch()
  if(NOT units)
    return()
  endif()
  # The batched files stay sources of the target (the Qt generators scan
  # them), compiled through their batch only.
  set_source_files_properties(${joined} PROPERTIES HEADER_FILE_ONLY ON)
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered} ${joined})
  set_property(TARGET ${target} PROPERTY KORVANE_BATCH_UNITS ${units})
  if(arg_CHECK)
    korvane_batch_check(${arg_CHECK} "${arg_CHECK};batches" ${units})
  endif()
endfunction()

# korvane_batch_check(<name> <labels> <unit>...): the test <name>_batches,
# which checks on every test run what the files of each batch unit would see
# of each other (tools/check-batches.py). It reads the sources only, in
# about a second for the largest library.
function(korvane_batch_check name labels)
  # python3 is among tools/install-deps.sh.
  find_program(KORVANE_PYTHON3 python3 REQUIRED)
  add_test(NAME ${name}_batches COMMAND ${KORVANE_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check-batches.py ${ARGN})
  set_tests_properties(${name}_batches PROPERTIES LABELS "${labels}")
endfunction()

# Batches of the test programs (korvane_unity_batches): the GUI programs
# compile in about half the processor time, the others in about two thirds,
# in every tree. A change to one test file recompiles its batch; 0 compiles
# every file alone. Six files and 160 kB keep the largest batch at about
# three quarters of a minute of compile in the AddressSanitizer tree.
set(KORVANE_TEST_UNITY_BATCH 6 CACHE STRING "Test source files compiled together in one unit (0: each file alone)")
set(KORVANE_TEST_UNITY_BYTES 160000 CACHE STRING "Source bytes a batch of test files holds at most")
# Every test folder's program builds so, but those of the folders named here.
set(KORVANE_TEST_UNITY_ALONE "" CACHE STRING
    "Test folders whose program compiles file by file (the others' compile in batches of KORVANE_TEST_UNITY_BATCH)")

# korvane_test_unity(<target> <folder>): compiles the test program of a
# folder below tests/ in batches, once all of the folder's sources and their
# properties are known, and checks its batches on every test run.
# Only the folder's own files join a batch. A file that other programs
# compile too (the mains, the GUI test support, KORVANE_TEST_SOURCES_<folder>)
# compiles alone, since a batched file is marked as not compiled for every
# program of the directory; so does a file outside the folder (the core
# headers after Qt's macros, whose check a batch would weaken).
function(korvane_test_unity target folder)
  if(KORVANE_TEST_UNITY_BATCH GREATER 1)
    # A deferred call reads its arguments when it runs: they go in now.
    cmake_language(EVAL CODE
                   "cmake_language(DEFER CALL korvane_test_unity_batches [[${target}]] [[${folder}]])")
  endif()
endfunction()

function(korvane_test_unity_batches target folder)
  get_target_property(sources ${target} SOURCES)
  set(alone "")
  get_cmake_property(variables VARIABLES)
  list(FILTER variables INCLUDE REGEX "^KORVANE_TEST_SOURCES_")
  foreach(variable IN LISTS variables)
    list(APPEND alone ${${variable}})
  endforeach()
  list(FILTER sources INCLUDE REGEX "Main\\.cpp$")
  list(APPEND alone ${sources})
  korvane_unity_batches(${target} ${KORVANE_TEST_UNITY_BATCH} ${KORVANE_TEST_UNITY_BYTES}
                        ROOTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ALONE ${alone} CHECK ${folder})
endfunction()

# Precompiled headers. Most of a unit's parse is the standard library (and
# GoogleTest in the tests): the core, the test programs and the fuzz programs
# each parse it once. The kernel units of a processor level keep their own
# flags, so they skip it (see korvane_apply_level_flags).
if(KORVANE_FUZZ)
  set(korvane_pch_default OFF)
else()
  set(korvane_pch_default ON)
endif()
option(KORVANE_PRECOMPILED_HEADERS "Precompile the standard library (and GoogleTest) headers" ${korvane_pch_default})
set(KORVANE_PCH_CORE <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <memory>
                     <mutex> <numbers> <string> <type_traits> <utility> <vector>)
set(KORVANE_PCH_TESTS ${KORVANE_PCH_CORE} <chrono> <filesystem> <fstream> <random> <sstream> <thread>
                      <gtest/gtest.h>)
set(KORVANE_PCH_FUZZ ${KORVANE_PCH_CORE} <sstream>)

# korvane_precompile(<target> CORE|TESTS|FUZZ): the target's own header set.
# korvane_precompile(<target> FROM <other>): the other target's, which has
# the same compile flags.
function(korvane_precompile target how)
  if(NOT KORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  if(how STREQUAL "FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${KORVANE_PCH_${how}})
  endif()
endfunction()

# The sanitizer trees compile at -O1 (their presets and tools/test.sh), which
# keeps their cold build short. A few units of the core hold the inner loops
# that the tests of whole alignments spend most of their time in under
# AddressSanitizer: the feature detector's response maps (two fifths of the
# processor time of an alignment of eight photographs there), the consensus
# search of the matches, the single-row overlap and tile comparisons and the
# photometric fit's residuals. In that tree these units compile at -O2,
# still fully instrumented, which takes a third off such an alignment; their
# results do not depend on the level (no contraction, no fast-math). The
# ThreadSanitizer tree's cases detect on small images and gain nothing. The
# kernel units of a processor level keep their own flags and are not among
# them.
set(KORVANE_SANITIZER_HOT_UNITS matching/FeatureDetector.cpp matching/Ransac.cpp panorama/SingleRowAlign.cpp
    panorama/PairDetailsSearch.cpp panorama/TileDifference.cpp registration/PhotometricFit.cpp CACHE STRING
    "Core units (below src/) compiled at -O2 in the AddressSanitizer tree (empty: none)")

# Applies KORVANE_SANITIZER_HOT_UNITS to the core's sources below <folder>.
function(korvane_sanitizer_hot_units folder)
  if(NOT KORVANE_SANITIZER MATCHES "address")
    return()
  endif()
  foreach(unit IN LISTS KORVANE_SANITIZER_HOT_UNITS)
    set_property(SOURCE ${folder}/${unit} APPEND PROPERTY COMPILE_OPTIONS -O2)
    # A precompiled header made at the tree's own level does not fit.
    set_property(SOURCE ${folder}/${unit} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# Batches of the libraries (korvane_unity_batches). Their GUI units parse
# the Qt widget headers and much of the core's in every unit, and the core's
# units the same image and panorama headers: compiled in batches of a few
# files of a folder, each library compiles in a fraction of the processor
# time, in every tree. The kernels of a processor level and the units
# KORVANE_SANITIZER_HOT_UNITS names compile alone in every tree, with their
# own flags. 0 compiles every file alone.
set(KORVANE_LIBRARY_UNITY_BATCH 6 CACHE STRING
    "Library source files compiled together in one unit (0: each file alone)")
set(KORVANE_LIBRARY_UNITY_BYTES 160000 CACHE STRING "Source bytes a batch of library files holds at most")

# korvane_library_unity(<target> <folder>...): compiles the target's files
# below the folders in batches of KORVANE_LIBRARY_UNITY_BATCH, once the
# directory's sources and their properties are known. The libraries' folders
# come before testing is enabled, so korvane_library_batch_checks() adds the
# checks of their batches later.
function(korvane_library_unity target)
  if(NOT KORVANE_LIBRARY_UNITY_BATCH GREATER 1)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVANE_BATCHED_LIBRARIES ${target})
  set(alone ${KORVANE_SANITIZER_HOT_UNITS})
  list(TRANSFORM alone PREPEND ${PROJECT_SOURCE_DIR}/src/)
  # A deferred call reads its arguments when it runs: they go in now.
  set(call "korvane_unity_batches [[${target}]] ${KORVANE_LIBRARY_UNITY_BATCH} ${KORVANE_LIBRARY_UNITY_BYTES}
            USING_ENDS ROOTS")
  foreach(folder IN LISTS ARGN)
    string(APPEND call " [[${folder}]]")
  endforeach()
  string(APPEND call " ALONE")
  foreach(file IN LISTS alone)
    string(APPEND call " [[${file}]]")
  endforeach()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL ${call})")
endfunction()

# The test <library>_batches of each library compiled in batches
# (korvane_batch_check); called where testing is enabled, after the
# libraries' folders.
function(korvane_library_batch_checks)
  get_property(libraries GLOBAL PROPERTY KORVANE_BATCHED_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(units ${library} KORVANE_BATCH_UNITS)
    if(units)
      korvane_batch_check(${library} "libraries;batches" ${units})
    endif()
  endforeach()
endfunction()
