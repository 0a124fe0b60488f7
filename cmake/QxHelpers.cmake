# qx_add_tests(<name> <dir> LIBS <libs...>)
# Builds every *_test.cpp in <dir>/tests into one GoogleTest program and
# registers its tests with CTest.
function(qx_add_tests name dir)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main pthread)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QX_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             QX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# qx_add_module(<target> <kind> ...): a deliverable of the suite: a shared
# library without the lib prefix, or a program, in build/bin.
function(qx_add_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_libraries(${target} PRIVATE qxplatform)
endfunction()
