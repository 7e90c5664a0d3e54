/*
 * Holds cloud entries in the order they were added, with lookup by server id. The entry, its id
 * and its live flag sit at the same place in three parallel arrays, and the index leads from an id
 * to that place. Removing an entry only clears its flag and its index entry, so the other places
 * stay valid, and walks over the arrays skip cleared ones.
 */
#include "new_sync/task/cloud_listing.h"

namespace iw::file_sync {

bool CloudListing::contains(const QString& serverId) const { return index_.find(serverId, idAt()) != TextIndex::npos; }

std::optional<CloudResult> CloudListing::find(const QString& serverId) const {
    const std::size_t place = index_.find(serverId, idAt());
    if (place == TextIndex::npos) return std::nullopt;
    return at(place);
}

void CloudListing::put(const QString& serverId, CloudResult entry) {
    const std::size_t place = index_.insert(serverId, ids_.size(), idAt());
    // The index returns the existing place for a known id and the offered one, the array size, for
    // a new id.
    if (place < ids_.size()) {
        places_[static_cast<qsizetype>(place)] = std::move(entry);
        return;
    }
    places_.append(std::move(entry));
    live_.push_back(1);
    ids_.push_back(serverId);
    ++liveCount_;
}

// listed must have a flag for each entry; unlisted ones still take up a place but are not live.
// With ids A, B, A all listed, the third entry lands in place 0, place 2 stays unused and
// liveCount_ is 2.
void CloudListing::assign(const QList<CloudResult>& entries, const std::vector<char>& listed) {
    *this = CloudListing();
    places_ = entries;
    const std::size_t count = static_cast<std::size_t>(entries.size());
    live_.assign(count, 0);
    ids_.resize(count);
    index_.reset(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!listed[i]) continue;
        ids_[i] = at(i).serverId.value_or(QString());
        const std::size_t place = index_.insert(ids_[i], i, idAt());
        // A later entry of a known id takes the earlier one's place, as put() does.
        if (place != i) {
            CloudResult later = at(i);
            places_[static_cast<qsizetype>(place)] = std::move(later);
            continue;
        }
        live_[i] = 1;
        ++liveCount_;
    }
}

void CloudListing::remove(const QString& serverId) {
    const std::size_t place = index_.erase(serverId, idAt());
    if (place == TextIndex::npos) return;
    live_[place] = 0;
    --liveCount_;
}

void CloudListing::removeIf(const std::function<bool(const CloudResult&)>& test) {
    for (std::size_t place = 0; place < live_.size(); ++place) {
        if (!live_[place] || !test(at(place))) continue;
        index_.erase(ids_[place], idAt());
        live_[place] = 0;
        --liveCount_;
    }
}

// The change must leave serverId alone, because ids_ and the index keep the id the entry was added
// under.
void CloudListing::update(const std::function<void(CloudResult&)>& change) {
    for (std::size_t place = 0; place < live_.size(); ++place)
        if (live_[place]) change(places_[static_cast<qsizetype>(place)]);
}

std::vector<CloudResult> CloudListing::entries() const {
    std::vector<CloudResult> list;
    list.reserve(liveCount_);
    for (std::size_t place = 0; place < live_.size(); ++place)
        if (live_[place]) list.push_back(at(place));
    return list;
}

}  // namespace iw::file_sync
