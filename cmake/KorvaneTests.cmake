include(GoogleTest)

# One test executable per source folder of tests/, named korvane_tests_<folder>.
# Labels: the folder name, and "tsan" for folders that run under ThreadSanitizer.
set(KORVANE_TSAN_FOLDERS image threading)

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
  set(labels ${folder})
  if(folder IN_LIST KORVANE_TSAN_FOLDERS)
    list(APPEND labels tsan)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
