# Checks the built extension module's exports, and on Windows its imports, with the binary tools:
#   cmake -DMODULE=<file> -DTOOL=<objdump or nm> -DFORM=<windows|linux> -P CheckModuleExports.cmake
# The module exports exactly the nine names; the Windows module imports only KERNEL32,
# ADVAPI32, SHELL32 and msvcrt, so nothing but the system is loaded into the file manager with it.
set(expected_exports DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer
  GetSyncOverlayRegistrationStatus RegisterSyncOverlayHandlers RepairSyncOverlayEntryW
  RepairSyncOverlayHandlers UnregisterSyncOverlayHandlers)
set(allowed_imports ADVAPI32.dll KERNEL32.dll SHELL32.dll msvcrt.dll)

if(FORM STREQUAL "windows")
  execute_process(COMMAND "${TOOL}" -p "${MODULE}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${TOOL} -p ${MODULE} failed")
  endif()
  # The name table's lines: a tab, "[   0] DllCanUnloadNow" and the line's end.
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_]*\n" export_lines "${listing}")
  set(exports "")
  foreach(line IN LISTS export_lines)
    string(REGEX REPLACE "^\t\\[ *[0-9]+\\] ([A-Za-z0-9_]+)\n$" "\\1" name "${line}")
    list(APPEND exports ${name})
  endforeach()
  string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${listing}")
  set(imports "")
  foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    list(APPEND imports ${name})
  endforeach()
  list(SORT imports)
  if(NOT imports STREQUAL allowed_imports)
    message(FATAL_ERROR "imports: ${imports}; expected only ${allowed_imports}")
  endif()
else()
  execute_process(COMMAND "${TOOL}" -D --defined-only --format=posix "${MODULE}" OUTPUT_VARIABLE listing
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${TOOL} -D ${MODULE} failed")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+ [A-Za-z]" symbol_lines "${listing}")
  set(exports "")
  foreach(line IN LISTS symbol_lines)
    string(REGEX REPLACE "^\n?([^ ]+) .*" "\\1" name "${line}")
    list(APPEND exports ${name})
  endforeach()
endif()

list(SORT exports)
if(NOT exports STREQUAL expected_exports)
  message(FATAL_ERROR "exports: ${exports}; expected exactly ${expected_exports}")
endif()
message(STATUS "exports: ${exports}")
