#include "overlay_core/stored_status_map.h"

#include "overlay_core/overlay_key.h"
#include "overlay_core/status_snapshot.h"

#include <bit>
#include <cstring>

namespace iw::overlay {

static_assert(std::endian::native == std::endian::little, "the entry table is copied as the snapshot's bytes");

StoredStatusMap::StoredStatusMap(std::initializer_list<std::pair<std::u16string, OverlayStatusCode>> entries) {
    for (const auto& [key, code] : entries) set(key, code);
}

bool StoredStatusMap::set(std::u16string_view key, OverlayStatusCode code) {
    if (key.size() > kLongestKeyUnits) return false;
    if (const auto found = index_.find(key); found != index_.end()) {
        table_[found->second].status = static_cast<std::uint8_t>(code);
        return true;
    }
    const auto [at, added] = index_.emplace(std::u16string(key), table_.size());
    try {
        const std::size_t offset = pool_.size();
        pool_.insert(pool_.end(), key.begin(), key.end());
        table_.push_back({HashOverlayKey(key), static_cast<std::uint32_t>(offset), static_cast<std::uint16_t>(key.size()),
                          static_cast<std::uint8_t>(code), 0});
        liveUnits_ += key.size();
    } catch (...) {
        index_.erase(at);
        throw;
    }
    return true;
}

bool StoredStatusMap::erase(std::u16string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    removeAt(found->second);
    return true;
}

std::size_t StoredStatusMap::eraseIf(const std::function<bool(std::u16string_view, OverlayStatusCode)>& accepts) {
    std::size_t removed = 0;
    for (std::size_t position = table_.size(); position-- > 0;) {
        const Entry& entry = table_[position];
        if (!accepts(keyOf(entry), static_cast<OverlayStatusCode>(entry.status))) continue;
        removeAt(position);
        ++removed;
    }
    return removed;
}

void StoredStatusMap::clear() {
    table_.clear();
    pool_.clear();
    index_.clear();
    liveUnits_ = 0;
    poolInOrder_ = true;
}

std::optional<OverlayStatusCode> StoredStatusMap::find(std::u16string_view key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return static_cast<OverlayStatusCode>(table_[found->second].status);
}

void StoredStatusMap::forEach(const std::function<void(std::u16string_view, OverlayStatusCode)>& visit) const {
    for (const Entry& entry : table_) visit(keyOf(entry), static_cast<OverlayStatusCode>(entry.status));
}

std::size_t StoredStatusMap::payloadBytes(std::u16string_view root) const {
    return root.size() * 2 + table_.size() * kStatusEntryBytes + liveUnits_ * 2;
}

void StoredStatusMap::writePayload(std::uint8_t* out, std::u16string_view root) {
    if (!poolInOrder_ || pool_.size() != liveUnits_) compact();
    if (!root.empty()) std::memcpy(out, root.data(), root.size() * 2);
    out += root.size() * 2;
    if (!table_.empty()) std::memcpy(out, table_.data(), table_.size() * sizeof(Entry));
    out += table_.size() * sizeof(Entry);
    if (!pool_.empty()) std::memcpy(out, pool_.data(), pool_.size() * 2);
}

std::u16string_view StoredStatusMap::keyOf(const Entry& entry) const {
    return std::u16string_view(pool_.data() + entry.poolOffset, entry.keyLength);
}

void StoredStatusMap::removeAt(std::size_t position) {
    index_.erase(index_.find(keyOf(table_[position])));
    liveUnits_ -= table_[position].keyLength;
    if (position + 1 != table_.size()) {
        table_[position] = table_.back();
        index_.find(keyOf(table_[position]))->second = position;
        poolInOrder_ = false;
    }
    table_.pop_back();
}

void StoredStatusMap::compact() {
    std::vector<char16_t> pool;
    pool.reserve(liveUnits_);
    for (Entry& entry : table_) {
        const std::u16string_view key = keyOf(entry);
        entry.poolOffset = static_cast<std::uint32_t>(pool.size());
        pool.insert(pool.end(), key.begin(), key.end());
    }
    pool_ = std::move(pool);
    poolInOrder_ = true;
}

}  // namespace iw::overlay
