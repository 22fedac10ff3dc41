# One test executable per source folder of tests/, named korvane_tests_<folder>,
# registered with CTest as one test labelled with the folder name (or a few,
# for the longest folders). Running a whole folder in one process keeps
# start-up (pools, sanitizer runtime) to once per folder; gtest's XML report
# in test-results/ gives the case counts.
# The folders whose code runs on several threads build and run under
# ThreadSanitizer (KORVANE_SANITIZER_SUBSET). The GUI folders (ui, view,
# app) are not among them: their cases run on the one GUI thread,
# and the pools they reach are the core's, whose folders run there. A GUI
# folder's cases that start threads of their own, or whose code spreads its
# own rows over a pool, are built there alone (tests/CMakeLists.txt: the
# callback preview's, the rotate preview's rows, the flat renderer's and the
# overview's paint rows).
set(KORVANE_TSAN_FOLDERS image threading panorama interpolation matching render)
# Under ThreadSanitizer the whole-pipeline cases of a folder (alignment and
# stitch of synthetic views, 10 to 20 times slower there) run one of each
# kind: the one-row multi-row alignment and stitch, the single-row pair
# search and one single-row stitch of five views, one unattended single-row
# row, one tone scene, and of the hard sets the lens fit and the barely
# overlapping views; the bracketed ring of a photograph is left out with
# the sphere's bracketed rows. The image-fidelity scenes (fused brackets,
# the ring of ninety views, the vignetted sky, the two-row ring's exposure, the
# single-row scenes) measure pixels on the same stitch, whose threads the
# kept cases already run. The release run keeps every case, the
# AddressSanitizer run all but the few left to release below. The hotspot
# cases with a 1024 x 1024 bitmap and sheet run on one thread and are left
# to those runs as well, and so is the hard sets' check of impossible focal
# lengths: the check runs on one thread, and its alignment of eight level
# views is the lens fit's of ten; so is its picture comparison of a stack
# laid on another, whose bracketed alignment the false-link case runs there.
set(KORVANE_TSAN_SKIP_panorama
    "*/TwoRows:*/twoRows:*/oneRow:*/oneRowHalfScale:Views/MultiRowAlignment.RepeatedStages*:Views/MultiRowAlignment.Links*:Views/MultiRowAlignment.ASourceThatCannotBeRead*:MultiRowModel.LinkingNever*:SingleRowViews.FeatureRoute*:SingleRowViews.OverlapSearch*:SingleRowViews.Vignetting*:SingleRowViews.FocalSearchWithout*:SingleRowViews.SmallOverlap*:SingleRowFeatureAlign.LargeWorkImages*:SingleRowStitch.ACancelAtEveryStep*:SingleRowStitch.StoredTiles*:SingleRowStitch.AProjectReload*:SingleRowStitch.AFullCircleClosesWithAnOverlap*:SingleRowStitch.AFailedPairStep*:SingleRowStitch.RollBacksAboveStageSeven*:SingleRowStitch.SixteenBit*:SingleRowStitch.TheDetailTool*:SingleRowStitch.ACancelDuringTheExposure*:SingleRowEndToEnd.*:SingleRowProject.*:MultiRowProject.*:*SingleRowUnattended.*/Level*:*SingleRowUnattended.*/Down*:*SingleRowUnattended.*/TwoApart:MultiRowHardSets.Bracketed*:*/MultiRowPhotoRing.*:MultiRowHardSets.TheCheckFails*:MultiRowHardSets.AStackLaidOnAnotherWithAFalseChain*:*/MultiRowCollapse.*/wrongExifFocal:*/MultiRowStitchTone.*/vignetted:HotspotSetTest.BitmapsUpToTheLimit*:HotspotSetTest.DamagedAnimationRecords*:FusedBrackets.*:MultiRowHorizon.*:MultiRowVignetting.*:*/RingExposure.*:SingleRowScene.*")

# The render folder's picture of inserted graphics on a whole panorama
# (two 2000 x 1000 images) adds nothing under ThreadSanitizer: its
# compositing runs on one thread.
set(KORVANE_TSAN_SKIP_render "GraphicCompositing.ALogoOnAWholePanorama*")

# The live preview's cases that check what a render shows rather than how
# its threads meet run once, outside ThreadSanitizer; the refinements, the
# cancels and the dropped pass run there too.
string(APPEND KORVANE_TSAN_SKIP_render
    ":LivePreviewUpdate.LevelFive*:LivePreviewUpdate.ExposureFusion*:LivePreviewUpdate.AChangedSection*:LivePreviewUpdate.TheBlendBackground*:PreviewBufferRefinement.EveryRefinement*")
# So does the fusion blend's flat sky up to the top row (twelve blends of
# what the stripes give against one pass): the stripes' hand-offs between
# workers run there in the stripe merge's one-worker and eight-worker case
# and in the blend's other cases.
string(APPEND KORVANE_TSAN_SKIP_render ":FusionBlendTest.ViewsReachingTheTopRowBlendAlikeInStripes")

# The small Gauss filter runs on the calling thread; its comparison with the
# two-pass filter on a picture of two bands runs the two-pass filter's band
# hand-offs between the pool's loops in the same way for every pixel type,
# so under ThreadSanitizer the 8-bit picture alone runs them (the release
# and AddressSanitizer runs compare every type).
set(KORVANE_TSAN_SKIP_image
    "AllTypes/GaussSmallFilterTypes.MatchesTheTwoPassFilterApartFromTheLastRowsWrappedEnd/type*:AllTypes/GaussSmallFilterTypes.MatchesTheTwoPassFilterApartFromTheLastRowsWrappedEnd/half:AllTypes/GaussSmallFilterTypes.MatchesTheTwoPassFilterApartFromTheLastRowsWrappedEnd/float")

# Cases that check the code the release build ships rather than what it
# does at run time run in the release tree only: the instruction checks of
# the kernels disassemble the test program, which in a sanitizer tree is
# instrumented code at another optimisation level, many times larger.
set(KORVANE_RELEASE_ONLY_interpolation "KernelDisassembly.*:StreamKernelDisassembly.*")
# The fused sky's flatness is a figure of the fused pixels, which the
# release run measures at full size; under the sanitizers the bracketed
# row of the hard sets runs the same load of bracketed JPEG views with
# their exposure times, the headless fusion mode, the alignment, its check
# and the fused render. The unattended row tilted 15 degrees down runs
# there as the tilted scene row (twelve views 30 degrees apart, 15 degrees
# down, the same stitch, render and angle range, with a vignetted lens on
# top); its yaw and end figures stay in the release run.
set(KORVANE_RELEASE_ONLY_panorama "FusedBrackets.*:*SingleRowUnattended.*/Down15_12x60")

# The extraction dialog's headings against its reset buttons are places,
# which no sanitizer changes; the sanitizer trees keep the German case for
# the code it runs (the dialog shown, every projection chosen from the
# keyboard, the sections opened by mouse). What English and French add is
# their texts, which the label walk of every dialog (LabelFit, there in all
# three languages) lays out in the same dialog, headings and all, on every
# projection.
set(KORVANE_RELEASE_ONLY_ui "Languages/ExtractionHeadings.KeepTheirTextClearOfTheResetButtons/1:Languages/ExtractionHeadings.KeepTheirTextClearOfTheResetButtons/2")

# The folders that run longest, split into this many CTest tests each, so
# that no one process runs for minutes under the sanitizers and CTest spreads
# a folder over the cores it has. gtest's sharding deals the cases out in
# turn (the report of a shard names its failing cases as the folder's would);
# an odd count keeps a case's paired variants (one row, two rows) apart.
set(KORVANE_TEST_SHARDS_panorama 21)
set(KORVANE_TEST_SHARDS_render 2)
set(KORVANE_TEST_SHARDS_interpolation 2)
# The GUI folders' cases share one application and its windows, and some
# meet the state the cases before them leave: these folders run in
# consecutive stretches of their cases instead (tests/support/RunPart.sh),
# each in the order of the whole run.
set(KORVANE_TEST_PARTS_ui 6)
# The order the tests start in: CTest starts the highest cost first, and a
# fresh tree has no times of its own yet (a tree that has run orders by the
# times it measured, Testing/Temporary/CTestCostData.txt). Each tree's long
# tests get their measured seconds (cmake/KorvaneTestSeconds.cmake), so the
# long processes start first and the short ones fill the cores beside them,
# rather than a long one starting late and running on alone while the other
# cores idle.
include(${CMAKE_CURRENT_LIST_DIR}/KorvaneTestSeconds.cmake)
if(KORVANE_SANITIZER MATCHES "thread")
  set(KORVANE_TEST_SECONDS ${KORVANE_TEST_SECONDS_tsan})
elseif(KORVANE_SANITIZER)
  set(KORVANE_TEST_SECONDS ${KORVANE_TEST_SECONDS_asan})
else()
  set(KORVANE_TEST_SECONDS ${KORVANE_TEST_SECONDS_release})
endif()

# Every test of a folder that registers tests here runs in the same
# language and time zone wherever it is run from: the numbers, dates and
# texts the cases compare are written the program's default way, which a
# user's German or Turkish locale, or a time zone far from UTC, would change.
# A test that names its own LC_ALL (the German number cases) keeps it.
set(KORVANE_TEST_LOCALE_ENVIRONMENT "LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=;TZ=UTC")

# Appends KORVANE_TEST_LOCALE_ENVIRONMENT to every test of the calling
# directory that does not set LC_ALL itself; korvane_add_folder_tests has it
# run once at the end of the directory, after every add_test there.
function(korvane_pin_test_locale)
  get_property(names DIRECTORY PROPERTY TESTS)
  foreach(name IN LISTS names)
    get_test_property(${name} ENVIRONMENT environment)
    if(NOT environment MATCHES "(^|;)LC_ALL=")
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${KORVANE_TEST_LOCALE_ENVIRONMENT})
    endif()
  endforeach()
endfunction()

# Gives every test of the calling directory that KORVANE_TEST_SECONDS names
# its seconds as its cost. Run at the end of the directory (after every
# add_test there; set_tests_properties reaches the directory's own tests
# only): korvane_cost_tests_at_end() has it run there, once.
function(korvane_cost_tests)
  get_property(names DIRECTORY PROPERTY TESTS)
  set(pairs ${KORVANE_TEST_SECONDS})
  while(pairs)
    list(POP_FRONT pairs name seconds)
    if(name IN_LIST names)
      set_tests_properties(${name} PROPERTIES COST ${seconds})
    endif()
  endwhile()
endfunction()

function(korvane_cost_tests_at_end)
  get_property(deferred DIRECTORY PROPERTY KORVANE_TEST_COSTS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY KORVANE_TEST_COSTS_DEFERRED ON)
    cmake_language(DEFER CALL korvane_cost_tests)
  endif()
endfunction()

function(korvane_add_test_folder folder)
  if(KORVANE_SANITIZER_SUBSET AND NOT folder IN_LIST KORVANE_TSAN_FOLDERS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Sources a folder shares with another (KORVANE_TEST_SOURCES_<folder>).
  list(APPEND sources ${KORVANE_TEST_SOURCES_${folder}})
  korvane_apply_level_flags(${sources})
  # A folder with a main of its own (the GUI tests') runs that one.
  set(own_main ${sources})
  list(FILTER own_main INCLUDE REGEX "Main\\.cpp$")
  if(NOT own_main)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  endif()
  set(target korvane_tests_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE korvane_test_support GTest::gtest GTest::gmock)
  korvane_test_code_flags(${target})
  korvane_test_code_unoptimised(${folder} unoptimised)
  if(unoptimised)
    # Its own header set: one precompiled at the tree's level doesn't fit.
    target_compile_options(${target} PRIVATE -O0)
    korvane_precompile(${target} TESTS)
  else()
    korvane_precompile(${target} FROM korvane_test_support)
  endif()
  if(NOT folder IN_LIST KORVANE_TEST_UNITY_ALONE)
    korvane_test_unity(${target} ${folder})
  endif()
  set(skip "")
  if(KORVANE_SANITIZER AND DEFINED KORVANE_RELEASE_ONLY_${folder})
    list(APPEND skip ${KORVANE_RELEASE_ONLY_${folder}})
  endif()
  if(KORVANE_SANITIZER MATCHES "thread" AND DEFINED KORVANE_TSAN_SKIP_${folder})
    list(APPEND skip ${KORVANE_TSAN_SKIP_${folder}})
  endif()
  set(filter "")
  if(skip)
    list(JOIN skip ":" skip)
    set(filter "--gtest_filter=-${skip}")
  endif()
  korvane_add_folder_tests(${folder} ${target} "${filter}")
endfunction()

# korvane_add_folder_tests(<folder> <target> <filter>): the folder's CTest
# test, or its shards or parts (KORVANE_TEST_SHARDS_<folder>,
# KORVANE_TEST_PARTS_<folder>), labelled with the folder's name, each
# writing its own report.
function(korvane_add_folder_tests folder target filter)
  get_property(pinned DIRECTORY PROPERTY KORVANE_TEST_LOCALE_PINNED)
  if(NOT pinned)
    set_property(DIRECTORY PROPERTY KORVANE_TEST_LOCALE_PINNED ON)
    cmake_language(DEFER CALL korvane_pin_test_locale)
  endif()
  korvane_cost_tests_at_end()
  set(shards 1)
  if(DEFINED KORVANE_TEST_SHARDS_${folder})
    set(shards ${KORVANE_TEST_SHARDS_${folder}})
  endif()
  set(parts 0)
  if(DEFINED KORVANE_TEST_PARTS_${folder})
    set(parts ${KORVANE_TEST_PARTS_${folder}})
    set(shards ${parts})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(environment "QT_QPA_PLATFORM=offscreen")
    set(launcher "")
    if(shards EQUAL 1)
      set(name ${folder})
    elseif(parts)
      set(name ${folder}-${index})
      set(launcher bash ${PROJECT_SOURCE_DIR}/tests/support/RunPart.sh ${index} ${parts})
    else()
      set(name ${folder}-${index})
      list(APPEND environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${name}
             COMMAND ${launcher} $<TARGET_FILE:${target}>
                     --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${name}.xml ${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${folder} ENVIRONMENT "${environment}")
  endforeach()
endfunction()
