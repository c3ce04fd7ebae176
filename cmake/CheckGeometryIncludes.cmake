# Fails when the collision geometry includes a header of the project from outside its own
# folder and util/: the engine uses the geometry, never the other way round.
# Usage: cmake -DGEOMETRY_DIR=<src/minigames/geometry> -P CheckGeometryIncludes.cmake
file(GLOB files "${GEOMETRY_DIR}/*.h" "${GEOMETRY_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"(minigames/geometry|util)/")
      get_filename_component(name "${f}" NAME)
      string(APPEND bad "  ${name}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "The collision geometry may include only its own and util/ headers:\n${bad}")
endif()
