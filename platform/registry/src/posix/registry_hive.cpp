#include "registry_hive.h"

#include <algorithm>
#include <cstring>

namespace iw::registry {
namespace {

char16_t upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; }

auto subkeyPlace(std::vector<HiveKey>& subkeys, std::u16string_view name) {
    return std::lower_bound(subkeys.begin(), subkeys.end(), name,
                            [](const HiveKey& key, std::u16string_view wanted) { return compareNames(key.name, wanted) < 0; });
}

class Writer {
public:
    void u16(std::uint16_t number) {
        bytes_.push_back(static_cast<std::uint8_t>(number));
        bytes_.push_back(static_cast<std::uint8_t>(number >> 8));
    }
    void u32(std::uint32_t number) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(number >> shift));
    }
    void name(const std::u16string& text) {
        u16(static_cast<std::uint16_t>(text.size()));
        for (const char16_t unit : text) u16(unit);
    }
    void key(const HiveKey& key) {
        name(key.name);
        u32(static_cast<std::uint32_t>(key.values.size()));
        for (const HiveValue& value : key.values) {
            name(value.name);
            u32(value.type);
            u32(static_cast<std::uint32_t>(value.data.size()));
            bytes_.insert(bytes_.end(), value.data.begin(), value.data.end());
        }
        u32(static_cast<std::uint32_t>(key.subkeys.size()));
        for (const HiveKey& subkey : key.subkeys) this->key(subkey);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool u16(std::uint16_t& number) {
        if (bytes_.size() - at_ < 2) return false;
        number = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& number) {
        if (bytes_.size() - at_ < 4) return false;
        number = 0;
        for (int index = 3; index >= 0; --index) number = (number << 8) | bytes_[at_ + index];
        at_ += 4;
        return true;
    }
    bool name(std::u16string& text) {
        std::uint16_t units = 0;
        if (!u16(units) || bytes_.size() - at_ < units * 2u) return false;
        text.resize(units);
        for (std::uint16_t index = 0; index < units; ++index) {
            std::uint16_t unit = 0;
            u16(unit);
            text[index] = static_cast<char16_t>(unit);
        }
        return true;
    }
    bool key(HiveKey& key, int depth) {
        if (depth > kMaxHiveDepth || !name(key.name)) return false;
        std::uint32_t count = 0;
        if (!u32(count)) return false;
        for (std::uint32_t index = 0; index < count; ++index) {
            HiveValue value;
            std::uint32_t size = 0;
            if (!name(value.name) || !u32(value.type) || !u32(size) || bytes_.size() - at_ < size) return false;
            if (key.findValue(value.name) != nullptr) return false;
            value.data.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
            at_ += size;
            key.values.push_back(std::move(value));
        }
        if (!u32(count)) return false;
        for (std::uint32_t index = 0; index < count; ++index) {
            HiveKey subkey;
            if (!this->key(subkey, depth + 1) || subkey.name.empty()) return false;
            // Strictly in order, which also rules out two subkeys of one name.
            if (!key.subkeys.empty() && compareNames(key.subkeys.back().name, subkey.name) >= 0) return false;
            key.subkeys.push_back(std::move(subkey));
        }
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    bool magic() {
        if (bytes_.size() < sizeof kHiveMagic || std::memcmp(bytes_.data(), kHiveMagic, sizeof kHiveMagic) != 0) return false;
        at_ = sizeof kHiveMagic;
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

int compareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t index = 0; index < common; ++index) {
        const char16_t left = upper(a[index]);
        const char16_t right = upper(b[index]);
        if (left != right) return left < right ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

HiveKey* HiveKey::findSubkey(std::u16string_view subkeyName) {
    const auto place = subkeyPlace(subkeys, subkeyName);
    return place != subkeys.end() && compareNames(place->name, subkeyName) == 0 ? &*place : nullptr;
}

HiveKey& HiveKey::subkey(std::u16string_view subkeyName) {
    const auto place = subkeyPlace(subkeys, subkeyName);
    if (place != subkeys.end() && compareNames(place->name, subkeyName) == 0) return *place;
    HiveKey made;
    made.name = subkeyName;
    return *subkeys.insert(place, std::move(made));
}

void HiveKey::insertSubkey(HiveKey key) {
    const auto place = subkeyPlace(subkeys, key.name);
    subkeys.insert(place, std::move(key));
}

HiveKey HiveKey::takeSubkey(std::u16string_view subkeyName) {
    const auto place = subkeyPlace(subkeys, subkeyName);
    HiveKey taken = std::move(*place);
    subkeys.erase(place);
    return taken;
}

HiveValue* HiveKey::findValue(std::u16string_view valueName) {
    for (HiveValue& value : values) {
        if (compareNames(value.name, valueName) == 0) return &value;
    }
    return nullptr;
}

void HiveKey::setValue(std::u16string_view valueName, std::uint32_t type, std::vector<std::uint8_t> data) {
    HiveValue* value = findValue(valueName);
    if (value == nullptr) {
        values.push_back(HiveValue{std::u16string(valueName), 0, {}});
        value = &values.back();
    }
    value->type = type;
    value->data = std::move(data);
}

bool HiveKey::removeValue(std::u16string_view valueName) {
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const HiveValue& value) { return compareNames(value.name, valueName) == 0; });
    if (found == values.end()) return false;
    values.erase(found);
    return true;
}

std::vector<std::uint8_t> serializeHive(const HiveKey& root) {
    std::vector<std::uint8_t> bytes(kHiveMagic, kHiveMagic + sizeof kHiveMagic);
    Writer body;
    body.u32(kHiveVersion);
    body.key(root);
    const std::vector<std::uint8_t> rest = body.take();
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

bool parseHive(const std::vector<std::uint8_t>& bytes, HiveKey& root) {
    root = HiveKey();
    Reader reader(bytes);
    std::uint32_t version = 0;
    HiveKey parsed;
    if (!reader.magic() || !reader.u32(version) || version != kHiveVersion || !reader.key(parsed, 0) ||
        !parsed.name.empty() || !reader.atEnd()) {
        return false;
    }
    root = std::move(parsed);
    return true;
}

}  // namespace iw::registry
