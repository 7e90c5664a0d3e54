# Ninja runs at most one link per 6 GiB of the memory available when configuring, and at least
# one. A link of the largest sanitizer test programs takes up to 4 GiB even with the linker told
# to keep no input files in memory (6 GiB without), and the compiles that run beside the links
# need the rest: five links at once ran a 24 GiB machine out of memory. Compiles keep the build's
# own job count.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(LINKER:--no-keep-memory)
endif()
set(iw_available_kib 0)
if(EXISTS /proc/meminfo)
  file(STRINGS /proc/meminfo iw_meminfo REGEX "^MemAvailable:")
  string(REGEX MATCH "[0-9]+" iw_available_kib "${iw_meminfo}")
endif()
if(NOT iw_available_kib)
  cmake_host_system_information(RESULT iw_available_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  math(EXPR iw_available_kib "${iw_available_mib} * 1024")
endif()
math(EXPR IW_LINK_JOBS "${iw_available_kib} / (6 * 1024 * 1024)")
# Several builds sharing one machine each see all of its memory: IW_LINK_JOBS in the
# environment of a configure caps this build's share, kept for the re-runs that Ninja starts.
if(DEFINED ENV{IW_LINK_JOBS})
  set(IW_LINK_JOBS_CAP "$ENV{IW_LINK_JOBS}" CACHE STRING "The most links at a time" FORCE)
endif()
if(IW_LINK_JOBS_CAP AND IW_LINK_JOBS_CAP LESS IW_LINK_JOBS)
  set(IW_LINK_JOBS "${IW_LINK_JOBS_CAP}")
endif()
if(IW_LINK_JOBS LESS 1)
  set(IW_LINK_JOBS 1)
endif()
set_property(GLOBAL PROPERTY JOB_POOLS iw_link=${IW_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK iw_link)
message(STATUS "Links at most ${IW_LINK_JOBS} at a time (${iw_available_kib} KiB available)")
