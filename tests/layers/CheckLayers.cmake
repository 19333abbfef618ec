# Checks every quoted include of the sources under src/ against the layers:
# a file may include the headers of its own target, and the public headers of
# the targets it links; a public header only what its target's dependents see.
# An include names its folder from src/ ("settings/SettingsStore.h"), never a
# path from the including file ("../settings/ProfileLine.h").
#
#   cmake -DTABLE=<layers.cmake> -P CheckLayers.cmake
#
# TABLE sets KELVO_LAYERS_SRC, KELVO_LAYERS_TARGETS and, per target <t>,
# <t>_PUBLIC (its public headers), <t>_FILES (its sources and private
# headers), <t>_LINKS (what it links) and <t>_INTERFACE_LINKS (what its
# dependents link through it), all of them within the project.
cmake_minimum_required(VERSION 3.25)
include(${TABLE})

function(key out path)
  string(MAKE_C_IDENTIFIER "${path}" id)
  set(${out} ${id} PARENT_SCOPE)
endfunction()

# What a dependent of <target> sees: the target and, through it, what it
# links publicly.
function(interface_closure out target)
  set(seen ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    foreach(next IN LISTS ${current}_INTERFACE_LINKS)
      if(NOT next IN_LIST seen)
        list(APPEND seen ${next})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(target IN LISTS KELVO_LAYERS_TARGETS)
  foreach(header IN LISTS ${target}_PUBLIC)
    key(id ${header})
    set(owner_${id} ${target})
    set(public_${id} ON)
  endforeach()
  foreach(file IN LISTS ${target}_FILES)
    key(id ${file})
    set(owner_${id} ${target})
  endforeach()
  interface_closure(iface_${target} ${target})
endforeach()

set(problems "")
set(checked 0)
foreach(target IN LISTS KELVO_LAYERS_TARGETS)
  set(reach ${iface_${target}})
  foreach(dependency IN LISTS ${target}_LINKS)
    list(APPEND reach ${iface_${dependency}})
  endforeach()

  foreach(file IN LISTS ${target}_PUBLIC ${target}_FILES)
    key(id ${file})
    if(public_${id})
      set(sees ${iface_${target}})
      set(unseen "is not seen by the dependents of ${target}: link it PUBLIC")
    else()
      set(sees ${reach})
      set(unseen "is not linked by ${target}")
    endif()
    math(EXPR checked "${checked} + 1")
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${KELVO_LAYERS_SRC} OUTPUT_VARIABLE shown)
    cmake_path(GET file PARENT_PATH folder)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
      set(here "${shown}: #include \"${name}\"")
      if(EXISTS ${folder}/${name})
        list(APPEND problems "${here} names no folder: write it from src/")
        set(header ${folder}/${name})
      elseif(EXISTS ${KELVO_LAYERS_SRC}/${name})
        set(header ${KELVO_LAYERS_SRC}/${name})
      else()
        continue() # not ours
      endif()
      cmake_path(NORMAL_PATH header)
      key(hid ${header})
      set(owner "${owner_${hid}}")
      if(owner STREQUAL "")
        list(APPEND problems "${here} is in no kelvo_headers() list")
      elseif(owner STREQUAL target AND NOT (public_${id} AND NOT public_${hid}))
        # its own header; a public one may not lean on a private one
      elseif(NOT public_${hid})
        list(APPEND problems "${here} is private to ${owner}")
      elseif(NOT owner IN_LIST sees)
        list(APPEND problems "${here} of ${owner} ${unseen}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
  list(SORT problems)
  foreach(problem IN LISTS problems)
    message("${problem}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) break the layers")
endif()
message(STATUS "${checked} files keep to the layers")
