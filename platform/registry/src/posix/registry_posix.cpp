// The registry layer over the hive files of registry_hive_file.h. An open key is its hive and its
// path of names; each call finds the key again, so a key deleted since it was opened answers
// kKeyDeleted.
#include "registry/registry.h"
#include "registry_hive.h"
#include "registry_hive_file.h"

namespace iw::registry {
namespace {

using Names = std::vector<std::u16string>;

// The names of a path; false for a name that is empty or too long. An empty path has none.
bool splitPath(std::u16string_view path, Names& names) {
    names.clear();
    if (path.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(u'\\', start);
        const std::u16string_view name = path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
        if (name.empty() || name.size() > kMaxKeyNameUnits) return false;
        names.emplace_back(name);
        if (end == std::u16string_view::npos) return true;
        start = end + 1;
    }
}

HiveKey* find(HiveKey& root, const Names& names) {
    HiveKey* key = &root;
    for (const std::u16string& name : names) {
        key = key->findSubkey(name);
        if (key == nullptr) return nullptr;
    }
    return key;
}

}  // namespace

Key::~Key() = default;

Key::Key(Key&& other) noexcept { *this = std::move(other); }

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        hive_ = other.hive_;
        access_ = other.access_;
        open_ = other.open_;
        path_ = std::move(other.path_);
        other.close();
    }
    return *this;
}

void Key::close() {
    open_ = false;
    path_.clear();
}

Key Key::root(Hive hive) {
    Key key;
    key.hive_ = hive;
    key.access_ = kRead | kSetValue | kCreateSubKey;
    key.open_ = true;
    return key;
}

long Key::open(std::u16string_view path, std::uint32_t access, Key& out) const {
    out = Key();
    if (!open_) return kInvalidHandle;
    if ((access & (kSetValue | kCreateSubKey)) != 0 && writeDenied()) return kAccessDenied;
    Names names;
    if (!splitPath(path, names)) return kInvalidParameter;
    HiveKey root;
    if (const long status = readHive(hive_, root); status != kSuccess) return status;
    HiveKey* own = find(root, path_);
    if (own == nullptr) return kKeyDeleted;
    if (find(*own, names) == nullptr) return kFileNotFound;
    out.hive_ = hive_;
    out.access_ = access;
    out.open_ = true;
    out.path_ = path_;
    out.path_.insert(out.path_.end(), names.begin(), names.end());
    return kSuccess;
}

long Key::create(std::u16string_view path, std::uint32_t access, Key& out) const {
    out = Key();
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    if ((access & (kSetValue | kCreateSubKey)) != 0 && writeDenied()) return kAccessDenied;
    Names names;
    if (!splitPath(path, names)) return kInvalidParameter;
    const long status = changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        for (const std::u16string& name : names) {
            if (key->findSubkey(name) == nullptr) changed = true;
            key = &key->subkey(name);
        }
        return kSuccess;
    });
    if (status != kSuccess) return status;
    out.hive_ = hive_;
    out.access_ = access;
    out.open_ = true;
    out.path_ = path_;
    out.path_.insert(out.path_.end(), names.begin(), names.end());
    return kSuccess;
}

long Key::queryValue(std::u16string_view name, Value& out) const {
    out = Value();
    if (const long status = checkOpen(kRead); status != kSuccess) return status;
    HiveKey root;
    if (const long status = readHive(hive_, root); status != kSuccess) return status;
    HiveKey* key = find(root, path_);
    if (key == nullptr) return kKeyDeleted;
    const HiveValue* value = key->findValue(name);
    if (value == nullptr) return kFileNotFound;
    out.type = value->type;
    out.data = value->data;
    return kSuccess;
}

long Key::setValue(std::u16string_view name, ValueType type, const std::vector<std::uint8_t>& data) const {
    if (const long status = checkOpen(kSetValue); status != kSuccess) return status;
    return changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        key->setValue(name, static_cast<std::uint32_t>(type), data);
        changed = true;
        return kSuccess;
    });
}

long Key::deleteValue(std::u16string_view name) const {
    if (const long status = checkOpen(kSetValue); status != kSuccess) return status;
    return changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        changed = key->removeValue(name);
        return changed ? kSuccess : kFileNotFound;
    });
}

long Key::enumSubkey(std::uint32_t index, std::u16string& name, std::size_t maxUnits) const {
    name.clear();
    if (const long status = checkOpen(kRead); status != kSuccess) return status;
    HiveKey root;
    if (const long status = readHive(hive_, root); status != kSuccess) return status;
    HiveKey* key = find(root, path_);
    if (key == nullptr) return kKeyDeleted;
    if (index >= key->subkeys.size()) return kNoMoreItems;
    const std::u16string& listed = key->subkeys[index].name;
    if (listed.size() > maxUnits) return kMoreData;
    name = listed;
    return kSuccess;
}

long Key::renameSubkey(std::u16string_view oldName, std::u16string_view newName) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    Names oldNames;
    Names newNames;
    if (!splitPath(oldName, oldNames) || !splitPath(newName, newNames) || oldNames.size() != 1 ||
        newNames.size() != 1) {
        return kInvalidParameter;
    }
    return changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        if (key->findSubkey(oldName) == nullptr) return kFileNotFound;
        // A new name that differs only in letter case names the same key: it is respelled.
        if (compareNames(oldName, newName) != 0 && key->findSubkey(newName) != nullptr) return kAlreadyExists;
        HiveKey moved = key->takeSubkey(oldName);
        moved.name = newName;
        key->insertSubkey(std::move(moved));
        changed = true;
        return kSuccess;
    });
}

long Key::deleteSubkey(std::u16string_view path) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    Names names;
    if (!splitPath(path, names) || names.empty()) return kInvalidParameter;
    return changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        const std::u16string last = names.back();
        names.pop_back();
        HiveKey* parent = find(*key, names);
        HiveKey* target = parent != nullptr ? parent->findSubkey(last) : nullptr;
        if (target == nullptr) return kFileNotFound;
        if (!target->subkeys.empty()) return kAccessDenied;
        parent->takeSubkey(last);
        changed = true;
        return kSuccess;
    });
}

long Key::deleteTree(std::u16string_view path) const {
    if (const long status = checkOpen(kCreateSubKey); status != kSuccess) return status;
    Names names;
    if (!splitPath(path, names) || names.empty()) return kInvalidParameter;
    return changeHive(hive_, [&](HiveKey& root, bool& changed) {
        HiveKey* key = find(root, path_);
        if (key == nullptr) return kKeyDeleted;
        const std::u16string last = names.back();
        names.pop_back();
        HiveKey* parent = find(*key, names);
        if (parent == nullptr || parent->findSubkey(last) == nullptr) return kFileNotFound;
        parent->takeSubkey(last);
        changed = true;
        return kSuccess;
    });
}

}  // namespace iw::registry
