# Each folder of the project is one OBJECT library ("module"). Executables link the whole
# closure of their modules' objects, so self-registering component types are never dropped
# by the linker.

set(TR_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# tr_module(NAME [DEPS module...] [LIBS lib...] [EXCLUDE regex...] [ONLY regex...])
# Builds every .cpp under the calling folder (except main.cpp) into the module NAME; ONLY keeps
# the files that match, so one folder can hold a small module that others build on.
function(tr_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;EXCLUDE;ONLY" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  foreach(pattern ${ARG_ONLY})
    list(FILTER sources INCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TR_WARNINGS})
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${name} PUBLIC ${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL PROPERTY TR_MODULE_DEPS_${name} ${ARG_DEPS})
endfunction()

# Collects NAME and every module it depends on, depth first.
function(tr_module_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(deps GLOBAL PROPERTY TR_MODULE_DEPS_${m})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tr_link_modules(TARGET module...): links the objects of the modules and of all they need.
function(tr_link_modules target)
  tr_module_closure(all ${ARGN})
  foreach(m ${all})
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
  target_compile_options(${target} PRIVATE ${TR_WARNINGS})
endfunction()

# tr_tests(LABEL MODULES module... [LIBS lib...] [NAME name]): one test program for the calling
# folder under tests/ (tests_<name>, name defaulting to LABEL), its cases discovered by ctest and
# labelled LABEL.
function(tr_tests label)
  cmake_parse_arguments(ARG "" "NAME" "MODULES;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT ARG_NAME)
    set(ARG_NAME ${label})
  endif()
  set(target tests_${ARG_NAME})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tr_link_modules(${target} ${ARG_MODULES})
  # A test's own code is thin glue over the modules' objects, which stay optimised; compiling it
  # for debugging (-Og, last on the line so it wins over the build type's level) takes a quarter
  # less time and runs about as fast.
  target_compile_options(${target} PRIVATE -Og)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS ${label} ENVIRONMENT "TR_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()

# tr_bench(NAME MODULES module...): build/bench/bench_NAME from the calling folder.
function(tr_bench name)
  cmake_parse_arguments(ARG "" "" "MODULES;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target bench_${name})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  tr_link_modules(${target} ${ARG_MODULES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
