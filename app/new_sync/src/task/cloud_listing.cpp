#include "new_sync/task/cloud_listing.h"

#include <algorithm>

namespace iw::file_sync {

std::optional<CloudResult> CloudListing::find(const QString& serverId) const {
    const auto found = entries_.constFind(serverId);
    if (found == entries_.constEnd()) return std::nullopt;
    return *found;
}

void CloudListing::put(const QString& serverId, CloudResult entry) {
    const qsizetype known = entries_.size();
    entries_.insert(serverId, std::move(entry));
    if (entries_.size() != known) order_.push_back(serverId);
}

void CloudListing::reserve(std::size_t count) {
    order_.reserve(count);
    entries_.reserve(static_cast<qsizetype>(count));
}

void CloudListing::remove(const QString& serverId) {
    if (!entries_.remove(serverId)) return;
    order_.erase(std::remove(order_.begin(), order_.end(), serverId), order_.end());
}

void CloudListing::removeIf(const std::function<bool(const CloudResult&)>& test) {
    std::vector<QString> kept;
    for (const QString& id : order_) {
        if (test(entries_.value(id))) {
            entries_.remove(id);
        } else {
            kept.push_back(id);
        }
    }
    order_ = std::move(kept);
}

void CloudListing::update(const std::function<void(CloudResult&)>& change) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) change(it.value());
}

std::vector<CloudResult> CloudListing::entries() const {
    std::vector<CloudResult> list;
    list.reserve(order_.size());
    for (const QString& id : order_) list.push_back(entries_.value(id));
    return list;
}

}  // namespace iw::file_sync
