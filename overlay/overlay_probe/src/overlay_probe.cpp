// The three handlers made and asked as the file manager does.
#include "overlay_probe/overlay_probe.h"

namespace iw::overlay {
namespace {

// Borrows the buffer of text, so the pointer is good only while that string lives unchanged.
LPCWSTR wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

}  // namespace

// A handler whose factory or object cannot be made is passed over and the next is still tried, so
// callers ask ready() before using the handlers.
OverlayProbe::OverlayProbe(const OverlayModule& module) {
    const DllGetClassObjectFunction getClassObject = module.getClassObject();
    if (getClassObject == nullptr) return;
    for (std::size_t index = 0; index < handlers_.size(); ++index) {
        IClassFactory* factory = nullptr;
        if (getClassObject(*kClassIds[index], IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK) continue;
        factory->CreateInstance(nullptr, IID_IShellIconOverlayIdentifier, reinterpret_cast<void**>(&handlers_[index]));
        factory->Release();
    }
}

// Release runs code inside the module, so the probe must be destroyed before the OverlayModule it
// was made from.
OverlayProbe::~OverlayProbe() {
    for (IShellIconOverlayIdentifier* handler : handlers_) {
        if (handler != nullptr) handler->Release();
    }
}

bool OverlayProbe::ready() const {
    for (const IShellIconOverlayIdentifier* handler : handlers_) {
        if (handler == nullptr) return false;
    }
    return true;
}

// Needs ready() to be true, since the handlers are called without a null check.
std::array<HRESULT, 3> OverlayProbe::memberships(std::u16string_view path) const {
    // A view need not end in a zero, which the handlers' string parameter requires; the copy
    // supplies it.
    const std::u16string asked(path);
    std::array<HRESULT, 3> results{};
    for (std::size_t index = 0; index < handlers_.size(); ++index) {
        results[index] = handlers_[index]->IsMemberOf(wide(asked), 0);
    }
    return results;
}

// The first S_OK in handler order decides: S_FALSE, S_OK, S_OK gives kStatusNames[1]. An error
// code counts like a no.
std::string OverlayProbe::status(std::u16string_view path) const {
    const std::array<HRESULT, 3> results = memberships(path);
    for (std::size_t index = 0; index < results.size(); ++index) {
        if (results[index] == S_OK) return kStatusNames[index];
    }
    return "unsynced";
}

OverlayInfo OverlayProbe::info(std::size_t handler, int capacity) const {
    OverlayInfo info;
    // The handler gets capacity unchanged, even zero or negative, while the buffer keeps at least
    // one unit.
    std::u16string buffer(static_cast<std::size_t>(capacity > 0 ? capacity : 1), u'\0');
    info.result = handlers_[handler]->GetOverlayInfo(reinterpret_cast<LPWSTR>(buffer.data()), capacity,
                                                     &info.iconIndex, &info.flags);
    // Cuts at the first zero; without one, find gives npos and the whole buffer is taken.
    info.iconFile = buffer.substr(0, buffer.find(u'\0'));
    handlers_[handler]->GetPriority(&info.priority);
    return info;
}

}  // namespace iw::overlay
