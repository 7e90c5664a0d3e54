# Compiler settings shared by every target of the project.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Programs and shared libraries side by side: the application loads the native libraries
# by absolute path next to its executable.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

find_program(IW_CCACHE ccache)
if(IW_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${IW_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${IW_CCACHE}")
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
# A unity batch includes its sources as if they were headers, so GCC would warn of every
# class there that holds a type of an anonymous namespace; in a source of its own that is sound.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
if(IW_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(IW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # The sanitizers' per-check data makes a position-independent test program's relocations
  # hundreds of MiB that every process of it writes to private pages at start: programs linked
  # at a fixed address start faster and take a third less memory each.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

if(IW_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Backtraces of the project's error type name the functions of the program too.
if(NOT WIN32)
  add_link_options(-rdynamic)
endif()
