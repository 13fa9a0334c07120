# One library per layer, built from every source below the layer's folder.
# A build with the tests links some twenty programs on the layers: there
# they are shared libraries, which every program loads, instead of a copy of
# the sanitizers' data and code in each (several gigabytes of disk).
# Otherwise they are static, so that the programs stand alone.
if(HALVANE_TESTS OR HALVANE_FUZZ)
  set(HALVANE_LAYER_KIND SHARED)
else()
  set(HALVANE_LAYER_KIND STATIC)
endif()
function(halvane_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${name}/*.cc ${CMAKE_SOURCE_DIR}/${name}/*.c)
  add_library(${name} ${HALVANE_LAYER_KIND} ${CMAKE_SOURCE_DIR}/cmake/layer_anchor.cc ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  # the standard headers are most of what a layer file compiles
  target_precompile_headers(${name} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/layer_pch.h>")
endfunction()

# Links TARGET to the layer LAYER with every object of it kept: classes
# register themselves from static initialisers, named by no caller. A
# shared layer keeps all its objects; a static one is linked whole.
function(halvane_link_whole target layer)
  if(HALVANE_LAYER_KIND STREQUAL SHARED)
    target_link_libraries(${target} PRIVATE ${layer})
  else()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endif()
endfunction()

# Keeps every object of the layers LAYERS..., which TARGET links through
# another layer: whole archives among the linker options of a static build
# (one option, which CMake does not fold with another target's).
function(halvane_keep_whole target)
  if(NOT HALVANE_LAYER_KIND STREQUAL SHARED)
    set(files)
    foreach(layer ${ARGN})
      list(APPEND files "$<TARGET_FILE:${layer}>")
    endforeach()
    list(JOIN files " " files)
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${files} -Wl,--no-whole-archive")
  endif()
endfunction()

# One GoogleTest binary per layer, registered with CTest and labelled by layer;
# EXCLUDE: the tests (a GoogleTest filter) that run in entries of their own.
function(halvane_layer_tests name)
  cmake_parse_arguments(T "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cc)
  if(NOT srcs)
    return()
  endif()
  find_package(GTest REQUIRED)
  # testenv.cc (a binary run by hand starts as CTest starts it) and the
  # program runner, compiled once for every test binary
  if(NOT TARGET halvane_test_support)
    add_library(halvane_test_support OBJECT ${CMAKE_SOURCE_DIR}/tests/support/testenv.cc
                ${CMAKE_SOURCE_DIR}/tests/support/programrun.cc)
    target_include_directories(halvane_test_support PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
    target_link_libraries(halvane_test_support PRIVATE GTest::gtest)
  endif()
  add_executable(${name}_tests ${srcs} $<TARGET_OBJECTS:halvane_test_support>)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # gtest and the standard headers dominate a test file's compile time
  target_precompile_headers(${name}_tests PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/tests/support/testpch.h>")
  # and the code every test file compiles again (the layer's headers, their
  # inline functions and templates): test files are compiled in batches
  set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # a batch is one file to g++: its test files count as headers there
  target_compile_options(${name}_tests PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # classes registering themselves from static initialisers are linked in
  # even when no test names them
  halvane_link_whole(${name}_tests ${name})
  target_link_libraries(${name}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  set(filter)
  if(T_EXCLUDE)
    set(filter --gtest_filter=-${T_EXCLUDE})
  endif()
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1 ${filter}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS ${name}
      ENVIRONMENT "HALVANE_NO_MESSAGEBOX=1;HALVANE_NO_CRASHREPORT=1;SDL_AUDIODRIVER=dummy;HALVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};HALVANE_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# A CTest entry NAME running the tests FILTER of the layer LAYER's binary,
# labelled by the layer, so that CTest runs it beside the layer's entry.
function(halvane_layer_test_part name layer filter)
  add_test(NAME ${name} COMMAND ${layer}_tests --gtest_brief=1 --gtest_filter=${filter}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS ${layer}
      ENVIRONMENT "HALVANE_NO_MESSAGEBOX=1;HALVANE_NO_CRASHREPORT=1;SDL_AUDIODRIVER=dummy;HALVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};HALVANE_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()
