# Ninja runs at most one link per 4 GiB of the memory available when configuring, and at least
# one. A link of a sanitizer test program takes gigabytes, and as many links as cores ran a
# loaded machine out of memory. Compiles keep the build's own job count.
set(iw_available_kib 0)
if(EXISTS /proc/meminfo)
  file(STRINGS /proc/meminfo iw_meminfo REGEX "^MemAvailable:")
  string(REGEX MATCH "[0-9]+" iw_available_kib "${iw_meminfo}")
endif()
if(NOT iw_available_kib)
  cmake_host_system_information(RESULT iw_available_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  math(EXPR iw_available_kib "${iw_available_mib} * 1024")
endif()
math(EXPR IW_LINK_JOBS "${iw_available_kib} / (4 * 1024 * 1024)")
if(IW_LINK_JOBS LESS 1)
  set(IW_LINK_JOBS 1)
endif()
set_property(GLOBAL PROPERTY JOB_POOLS iw_link=${IW_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK iw_link)
message(STATUS "Links at most ${IW_LINK_JOBS} at a time (${iw_available_kib} KiB available)")
