# Precompiled headers: the standard and platform headers that most sources
# of a target parse, compiled once per target and taken in by every source
# (CMake passes them with -include, which ccache caches given the
# pch_defines,time_macros sloppiness that tools/setup/deps.sh sets).
set(QX_PCH_STD <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
    <memory> <mutex> <string> <string_view> <unordered_map> <vector>)
set(QX_PCH_PLATFORM ${QX_PCH_STD} <windows.h> <afxwin.h>)
set(QX_PCH_TESTS ${QX_PCH_PLATFORM} <gtest/gtest.h> <filesystem> <fstream> <thread>)
# A program or library of fewer sources than this compiles faster without one.
set(QX_PCH_MIN_SOURCES 4)

# qx_precompile(<target> <header list>): precompiled headers for a target.
function(qx_precompile target)
  if(QX_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# qx_test_options(<target>): a test program's own sources take
# QX_TEST_OPT_FLAGS in the default build. The libraries they test stay
# optimised as shipped; GoogleTest bodies at -O3 cost about twice their -Og
# compile time and are most of a cold build (bench/README.md). The options
# are the target's, not the sources': sources with their own options would
# be left out of unity batches.
function(qx_test_options target)
  if(QX_TEST_OPT_FLAGS)
    separate_arguments(_flags UNIX_COMMAND "${QX_TEST_OPT_FLAGS}")
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${_flags}>")
  endif()
endfunction()

# qx_discover_tests(<target>): registers a GoogleTest program's tests with
# CTest under the suite's time limits: 60 s to list them, 120 s for one test.
# The sanitizer builds run the code many times slower (a test of 3 s took
# 68 s under the address sanitizer alone, more on a loaded machine), so
# their limits are ten times as long.
function(qx_discover_tests target)
  set(_scale 1)
  if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    set(_scale 10)
  endif()
  math(EXPR _list "60 * ${_scale}")
  math(EXPR _test "120 * ${_scale}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${_list} PROPERTIES TIMEOUT ${_test})
endfunction()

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
  # A test source spends most of its compile time parsing GoogleTest and the
  # platform headers; a unity build parses them once per batch of sources.
  qx_test_options(${name})
  if(QX_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QX_UNITY_TESTS})
    # GCC takes a source included into a unit for a header and warns that a
    # TEST_F class derives from a fixture in the file's anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main pthread)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QX_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             QX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/data")
  list(LENGTH _tests _count)
  if(_count GREATER_EQUAL QX_PCH_MIN_SOURCES)
    qx_precompile(${name} ${QX_PCH_TESTS})
  endif()
  qx_discover_tests(${name})
endfunction()

# qx_add_module(<target> <kind> ...): a deliverable of the suite: a shared
# library without the lib prefix, or a program, in build/bin.
function(qx_add_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_libraries(${target} PRIVATE qxplatform)
endfunction()

