// The module's nine exports: thin shells over the COM objects and the registration (which lets
// no exception out).
#include "overlay_icons/overlay_icons.h"

#include "module_platform.h"
#include "overlay_objects.h"
#include "overlay_registration/overlay_registration.h"

namespace {

using namespace iw::overlay;

RegistrationEnvironment environment() {
    RegistrationEnvironment made;
    made.modulePath = ModulePathForRegistration;
    made.notifyAssociationsChanged = NotifyAssociationsChanged;
    return made;
}

}  // namespace

extern "C" {

HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    return GetOverlayClassObject(classId, interfaceId, object);
}

HRESULT DllCanUnloadNow() { return CanUnloadOverlayModule(); }

HRESULT RegisterSyncOverlayHandlers() {
    return iw::overlay::RegisterSyncOverlayHandlers(environment());
}

HRESULT DllRegisterServer() { return ::RegisterSyncOverlayHandlers(); }

HRESULT UnregisterSyncOverlayHandlers() {
    return iw::overlay::UnregisterSyncOverlayHandlers(environment());
}

HRESULT DllUnregisterServer() { return ::UnregisterSyncOverlayHandlers(); }

std::uint32_t GetSyncOverlayRegistrationStatus() {
    return static_cast<std::uint32_t>(iw::overlay::GetSyncOverlayRegistrationStatus());
}

HRESULT RepairSyncOverlayHandlers() {
    return iw::overlay::RepairSyncOverlayHandlers(environment());
}

HRESULT RepairSyncOverlayEntryW() { return ::RepairSyncOverlayHandlers(); }

}  // extern "C"
