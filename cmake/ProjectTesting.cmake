# iw_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#             [PROPERTIES <test properties...>])
# Builds one GoogleTest program into <build>/tests and lets CTest discover its cases when the
# tests run, so a changed test list never needs a re-configure. Each case claims the memory its
# program is known to take (cmake/TestMemory.cmake).
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/TestMemory.cmake)
enable_testing()

# CTest starts the tests of highest cost first. A fresh build has no timings of an earlier run,
# so CTest would start in the order of declaration, and the long seeded soaks and the smoke
# tests (which run one at a time, under their lock) declared late would end the step alone.
# The smoke tests come before all: each claims many memory slots, and when one ends the next
# gets the slots it frees only if no other waiting test stands before it.
set(IW_TEST_COST_LONG 1000)
set(IW_TEST_COST_CHAIN 2000)

# Every test program names the machine-wide objects apart in a namespace of its own
# (tests/support/src/object_namespace.cpp).
add_library(iw_test_object_namespace OBJECT ${PROJECT_SOURCE_DIR}/tests/support/src/object_namespace.cpp)
target_link_libraries(iw_test_object_namespace PUBLIC iw_overlay_core)

function(iw_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} iw_test_object_namespace)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # Where tests find the built libraries and the source tree's data files.
  target_compile_definitions(${name} PRIVATE
    IW_BIN_DIR="${CMAKE_BINARY_DIR}/bin" IW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A hang guard for the listing, which on a busy machine takes many times what it takes on a
  # quiet one; under wine64 the first listing also makes the Wine prefix (about 7 s).
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(discovery_timeout 120)
  else()
    set(discovery_timeout 60)
  endif()
  iw_test_memory_groups(${name} memory)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${discovery_timeout}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES LABELS "${ARG_LABELS}" RESOURCE_GROUPS "${memory}" ${ARG_PROPERTIES})
endfunction()
