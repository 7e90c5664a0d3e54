// The snapshot's named objects over the Win32 kernel objects (see named_objects.h).
#include "overlay_core/named_objects.h"

#include <windows.h>
#include <sddl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace iw::overlay {
namespace {

// "Local\InkwardenSyncOverlay<what>V1", the namespace's word before it when one is set.
std::wstring objectName(const wchar_t* what) {
    const char* space = std::getenv(kObjectNamespaceVariable);
    std::wstring word;
    for (const char* at = space; at != nullptr && *at != '\0'; ++at) word.push_back(static_cast<wchar_t>(*at));
    if (!word.empty()) word.push_back(L'-');
    return L"Local\\" + word + L"InkwardenSyncOverlay" + what + L"V1";
}

// Security attributes whose DACL grants the current user everything and nobody else anything.
class UserOnlySecurity {
public:
    UserOnlySecurity() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD length = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &length);
        std::string buffer(length, '\0');
        wchar_t* sid = nullptr;
        if (length != 0 && GetTokenInformation(token, TokenUser, buffer.data(), length, &length) &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            const std::wstring descriptor = L"D:P(A;;GA;;;" + std::wstring(sid) + L")";
            LocalFree(sid);
            ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &descriptor_,
                                                                 nullptr);
        }
        CloseHandle(token);
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~UserOnlySecurity() {
        if (descriptor_ != nullptr) LocalFree(descriptor_);
    }
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    // None when the descriptor could not be made: the object is then not made either.
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

struct NamedMutex::State {
    HANDLE handle = nullptr;
    ~State() {
        if (handle != nullptr) CloseHandle(handle);
    }
};

NamedMutex::NamedMutex(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMutex::~NamedMutex() = default;

std::unique_ptr<NamedMutex> NamedMutex::Create() {
    UserOnlySecurity security;
    if (security.attributes() == nullptr) return nullptr;
    auto state = std::make_unique<State>();
    state->handle = CreateMutexW(security.attributes(), FALSE, objectName(L"Mutex").c_str());
    if (state->handle == nullptr) return nullptr;
    return std::make_unique<NamedMutex>(std::move(state));
}

std::unique_ptr<NamedMutex> NamedMutex::Open() {
    auto state = std::make_unique<State>();
    state->handle = OpenMutexW(SYNCHRONIZE, FALSE, objectName(L"Mutex").c_str());
    if (state->handle == nullptr) return nullptr;
    return std::make_unique<NamedMutex>(std::move(state));
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
    switch (WaitForSingleObject(state_->handle, static_cast<DWORD>(timeout.count()))) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: return LockResult::kAcquired;
        case WAIT_TIMEOUT: return LockResult::kTimedOut;
        default: return LockResult::kFailed;
    }
}

void NamedMutex::Unlock() { ReleaseMutex(state_->handle); }

// Windows drops a named object with its last handle.
void NamedMutex::Remove() {}

struct NamedMapping::State {
    HANDLE handle = nullptr;
    std::uint8_t* view = nullptr;
    std::size_t size = 0;
    ~State() {
        if (view != nullptr) UnmapViewOfFile(view);
        if (handle != nullptr) CloseHandle(handle);
    }
};

NamedMapping::NamedMapping(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedMapping::~NamedMapping() = default;

std::unique_ptr<NamedMapping> NamedMapping::Create(std::uint32_t size) {
    UserOnlySecurity security;
    if (security.attributes() == nullptr) return nullptr;
    auto state = std::make_unique<State>();
    state->handle = CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0, size, objectName(L"Status").c_str());
    if (state->handle == nullptr) return nullptr;
    state->view = static_cast<std::uint8_t*>(MapViewOfFile(state->handle, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (state->view == nullptr) return nullptr;
    state->size = size;
    return std::make_unique<NamedMapping>(std::move(state));
}

std::unique_ptr<NamedMapping> NamedMapping::OpenReadOnly() {
    auto state = std::make_unique<State>();
    state->handle = OpenFileMappingW(FILE_MAP_READ, FALSE, objectName(L"Status").c_str());
    if (state->handle == nullptr) return nullptr;
    state->view = static_cast<std::uint8_t*>(MapViewOfFile(state->handle, FILE_MAP_READ, 0, 0, 0));
    MEMORY_BASIC_INFORMATION region{};
    if (state->view == nullptr || VirtualQuery(state->view, &region, sizeof region) == 0) return nullptr;
    state->size = region.RegionSize;
    return std::make_unique<NamedMapping>(std::move(state));
}

bool NamedMapping::copyHeader(std::uint8_t* out, std::size_t bytes) const {
    if (bytes > state_->size) return false;
    std::memcpy(out, state_->view, bytes);
    return true;
}

std::uint8_t* NamedMapping::data() const { return state_->view; }
std::size_t NamedMapping::size() const { return state_->size; }

void NamedMapping::Remove() {}

void RemoveNamedObjects() {}

}  // namespace iw::overlay
