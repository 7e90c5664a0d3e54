// The class factory and the handler of the three sync-icon classes: one source for the Linux
// ABI of com_abi.h and for Windows COM.
#include "overlay_objects.h"

#include "module_platform.h"
#include "overlay_core/status_reader.h"
#include "overlay_icons/overlay_icons.h"
#include "overlay_registration/overlay_registration.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace iw::overlay {
namespace {

// Interlocked counts of the module: server locks, and factories and handlers alive.
std::atomic<long> serverLocks{0};
std::atomic<long> liveObjects{0};

struct OverlayClass {
    const CLSID* classId;
    const char* statusName;
    int iconIndex;
};

constexpr OverlayClass kOverlayClasses[] = {
    {&kSyncedOverlayClassId, "synced", 0},
    {&kSyncingOverlayClassId, "syncing", 1},
    {&kFailedOverlayClassId, "failed", 2},
};

std::u16string_view textOf(LPCWSTR text) {
    const auto* units = reinterpret_cast<const char16_t*>(text);
    return std::u16string_view(units, std::char_traits<char16_t>::length(units));
}

// The fields both objects hold (status name, icon index, reference count) and the one
// reference counting they share. Counted in the module's live objects while it exists.
template <typename Interface>
class CountedObject : public Interface {
public:
    CountedObject(const char* statusName, int iconIndex) : statusName_(statusName), iconIndex_(iconIndex) {
        liveObjects.fetch_add(1);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return references_.fetch_add(1) + 1; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = references_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~CountedObject() { liveObjects.fetch_sub(1); }

    // This object with one more reference for IUnknown and its own interface; null and
    // E_NOINTERFACE for any other.
    HRESULT answerFor(REFIID interfaceId, const IID& own, void** object) {
        if (object == nullptr) return E_POINTER;
        if (IsEqualGUID(interfaceId, IID_IUnknown) || IsEqualGUID(interfaceId, own)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    const char* statusName_;
    int iconIndex_;
    std::atomic<ULONG> references_{1};
};

class SyncOverlayHandler final : public CountedObject<IShellIconOverlayIdentifier> {
public:
    using CountedObject::CountedObject;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        return answerFor(interfaceId, IID_IShellIconOverlayIdentifier, object);
    }

    // Folders are asked about like files: the attributes are not looked at.
    HRESULT STDMETHODCALLTYPE IsMemberOf(LPCWSTR path, DWORD /*attributes*/) override {
        if (path == nullptr) return E_INVALIDARG;
        try {
            return std::strcmp(QueryPathStatus(textOf(path)), statusName_) == 0 ? S_OK : S_FALSE;
        } catch (...) {
            return S_FALSE;
        }
    }

    HRESULT STDMETHODCALLTYPE GetOverlayInfo(LPWSTR iconFile, int capacity, int* index, DWORD* flags) override {
        if (iconFile == nullptr || capacity <= 0 || index == nullptr || flags == nullptr) return E_INVALIDARG;
        long error = 0;
        if (ModuleFileName(reinterpret_cast<char16_t*>(iconFile), static_cast<std::uint32_t>(capacity), error) == 0) {
            return HResultFromWin32(error);
        }
        *index = iconIndex_;
        *flags = ISIOI_ICONFILE | ISIOI_ICONINDEX;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPriority(int* priority) override {
        if (priority == nullptr) return E_INVALIDARG;
        *priority = 0;
        return S_OK;
    }
};

class ClassFactory final : public CountedObject<IClassFactory> {
public:
    using CountedObject::CountedObject;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        return answerFor(interfaceId, IID_IClassFactory, object);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* handler = new (std::nothrow) SyncOverlayHandler(statusName_, iconIndex_);
        if (handler == nullptr) return E_OUTOFMEMORY;
        const HRESULT result = handler->QueryInterface(interfaceId, object);
        handler->Release();
        return result;
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            serverLocks.fetch_add(1);
        } else {
            serverLocks.fetch_sub(1);
        }
        return S_OK;
    }
};

}  // namespace

HRESULT GetOverlayClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    if (object == nullptr) return E_POINTER;
    for (const OverlayClass& overlayClass : kOverlayClasses) {
        if (!IsEqualGUID(classId, *overlayClass.classId)) continue;
        auto* factory = new (std::nothrow) ClassFactory(overlayClass.statusName, overlayClass.iconIndex);
        if (factory == nullptr) return E_OUTOFMEMORY;
        const HRESULT result = factory->QueryInterface(interfaceId, object);
        factory->Release();
        return result;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadOverlayModule() { return serverLocks.load() == 0 && liveObjects.load() == 0 ? S_OK : S_FALSE; }

}  // namespace iw::overlay
