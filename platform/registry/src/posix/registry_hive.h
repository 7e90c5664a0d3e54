#pragma once
// One hive of the Linux registry in memory, and its file format.
//
// The file, all numbers little-endian, names and texts as UTF-16 code units:
//   "IWRH", u32 version (kHiveVersion), then the root key;
//   key: u16 name units, the name, u32 value count, the values, u32 subkey count, the subkeys;
//   value: u16 name units, the name, u32 type, u32 data bytes, the data.
// The root's name is empty; subkeys follow in the registry's order, and names are unique within
// their key, ignoring ASCII letter case. A file that breaks any of this does not parse.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iw::registry {

inline constexpr char kHiveMagic[4] = {'I', 'W', 'R', 'H'};
inline constexpr std::uint32_t kHiveVersion = 1;
// Keys nest no deeper than this, so that reading a damaged file cannot exhaust the stack.
inline constexpr int kMaxHiveDepth = 512;

// <0, 0 or >0 as a lists before, equals, or lists after b: units compared after upper-casing
// ASCII letters.
int compareNames(std::u16string_view a, std::u16string_view b);

struct HiveValue {
    std::u16string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

struct HiveKey {
    std::u16string name;
    std::vector<HiveValue> values;
    std::vector<HiveKey> subkeys;  // in the registry's order

    HiveKey* findSubkey(std::u16string_view subkeyName);
    // The subkey of that name, made when missing.
    HiveKey& subkey(std::u16string_view subkeyName);
    // Moves a subkey in, in its place of the order (no subkey of its name may exist).
    void insertSubkey(HiveKey key);
    // Takes the named subkey out (it must exist).
    HiveKey takeSubkey(std::u16string_view subkeyName);

    HiveValue* findValue(std::u16string_view valueName);
    void setValue(std::u16string_view valueName, std::uint32_t type, std::vector<std::uint8_t> data);
    bool removeValue(std::u16string_view valueName);
};

std::vector<std::uint8_t> serializeHive(const HiveKey& root);
// False when the bytes are not a hive; root is then empty.
bool parseHive(const std::vector<std::uint8_t>& bytes, HiveKey& root);

}  // namespace iw::registry
