#pragma once
// InotifyWatcher: a recursive watch of a folder tree over inotify. A thread of its own reads the
// kernel's events and keeps one watch per directory (links never followed): new and moved-in
// directories get watches for their whole tree, moved-out and deleted ones lose theirs, and the
// map of watch descriptors follows directory moves. Within one read it pairs IN_MOVED_FROM and
// IN_MOVED_TO by cookie (an unpaired IN_MOVED_FROM waits up to 20 ms for the rest of a split
// pair, then becomes a delete; an unpaired IN_MOVED_TO is a create) and merges equal consecutive
// events. Batches go to the starting thread's event loop, in order.

#include "dir_watch/inotify_calls.h"
#include "dir_watch/raw_watch_source.h"

#include <memory>

namespace iw::dir_watch {

class InotifyWatcher final : public RawWatchSource {
public:
    // calls: the seam; the system's when null. Not owned.
    explicit InotifyWatcher(InotifyCalls* calls = nullptr);
    ~InotifyWatcher() override;

    void start(const QString& root, Handlers handlers) override;
    void stop() override;

private:
    struct Running;
    InotifyCalls* calls_;
    std::unique_ptr<Running> running_;
};

}  // namespace iw::dir_watch
