# Target helpers: every library and test of the tree is declared through these, so the rules stay in one place.
include_guard(GLOBAL)

# The standard headers most sources include, read once for each library instead of once for each source: reading
# them was half a source's compile time. (No <chrono>: its literals have no Shift-JIS form.)
function(_corvel_add_standard_header target)
    target_precompile_headers(${target} PRIVATE <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional>
                              <list> <map> <memory> <mutex> <optional> <string> <string_view> <utility> <vector>)
endfunction()

# A library of our own layers (platform, squirrel, tools): UTF-8 literals stay UTF-8.
function(corvel_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    corvel_set_warnings(${name})
    _corvel_add_standard_header(${name})
endfunction()

# An engine or game library: its literals become the Shift-JIS bytes the data and messages are written in.
# Such code cannot include <chrono>, whose literals have no Shift-JIS form; clocks live in platform/system.
# The fuzzing build's clang has no Shift-JIS execution character set: there the literals stay UTF-8, which
# changes only the log texts, so fuzz targets can link the engine libraries themselves.
function(corvel_add_engine_library name)
    corvel_add_library(${name} ${ARGN})
    if(NOT CORVEL_FUZZ)
        target_compile_options(${name} PRIVATE -fexec-charset=CP932)
    endif()
endfunction()

# What a test checks lies in the libraries, which keep the build's optimisation; a test's own code is compiled
# for a quick build (half the time, and a third under the sanitizers).
function(_corvel_set_test_code_options target)
    target_compile_options(${target} PRIVATE $<IF:$<BOOL:${CORVEL_SANITIZE}>,-O0,-O1>)
    corvel_set_warnings(${target})
endfunction()

# The test framework's headers, read once for the tree instead of once for each test source: one for the tests
# whose literals stay UTF-8 and one for those written in Shift-JIS, since the compiler takes a header only in the
# character set it was read in.
function(_corvel_add_test_framework_header name)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestFramework.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    _corvel_set_test_code_options(${name})
    target_compile_options(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# One GoogleTest binary per library, each test registered with CTest. Each program runs in a runtime folder of its
# own, so that tests running side by side never share a named mutex or a shared block.
function(corvel_add_test name)
    cmake_parse_arguments(ARG "SHIFT_JIS" "" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT TARGET corvel_test_framework)
        _corvel_add_test_framework_header(corvel_test_framework)
        _corvel_add_test_framework_header(corvel_test_framework_sjis -fexec-charset=CP932)
        add_library(corvel_test_runtime_folder OBJECT ${PROJECT_SOURCE_DIR}/tests/support/PrivateRuntimeFolder.cpp)
        corvel_set_warnings(corvel_test_runtime_folder)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} corvel_test_runtime_folder GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    _corvel_set_test_code_options(${name})
    # Test sources share most of their headers: compiled eight to a batch, each batch reads them once.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(ARG_SHIFT_JIS)
        target_compile_options(${name} PRIVATE -fexec-charset=CP932)
        target_precompile_headers(${name} REUSE_FROM corvel_test_framework_sjis)
    else()
        target_precompile_headers(${name} REUSE_FROM corvel_test_framework)
    endif()
    # Sound plays on SDL's dummy driver, which consumes in real time without a sound card. (An empty value would
    # drop out of the list and shift the pairs after it, so each property is added only with a value.)
    set(properties TIMEOUT 120 ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
    if(CORVEL_SANITIZE)
        list(APPEND properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# A Google Benchmark program under bench/.
function(corvel_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/PrivateRuntimeFolder.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    corvel_set_warnings(${name})
endfunction()
