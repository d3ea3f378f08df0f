# One helper to register GoogleTest executables; widget tests run offscreen with a private settings folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# helko_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT])
# Every test program shares tests/support/TestMain.cpp, which sets the environment the tests need.
function(helko_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    HELKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HELKO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    HELKO_DATA_DIR="${HELKO_DATA_DIR}")
  set(labels unit)
  if(T_QT)
    set(labels Qt)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
endfunction()
