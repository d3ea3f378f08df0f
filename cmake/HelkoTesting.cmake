# One helper to register GoogleTest executables; widget tests run offscreen with a private settings folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# helko_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT])
function(helko_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    HELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HELKO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    HELKO_DATA_DIR="${HELKO_DATA_DIR}")
  set(env "HELKO_DATA_DIR=${HELKO_DATA_DIR}" "QT_QPA_PLATFORM=offscreen"
          "HELKO_MODULE_DIR=${PROJECT_BINARY_DIR}/lib"
          "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set(labels unit)
  if(T_QT)
    set(labels Qt)
  endif()
  # The variables travel as one list property: keep their separators from splitting it.
  string(REPLACE ";" "\\;" env "${env}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}")
endfunction()
