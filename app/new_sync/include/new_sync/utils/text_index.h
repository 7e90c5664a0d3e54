#pragma once
// TextIndex: the positions of a list by a text key of each item, for lists as long as a whole
// sync (every record, every cloud entry). Open addressing over 32-bit positions, each key's hash
// kept beside its position: a lookup reads a text only where the hashes agree, and the index
// holds no text, so filling, asking and dropping it costs little. The keys stay in the list:
// keyAt(position) answers the key of a stored position. Hashes take Qt's process seed, so
// crafted keys cannot pile up in one place.

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace iw::file_sync {

class TextIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Room for that many keys without growing.
    explicit TextIndex(std::size_t expected = 0) { reset(expected); }

    void reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        count_ = 0;
    }
    // Room for that many keys in all, the stored ones kept.
    void reserve(std::size_t expected) {
        while (expected * 2 > slots_.size()) grow();
    }
    std::size_t size() const { return count_; }

    // The position stored under the key, or npos.
    template <class KeyAt>
    std::size_t find(QStringView key, const KeyAt& keyAt) const {
        return findHashed(key, hashOf(key), keyAt);
    }

    // find for the keys keyOf(0) .. keyOf(count - 1), each answered as found(i, position); an
    // empty key finds npos. The lookups go in small batches whose slots, stored keys and their
    // texts are asked of memory together, so a long list waits for one cache miss per batch
    // and step instead of one per key.
    template <class KeyOf, class KeyAt, class Found>
    void findEach(std::size_t count, const KeyOf& keyOf, const KeyAt& keyAt, const Found& found) const {
        constexpr std::size_t kBatch = 16;
        struct Pending {
            QStringView key;
            std::uint32_t hash;
        };
        std::array<Pending, kBatch> batch;
        for (std::size_t start = 0; start < count; start += kBatch) {
            const std::size_t size = std::min(kBatch, count - start);
            for (std::size_t i = 0; i < size; ++i) {
                const QStringView key = keyOf(start + i);
                batch[i] = Pending{key, key.isEmpty() ? 0 : hashOf(key)};
                if (!key.isEmpty()) __builtin_prefetch(&slots_[batch[i].hash & mask()]);
            }
            for (std::size_t i = 0; i < size; ++i) {
                const Slot& slot = slots_[batch[i].hash & mask()];
                if (!batch[i].key.isEmpty() && slot.position != kEmpty) __builtin_prefetch(&keyAt(slot.position));
            }
            for (std::size_t i = 0; i < size; ++i) {
                const Slot& slot = slots_[batch[i].hash & mask()];
                if (!batch[i].key.isEmpty() && slot.position != kEmpty) __builtin_prefetch(QStringView(keyAt(slot.position)).data());
            }
            for (std::size_t i = 0; i < size; ++i)
                found(start + i, batch[i].key.isEmpty() ? npos : findHashed(batch[i].key, batch[i].hash, keyAt));
        }
    }

    // Stores the position under the key unless the key has one; answers the key's position.
    template <class KeyAt>
    std::size_t insert(QStringView key, std::size_t position, const KeyAt& keyAt) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::uint32_t hash = hashOf(key);
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            Slot& slot = slots_[at];
            if (slot.position == kEmpty) {
                slot = Slot{hash, static_cast<std::uint32_t>(position)};
                ++count_;
                return position;
            }
            if (slot.hash == hash && QStringView(keyAt(slot.position)) == key) return slot.position;
        }
    }

    // Takes the key out; answers the position it had, or npos.
    template <class KeyAt>
    std::size_t erase(QStringView key, const KeyAt& keyAt) {
        const std::uint32_t hash = hashOf(key);
        std::size_t at = hash & mask();
        for (;; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.position == kEmpty) return npos;
            if (slot.hash == hash && QStringView(keyAt(slot.position)) == key) break;
        }
        const std::size_t position = slots_[at].position;
        // Later slots of the run move up where their home allows, so no lookup stops short.
        for (std::size_t next = (at + 1) & mask(); slots_[next].position != kEmpty; next = (next + 1) & mask()) {
            const std::size_t home = slots_[next].hash & mask();
            if (((next - home) & mask()) >= ((next - at) & mask())) {
                slots_[at] = slots_[next];
                at = next;
            }
        }
        slots_[at] = Slot{};
        --count_;
        return position;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = kEmpty;
    };

    template <class KeyAt>
    std::size_t findHashed(QStringView key, std::uint32_t hash, const KeyAt& keyAt) const {
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.position == kEmpty) return npos;
            if (slot.hash == hash && QStringView(keyAt(slot.position)) == key) return slot.position;
        }
    }

    static std::uint32_t hashOf(QStringView key) { return static_cast<std::uint32_t>(qHash(key, QHashSeed::globalSeed())); }
    std::size_t mask() const { return slots_.size() - 1; }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (slot.position == kEmpty) continue;
            std::size_t at = slot.hash & mask();
            while (slots_[at].position != kEmpty) at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace iw::file_sync
