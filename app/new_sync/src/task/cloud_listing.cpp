#include "new_sync/task/cloud_listing.h"

namespace iw::file_sync {

bool CloudListing::contains(const QString& serverId) const { return index_.find(serverId, idAt()) != TextIndex::npos; }

std::optional<CloudResult> CloudListing::find(const QString& serverId) const {
    const std::size_t place = index_.find(serverId, idAt());
    if (place == TextIndex::npos) return std::nullopt;
    return places_[place];
}

void CloudListing::put(const QString& serverId, CloudResult entry) {
    const std::size_t place = index_.insert(serverId, places_.size(), idAt());
    if (place < places_.size()) {
        places_[place] = std::move(entry);
        return;
    }
    places_.emplace_back(std::move(entry));
    ids_.push_back(serverId);
    ++live_;
}

void CloudListing::reserve(std::size_t count) {
    places_.reserve(count);
    ids_.reserve(count);
    index_.reserve(count);
}

void CloudListing::remove(const QString& serverId) {
    const std::size_t place = index_.erase(serverId, idAt());
    if (place == TextIndex::npos) return;
    places_[place].reset();
    --live_;
}

void CloudListing::removeIf(const std::function<bool(const CloudResult&)>& test) {
    for (std::size_t place = 0; place < places_.size(); ++place) {
        if (!places_[place] || !test(*places_[place])) continue;
        index_.erase(ids_[place], idAt());
        places_[place].reset();
        --live_;
    }
}

void CloudListing::update(const std::function<void(CloudResult&)>& change) {
    for (std::optional<CloudResult>& entry : places_)
        if (entry) change(*entry);
}

std::vector<CloudResult> CloudListing::entries() const {
    std::vector<CloudResult> list;
    list.reserve(live_);
    for (const std::optional<CloudResult>& entry : places_)
        if (entry) list.push_back(*entry);
    return list;
}

}  // namespace iw::file_sync
