# Every header is included by its folder under src/: "settings/SettingsStore.h".
#
#   kelvo_headers(<target> PUBLIC <header>... [PRIVATE <header>...])
#
# Code that links <target> sees its PUBLIC headers only; the PRIVATE ones are
# for the target's own sources (and the tests, which look inside). Each header
# gets a one-line forwarder in the build tree, under a root per target and
# kind, and those roots are what the include path holds: the real file stays
# the one that is edited and named in diagnostics.
#
# Each public header is also compiled on its own, as a dependent sees it, so
# one that needs a private header (or another it does not include) fails the
# build rather than the first dependent that happens to include it.
function(kelvo_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(public_scope INTERFACE)
  else()
    set(public_scope PUBLIC)
  endif()

  foreach(kind public private)
    string(TOUPPER ${kind} list_name)
    set(root ${CMAKE_BINARY_DIR}/headers/${kind}/${target})
    # A header dropped from a list must stop being reachable.
    file(GLOB stale ${root}/${folder}/*.h)
    foreach(header IN LISTS arg_${list_name})
      set(real ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      if(NOT EXISTS ${real})
        message(FATAL_ERROR "kelvo_headers(${target}): ${real} does not exist")
      endif()
      set(forwarder ${root}/${folder}/${header})
      list(REMOVE_ITEM stale ${forwarder})
      file(CONFIGURE OUTPUT ${forwarder} CONTENT "#pragma once\n#include \"${real}\"\n")
    endforeach()
    if(stale)
      file(REMOVE ${stale})
    endif()
    if(NOT arg_${list_name})
      continue()
    elseif(kind STREQUAL "public")
      target_include_directories(${target} ${public_scope} ${root})
    else()
      target_include_directories(${target} PRIVATE ${root})
    endif()
  endforeach()

  set(check_sources "")
  foreach(header IN LISTS arg_PUBLIC)
    cmake_path(GET header STEM stem)
    set(check ${CMAKE_BINARY_DIR}/headers/check/${target}/${stem}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${folder}/${header}\"\n")
    list(APPEND check_sources ${check})
  endforeach()
  add_library(${target}_headers OBJECT ${check_sources})
  target_link_libraries(${target}_headers PRIVATE ${target})
  kelvo_warnings(${target}_headers)
endfunction()
