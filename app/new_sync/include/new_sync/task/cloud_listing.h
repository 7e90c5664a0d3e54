#pragma once
// CloudListing: the cloud entries a task knows, by server id, in the order they were first put.
// The full sync fills one for its whole run; a task queued for one change starts with an empty
// one. Shared by reference between a task and the tasks nested inside it. UI thread only.

#include "new_sync/net/cloud_result.h"
#include "new_sync/utils/text_index.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::file_sync {

class CloudListing {
public:
    bool isEmpty() const { return liveCount_ == 0; }
    std::size_t size() const { return liveCount_; }
    bool contains(const QString& serverId) const;
    std::optional<CloudResult> find(const QString& serverId) const;
    // Replaces a known id in its place, else appends.
    void put(const QString& serverId, CloudResult entry);
    // The entries of a whole drive listing at once, those marked put in list order as put()
    // would. The list is shared, not copied, until the listing changes: a listing as long as the
    // drive costs no copy of its entries.
    void assign(const QList<CloudResult>& entries, const std::vector<char>& listed);
    void remove(const QString& serverId);
    // Removes every entry the test holds for.
    void removeIf(const std::function<bool(const CloudResult&)>& test);
    // Applies the change to every entry in place.
    void update(const std::function<void(CloudResult&)>& change);
    // Copies of the entries in order.
    std::vector<CloudResult> entries() const;

private:
    auto idAt() const {
        return [this](std::size_t place) -> const QString& { return ids_[place]; };
    }

    const CloudResult& at(std::size_t place) const { return places_.at(static_cast<qsizetype>(place)); }

    // Each id put keeps its place; a removed one leaves its place dead (its entry stays until the
    // listing goes). places_ may share the list it was assigned, so it is read through at() and
    // written only where an entry changes.
    QList<CloudResult> places_;
    std::vector<char> live_;  // per place
    std::vector<QString> ids_;
    TextIndex index_;  // id -> place
    std::size_t liveCount_ = 0;
};

using SharedCloudListing = std::shared_ptr<CloudListing>;

}  // namespace iw::file_sync
