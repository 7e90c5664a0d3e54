#pragma once
// WatchEvent: one change of the sync folder as the folder watcher works with it. In raw events
// the paths are absolute disk paths; in the events the watcher hands over they are record paths
// (relative to the sync root, "\" separated).

#include <QString>

namespace iw::file_sync {

struct WatchEvent {
    // The codes show in log lines only.
    enum class Kind { create = 1, modify = 2, delete_ = 4, move = 8 };

    Kind kind = Kind::create;
    QString path;
    bool isDirectory = false;
    QString destination;          // move only
    bool contentChanged = false;  // modify only

    static WatchEvent create(QString path, bool isDirectory) { return {Kind::create, std::move(path), isDirectory, {}, false}; }
    static WatchEvent modify(QString path, bool contentChanged, bool isDirectory = false) {
        return {Kind::modify, std::move(path), isDirectory, {}, contentChanged};
    }
    static WatchEvent remove(QString path, bool isDirectory = false) { return {Kind::delete_, std::move(path), isDirectory, {}, false}; }
    static WatchEvent move(QString path, QString destination, bool isDirectory) {
        return {Kind::move, std::move(path), isDirectory, std::move(destination), false};
    }

    bool operator==(const WatchEvent&) const = default;
    // "create", "modify", "delete", "move"
    QString kindName() const;
    // "WatchEvent(create, Note\a.note, isDirectory=false)" and the destination of a move.
    QString toString() const;
};

}  // namespace iw::file_sync
