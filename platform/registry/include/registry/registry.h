#pragma once
// The system registry's keys and values, in the shape of the Win32 registry calls, built twice
// from this one header:
// - Windows: advapi32, every open, create and delete in the 64-bit view (KEY_WOW64_64KEY).
// - Linux: two hive files of our own under the application-support folder (registry_hive.h),
//   "registry/machine.hive" for HKEY_LOCAL_MACHINE and "registry/user.hive" for
//   HKEY_CURRENT_USER.
//
// Conventions:
// - Every call returns a Win32 error code (the constants below): kSuccess, or why it failed. An
//   out-parameter is left empty when the call fails.
// - Key paths are relative to the key they are opened from, with '\' between the names; an empty
//   path names that key itself. Key and value names compare without regard to ASCII letter case;
//   the empty value name is the key's default value.
// - A key lists its subkeys by index in the registry's order: names compared code unit by code
//   unit after upper-casing ASCII letters, so a name with more leading spaces lists first.
// - Text is UTF-16. A string value is stored with its terminating zero unit, as Windows does.
// - Calls are safe from any thread and, on Linux, from several processes at once: each change
//   reads the hive, changes it and writes it back under an exclusive lock of the hive.
// - A call throws nothing of its own; only a failed allocation (std::bad_alloc) passes through.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iw::registry {

// Win32 error codes, the same numbers on both platforms.
inline constexpr long kSuccess = 0;             // ERROR_SUCCESS
inline constexpr long kFileNotFound = 2;        // ERROR_FILE_NOT_FOUND: no such key or value
inline constexpr long kAccessDenied = 5;        // ERROR_ACCESS_DENIED
inline constexpr long kInvalidHandle = 6;       // ERROR_INVALID_HANDLE: a key that is not open
inline constexpr long kWriteFault = 29;         // ERROR_WRITE_FAULT: a hive file that cannot be written
inline constexpr long kInvalidParameter = 87;   // ERROR_INVALID_PARAMETER: a name too long or empty
inline constexpr long kAlreadyExists = 183;     // ERROR_ALREADY_EXISTS: a rename onto a present key
inline constexpr long kMoreData = 234;          // ERROR_MORE_DATA: a listed name over the limit
inline constexpr long kNoMoreItems = 259;       // ERROR_NO_MORE_ITEMS: an index past the last subkey
inline constexpr long kBadDatabase = 1009;      // ERROR_BADDB: a hive file that does not parse
inline constexpr long kKeyDeleted = 1018;       // ERROR_KEY_DELETED: the open key was deleted

// The longest key name, in UTF-16 units.
inline constexpr std::size_t kMaxKeyNameUnits = 255;

enum class Hive { kLocalMachine, kCurrentUser };

// What an open key may be used for, combined with '|'.
enum Access : std::uint32_t {
    kRead = 1,           // query values, list subkeys, open subkeys
    kSetValue = 2,       // set and delete values
    kCreateSubKey = 4,   // create, delete and rename subkeys and trees below the key
};

// The value types this project reads and writes (REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD).
enum class ValueType : std::uint32_t { kString = 1, kExpandString = 2, kBinary = 3, kDword = 4 };

struct Value {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // as stored: a string's units little-endian with its terminator
};

// Who may write under HKEY_LOCAL_MACHINE in this process. A denied write, or an open or create
// that asks for write access, answers kAccessDenied.
enum class MachineWriteAccess {
    kDefault,   // Windows: as the process's rights allow; Linux: denied, no process is elevated
    kElevated,  // Linux: writes allowed, for the process that stands for an elevated one;
                // Windows: as kDefault
    kDenied,    // every write denied, as for a process without administrator rights (a test seam
                // on Windows, where Wine's registry lets anyone write)
};
void setMachineWriteAccess(MachineWriteAccess access);
MachineWriteAccess machineWriteAccess();
// Linux: "1" here makes kDefault count as kElevated. The process that stands for an elevated one
// sets it, so the modules it loads, each with its own copy of this layer, see it too.
inline constexpr const char* kElevatedEnvironment = "IW_REGISTRY_ELEVATED";

// An open key; closes itself. Move-only.
class Key {
public:
    Key() = default;
    ~Key();
    Key(Key&& other) noexcept;
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // The hive's root (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER), open with every access.
    static Key root(Hive hive);

    bool isOpen() const;

    // Opens an existing key below this one (kFileNotFound when a name on the path is missing).
    long open(std::u16string_view path, std::uint32_t access, Key& out) const;
    // Opens the key, creating every missing key on the path (non-volatile).
    long create(std::u16string_view path, std::uint32_t access, Key& out) const;

    // The value's type and stored bytes.
    long queryValue(std::u16string_view name, Value& out) const;
    long setValue(std::u16string_view name, ValueType type, const std::vector<std::uint8_t>& data) const;
    // A string value (kString or kExpandString) with its terminating zero unit.
    long setString(std::u16string_view name, std::u16string_view text, ValueType type = ValueType::kString) const;
    long setDword(std::u16string_view name, std::uint32_t number) const;
    long deleteValue(std::u16string_view name) const;

    // The name of the subkey at the index in the registry's order; kNoMoreItems past the last,
    // kMoreData when the name is longer than maxUnits.
    long enumSubkey(std::uint32_t index, std::u16string& name, std::size_t maxUnits = kMaxKeyNameUnits) const;
    // Renames a direct subkey, keeping its values and subkeys.
    long renameSubkey(std::u16string_view oldName, std::u16string_view newName) const;
    // Deletes a subkey that has no subkeys of its own (kAccessDenied when it has some).
    long deleteSubkey(std::u16string_view path) const;
    // Deletes a subkey with everything below it.
    long deleteTree(std::u16string_view path) const;

private:
    long checkOpen(std::uint32_t needed) const;
    bool writeDenied() const;
    void close();

    Hive hive_ = Hive::kCurrentUser;
    std::uint32_t access_ = 0;
    bool open_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;  // HKEY; a predefined root key is never closed
    bool ownsHandle_ = false;
#else
    std::vector<std::u16string> path_;  // from the hive's root, as the caller spelled it
#endif
};

// The string of a value: its units up to the first zero unit (a value without one keeps all).
std::u16string stringOf(const Value& value);
// UTF-16 little-endian bytes of the text and one zero unit.
std::vector<std::uint8_t> stringBytes(std::u16string_view text);

}  // namespace iw::registry
