# Checks that every C++ source of the tree is formatted as .clang-format says.
# cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<tree> -P CheckFormat.cmake
# The tracked files are checked (git ls-files); outside a git checkout, the source folders.
execute_process(COMMAND git ls-files "*.cpp" "*.h"
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE listed RESULT_VARIABLE listed_rc ERROR_QUIET)
if(listed_rc EQUAL 0 AND listed)
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
else()
  set(files "")
  foreach(folder src tests bench tools)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(APPEND files ${found})
  endforeach()
endif()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "some files are not formatted; run: git ls-files '*.cpp' '*.h' | xargs ${CLANG_FORMAT} -i")
endif()
message(STATUS "${count} files formatted")
