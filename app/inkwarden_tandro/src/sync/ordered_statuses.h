#pragma once
// A map from path to status that keeps the order in which paths were first inserted; replacing
// a status keeps the path's place, removing and inserting again moves it to the end.

#include "sync_overlay/sync_file_status.h"

#include <QHash>
#include <QString>

#include <list>
#include <optional>
#include <utility>

namespace iw::shell {

class OrderedStatuses {
public:
    using Entry = std::pair<QString, overlay::SyncFileStatus>;
    using const_iterator = std::list<Entry>::const_iterator;

    std::optional<overlay::SyncFileStatus> value(const QString& path) const {
        const auto found = index_.constFind(path);
        if (found == index_.constEnd()) return std::nullopt;
        return (*found)->second;
    }
    void insert(const QString& path, overlay::SyncFileStatus status) {
        const auto found = index_.find(path);
        if (found != index_.end()) {
            (*found)->second = status;
            return;
        }
        entries_.emplace_back(path, status);
        index_.insert(path, std::prev(entries_.end()));
    }
    bool remove(const QString& path) {
        const auto found = index_.find(path);
        if (found == index_.end()) return false;
        entries_.erase(*found);
        index_.erase(found);
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    bool contains(const QString& path) const { return index_.contains(path); }
    bool isEmpty() const { return entries_.empty(); }
    qsizetype size() const { return index_.size(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::list<Entry> entries_;
    QHash<QString, std::list<Entry>::iterator> index_;
};

}  // namespace iw::shell
