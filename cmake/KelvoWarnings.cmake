# The project's warning set, and Qt's stricter string and connect rules:
# no QString from a bare char array (say the encoding), no silent
# narrowing between a signal's and a slot's arguments.
set(KELVO_STRICT_WARNINGS -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
set(KELVO_QT_STRICT_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# Applies the project's warning set to a target.
function(kelvo_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KELVO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${KELVO_STRICT_WARNINGS}
                           $<$<BOOL:${KELVO_WERROR}>:-Werror>)
  endif()
  target_compile_definitions(${target} PRIVATE ${KELVO_QT_STRICT_DEFINITIONS})
endfunction()
