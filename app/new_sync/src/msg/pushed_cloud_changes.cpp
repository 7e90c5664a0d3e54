#include "new_sync/msg/pushed_cloud_changes.h"

namespace iw::file_sync {

void PushedCloudChanges::add(std::optional<QString> serverId, QStringList paths) {
    changes_.push_back(Change{++sequence_, std::move(serverId), std::move(paths)});
    if (changes_.size() <= kept) return;
    forgotten_ = changes_.front().sequence;
    changes_.pop_front();
}

bool PushedCloudChanges::changedSince(std::uint64_t since, const std::optional<QString>& serverId, const QString& path) const {
    if (forgotten_ > since) return true;
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->sequence > since; ++it) {
        if (serverId && it->serverId == serverId) return true;
        for (const QString& changed : it->paths) {
            if (changed.compare(path, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

PushedCloudChanges& pushedCloudChanges() {
    static PushedCloudChanges changes;
    return changes;
}

}  // namespace iw::file_sync
