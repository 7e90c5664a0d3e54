#pragma once
// The writer's map from normalised key to status, kept in the snapshot's own form so that a
// publish copies it rather than rebuilding it: the entry table (each key's hash worked out once,
// when the key is added) and the pool of key units, with an index from key to table position.
// Removing an entry moves the last one into its place and leaves its units in the pool until
// the next payload is written, which lays the pool out again in table order. The order of
// entries is not the order of insertion; readers assume none. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace iw::overlay {

enum class OverlayStatusCode : std::uint8_t;

class StoredStatusMap {
public:
    StoredStatusMap() = default;
    StoredStatusMap(std::initializer_list<std::pair<std::u16string, OverlayStatusCode>> entries);

    // Adds the key or changes its status. A key over 65,535 units is not stored (its length does
    // not fit an entry): false.
    bool set(std::u16string_view key, OverlayStatusCode code);
    // Removes the key; true when it was there.
    bool erase(std::u16string_view key);
    // Removes every entry for which accepts(key, code) holds; the number removed.
    std::size_t eraseIf(const std::function<bool(std::u16string_view, OverlayStatusCode)>& accepts);
    void clear();

    std::optional<OverlayStatusCode> find(std::u16string_view key) const;
    std::size_t size() const { return table_.size(); }
    bool empty() const { return table_.empty(); }
    // Calls visit(key, code) for each entry, in table order.
    void forEach(const std::function<void(std::u16string_view, OverlayStatusCode)>& visit) const;

    // The payload of the snapshot of this map under the root: its size, and its bytes written
    // at out (which holds payloadBytes): root, entry table, pool.
    std::size_t payloadBytes(std::u16string_view root) const;
    void writePayload(std::uint8_t* out, std::u16string_view root);

private:
    // One entry, its bytes those of the snapshot's entry (both targets are little-endian).
    struct Entry {
        std::uint64_t keyHash;
        std::uint32_t poolOffset;  // in units
        std::uint16_t keyLength;
        std::uint8_t status;
        std::uint8_t reserved;
    };
    static_assert(sizeof(Entry) == 16);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
    };

    std::u16string_view keyOf(const Entry& entry) const;
    void removeAt(std::size_t position);
    // Lays the pool out in table order, without the units of removed keys.
    void compact();

    std::vector<Entry> table_;
    std::vector<char16_t> pool_;
    std::size_t liveUnits_ = 0;  // pool units of the entries in the table
    bool poolInOrder_ = true;    // each entry's key follows the previous one's in the pool
    std::unordered_map<std::u16string, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace iw::overlay
