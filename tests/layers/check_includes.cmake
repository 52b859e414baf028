# Checks the folders of src/ against their layers: a folder may include its own
# headers and those of the layers below it, never a feature's. The layers below
# form a chain, so the include graph between folders has no cycle.
#   cmake -DSRC=<repo>/src -P check_includes.cmake
#
#   model    ← records, QtCore only
#   platform ← the device and toolkit interfaces
#   store    ← credentials and user state over platform
#   gateway  ← operations over platform and store
#   context  ← the process-wide context: gateway client, stores, shared lists
#   features ← shell, order, history, board, push: never one another
#   root     ← the composition root, the one place that knows every feature
cmake_minimum_required(VERSION 3.24)

set(allowed_model model)
set(allowed_platform platform)
set(allowed_store store model platform)
set(allowed_gateway gateway store model platform)
set(allowed_context context gateway store model platform)
set(features shell order history board push)
foreach(feature ${features})
  set(allowed_${feature} ${feature} context gateway store model platform)
endforeach()
set(allowed_root root ${features} context gateway store model platform)

if(NOT SRC)
  message(FATAL_ERROR "pass -DSRC=<repo>/src")
endif()
file(GLOB folders RELATIVE ${SRC} ${SRC}/*)
set(faults "")
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND faults "\n  src/${folder}/ is in no layer: add it to tests/layers/check_includes.cmake")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*" "\\1" target "${line}")
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH name ${SRC} ${source})
        string(APPEND faults "\n  src/${name}: ${line}  (${folder}/ may include: ${allowed_${folder}})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes across layers:${faults}")
endif()
message(STATUS "src/ layers hold: no feature includes another, no folder includes one above it")
