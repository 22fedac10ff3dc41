# One test executable per source folder of tests/, named korvane_tests_<folder>,
# registered with CTest as one test labelled with the folder name. Running a
# whole folder in one process keeps start-up (pools, sanitizer runtime) to
# once per folder; gtest's XML report in test-results/ gives the case counts.
set(KORVANE_TSAN_FOLDERS image threading panorama interpolation matching render)

function(korvane_add_test_folder folder)
  if(KORVANE_SANITIZER_SUBSET AND NOT folder IN_LIST KORVANE_TSAN_FOLDERS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  korvane_apply_level_flags(${sources})
  set(target korvane_tests_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE korvane_test_support GTest::gtest GTest::gmock)
  korvane_test_code_flags(${target})
  korvane_precompile(${target} FROM korvane_test_support)
  add_test(NAME ${folder}
           COMMAND ${target} --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${folder}.xml
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${folder} PROPERTIES LABELS ${folder}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
