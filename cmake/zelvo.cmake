# zelvo_add_test(<name> [OWN_MAIN] SOURCES ... LIBS ...): one GoogleTest binary for a folder. OWN_MAIN: the sources
# bring their own main (widget tests need a QApplication).
function(zelvo_add_test name)
  # SERIAL: a gtest filter of tests that run alone (they change what the whole test server does).
  cmake_parse_arguments(ARG "OWN_MAIN" "SERIAL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock zelvo_test_main)
  endif()
  set(filter "")
  if(ARG_SERIAL)
    set(filter TEST_FILTER "-${ARG_SERIAL}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${ARG_SERIAL}"
      TEST_LIST ${name}_SERIAL_TESTS
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "ZELVO_TEST_DATA=set:${CMAKE_SOURCE_DIR}/tests/data"
                 RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter}
    # One variable per property: the discovery script splits list values into separate arguments.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "ZELVO_TEST_DATA=set:${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

# zelvo_add_bench(<name> SOURCES ... LIBS ...)
function(zelvo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
