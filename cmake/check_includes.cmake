# Fails when a file under SRC includes a path that climbs with "..": such an
# include reaches past the include root that keeps each layer to the layers
# below it.
#   cmake -DSRC=<source folder> -P check_includes.cmake
file(GLOB_RECURSE files "${SRC}/*.cpp" "${SRC}/*.h")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*[>\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    if("/${path}/" MATCHES "/\\.\\./")
      file(RELATIVE_PATH name "${SRC}" "${file}")
      string(APPEND found "  ${name}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that climb out of their layer's root with \"..\":\n${found}")
endif()
