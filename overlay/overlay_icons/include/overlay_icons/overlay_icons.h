#pragma once
// The file manager's sync-icon extension, "overlay_icons.dll" on Windows and
// "liboverlay_icons.so" on Linux: an in-process server of three icon-overlay handlers (synced,
// syncing, failed) that answer from the status snapshot, and the exports that register, check
// and repair them under HKEY_LOCAL_MACHINE.
//
// Conventions: every export returns an HRESULT (the registration status a number 0 ok,
// 1 missing, 2 crowded); no exception leaves the module and nothing is logged. The module
// exports exactly the nine functions below. Callers load it by absolute path and look the
// exports up by name; the typedefs are the exports' types.

#include "overlay_icons/com_abi.h"

#include <cstdint>

// Class ids of the three handlers, in the order synced, syncing, failed.
inline constexpr CLSID kSyncedOverlayClassId = {
    0x8F4D2A10, 0x3C5B, 0x4E21, {0x9A, 0x7F, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60}};
inline constexpr CLSID kSyncingOverlayClassId = {
    0x8F4D2A10, 0x3C5B, 0x4E21, {0x9A, 0x7F, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x61}};
inline constexpr CLSID kFailedOverlayClassId = {
    0x8F4D2A10, 0x3C5B, 0x4E21, {0x9A, 0x7F, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x62}};

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID classId, REFIID interfaceId, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using OverlayRegistrationFunction = HRESULT (*)();
using OverlayRegistrationStatusFunction = std::uint32_t (*)();

extern "C" {
// A class factory of one of the three class ids (CLASS_E_CLASSNOTAVAILABLE for any other).
HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object);
// S_OK once no object is referenced and no server lock is held, else S_FALSE.
HRESULT DllCanUnloadNow();

// Writes the three handlers with 7 leading spaces and their class keys naming this module.
HRESULT RegisterSyncOverlayHandlers();
HRESULT DllRegisterServer();
// Deletes what it can of them; always S_OK.
HRESULT UnregisterSyncOverlayHandlers();
HRESULT DllUnregisterServer();
// 0 when all three are registered within the file manager's first 15, 1 missing, 2 crowded.
std::uint32_t GetSyncOverlayRegistrationStatus();
// Writes them afresh and renames them to more leading spaces until they are within the first 15.
HRESULT RepairSyncOverlayHandlers();
// The same, as the system's DLL runner calls it for the entry "RepairSyncOverlayEntry"; the
// runner's arguments are ignored.
HRESULT RepairSyncOverlayEntryW();
}
