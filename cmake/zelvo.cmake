# zelvo_discover_tests(<target> [SERIAL <filter>] [THREADED <pattern>...]): the target's GoogleTest cases as CTest
# tests. SERIAL: a gtest filter of tests that run alone (they change what the whole test server does). THREADED: gtest
# patterns of the tests that start a thread, their own or one of the code they drive ("*": all of them); they carry
# the label "threads", by which the thread sanitizer's run selects its tests; the SERIAL filter named among them
# labels the serial tests too.
function(zelvo_discover_tests name)
  cmake_parse_arguments(ARG "" "SERIAL" "THREADED" ${ARGN})
  # One variable per property: the discovery script splits list values into separate arguments.
  set(env ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
          ENVIRONMENT_MODIFICATION "ZELVO_TEST_DATA=set:${CMAKE_SOURCE_DIR}/tests/data")
  # The serial tests are threaded where THREADED is "*" or names the SERIAL filter itself.
  set(serial_labels "")
  list(FIND ARG_THREADED "${ARG_SERIAL}" serial_threaded)
  if(ARG_THREADED STREQUAL "*" OR (ARG_SERIAL AND serial_threaded GREATER -1))
    set(serial_labels LABELS threads)
  endif()
  list(JOIN ARG_THREADED ":" ARG_THREADED)
  set(excluded "")
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${ARG_SERIAL}"
      TEST_LIST ${name}_SERIAL_TESTS
      PROPERTIES ${env} RUN_SERIAL TRUE ${serial_labels})
    set(excluded "${ARG_SERIAL}")
  endif()
  if(ARG_THREADED)
    set(threaded "${ARG_THREADED}")
    if(excluded)
      set(threaded "${ARG_THREADED}-${excluded}")
      set(excluded "${ARG_THREADED}:${excluded}")
    else()
      set(excluded "${ARG_THREADED}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "${threaded}"
      TEST_LIST ${name}_THREADED_TESTS
      PROPERTIES ${env} LABELS threads)
  endif()
  if(ARG_THREADED STREQUAL "*")
    return()
  endif()
  set(filter "")
  if(excluded)
    set(filter TEST_FILTER "-${excluded}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter} PROPERTIES ${env})
endfunction()

# zelvo_add_test(<name> [OWN_MAIN] [SERIAL <filter>] [THREADED <pattern>...] SOURCES ... LIBS ...): one GoogleTest
# binary for a folder. OWN_MAIN: the sources bring their own main (widget tests need a QApplication). SERIAL and
# THREADED as for zelvo_discover_tests.
function(zelvo_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "SERIAL" "SOURCES;LIBS;THREADED" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock zelvo_test_main)
  endif()
  zelvo_discover_tests(${name} SERIAL "${ARG_SERIAL}" THREADED ${ARG_THREADED})
endfunction()

# zelvo_add_bench(<name> SOURCES ... LIBS ...)
function(zelvo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
