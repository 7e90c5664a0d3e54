#pragma once
// CloudListing: the cloud entries a task knows, by server id, in the order they were first put.
// The full sync fills one for its whole run; a task queued for one change starts with an empty
// one. Shared by reference between a task and the tasks nested inside it. UI thread only.

#include "new_sync/net/cloud_result.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace iw::file_sync {

class CloudListing {
public:
    bool isEmpty() const { return entries_.isEmpty(); }
    std::size_t size() const { return static_cast<std::size_t>(entries_.size()); }
    bool contains(const QString& serverId) const { return entries_.contains(serverId); }
    std::optional<CloudResult> find(const QString& serverId) const;
    // Replaces a known id in its place, else appends.
    void put(const QString& serverId, CloudResult entry);
    // Room for that many entries, so a listing filled at once is not rehashed on the way.
    void reserve(std::size_t count);
    void remove(const QString& serverId);
    // Removes every entry the test holds for.
    void removeIf(const std::function<bool(const CloudResult&)>& test);
    // Applies the change to every entry in place.
    void update(const std::function<void(CloudResult&)>& change);
    // Copies of the entries in order.
    std::vector<CloudResult> entries() const;

private:
    std::vector<QString> order_;
    QHash<QString, CloudResult> entries_;
};

using SharedCloudListing = std::shared_ptr<CloudListing>;

}  // namespace iw::file_sync
