# Fails when a source file outside src/platform includes SDL or FFmpeg headers, or opens
# files on its own: everything that touches the operating system goes through src/platform.
# Usage: cmake -DSOURCE_DIR=<src> -P CheckPlatformIncludes.cmake
file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
  if(rel MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "#[ \t]*include[ \t]*[<\"](SDL|libav|libsw|fstream)|fopen[ \t]*\\(")
  foreach(line IN LISTS lines)
    string(APPEND bad "  src/${rel}: ${line}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Only src/platform may include SDL/FFmpeg headers or open files:\n${bad}")
endif()
