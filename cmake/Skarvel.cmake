# skarvel_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l]): one GoogleTest executable,
# its cases registered with CTest one by one (discovered when the tests run, not at build time).
function(skarvel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  # A test file listed before it is written must not stop the whole tree from configuring: several
  # people work in it at once. It is skipped with a warning (and the suite with no file at all).
  set(present "")
  foreach(src IN LISTS T_SOURCES)
    if(IS_ABSOLUTE "${src}")
      set(full "${src}")
    else()
      set(full "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(EXISTS "${full}")
      list(APPEND present "${src}")
    else()
      message(WARNING "${name}: test source ${src} does not exist yet; skipped")
    endif()
  endforeach()
  if(NOT present)
    return()
  endif()
  add_executable(${name} ${present})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(props ENVIRONMENT "SKARVEL_ASSETS=${PROJECT_SOURCE_DIR}/assets")
  if(SKARVEL_LSAN_OPTIONS)
    # The sanitizer build's leak suppressions (system libraries), for the tests and the game
    # binaries they start.
    list(APPEND props ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:${SKARVEL_LSAN_OPTIONS}")
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  list(APPEND props ${T_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()

# skarvel_add_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program (not run by CTest).
function(skarvel_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
