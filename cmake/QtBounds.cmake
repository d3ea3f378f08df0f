# Checks that the libraries below the dialogs link no Qt Gui or Widgets, directly or through another library, and
# that no lower room of the workbench reaches up (LayerBounds.cmake).
# Run as: cmake -DSOURCE_DIR=<source> -DWORK_DIR=<scratch> -DTARGETS="wb_document;..." [-DGEOMETRY=ON] -P QtBounds.cmake
# It configures a scratch tree with --graphviz; CMake then writes one file per target holding everything that target
# depends on, which is what is read here.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR WORK_DIR TARGETS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "QtBounds.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED GEOMETRY)
  set(GEOMETRY ON)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DHELKO_TESTS=OFF -DHELKO_BENCH=OFF
          -DHELKO_GEOMETRY=${GEOMETRY} --graphviz=${WORK_DIR}/deps.dot
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the scratch tree failed:\n${errors}")
endif()

set(forbidden "Qt6::Gui" "Qt6::Widgets" "Qt::Gui" "Qt::Widgets")
set(failures "")
foreach(target IN LISTS TARGETS)
  set(dot ${WORK_DIR}/deps.dot.${target})
  if(NOT EXISTS ${dot})
    string(APPEND failures "  ${target}: no dependency graph (${dot})\n")
    continue()
  endif()
  file(STRINGS ${dot} labels REGEX "label = \"[^\"]+\"")
  set(found "")
  foreach(line IN LISTS labels)
    string(REGEX MATCH "label = \"([^\"]+)\"" _ "${line}")
    if(CMAKE_MATCH_1 IN_LIST forbidden AND NOT CMAKE_MATCH_1 IN_LIST found)
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(found)
    list(JOIN found ", " names)
    string(APPEND failures "  ${target} depends on ${names}\n")
  else()
    message(STATUS "${target}: no Qt Gui or Widgets")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "Qt reaches libraries that must build without it:\n${failures}")
endif()

# The same graph tells whether a lower room reaches up.
set(GRAPH_DIR ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/LayerBounds.cmake)
