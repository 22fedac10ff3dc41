# One test executable per source folder of tests/, named korvane_tests_<folder>,
# registered with CTest as one test labelled with the folder name. Running a
# whole folder in one process keeps start-up (pools, sanitizer runtime) to
# once per folder; gtest's XML report in test-results/ gives the case counts.
set(KORVANE_TSAN_FOLDERS image threading panorama interpolation matching render view)
# Under ThreadSanitizer the whole-pipeline cases of a folder (alignment and
# stitch of synthetic views, 10 to 20 times slower there) run one of each
# kind: the one-row multi-row alignment and stitch, the single-row pair
# search and one single-row stitch of five views; the release and
# AddressSanitizer runs keep every case.
set(KORVANE_TSAN_SKIP_panorama
    "*/TwoRows:*/twoRows:*/oneRow:*/oneRowHalfScale:Views/MultiRowAlignment.Reoptimisation*:Views/MultiRowAlignment.RepeatedStages*:Views/MultiRowAlignment.Links*:Views/MultiRowAlignment.ASourceThatCannotBeRead*:MultiRowModel.LinkingNever*:SingleRowViews.FeatureRoute*:SingleRowViews.OverlapSearch*:SingleRowViews.Vignetting*:SingleRowViews.FocalSearchWithout*:SingleRowViews.SmallOverlap*:SingleRowFeatureAlign.LargeWorkImages*:SingleRowStitch.ACancelAtEveryStep*:SingleRowStitch.StoredTiles*:SingleRowStitch.AProjectReload*:SingleRowStitch.AFullCircleClosesWithAnOverlap*:SingleRowStitch.AFailedPairStep*:SingleRowStitch.RollBacksAboveStageSeven*:SingleRowStitch.SixteenBit*:SingleRowStitch.TheDetailTool*:SingleRowStitch.ACancelDuringTheExposure*:SingleRowEndToEnd.*:SingleRowProject.*:MultiRowProject.*")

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
  korvane_precompile(${target} FROM korvane_test_support)
  set(filter "")
  if(KORVANE_SANITIZER MATCHES "thread" AND DEFINED KORVANE_TSAN_SKIP_${folder})
    set(filter "--gtest_filter=-${KORVANE_TSAN_SKIP_${folder}}")
  endif()
  add_test(NAME ${folder}
           COMMAND ${target} --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${folder}.xml ${filter}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${folder} PROPERTIES LABELS ${folder}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
