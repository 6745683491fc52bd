# zol_test(NAME n SOURCES ... LIBS ... [LABELS unit|render|e2e|...])
# One CTest test per test binary. Tests labelled "unit" run without GL and also run in the
# sanitizer build; "render" tests need the headless GL context.
function(zol_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  zol_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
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
