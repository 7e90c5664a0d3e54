// The registry layer over advapi32. Every open, create and delete names the 64-bit view; the
// machine-write switch is checked before a write reaches the system, so tests can deny writes
// where Wine's registry lets anyone write.
#include "registry/registry.h"

#include <windows.h>

namespace iw::registry {
namespace {

HKEY asKey(void* handle) { return static_cast<HKEY>(handle); }

// The pointer belongs to the text. Callers may pass a temporary because it lives until the end of
// the full expression, which includes the system call; the pointer must not be kept longer.
const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

REGSAM samOf(std::uint32_t access) {
    REGSAM sam = KEY_WOW64_64KEY;
    if (access & kRead) sam |= KEY_READ;
    if (access & kSetValue) sam |= KEY_SET_VALUE;
    // Deleting a tree below the key needs DELETE on it as well.
    if (access & kCreateSubKey) sam |= KEY_CREATE_SUB_KEY | DELETE;
    return sam;
}

bool asksToWrite(std::uint32_t access) { return (access & (kSetValue | kCreateSubKey)) != 0; }

bool runsUnderWine() {
    // Wine's ntdll exports this name and the Windows one does not. The static keeps the answer for
    // the life of the process.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

}  // namespace

Key::~Key() { close(); }

// Assignment closes this key first and so reads ownsHandle_, which must already be false here.
Key::Key(Key&& other) noexcept { *this = std::move(other); }

Key& Key::operator=(Key&& other) noexcept {
    // Without this test a move onto itself would close the handle and then keep it.
    if (this != &other) {
        close();
        hive_ = other.hive_;
        access_ = other.access_;
        open_ = other.open_;
        handle_ = other.handle_;
        ownsHandle_ = other.ownsHandle_;
        // The source ends up closed and without ownership, so one handle is never closed by two
        // keys.
        other.open_ = false;
        other.handle_ = nullptr;
        other.ownsHandle_ = false;
    }
    return *this;
}

void Key::close() {
    // The predefined hive handles from root() are not owned and are left open.
    if (ownsHandle_) RegCloseKey(asKey(handle_));
    handle_ = nullptr;
    ownsHandle_ = false;
    open_ = false;
}

Key Key::root(Hive hive) {
    Key key;
    key.hive_ = hive;
    // A root carries every access bit; for the machine hive, writes through it are still held back
    // by writeDenied().
    key.access_ = kRead | kSetValue | kCreateSubKey;
    key.open_ = true;
    key.handle_ = hive == Hive::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    return key;
}

long Key::open(std::u16string_view path, std::uint32_t access, Key& out) const {
    // Resetting first leaves out closed on every failure. It must be a different object from this
    // key, which would otherwise be closed before it is used.
    out = Key();
    if (!open_) return kInvalidHandle;
    // Only the requested access is checked, not this key's own: a key opened for reading can open
    // a subkey for writing if the system agrees.
    if (asksToWrite(access) && writeDenied()) return kAccessDenied;
    HKEY opened = nullptr;
    const long status = RegOpenKeyExW(asKey(handle_), wide(std::u16string(path)), 0, samOf(access), &opened);
    if (status != ERROR_SUCCESS) return status;
    out.hive_ = hive_;
    out.access_ = access;
    out.open_ = true;
    out.handle_ = opened;
    out.ownsHandle_ = true;
    return kSuccess;
}

long Key::create(std::u16string_view path, std::uint32_t access, Key& out) const {
    out = Key();
    // Creating counts as a write whatever access is asked for, so a denied machine hive refuses
    // even a kRead create of a key that exists.
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    HKEY created = nullptr;
    // No disposition is requested, so the caller gets the same kSuccess for a new key and for one
    // that was already there.
    const long status = RegCreateKeyExW(asKey(handle_), wide(std::u16string(path)), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        samOf(access), nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) return status;
    out.hive_ = hive_;
    out.access_ = access;
    out.open_ = true;
    out.handle_ = created;
    out.ownsHandle_ = true;
    return kSuccess;
}

long Key::queryValue(std::u16string_view name, Value& out) const {
    out = Value();
    if (const long status = checkOpen(kRead); status != kSuccess) return status;
    const std::u16string valueName(name);
    // The value may grow between asking its size and reading it: ask again while it does.
    for (;;) {
        DWORD type = 0;
        DWORD size = 0;
        // With no buffer the call reports only the size. A missing value already fails here and
        // leaves out empty.
        long status = RegQueryValueExW(asKey(handle_), wide(valueName), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS) return status;
        std::vector<std::uint8_t> data(size);
        status = RegQueryValueExW(asKey(handle_), wide(valueName), nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return status;
        // The value may also have shrunk since its size was asked; the second call's size cuts off
        // the unused end.
        data.resize(size);
        // The type comes from the same call as the bytes, so the two belong together even if the
        // value was replaced in between.
        out.type = type;
        out.data = std::move(data);
        return kSuccess;
    }
}

long Key::setValue(std::u16string_view name, ValueType type, const std::vector<std::uint8_t>& data) const {
    if (const long status = checkOpen(kSetValue); status != kSuccess) return status;
    return RegSetValueExW(asKey(handle_), wide(std::u16string(name)), 0, static_cast<DWORD>(type), data.data(),
                          static_cast<DWORD>(data.size()));
}

long Key::deleteValue(std::u16string_view name) const {
    if (const long status = checkOpen(kSetValue); status != kSuccess) return status;
    return RegDeleteValueW(asKey(handle_), wide(std::u16string(name)));
}

long Key::enumSubkey(std::uint32_t index, std::u16string& name, std::size_t maxUnits) const {
    name.clear();
    if (const long status = checkOpen(kRead); status != kSuccess) return status;
    // One more unit holds the terminator, so maxUnits counts the name alone: a 5-unit name fits
    // with maxUnits 5, and with 4 the call returns ERROR_MORE_DATA.
    std::u16string buffer(maxUnits + 1, u'\0');
    DWORD length = static_cast<DWORD>(buffer.size());
    const long status = RegEnumKeyExW(asKey(handle_), index, reinterpret_cast<wchar_t*>(buffer.data()), &length,
                                      nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status;
    // On success length no longer counts the terminator, so it is the length of the name itself.
    name.assign(buffer.data(), length);
    return kSuccess;
}

long Key::renameSubkey(std::u16string_view oldName, std::u16string_view newName) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    const std::u16string from(oldName);
    const std::u16string to(newName);
    if (!runsUnderWine()) return RegRenameKey(asKey(handle_), wide(from), wide(to));
    // Wine 8's RegRenameKey leaves the renamed key out of order among several siblings, after
    // which lookups miss keys and its server fails: under Wine a rename copies and deletes.
    HKEY source = nullptr;
    // The source is opened before the target is made, so a missing old name fails without leaving
    // an empty new key behind.
    long status = RegOpenKeyExW(asKey(handle_), wide(from), 0, KEY_READ | KEY_WOW64_64KEY, &source);
    if (status != ERROR_SUCCESS) return status;
    HKEY target = nullptr;
    // Zero is neither of the two dispositions, so after a failed create the cleanup below deletes
    // nothing.
    DWORD disposition = 0;
    status = RegCreateKeyExW(asKey(handle_), wide(to), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &target, &disposition);
    // Creating an existing key succeeds by opening it. Turning that into an error keeps the copy
    // from merging into a key that was there before.
    if (status == ERROR_SUCCESS && disposition == REG_OPENED_EXISTING_KEY) status = ERROR_ALREADY_EXISTS;
    if (status == ERROR_SUCCESS) status = RegCopyTreeW(source, nullptr, target);
    if (target != nullptr) RegCloseKey(target);
    RegCloseKey(source);
    if (status != ERROR_SUCCESS) {
        // Only a key made by this call is removed, together with whatever part of the tree was
        // copied; an existing target stays untouched.
        if (disposition == REG_CREATED_NEW_KEY) RegDeleteTreeW(asKey(handle_), wide(to));
        return status;
    }
    // The old tree goes last, after a complete copy. If this delete fails, its status is returned
    // and the new key remains.
    return RegDeleteTreeW(asKey(handle_), wide(from));
}

long Key::deleteSubkey(std::u16string_view path) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    // A key that still has subkeys is refused; deleteTree() is the call that takes them along.
    return RegDeleteKeyExW(asKey(handle_), wide(std::u16string(path)), KEY_WOW64_64KEY, 0);
}

long Key::deleteTree(std::u16string_view path) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    // RegDeleteTreeW with an empty path would empty this key instead of deleting a subkey.
    if (path.empty()) return kInvalidParameter;
    return RegDeleteTreeW(asKey(handle_), wide(std::u16string(path)));
}

}  // namespace iw::registry
