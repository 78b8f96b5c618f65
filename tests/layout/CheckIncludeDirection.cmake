# Checks that every game folder includes only itself and the folders below it.
#   cmake -DSOURCE_DIR=<dir holding the folders> -P CheckIncludeDirection.cmake
# Fails, naming each file and line, on an include that points upwards or to an unknown folder.

# The folders from the bottom up: a folder may include itself and every folder before it.
# The engine layer is the bottom; app (main) sits on top of everything.
set(LAYERS platform core services field economy progression flow online devtools scenes app)

# Includes allowed against the order, as "folder/File.cpp:includedFolder". Keep it short: a new
# entry wants a small interface in the lower folder instead.
set(ALLOWED "")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "set SOURCE_DIR to the folder that holds the game folders")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(bad 0)
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  list(FIND LAYERS "${folder}" own)
  if(own EQUAL -1)
    message(SEND_ERROR "${rel}: the folder '${folder}' has no place in the layer order")
    math(EXPR bad "${bad} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
    if(target STREQUAL folder)
      continue()
    endif()
    list(FIND LAYERS "${target}" theirs)
    list(FIND ALLOWED "${rel}:${target}" allowed)
    if(allowed GREATER -1)
      continue()
    endif()
    if(theirs EQUAL -1)
      message(SEND_ERROR "${rel}: includes the unknown folder '${target}': ${line}")
      math(EXPR bad "${bad} + 1")
    elseif(theirs GREATER own)
      message(SEND_ERROR "${rel}: ${folder} may not include ${target}, which sits above it: ${line}")
      math(EXPR bad "${bad} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} include(s) against the layer order (${LAYERS})")
endif()
message(STATUS "${count} files keep the layer order")
