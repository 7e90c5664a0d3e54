# Checks the built extension module's exports, and on Windows its imports, with the binary tools:
#   cmake -DMODULE=<file> -DTOOL=<objdump or nm> -DFORM=<windows|linux> -P CheckModuleExports.cmake
# The module exports exactly the nine names; the Windows module imports only KERNEL32,
# ADVAPI32, SHELL32 and msvcrt, so nothing but the system is loaded into the file manager with it.
set(expected_exports DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer
  GetSyncOverlayRegistrationStatus RegisterSyncOverlayHandlers RepairSyncOverlayEntryW
  RepairSyncOverlayHandlers UnregisterSyncOverlayHandlers)
set(allowed_imports ADVAPI32.dll KERNEL32.dll SHELL32.dll msvcrt.dll)

# The tool's listing of the module.
function(list_module out)
  execute_process(COMMAND "${TOOL}" ${ARGN} "${MODULE}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${TOOL} ${ARGN} ${MODULE} failed")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

# The names that the pattern's group \\1 picks from the listing's lines, sorted.
function(names_in listing pattern out)
  string(REGEX MATCHALL "${pattern}" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${pattern}" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(FORM STREQUAL "windows")
  list_module(listing -p)
  # The name table's lines: a tab, "[   0] DllCanUnloadNow" and the line's end.
  names_in("${listing}" "\t\\[ *[0-9]+\\] ([A-Za-z_][A-Za-z0-9_]*)\n" exports)
  names_in("${listing}" "DLL Name: ([^\n]+)" imports)
  if(NOT imports STREQUAL allowed_imports)
    message(FATAL_ERROR "imports: ${imports}; expected only ${allowed_imports}")
  endif()
else()
  list_module(listing -D --defined-only --format=posix)
  names_in("${listing}" "([A-Za-z_][A-Za-z0-9_]*) [A-Za-z] [0-9a-f]+" exports)
endif()

if(NOT exports STREQUAL expected_exports)
  message(FATAL_ERROR "exports: ${exports}; expected exactly ${expected_exports}")
endif()
message(STATUS "exports: ${exports}")
