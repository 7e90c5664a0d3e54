// Loading the extension by absolute path: dlopen on Linux, LoadLibraryW on Windows.
#include "overlay_probe/overlay_probe.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace iw::overlay {

#ifdef _WIN32
// A relative path never reaches the loader and leaves handle_ null, just as a failed load does.
OverlayModule::OverlayModule(const std::filesystem::path& absolutePath)
    : handle_(absolutePath.is_absolute() ? LoadLibraryW(absolutePath.c_str()) : nullptr) {}

OverlayModule::~OverlayModule() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* OverlayModule::symbol(const char* name) const {
    return handle_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}
#else
// RTLD_NOW makes a module with unresolved functions fail here instead of at its first call;
// RTLD_LOCAL keeps its symbols out of lookups by modules loaded later.
OverlayModule::OverlayModule(const std::filesystem::path& absolutePath)
    : handle_(absolutePath.is_absolute() ? dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {}

OverlayModule::~OverlayModule() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* OverlayModule::symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }
#endif

// Null when nothing is loaded or the name is not exported. The pointer leads into the module, so
// it must not be called after this object is destroyed.
DllGetClassObjectFunction OverlayModule::getClassObject() const {
    return reinterpret_cast<DllGetClassObjectFunction>(symbol("DllGetClassObject"));
}

DllCanUnloadNowFunction OverlayModule::canUnloadNow() const {
    return reinterpret_cast<DllCanUnloadNowFunction>(symbol("DllCanUnloadNow"));
}

}  // namespace iw::overlay
