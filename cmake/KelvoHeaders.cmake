# Every header is included by its folder under src/: "settings/SettingsStore.h".
#
#   kelvo_headers(<target> PUBLIC <header>... [PRIVATE <header>...])
#
# The PUBLIC headers form the target's HEADERS file set, rooted at src/: they
# are what code linking <target> may include, and each is compiled on its own
# as a dependent sees it (<target>_verify_interface_header_sets, part of every
# build), so one that leans on a private header or on an include it lacks
# fails the build rather than the first dependent that happens to include it.
# The PRIVATE headers are plain sources of the target.
#
# The compiler's include path is src/ as a whole, so it cannot tell a public
# header from a private one; tests/layers checks that every include names a
# header of the including target or a public one of a target it links.
function(kelvo_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(public_scope INTERFACE)
  else()
    set(public_scope PUBLIC)
  endif()

  target_sources(${target} ${public_scope}
    FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES ${arg_PUBLIC})
  if(arg_PRIVATE)
    target_sources(${target} PRIVATE ${arg_PRIVATE})
  endif()
  set_target_properties(${target} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  add_dependencies(kelvo_verify_headers ${target}_verify_interface_header_sets)
endfunction()

# The self-containment checks belong to every build.
add_custom_target(kelvo_verify_headers ALL)
