# The project's warning set, and Qt's stricter string and connect rules:
# no QString from a bare char array (say the encoding), no silent
# narrowing between a signal's and a slot's arguments.
set(KELVO_STRICT_WARNINGS -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
set(KELVO_QT_STRICT_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# Targets not yet clean under the stricter set; they keep the base one.
set(KELVO_NOT_YET_STRICT sound_tests remote_tests)

# Applies the project's warning set to a target.
function(kelvo_warnings target)
  set(strict TRUE)
  if(target IN_LIST KELVO_NOT_YET_STRICT)
    set(strict FALSE)
  endif()
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KELVO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${KELVO_WERROR}>:-Werror>)
    if(strict)
      target_compile_options(${target} PRIVATE ${KELVO_STRICT_WARNINGS})
    endif()
  endif()
  if(strict)
    target_compile_definitions(${target} PRIVATE ${KELVO_QT_STRICT_DEFINITIONS})
  endif()
endfunction()
