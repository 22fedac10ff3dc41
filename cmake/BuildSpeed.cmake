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
