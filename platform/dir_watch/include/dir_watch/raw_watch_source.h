#pragma once
// RawWatchSource: where the folder watcher gets its raw change notifications of one folder tree.
// Events carry absolute paths and arrive in order on the event loop of the thread that called
// start(). The inotify watcher is the real source; tests use a synthetic one.

#include <QString>

#include <functional>

namespace iw::dir_watch {

struct RawEvent {
    enum class Kind {
        create,
        modify,
        delete_,
        move,
        overflow,    // the kernel lost events: only a rescan can tell what changed
        rootLost,    // the watched folder itself was deleted, moved or unmounted; the watch ended
        watchLimit,  // no more watches could be made; the ones made stay
    };
    Kind kind = Kind::create;
    QString path;
    QString destination;  // move only
    bool isDirectory = false;
    bool contentChanged = false;  // modify only

    bool operator==(const RawEvent&) const = default;
};

class RawWatchSource {
public:
    struct Handlers {
        std::function<void(const RawEvent& event)> onEvent;
        // Every watch of the tree present at start is in place.
        std::function<void()> onReady;
    };

    virtual ~RawWatchSource() = default;
    // Starts watching the folder and everything below it. Throws std::runtime_error when the
    // watch cannot be made at all.
    virtual void start(const QString& root, Handlers handlers) = 0;
    // Ends the watch; no handler is called after it returns.
    virtual void stop() = 0;
};

}  // namespace iw::dir_watch
