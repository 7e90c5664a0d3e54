# cmake -DIW_SOURCE_DIR=<tree> -DIW_WORK_DIR=<folder> -DIW_GENERATOR=<generator>
#       -DIW_C_COMPILER=<compiler> -P LayerLinkCheckTest.cmake
# Configures a tiny project of two packages under LayerLinkCheck.cmake, once per case, in a
# fresh folder below IW_WORK_DIR that it removes again. The tree passes the same check each
# time it is configured.
string(RANDOM LENGTH 8 suffix)
set(work "${IW_WORK_DIR}/layer_link_check_${suffix}")

file(WRITE "${work}/project/layers.md" [[
| folder | what it is |
|---|---|
| `high/` | the upper package |
| `low/` | the lower package, with its tests |

Text after the table.
]])
file(WRITE "${work}/project/CMakeLists.txt" [[
cmake_minimum_required(VERSION 3.25)
project(layer_case LANGUAGES C)
include("${IW_CHECK}")
add_subdirectory(low)
add_subdirectory(high)
if(IW_CASE STREQUAL "unlisted")
  add_subdirectory(other)
endif()
cmake_language(DEFER CALL iw_check_layer_links "${CMAKE_CURRENT_SOURCE_DIR}/layers.md")
]])
# The lower package's test program links the upper one, as tests of a package may.
file(WRITE "${work}/project/low/CMakeLists.txt" [[
add_library(low STATIC low.c)
add_executable(low_tests tests/low_test.c)
target_link_libraries(low_tests PRIVATE high)
if(IW_CASE STREQUAL "up")
  target_link_libraries(low PRIVATE high)
endif()
]])
file(WRITE "${work}/project/high/CMakeLists.txt" [[
add_library(high STATIC high.c)
target_link_libraries(high PUBLIC low)
]])
file(WRITE "${work}/project/other/CMakeLists.txt" [[
add_library(other STATIC other.c)
target_link_libraries(other PRIVATE low)
]])
foreach(source IN ITEMS low/low.c high/high.c other/other.c)
  get_filename_component(name "${source}" NAME_WE)
  file(WRITE "${work}/project/${source}" "int ${name}(void) { return 0; }\n")
endforeach()
file(WRITE "${work}/project/low/tests/low_test.c" "int main(void) { return 0; }\n")

# case | expected: "pass", or a pattern of the failure message
set(cases
  "down|pass"
  "up|target low links high, which is not below it in the layer table of layers.md"
  "unlisted|target other is made in other/, which has no row in the layer table of layers.md")
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case)
  list(GET entry 1 expected)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${work}/project" -B "${work}/build-${case}" -G "${IW_GENERATOR}"
            "-DCMAKE_C_COMPILER=${IW_C_COMPILER}" "-DIW_CASE=${case}" "-DIW_CHECK=${IW_SOURCE_DIR}/cmake/LayerLinkCheck.cmake"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
  if(expected STREQUAL "pass")
    if(NOT status EQUAL 0)
      list(APPEND failures "${case}: configuring failed: ${errors}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${case}: configuring passed")
  else()
    string(FIND "${errors}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${case}: failed without \"${expected}\": ${errors}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${work}")
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "layer check: ${count} cases as expected")
