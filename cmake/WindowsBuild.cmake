# The win64 preset: only the plain C++ folders that have a Windows form, cross-compiled with
# mingw-w64 (cmake/mingw-w64.cmake) and tested by ctest under wine64. The Qt application module
# is not built for Windows: Debian ships no Qt for mingw-w64.

# Every test program runs under wine64 in the build's own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/run-under-wine.sh;${CMAKE_BINARY_DIR}/wine-prefix")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# GoogleTest from Debian's sources (libgtest-dev), built by the cross compiler before the
# project's warning flags apply. It names its targets GTest::gtest, GTest::gtest_main and
# GTest::gmock, as find_package(GTest) does on Linux.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

include(cmake/ProjectSettings.cmake)
include(cmake/ProjectTesting.cmake)
# No run-time DLLs of the compiler to ship or to find under Wine.
add_link_options(-static)

set(IW_WINDOWS_COMPONENTS
  platform/registry
  platform/recycle_bin
  platform/file_associations
  platform/os_version
  platform/keyboard_system
  plugins/crash_plugin
  plugins/netcards_plugin
  overlay
  host/win32
)
foreach(component IN LISTS IW_WINDOWS_COMPONENTS)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${component}/CMakeLists.txt")
    add_subdirectory(${component})
  endif()
endforeach()
