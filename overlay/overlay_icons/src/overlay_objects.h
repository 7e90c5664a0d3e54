#pragma once
// The extension's COM objects: the class factory of each handler's class id and the handler
// that answers the file manager, with the module's counts of live objects and server locks.

#include "overlay_icons/com_abi.h"

namespace iw::overlay {

// The bodies of DllGetClassObject and DllCanUnloadNow.
HRESULT GetOverlayClassObject(REFCLSID classId, REFIID interfaceId, void** object);
HRESULT CanUnloadOverlayModule();

}  // namespace iw::overlay
