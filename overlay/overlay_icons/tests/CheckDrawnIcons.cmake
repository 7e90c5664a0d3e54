# Draws the overlay icons afresh and compares them with the files the Windows resource embeds:
#   cmake -DDRAW=<draw_overlay_icons> -DICONS=<icons folder> -DWORK=<scratch folder> -P CheckDrawnIcons.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${DRAW}" "${WORK}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DRAW} failed")
endif()
foreach(icon synced.ico syncing.ico failed.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${icon}" "${ICONS}/${icon}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${ICONS}/${icon} is not what draw_overlay_icons draws; run it on that folder")
  endif()
endforeach()
