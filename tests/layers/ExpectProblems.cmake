cmake_minimum_required(VERSION 3.25)
# Runs CheckLayers.cmake on the fixture and wants exactly these problems: the
# allowed includes of the fixture must pass unremarked.
execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${TABLE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(expected
  "countdown/Countdown.cpp: #include \"../settings/ProfileLine.h\" is private to settings"
  "countdown/Countdown.cpp: #include \"../settings/ProfileLine.h\" names no folder: write it from src/"
  "countdown/Countdown.cpp: #include \"Countdown.h\" names no folder: write it from src/"
  "countdown/Countdown.cpp: #include \"countdown/Stray.h\" is in no kelvo_headers() list"
  "countdown/Countdown.cpp: #include \"settings/ProfileLine.h\" is private to settings"
  "countdown/Countdown.h: #include \"countdown/ClockText.h\" is private to countdown"
  "countdown/Countdown.h: #include \"settings/SettingsStore.h\" of settings is not seen by the dependents of countdown: link it PUBLIC"
  "sound/Cues.cpp: #include \"settings/SettingsStore.h\" of settings is not linked by sound")
string(REPLACE "\n" ";" lines "${output}")
list(FILTER lines INCLUDE REGEX ": #include ")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that breaks the layers:\n${output}")
endif()
if(NOT lines STREQUAL expected)
  string(REPLACE ";" "\n" wanted "${expected}")
  message(FATAL_ERROR "Wanted:\n${wanted}\nGot:\n${output}")
endif()
