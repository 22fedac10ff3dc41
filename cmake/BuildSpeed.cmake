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

# Unity builds of the test programs. A test unit's own code is small next to
# what every unit of a program repeats: the parse of the Qt, GoogleTest and
# core headers, and the code of their inline functions and templates, which
# each unit emits and, in the sanitizer trees, instruments again. Compiled
# in batches of a few files, a program does that once per batch: the GUI
# programs compile in about half the processor time, the others in about
# two thirds, in every tree. A batch compiles each of its files as it would
# alone: a helper name that two files of a batch share is renamed, and a
# file with using-directives encloses its code in a namespace of its own.
# The check of each folder's batches (tools/check-test-batches.py, the test
# <folder>_batches) finds what a file would see of the files before it. A
# change to one test file recompiles its batch; 0 compiles every file
# alone. A batch holds at most six files and, since a unit's compile grows
# with its source, at most 160 kB of them (a larger file forms a batch of
# its own): the largest batch then compiles in well under a minute in the
# AddressSanitizer tree.
set(KORVANE_TEST_UNITY_BATCH 6 CACHE STRING "Test source files compiled together in one unit (0: each file alone)")
set(KORVANE_TEST_UNITY_BYTES 160000 CACHE STRING "Source bytes a batch of test files holds at most")
# Every test folder's program builds so, but those of the folders named here.
set(KORVANE_TEST_UNITY_ALONE "" CACHE STRING
    "Test folders whose program compiles file by file (the others' compile in batches of KORVANE_TEST_UNITY_BATCH)")

# korvane_test_unity(<target> <folder>): compiles the test program of a
# folder below tests/ in batches of KORVANE_TEST_UNITY_BATCH of its files,
# once all of the folder's sources and their properties are known.
# A batch is a generated unit that includes its files by paths relative to
# itself: the file names the test macros expand (__FILE__) are then the
# same in every clone, and a batch compiled in another clone still answers
# from the compiler cache. The units keep the files' order, and a file that
# compiles alone keeps its place between them: the program registers its
# cases in the same order as file by file, which the GUI folders'
# consecutive stretches rely on.
# Only the folder's own files join a batch. A file that other programs
# compile too (the mains, the GUI test support, KORVANE_TEST_SOURCES_<folder>)
# compiles alone, since a batched file is marked as not compiled for every
# program of the directory; so does a file outside the folder (the core
# headers after Qt's macros, whose check a batch would weaken), a generated
# one, one with compile options, definitions, include folders or header
# handling of its own, and one that says so (SKIP_UNITY_BUILD_INCLUSION).
function(korvane_test_unity target folder)
  if(KORVANE_TEST_UNITY_BATCH GREATER 1)
    # A deferred call reads its arguments when it runs: they go in now.
    cmake_language(EVAL CODE
                   "cmake_language(DEFER CALL korvane_test_unity_batches [[${target}]] [[${folder}]])")
  endif()
endfunction()

function(korvane_test_unity_batches target folder)
  get_target_property(sources ${target} SOURCES)
  set(shared "")
  get_cmake_property(variables VARIABLES)
  list(FILTER variables INCLUDE REGEX "^KORVANE_TEST_SOURCES_")
  foreach(variable IN LISTS variables)
    list(APPEND shared ${${variable}})
  endforeach()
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
    list(LENGTH batch size)
    if(size EQUAL 1)
      list(APPEND ordered ${batch})
      list(REMOVE_ITEM joined ${batch})
      set(batch "")
      set(bytes 0)
    elseif(batch)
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
      set(batch "")
      set(bytes 0)
    endif()
  endmacro()
  foreach(source IN LISTS sources)
    set(alone ON)
    string(FIND "${source}" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/" at)
    if(source MATCHES "\\.cpp$" AND at EQUAL 0 AND NOT source MATCHES "Main\\.cpp$"
       AND NOT source IN_LIST shared)
      set(alone OFF)
      foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                       SKIP_PRECOMPILE_HEADERS SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY)
        get_source_file_property(value ${source} ${property})
        if(value)
          set(alone ON)
        endif()
      endforeach()
    endif()
    if(alone)
      korvane_flush_batch()
      list(APPEND ordered ${source})
    else()
      file(SIZE ${source} size)
      math(EXPR bytes "${bytes} + ${size}")
      if(bytes GREATER KORVANE_TEST_UNITY_BYTES)
        korvane_flush_batch()
        set(bytes ${size})
      endif()
      list(APPEND batch ${source})
      list(APPEND joined ${source})
      list(LENGTH batch size)
      if(size EQUAL KORVANE_TEST_UNITY_BATCH)
        korvane_flush_batch()
      endif()
    endif()
  endforeach()
  korvane_flush_batch()
  if(NOT units)
    return()
  endif()
  # The batched files stay sources of the program (the Qt generators scan
  # them), compiled through their batch only.
  set_source_files_properties(${joined} PROPERTIES HEADER_FILE_ONLY ON)
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered} ${joined})
  # What the files of each batch would see of each other, checked from the
  # sources on every test run (python3 is among tools/install-deps.sh).
  find_program(KORVANE_PYTHON3 python3 REQUIRED)
  add_test(NAME ${folder}_batches
           COMMAND ${KORVANE_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check-test-batches.py ${units})
  set_tests_properties(${folder}_batches PROPERTIES LABELS "${folder};batches")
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
