# Every test has one label of its kind, by which scripts/test.sh runs it:
#   logic    the rules, in the test's own process and helpers: quick
#            (test.sh --quick), and run again under the sanitizers
#   desktop  the window or the whole program: Qt's offscreen platform, X
#            servers, a window manager, a browser
#   timing   passes only while the machine keeps to the wall clock within a
#            fraction of a second: run once, alone, in the plain build
#   package  the .deb
#   windows  the Windows build
# A desktop test labelled `asan` as well runs under the sanitizers too.
#
#   kelvo_gtests(<target> LABELS <label>... [FILTER <gtest filter>]
#                [SUFFIX <name suffix>] [ENVIRONMENT <VAR=value>...]
#                [DISCOVERY_TIMEOUT <seconds>] [PROPERTIES <name> <value>...])
#
# registers the gtest cases of <target> (those FILTER matches) as tests, each
# case named by its parameter's generator or index, never by the bytes of the
# parameter, so that `ctest -R` finds it the same in every build. A script
# test names its kind in one line too:
#   set_tests_properties(<name> PROPERTIES LABELS windows)
#
# gtest_discover_tests writes a PROPERTIES value element by element, so a
# list (two labels, two variables) would lose its pairing: the labels and
# the environment are set on the discovered tests afterwards instead.
function(kelvo_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILTER;SUFFIX;DISCOVERY_TIMEOUT" "LABELS;ENVIRONMENT;PROPERTIES")
  if(NOT arg_LABELS)
    message(FATAL_ERROR "kelvo_gtests(${target}): name the tests' kind in LABELS")
  endif()
  get_property(count DIRECTORY PROPERTY kelvo_gtests_count)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY kelvo_gtests_count ${count})
  set(found ${target}_found_${count})

  # Built for another system, each program is one test, run through the
  # emulator (wine), which starts once per program rather than once per case.
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${arg_LABELS}" ${arg_PROPERTIES})
    return()
  endif()

  set(options TEST_LIST ${found})
  if(DEFINED arg_FILTER)
    list(APPEND options TEST_FILTER "${arg_FILTER}")
  endif()
  if(DEFINED arg_SUFFIX)
    list(APPEND options TEST_SUFFIX ${arg_SUFFIX})
  endif()
  if(DEFINED arg_DISCOVERY_TIMEOUT)
    list(APPEND options DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
  endif()
  gtest_discover_tests(${target} NO_PRETTY_VALUES ${options} PROPERTIES ${arg_PROPERTIES})

  set(properties "LABELS [==[${arg_LABELS}]==]")
  if(arg_ENVIRONMENT)
    string(APPEND properties " ENVIRONMENT [==[${arg_ENVIRONMENT}]==]")
  endif()
  # Included by ctest after the discovered tests, which it names in ${found}.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${found}_properties.cmake)
  file(CONFIGURE OUTPUT ${script}
       CONTENT "if(${found})\n  set_tests_properties(\${${found}} PROPERTIES ${properties})\nendif()\n" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
