# zol_test(NAME n SOURCES ... LIBS ... [LABELS unit|render|e2e|...])
# One CTest test per test binary. Tests labelled "unit" run without GL; "render" tests need the
# headless GL context. The sanitizer build runs both labels.
#
# ZOL_TEST_LABELS narrows a build to the tests that carry one of the listed labels: the others are
# still defined (so their folders' settings apply) but neither built by default nor registered. The
# sanitizer run of scripts/test sets it to "unit;render" so that it compiles only what it runs.
set(ZOL_TEST_LABELS "" CACHE STRING "Build and register only tests with one of these labels (empty: all)")

function(zol_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  zol_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(ZOL_TEST_LABELS)
    set(wanted FALSE)
    foreach(label IN LISTS T_LABELS)
      if(label IN_LIST ZOL_TEST_LABELS)
        set(wanted TRUE)
      endif()
    endforeach()
    if(NOT wanted)
      set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZOL_ASSET_DIR=${ZOL_ASSET_DIR};ZOL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# zol_bench(NAME n SOURCES ... LIBS ...): a Google Benchmark program; not run by scripts/test.
function(zol_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  zol_warnings(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
