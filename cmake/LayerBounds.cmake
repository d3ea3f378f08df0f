# Checks that lower rooms of the workbench never reach up, from the dependency graph CMake writes (--graphviz).
# Run as: cmake -DGRAPH_DIR=<folder holding deps.dot.*> -P LayerBounds.cmake (QtBounds.cmake runs it on its tree).
# Each rule: the targets it covers (a regular expression) and what none of them may depend on, directly or through
# another library.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED GRAPH_DIR)
  message(FATAL_ERROR "LayerBounds.cmake needs -DGRAPH_DIR=...")
endif()

set(rules
  # Records, solids and meshes sit below the exchange formats, fabrication, the figures and checks, the commands.
  "^wb_(records|solids|mesh)$" "^wb_(exchange.*|fabrication.*|stair_figures|checks|commands|interactive|png|studio)$"
  # Exchange formats write what they are given: they call neither the commands nor fabrication.
  "^wb_exchange.*$" "^wb_(fabrication.*|checks|commands|interactive|studio)$"
  # The checks judge records and solids; they call no exchange writer, no command and nothing of fabrication.
  "^wb_(stair_figures|checks)$" "^wb_(exchange|exchange_cad|exchange_bom|fabrication.*|commands|interactive|studio)$"
  # Fabrication reads records and solids; the commands call it, never the reverse.
  "^wb_fabrication.*$" "^wb_(commands|interactive|studio)$")

file(GLOB graphs RELATIVE ${GRAPH_DIR} ${GRAPH_DIR}/deps.dot.*)
set(failures "")
set(checked 0)
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(graph IN LISTS graphs)
  string(REPLACE "deps.dot." "" target "${graph}")
  # Only libraries have their own files worth reading; the program and the window are at the top anyway.
  if(NOT target MATCHES "^wb_" OR target MATCHES "\\.dependers$")
    continue()
  endif()
  file(STRINGS ${GRAPH_DIR}/${graph} labels REGEX "label = \"[^\"]+\"")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rules ${i} covered)
    list(GET rules ${j} above)
    if(NOT target MATCHES "${covered}")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    foreach(line IN LISTS labels)
      string(REGEX MATCH "label = \"([^\"]+)\"" _ "${line}")
      set(dependency "${CMAKE_MATCH_1}")
      if(NOT dependency STREQUAL target AND dependency MATCHES "${above}")
        string(APPEND failures "  ${target} depends on ${dependency}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no workbench library found in ${GRAPH_DIR}: was the tree configured with --graphviz?")
endif()
if(failures)
  message(FATAL_ERROR "A lower room reaches up:\n${failures}")
endif()
message(STATUS "layers: ${checked} libraries checked, none reaches up")
