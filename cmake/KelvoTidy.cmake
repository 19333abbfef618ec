# Developer targets over the project's own C++ files:
#   format-check  lists what clang-format would change and fails if anything
#   format        rewrites the files in place
#   tidy          runs clang-tidy (checks in .clang-tidy) over src/, with the
#                 build's compile_commands.json
# Each exists only when its tool is found.

file(GLOB_RECURSE kelvo_formatted_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)

find_program(KELVO_CLANG_FORMAT NAMES clang-format clang-format-14)
if(KELVO_CLANG_FORMAT)
  add_custom_target(format-check
    COMMAND ${KELVO_CLANG_FORMAT} --style=file --dry-run --Werror ${kelvo_formatted_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the format of src/, tests/ and bench/"
    VERBATIM)
  add_custom_target(format
    COMMAND ${KELVO_CLANG_FORMAT} --style=file -i ${kelvo_formatted_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting src/, tests/ and bench/"
    VERBATIM)
endif()

# run-clang-tidy takes the files from the compilation database, so only the
# sources this platform builds are checked (no *_win32.cpp on Linux).
find_program(KELVO_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(KELVO_RUN_CLANG_TIDY)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" kelvo_source_pattern "${PROJECT_SOURCE_DIR}/src/")
  add_custom_target(tidy
    COMMAND ${KELVO_RUN_CLANG_TIDY} -quiet -j 2 -p ${PROJECT_BINARY_DIR}
            -header-filter=^${kelvo_source_pattern} ^${kelvo_source_pattern}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Running clang-tidy over src/"
    VERBATIM)
endif()
