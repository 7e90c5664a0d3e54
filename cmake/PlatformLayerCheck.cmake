# platform/ sits under lib_base: its sources build on core/ alone. Configuring fails when a
# platform source includes a lib_base header or a platform target links lib_base directly.

function(iw_check_platform_sources platform_dir)
  file(GLOB_RECURSE sources "${platform_dir}/*.h" "${platform_dir}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]lib_base/")
    if(includes)
      file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${source}")
      message(FATAL_ERROR "${shown} includes lib_base (${includes}); platform/ builds on core/ only")
    endif()
  endforeach()
endfunction()

# Runs when the whole project is configured, so links added by later folders count. The layer
# check (LayerLinkCheck.cmake) keeps platform libraries off every package above them; this one
# keeps lib_base off platform's test programs too, which link the shared test harness.
function(iw_check_platform_links)
  get_property(folders DIRECTORY "${PROJECT_SOURCE_DIR}/platform" PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct AND "lib_base" IN_LIST direct)
        message(FATAL_ERROR "platform target ${target} links lib_base; platform/ builds on core/ only")
      endif()
    endforeach()
  endforeach()
endfunction()
