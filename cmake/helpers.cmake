# Warnings and sanitizer flags for our own code only.
add_library(wh_flags INTERFACE)
target_compile_options(wh_flags INTERFACE -Wall -Wextra -Werror)
# GCC 12 reports std::string concatenation at -O3 as overlapping memcpy
# (a known false positive of -Wrestrict), so that one check is off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(wh_flags INTERFACE -Wno-restrict)
endif()
target_compile_definitions(wh_flags INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
if(WH_SANITIZE)
  target_compile_options(wh_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                            -fno-omit-frame-pointer)
  target_link_options(wh_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# wh_library(name DEPS...): a shared library of the .cpp files of the current
# folder under src/. Component types register themselves from static
# initialisers, which a shared library runs when it is loaded; a static
# archive would let the linker drop them.
function(wh_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC wh_flags ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY WH_ALL_LIBS ${name})
endfunction()

# wh_link(target libs...): link our libraries, and keep each one even when the
# program names none of its symbols (its component types register on load).
function(wh_link target)
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# wh_test(name LIBS... ): one gtest program from the .cpp files of the
# current test folder, run by ctest.
function(wh_test name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Every test program tells the leak checker about the GL driver's own
  # process-long allocations (offscreen rendering).
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/gl_leaks.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE wh_test_support GTest::gtest GTest::gtest_main wh_flags)
  wh_link(${name} ${A_LIBS})
  # One variable only: discovery splits a list of them (the test support sets
  # SDL's drivers itself).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "WH_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# Subfolders that have a CMakeLists.txt, in name order.
function(wh_subdirs)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# wh_bench(name [COUNT_ALLOCATIONS] LIBS...): one Google Benchmark program from
# the .cpp files of the current bench folder; scripts/bench runs every such
# program. COUNT_ALLOCATIONS replaces the global operator new with a counting
# one (bench/support/allocation_counter.hpp).
function(wh_bench name)
  cmake_parse_arguments(A "COUNT_ALLOCATIONS" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(A_COUNT_ALLOCATIONS)
    list(APPEND srcs ${PROJECT_SOURCE_DIR}/bench/support/allocation_counter.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main wh_flags)
  wh_link(${name} ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY WH_BENCHES ${name})
endfunction()
